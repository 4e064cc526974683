// quillmark-batch --frame-times DIR in each format, against the stand-in game whose runs are
// vkcube children (lavapipe, a private Xvfb display, this build's frame-time layer): every
// file the runner writes is read back to the figures of the runner's own JSON.
#include "jobfixtures.h"
#include "os/host.h"
#include "privatexserver.h"
#include "results/capturefigures.h"
#include "results/framecapture.h"
#include "run/runoptions.h"
#include "testenvironment.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int CubeFrames = 12000;

} // namespace

class TestBatchFrameTimes : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    StandInInstallation install;
    QString runner;
    PrivateXServer xserver;
    QString icd;
    QString skipReason;

    QString queueFile()
    {
        const QString path = dir.filePath(QStringLiteral("frames.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QStringLiteral(R"({"crysisPath": "%1", "crysisWarheadPath": "%2", "jobs":
            [{"game": "Crysis", "demoloops": 2, "customcvars": "standin_vkcube_frames=%3"}]})")
                       .arg(install.crysisDir, install.warheadDir)
                       .arg(CubeFrames)
                       .toUtf8());
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        icd = testenv::lavapipeManifests();
        skipReason = testenv::vkcubeMissing();
        if (!skipReason.isEmpty())
            return;
        QVERIFY2(xserver.start(QStringLiteral("640x480x24")), qPrintable(xserver.error()));
        LAY_OUT_INSTALLATION(dir.path());
        install = standInInstallation(dir.path());
        runner = QDir(install.appDir).filePath(QStringLiteral("quillmark-batch"));
        QVERIFY(QFile::copy(QStringLiteral(QUILLMARK_BATCH), runner));
        QFile(runner).setPermissions(QFile(runner).permissions() | QFileDevice::ExeOwner);
        RunOptions options;
        options.recordFrameTimes = true;
        QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
        writeRunOptions(store, options);
        store.sync();
    }

    void cleanupTestCase() { xserver.stop(); }

    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    void framesWrittenInEachFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("captureFormat");
        QTest::newRow("mangohud") << "mangohud" << 2 << int(CaptureFormat::MangoHud);
        QTest::newRow("presentmon") << "presentmon" << 2 << int(CaptureFormat::PresentMon);
        QTest::newRow("capframex") << "capframex" << 1 << int(CaptureFormat::CapFrameX);
    }
    void framesWrittenInEachFormat()
    {
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        QFETCH(QString, format);
        QFETCH(int, files);
        QFETCH(int, captureFormat);
        const QString out = dir.filePath(format);
        const QString json = dir.filePath(format + QStringLiteral(".json"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), xserver.display());
        environment.insert(QStringLiteral("VK_ICD_FILENAMES"), icd);
        environment.insert(QStringLiteral("VK_DRIVER_FILES"), icd);
        // The copied runner is outside the build tree: the loader is pointed at the build's
        // layer here, as the runner does from its build folder.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"),
                           QStringLiteral(QUILLMARK_LAYER_DIR ":/usr/share"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(runner, {QStringLiteral("--tick-ms"), QStringLiteral("50"),
                               QStringLiteral("--launch-wait"), QStringLiteral("0"),
                               QStringLiteral("--json"), json, QStringLiteral("--frame-times"),
                               out, QStringLiteral("--frame-times-format"), format, queueFile()});
        QVERIFY(process.waitForFinished(300000));
        const QString said = QString::fromUtf8(process.readAllStandardOutput() +
                                               process.readAllStandardError());
        QVERIFY2(process.exitCode() == 0, qPrintable(said));

        QFile results(json);
        QVERIFY(results.open(QIODevice::ReadOnly));
        const QJsonObject job = QJsonDocument::fromJson(results.readAll()).array().first().toObject();
        const QJsonArray frameFps = job.value(QStringLiteral("frameFps")).toArray();
        QCOMPARE(frameFps.size(), 2);

        const QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
        QCOMPARE(written.size(), files);
        QList<CaptureRun> runs;
        for (const QString &name : written) {
            const FrameCapture capture = readFrameCapture(QDir(out).filePath(name));
            QVERIFY2(capture.ok(), qPrintable(name + QStringLiteral(": ") + capture.error));
            QCOMPARE(int(capture.format), captureFormat);
            runs << capture.runs;
        }
        QCOMPARE(runs.size(), 2);
        // Kept for the guide's example where the build asks for its artefacts.
        if (const QString artefacts = qEnvironmentVariable("QUILLMARK_ARTEFACTS");
            !artefacts.isEmpty()) {
            QDir kept(artefacts + QStringLiteral("/frame-times/") + format);
            kept.removeRecursively();
            QVERIFY(QDir().mkpath(kept.path()));
            for (const QString &name : written)
                QVERIFY(QFile::copy(QDir(out).filePath(name), kept.filePath(name)));
        }
        for (qsizetype i = 0; i < runs.size(); ++i) {
            const CaptureFigures figures = captureFigures(runs.at(i));
            QCOMPARE(figures.frames, job.value(QStringLiteral("frameTimes")).toArray().at(i).toInt());
            QVERIFY2(figures.frames > CubeFrames * 9 / 10, qPrintable(QString::number(figures.frames)));
            // The JSON gives two decimals.
            QVERIFY(qAbs(figures.meanFps - frameFps.at(i).toDouble()) <= 0.005 + 1e-9);
            for (const auto &[key, low] :
                 {std::pair{"low1Fps", figures.quillmark.low1},
                  std::pair{"low01Fps", figures.quillmark.low01},
                  std::pair{"low1AverageFps", figures.quillmark.low1Average},
                  std::pair{"low1AverageCapFrameXFps", figures.quillmark.low1AverageCapFrameX}})
                QVERIFY2(qAbs(*low - job.value(QLatin1String(key)).toArray().at(i).toDouble()) <=
                             0.005 + 1e-9,
                         key);
        }
    }
};

QUILLMARK_TEST_MAIN(TestBatchFrameTimes)
#include "test_batchframetimes.moc"
