#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
struct FindResult;
struct FoundChoice;
struct LaunchProfile;
struct LaunchVariant;
struct RunOptions;

// The window's modal dialogs and its touch points with the desktop. The real
// implementation is the default; tests and benchmarks install their own with
// Dialogs::setCurrent(), which answer at once instead of waiting for a person.
class Dialogs
{
public:
    virtual ~Dialogs();

    // A directory the user picked, or empty when the dialog was cancelled.
    virtual QString chooseDirectory(QWidget *parent, const QString &caption);
    // A message box with the text (and the informative text below it, when there is one) and
    // a single OK button, both shown as plain text; returns when it is closed.
    virtual void showMessage(QWidget *parent, const QString &text, const QString &informative = {});
    // A file name to write to, suggestedName offered in the documents folder; empty when
    // the user cancels.
    virtual QString chooseSaveFile(QWidget *parent, const QString &caption,
                                   const QString &suggestedName);

    // The same with a choice of file types (each a name filter, "MangoHud logs (*.csv)"); the
    // index of the one chosen in *type.
    virtual QString chooseSaveFileOfType(QWidget *parent, const QString &caption,
                                         const QString &suggestedName, const QStringList &types,
                                         int *type);

    // An existing file to read, or empty when the user cancels.
    virtual QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &filter);
    // Existing files to read, or none when the user cancels.
    virtual QStringList chooseOpenFiles(QWidget *parent, const QString &caption,
                                        const QString &filter);

    // The run options dialog on *options; true with the edited options in *options when it
    // was closed with OK, false (and *options unchanged) when it was cancelled.
    virtual bool editRunOptions(QWidget *parent, RunOptions *options);

    // The "Find games" dialog on what the finder found; true with the user's choice in
    // *chosen when one was taken, false when the dialog was cancelled.
    virtual bool chooseFoundGame(QWidget *parent, const FindResult &result, FoundChoice *chosen);

    // The "Queue variants" dialog on the ways a game's installation starts; true with the
    // variants to queue in *chosen, false when it was cancelled.
    virtual bool chooseVariants(QWidget *parent, const QList<LaunchProfile> &ways,
                                QList<LaunchVariant> *chosen);

    // Desktop.
    virtual QString documentsFolder();
    virtual void openFolder(const QString &path);

    static Dialogs &current();
    // Installs a replacement (not owned); nullptr restores the real one.
    static void setCurrent(Dialogs *dialogs);
};
