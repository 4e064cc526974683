#pragma once

// The process table, without Qt, so the Windows side can be built and tested on its own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace proc {

using ProcessId = std::uint32_t;

// True when a file name is "crysis.exe" or "crysis64.exe", in any letter case.
bool isGameExecutableName(std::string_view fileName);

// True when text equals lowerCase (given in lower case) with ASCII letters in any case.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase);

// The last component of a path, after the last '\' or '/'.
std::string_view fileNamePart(std::string_view path);

// The first running game process found, or 0 when none runs. Every process of the
// machine is looked at; those that cannot be inspected are passed over.
ProcessId findGameProcess();

// The first running game process that `accept` takes (every one when it is empty).
ProcessId findGameProcessIf(const std::function<bool(ProcessId)> &accept);

// Whether the process with this id runs and is a game process, by the same rule as the
// search.
bool isGameProcess(ProcessId pid);

// What tells the user which process it is: the game's executable name and its folder
// (under Wine the Windows program and its working folder). Empty parts when the process is
// gone or cannot be inspected.
struct ProcessDescription
{
    std::string name;
    std::string folder;
};
ProcessDescription describeProcess(ProcessId pid);

// Ends a process at once; failures are ignored. Only for a process this program started
// itself and still waits for (so its id cannot have been taken by another): every other
// process is ended through endProcessIf().
void endProcess(ProcessId pid);

// Ends a process at once, but only while stillOurs(pid) holds of it. The process is first
// held by a handle that cannot come to name another one (Linux: a pidfd; Windows: a process
// handle), then checked, then ended through that handle: a process that has gone, and whose
// id another process has taken since, is never signalled. True when it was ended.
bool endProcessIf(ProcessId pid, const std::function<bool(ProcessId)> &stillOurs);

} // namespace proc
