#include "desktop.h"

#include <QProcess>
#include <QSettings>

namespace desktop {

QString documentsFolder()
{
    // HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders
    QSettings shell(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Microsoft"),
                    QStringLiteral("Windows"));
    shell.beginGroup(QStringLiteral("CurrentVersion/Explorer/Shell Folders"));
    return shell.value(QStringLiteral("Personal"), QVariant()).toString();
}

void openFolder(const QString &path)
{
    QProcess::startDetached(QStringLiteral("explorer.exe"), {path});
}

} // namespace desktop
