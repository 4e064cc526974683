#include "findgamesdialog.h"

#include "game/gameinterface.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidget *table(const QStringList &headers)
{
    auto *tree = new QTreeWidget;
    tree->setHeaderLabels(headers);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return tree;
}

QString gameName(int game)
{
    return game < 0 ? QStringLiteral("?") : gameiface::displayName(game);
}

} // namespace

QList<FoundChoice> FindGamesDialog::choices(const FindResult &result)
{
    QList<FoundChoice> list;
    for (const Installation &installation : result.found) {
        list << FoundChoice{installation.game, installation.folder, installation.profile};
        for (const LaunchProfile &other : installation.otherProfiles)
            list << FoundChoice{installation.game, installation.folder, other};
    }
    return list;
}

FindGamesDialog::FindGamesDialog(const FindResult &result, QWidget *parent)
    : QDialog(parent), rows(choices(result))
{
    setWindowTitle(QStringLiteral("Find games"));
    setModal(true);
    resize(900, 480);

    found = table({QStringLiteral("Game"), QStringLiteral("Launcher"), QStringLiteral("Folder"),
                   QStringLiteral("Starts with")});
    int row = 0;
    for (const Installation &installation : result.found) {
        for (int p = 0; p <= installation.otherProfiles.size(); ++p, ++row) {
            const LaunchProfile &profile =
                p == 0 ? installation.profile : installation.otherProfiles.at(p - 1);
            auto *item = new QTreeWidgetItem(found, {gameName(installation.game),
                                                     launcherName(installation.launcher),
                                                     installation.folder, launchSummary(profile)});
            item->setData(0, Qt::UserRole, row);
            item->setToolTip(2, installation.source);
        }
    }
    rejected =
        table({QStringLiteral("Game"), QStringLiteral("Candidate"), QStringLiteral("Reason")});
    for (const RejectedCandidate &candidate : result.rejected)
        new QTreeWidgetItem(rejected,
                            {gameName(candidate.game), candidate.candidate, candidate.reason});

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton *use = buttons->button(QDialogButtonBox::Ok);
    use->setText(QStringLiteral("Use"));
    use->setEnabled(false);
    connect(found, &QTreeWidget::itemSelectionChanged, this,
            [this, use] { use->setEnabled(chosen().game >= 0); });
    connect(found, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(result.found.isEmpty()
                                     ? QStringLiteral("No installation of Crysis or Crysis "
                                                      "Warhead found.")
                                     : QStringLiteral("Found (choose one to use its folder and "
                                                      "the way it starts):")));
    layout->addWidget(found, 2);
    layout->addWidget(new QLabel(QStringLiteral("Not used:")));
    layout->addWidget(rejected, 1);
    layout->addWidget(buttons);
}

FoundChoice FindGamesDialog::chosen() const
{
    const QList<QTreeWidgetItem *> selected = found->selectedItems();
    if (selected.isEmpty())
        return FoundChoice{-1, QString(), LaunchProfile()};
    return rows.value(selected.first()->data(0, Qt::UserRole).toInt());
}
