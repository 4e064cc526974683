#include "run/jobending.h"

bool mayRetry(EndReason reason)
{
    switch (reason) {
    case EndReason::Aborted:
    case EndReason::WrapperMissing:
    case EndReason::FilesNotPrepared:
    case EndReason::NotStarted:
        return false;
    case EndReason::Ran:
    case EndReason::NoResult:
    case EndReason::Crashed:
    case EndReason::NotResponding:
    case EndReason::Silent:
    case EndReason::Lingered:
    case EndReason::Steady:
    case EndReason::NotSeen:
        break;
    }
    return true;
}
