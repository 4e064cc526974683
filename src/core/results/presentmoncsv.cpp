#include "results/presentmoncsv.h"

#include <QHash>
#include <QStringList>

namespace {

const char *const V1Columns[] = {"Application",           "ProcessID",
                                 "SwapChainAddress",      "Runtime",
                                 "SyncInterval",          "PresentFlags",
                                 "Dropped",               "TimeInSeconds",
                                 "MsBetweenPresents",     "MsBetweenDisplayChange",
                                 "MsInPresentAPI",        "MsUntilRenderComplete",
                                 "MsUntilDisplayed"};

// The one swap chain a run's frames are written under.
const QString SwapChain = QStringLiteral("0x0000000000000001");

struct Columns
{
    int frameTime = -1; // MsBetweenPresents, or FrameTime in 2.0 to 2.3
    int application = -1, process = -1, swapChain = -1;
};

Columns columnsOf(const QList<QByteArray> &header)
{
    using capturetext::column;
    Columns c;
    c.frameTime = column(header, "MsBetweenPresents");
    if (c.frameTime < 0)
        c.frameTime = column(header, "FrameTime");
    c.application = column(header, "Application");
    c.process = column(header, "ProcessID");
    c.swapChain = column(header, "SwapChainAddress");
    return c;
}

QString versionOf(const QList<QByteArray> &header)
{
    using capturetext::column;
    if (column(header, "Dropped") >= 0)
        return QStringLiteral("1.x (or --v1_metrics)");
    if (column(header, "FrameTime") >= 0 && column(header, "CPUStartTime") >= 0)
        return QStringLiteral("2.0 to 2.3");
    return QStringLiteral("2.4 or later");
}

QByteArray cellAt(const QList<QByteArray> &row, int index)
{
    return index >= 0 && index < row.size() ? row.at(index) : QByteArray();
}

// The frames of one process's swap chain.
struct Stream
{
    QString name;
    QList<double> frameTimesMs;
};

} // namespace

QByteArray presentMonCsv(const QList<double> &frameTimesMs, const QString &application)
{
    QStringList header;
    for (const char *name : V1Columns)
        header << QLatin1String(name);
    QString text = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    QString app = application;
    app.remove(QLatin1Char(','));
    double seconds = 0;
    for (double ms : frameTimesMs) {
        seconds += ms / 1000.0;
        text += app + QStringLiteral(",,") + SwapChain + QStringLiteral(",,,,0,") +
                QString::number(seconds, 'f', 9) + QLatin1Char(',') + QString::number(ms, 'f', 6) +
                QStringLiteral(",,,,\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString presentMonFileName(const QString &timestamp)
{
    return QStringLiteral("PresentMon-") + timestamp + QStringLiteral(".csv");
}

bool looksLikePresentMonCsv(const QList<QByteArray> &lines)
{
    if (lines.isEmpty())
        return false;
    const QList<QByteArray> header = capturetext::cells(lines.first());
    return lines.first().startsWith("Application") || columnsOf(header).frameTime >= 0;
}

FrameCapture parsePresentMonCsv(const QList<QByteArray> &lines)
{
    using namespace capturetext;
    const QList<QByteArray> header = cells(lines.value(0));
    const Columns columns = columnsOf(header);
    if (columns.frameTime < 0)
        return failed(CaptureFormat::PresentMon, 1,
                      QStringLiteral("the header has neither MsBetweenPresents nor FrameTime"));
    FrameCapture capture;
    capture.format = CaptureFormat::PresentMon;
    capture.version = versionOf(header);

    QHash<QString, int> indexOf;
    QList<Stream> streams;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QList<QByteArray> row = cells(lines.at(i));
        const QByteArray frameCell = cellAt(row, columns.frameTime);
        double ms = 0;
        if (!number(frameCell, &ms)) {
            if (frameCell.isEmpty() || frameCell == "NA") {
                ++capture.skippedRows;
                continue;
            }
            return failed(CaptureFormat::PresentMon, i + 1,
                          QStringLiteral("%1 \"%2\" is not a number")
                              .arg(QString::fromUtf8(header.at(columns.frameTime)),
                                   QString::fromUtf8(frameCell.left(40))));
        }
        const QString key = QString::fromUtf8(cellAt(row, columns.application)) +
                            QLatin1Char(' ') + QString::fromUtf8(cellAt(row, columns.process)) +
                            QLatin1Char(' ') + QString::fromUtf8(cellAt(row, columns.swapChain));
        auto found = indexOf.constFind(key);
        if (found == indexOf.constEnd()) {
            found = indexOf.insert(key, int(streams.size()));
            streams.append({key.simplified(), {}});
        }
        streams[*found].frameTimesMs.append(ms);
    }
    const Stream *dominant = nullptr;
    for (const Stream &stream : streams)
        if (!dominant || stream.frameTimesMs.size() > dominant->frameTimesMs.size())
            dominant = &stream;
    if (!dominant)
        return failed(CaptureFormat::PresentMon, 2, QStringLiteral("no rows with a frame time"));
    CaptureRun run;
    run.name = dominant->name.isEmpty() ? QStringLiteral("Run 1") : dominant->name;
    run.frameTimesMs = dominant->frameTimesMs;
    for (double ms : run.frameTimesMs)
        run.durationS += ms / 1000.0;
    capture.runs.append(run);
    return capture;
}
