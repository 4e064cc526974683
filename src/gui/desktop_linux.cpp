#include "desktop.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>

namespace desktop {

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void openFolder(const QString &path)
{
    // The desktop's default opener (xdg-open) runs detached; nothing waits for it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace desktop
