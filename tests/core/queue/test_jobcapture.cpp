// Capture of a job from the form values, and the quality letters.
#include "jobfields.h"
#include "queue/jobcapture.h"
#include "queue/qualitysettings.h"
#include "testenvironment.h"

Q_DECLARE_METATYPE(FormValues)

namespace {

FormValues timedemoForm(int game, int timedemo)
{
    FormValues form;
    form.gameIndex = game;
    form.timedemo = timedemo;
    return form;
}

FormValues screenshotForm(bool everyX, bool onX, int frameX)
{
    FormValues form = timedemoForm(0, 0);
    form.screenshotEveryX = everyX;
    form.screenshotOnX = onX;
    form.screenshotFrameX = frameX;
    return form;
}

} // namespace

class JobCaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void capture_data();
    void capture();
    void copiesEveryOption();
    void qualityLetter_data();
    void qualityLetter();
};

void JobCaptureTest::capture_data()
{
    QTest::addColumn<FormValues>("form");
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("demoName");
    QTest::addColumn<bool>("demoInAppDir");
    QTest::addColumn<bool>("takeScreenshot");
    QTest::addColumn<int>("screenshotFrame");

    const QString island = QStringLiteral("island");
    const QString flythrough = QStringLiteral("flythrough");

    // Screenshots: "every X" is stored as -X, "on frame X" as +X, and "on frame X" wins
    // when both flags are set.
    QTest::newRow("no screenshots") << screenshotForm(false, false, 50) << 0 << island
                                    << "benchmark_gpu" << false << false << 0;
    QTest::newRow("every 50 frames") << screenshotForm(true, false, 50) << 0 << island
                                     << "benchmark_gpu" << false << true << -50;
    QTest::newRow("on frame 50") << screenshotForm(false, true, 50) << 0 << island
                                 << "benchmark_gpu" << false << true << 50;
    QTest::newRow("both flags: on frame wins")
        << screenshotForm(true, true, 50) << 0 << island << "benchmark_gpu" << false << true << 50;
    QTest::newRow("every frame") << screenshotForm(true, false, 1) << 0 << island << "benchmark_gpu"
                                 << false << true << -1;

    // Crysis: the box texts are labels; level and demo come from the index.
    QTest::newRow("crysis benchmark_gpu")
        << timedemoForm(0, 0) << 0 << island << "benchmark_gpu" << false << false << 0;
    QTest::newRow("crysis benchmark_cpu 1")
        << timedemoForm(0, 1) << 0 << island << "benchmark_cpu" << false << false << 0;
    QTest::newRow("crysis benchmark_cpu 2") << timedemoForm(0, 2) << 0 << "ice"
                                            << "benchmark_cpu" << false << false << 0;
    QTest::newRow("crysis crysis_demo1") << timedemoForm(0, 3) << 0 << "harbor"
                                         << "crysis_demo1" << true << false << 0;
    QTest::newRow("crysis ignores the box text")
        << timedemoForm(0, 0) << 0 << island << "benchmark_gpu" << false << false << 0;
    QTest::newRow("crysis index 4") << timedemoForm(0, 4) << 0 << ""
                                    << "" << false << false << 0;
    QTest::newRow("crysis empty timedemo box") << timedemoForm(0, -1) << 0 << ""
                                               << "" << false << false << 0;

    // Warhead, both editions: the first five items are level names flown through.
    const char *levels[] = {"airfield", "ambush", "avalanche", "cargo", "frost"};
    for (int game = 1; game <= 2; ++game) {
        for (int index = 0; index < 5; ++index) {
            QTest::addRow("warhead %d %s", game, levels[index])
                << timedemoForm(game, index) << game << QString::fromLatin1(levels[index])
                << flythrough << false << false << 0;
        }
        QTest::addRow("warhead %d warhead_demo1", game)
            << timedemoForm(game, 5) << game << "airfield"
            << "warhead_demo1" << true << false << 0;
        QTest::addRow("warhead %d warhead_demo2", game) << timedemoForm(game, 6) << game << "ambush"
                                                        << "warhead_demo2" << true << false << 0;
        QTest::addRow("warhead %d index 7", game) << timedemoForm(game, 7) << game << ""
                                                  << "" << false << false << 0;
        QTest::addRow("warhead %d empty timedemo box", game) << timedemoForm(game, -1) << game << ""
                                                             << "" << false << false << 0;
    }

    // A game box without a current item (or any unknown index) makes a Crysis job that
    // follows the Crysis rows.
    QTest::newRow("no game item") << timedemoForm(-1, 2) << 0 << "ice"
                                  << "benchmark_cpu" << false << false << 0;
    QTest::newRow("no game item, harbor") << timedemoForm(-1, 3) << 0 << "harbor"
                                          << "crysis_demo1" << true << false << 0;
    QTest::newRow("game index 3") << timedemoForm(3, 5) << 0 << ""
                                  << "" << false << false << 0;
}

