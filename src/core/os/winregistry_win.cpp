#include "os/winregistry_win.h"

#include "os/windowsheaders_win.h"

#include <algorithm>
#include <cwctype>

namespace winregistry {

namespace {

struct Hive
{
    const wchar_t *name;
    HKEY key;
};

const Hive Hives[] = {{L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                      {L"HKLM", HKEY_LOCAL_MACHINE},
                      {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                      {L"HKCU", HKEY_CURRENT_USER},
                      {L"HKEY_USERS", HKEY_USERS},
                      {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}};

bool sameIgnoringCase(const std::wstring &a, const wchar_t *b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != L'\0'; ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    }
    return i == a.size() && b[i] == L'\0';
}

// The key opened for reading, or nullptr.
HKEY openKey(const std::wstring &path)
{
    std::wstring normal = path;
    for (wchar_t &c : normal)
        c = c == L'/' ? L'\\' : c;
    const std::size_t cut = normal.find(L'\\');
    const std::wstring hive = normal.substr(0, cut);
    const std::wstring rest = cut == std::wstring::npos ? std::wstring() : normal.substr(cut + 1);
    for (const Hive &known : Hives) {
        if (!sameIgnoringCase(hive, known.name))
            continue;
        HKEY opened = nullptr;
        return RegOpenKeyExW(known.key, rest.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened) ==
                       ERROR_SUCCESS
                   ? opened
                   : nullptr;
    }
    return nullptr;
}

std::wstring expanded(const std::wstring &text)
{
    const DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (size == 0)
        return text;
    std::wstring result(size, L'\0');
    const DWORD written = ExpandEnvironmentStringsW(text.c_str(), result.data(), size);
    if (written == 0 || written > size)
        return text;
    result.resize(written - 1);
    return result;
}

} // namespace

bool stringValue(const std::wstring &key, const std::wstring &name, std::wstring *value)
{
    const HKEY opened = openKey(key);
    if (!opened)
        return false;
    DWORD type = 0;
    DWORD bytes = 0;
    bool ok = RegQueryValueExW(opened, name.c_str(), nullptr, &type, nullptr, &bytes) ==
                  ERROR_SUCCESS &&
              (type == REG_SZ || type == REG_EXPAND_SZ) && bytes <= (1u << 20);
    std::wstring text;
    if (ok) {
        text.assign(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = DWORD(text.size() * sizeof(wchar_t));
        ok = RegQueryValueExW(opened, name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE *>(text.data()), &size) == ERROR_SUCCESS;
        // The value may or may not end in its NUL; the text ends at the first.
        text.resize(std::min<std::size_t>(size / sizeof(wchar_t), text.size()));
        const std::size_t nul = text.find(L'\0');
        if (nul != std::wstring::npos)
            text.resize(nul);
    }
    RegCloseKey(opened);
    if (ok)
        *value = type == REG_EXPAND_SZ ? expanded(text) : text;
    return ok;
}

std::vector<std::wstring> subkeys(const std::wstring &key)
{
    std::vector<std::wstring> names;
    const HKEY opened = openKey(key);
    if (!opened)
        return names;
    wchar_t name[256]; // the longest key name Windows allows, with its NUL
    for (DWORD index = 0;; ++index) {
        DWORD length = DWORD(sizeof name / sizeof *name);
        const LONG status =
            RegEnumKeyExW(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status == ERROR_SUCCESS)
            names.emplace_back(name, length);
    }
    RegCloseKey(opened);
    return names;
}

} // namespace winregistry
