#pragma once

#include <QObject>

class QAbstractItemView;
class QWidget;

// Shows the tooltips of a view's items as plain text. A tooltip that looks like markup is
// otherwise rendered as such by Qt; reasons, descriptions and console lines come from
// outside and are shown exactly as they are, line breaks included.
class PlainToolTips : public QObject
{
public:
    explicit PlainToolTips(QAbstractItemView *view);

    // The text as rich text that shows it unchanged.
    static QString shownAsIs(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *view;
    QWidget *viewport; // the view's, whose events this filters
};
