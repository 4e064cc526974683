#include "variantsdialog.h"

#include "queue/optiontable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QListWidgetItem *checkableItem(QListWidget *list, const QString &text, const QString &tip)
{
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setToolTip(tip);
    return item;
}

} // namespace

VariantsDialog::VariantsDialog(const QList<LaunchProfile> &ways, QWidget *parent)
    : QDialog(parent), found(ways)
{
    setWindowTitle(tr("Queue variants"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("Queue the form's settings once for each chosen way of starting:"), this));
    waysList = new QListWidget(this);
    waysList->setObjectName(QStringLiteral("variantWays"));
    for (int i = 0; i < ways.size(); ++i) {
        const LaunchProfile &way = ways.at(i);
        checkableItem(waysList,
                      launchLabel(way) + (i == 0 ? tr(" (launcher's choice)") : QString()),
                      launchSummary(way));
    }
    layout->addWidget(waysList);
    layout->addWidget(new QLabel(tr("And each once more with:"), this));
    switchesList = new QListWidget(this);
    switchesList->setObjectName(QStringLiteral("variantSwitches"));
    for (const LaunchSwitch &option : launchSwitches()) {
        const QString what = option.wrapper.isEmpty() ? option.environment.join(QStringLiteral(" "))
                                                      : tr("through ") + option.wrapper;
        checkableItem(switchesList, QStringLiteral("%1 (%2)").arg(option.name, what), option.help);
    }
    layout->addWidget(switchesList);
    layout->addWidget(
        new QLabel(tr("Other environment lines (NAME=value, blanks between):"), this));
    otherLines = new QLineEdit(this);
    otherLines->setObjectName(QStringLiteral("variantLines"));
    otherLines->setPlaceholderText(QStringLiteral("DXVK_ASYNC=1 RADV_PERFTEST=nggc"));
    layout->addWidget(otherLines);
    lineProblem = new QLabel(this);
    layout->addWidget(lineProblem);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Add to queue"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(waysList, &QListWidget::itemChanged, this, &VariantsDialog::updateButtons);
    connect(otherLines, &QLineEdit::textChanged, this, &VariantsDialog::updateButtons);
    connect(switchesList, &QListWidget::itemChanged, this, &VariantsDialog::updateButtons);
    updateButtons();
}

QStringList VariantsDialog::linesGiven() const
{
    return otherLines->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void VariantsDialog::updateButtons()
{
    QString problem;
    for (const QString &line : linesGiven()) {
        if (!isEnvironmentLine(line)) {
            problem = tr("\"%1\" is not a NAME=value line.").arg(line);
            break;
        }
    }
    // A wrapper cannot go in front of a game Steam starts: Steam would run it without.
    for (int i = 0; i < waysList->count() && problem.isEmpty(); ++i) {
        if (waysList->item(i)->checkState() != Qt::Checked || found.at(i).kind != LaunchKind::Steam)
            continue;
        for (int s = 0; s < switchesList->count(); ++s) {
            const LaunchSwitch &option = launchSwitches().at(s);
            if (switchesList->item(s)->checkState() == Qt::Checked && !option.wrapper.isEmpty()) {
                problem = tr("%1 runs the game through %2, which a game Steam starts cannot: "
                             "Steam starts the game itself. Leave out %1 or the way \"%3\".")
                              .arg(option.name, option.wrapper, launchLabel(found.at(i)));
                break;
            }
        }
    }
    lineProblem->setText(problem);
    lineProblem->setVisible(!problem.isEmpty());
    bool anyWay = false;
    for (int i = 0; i < waysList->count(); ++i)
        anyWay = anyWay || waysList->item(i)->checkState() == Qt::Checked;
    buttons->button(QDialogButtonBox::Ok)->setEnabled(anyWay && problem.isEmpty());
}

QList<LaunchVariant> VariantsDialog::variants() const
{
    QList<LaunchProfile> ways;
    for (int i = 0; i < waysList->count(); ++i) {
        if (waysList->item(i)->checkState() == Qt::Checked)
            ways << found.at(i);
    }
    QList<LaunchSwitch> switches;
    for (int i = 0; i < switchesList->count(); ++i) {
        if (switchesList->item(i)->checkState() == Qt::Checked)
            switches << launchSwitches().at(i);
    }
    return variantsOf(ways, switches, linesGiven());
}

QList<LaunchVariant> VariantsDialog::variantsOf(const QList<LaunchProfile> &ways,
                                                const QList<LaunchSwitch> &switches,
                                                const QStringList &lines)
{
    QList<LaunchSwitch> all = switches;
    if (!lines.isEmpty())
        all << LaunchSwitch{QString(), lines, QString(), QString()};
    QList<LaunchVariant> variants;
    for (const LaunchProfile &way : ways) {
        LaunchVariant plain;
        plain.startsWith = launchLabel(way);
        plain.profile = way;
        variants << plain;
        for (const LaunchSwitch &option : std::as_const(all)) {
            LaunchVariant switched = plain;
            switched.environment = option.environment;
            switched.wrapper = option.wrapper;
            variants << switched;
        }
    }
    return variants;
}
