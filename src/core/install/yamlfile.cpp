#include "install/yamlfile.h"

#include "os/regularfile.h"

YamlFile readYaml(const QString &path)
{
    YamlFile file;
    QString readError;
    const QByteArray bytes =
        regularfile::read(path, regularfile::MostLauncherFileBytes, &readError);
    if (!readError.isEmpty()) {
        file.error = readError;
        return file;
    }
    try {
        file.node = YAML::Load(bytes.toStdString());
    } catch (const YAML::Exception &error) {
        file.error = QStringLiteral("%1:%2: %3")
                         .arg(path)
                         .arg(error.mark.is_null() ? 0 : error.mark.line + 1)
                         .arg(QString::fromStdString(error.msg));
    }
    return file;
}
