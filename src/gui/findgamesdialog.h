#pragma once

#include "install/installations.h"

#include <QDialog>

class QComboBox;
class QTreeWidget;

// What the user chose in the "Find games" dialog: a game's folder and how it starts.
struct FoundChoice
{
    std::optional<GameFolder> game; // none when no row is chosen
    QString folder;
    LaunchProfile profile;
};

// The "Find games" dialog: every installation found, one row each, its ways of starting (Proton
// or through Steam, a Wine build) named as its launcher names them and chosen in its row, the
// whole command and environment names in their tooltips; then the candidates turned down with
// their reasons. "Use" takes the selected row with its chosen way; nothing is stored before.
class FindGamesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindGamesDialog(const FindResult &result, QWidget *parent = nullptr);

    // The rows of the found list as choices, in their order.
    static QList<FoundChoice> choices(const FindResult &result);
    // The selected row's choice; without a game when none is selected.
    FoundChoice chosen() const;
    // The choice of the ways of starting in a row of the found list.
    QComboBox *startsWith(int row) const;

    QTreeWidget *found = nullptr;
    QTreeWidget *rejected = nullptr;

private:
    // A row of the found list: the installation, its ways of starting in a box of their own.
    void addFoundRow(const Installation &installation);

    QList<QList<FoundChoice>> installations; // per row, each way it starts
};
