#pragma once

// Starting a detached second copy of the running executable.
#include <string>
#include <vector>

namespace standin {

// Starts the file of the running executable again with the given arguments (argv[1..]),
// in the current working directory and with the environment variable `marker` set to "1",
// detached from this process (its own session, standard streams on the null device).
// Returns false when it could not be started.
bool spawnDetachedCopy(const std::vector<std::string> &arguments, const char *marker);

// Runs a program (looked up in PATH) with the arguments as a child, its standard streams on
// the null device, and waits for it. Returns its process id, or 0 when it could not be
// started; *exitCode is its exit code (-1 when it did not exit normally).
long runChild(const std::vector<std::string> &command, int *exitCode);

} // namespace standin
