#include "queue/jobcapture.h"

#include "game/games.h"
#include "queue/qualitysettings.h"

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
    job.dxLevel = directXLevelOfIndex(form.dxLevel).value_or(DirectXLevel::DX10);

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
    job.game = gameOfIndex(form.gameIndex).value_or(Game::Crysis);

    // An index outside the timedemo box plays nothing.
    if (const Timedemo *demo = factsOf(job.game).timedemos.at(form.timedemo)) {
        job.level = demo->level;
        job.demoName = demo->demoName;
        job.demoInAppDir = demo->besideProgram;
    }
    return job;
}
