#include "install/findreport.h"

#include "game/gameinterface.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace findreport {

const QString LaunchersChoiceMark = QStringLiteral(" (launcher's choice)");

namespace {

QString gameName(std::optional<GameFolder> game)
{
    return game ? gameiface::displayName(*game) : QStringLiteral("?");
}

// What a rejected candidate is, in the Game column: a game, "?" when unknown, or a library.
QString candidateKind(const RejectedCandidate &rejected)
{
    return rejected.library ? QStringLiteral("Steam library") : gameName(rejected.game);
}

// A path as this system writes it ("C:\\Games\\Crysis" on Windows), the same in the table and
// the JSON.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QStringList shownPaths(const QStringList &paths)
{
    QStringList native;
    for (const QString &path : paths)
        native << shown(path);
    return native;
}

// Rows as columns padded to their widest cell, two blanks apart.
QString columns(const QList<QStringList> &rows)
{
    QList<int> widths;
    for (const QStringList &row : rows) {
        for (int c = 0; c < row.size(); ++c) {
            if (widths.size() <= c)
                widths << 0;
            widths[c] = std::max(widths.at(c), int(row.at(c).size()));
        }
    }
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        for (int c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row.at(c).leftJustified(widths.at(c) + 2) : row.at(c);
        text += line + QLatin1Char('\n');
    }
    return text;
}

QJsonObject profileJson(const LaunchProfile &profile, bool launchersChoice)
{
    QJsonObject object = profileObject(profile);
    object.insert(QStringLiteral("launchersChoice"), launchersChoice);
    return object;
}

} // namespace

QString table(const FindResult &result)
{
    QString text;
    if (result.found.isEmpty()) {
        text += QStringLiteral("No installation of Crysis or Crysis Warhead found.\n");
    } else {
        QList<QStringList> rows{{QStringLiteral("Game"), QStringLiteral("Launcher"),
                                 QStringLiteral("Folder"), QStringLiteral("Starts with"),
                                 QStringLiteral("Command")}};
        for (const Installation &found : result.found) {
            rows << QStringList{gameName(found.game), launcherName(found.launcher), shown(found.folder),
                                launchLabel(found.profile) + LaunchersChoiceMark,
                                launchSummary(found.profile)};
            for (const LaunchProfile &other : found.otherProfiles)
                rows << QStringList{QString(), QString(), QString(),
                                    QStringLiteral("or ") + launchLabel(other),
                                    launchSummary(other)};
        }
        text += QStringLiteral("Found:\n") + columns(rows);
    }
    if (!result.rejected.isEmpty()) {
        QList<QStringList> rows{
            {QStringLiteral("Game"), QStringLiteral("Candidate"), QStringLiteral("Reason")}};
        for (const RejectedCandidate &rejected : result.rejected)
            rows << QStringList{candidateKind(rejected), shown(rejected.candidate), rejected.reason};
        text += QStringLiteral("\nRejected:\n") + columns(rows);
    }
    if (!result.notes.isEmpty()) {
        text += QStringLiteral("\nNotes:\n");
        for (const QString &note : result.notes)
            text += QStringLiteral("  ") + note + QLatin1Char('\n');
    }
    if (result.found.isEmpty()) {
        // Each place with what it is, and whether it was there to be read: nothing found is
        // then nothing in any of them.
        text += QStringLiteral("\nLooked in (nothing found in any):\n");
        for (qsizetype i = 0; i < result.looked.size(); ++i) {
            const QString &place = result.looked.at(i);
            const QString kind = result.lookedKinds.value(i);
            const QString there =
                QFileInfo::exists(place) ? QString() : QStringLiteral(", not there");
            text += QStringLiteral("  ") + shown(place) +
                    (kind.isEmpty() && there.isEmpty()
                         ? QString()
                         : QStringLiteral("  (") + kind + there + QLatin1Char(')')) +
                    QLatin1Char('\n');
        }
    }
    return text;
}

QJsonObject json(const FindResult &result)
{
    QJsonArray found;
    for (const Installation &installation : result.found) {
        QJsonArray others;
        for (const LaunchProfile &other : installation.otherProfiles)
            others << profileJson(other, false);
        found << QJsonObject{{QStringLiteral("game"), gameName(installation.game)},
                             {QStringLiteral("launcher"), launcherName(installation.launcher)},
                             {QStringLiteral("folder"), shown(installation.folder)},
                             {QStringLiteral("source"), shown(installation.source)},
                             {QStringLiteral("appId"), installation.appId},
                             {QStringLiteral("profile"), profileJson(installation.profile, true)},
                             {QStringLiteral("otherProfiles"), others}};
    }
    QJsonArray rejected;
    for (const RejectedCandidate &candidate : result.rejected) {
        rejected << QJsonObject{{QStringLiteral("game"), candidateKind(candidate)},
                                {QStringLiteral("candidate"), shown(candidate.candidate)},
                                {QStringLiteral("reason"), candidate.reason}};
    }
    return {{QStringLiteral("found"), found},
            {QStringLiteral("rejected"), rejected},
            {QStringLiteral("looked"), QJsonArray::fromStringList(shownPaths(result.looked))},
            {QStringLiteral("notes"), QJsonArray::fromStringList(result.notes)}};
}

} // namespace findreport
