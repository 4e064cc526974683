#include "plaintooltips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

PlainToolTips::PlainToolTips(QAbstractItemView *itemView) : QObject(itemView), view(itemView)
{
    view->viewport()->installEventFilter(this);
}

QString PlainToolTips::shownAsIs(const QString &text)
{
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

bool PlainToolTips::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != view->viewport() || event->type() != QEvent::ToolTip)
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
