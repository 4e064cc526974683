#pragma once

#include "game/games.h"
#include "queue/launchvariant.h"

#include <QLatin1String>
#include <QString>
#include <QStringView>

// Status codes of a job; the Status column of the queue shows the matching text.
enum JobStatus : int
{
    StatusNone = 0, // a job not yet captured
    StatusQueued = 1,
    StatusRunning = 2,
    StatusSkip = 3,
    StatusFinished = 4,
    StatusFailed = 5,
};

// The game of a job (games.h): the values are the indexes of the game box.
// One queued run: every benchmark option as it stood when "Add to queue" was pressed,
// plus the three launch fields that preparation fills in.
struct BenchmarkJob
{
    JobStatus status = StatusNone;
    int sysSpecVolumetricEffects = 0;
    int sysSpecTexture = 0;
    int sysSpecObjectDetail = 0;
    int sysSpecSound = 0;
    int sysSpecShadows = 0;
    int sysSpecWater = 0;
    int sysSpecPhysics = 0;
    int sysSpecParticles = 0;
    int sysSpecShading = 0;
    int sysSpecPostProcessing = 0;
    int sysSpecGameEffects = 0;
    int antialias = 0;
    QString width;
    QString height;
    int vsync = 0;
    int demoLoops = 0;
    int timeOfDay = 0;
    QString customCvars;
    DirectXLevel dxLevel = DirectXLevel::DX10;
    Game game = Game::Crysis;
    QString level;
    bool demoInAppDir = false;
    QString demoName;
    QString gameDir;
    QString binDir;
    QString executable;
    int screenshotFrame = 0;
    bool takeScreenshot = false;
    // How the game starts for this job when not as usual; empty for most jobs.
    LaunchVariant variant;

    // What the job runs, its variant, status and launch fields left out, as one text: equal
    // texts, the same settings (the compared rows of jobSettings()).
    QString settingsKey() const;
    bool sameSettings(const BenchmarkJob &other) const;
};

// The text of each status code, as the queue's Status column and the history show it.
inline constexpr QLatin1String StatusTexts[] = {
    QLatin1String(""),
    QLatin1String(QT_TRANSLATE_NOOP("Quillmark", "Queued")),
    QLatin1String(QT_TRANSLATE_NOOP("Quillmark", "Running")),
    QLatin1String(QT_TRANSLATE_NOOP("Quillmark", "Skip")),
    QLatin1String(QT_TRANSLATE_NOOP("Quillmark", "Finished")),
    QLatin1String(QT_TRANSLATE_NOOP("Quillmark", "Failed")),
};

// "Queued", "Running", "Skip", "Finished", "Failed"; empty for any other code.
QString statusText(int status);

// The status a text names, exactly as statusText() gives it; StatusNone for any other text.
JobStatus statusOfText(QStringView text);
