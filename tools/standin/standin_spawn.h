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

} // namespace standin
