#pragma once

#include <QMessageBox>

class QString;
class QWidget;

// A message box that does not block the window: shown from the event loop, deleted once it
// is closed. The caller adds its buttons.
QMessageBox *showNotice(QWidget *window, const QString &name, QMessageBox::Icon icon,
                        const QString &text);
