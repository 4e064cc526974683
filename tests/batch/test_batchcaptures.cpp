// quillmark-batch --read-frame-times on captures of each tool: every run's figures printed
// and written as JSON, a file that cannot be read named with its line while the others are
// still shown, and a --json over one of the captures refused before anything is read.
#include "testenvironment.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome runner(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILLMARK_BATCH), arguments);
    Outcome outcome;
    if (!process.waitForFinished(60000))
        return outcome;
    outcome.exitCode = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

QString capture(const char *name)
{
    return QDir(QStringLiteral(QUILLMARK_CAPTURES)).filePath(QLatin1String(name));
}

} // namespace

class TestBatchCaptures : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void capturesAreReadBack()
    {
        const QString json = dir.filePath(QStringLiteral("captures.json"));
        const Outcome outcome =
            runner({QStringLiteral("--read-frame-times"), capture("mangohud-0.6.8.csv"),
                    capture("bad-frametime.csv"), capture("presentmon-1.x.csv"),
                    QStringLiteral("--json"), json});
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.out.contains(QStringLiteral(
                     "mangohud-0.6.8.csv: MangoHud 0.6.8, frame times in µs (read as ms), rows "
                     "sampled every 100 ms: not per frame")),
                 qPrintable(outcome.out));
        QVERIFY(outcome.out.contains(
            QStringLiteral("  Crysis.exe 4312 0x000001D2C3A1F0B0: 10 frames, 0.18 s, mean 55.56 FPS\n"
                           "    Quillmark: 1 % low -")));
        QVERIFY(outcome.out.contains(QStringLiteral("    CapFrameX: P1 30.30, P0.1 30.30")));
        QVERIFY2(outcome.err.contains(
                     QStringLiteral("bad-frametime.csv:12: cannot be read: frametime \"sixteen\" "
                                    "is not a number")),
                 qPrintable(outcome.err));
        QFile file(json);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray captures = QJsonDocument::fromJson(file.readAll()).array();
        QCOMPARE(captures.size(), 3);
        QCOMPARE(captures.at(0)[QStringLiteral("perFrame")].toBool(), false);
        QCOMPARE(captures.at(1)[QStringLiteral("line")].toInt(), 12);
        const QJsonObject run = captures.at(2)[QStringLiteral("runs")].toArray().first().toObject();
        QCOMPARE(run[QStringLiteral("frames")].toInt(), 10);
        QCOMPARE(run[QStringLiteral("quillmark")][QStringLiteral("low1Fps")], QJsonValue());
        QVERIFY(run[QStringLiteral("flightlessSomething")][QStringLiteral("low1Fps")].isDouble());
    }

    void jsonOverACaptureIsRefused()
    {
        const QString copy = dir.filePath(QStringLiteral("log.csv"));
        QVERIFY(QFile::copy(capture("mangohud-0.6.9.csv"), copy));
        const QByteArray before = [&] {
            QFile f(copy);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const Outcome outcome = runner(
            {QStringLiteral("--read-frame-times"), copy, QStringLiteral("--json"), copy});
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY(outcome.err.contains(QStringLiteral("choose another file")));
        QFile after(copy);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }
};

QUILLMARK_TEST_MAIN(TestBatchCaptures)
#include "test_batchcaptures.moc"
