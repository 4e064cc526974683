// The rows of a job's settings: each reaches the history's header and record, and the
// compared ones the baselines' key and the job's settings key, with nothing spelt out again.
#include "queue/jobsettings.h"
#include "results/baseline.h"
#include "results/historyrecord.h"
#include "testenvironment.h"

#include <functional>

using Change = std::function<void(BenchmarkJob &)>;
Q_DECLARE_METATYPE(Change)

class JobSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void everySettingReachesTheHistoryAndTheKeys_data();
    void everySettingReachesTheHistoryAndTheKeys();
};

void JobSettingsTest::everySettingReachesTheHistoryAndTheKeys_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("compared");

    const auto add = [](const char *column, Change change, bool compared = true) {
        QTest::newRow(column) << QString::fromLatin1(column) << change << compared;
    };
    add("game", [](BenchmarkJob &job) { job.game = Game::Warhead64; });
    add("texture", [](BenchmarkJob &job) { job.sysSpecTexture = 3; });
    add("sound", [](BenchmarkJob &job) { job.sysSpecSound = 0; });
    add("antialias", [](BenchmarkJob &job) { job.antialias = 4; });
    add("width", [](BenchmarkJob &job) { job.width = QStringLiteral("800"); });
    add("height", [](BenchmarkJob &job) { job.height = QStringLiteral("600"); });
    add("dx_level", [](BenchmarkJob &job) { job.dxLevel = DirectXLevel::DX9; });
    add("vsync", [](BenchmarkJob &job) { job.vsync = 1; });
    add("runs", [](BenchmarkJob &job) { job.demoLoops = 7; });
    add("time_of_day", [](BenchmarkJob &job) { job.timeOfDay = 20; });
    add("level", [](BenchmarkJob &job) { job.level = QStringLiteral("ice"); });
    add("timedemo", [](BenchmarkJob &job) { job.demoName = QStringLiteral("benchmark_cpu"); });
    add("console_lines", [](BenchmarkJob &job) { job.customCvars = QStringLiteral("r_x 1"); });
    add("starts_with", [](BenchmarkJob &job) { job.variant.startsWith = QStringLiteral("w"); });
    add("variant_wrapper", [](BenchmarkJob &job) { job.variant.wrapper = QStringLiteral("x"); });
    add("variant_environment",
        [](BenchmarkJob &job) { job.variant.environment = {QStringLiteral("A=1")}; });
    // What follows from the others or does not change what is measured.
    add(
        "timedemo_beside_program", [](BenchmarkJob &job) { job.demoInAppDir = true; }, false);
    add(
        "take_screenshot", [](BenchmarkJob &job) { job.takeScreenshot = true; }, false);
    add(
        "screenshot_frame", [](BenchmarkJob &job) { job.screenshotFrame = -5; }, false);
}

void JobSettingsTest::everySettingReachesTheHistoryAndTheKeys()
{
    QFETCH(QString, column);
    QFETCH(Change, change);
    QFETCH(bool, compared);

    JobEnd before;
    before.job.status = StatusFinished;
    before.job.width = QStringLiteral("1920");
    before.job.height = QStringLiteral("1080");
    before.job.sysSpecSound = 2;
    before.job.level = QStringLiteral("island");
    before.job.demoName = QStringLiteral("benchmark_gpu");
    JobEnd after = before;
    change(after.job);

    // The record differs in the setting's own column alone.
    const QStringList header = historyHeader();
    const QStringList old = historyRecord(before);
    const QStringList now = historyRecord(after);
    QCOMPARE(now.size(), header.size());
    QStringList changed;
    for (int i = 0; i < header.size(); ++i) {
        if (old.at(i) != now.at(i))
            changed << header.at(i);
    }
    QCOMPARE(changed, QStringList{column});

    // A compared setting is part of the baselines' key and, unless it is the variant's, of
    // the job's settings key; the others of neither.
    QCOMPARE(jobSettingColumns().contains(column), compared);
    const bool variant =
        column.startsWith(QLatin1String("variant_")) || column == QLatin1String("starts_with");
    QCOMPARE(before.job.sameSettings(after.job), !compared || variant);
}

QUILLMARK_TEST_MAIN(JobSettingsTest)
#include "test_jobsettings.moc"
