#include "os/replacefile_win.h"

#include "os/windowsheaders_win.h"

#include <algorithm>

namespace replacefile {

const unsigned RetryWaitsMs[7] = {20, 40, 80, 160, 320, 400, 400};

namespace {

// Errors of a file another program has open: worth waiting for.
bool isHeld(DWORD code)
{
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_ACCESS_DENIED || code == ERROR_UNABLE_TO_REMOVE_REPLACED ||
           code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
}

// One replace of the old file by the new one. ReplaceFileW, unlike a rename over it, also
// works while readers that share deletion hold the old file: it moves the old file aside to
// a backup name first (given here, which this deletes: Wine, without one, leaves an empty
// rf*.tmp file of its own in the folder). With no old file, MoveFileExW moves the new one in.
DWORD tryOnce(const std::wstring &target, const std::wstring &replacement)
{
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::wstring backup = replacement + L".old";
        if (ReplaceFileW(target.c_str(), replacement.c_str(), backup.c_str(),
                         REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                         nullptr)) {
            DeleteFileW(backup.c_str());
            return 0;
        }
        const DWORD code = GetLastError();
        // The old file went to the backup name, the new one did not follow: the old one back.
        if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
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

unsigned long write(const std::wstring &target, const char *bytes, std::size_t size,
                    const std::function<void(unsigned)> &wait)
{
    const std::size_t cut = target.find_last_of(L"\\/");
    const std::wstring folder = cut == std::wstring::npos ? L"." : target.substr(0, cut);
    // A name of its own in the same folder, so that the move is a rename on one volume.
    wchar_t replacement[MAX_PATH + 1] = L"";
    if (GetTempFileNameW(folder.c_str(), L"qm", 0, replacement) == 0)
        return GetLastError();
    const HANDLE file = CreateFileW(replacement, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD code = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    for (std::size_t done = 0; code == 0 && done < size;) {
        const DWORD chunk = DWORD(std::min<std::size_t>(size - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes + done, chunk, &written, nullptr) || written == 0)
            code = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
        done += written;
    }
    if (code == 0 && !FlushFileBuffers(file))
        code = GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (code == 0)
        code = replace(target, replacement, wait);
    if (code != 0)
        DeleteFileW(replacement);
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
