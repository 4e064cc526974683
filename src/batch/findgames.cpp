#include "findgames.h"

#include "game/gameinterface.h"
#include "game/games.h"
#include "install/findreport.h"
#include "install/installations.h"
#include "os/atomicfile.h"
#include "run/runoptions.h"
#include "terminaltext.h"

#include <QDir>
#include <QJsonDocument>
#include <QSettings>

namespace {

// Stores, for each game found exactly once, its folder and launch profile; says what it
// stored and what it left.
void save(QSettings &store, const FindResult &result, QTextStream &out)
{
    out << '\n';
    for (const FolderFacts &facts : GameFolders) {
        QList<Installation> installations;
        for (const Installation &found : result.found) {
            if (found.game == facts.folder)
                installations << found;
        }
        const QString name = gameiface::displayName(facts.folder);
        if (installations.size() != 1) {
            out << name << ": not stored, "
                << (installations.isEmpty() ? QStringLiteral("none found")
                                            : QStringLiteral("%1 installations found; choose one "
                                                             "in Quillmark's \"Find games...\"")
                                                  .arg(installations.size()))
                << '\n';
            continue;
        }
        const Installation &chosen = installations.first();
        store.setValue(facts.pathKey, QDir::toNativeSeparators(chosen.folder));
        writeLaunchProfile(store, facts.folder, chosen.profile);
        out << name << ": stored "
            << visible(QStringLiteral("%1 (%2, %3)")
                           .arg(QDir::toNativeSeparators(chosen.folder),
                                launcherName(chosen.launcher), launchSummary(chosen.profile)))
            << '\n';
    }
    store.sync();
}

} // namespace

int findGamesCommand(QSettings &store, const QString &jsonPath, bool saveFound, QTextStream &out,
                     QTextStream &err)
{
    const FindResult result =
        findGames({QDir::homePath(), QProcessEnvironment::systemEnvironment()});
    out << visible(findreport::table(result));
    int status = 0;
    if (!jsonPath.isEmpty()) {
        const QByteArray bytes = QJsonDocument(findreport::json(result)).toJson();
        QString why;
        if (!atomicfile::write(jsonPath, bytes, &why)) {
            err << "quillmark-batch: cannot write " << QDir::toNativeSeparators(jsonPath) << ": "
                << why << '\n';
            status = 1;
        }
    }
    if (saveFound)
        save(store, result, out);
    return status;
}
