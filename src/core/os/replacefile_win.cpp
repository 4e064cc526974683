#include "os/replacefile_win.h"

#include "os/windowsheaders_win.h"

namespace replacefile {

const unsigned RetryWaitsMs[7] = {20, 40, 80, 160, 320, 400, 400};

namespace {

// Errors of a file another program has open: worth waiting for.
bool isHeld(DWORD code)
{
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_ACCESS_DENIED || code == ERROR_UNABLE_TO_REMOVE_REPLACED ||
           code == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

DWORD tryOnce(const std::wstring &target, const std::wstring &replacement)
{
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (ReplaceFileW(target.c_str(), replacement.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                         nullptr))
            return 0;
        const DWORD code = GetLastError();
        // Gone since it was looked at: the move below puts the new one there.
        if (code != ERROR_FILE_NOT_FOUND)
            return code;
    }
    return MoveFileExW(replacement.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : GetLastError();
}

} // namespace

unsigned long replace(const std::wstring &target, const std::wstring &replacement,
                      const std::function<void(unsigned)> &wait)
{
    DWORD code = tryOnce(target, replacement);
    for (const unsigned ms : RetryWaitsMs) {
        if (code == 0 || !isHeld(code))
            break;
        wait(ms);
        code = tryOnce(target, replacement);
    }
    return code;
}

std::wstring errorText(unsigned long code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer ? std::wstring(buffer, length)
                                             : L"error " + std::to_wstring(code);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

} // namespace replacefile
