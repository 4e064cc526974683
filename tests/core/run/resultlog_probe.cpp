// Reads one result log the way the program does and prints the number of values found and
// the peak resident memory of this process in kB.
#include "run/resultlog.h"

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const RunResults results = readResultLogFile(QString::fromLocal8Bit(argv[1]));
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %ld\n", static_cast<long long>(results.count()), usage.ru_maxrss);
    return 0;
}
