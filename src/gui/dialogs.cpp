#include "dialogs.h"

#include "desktop.h"
#include "findgamesdialog.h"
#include "runoptionsdialog.h"
#include "variantsdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>

namespace {
Dialogs realDialogs;
Dialogs *installed = nullptr;
} // namespace

Dialogs::~Dialogs() = default;

QString Dialogs::chooseDirectory(QWidget *parent, const QString &caption)
{
    return QFileDialog::getExistingDirectory(parent, caption, QString(), QFileDialog::ShowDirsOnly);
}

void Dialogs::showMessage(QWidget *parent, const QString &text, const QString &informative)
{
    QMessageBox box(parent);
    // Reasons and paths come from outside: never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setInformativeText(informative);
    box.exec();
}

QString Dialogs::chooseSaveFile(QWidget *parent, const QString &caption,
                                const QString &suggestedName)
{
    return QFileDialog::getSaveFileName(parent, caption,
                                        QDir(documentsFolder()).filePath(suggestedName));
}

QString Dialogs::chooseSaveFileOfType(QWidget *parent, const QString &caption,
                                      const QString &suggestedName, const QStringList &types,
                                      int *type)
{
    QString selected = types.value(0);
    const QString path = QFileDialog::getSaveFileName(
        parent, caption, QDir(documentsFolder()).filePath(suggestedName),
        types.join(QStringLiteral(";;")), &selected);
    *type = std::max<int>(0, int(types.indexOf(selected)));
    return path;
}

QString Dialogs::chooseOpenFile(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, documentsFolder(), filter);
}

QStringList Dialogs::chooseOpenFiles(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, documentsFolder(), filter);
}

bool Dialogs::editRunOptions(QWidget *parent, RunOptions *options)
{
    RunOptionsDialog dialog(*options, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *options = dialog.options();
    return true;
}

bool Dialogs::chooseFoundGame(QWidget *parent, const FindResult &result, FoundChoice *chosen)
{
    FindGamesDialog dialog(result, parent);
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen().game)
        return false;
    *chosen = dialog.chosen();
    return true;
}

bool Dialogs::chooseVariants(QWidget *parent, const QList<LaunchProfile> &ways,
                             QList<LaunchVariant> *chosen)
{
    VariantsDialog dialog(ways, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *chosen = dialog.variants();
    return !chosen->isEmpty();
}

QString Dialogs::documentsFolder()
{
    return desktop::documentsFolder();
}

void Dialogs::openFolder(const QString &path)
{
    desktop::openFolder(path);
}

Dialogs &Dialogs::current()
{
    return installed ? *installed : realDialogs;
}

void Dialogs::setCurrent(Dialogs *dialogs)
{
    installed = dialogs;
}
