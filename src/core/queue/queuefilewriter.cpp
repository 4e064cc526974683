// Writing a queue file: every key of every job, box values as their item texts.
#include "game/games.h"
#include "queue/presets.h"
#include "queue/qualitysettings.h"
#include "queue/queuefile.h"
#include "queue/queuekeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace queuekeys;

namespace {

// The timedemo box index of a job: the item that plays the job's level and demo.
int timedemoIndex(const BenchmarkJob &job)
{
    const TimedemoList demos = factsOf(job.game).timedemos;
    for (int i = 0; i < demos.size(); ++i) {
        if (demos.at(i)->level == job.level && demos.at(i)->demoName == job.demoName)
            return i;
    }
    return 0;
}

// The overall level when the eleven agree, otherwise each of them.
void insertQuality(QJsonObject &object, const BenchmarkJob &job)
{
    const QStringList levels = presets::qualityLevels();
    bool uniform = true;
    for (const QualitySetting &setting : qualitySettings())
        uniform = uniform && job.*setting.level == job.sysSpecTexture;
    if (uniform) {
        object.insert(GlobalKey, levels.value(job.sysSpecTexture));
        return;
    }
    for (const QualitySetting &setting : qualitySettings())
        object.insert(setting.name, levels.value(job.*setting.level));
}

void insertScreenshots(QJsonObject &object, const BenchmarkJob &job)
{
    const bool everyX = job.takeScreenshot && job.screenshotFrame < 0;
    const bool onX = job.takeScreenshot && job.screenshotFrame > 0;
    object.insert(QStringLiteral("screenshotNo"), !everyX && !onX);
    object.insert(QStringLiteral("screenshotEveryX"), everyX);
    object.insert(QStringLiteral("screenshotOnX"), onX);
    if (everyX || onX)
        object.insert(QStringLiteral("screenshotFrameX"), qAbs(job.screenshotFrame));
}

void insertVariant(QJsonObject &object, const LaunchVariant &variant)
{
    object.insert(StartsWithKey, variant.startsWith);
    object.insert(VariantWrapperKey, variant.wrapper);
    object.insert(VariantEnvironmentKey, QJsonArray::fromStringList(variant.environment));
}

QJsonObject jobObject(const BenchmarkJob &job, bool variants)
{
    QJsonObject object;
    object.insert(GameKey, presets::games().value(int(job.game)));
    object.insert(TimedemoKey, QString(factsOf(job.game).timedemos.at(timedemoIndex(job))->item));
    insertQuality(object, job);
    object.insert(QStringLiteral("r_width"), job.width);
    object.insert(QStringLiteral("r_height"), job.height);
    object.insert(QStringLiteral("antialias"), presets::antialiasModes().value(job.antialias));
    object.insert(QStringLiteral("dxlevel"), QString(directXLevelName(job.dxLevel)));
    object.insert(QStringLiteral("vsync"), job.vsync != 0);
    object.insert(QStringLiteral("demoloops"), job.demoLoops);
    object.insert(QStringLiteral("timeofday"), job.timeOfDay);
    object.insert(QStringLiteral("customcvars"), job.customCvars);
    insertScreenshots(object, job);
    if (variants)
        insertVariant(object, job.variant);
    return object;
}

} // namespace

QByteArray writeQueueFile(const QList<BenchmarkJob> &jobs, const GameFolderPaths &folders,
                          const std::optional<SteadyRule> &steady)
{
    // The variant keys only when a job has a variant; then every job says its own, as a key
    // left out would keep the variant of the job before.
    const bool variants = std::any_of(
        jobs.begin(), jobs.end(), [](const BenchmarkJob &job) { return !job.variant.isEmpty(); });
    QJsonArray list;
    for (const BenchmarkJob &job : jobs)
        list << jobObject(job, variants);
    QJsonObject top;
    for (const FolderFacts &facts : GameFolders) {
        if (!folders[facts.folder].isEmpty())
            top.insert(facts.pathKey, folders[facts.folder]);
    }
    if (steady) {
        top.insert(QStringLiteral("untilSteady"),
                   steady->untilSteady ? QJsonValue(steady->thresholdPercent) : QJsonValue(false));
        top.insert(QStringLiteral("maxRuns"), steady->maxRuns);
    }
    top.insert(QStringLiteral("jobs"), list);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}
