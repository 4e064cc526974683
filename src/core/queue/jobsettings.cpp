#include "queue/jobsettings.h"

#include "queue/presets.h"
#include "queue/qualitysettings.h"

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A box index as the history writes it: its item, or the number where the box has none.
QString itemOf(const QStringList &items, int index)
{
    return items.value(index, QString::number(index));
}

JobSetting row(const QString &column, std::function<QString(const BenchmarkJob &)> field,
               bool compared = true, HistoryPlace place = HistoryPlace::Settings)
{
    return {column, place, std::move(field), compared};
}

QList<JobSetting> makeJobSettings()
{
    using J = const BenchmarkJob &;
    QList<JobSetting> rows;
    rows << row(
        QStringLiteral("game"), [](J job) { return itemOf(presets::games(), int(job.game)); }, true,
        HistoryPlace::Lead);
    for (const QualitySetting &setting : qualitySettings()) {
        int BenchmarkJob::*level = setting.level;
        rows << row(setting.historyColumn,
                    [level](J job) { return itemOf(presets::qualityLevels(), job.*level); });
    }
    rows << row(QStringLiteral("antialias"),
                [](J job) { return itemOf(presets::antialiasModes(), job.antialias); })
         << row(QStringLiteral("width"), [](J job) { return job.width; })
         << row(QStringLiteral("height"), [](J job) { return job.height; })
         << row(QStringLiteral("dx_level"),
                [](J job) { return QString(directXLevelName(job.dxLevel)); })
         << row(QStringLiteral("vsync"), [](J job) { return flag(job.vsync == 1); })
         << row(QStringLiteral("runs"), [](J job) { return QString::number(job.demoLoops); })
         << row(QStringLiteral("time_of_day"), [](J job) { return QString::number(job.timeOfDay); })
         << row(QStringLiteral("level"), [](J job) { return job.level; })
         << row(QStringLiteral("timedemo"), [](J job) { return job.demoName; })
         << row(
                QStringLiteral("timedemo_beside_program"),
                [](J job) { return flag(job.demoInAppDir); }, false)
         << row(
                QStringLiteral("take_screenshot"), [](J job) { return flag(job.takeScreenshot); },
                false)
         << row(
                QStringLiteral("screenshot_frame"),
                [](J job) { return QString::number(job.screenshotFrame); }, false)
         << row(QStringLiteral("console_lines"), [](J job) { return job.customCvars; });
    rows << row(
                QStringLiteral("starts_with"), [](J job) { return job.variant.startsWith; }, true,
                HistoryPlace::Variant)
         << row(
                QStringLiteral("variant_environment"),
                [](J job) { return environmentField(job.variant.environment); }, true,
                HistoryPlace::Variant)
         << row(
                QStringLiteral("variant_wrapper"), [](J job) { return job.variant.wrapper; }, true,
                HistoryPlace::Variant);
    return rows;
}

} // namespace

const QList<JobSetting> &jobSettings()
{
    static const QList<JobSetting> rows = makeJobSettings();
    return rows;
}

QStringList jobSettingHistoryColumns(HistoryPlace place)
{
    QStringList columns;
    for (const JobSetting &setting : jobSettings()) {
        if (setting.place == place)
            columns << setting.historyColumn;
    }
    return columns;
}

QStringList jobSettingHistoryFields(const BenchmarkJob &job, HistoryPlace place)
{
    QStringList fields;
    for (const JobSetting &setting : jobSettings()) {
        if (setting.place == place)
            fields << setting.historyField(job);
    }
    return fields;
}

QStringList comparedSettingColumns()
{
    QStringList columns;
    for (const JobSetting &setting : jobSettings()) {
        if (setting.compared)
            columns << setting.historyColumn;
    }
    return columns;
}

QString BenchmarkJob::settingsKey() const
{
    // Each field after its length, so that no field's text can run into the next.
    QString key;
    for (const JobSetting &setting : jobSettings()) {
        if (setting.compared && setting.place != HistoryPlace::Variant) {
            const QString field = setting.historyField(*this);
            key += QString::number(field.size()) + QLatin1Char(':') + field;
        }
    }
    return key;
}

bool BenchmarkJob::sameSettings(const BenchmarkJob &other) const
{
    return settingsKey() == other.settingsKey();
}

QString environmentField(const QStringList &lines)
{
    QString field;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            field += QLatin1Char(';');
        const QString &line = lines.at(i);
        qsizetype backslashes = 0;
        for (const QChar c : line) {
            if (c == QLatin1Char(';')) {
                field += QString(backslashes + 1, QLatin1Char('\\')) + c;
            } else {
                field += c;
            }
            backslashes = c == QLatin1Char('\\') ? backslashes + 1 : 0;
        }
        if (i + 1 < lines.size())
            field += QString(backslashes, QLatin1Char('\\'));
    }
    return field;
}

QStringList environmentFieldLines(QStringView field)
{
    QStringList lines;
    if (field.isEmpty())
        return lines;
    QString line;
    qsizetype backslashes = 0; // the run of them just read, not yet in line
    for (const QChar c : field) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char(';')) {
            line += QString(backslashes / 2, QLatin1Char('\\'));
            if (backslashes % 2 == 1) {
                line += c;
            } else {
                lines << line;
                line.clear();
            }
        } else {
            line += QString(backslashes, QLatin1Char('\\')) + c;
        }
        backslashes = 0;
    }
    lines << line + QString(backslashes, QLatin1Char('\\'));
    return lines;
}
