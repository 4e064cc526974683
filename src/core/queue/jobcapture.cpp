#include "queue/jobcapture.h"
#include "game/games.h"

#include "queue/qualitysettings.h"

namespace {

struct TimedemoChoice
{
    QString level;
    QString demoName;
    bool demoInAppDir = false;
};

TimedemoChoice timedemoChoice(Game game, int index, const QString &text)
{
    if (game == GameCrysis) {
        switch (index) {
        case 0:
            return {QStringLiteral("island"), QStringLiteral("benchmark_gpu"), false};
        case 1:
            return {QStringLiteral("island"), QStringLiteral("benchmark_cpu"), false};
        case 2:
            return {QStringLiteral("ice"), QStringLiteral("benchmark_cpu"), false};
        case 3:
            return {QStringLiteral("harbor"), QStringLiteral("crysis_demo1"), true};
        default:
            return {};
        }
    }
    if (index >= 0 && index <= 4)
        return {text, QStringLiteral("flythrough"), false};
    if (index == 5)
        return {QStringLiteral("airfield"), QStringLiteral("warhead_demo1"), true};
    if (index == 6)
        return {QStringLiteral("ambush"), QStringLiteral("warhead_demo2"), true};
    return {};
}

} // namespace

BenchmarkJob captureJob(const FormValues &form)
{
    BenchmarkJob job;
    job.status = StatusQueued;
    const QList<QualitySetting> &quality = qualitySettings();
    for (int i = 0; i < quality.size(); ++i)
        job.*quality.at(i).level = form.qualityLevels.value(i, 2);
    job.antialias = form.antialias;
    job.width = form.width;
    job.height = form.height;
    job.vsync = form.vsync ? 1 : 0;
    job.demoLoops = form.demoLoops;
    job.timeOfDay = form.timeOfDay;
    job.customCvars = form.customCvars;
    job.dxLevel = form.dxLevel;

    // "Every X frames" is stored as -X, "on frame X" as +X; the second wins if both are set.
    job.takeScreenshot = false;
    if (form.screenshotEveryX) {
        job.takeScreenshot = true;
        job.screenshotFrame = -form.screenshotFrameX;
    }
    if (form.screenshotOnX) {
        job.takeScreenshot = true;
        job.screenshotFrame = form.screenshotFrameX;
    }

    // A game box without a current item counts as Crysis.
    job.game = gameOfIndex(form.gameIndex).value_or(GameCrysis);

    const TimedemoChoice demo = timedemoChoice(job.game, form.timedemo, form.timedemoText);
    job.level = demo.level;
    job.demoName = demo.demoName;
    job.demoInAppDir = demo.demoInAppDir;
    return job;
}
