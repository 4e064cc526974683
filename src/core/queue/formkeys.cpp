#include "queue/formkeys.h"

#include "queue/presets.h"

#include <QStringList>

const QList<FormKey> &formKeys()
{
    static const QList<FormKey> keys = [] {
        QList<FormKey> table{{QStringLiteral("sys_spec_global"), 2}};
        for (const QString &box : presets::singleQualityBoxes())
            table.append({box, 2});
        table += QList<FormKey>{
            {QStringLiteral("r_width"), QStringLiteral("1920")},
            {QStringLiteral("r_height"), QStringLiteral("1200")},
            {QStringLiteral("antialias"), 0},
            {QStringLiteral("demoloops"), 2},
            {QStringLiteral("timeofday"), 9},
            {QStringLiteral("dxlevel"), 1},
            {QStringLiteral("game"), 0},
            {QStringLiteral("timedemo"), 0},
            {QStringLiteral("vsync"), false},
            {QStringLiteral("customcvars"), QString()},
            {QStringLiteral("screenshotEveryX"), false},
            {QStringLiteral("screenshotOnX"), false},
            {QStringLiteral("screenshotNo"), true},
            {QStringLiteral("screenshotFrameX"), 100},
        };
        return table;
    }();
    return keys;
}

QStringList formKeyNames()
{
    QStringList names;
    for (const FormKey &entry : formKeys())
        names << entry.key;
    return names;
}
