// The window's settings store: the game folders and every option box of the form, by the
// form's rows of the option table (formOptions()), which the queue files read too.
#include "mainwindow.h"

#include "game/games.h"
#include "queue/optiontable.h"
#include "queue/queuekeys.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTextEdit>

namespace {

// A box's value as the store keeps it.
QVariant formValue(const QWidget *box)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->currentIndex();
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (const auto *spin = qobject_cast<const QSpinBox *>(box))
        return spin->value();
    if (const auto *button = qobject_cast<const QAbstractButton *>(box))
        return button->isChecked();
    if (const auto *text = qobject_cast<const QTextEdit *>(box))
        return text->document()->toPlainText();
    return {};
}

void setFormValue(QWidget *box, const QVariant &value)
{
    if (auto *combo = qobject_cast<QComboBox *>(box))
        combo->setCurrentIndex(value.toInt());
    else if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(value.toString());
    else if (auto *spin = qobject_cast<QSpinBox *>(box))
        spin->setValue(value.toInt());
    else if (auto *button = qobject_cast<QAbstractButton *>(box))
        button->setChecked(value.toBool());
    else if (auto *text = qobject_cast<QTextEdit *>(box))
        text->setPlainText(value.toString()); // console lines, never taken for markup
}

} // namespace

void MainWindow::restoreSettings()
{
    const QSettings &store = *settings;
    for (const FolderFacts &facts : GameFolders)
        gameFolders[facts.folder] = store.value(facts.pathKey).toString();
    // In the table's order: a stored overall level 0 to 3 applies its preset, then the single
    // boxes take their stored values without turning the overall box to "Custom"; a changed
    // game refills the timedemo list before its timedemo is set.
    // Each box takes the stored value as it can (a spin box its nearest end, a box out of
    // its items none).
    for (const Option &option : formOptions()) {
        updatingQualityBoxes = queuekeys::isSingleQuality(option.key);
        setFormValue(findChild<QWidget *>(option.key),
                     store.value(option.key, option.defaultValue));
    }
    updatingQualityBoxes = false;
}

void MainWindow::saveSettings()
{
    QSettings &store = *settings;
    for (const FolderFacts &facts : GameFolders)
        store.setValue(facts.pathKey, gameFolders[facts.folder]);
    for (const Option &option : formOptions())
        store.setValue(option.key, formValue(findChild<QWidget *>(option.key)));
    store.sync();
}
