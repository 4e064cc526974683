// The "Settings" text of any job: built without a crash, the same every time.
#include "fuzzinput.h"
#include "queue/jobdescription.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const BenchmarkJob job = input.job();
    const QString text = describeJob(job);
    if (text != describeJob(job))
        std::abort();
    return 0;
}
