#pragma once

#include "queue/jobfigures.h"

// Whether a failure for this reason is worth another attempt: the game was started and
// something went wrong while it ran. An abort, and a job that could not even be started
// (nothing would differ the next time), are not.
bool mayRetry(EndReason reason);
