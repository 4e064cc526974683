#include "findgamesdialog.h"

#include "game/gameinterface.h"
#include "install/findreport.h"

#include <QDir>
#include <QComboBox>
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

QString gameName(std::optional<GameFolder> game)
{
    return game ? gameiface::displayName(*game) : QStringLiteral("?");
}

// The whole of a way of starting: its command, and the names (never the values) of its
// environment, which may hold tokens.
QString profileToolTip(const LaunchProfile &profile)
{
    QString tip = QCoreApplication::translate("Quillmark", "Command: ") + profile.command;
    QStringList names;
    for (const QString &line : profile.environment)
        names << line.section(QLatin1Char('='), 0, 0);
    if (!names.isEmpty())
        tip += QCoreApplication::translate("Quillmark", "\nEnvironment: ") +
               names.join(QStringLiteral(", "));
    return tip;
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

void FindGamesDialog::addFoundRow(const Installation &installation)
{
    auto *item = new QTreeWidgetItem(found, {gameName(installation.game),
                                             launcherName(installation.launcher),
                                             QDir::toNativeSeparators(installation.folder),
                                             QString()});
    item->setData(0, Qt::UserRole, int(installations.size()));
    item->setToolTip(2, QDir::toNativeSeparators(installation.folder) + tr("\nFound through ") +
                            QDir::toNativeSeparators(installation.source));
    QList<FoundChoice> ways;
    auto *starts = new QComboBox;
    starts->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int p = 0; p <= installation.otherProfiles.size(); ++p) {
        const LaunchProfile &profile =
            p == 0 ? installation.profile : installation.otherProfiles.at(p - 1);
        ways << FoundChoice{installation.game, installation.folder, profile};
        starts->addItem(launchLabel(profile) +
                        (p == 0 ? findreport::LaunchersChoiceMark : QString()));
        starts->setItemData(p, profileToolTip(profile), Qt::ToolTipRole);
    }
    const auto followTip = [starts] {
        starts->setToolTip(starts->itemData(starts->currentIndex(), Qt::ToolTipRole).toString());
    };
    followTip();
    connect(starts, qOverload<int>(&QComboBox::currentIndexChanged), starts, followTip);
    // Picking a way of starting picks its installation.
    connect(starts, qOverload<int>(&QComboBox::activated), this,
            [this, item] { found->setCurrentItem(item); });
    found->setItemWidget(item, 3, starts);
    installations << ways;
}

FindGamesDialog::FindGamesDialog(const FindResult &result, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Find games"));
    setModal(true);
    resize(900, 480);

    found = table({tr("Game"), tr("Launcher"), tr("Folder"), tr("Starts with")});
    // The way of starting is what a player checks: it keeps its width, the folder gives way.
    found->setTextElideMode(Qt::ElideMiddle);
    found->header()->setStretchLastSection(false);
    found->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (const Installation &installation : result.found)
        addFoundRow(installation);
    rejected = table({tr("Game"), tr("Candidate"), tr("Reason")});
    for (const RejectedCandidate &candidate : result.rejected)
        new QTreeWidgetItem(rejected,
                            {gameName(candidate.game),
                             QDir::toNativeSeparators(candidate.candidate), candidate.reason});

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton *use = buttons->button(QDialogButtonBox::Ok);
    use->setText(tr("Use"));
    use->setEnabled(false);
    connect(found, &QTreeWidget::itemSelectionChanged, this,
            [this, use] { use->setEnabled(chosen().game.has_value()); });
    connect(found, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(result.found.isEmpty()
                                     ? tr("No installation of Crysis or Crysis "
                                          "Warhead found.")
                                     : tr("Found (choose one, and how it starts, to "
                                          "use its folder and that way of starting):")));
    layout->addWidget(found, 2);
    layout->addWidget(new QLabel(tr("Not used:")));
    layout->addWidget(rejected, 1);
    layout->addWidget(buttons);
}

QComboBox *FindGamesDialog::startsWith(int row) const
{
    return qobject_cast<QComboBox *>(found->itemWidget(found->topLevelItem(row), 3));
}

FoundChoice FindGamesDialog::chosen() const
{
    const QList<QTreeWidgetItem *> selected = found->selectedItems();
    if (selected.isEmpty())
        return FoundChoice{std::nullopt, QString(), LaunchProfile()};
    const int row = selected.first()->data(0, Qt::UserRole).toInt();
    const QComboBox *starts = startsWith(found->indexOfTopLevelItem(selected.first()));
    return installations.value(row).value(starts ? starts->currentIndex() : 0);
}
