// Idle cost: the CPU time the program uses while its window stands open for a while, with
// extra idle processes in the table, against the floor search run once a second over the
// same table in this process during the same time.
//
//   bench-idle PROGRAM SECONDS EXTRA_PROCESSES [SETTING=VALUE]
//
// where a setting is written into the private settings store before the program starts.
// Prints key=value lines. The program runs headless in a private HOME and settings store.
#include "idleprocesses.h"
#include "procfloor.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Time on a CPU of every thread of a process, in nanoseconds.
long long processCpuNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = ::opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long total = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = tasks + "/" + entry->d_name + "/schedstat";
        if (FILE *file = std::fopen(path.c_str(), "r")) {
            long long ns = 0;
            if (std::fscanf(file, "%lld", &ns) == 1)
                total += ns;
            std::fclose(file);
        }
    }
    ::closedir(dir);
    return total;
}

long long threadCpuNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void isolate(const std::string &base)
{
    const char *folders[][2] = {{"HOME", "/home"},
                                {"XDG_CONFIG_HOME", "/config"},
                                {"XDG_DATA_HOME", "/data"},
                                {"XDG_CACHE_HOME", "/cache"},
                                {"XDG_RUNTIME_DIR", "/runtime"}};
    for (const auto &folder : folders) {
        const std::string path = base + folder[1];
        ::mkdir(path.c_str(), 0700);
        ::setenv(folder[0], path.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s PROGRAM SECONDS EXTRA_PROCESSES [SETTING=VALUE]\n",
                     argv[0]);
        return 2;
    }
    const char *program = argv[1];
    const int seconds = std::atoi(argv[2]);
    const int extraCount = std::atoi(argv[3]);

    char base[] = "/tmp/quillmark-bench-XXXXXX";
    if (!::mkdtemp(base)) {
        std::perror("mkdtemp");
        return 1;
    }
    isolate(base);
    if (argc == 5) {
        const std::string folder = std::string(base) + "/config/varnok";
        ::mkdir(folder.c_str(), 0700);
        if (FILE *store = std::fopen((folder + "/quillmark.conf").c_str(), "w")) {
            std::fprintf(store, "[General]\n%s\n", argv[4]);
            std::fclose(store);
        }
    }

    IdleProcesses extra(extraCount);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(1);
        ::execl(program, program, static_cast<char *>(nullptr));
        ::_exit(127);
    }
    if (child < 0) {
        std::perror("fork");
        return 1;
    }

    // The window is up well within this; its start-up is measured on its own.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) != 0) {
        std::fprintf(stderr, "%s ended early (wait status %d)\n", program, status);
        return 1;
    }

    const long long programStart = processCpuNs(child);
    long long floorNs = 0;
    int links = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int second = 0; second < seconds; ++second) {
        const long long before = threadCpuNs();
        links = readEveryExecutableLink();
        floorNs += threadCpuNs() - before;
        std::this_thread::sleep_until(start + std::chrono::seconds(second + 1));
    }
    const long long programNs = processCpuNs(child) - programStart;

    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    std::system((std::string("rm -rf '") + base + "'").c_str());

    std::printf("seconds=%d\n", seconds);
    std::printf("processes=%d\n", links);
    std::printf("program_cpu_ms=%.3f\n", programNs / 1e6);
    std::printf("floor_cpu_ms=%.3f\n", floorNs / 1e6);
    std::printf("ratio=%.4f\n", double(programNs) / double(floorNs));
    return 0;
}
