#pragma once

#include "dialogs.h"
#include "findgamesdialog.h"
#include "run/runoptions.h"
#include "variantsdialog.h"

#include <QStringList>
#include <functional>
#include <optional>

// The dialogs for tests and benchmarks, installed while they live: every dialog answers at
// once from the answers set beforehand and records what it was asked; the desktop calls are
// recorded and go nowhere.
class FakeDialogs : public Dialogs
{
public:
    FakeDialogs() { Dialogs::setCurrent(this); }
    ~FakeDialogs() override { Dialogs::setCurrent(nullptr); }
    FakeDialogs(const FakeDialogs &) = delete;
    FakeDialogs &operator=(const FakeDialogs &) = delete;

    // Canned answers, taken in turn; once they are used up, a dialog is cancelled.
    void setNextDirectory(const QString &directory) { directoryAnswers << directory; }
    void setNextSaveFile(const QString &path) { saveAnswers << path; }
    void setNextOpenFile(const QString &path) { openAnswers << path; }

    QString chooseDirectory(QWidget *, const QString &caption) override
    {
        captions << caption;
        if (duringDirectoryDialog)
            duringDirectoryDialog(); // what may happen in the dialog's own event loop
        return directoryAnswers.isEmpty() ? QString() : directoryAnswers.takeFirst();
    }
    void showMessage(QWidget *, const QString &text, const QString &informative) override
    {
        messages << text;
        informativeTexts << informative;
    }
    QString chooseSaveFile(QWidget *, const QString &caption, const QString &suggestedName) override
    {
        saveCaptions << caption;
        suggestedNames << suggestedName;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString chooseSaveFileOfType(QWidget *parent, const QString &caption,
                                 const QString &suggestedName, const QStringList &types,
                                 int *type) override
    {
        typesShown << types;
        *type = saveTypeAnswers.isEmpty() ? 0 : saveTypeAnswers.takeFirst();
        return chooseSaveFile(parent, caption, suggestedName);
    }
    QString chooseOpenFile(QWidget *, const QString &caption, const QString &) override
    {
        openCaptions << caption;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QStringList chooseOpenFiles(QWidget *, const QString &caption, const QString &) override
    {
        openCaptions << caption;
        return openFilesAnswers.isEmpty() ? QStringList() : openFilesAnswers.takeFirst();
    }
    bool editRunOptions(QWidget *, RunOptions *options) override
    {
        runOptionsShown << *options;
        if (!runOptionsAnswer)
            return false;
        *options = *runOptionsAnswer;
        return true;
    }
    bool chooseFoundGame(QWidget *, const FindResult &result, FoundChoice *chosen) override
    {
        foundShown << result;
        if (!foundGameAnswer)
            return false;
        *chosen = *foundGameAnswer;
        return true;
    }
    // The variants dialog answers by picking, of the ways shown, those at these rows.
    bool chooseVariants(QWidget *, const QList<LaunchProfile> &ways,
                        QList<LaunchVariant> *chosen) override
    {
        waysShown << ways;
        if (!variantRowsAnswer)
            return false;
        QList<LaunchProfile> picked;
        for (int row : *variantRowsAnswer)
            picked << ways.value(row);
        *chosen = VariantsDialog::variantsOf(picked, variantSwitchesAnswer, {});
        return true;
    }
    QString documentsFolder() override { return documents; }
    void openFolder(const QString &path) override { openedFolders << path; }

    QString documents = QStringLiteral("/home/tester/Documents");
    std::optional<FoundChoice> foundGameAnswer; // unset: the "Find games" dialog is cancelled
    QList<FindResult> foundShown;
    QStringList directoryAnswers;
    QStringList saveAnswers;
    QList<int> saveTypeAnswers; // the file type chosen with each save answer; none: the first
    QStringList openAnswers;
    QList<QStringList> openFilesAnswers;
    std::function<void()> duringDirectoryDialog;
    std::optional<RunOptions> runOptionsAnswer;  // the run options dialog's OK; none: Cancel
    std::optional<QList<int>> variantRowsAnswer; // the variants dialog's ways; none: Cancel
    QList<LaunchSwitch> variantSwitchesAnswer;
    QList<QList<LaunchProfile>> waysShown;

    // What was asked.
    QStringList openedFolders;
    QStringList captions;
    QStringList messages;
    QStringList informativeTexts;
    QStringList saveCaptions;
    QStringList openCaptions;
    QStringList suggestedNames;
    QList<QStringList> typesShown;
    QList<RunOptions> runOptionsShown; // what each run options dialog opened with
};
