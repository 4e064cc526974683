#pragma once

// Reading the console configuration the way the stand-in game needs it.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace standin {

// The console lines of a configuration file: its lines are separated by CR LF, and a
// line may itself hold several console lines separated by LF (the free console block).
std::vector<std::string> consoleLines(const std::string &bytes);

// Variable assignments and commands of the console lines: "name=value", "name = value" and
// "name value" give name -> value, a bare word gives word -> "". Later lines win.
std::map<std::string, std::string> consoleValues(const std::vector<std::string> &lines);

// base joined with relative (components separated by '/'); each component that exists only
// under another letter case is taken with its real name. Missing components are kept as
// given.
std::filesystem::path resolveIgnoringCase(const std::filesystem::path &base,
                                          const std::string &relative);

// The whole content of a file, or nothing when it cannot be read.
bool readFile(const std::filesystem::path &path, std::string &bytes);

// A whole number from text; fallback when the text is no number.
long long toNumber(const std::string &text, long long fallback);

} // namespace standin
