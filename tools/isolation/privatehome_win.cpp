#include "privatehome_os.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include <windows.h>

namespace {

// The key that stands in for the current user's registry while the program runs.
QString privateKeyName;

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

HKEY createKey(HKEY parent, const QString &name)
{
    HKEY key = nullptr;
    // Not volatile: the system refuses stable keys below a volatile one, and Qt's settings
    // make stable keys. The key is deleted when the program exits.
    if (RegCreateKeyExW(parent, wide(name).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

void setString(HKEY key, const QString &name, const QString &value)
{
    const std::wstring text = wide(value);
    RegSetValueExW(key, wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                   DWORD((text.size() + 1) * sizeof(wchar_t)));
}

// The shell's folders as the shell reads them, under BASE: the documents folder ("Personal")
// and the application data folders, in both keys that name them.
void nameShellFolders(HKEY user, const QString &base)
{
    const QString explorer =
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\");
    const struct {
        const char *value;
        const char *folder;
    } folders[] = {{"Personal", "/home/Documents"},
                   {"AppData", "/config"},
                   {"Local AppData", "/data"},
                   {"Desktop", "/home/Desktop"}};
    for (const QString &keyName : {QStringLiteral("User Shell Folders"),
                                   QStringLiteral("Shell Folders")}) {
        HKEY key = createKey(user, explorer + keyName);
        if (!key)
            continue;
        for (const auto &folder : folders) {
            const QString path = base + QLatin1String(folder.folder);
            QDir().mkpath(path);
            setString(key, QLatin1String(folder.value), QDir::toNativeSeparators(path));
        }
        RegCloseKey(key);
    }
}

} // namespace

void isolateSystemStores(const QString &base)
{
    if (privateKeyName.isEmpty()) {
        privateKeyName = QStringLiteral("Software\\Quillmark private homes\\") +
                         QFileInfo(base).fileName();
        std::atexit([] {
            RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
            RegDeleteTreeW(HKEY_CURRENT_USER, wide(privateKeyName).c_str());
            // The parent goes with the last of them (deleting a key with others fails).
            RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Quillmark private homes");
        });
    }
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    HKEY user = createKey(HKEY_CURRENT_USER, privateKeyName);
    if (!user)
        std::abort(); // never run a test against the real user's registry
    nameShellFolders(user, base);
    // From here on, HKEY_CURRENT_USER is the private key for every part of this process:
    // Qt's native settings and the shell's folder lookup alike.
    const LSTATUS mapped = RegOverridePredefKey(HKEY_CURRENT_USER, user);
    RegCloseKey(user);
    if (mapped != ERROR_SUCCESS)
        std::abort();
    const QString home = QDir::toNativeSeparators(base + QStringLiteral("/home"));
    QDir().mkpath(home);
    qputenv("USERPROFILE", home.toLocal8Bit());
    qputenv("APPDATA", QDir::toNativeSeparators(base + QStringLiteral("/config")).toLocal8Bit());
    qputenv("LOCALAPPDATA", QDir::toNativeSeparators(base + QStringLiteral("/data")).toLocal8Bit());
}
