/*
 * Recognises the game's executable by file name, with ASCII letter case ignored, and cuts the file
 * name off a path with either kind of slash. isGameExecutableName expects a bare name, so a path
 * must go through fileNamePart first.
 */
#include "os/processes.h"

namespace proc {

// Just text is folded; lowerCase must come in lower case already, as a capital in it matches
// nothing.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase)
{
    if (text.size() != lowerCase.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lowerCase[i])
            return false;
    }
    return true;
}

bool isGameExecutableName(std::string_view fileName)
{
    return equalsIgnoringCase(fileName, "crysis.exe") ||
           equalsIgnoringCase(fileName, "crysis64.exe");
}

std::string_view fileNamePart(std::string_view path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace proc
