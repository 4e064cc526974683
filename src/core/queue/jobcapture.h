#pragma once

#include "queue/benchmarkjob.h"

#include <QString>

// The option widgets' values as a job needs them; filled by the window, read by captureJob.
struct FormValues
{
    int sysSpecVolumetricEffects = 2;
    int sysSpecTexture = 2;
    int sysSpecObjectDetail = 2;
    int sysSpecSound = 2;
    int sysSpecShadows = 2;
    int sysSpecWater = 2;
    int sysSpecPhysics = 2;
    int sysSpecParticles = 2;
    int sysSpecShading = 2;
    int sysSpecPostProcessing = 2;
    int sysSpecGameEffects = 2;
    int antialias = 0;
    QString width = QStringLiteral("1920");
    QString height = QStringLiteral("1200");
    bool vsync = false;
    int demoLoops = 2;
    int timeOfDay = 9;
    QString customCvars;
    QString dxLevel = QStringLiteral("DX 10");
    int game = 0;         // current index of the game box, -1 when it has no current item
    int timedemo = 0;     // current index of the timedemo box
    QString timedemoText; // current text of the timedemo box
    bool screenshotEveryX = false;
    bool screenshotOnX = false;
    int screenshotFrameX = 100;
};

// A new job with status Queued, taken from the form values; the launch fields stay empty.
BenchmarkJob captureJob(const FormValues &form);

// "L", "M", "H", "V" for the quality levels 0 to 3; empty for anything else.
QString qualityLetter(int level);
