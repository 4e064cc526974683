/*
 * Turns the raw bytes of a configuration into a map from names to values, with the file and number
 * helpers around it. Bytes read by readFile go through consoleLines, and consoleValues splits the
 * trimmed lines; toNumber then reads a value where a number is wanted. The functions keep no state
 * between calls.
 */
#include "standin_config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace standin {

namespace {

std::string trimmed(const std::string &text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // The cast matters because isspace is undefined for negative values, which a plain char above
    // 0x7F may have.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

std::string lowerCase(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::vector<std::string> consoleLines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            // Trimming also drops the CR left in front of each LF, since isspace counts it as a
            // blank.
            lines.push_back(trimmed(line));
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(trimmed(line)); // the last line has no line break
    return lines;
}

std::map<std::string, std::string> consoleValues(const std::vector<std::string> &lines)
{
    std::map<std::string, std::string> values;
    for (const std::string &line : lines) {
        if (line.empty())
            continue;
        const std::size_t cut = line.find_first_of("= \t");
        if (cut == std::string::npos) {
            values[line] = std::string();
            continue;
        }
        // The separator stays in the substring so that '=' can still be seen. For "a = b=c" the
        // cut is at the first blank, the rest trims to "= b=c", and the value becomes "b=c".
        std::string value = trimmed(line.substr(cut));
        if (!value.empty() && value.front() == '=') // "name=value" or "name = value"
            value = trimmed(value.substr(1));
        values[line.substr(0, cut)] = value;
    }
    return values;
}

std::filesystem::path resolveIgnoringCase(const std::filesystem::path &base,
                                          const std::string &relative)
{
    std::filesystem::path path = base;
    std::istringstream parts(relative);
    std::string part;
    // Turns false at the first component without a match; the rest is then appended as given, with
    // no more disk lookups.
    bool resolving = true;
    while (std::getline(parts, part, '/')) {
        if (part.empty())
            continue;
        std::string actual = part;
        std::error_code error;
        // An exact match wins, so the folder is scanned only when the given spelling does not
        // exist.
        if (resolving && !std::filesystem::exists(path / part, error)) {
            resolving = false;
            const std::string wanted = lowerCase(part);
            for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
                 it.increment(error)) {
                const std::string name = it->path().filename().string();
                if (lowerCase(name) == wanted) {
                    actual = name;
                    resolving = true;
                    break;
                }
            }
        }
        path /= actual;
    }
    return path;
}

bool readFile(const std::filesystem::path &path, std::string &bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

long long toNumber(const std::string &text, long long fallback)
{
    if (text.empty())
        return fallback;
    char *end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, "12ms" the fallback. Empty text is handled
    // above because it would pass this test and give 0.
    return end && *end == '\0' ? value : fallback;
}

} // namespace standin
