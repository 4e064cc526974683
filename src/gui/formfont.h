#pragma once

#include <QList>
#include <QString>

class QWidget;

// A text of the form that is wider than the room its widget gives it.
struct TextOverflow
{
    QWidget *widget = nullptr;
    QString text;
    int needed = 0; // pixels the text and the widget's own frame, indicator and margins take
    int room = 0;   // pixels the widget has
};

// Every label, push button, check box, radio button, group box title and combo box item
// below root whose text does not fit its widget's fixed geometry, in the widgets' own fonts
// and the style's metrics. Rich-text labels lay out their own text and are left out.
QList<TextOverflow> overflowingTexts(const QWidget *root);

// Gives window the largest font of its family, from its current point size down to
// minimumPointSize in half points, each size at its normal width first and then narrower,
// at which every text of the form fits; the form's geometry was drawn for a smaller dialog
// font than many desktops use. Returns the point size set (minimumPointSize when even that
// is too large).
qreal fitFormFont(QWidget *window, qreal minimumPointSize = 8.0);
