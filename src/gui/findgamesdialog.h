#pragma once

#include "install/installations.h"

#include <QDialog>

class QTreeWidget;

// What the user chose in the "Find games" dialog: a game's folder and how it starts.
struct FoundChoice
{
    int game = 0; // 0 Crysis, 1 Crysis Warhead
    QString folder;
    LaunchProfile profile;
};

// The "Find games" dialog: every installation found, one row for each way it starts (Proton
// or through Steam, a Wine build), and the candidates turned down with their reasons. "Use"
// takes the selected row; nothing is stored until then.
class FindGamesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindGamesDialog(const FindResult &result, QWidget *parent = nullptr);

    // The rows of the found list as choices, in their order.
    static QList<FoundChoice> choices(const FindResult &result);
    // The selected row's choice; game -1 when none is selected.
    FoundChoice chosen() const;

    QTreeWidget *found = nullptr;
    QTreeWidget *rejected = nullptr;

private:
    QList<FoundChoice> rows;
};
