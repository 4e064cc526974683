// Reading a Steam library list of 8 MB whose every app line carries a conditional ("[$LINUX]"),
// once on a single line and once with a line break after each pair: a long line must cost no
// more than short ones.
#include "install/keyvalues.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {

QByteArray libraryFolders(const char *separator)
{
    QByteArray text = "\"libraryfolders\" { \"0\" { \"path\" \"/games/steam\" \"apps\" {";
    for (int app = 0; text.size() < 8 * 1024 * 1024; ++app)
        text += separator + ("\"" + QByteArray::number(app) + "\" \"12345678\" [$LINUX]");
    return text + separator + "} } }";
}

void readLibraryFolders(benchmark::State &state, const char *separator)
{
    const QByteArray text = libraryFolders(separator);
    for (auto _ : state) {
        const KvDocument document = readKeyValues(text, QStringLiteral("libraryfolders.vdf"));
        if (!document.error.isEmpty()) {
            state.SkipWithError(qPrintable(document.error));
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    state.counters["bytes"] = double(text.size());
}

void oneLine(benchmark::State &state)
{
    readLibraryFolders(state, " ");
}
void lineBreaks(benchmark::State &state)
{
    readLibraryFolders(state, "\n");
}

BENCHMARK(oneLine)->Unit(benchmark::kMillisecond);
BENCHMARK(lineBreaks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
