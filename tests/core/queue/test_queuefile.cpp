// Queue files: expansion of list values, keys carried from job to job, item texts and
// indexes, the errors, and the writer's round trip.
#include "jobfields.h"
#include "queue/presets.h"
#include "queue/queuefile.h"
#include "testenvironment.h"

#include <QTest>

namespace {

QueueFile parseJobs(const QByteArray &jobs, const QVariantMap &stored = {})
{
    return parseQueueFile("{\"jobs\": " + jobs + "}", QStringLiteral("q.json"), stored);
}

QStringList descriptions(const QueueFile &queue)
{
    QStringList out;
    for (const BenchmarkJob &job : queue.jobs)
        out << describeQueueJob(job).trimmed();
    return out;
}

const QString H = QStringLiteral("H:H:H:H:H:H:H:H:H:H:H");

// One job with a list of `size` values for each key; the values need not fit the keys, since
// a file is counted before its values are read.
QByteArray jobWithLists(const QStringList &keys, int size)
{
    QStringList lists;
    for (const QString &key : keys) {
        QStringList values;
        for (int i = 0; i < size; ++i)
            values << QString::number(i);
        lists << QStringLiteral("\"%1\": [%2]").arg(key, values.join(QStringLiteral(", ")));
    }
    return "{" + lists.join(QStringLiteral(", ")).toUtf8() + "}";
}

// "\"a\" (n) x \"b\" (n) ..."
QString factors(const QStringList &keys, int size)
{
    QStringList out;
    for (const QString &key : keys)
        out << QStringLiteral("\"%1\" (%2)").arg(key).arg(size);
    return out.join(QStringLiteral(" x "));
}

} // namespace

