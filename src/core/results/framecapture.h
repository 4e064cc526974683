#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A frame-time capture as another tool (or Quillmark's own export) wrote it, read into one
// list of frame times per run. The format, its version and the unit of its frame times are
// told from the file itself, never from its name.

enum class CaptureFormat
{
    MangoHud,   // MangoHud's CSV log
    PresentMon, // PresentMon's CSV
    CapFrameX,  // CapFrameX's JSON capture
    Quillmark   // Quillmark's "run,frame,time_ms"
};

enum class FrameTimeUnit
{
    Milliseconds,
    Microseconds // MangoHud 0.6.8 and before
};

struct CaptureRun
{
    QString name;               // "Run 1", or the process and swap chain a CSV's frames are of
    QList<double> frameTimesMs; // one per frame (row), in order
    double durationS = 0;       // from the first frame to the last (a sampled log: its rows)
};

struct FrameCapture
{
    CaptureFormat format = CaptureFormat::Quillmark;
    QString version; // "0.6.8", "0.8.2 or later", "1.x", "2.0 to 2.3": as far as the file tells
    FrameTimeUnit unit = FrameTimeUnit::Milliseconds;
    // False for a log whose rows are samples taken at an interval (MangoHud's log_interval,
    // 100 ms in 0.6.8) rather than one row per frame; its lows are of the samples.
    bool perFrame = true;
    double sampleIntervalMs = 0; // the rows' interval when !perFrame
    int skippedRows = 0;         // rows without a frame time ("NA")
    QList<CaptureRun> runs;
    // Why the file cannot be read, and its line (counted from 1; 0: the file as a whole).
    QString error;
    int errorLine = 0;

    bool ok() const { return error.isEmpty(); }
};

// The largest capture read: a day of frames at 1000 FPS in the widest of the formats.
constexpr qint64 MostCaptureBytes = 1024LL * 1024 * 1024;

// The capture in data; a UTF-8 byte-order mark and CR LF line ends are taken as they come.
FrameCapture parseFrameCapture(const QByteArray &data);

// The capture in the file at path, read through the bounded reader; a file that cannot be
// read gives a capture with its error.
FrameCapture readFrameCapture(const QString &path);

// The format's name as its tool calls itself: "MangoHud", "PresentMon", "CapFrameX",
// "Quillmark".
QString captureFormatName(CaptureFormat format);

// Helpers the format readers share.
namespace capturetext {

// The data's lines without a byte-order mark and without their CR LF or LF.
QList<QByteArray> lines(const QByteArray &data);

// The cells of a line split at commas, each trimmed (none of these formats quotes a cell).
QList<QByteArray> cells(const QByteArray &line);

// A cell as a number; false for an empty cell, "NA" or anything but a finite number.
bool number(const QByteArray &cell, double *value);

// The index of the first cell named name, compared without case; -1 when there is none.
int column(const QList<QByteArray> &header, const char *name);

FrameCapture failed(CaptureFormat format, int line, const QString &why);

} // namespace capturetext
