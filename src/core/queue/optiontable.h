#pragma once

// Every stored option as one row of one typed table: its settings key, type, default, range
// or allowed values, the name a queue file gives it and the label the form or the Run options
// dialog shows beside it. The form's rows are here; the run's rows, which bind each key to its
// field of the run options, are made from the same Option (run/runoptions.h). Reading,
// writing, the queue files' checks and the defaults all come from the rows.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

enum class OptionType
{
    Box,         // a box's item index; its items are the form's (queuekeys::boxItems)
    Bool,        // a switch
    Number,      // a whole number from minimum to maximum
    Decimal,     // a number from minimum to maximum
    Pixels,      // a screen size: the text of a whole number, as the game's console takes it
    Text,        // any text
    Command,     // a command line; a blank one is none and gives the default
    Environment, // NAME=value lines; lines of another form are left out
    Choice,      // one of the texts in choices
};

// What a stored value out of its range gives: the default, or the nearest end of the range.
enum class OutOfRange
{
    Default,
    Nearest,
};

struct Option
{
    QString key; // its settings key; for a box of the form, its widget's object name
    OptionType type = OptionType::Text;
    QVariant defaultValue; // as the store keeps it: an int, a double, a bool, a text, a list
    double minimum = 0;    // Number, Decimal and Pixels
    double maximum = 0;
    QString queueName; // its key in a queue file; empty where a queue file cannot give it
    QString label;     // the form's or the dialog's label beside its box
    QStringList choices;
    OutOfRange outOfRange = OutOfRange::Default;
};

// The form's boxes, in the order the form takes them back: the overall quality before the
// single ones (so that its preset does not undo them), the game before its timedemo (whose
// items depend on it), the screenshot radio buttons with the checked default last.
const QList<Option> &formOptions();

// The row of a form key; null for a key that is none.
const Option *formOption(const QString &key);

// The form's keys alone, in the same order.
QStringList formKeyNames();

// A stored value as the option takes it, or an invalid QVariant where it cannot: of another
// type, out of range (unless the row takes the nearest end), a blank command, a text that is
// none of the choices. Environment lines of another form are left out. A Box's index is
// checked against its items by the caller: they depend on the game.
QVariant acceptedValue(const Option &option, const QVariant &stored);

// The stored value, or the default where none is stored or acceptedValue() refuses it.
QVariant valueOrDefault(const Option &option, const QVariant &stored);

// NAME=value with a name that is not blank; " SPACED=1" would reach the game as the variable
// " SPACED", which nothing reads. A NUL anywhere is refused: the game's environment would end
// the name or value there while the history kept the whole line.
bool isEnvironmentLine(const QString &line);
