#pragma once

// A locale that writes numbers with a comma (de_DE.UTF-8), for the readers and writers of the
// stored files to be run under it. Compiled by localedef from the sources of Debian's locales
// package into a folder of the test's own, which glibc takes through LOCPATH; the machine's
// own list of locales is never changed.
#include <QDir>
#include <QProcess>
#include <QString>

namespace commalocale {

inline const char *Name = "de_DE.UTF-8";

// Compiles the locale into folder; false when localedef cannot.
inline bool compileInto(const QString &folder)
{
    if (QDir(folder).exists(QString::fromLatin1(Name)))
        return true;
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), QDir(folder).filePath(QString::fromLatin1(Name))});
    return localedef.waitForFinished(60000) && localedef.exitStatus() == QProcess::NormalExit &&
           localedef.exitCode() == 0;
}

} // namespace commalocale
