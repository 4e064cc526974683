/*
 * Looks up a MainWindow's combo boxes by object name and reads their entries or selected indexes.
 * The list of names fixes the order in which singleLevels reports its levels.
 */
#pragma once

#include "mainwindow.h"

#include <QComboBox>
#include <QStringList>

// Reads the window's widgets by object name, as a user would see them.
namespace probe {

inline QComboBox *combo(const MainWindow &window, const char *name)
{
    // The search covers nested children too and gives null when no combo box has that name.
    return window.findChild<QComboBox *>(QLatin1String(name));
}

inline QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

inline const QStringList &singleQualityBoxes()
{
    static const QStringList names = {
        QStringLiteral("sys_spec_Texture"),     QStringLiteral("sys_spec_ObjectDetail"),
        QStringLiteral("sys_spec_Shadows"),     QStringLiteral("sys_spec_Physics"),
        QStringLiteral("sys_spec_Shading"),     QStringLiteral("sys_spec_VolumetricEffects"),
        QStringLiteral("sys_spec_GameEffects"), QStringLiteral("sys_spec_PostProcessing"),
        QStringLiteral("sys_spec_Particles"),   QStringLiteral("sys_spec_Water"),
        QStringLiteral("sys_spec_Sound")};
    return names;
}

inline QList<int> singleLevels(const MainWindow &window)
{
    QList<int> levels;
    // Each name must match a combo box in the window, as the result is dereferenced at once; a box
    // with nothing selected adds -1.
    for (const QString &name : singleQualityBoxes())
        levels << window.findChild<QComboBox *>(name)->currentIndex();
    return levels;
}

} // namespace probe
