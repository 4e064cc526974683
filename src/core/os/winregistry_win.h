#pragma once

// Reading the Windows registry with its own calls, without Qt, so that the reads are tested
// on their own under Wine. A key is its whole path, hive first ("HKEY_CURRENT_USER\...",
// "HKCU\..." and "HKLM\..." too); the 64-bit view is read, so that WOW6432Node is a key like
// any other for a 32-bit program as well.
#include <string>
#include <vector>

namespace winregistry {

// The string value (REG_SZ, or REG_EXPAND_SZ with its variables expanded) into *value; false
// when the key or value is not there or is no string.
bool stringValue(const std::wstring &key, const std::wstring &name, std::wstring *value);

// The names of the key's subkeys; none when it is not there.
std::vector<std::wstring> subkeys(const std::wstring &key);

} // namespace winregistry
