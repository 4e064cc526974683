// Windows' own registry behind the finders' seam.
#include "os/registry.h"

#include "os/winregistry_win.h"

namespace {

class MachineRegistry : public Registry
{
public:
    QString value(const QString &key, const QString &name) const override
    {
        std::wstring text;
        return winregistry::stringValue(key.toStdWString(), name.toStdWString(), &text)
                   ? QString::fromStdWString(text)
                   : QString();
    }

    QStringList subkeys(const QString &key) const override
    {
        QStringList names;
        for (const std::wstring &name : winregistry::subkeys(key.toStdWString()))
            names << QString::fromStdWString(name);
        return names;
    }
};

} // namespace

const Registry &machineRegistry()
{
    static const MachineRegistry registry;
    return registry;
}
