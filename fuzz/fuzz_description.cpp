// The "Settings" text of any job, with any anti-aliasing text: built without a crash, the
// same every time.
#include "fuzzinput.h"
#include "queue/jobdescription.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const BenchmarkJob job = input.job();
    const QString antialias = input.text();
    const QString text = describeJob(job, antialias);
    if (text != describeJob(job, antialias))
        std::abort();
    return 0;
}
