#pragma once

#include "queue/benchmarkjob.h"

#include <QList>
#include <QString>

// The option widgets' values as a job needs them; filled by the window, read by captureJob.
struct FormValues
{
    // The current index of each single quality box, in the order of qualitySettings().
    QList<int> qualityLevels = QList<int>(11, 2);
    int antialias = 0;
    QString width = QStringLiteral("1920");
    QString height = QStringLiteral("1200");
    bool vsync = false;
    int demoLoops = 2;
    int timeOfDay = 9;
    QString customCvars;
    int dxLevel = int(DirectXLevel::DX10); // current index of the DirectX box
    int gameIndex = 0; // current index of the game box, -1 when it has no current item
    int timedemo = 0;  // current index of the timedemo box
    bool screenshotEveryX = false;
    bool screenshotOnX = false;
    int screenshotFrameX = 100;
};

// A new job with status Queued, taken from the form values; the launch fields stay empty.
BenchmarkJob captureJob(const FormValues &form);
