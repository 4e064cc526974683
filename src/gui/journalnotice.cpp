#include "journalnotice.h"

#include "run/runjournal.h"

#include "queue/jobqueue.h"
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// A message box that does not block: shown from the event loop, once the window is up.
QMessageBox *notice(QWidget *window, const QString &name, QMessageBox::Icon icon,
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

} // namespace

void offerJournalRestore(QWidget *window, JobQueue &jobs, const QString &journalPath)
{
    const JournalLoad load = loadJournal(journalPath);
    if (!load.message.isEmpty()) {
        QMessageBox *box =
            notice(window, QStringLiteral("journalProblem"), QMessageBox::Warning, load.message);
        box->addButton(QMessageBox::Ok);
    }
    if (!load.found)
        return;

    QMessageBox *box = notice(window, QStringLiteral("journalNotice"), QMessageBox::Question,
                              journalNotice(load.journal));
    QPushButton *restore = box->addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
    QPushButton *discard = box->addButton(QStringLiteral("Discard"), QMessageBox::RejectRole);
    const RunJournal journal = load.journal;
    JobQueue *queue = &jobs;
    QObject::connect(restore, &QPushButton::clicked, queue,
                     [queue, journal] { restoreJournalRows(*queue, journal.rows); });
    QObject::connect(discard, &QPushButton::clicked, queue, [journalPath, journal] {
        // A run begun meanwhile keeps its own journal there.
        const JournalLoad now = loadJournal(journalPath);
        if (now.found && now.journal.writtenAt == journal.writtenAt)
            removeJournal(journalPath);
    });
}
