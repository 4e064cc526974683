#include "queue/benchmarkjob.h"

#include <iterator>

QString statusText(int status)
{
    if (status <= StatusNone || status >= int(std::size(StatusTexts)))
        return QString();
    return StatusTexts[status];
}

JobStatus statusOfText(QStringView text)
{
    for (int code = StatusQueued; code <= StatusFailed; ++code) {
        if (text == StatusTexts[code])
            return JobStatus(code);
    }
    return StatusNone;
}
