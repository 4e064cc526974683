#include "run/gamefiles.h"
#include "game/games.h"

#include "game/gameinterface.h"
#include "os/filesync.h"
#include "os/regularfile.h"
#include "queue/qualitysettings.h"
#include "run/timedemosource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

QString number(int value)
{
    return QString::number(value);
}

// r_FSAA, r_FSAA_samples, r_FSAA_quality for the anti-aliasing box index.
bool antialiasLines(int index, QStringList &lines)
{
    struct Mode
    {
        int fsaa, samples, quality;
    };
    static const Mode modes[] = {{0, 0, 0}, {1, 2, 0},  {1, 4, 0}, {1, 4, 8},
                                 {1, 8, 8}, {1, 4, 16}, {1, 8, 16}};
    if (index < 0 || index > 6)
        return false;
    const Mode &mode = modes[index];
    lines << QStringLiteral("r_FSAA=") + number(mode.fsaa)
          << QStringLiteral("r_FSAA_samples=") + number(mode.samples)
          << QStringLiteral("r_FSAA_quality=") + number(mode.quality);
    return true;
}

// Writes the whole file or nothing: the bytes go into a new file beside the target, the old
// file is removed and the new one takes its name, so a failed write leaves no half-written
// file behind. Nothing is forced to disk, and no file is replaced by a rename or truncated:
// both make ext4 write the data out at once, which made preparing a long queue take seconds.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        // A folder where only the existing file may be written: write that file in place,
        // but only a regular file of its own. Through a link the write would land wherever
        // the link points, outside the game folder; a pipe would block.
        const QFileInfo existing(path);
        if (existing.isSymLink() || (existing.exists() && !existing.isFile())) {
            *error = QStringLiteral("%1 is %2, and its folder takes no new file")
                         .arg(QDir::toNativeSeparators(path),
                              existing.isSymLink() ? QStringLiteral("a link")
                                                   : QStringLiteral("not a regular file"));
            return false;
        }
        QFile direct(path);
        if (!direct.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            direct.write(bytes) != bytes.size() || !direct.flush()) {
            *error = direct.errorString();
            return false;
        }
        return true;
    }
    // The permissions of the file it replaces, or those of a new file under the user's umask.
    const QFileDevice::Permissions kept = QFile::permissions(path);
    file.setPermissions(kept ? kept : filesync::newFilePermissions());
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    QFile::remove(path);
    if (!file.rename(path)) {
        *error = file.errorString();
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

} // namespace

QStringList configLines(const BenchmarkJob &job)
{
    QStringList lines;
    // The console's quality levels count from 1, the boxes from 0.
    for (const QualitySetting &setting : qualitySettingsInConfigOrder())
        lines << setting.name + QLatin1Char('=') + number(job.*setting.level + 1);
    antialiasLines(job.antialias, lines);
    lines << QStringLiteral("r_width=") + job.width << QStringLiteral("r_height=") + job.height
          << QStringLiteral("r_vsync=") + number(job.vsync) << QStringLiteral("r_Fullscreen=1")
          << job.customCvars << QStringLiteral("map ") + job.level << QStringLiteral("g_godMode=1")
          << QStringLiteral("i_noweaponlimit 1") << QStringLiteral("i_unlimitedammo 1")
          << QStringLiteral("demo_file=quillmark")
          << QStringLiteral("demo_num_runs=") + number(job.demoLoops)
          << QStringLiteral("demo_quit=1") << QStringLiteral("hud_startPaused=0")
          << QStringLiteral("demo");
    if (job.timeOfDay > 0)
        lines << QStringLiteral("demo_time_of_day=") + number(job.timeOfDay);
    lines << QStringLiteral("demo_restart_level=2");
    if (job.takeScreenshot)
        lines << QStringLiteral("demo_screenshot_frame=") + number(job.screenshotFrame);
    lines << QStringLiteral("demo_ai=0") << QStringLiteral("sys_flash=0")
          << QStringLiteral("s_DialogVolume=0") << QStringLiteral("r_nodrawnear=0");
    return lines;
}

QByteArray configBytes(const BenchmarkJob &job)
{
    return configLines(job).join(QStringLiteral("\r\n")).toLocal8Bit();
}

PrepareResult prepareGameFiles(BenchmarkJob &job, const GameFolderPaths &folders,
                               const QString &appDir)
{
    using namespace gameiface;
    job.gameDir = folders[folderOf(job.game)];
    const LaunchFields fields = launchFields(job.game);
    job.binDir = fields.binDir;
    job.executable = fields.executable;

    PrepareResult result;
    auto fail = [&result](const QString &reason) {
        if (result.ok) {
            result.ok = false;
            result.reason = reason;
        }
    };
    if (job.gameDir.isEmpty()) {
        fail(QStringLiteral("The %1 directory is not set").arg(displayName(folderOf(job.game))));
        return result;
    }

    QString error;
    const QString config = configPath(job.gameDir);
    if (!writeWholeFile(config, configBytes(job), &error))
        fail(QStringLiteral("Cannot write the configuration %1: %2").arg(QDir::toNativeSeparators(config), error));

    const QString log = resultLogPath(job.gameDir, job.level);
    if (!writeWholeFile(log, QByteArrayLiteral("\r\n"), &error))
        fail(QStringLiteral("Cannot empty the result log %1: %2").arg(QDir::toNativeSeparators(log), error));

    // The copy never overwrites, so the old one goes first; a missing source thus leaves
    // no copy at all rather than a stale one.
    const QString copy = timedemoCopyPath(job.gameDir, job.level);
    QFile::remove(copy);
    const TimedemoSource found =
        findTimedemoSource(job.gameDir, job.level, job.demoName, job.demoInAppDir, appDir);
    const QString &source = found.path;
    if (source.isEmpty()) {
        fail(QStringLiteral("Timedemo not found: %1")
                 .arg(found.places.join(QStringLiteral(" or "))));
        return result;
    }
    // Only a regular file of a timedemo's size: a pipe would block the run, a device such as
    // /dev/zero would never end.
    const QByteArray demo = regularfile::read(source, regularfile::MostTimedemoBytes, &error);
    if (!error.isEmpty() || !writeWholeFile(copy, demo, &error))
        fail(QStringLiteral("Cannot copy the timedemo to %1: %2").arg(QDir::toNativeSeparators(copy), error));
    return result;
}
