#pragma once

#include "results/framecapture.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// CapFrameX's JSON capture (CapFrameX.Data.Session: Session, SessionInfo, SessionRun,
// SessionCaptureData): {"Info": {...}, "Runs": [{"CaptureData": {...}}, ...]}. A run's capture
// data holds arrays of one value per frame, all of the same length: TimeInSeconds (since the
// capture began) and MsBetweenPresents at least; CapFrameX reads every array of
// SessionCaptureData by the frame's index, so a writer gives them all.

// How the comment of a capture Quillmark wrote begins: its reader then names the version as
// Quillmark's.
inline const QString QuillmarkComment = QStringLiteral("Quillmark: ");

struct CapFrameXInfo
{
    QString processName; // "Crysis.exe"
    QString gameName;
    QString processor, gpu, os, systemRam;
    QString comment;
    QString appVersion; // the writer's version, "0.1.0"
    QDateTime creationDate;
};

// A job's runs as one capture, one entry of Runs per run. The arrays Quillmark does not
// measure (display changes, render and present-call times, present mode, tearing, sync
// interval, QPC time, GPU and CPU activity) hold 0 and Dropped false: CapFrameX needs them of
// the frames' length.
QByteArray capFrameXJson(const QList<QList<double>> &runsFrameTimesMs, const CapFrameXInfo &info);

// The file name CapFrameX gives a capture: "CapFrameX-<process>.exe-<yyyy-MM-dd>T<HHmmss>.json",
// the process without its ".exe".
QString capFrameXFileName(const QString &processName, const QDateTime &time);

// Reads a capture; data is the file's bytes.
FrameCapture parseCapFrameXJson(const QByteArray &data);
