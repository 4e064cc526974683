// The queue file reader over any bytes: it never makes more jobs than its limit, and the jobs
// of a file it accepts, written out as a queue file and read again, are the same jobs with
// the same directories.
#include "jobfields.h"
#include "queue/queuefile.h"

#include <cstdlib>

namespace {

// Small, so that a fuzzer's input reaches it often and each input stays quick; the count
// that refuses a file is the same at any limit.
constexpr quint64 JobLimit = 100;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QueueFile queue = parseQueueFile(bytes, QStringLiteral("fuzz.json"), {}, JobLimit);
    check(quint64(queue.jobs.size()) <= JobLimit);
    check(queue.errors.isEmpty() || queue.jobs.isEmpty());
    if (!queue.errors.isEmpty())
        return 0;

    const QByteArray written = writeQueueFile(queue.jobs, queue.folders);
    const QueueFile again = parseQueueFile(written, QStringLiteral("written.json"), {}, JobLimit);
    check(again.errors.isEmpty());
    check(again.folders == queue.folders);
    check(again.jobs.size() == queue.jobs.size());
    for (qsizetype i = 0; i < queue.jobs.size(); ++i)
        check(jobFields(again.jobs.at(i)) == jobFields(queue.jobs.at(i)));
    return 0;
}
