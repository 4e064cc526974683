#pragma once

#include "queue/launchvariant.h"

#include <QDialog>
#include <QList>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;

// "Queue variants": the ways the finder found for the game's installation (its launcher's
// choice first), the switches offered by name and more NAME=value lines. Each chosen way
// becomes one variant as it is and one more with each chosen switch, so that one queue
// compares them side by side.
class VariantsDialog : public QDialog
{
    Q_OBJECT
public:
    VariantsDialog(const QList<LaunchProfile> &ways, QWidget *parent = nullptr);

    // The variants of the chosen ways, switches and lines, in queue order.
    QList<LaunchVariant> variants() const;

    // The variants of ways (each by its name and profile), each as it is and then with each
    // switch in turn; lines (NAME=value, empty for none) count as one switch more.
    static QList<LaunchVariant> variantsOf(const QList<LaunchProfile> &ways,
                                           const QList<LaunchSwitch> &switches,
                                           const QStringList &lines);

    QListWidget *waysList = nullptr;
    QListWidget *switchesList = nullptr;
    QLineEdit *otherLines = nullptr;
    QDialogButtonBox *buttons = nullptr;
    QLabel *lineProblem = nullptr; // why OK is off, when it is

private:
    // OK only with a way chosen, every other line a NAME=value line, and no wrapper switch
    // with a way that Steam starts.
    void updateButtons();
    QStringList linesGiven() const;

    QList<LaunchProfile> found;
};
