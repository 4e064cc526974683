// The one-line description of a job in the "Settings" column, and the readable summary the
// report names a job by.
#include "jobfields.h"
#include "queue/jobdescription.h"
#include "queue/jobsummary.h"
#include "testenvironment.h"

namespace {

// A Crysis job: all High, 1920x1200, DX 10,
// benchmark_gpu, three runs.
BenchmarkJob crysisHigh()
{
    BenchmarkJob job;
    job.status = StatusQueued;
    job.sysSpecVolumetricEffects = 2;
    job.sysSpecTexture = 2;
    job.sysSpecObjectDetail = 2;
    job.sysSpecSound = 2;
    job.sysSpecShadows = 2;
    job.sysSpecWater = 2;
    job.sysSpecPhysics = 2;
    job.sysSpecParticles = 2;
    job.sysSpecShading = 2;
    job.sysSpecPostProcessing = 2;
    job.sysSpecGameEffects = 2;
    job.width = QStringLiteral("1920");
    job.height = QStringLiteral("1200");
    job.demoLoops = 3;
    job.dxLevel = QStringLiteral("DX 10");
    job.game = GameCrysis;
    job.level = QStringLiteral("island");
    job.demoName = QStringLiteral("benchmark_gpu");
    return job;
}

BenchmarkJob withLoops(BenchmarkJob job, int loops)
{
    job.demoLoops = loops;
    return job;
}

// Sets the eleven quality fields, given in the order the description lists them.
BenchmarkJob withQualities(BenchmarkJob job, const int (&levels)[11])
{
    job.sysSpecTexture = levels[0];
    job.sysSpecObjectDetail = levels[1];
    job.sysSpecShadows = levels[2];
    job.sysSpecPhysics = levels[3];
    job.sysSpecShading = levels[4];
    job.sysSpecVolumetricEffects = levels[5];
    job.sysSpecGameEffects = levels[6];
    job.sysSpecPostProcessing = levels[7];
    job.sysSpecParticles = levels[8];
    job.sysSpecWater = levels[9];
    job.sysSpecSound = levels[10];
    return job;
}

} // namespace

class JobDescriptionTest : public QObject
{
    Q_OBJECT

private slots:
    void describe_data();
    void describe();
    void summary_data();
    void summary();
};

