// Opening a file the user or a launcher names, on Windows: pipes and devices have no path
// of a file there, so what was checked by name is what opens.
#include "os/regularfile.h"

#include <QFile>

namespace regularfile {

bool openChecked(QFile &file, const QString &path, QString *why)
{
    file.setFileName(path);
    if (file.open(QIODevice::ReadOnly))
        return true;
    *why = QStringLiteral(": ") + file.errorString();
    return false;
}

} // namespace regularfile
