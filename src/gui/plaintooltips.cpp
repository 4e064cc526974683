#include "plaintooltips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

PlainToolTips::PlainToolTips(QAbstractItemView *itemView)
    : QObject(itemView), view(itemView), viewport(itemView->viewport())
{
    viewport->installEventFilter(this);
}

QString PlainToolTips::shownAsIs(const QString &text)
{
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

bool PlainToolTips::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the view is being destroyed, its events still pass through here,
    // and only a tooltip's may touch the view.
    if (event->type() != QEvent::ToolTip || watched != viewport)
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = view->indexAt(help->pos());
    const QString text = index.data(Qt::ToolTipRole).toString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), shownAsIs(text), view->viewport(),
                       view->visualRect(index));
    return true;
}
