// The registry read with Windows' own calls, against a prefix filled from launchers.reg and
// by `reg add` (an expandable value), as the 32-bit launchers write them: string values of the
// user's and the machine's keys (WOW6432Node read as written, by a 64-bit build and a 32-bit
// one alike), subkeys, and nothing for what is not there or no string.
#include "os/winregistry_win.h"

#include "wintest_win.h"

#include <string>

namespace {

using wintest::check;

std::string narrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end()); // the values here are ASCII
}

int runTest()
{
    std::wstring value;
    bool read = winregistry::stringValue(L"HKEY_CURRENT_USER\\Software\\Valve\\Steam",
                                         L"SteamPath", &value);
    check(read && value == L"c:/program files (x86)/steam",
          "Steam's SteamPath of the user (" + narrow(value) + ")");
    value.clear();
    read = winregistry::stringValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Valve\\Steam",
                                    L"InstallPath", &value);
    check(read && value == L"C:\\Program Files (x86)\\Steam",
          "Steam's InstallPath under WOW6432Node (" + narrow(value) + ")");
    value.clear();
    check(winregistry::stringValue(L"hklm\\software\\wow6432node\\valve\\steam", L"installpath",
                                   &value) &&
              value == L"C:\\Program Files (x86)\\Steam",
          "the same in another letter case, the hive shortened");
    check(!winregistry::stringValue(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Valve\\Steam",
                                    L"SteamPID", &value),
          "a DWORD value is no string");
    check(!winregistry::stringValue(L"HKEY_CURRENT_USER\\Software\\Valve\\Steam", L"Missing",
                                    &value) &&
              !winregistry::stringValue(L"HKEY_CURRENT_USER\\Software\\Nobody", L"x", &value) &&
              !winregistry::stringValue(L"HKEY_NOWHERE\\Software", L"x", &value),
          "a missing value, key or hive gives nothing");
    value.clear();
    check(winregistry::stringValue(L"HKEY_CURRENT_USER\\Software\\Valve\\Steam",
                                   L"AutoLoginUser", &value) &&
              value.empty(),
          "an empty string is a string");

    const auto games = winregistry::subkeys(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\GOG.com\\Games");
    check(games.size() == 2 && games[0] == L"1234567890" && games[1] == L"1234567891",
          "GOG's game keys are its subkeys (" + std::to_string(games.size()) + ")");
    value.clear();
    read = winregistry::stringValue(
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\GOG.com\\Games\\1234567890", L"path", &value);
    check(read && value == L"C:\\GOG Games\\Crysis", "a GOG game's path (" + narrow(value) + ")");
    check(winregistry::subkeys(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Nobody").empty(),
          "a missing key has no subkeys");

    // Written by `reg add /t REG_EXPAND_SZ` with %SystemDrive% in it.
    value.clear();
    wchar_t drive[16] = L"";
    GetEnvironmentVariableW(L"SystemDrive", drive, 16);
    read = winregistry::stringValue(
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Crytek\\Crysis Warhead", L"Install Dir", &value);
    check(read && value == std::wstring(drive) + L"\\Games\\Crysis Warhead",
          "an expandable value comes expanded (" + narrow(value) + ")");
    return wintest::summary("registry_win_test");
}

} // namespace

int main()
{
    return runTest();
}