void JobCaptureTest::capture()
{
    QFETCH(FormValues, form);
    const BenchmarkJob job = captureJob(form);
    QTEST(int(job.game), "game");
    QTEST(job.level, "level");
    QTEST(job.demoName, "demoName");
    QTEST(job.demoInAppDir, "demoInAppDir");
    QTEST(job.takeScreenshot, "takeScreenshot");
    QTEST(job.screenshotFrame, "screenshotFrame");
    QCOMPARE(job.status, int(StatusQueued));
}

void JobCaptureTest::copiesEveryOption()
{
    // Distinct values in every field, so that two crossed fields show. Capture validates
    // nothing, so the quality values need not be box indexes.
    FormValues form;
    // In the order of the boxes on the form: Texture, ObjectDetail, Shadows, Physics,
    // Shading, VolumetricEffects, GameEffects, PostProcessing, Particles, Water, Sound.
    form.qualityLevels = {11, 12, 14, 16, 18, 10, 20, 19, 17, 15, 13};
    form.antialias = 6;
    form.width = QStringLiteral("wide");
    form.height = QString();
    form.vsync = true;
    form.demoLoops = 42;
    form.timeOfDay = 23;
    form.customCvars = QStringLiteral("r_motionblur 0\ne_particles_lod 1");
    form.dxLevel = int(DirectXLevel::DX9);
    form.gameIndex = int(Game::Warhead64);
    form.timedemo = 3;
    form.screenshotEveryX = true;
    form.screenshotFrameX = 25;

    const QStringList expected = {
        QStringLiteral("status=1"),
        QStringLiteral("sysSpecVolumetricEffects=10"),
        QStringLiteral("sysSpecTexture=11"),
        QStringLiteral("sysSpecObjectDetail=12"),
        QStringLiteral("sysSpecSound=13"),
        QStringLiteral("sysSpecShadows=14"),
        QStringLiteral("sysSpecWater=15"),
        QStringLiteral("sysSpecPhysics=16"),
        QStringLiteral("sysSpecParticles=17"),
        QStringLiteral("sysSpecShading=18"),
        QStringLiteral("sysSpecPostProcessing=19"),
        QStringLiteral("sysSpecGameEffects=20"),
        QStringLiteral("antialias=6"),
        QStringLiteral("width=wide"),
        QStringLiteral("height="),
        QStringLiteral("vsync=1"),
        QStringLiteral("demoLoops=42"),
        QStringLiteral("timeOfDay=23"),
        QStringLiteral("customCvars=r_motionblur 0\ne_particles_lod 1"),
        QStringLiteral("dxLevel=DX 9"),
        QStringLiteral("game=2"),
        QStringLiteral("level=cargo"),
        QStringLiteral("demoInAppDir=false"),
        QStringLiteral("demoName=flythrough"),
        QStringLiteral("gameDir="),
        QStringLiteral("binDir="),
        QStringLiteral("executable="),
        QStringLiteral("screenshotFrame=-25"),
        QStringLiteral("takeScreenshot=true"),
        // The form queues a job that starts as usual.
        QStringLiteral("variant.startsWith="),
        QStringLiteral("variant.environment="),
        QStringLiteral("variant.wrapper="),
        QStringLiteral("variant.profile=none"),
    };
    QCOMPARE(jobFields(captureJob(form)), expected);

    form.vsync = false;
    QCOMPARE(captureJob(form).vsync, 0);
}

void JobCaptureTest::qualityLetter_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("letter");
    QTest::newRow("low") << 0 << "L";
    QTest::newRow("medium") << 1 << "M";
    QTest::newRow("high") << 2 << "H";
    QTest::newRow("very high") << 3 << "V";
    QTest::newRow("custom") << 4 << "";
    QTest::newRow("no item") << -1 << "";
}

void JobCaptureTest::qualityLetter()
{
    QFETCH(int, level);
    QTEST(::qualityLetter(level), "letter");
}

QUILLMARK_TEST_MAIN(JobCaptureTest)
#include "test_jobcapture.moc"
