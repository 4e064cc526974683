#include "journalnotice.h"

#include "notice.h"

#include "results/resultsfolder.h"
#include "run/endinglog.h"
#include "run/runjournal.h"

#include "queue/jobqueue.h"
#include <QMessageBox>
#include <QPushButton>

void offerJournalRestore(QWidget *window, JobQueue &jobs, const QString &journalPath)
{
    // Endings logged before a crash go where they belong first, whether the queue is restored
    // or not.
    settleEndingLog(journalPath, resultsHistoryPath());
    const JournalLoad load = loadJournal(journalPath);
    if (!load.message.isEmpty()) {
        QMessageBox *box = showNotice(window, QStringLiteral("journalProblem"),
                                      QMessageBox::Warning, load.message);
        box->addButton(QMessageBox::Ok);
    }
    if (!load.found)
        return;

    QMessageBox *box = showNotice(window, QStringLiteral("journalNotice"), QMessageBox::Question,
                                  journalNotice(load.journal));
    QPushButton *restore = box->addButton(QCoreApplication::translate("Quillmark", "Restore"),
                                          QMessageBox::AcceptRole);
    QPushButton *discard = box->addButton(QCoreApplication::translate("Quillmark", "Discard"),
                                          QMessageBox::RejectRole);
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
