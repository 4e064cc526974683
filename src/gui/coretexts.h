#pragma once

#include <QString>
#include <QStringList>

// The core's fixed texts the window shows (the run options' labels, the queue's column titles,
// the status texts) in the user's language. The core keeps them in English, as they are
// stored and written, each marked for translation where it is defined; the window
// translates them where it shows them.
QString shownText(const QString &english);

struct RunProgress;

// The run's title over the queue ("Benchmark: Idle"), in the user's language.
QString shownRunTitle(const RunProgress &progress);
