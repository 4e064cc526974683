#pragma once

// Small fake homes with the games where Steam, Lutris, Heroic and Wine keep them, for the
// finder's tests and for quillmark-batch --find-games. Every layout lives under one home
// folder; library folders outside Steam's root are inside the home as well.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace fakehomes {

inline void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

inline void executable(const QString &path, const QByteArray &text = "#!/bin/sh\n")
{
    write(path, text);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// A game folder with its marker file and executables. game 0 Crysis, 1 Crysis Warhead.
inline void gameFolder(const QString &folder, int game)
{
    write(folder + (game == 0 ? "/Game/ZPatch1.pak" : "/Game/VPatch1.pak"), "pak");
    write(folder + "/Bin32/Crysis.exe", "MZ");
    write(folder + "/Bin64/Crysis64.exe", "MZ");
}

inline QByteArray manifest(const QString &appId, const QString &installDir, int stateFlags = 4)
{
    return QStringLiteral("\"AppState\"\n{\n\t\"appid\"\t\t\"%1\"\n\t\"Universe\"\t\t\"1\"\n"
                          "\t\"name\"\t\t\"Game %1\"\n\t\"StateFlags\"\t\t\"%3\"\n"
                          "\t\"installdir\"\t\t\"%2\"\n}\n")
        .arg(appId, installDir)
        .arg(stateFlags)
        .toUtf8();
}

// A Steam game: its manifest in <library>/steamapps and its folder in steamapps/common.
inline void steamGame(const QString &library, const QString &appId, const QString &installDir,
                      int game, int stateFlags = 4)
{
    write(library + "/steamapps/appmanifest_" + appId + ".acf",
          manifest(appId, installDir, stateFlags));
    gameFolder(library + "/steamapps/common/" + installDir, game);
}

// libraryfolders.vdf in the new format; paths and "mounted" values in pairs.
inline QByteArray libraryFolders(const QStringList &paths, const QStringList &mounted = {})
{
    QByteArray text = "\"libraryfolders\"\n{\n";
    for (int i = 0; i < paths.size(); ++i) {
        text += "\t\"" + QByteArray::number(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" +
                paths.at(i).toUtf8() + "\"\n\t\t\"label\"\t\t\"\"\n";
        if (i < mounted.size())
            text += "\t\t\"mounted\"\t\t\"" + mounted.at(i).toUtf8() + "\"\n";
        text += "\t\t\"apps\"\n\t\t{\n\t\t\t\"17300\"\t\t\"6291456\"\n\t\t}\n\t}\n";
    }
    return text + "}\n";
}

// config.vdf with a CompatToolMapping of app ids (or "0") to tool names, in pairs.
inline QByteArray steamConfig(const QStringList &appAndTool)
{
    QByteArray text = "\"InstallConfigStore\"\n{\n\t\"Software\"\n\t{\n\t\t\"Valve\"\n\t\t{\n"
                      "\t\t\t\"Steam\"\n\t\t\t{\n\t\t\t\t\"CompatToolMapping\"\n\t\t\t\t{\n";
    for (int i = 0; i + 1 < appAndTool.size(); i += 2) {
        text += "\t\t\t\t\t\"" + appAndTool.at(i).toUtf8() +
                "\"\n\t\t\t\t\t{\n\t\t\t\t\t\t\"name\"\t\t\"" + appAndTool.at(i + 1).toUtf8() +
                "\"\n\t\t\t\t\t\t\"config\"\t\t\"\"\n\t\t\t\t\t\t\"priority\"\t\t\"250\"\n\t\t\t\t"
                "\t}\n";
    }
    return text + "\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}\n";
}

// One of Valve's Proton builds in a library: its script and version file.
inline void valveProton(const QString &library, const QString &folderName,
                        const QByteArray &version)
{
    const QString folder = library + "/steamapps/common/" + folderName;
    executable(folder + "/proton", "#!/usr/bin/env python3\n");
    write(folder + "/version", version + "\n");
}

// A build in <root>/compatibilitytools.d named by its compatibilitytool.vdf.
inline void customProton(const QString &root, const QString &name)
{
    const QString folder = root + "/compatibilitytools.d/" + name;
    executable(folder + "/proton", "#!/usr/bin/env python3\n");
    write(folder + "/compatibilitytool.vdf",
          "\"compatibilitytools\"\n{\n  \"compat_tools\"\n  {\n    \"" + name.toUtf8() +
              "\" // Internal name of this tool\n    {\n      \"install_path\" \".\"\n"
              "      \"display_name\" \"" +
              name.toUtf8() +
              "\"\n      \"from_oslist\"  \"windows\"\n      \"to_oslist\"    \"linux\"\n    }\n  "
              "}\n}\n");
}

// A native Steam in ~/.local/share/Steam (with ~/.steam/root and ~/.steam/steam linking to it)
// and a second library in ~/mnt/SteamLibrary: Crysis in the second library, its prefix and
// Proton 9.0 in the first, Proton chosen for the game in config.vdf.
inline void nativeSteam(const QString &home)
{
    const QString root = home + "/.local/share/Steam";
    const QString second = home + "/mnt/SteamLibrary";
    QDir().mkpath(home + "/.steam");
    QDir().mkpath(root);
    QFile::link(root, home + "/.steam/root");
    QFile::link(root, home + "/.steam/steam");
    write(root + "/steamapps/libraryfolders.vdf", libraryFolders({root, second}));
    steamGame(second, "17300", "Crysis", 0);
    QDir().mkpath(root + "/steamapps/compatdata/17300/pfx");
    valveProton(root, "Proton 9.0", "1718032341 proton-9.0-2");
    write(root + "/config/config.vdf", steamConfig({"17300", "proton_9"}));
}

// A Lutris game in its own prefix with a Lutris Wine runner, and Crysis Warhead in ~/.wine's
// retail folder. configHome and dataHome are where Lutris's settings and runners go
// (XDG_CONFIG_HOME, XDG_DATA_HOME).
inline void lutrisAndWine(const QString &home, QString configHome = QString(),
                          QString dataHome = QString())
{
    if (configHome.isEmpty())
        configHome = home + "/.config";
    if (dataHome.isEmpty())
        dataHome = home + "/.local/share";
    const QString prefix = home + "/Games/crysis";
    gameFolder(prefix + "/drive_c/Program Files (x86)/Electronic Arts/Crytek/Crysis", 0);
    write(configHome + "/lutris/games/crysis-1700000000.yml",
          ("game:\n  exe: " + prefix +
           "/drive_c/Program Files (x86)/Electronic Arts/Crytek/Crysis/Bin32/Crysis.exe\n"
           "  prefix: " +
           prefix + "\n  arch: win64\nsystem: {}\n")
              .toUtf8());
    write(configHome + "/lutris/runners/wine.yml", "wine:\n  version: lutris-7.2-2-x86_64\n");
    executable(dataHome + "/lutris/runners/wine/lutris-7.2-2-x86_64/bin/wine");
    gameFolder(home + "/.wine/drive_c/Program Files (x86)/Electronic Arts/Crytek/Crysis WARHEAD",
               1);
}

// A non-Steam game of shortcuts.vdf, as Steam writes it.
struct Shortcut
{
    qint32 appId;
    QString name;
    QString exe; // as Steam keeps it: quoted
    QString startDir;
};

// userdata/<id>/config/shortcuts.vdf: Steam's binary KeyValues, a block "shortcuts" of one
// numbered block per game with Steam's own keys.
inline QByteArray shortcutsVdf(const QList<Shortcut> &shortcuts)
{
    const auto text = [](const char *key, const QString &value) -> QByteArray {
        QByteArray bytes(1, '\x01');
        bytes.append(key).append('\0').append(value.toUtf8()).append('\0');
        return bytes;
    };
    const auto number = [](const char *key, qint32 value) -> QByteArray {
        QByteArray bytes(1, '\x02');
        bytes.append(key).append('\0');
        for (int i = 0; i < 4; ++i)
            bytes += char((quint32(value) >> (8 * i)) & 0xff);
        return bytes;
    };
    QByteArray out(1, '\0');
    out.append("shortcuts").append('\0');
    for (int i = 0; i < shortcuts.size(); ++i) {
        const Shortcut &shortcut = shortcuts.at(i);
        out.append('\0').append(QByteArray::number(i)).append('\0');
        for (const QByteArray &pair :
             {number("appid", shortcut.appId), text("AppName", shortcut.name),
              text("Exe", shortcut.exe), text("StartDir", shortcut.startDir),
              text("icon", QString()), text("ShortcutPath", QString()),
              text("LaunchOptions", QString()), number("IsHidden", 0),
              number("AllowDesktopConfig", 1), number("AllowOverlay", 1), number("OpenVR", 0),
              number("Devkit", 0), text("DevkitGameID", QString()),
              number("DevkitOverrideAppID", 0), number("LastPlayTime", 1733000000),
              text("FlatpakAppID", QString())})
            out.append(pair);
        out.append('\0').append("tags").append('\0').append('\x08'); // an empty block
        out.append('\x08');
    }
    return out.append('\x08').append('\x08');
}

} // namespace fakehomes