void JobDescriptionTest::describe_data()
{
    QTest::addColumn<BenchmarkJob>("job");
    QTest::addColumn<QString>("antialias");
    QTest::addColumn<QString>("expected");

    const QString noAA = QStringLiteral("No AA");
    const BenchmarkJob base = crysisHigh();

    QTest::newRow("crysis, all High, three runs")
        << base << noAA
        << "Crysis - H:H:H:H:H:H:H:H:H:H:H 1920x1200 No AA DX 10 (island/benchmark_gpu) 3runs ";

    BenchmarkJob warhead = withLoops(base, 1);
    warhead.game = GameWarhead64;
    warhead.vsync = 1;
    warhead.level = QStringLiteral("frost");
    warhead.demoName = QStringLiteral("flythrough");
    QTest::newRow("warhead 64bit, vsync, one run")
        << warhead << noAA
        << "Warhead 64bit - H:H:H:H:H:H:H:H:H:H:H 1920x1200 No AA DX 10 Vsync (frost/flythrough)";

    QTest::newRow("one run has no run count")
        << withLoops(base, 1) << noAA
        << "Crysis - H:H:H:H:H:H:H:H:H:H:H 1920x1200 No AA DX 10 (island/benchmark_gpu)";
    QTest::newRow("two runs")
        << withLoops(base, 2) << noAA
        << "Crysis - H:H:H:H:H:H:H:H:H:H:H 1920x1200 No AA DX 10 (island/benchmark_gpu) 2runs ";
    QTest::newRow("ninety-nine runs")
        << withLoops(base, 99) << noAA
        << "Crysis - H:H:H:H:H:H:H:H:H:H:H 1920x1200 No AA DX 10 (island/benchmark_gpu) 99runs ";

    BenchmarkJob vsync = base;
    vsync.vsync = 1;
    QTest::newRow("vsync") << vsync << noAA
                           << "Crysis - H:H:H:H:H:H:H:H:H:H:H 1920x1200 No AA DX 10 Vsync "
                              "(island/benchmark_gpu) 3runs ";

    BenchmarkJob warhead32 = withLoops(base, 1);
    warhead32.game = GameWarhead32;
    warhead32.level = QStringLiteral("ambush");
    warhead32.demoName = QStringLiteral("warhead_demo2");
    QTest::newRow("warhead 32bit prefix")
        << warhead32 << noAA
        << "Warhead 32bit - H:H:H:H:H:H:H:H:H:H:H 1920x1200 No AA DX 10 (ambush/warhead_demo2)";

    // Two patterns in which no two quality fields share both letters, so a field in the
    // wrong place shows in one of them.
    QTest::newRow("quality order, pattern 1")
        << withQualities(withLoops(base, 1), {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}) << noAA
        << "Crysis - L:M:H:V:L:M:H:V:L:M:H 1920x1200 No AA DX 10 (island/benchmark_gpu)";
    QTest::newRow("quality order, pattern 2")
        << withQualities(withLoops(base, 1), {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3}) << noAA
        << "Crysis - L:L:L:L:M:M:M:M:H:H:V 1920x1200 No AA DX 10 (island/benchmark_gpu)";
    QTest::newRow("levels outside the boxes leave the letter out")
        << withQualities(withLoops(base, 1), {4, -1, 2, 2, 2, 2, 2, 2, 2, 2, 4}) << noAA
        << "Crysis - ::H:H:H:H:H:H:H:H: 1920x1200 No AA DX 10 (island/benchmark_gpu)";

    BenchmarkJob options = withLoops(base, 1);
    options.width = QStringLiteral("1280");
    options.height = QStringLiteral("720");
    options.dxLevel = QStringLiteral("DX 9");
    QTest::newRow("resolution, anti-aliasing and DirectX as given")
        << options << QStringLiteral("16xQ")
        << "Crysis - H:H:H:H:H:H:H:H:H:H:H 1280x720 16xQ DX 9 (island/benchmark_gpu)";

    BenchmarkJob unchecked = withLoops(base, 1);
    unchecked.width = QString();
    unchecked.height = QStringLiteral("abc");
    unchecked.level = QString();
    unchecked.demoName = QString();
    QTest::newRow("empty resolution and timedemo are shown as stored")
        << unchecked << noAA << "Crysis - H:H:H:H:H:H:H:H:H:H:H xabc No AA DX 10 (/)";
}

void JobDescriptionTest::describe()
{
    QFETCH(BenchmarkJob, job);
    QFETCH(QString, antialias);
    QTEST(describeJob(job, antialias), "expected");
}

void JobDescriptionTest::summary_data()
{
    QTest::addColumn<BenchmarkJob>("job");
    QTest::addColumn<QString>("expected");

    const BenchmarkJob base = withLoops(crysisHigh(), 2);
    QTest::newRow("all one level")
        << base << "All High, 1920 x 1200, no AA, DX 10, island/benchmark_gpu, 2 runs";
    QTest::newRow("very high, one run")
        << withLoops(withQualities(base, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}), 1)
        << "All Very High, 1920 x 1200, no AA, DX 10, island/benchmark_gpu, 1 run";
    // The settings that differ, by their labels, in the order of the form's boxes.
    QTest::newRow("two levels differ")
        << withQualities(base, {0, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2})
        << "High (Texture Low, Shadows Medium), 1920 x 1200, no AA, DX 10, "
           "island/benchmark_gpu, 2 runs";
    QTest::newRow("the lower of two equally common levels leads")
        << withQualities(base, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 3})
        << "Low (Volumetric Effects Medium, Game Effects Medium, Postprocessing Medium, "
           "Particles Medium, Water Medium, Sound Very High), 1920 x 1200, no AA, DX 10, "
           "island/benchmark_gpu, 2 runs";

    BenchmarkJob options = base;
    options.antialias = 4;
    options.vsync = 1;
    options.dxLevel = QStringLiteral("DX 9");
    options.variant.startsWith = QStringLiteral("GE-Proton9-20");
    QTest::newRow("anti-aliasing, vsync and a launch variant")
        << options
        << "All High, 1920 x 1200, 8xQ AA, DX 9, vsync, island/benchmark_gpu, 2 runs, "
           "GE-Proton9-20";
}

void JobDescriptionTest::summary()
{
    QFETCH(BenchmarkJob, job);
    QTEST(jobSummary(job), "expected");
}

QUILLMARK_TEST_MAIN(JobDescriptionTest)
#include "test_jobdescription.moc"
