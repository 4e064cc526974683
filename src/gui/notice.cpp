/*
 * Builds a message box that leaves its window usable and queues its showing, so the caller can add
 * buttons before it appears.
 */
#include "notice.h"

#include <QTimer>

QMessageBox *showNotice(QWidget *window, const QString &name, QMessageBox::Icon icon,
                        const QString &text)
{
    auto *box =
        new QMessageBox(icon, QStringLiteral("Quillmark"), text, QMessageBox::NoButton, window);
    box->setObjectName(name);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, box, &QWidget::show);
    return box;
}
