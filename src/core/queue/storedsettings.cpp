#include "queue/storedsettings.h"

#include "queue/queuefile.h"

#include <QSettings>

std::unique_ptr<QSettings> openSettingsStore()
{
    return std::make_unique<QSettings>(QStringLiteral("varnok"), QStringLiteral("quillmark"));
}

QVariantMap storedJobSettings(const QSettings &store)
{
    QVariantMap values;
    for (const QString &key : queueFileKeys()) {
        if (store.contains(key))
            values.insert(key, store.value(key));
    }
    return values;
}

GameFolderPaths foldersOver(const GameFolderPaths &fromFile, const QSettings &store)
{
    GameFolderPaths folders = fromFile;
    for (const FolderFacts &facts : GameFolders) {
        if (folders[facts.folder].isEmpty())
            folders[facts.folder] = store.value(facts.pathKey).toString();
    }
    return folders;
}
