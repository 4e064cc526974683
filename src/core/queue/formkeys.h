#pragma once

// The option boxes of the form as one table: each box's settings key (its widget's object
// name) and its default. The window's settings store, the queue files' keys and the form a
// queue file starts from all read it.
#include <QList>
#include <QString>
#include <QVariant>

struct FormKey
{
    QString key;
    QVariant defaultValue; // an int for a box or a number, a bool, or a text
};

// Every box, in the order the form takes them back: the overall quality before the single
// ones (so that its preset does not undo them), the game before its timedemo (whose items
// depend on it), the screenshot radio buttons with the checked default last.
const QList<FormKey> &formKeys();

// The keys alone, in the same order.
QStringList formKeyNames();
