#pragma once

#include <QJsonObject>
#include <QString>

struct QueuedJob;

// What a job gathered as it ran (attempts, results, comparison, verdict, frame times, sensors
// and times) as the run journal keeps it, and back: everything but its settings and status,
// which the journal writes as a queue file does. A job read back is, field by field, the job
// that was written.
//
// The enums are kept by their values, which are part of the journal's format: new values go
// at the end.
QJsonObject journalFigures(const QueuedJob &job);

// Reads the figures into job; false, saying why in *why, when they are garbled.
bool readJournalFigures(const QJsonObject &object, QueuedJob *job, QString *why);
