// The atomic replace on Windows while other handles hold the file: a reader that shares
// deletion keeps reading the old bytes while the new file takes its place; a reader that
// does not (QFile's way, and most programs') holds the replace off until it lets go, within
// the waits; one that never lets go leaves the old file whole and the new one for removal.
// The whole write through a new file of the folder leaves no file of its own behind.
#include "os/replacefile_win.h"

#include "wintest_win.h"

#include <string>
#include <thread>
#include <vector>

namespace {

using wintest::check;

bool writeFile(const std::wstring &path, const std::string &bytes)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

std::string readHandle(HANDLE file)
{
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char buffer[256];
    DWORD read = 0;
    return ReadFile(file, buffer, sizeof buffer, &read, nullptr) ? std::string(buffer, read)
                                                                 : std::string();
}

std::string readFile(const std::wstring &path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(cannot open)";
    const std::string bytes = readHandle(file);
    CloseHandle(file);
    return bytes;
}

HANDLE openReader(const std::wstring &path, DWORD share)
{
    return CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names of the files in the folder.
std::vector<std::wstring> filesIn(const std::wstring &folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

int runTest()
{
    const std::wstring folder = wintest::makeFolder(L"quillmark-replace-");
    const std::wstring target = folder + L"\\results.csv";
    const std::wstring fresh = folder + L"\\results.csv.new";
    int waits = 0;
    const auto countWaits = [&waits](unsigned) { ++waits; };

    // No file there yet: the new one is moved into place.
    writeFile(fresh, "first");
    check(replacefile::replace(target, fresh, countWaits) == 0 && readFile(target) == "first" &&
              !exists(fresh) && waits == 0,
          "a new file takes a place no file had, without waiting");

    // A reader that shares deletion: replaced at once, and it still reads the old bytes.
    HANDLE sharing = openReader(target, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    writeFile(fresh, "second");
    waits = 0;
    const unsigned long sharedCode = replacefile::replace(target, fresh, countWaits);
    check(sharedCode == 0 && readFile(target) == "second" && waits == 0,
          "replaced at once while a reader that shares deletion holds it (code " +
              std::to_string(sharedCode) + ")");
    check(readHandle(sharing) == "first", "that reader still reads the old bytes");
    CloseHandle(sharing);

    // A reader without shared deletion that lets go after 150 ms: the tries wait for it.
    HANDLE holding = openReader(target, FILE_SHARE_READ | FILE_SHARE_WRITE);
    check(holding != INVALID_HANDLE_VALUE, "a reader holds the file without sharing deletion");
    writeFile(fresh, "third");
    std::thread letGo([holding] {
        Sleep(150);
        CloseHandle(holding);
    });
    waits = 0;
    const unsigned long heldCode =
        replacefile::replace(target, fresh, [&waits](unsigned ms) {
            ++waits;
            Sleep(ms);
        });
    letGo.join();
    check(heldCode == 0 && readFile(target) == "third" && !exists(fresh),
          "replaced once the holding reader let go (code " + std::to_string(heldCode) + ")");
    check(waits > 0, "the replace waited for it (" + std::to_string(waits) + " waits)");

    // A reader that never lets go: every try fails, the old file stays whole.
    holding = openReader(target, FILE_SHARE_READ);
    writeFile(fresh, "fourth");
    waits = 0;
    const unsigned long stuckCode = replacefile::replace(target, fresh, countWaits);
    CloseHandle(holding);
    check(stuckCode != 0 && readFile(target) == "third" && exists(fresh),
          "held to the end: fails with the system's error (" +
              std::to_string(stuckCode) + "), the old file whole, the new one left");
    check(waits == int(sizeof replacefile::RetryWaitsMs / sizeof *replacefile::RetryWaitsMs),
          "after every wait (" + std::to_string(waits) + ")");
    check(!replacefile::errorText(stuckCode).empty(), "the error has a text");

    DeleteFileW(fresh.c_str());

    // The whole write: a new file, then its replacement while a sharing reader holds it; and a
    // reader that never lets go, after which no file of the write is left behind.
    const std::wstring journal = folder + L"\\run-journal.json";
    const std::string first = "{\"jobs\": []}";
    check(replacefile::write(journal, first.data(), first.size(), countWaits) == 0 &&
              readFile(journal) == first,
          "written whole as a new file");
    sharing = openReader(journal, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    const std::string second = "{\"jobs\": [1]}";
    check(replacefile::write(journal, second.data(), second.size(), countWaits) == 0 &&
              readFile(journal) == second,
          "written whole over the old one a sharing reader holds");
    CloseHandle(sharing);
    holding = openReader(journal, FILE_SHARE_READ);
    const std::string third = "{\"jobs\": [1, 2]}";
    const unsigned long writeCode =
        replacefile::write(journal, third.data(), third.size(), countWaits);
    CloseHandle(holding);
    check(writeCode != 0 && readFile(journal) == second, "held to the end: the old file whole");
    check(filesIn(folder) == std::vector<std::wstring>{L"run-journal.json", L"results.csv"} ||
              filesIn(folder) == std::vector<std::wstring>{L"results.csv", L"run-journal.json"},
          "no new file left behind (" + std::to_string(filesIn(folder).size()) + " files)");

    wintest::removeFolder(folder, {L"results.csv", L"run-journal.json"});
    return wintest::summary("replacefile_win_test");
}

} // namespace

int main()
{
    return runTest();
}
