#pragma once

// A queue's jobs as the table shows them, for tests that check what a run left.
#include "queue/jobqueue.h"

// The text of the job's column ("Settings", "Avg. FPS", "Runtime", "Status").
inline QString cellText(const JobQueue &queue, int index, int column)
{
    return queuedJobTexts(queue.at(index)).at(column);
}