class TestQueueFile : public QObject
{
    Q_OBJECT

private slots:
    void expandsAndCarriesOver_data()
    {
        QTest::addColumn<QByteArray>("jobs");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QStringList>("expected");

        const QString crysis = QStringLiteral("Crysis - ");
        const QString gpu = QStringLiteral(" (island/benchmark_gpu) 2runs");
        QTest::newRow("defaults") << QByteArray("[{}]") << QVariantMap()
                                  << QStringList{crysis + H + " 1920x1200 No AA DX 10" + gpu};
        QTest::newRow("stored settings under the first job")
            << QByteArray("[{\"antialias\": \"4x\"}]")
            << QVariantMap{{"r_width", "1280"}, {"r_height", "720"}, {"antialias", 2},
                           {"dxlevel", 0},      {"vsync", "true"},   {"demoloops", 1}}
            << QStringList{crysis + H + " 1280x720 4x DX 9 Vsync (island/benchmark_gpu)"};
        QTest::newRow("last key fastest, in file order")
            << QByteArray(R"([{"dxlevel": ["DX 9", "DX 10"], "antialias": ["No AA", 1]}])")
            << QVariantMap()
            << QStringList{crysis + H + " 1920x1200 No AA DX 9" + gpu,
                           crysis + H + " 1920x1200 2x DX 9" + gpu,
                           crysis + H + " 1920x1200 No AA DX 10" + gpu,
                           crysis + H + " 1920x1200 2x DX 10" + gpu};
        QTest::newRow("file order, not sorted order")
            << QByteArray(R"([{"antialias": ["No AA", "8x"], "dxlevel": ["DX 9", "DX 10"]}])")
            << QVariantMap()
            << QStringList{crysis + H + " 1920x1200 No AA DX 9" + gpu,
                           crysis + H + " 1920x1200 No AA DX 10" + gpu,
                           crysis + H + " 1920x1200 8x DX 9" + gpu,
                           crysis + H + " 1920x1200 8x DX 10" + gpu};
        QTest::newRow("carried over from the job before, the last combination's")
            << QByteArray(R"([{"demoloops": 1, "antialias": ["2x", "4x"]}, {"dxlevel": 0}])")
            << QVariantMap()
            << QStringList{crysis + H + " 1920x1200 2x DX 10 (island/benchmark_gpu)",
                           crysis + H + " 1920x1200 4x DX 10 (island/benchmark_gpu)",
                           crysis + H + " 1920x1200 4x DX 9 (island/benchmark_gpu)"};
        QTest::newRow("resolution list")
            << QByteArray(R"([{"demoloops": 1, "resolution": ["1280x720", "1920x1080"]}])")
            << QVariantMap()
            << QStringList{crysis + H + " 1280x720 No AA DX 10 (island/benchmark_gpu)",
                           crysis + H + " 1920x1080 No AA DX 10 (island/benchmark_gpu)"};
        QTest::newRow("width and height as numbers")
            << QByteArray(R"([{"demoloops": 1, "r_width": 800, "r_height": "600"}])")
            << QVariantMap()
            << QStringList{crysis + H + " 800x600 No AA DX 10 (island/benchmark_gpu)"};
        QTest::newRow("overall level sets the eleven; a single one wins")
            << QByteArray(R"([{"demoloops": 1, "sys_spec_global": "Low"},
                              {"sys_spec_global": 3, "sys_spec_Sound": "Medium"}])")
            << QVariantMap{{"sys_spec_Texture", 0}}
            << QStringList{
                   crysis + "L:L:L:L:L:L:L:L:L:L:L 1920x1200 No AA DX 10 (island/benchmark_gpu)",
                   crysis + "V:V:V:V:V:V:V:V:V:V:M 1920x1200 No AA DX 10 (island/benchmark_gpu)"};
        QTest::newRow("game then timedemo, by text and by index")
            << QByteArray(R"([{"demoloops": 1, "timedemo": "benchmark_cpu 2", "game": "Crysis"},
                              {"game": "Crysis:Warhead 64bit", "timedemo": ["cargo", 6]},
                              {"game": 1}])")
            << QVariantMap()
            << QStringList{crysis + H + " 1920x1200 No AA DX 10 (ice/benchmark_cpu)",
                           "Warhead 64bit - " + H + " 1920x1200 No AA DX 10 (cargo/flythrough)",
                           "Warhead 64bit - " + H + " 1920x1200 No AA DX 10 (ambush/warhead_demo2)",
                           // a new game starts at its first timedemo, as the box does
                           "Warhead 32bit - " + H + " 1920x1200 No AA DX 10 (airfield/flythrough)"};
        const QString one = crysis + H + " 1920x1200 ";
        QTest::newRow("variants change fastest, wherever they stand")
            << QByteArray(R"([{"demoloops": 1, "startsWith": ["Proton 9.0", "GE-Proton9-20"],
                               "antialias": ["No AA", "2x"]}])")
            << QVariantMap()
            << QStringList{one + "No AA DX 10 (island/benchmark_gpu) [Proton 9.0]",
                           one + "No AA DX 10 (island/benchmark_gpu) [GE-Proton9-20]",
                           one + "2x DX 10 (island/benchmark_gpu) [Proton 9.0]",
                           one + "2x DX 10 (island/benchmark_gpu) [GE-Proton9-20]"};
        QTest::newRow("sets of environment lines, within each name; carried over")
            << QByteArray(R"([{"demoloops": 1, "startsWith": ["A", "B"],
                               "variantEnvironment": [[], ["PROTON_USE_WINED3D=1"]]},
                              {"antialias": "2x"}])")
            << QVariantMap()
            << QStringList{one + "No AA DX 10 (island/benchmark_gpu) [A]",
                           one + "No AA DX 10 (island/benchmark_gpu) [A, PROTON_USE_WINED3D=1]",
                           one + "No AA DX 10 (island/benchmark_gpu) [B]",
                           one + "No AA DX 10 (island/benchmark_gpu) [B, PROTON_USE_WINED3D=1]",
                           one + "2x DX 10 (island/benchmark_gpu) [B, PROTON_USE_WINED3D=1]"};
        QTest::newRow("one set of lines, a wrapper, then back to the usual start")
            << QByteArray(R"([{"demoloops": 1, "variantEnvironment": ["A=1", "B=2"],
                               "variantWrapper": "gamemoderun"},
                              {"variantEnvironment": [], "variantWrapper": ""}])")
            << QVariantMap()
            << QStringList{one + "No AA DX 10 (island/benchmark_gpu) [A=1, B=2, through "
                                 "gamemoderun]",
                           one + "No AA DX 10 (island/benchmark_gpu)"};
        QTest::newRow("empty job list") << QByteArray("[]") << QVariantMap() << QStringList();
    }
    void expandsAndCarriesOver()
    {
        QFETCH(QByteArray, jobs);
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, expected);
        const QueueFile queue = parseJobs(jobs, stored);
        QCOMPARE(queue.errors, QStringList());
        QCOMPARE(descriptions(queue), expected);
        for (const BenchmarkJob &job : queue.jobs)
            QCOMPARE(job.status, StatusQueued);
    }

    void screenshotsAndOtherFields()
    {
        const QueueFile queue = parseJobs(
            R"([{"screenshotEveryX": true, "screenshotFrameX": 50, "timeofday": 17,
                 "customcvars": "r_Gamma = 1.2\ne_ShadowsMaxTexRes = 1024"},
                {"screenshotOnX": true}, {"screenshotNo": true}])");
        QCOMPARE(queue.errors, QStringList());
        QCOMPARE(queue.jobs.size(), 3);
        QCOMPARE(queue.jobs.at(0).screenshotFrame, -50);
        QVERIFY(queue.jobs.at(0).takeScreenshot);
        QCOMPARE(queue.jobs.at(0).timeOfDay, 17);
        QCOMPARE(queue.jobs.at(0).customCvars,
                 QStringLiteral("r_Gamma = 1.2\ne_ShadowsMaxTexRes = 1024"));
        QCOMPARE(queue.jobs.at(1).screenshotFrame, 50); // every-X turned off by on-X
        QVERIFY(!queue.jobs.at(2).takeScreenshot);
    }

    void directoriesAtTheTop()
    {
        const QueueFile queue = parseQueueFile(R"({"crysisPath": "/games/Crysis", "jobs": [{}]})",
                                               QStringLiteral("q.json"));
        QCOMPARE(queue.errors, QStringList());
        QCOMPARE(queue.crysisPath, QStringLiteral("/games/Crysis"));
        QVERIFY(queue.crysisWarheadPath.isEmpty());
    }

    void errors_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("malformed JSON")
            << QByteArray("{\n  \"jobs\": [\n    {\"game\": \"Crysis\",}\n  ]\n}")
            << QStringList{
                   "q.json: line 3, column 24: malformed JSON: object is missing after a comma"};
        QTest::newRow("not an object") << QByteArray("[1]")
                                       << QStringList{"q.json: the file is not a JSON object "
                                                      "with a \"jobs\" list"};
        QTest::newRow("no jobs") << QByteArray(R"({"crysisPath": 3})")
                                 << QStringList{
                                        "q.json: \"crysisPath\": 3 is not a text",
                                        "q.json: \"jobs\" is missing or not a list of jobs"};
        QTest::newRow("unknown top key")
            << QByteArray(R"({"job": [], "jobs": []})")
            << QStringList{
                   "q.json: unknown key \"job\"; the file takes \"crysisPath\", "
                   "\"crysisWarheadPath\", \"untilSteady\", \"maxRuns\", \"rounds\" and \"jobs\""};
        QTest::newRow("until steady out of range")
            << QByteArray(R"({"untilSteady": 60, "maxRuns": 1, "jobs": []})")
            << QStringList{"q.json: \"untilSteady\": 60 is neither true, false nor a spread in "
                           "percent from 0.1 to 50",
                           "q.json: \"maxRuns\": 1 is not a whole number from 2 to 100"};
        QTest::newRow("most runs without until steady")
            << QByteArray(R"({"maxRuns": 5, "jobs": []})")
            << QStringList{"q.json: \"maxRuns\" is given without \"untilSteady\""};
        QTest::newRow("unknown job key, and the next key still checked")
            << QByteArray(R"({"jobs": [{}, {"anti_alias": "4x", "vsync": 1}]})")
            << QStringList{"q.json: job 2: unknown key \"anti_alias\"",
                           "q.json: job 2: \"vsync\": 1 is not true or false"};
        QTest::newRow("box text")
            << QByteArray(R"({"jobs": [{"antialias": ["4x", "3x"]}]})")
            << QStringList{"q.json: job 1: \"antialias\": \"3x\" is not one of \"No AA\", "
                           "\"2x\", \"4x\", \"8x\", \"8xQ\", \"16x\", \"16xQ\" (or their index 0 "
                           "to 6)"};
        QTest::newRow("box index")
            << QByteArray(R"({"jobs": [{"sys_spec_Water": 4}]})")
            << QStringList{"q.json: job 1: \"sys_spec_Water\": 4 is not one of \"Low\", "
                           "\"Medium\", \"High\", \"VeryHigh\" (or their index 0 to 3)"};
        QTest::newRow("timedemo of the other game")
            << QByteArray(R"({"jobs": [{"game": "Crysis", "timedemo": "cargo"}]})")
            << QStringList{"q.json: job 1: \"timedemo\": \"cargo\" is not a timedemo of Crysis; "
                           "it has \"benchmark_gpu\", \"benchmark_cpu 1\", \"benchmark_cpu 2\", "
                           "\"crysis_demo1\""};
        QTest::newRow("number out of range")
            << QByteArray(R"({"jobs": [{"demoloops": 100}, {"timeofday": -1}]})")
            << QStringList{"q.json: job 1: \"demoloops\": 100 is out of its range 1 to 99",
                           "q.json: job 2: \"timeofday\": -1 is out of its range 0 to 24"};
        QTest::newRow("not a number")
            << QByteArray(R"({"jobs": [{"screenshotFrameX": "10"}]})")
            << QStringList{"q.json: job 1: \"screenshotFrameX\": \"10\" is not a whole number"};
        QTest::newRow("bad resolution")
            << QByteArray(R"({"jobs": [{"resolution": "1280*720"}]})")
            << QStringList{"q.json: job 1: \"resolution\": \"1280*720\" is not a size such as "
                           "\"1920x1080\""};
        QTest::newRow("resolution out of range")
            << QByteArray(R"({"jobs": [{"resolution": "8x0"}, {"resolution": "123456x720"}]})")
            << QStringList{"q.json: job 1: \"resolution\": \"8x0\": \"0\" is not a size in "
                           "pixels from 1 to 99999 such as \"1920\"",
                           "q.json: job 2: \"resolution\": \"123456x720\": \"123456\" is not a "
                           "size in pixels from 1 to 99999 such as \"1920\""};
        QTest::newRow("variant values")
            << QByteArray(R"({"jobs": [{"variantEnvironment": [["A=1"], ["NOT A LINE"]],
                                        "startsWith": 3}, {"variantEnvironment": 5}]})")
            << QStringList{"q.json: job 1: \"variantEnvironment\": \"NOT A LINE\" is not a "
                           "NAME=value line",
                           "q.json: job 1: \"startsWith\": 3 is not a text",
                           "q.json: job 2: \"variantEnvironment\": 5 is neither a list of "
                           "NAME=value lines nor a list of such lists"};
        QTest::newRow("rounds out of range")
            << QByteArray(R"({"rounds": 0, "jobs": []})")
            << QStringList{"q.json: \"rounds\": 0 is not a whole number from 1 to 100"};
        QTest::newRow("nested and empty lists")
            << QByteArray(R"({"jobs": [{"antialias": [], "dxlevel": [["DX 9"]]}, 5]})")
            << QStringList{"q.json: job 1: \"antialias\": an empty list",
                           "q.json: job 1: \"dxlevel\": [\"DX 9\"] is not a single value",
                           "q.json: job 2: 5 is not a job ({...})"};
    }
    void errors()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        const QueueFile queue = parseQueueFile(file, QStringLiteral("q.json"));
        QCOMPARE(queue.errors, expected);
        QVERIFY(queue.jobs.isEmpty()); // nothing runs
    }

    // A file is counted before a job is built: past the limit it is refused with the count
    // and the lists that multiply to it, whatever its values, even past 2^64 jobs.
    void countedBeforeExpanding_data()
    {
        QTest::addColumn<QByteArray>("jobs");
        QTest::addColumn<quint64>("maxJobs");
        QTest::addColumn<QStringList>("expected");

        const QStringList quality = presets::singleQualityBoxes();
        QTest::newRow("eleven quality keys times four levels")
            << "[" + jobWithLists(quality, 4) + "]" << DefaultMaxQueueJobs
            << QStringList{"q.json: the file would make 4194304 jobs, more than the limit of 10000",
                           "q.json: job 1: 4194304 jobs from the lists of " + factors(quality, 4)};
        // 16 lists of 16 make 2^64 jobs, which a 64-bit count would take for none.
        const QStringList sixteen =
            QStringList{QStringLiteral("sys_spec_global"), QStringLiteral("r_width"),
                        QStringLiteral("r_height"), QStringLiteral("antialias"),
                        QStringLiteral("dxlevel")} +
            quality;
        QTest::newRow("past 2^64")
            << "[" + jobWithLists(sixteen, 16) + "]" << DefaultMaxQueueJobs
            << QStringList{"q.json: the file would make 18446744073709551616 jobs, more than the "
                           "limit of 10000",
                           "q.json: job 1: 18446744073709551616 jobs from the lists of " +
                               factors(sixteen, 16)};
        QTest::newRow("jobs add up; lists of one and bad jobs do not multiply")
            << QByteArray(R"([{"antialias": ["2x", "4x", "8x"], "dxlevel": ["DX 9"]},
                              {"dxlevel": ["DX 9", "DX 10"]}, {}, {"vsync": []}, 7])")
            << quint64(5)
            << QStringList{"q.json: the file would make 6 jobs, more than the limit of 5",
                           "q.json: job 1: 3 jobs from the lists of \"antialias\" (3)",
                           "q.json: job 2: 2 jobs from the lists of \"dxlevel\" (2)",
                           "q.json: job 4: \"vsync\": an empty list",
                           "q.json: job 5: 7 is not a job ({...})"};
        QTest::newRow("single jobs past the limit")
            << QByteArray("[{}, {}, {}]") << quint64(2)
            << QStringList{"q.json: the file would make 3 jobs, more than the limit of 2"};
        const QByteArray sevenJobs = "[" + QByteArray(R"({"vsync": [true, false]}, )").repeated(6) +
                                     R"({"vsync": [true, false]}])";
        QTest::newRow("the first five jobs with lists named")
            << sevenJobs << quint64(10)
            << QStringList{"q.json: the file would make 14 jobs, more than the limit of 10",
                           "q.json: job 1: 2 jobs from the lists of \"vsync\" (2)",
                           "q.json: job 2: 2 jobs from the lists of \"vsync\" (2)",
                           "q.json: job 3: 2 jobs from the lists of \"vsync\" (2)",
                           "q.json: job 4: 2 jobs from the lists of \"vsync\" (2)",
                           "q.json: job 5: 2 jobs from the lists of \"vsync\" (2)",
                           "q.json: and 2 more jobs with lists"};
    }
    void countedBeforeExpanding()
    {
        QFETCH(QByteArray, jobs);
        QFETCH(quint64, maxJobs);
        QFETCH(QStringList, expected);
        const QueueFile queue =
            parseQueueFile("{\"jobs\": " + jobs + "}", QStringLiteral("q.json"), {}, maxJobs);
        QCOMPARE(queue.errors, expected);
        QVERIFY(queue.overLimit);
        QVERIFY(queue.jobs.isEmpty());
    }

    void aFileAtTheLimitIsRead()
    {
        const QueueFile queue =
            parseQueueFile(R"({"jobs": [{"antialias": [0, 1, 2]}, {"dxlevel": [0, 1]}]})",
                           QStringLiteral("q.json"), {}, 5);
        QCOMPARE(queue.errors, QStringList());
        QVERIFY(!queue.overLimit);
        QCOMPARE(queue.jobs.size(), 5);
    }

    // "rounds" repeats the whole list in turn (A B A B); the runner's --rounds replaces the
    // file's; either way every round's jobs count against the limit before one is built.
    void roundsCountAgainstTheLimit_data()
    {
        QTest::addColumn<QByteArray>("fileRounds"); // the file's "rounds" key, or none
        QTest::addColumn<int>("commandLine");       // --rounds, 0 for none
        QTest::addColumn<int>("maxJobs");
        QTest::addColumn<QStringList>("names"); // the jobs made, when the file is read
        QTest::addColumn<QString>("refusal");   // the first error, when it is refused
        const QStringList ab{"A", "B"};
        QTest::newRow("file's rounds") << QByteArray("2") << 0 << 10 << ab + ab << QString();
        QTest::newRow("no rounds") << QByteArray() << 0 << 10 << ab << QString();
        QTest::newRow("command line over the file's")
            << QByteArray("2") << 3 << 10 << ab + ab + ab << QString();
        QTest::newRow("command line at the limit")
            << QByteArray() << 5 << 10 << ab + ab + ab + ab + ab << QString();
        QTest::newRow("file's rounds over the limit")
            << QByteArray("2") << 0 << 3 << QStringList()
            << QStringLiteral("q.json: the file would make 4 jobs, more than the limit of 3 (2 "
                              "rounds of 2)");
        QTest::newRow("command line's rounds over the limit")
            << QByteArray() << 100 << 10 << QStringList()
            << QStringLiteral("q.json: the file would make 200 jobs, more than the limit of 10 "
                              "(100 rounds of 2)");
        QTest::newRow("command line's rounds over the limit the file's keep")
            << QByteArray("1") << 6 << 10 << QStringList()
            << QStringLiteral("q.json: the file would make 12 jobs, more than the limit of 10 "
                              "(6 rounds of 2)");
    }
    void roundsCountAgainstTheLimit()
    {
        QFETCH(QByteArray, fileRounds);
        QFETCH(int, commandLine);
        QFETCH(int, maxJobs);
        QFETCH(QStringList, names);
        QFETCH(QString, refusal);
        const QByteArray file =
            "{" + (fileRounds.isEmpty() ? QByteArray() : "\"rounds\": " + fileRounds + ", ") +
            R"("jobs": [{"demoloops": 1, "startsWith": ["A", "B"]}]})";
        const QueueFile queue =
            parseQueueFile(file, QStringLiteral("q.json"), {}, quint64(maxJobs), commandLine);
        QCOMPARE(queue.overLimit, !refusal.isEmpty());
        QCOMPARE(queue.errors.value(0), refusal);
        QStringList made;
        for (const BenchmarkJob &job : queue.jobs)
            made << job.variant.startsWith;
        QCOMPARE(made, names);
        if (refusal.isEmpty())
            QCOMPARE(queue.rounds, int(names.size() / 2));
    }

    void anErrorInOneJobKeepsEveryJobOut()
    {
        const QueueFile queue = parseJobs(R"([{}, {}, {"dxlevel": "DX 11"}])");
        QCOMPARE(queue.errors.size(), 1);
        QVERIFY(queue.jobs.isEmpty());
    }

    void writtenJobsReadBackTheSame()
    {
        const QueueFile original = parseJobs(
            R"([{"game": 2, "timedemo": ["frost", "warhead_demo1"], "sys_spec_global": "Low",
                 "sys_spec_Shading": "VeryHigh", "antialias": "16xQ", "vsync": true,
                 "customcvars": "a = 1\nb = 2", "screenshotOnX": true, "screenshotFrameX": 7},
                {"game": "Crysis", "timedemo": "crysis_demo1", "sys_spec_global": "Medium",
                 "resolution": "1024x768", "dxlevel": "DX 9", "timeofday": 0},
                {"timedemo": "benchmark_cpu 1", "screenshotEveryX": true,
                 "startsWith": "GE-Proton9-20", "variantEnvironment": ["mesa_glthread=true"],
                 "variantWrapper": "gamemoderun"},
                {"startsWith": "", "variantEnvironment": [], "variantWrapper": ""}])");
        QCOMPARE(original.errors, QStringList());
        QCOMPARE(original.jobs.size(), 5);

        const SteadyRule steady{true, 2.5, 12};
        const QByteArray bytes = writeQueueFile(original.jobs, QStringLiteral("/g/C"), {}, steady);
        // Read back over stored settings that differ everywhere: every key is written.
        const QueueFile back = parseQueueFile(bytes, QStringLiteral("saved.json"),
                                              {{"antialias", 3},
                                               {"demoloops", 5},
                                               {"r_width", "1"},
                                               {"sys_spec_Sound", 0},
                                               {"screenshotFrameX", 999},
                                               {"customcvars", "x"}});
        QCOMPARE(back.errors, QStringList());
        QCOMPARE(back.crysisPath, QStringLiteral("/g/C"));
        QVERIFY(back.steady && *back.steady == steady);
        QCOMPARE(back.jobs.size(), original.jobs.size());
        for (int i = 0; i < back.jobs.size(); ++i)
            QCOMPARE(jobFields(back.jobs.at(i)), jobFields(original.jobs.at(i)));
    }
};

QUILLMARK_TEST_MAIN(TestQueueFile)
#include "test_queuefile.moc"
