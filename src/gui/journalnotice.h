#pragma once

#include <QString>

class JobQueue;
class QWidget;

// On start: when the run journal of a run that ended early is there, a notice that does not
// block the window offers "Restore" (its rows go back into the queue; nothing starts) and
// "Discard" (the journal is removed). A journal that cannot be read is set aside and a
// notice says so. Neither touches the results history.
void offerJournalRestore(QWidget *window, JobQueue &jobs, const QString &journalPath);
