#pragma once

// Putting a new file in the place of another on Windows, while other programs may hold the
// old one open. Needs nothing but the Windows headers, so that it is tested on its own.
#include <cstddef>
#include <functional>
#include <string>

namespace replacefile {

// The waits between the tries, in milliseconds: about 1.4 s in all, long enough for a virus
// scanner or the search indexer to let go of the file, short enough for the window.
extern const unsigned RetryWaitsMs[7];

// Puts the file `replacement` (closed, in the same folder) in the place of `target`:
// ReplaceFileW when target exists, which lets readers that share deletion keep reading the
// old one (a rename over an open file is refused), else MoveFileExW. While another program
// holds target without sharing deletion (a sharing or lock violation, access denied), waits
// through `wait` and tries again after each of RetryWaitsMs. Returns 0, or the system's last
// error code; then target is as it was and replacement is still there for the caller to
// remove.
unsigned long replace(const std::wstring &target, const std::wstring &replacement,
                      const std::function<void(unsigned)> &wait);

// Writes bytes as the file target: into a new file of its folder, pushed to the disk and
// closed, which then takes target's place as replace() puts it. Returns 0, or the system's
// last error code; then target is as it was and the new file is gone.
unsigned long write(const std::wstring &target, const char *bytes, std::size_t size,
                    const std::function<void(unsigned)> &wait);

// The system's text for an error code, without its closing line break.
std::wstring errorText(unsigned long code);

} // namespace replacefile
