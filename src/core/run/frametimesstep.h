#pragma once

#include "queue/jobfigures.h"
#include "run/resultlinewatch.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Whether this system records frame times: Linux through the frame-time layer and the OpenGL
// capture of this program; Windows has neither, and its runs record none.
#ifdef Q_OS_WIN
constexpr bool FrameTimesRecordedHere = false;
#else
constexpr bool FrameTimesRecordedHere = true;
#endif

// What a finished job's frame times gave: its figures, and whether they count from its second
// run.
struct FrameTimesEnd
{
    RecordedFrameTimes frameTimes; // none when none were asked for
    bool warmUpLeftOut = false;
};

// The frame-time recording of the jobs of a run, when the run options ask for it: each
// launch gets a fresh file for the frame-time layer and a watch of its result log; a job
// that ran to its end gets its runs' frame times, and, when the run options leave out the
// first run as warm-up, the mark that its figures count from its second run.
class FrameTimesStep
{
public:
    FrameTimesStep();
    ~FrameTimesStep();

    void setEnabled(bool on) { enabled = on; }
    // Whether a finished job of two or more runs leaves its first out of its figures.
    void setLeaveOutWarmUp(bool on) { leaveOutWarmUp = on; }

    // At a job's launch, after its result log was emptied: when recording, starts watching
    // the log. Returns the environment lines the game needs for the layer (none when not
    // recording).
    QStringList jobLaunched(const QString &resultLog);

    // At the job's end: a job that finished with results gets the figures of its frames
    // and, with two or more runs, the mark that its first run is left out as warm-up; any
    // other end (results nullptr) only stops the recording and gives nothing.
    FrameTimesEnd jobEnded(const RunResults *finished);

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
