#pragma once

#include "run/resultlinewatch.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QStandardItem;

// The frame-time recording of the jobs of a run, when the run options ask for it: each
// launch gets a fresh file for the frame-time layer and a watch of its result log; a job
// that ran to its end gets its runs' frame times on its row, and, when the run options leave
// out the first run as warm-up, the mark that its figures count from its second run. A job
// launched again loses the figures and the mark of its earlier run.
class FrameTimesStep
{
public:
    FrameTimesStep();
    ~FrameTimesStep();

    void setEnabled(bool on) { enabled = on; }
    // Whether a finished job of two or more runs leaves its first out of its figures.
    void setLeaveOutWarmUp(bool on) { leaveOutWarmUp = on; }

    // At a job's launch, after its result log was emptied: clears the row's figures and,
    // when recording, starts watching the log. Returns the environment lines the game needs
    // for the layer (none when not recording).
    QStringList jobLaunched(QStandardItem *fpsItem, const QString &resultLog);

    // At the job's end: a job that finished with results (fpsItem given, with its play
    // times) gets the figures of its frames and, with two or more runs, the mark that its
    // first run is left out as warm-up; any other end only stops the recording.
    void jobEnded(QStandardItem *fpsItem, const QStringList &playTimes);

private:
    bool enabled = false;
    bool leaveOutWarmUp = false;
    ResultLineWatch watch;
    std::unique_ptr<QTemporaryDir> folder; // the run's frame-time files, made at first use
    QString file;                          // of the job being run; empty when not recording
    int launches = 0;
};

// The environment lines that have the game's programs record their presents into file: the
// recorders' switch and file, the OpenGL capture as a preload (its 64-bit and 32-bit copies
// through one $LIB path), and, for a program run from its build tree, the build's layer
// folder in front of the data folders the Vulkan loader searches (system is the environment
// the game would get otherwise).
QStringList frameTimesEnvironment(const QString &file, const QProcessEnvironment &system);
