#include "queue/queuefile.h"

#include "queue/jobcapture.h"
#include "queue/jobdescription.h"
#include "queue/presets.h"
#include "queue/qualitysettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

namespace {

enum class Kind
{
    Box,
    Bool,
    Number,
    Text,
};

struct KeySpec
{
    Kind kind;
    int minimum = 0;
    int maximum = 0;
};

const QString GlobalKey = QStringLiteral("sys_spec_global");
const QString GameKey = QStringLiteral("game");
const QString TimedemoKey = QStringLiteral("timedemo");
const QString ResolutionKey = QStringLiteral("resolution");
const QStringList ScreenshotChoices = {QStringLiteral("screenshotNo"),
                                       QStringLiteral("screenshotEveryX"),
                                       QStringLiteral("screenshotOnX")};

bool isSingleQuality(const QString &key)
{
    return presets::singleQualityBoxes().contains(key);
}

KeySpec specOf(const QString &key)
{
    static const QHash<QString, KeySpec> specs = {
        {GlobalKey, {Kind::Box}},
        {QStringLiteral("r_width"), {Kind::Text}},
        {QStringLiteral("r_height"), {Kind::Text}},
        {QStringLiteral("antialias"), {Kind::Box}},
        {QStringLiteral("demoloops"), {Kind::Number, 1, 99}},
        {QStringLiteral("timeofday"), {Kind::Number, 0, 24}},
        {QStringLiteral("dxlevel"), {Kind::Box}},
        {GameKey, {Kind::Box}},
        {TimedemoKey, {Kind::Box}},
        {QStringLiteral("vsync"), {Kind::Bool}},
        {QStringLiteral("customcvars"), {Kind::Text}},
        {QStringLiteral("screenshotEveryX"), {Kind::Bool}},
        {QStringLiteral("screenshotOnX"), {Kind::Bool}},
        {QStringLiteral("screenshotNo"), {Kind::Bool}},
        {QStringLiteral("screenshotFrameX"), {Kind::Number, 1, 1000000}},
    };
    if (isSingleQuality(key))
        return {Kind::Box};
    return specs.value(key, {Kind::Text});
}

// The item texts of a box; the timedemo box's depend on the game.
QStringList boxItems(const QString &key, int game)
{
    if (key == GlobalKey)
        return presets::qualityLevels() << presets::customQuality();
    if (isSingleQuality(key))
        return presets::qualityLevels();
    if (key == QLatin1String("antialias"))
        return presets::antialiasModes();
    if (key == QLatin1String("dxlevel"))
        return presets::directXLevels();
    if (key == GameKey)
        return presets::games();
    return presets::timedemos(game);
}

QString quoted(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << QLatin1Char('"') + text + QLatin1Char('"');
    return out.join(QStringLiteral(", "));
}

QString shown(const QJsonValue &value)
{
    if (value.isString())
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

// The form's values in their stored form, by settings key.
using Form = QVariantMap;

Form defaultForm()
{
    Form form;
    form.insert(GlobalKey, 2);
    for (const QString &key : presets::singleQualityBoxes())
        form.insert(key, 2);
    form.insert(QStringLiteral("r_width"), QStringLiteral("1920"));
    form.insert(QStringLiteral("r_height"), QStringLiteral("1200"));
    form.insert(QStringLiteral("antialias"), 0);
    form.insert(QStringLiteral("demoloops"), 2);
    form.insert(QStringLiteral("timeofday"), 9);
    form.insert(QStringLiteral("dxlevel"), 1);
    form.insert(GameKey, 0);
    form.insert(TimedemoKey, 0);
    form.insert(QStringLiteral("vsync"), false);
    form.insert(QStringLiteral("customcvars"), QString());
    form.insert(QStringLiteral("screenshotEveryX"), false);
    form.insert(QStringLiteral("screenshotOnX"), false);
    form.insert(QStringLiteral("screenshotNo"), true);
    form.insert(QStringLiteral("screenshotFrameX"), 100);
    return form;
}

// The stored settings over the defaults; a stored value that a box or range cannot take
// leaves the default.
Form startingForm(const QVariantMap &stored)
{
    Form form = defaultForm();
    const QStringList keys = form.keys();
    for (const QString &key : keys) {
        if (!stored.contains(key))
            continue;
        const QVariant value = stored.value(key);
        const KeySpec spec = specOf(key);
        switch (spec.kind) {
        case Kind::Box: {
            bool ok = false;
            const int index = value.toInt(&ok);
            const int game = key == TimedemoKey ? form.value(GameKey).toInt() : 0;
            if (ok && index >= 0 && index < boxItems(key, game).size())
                form.insert(key, index);
            break;
        }
        case Kind::Bool:
            form.insert(key, value.toBool());
            break;
        case Kind::Number: {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (ok && number >= spec.minimum && number <= spec.maximum)
                form.insert(key, number);
            break;
        }
        case Kind::Text:
            form.insert(key, value.toString());
            break;
        }
    }
    return form;
}

// One job's value for one key in its stored form; an empty error when it fits.
QVariant storedValue(const QString &key, const QJsonValue &value, int game, QString *error)
{
    const KeySpec spec = specOf(key);
    switch (spec.kind) {
    case Kind::Box: {
        const QStringList items = boxItems(key, game);
        if (value.isString() && items.contains(value.toString()))
            return items.indexOf(value.toString());
        if (value.isDouble() && value.toDouble() == value.toInt() && value.toInt() >= 0 &&
            value.toInt() < items.size())
            return value.toInt();
        if (key == TimedemoKey) {
            *error = QStringLiteral("%1 is not a timedemo of %2; it has %3")
                         .arg(shown(value), presets::games().value(game), quoted(items));
        } else {
            *error = QStringLiteral("%1 is not one of %2 (or their index 0 to %3)")
                         .arg(shown(value), quoted(items))
                         .arg(items.size() - 1);
        }
        return {};
    }
    case Kind::Bool:
        if (value.isBool())
            return value.toBool();
        *error = QStringLiteral("%1 is not true or false").arg(shown(value));
        return {};
    case Kind::Number:
        if (!value.isDouble() || value.toDouble() != value.toInt()) {
            *error = QStringLiteral("%1 is not a whole number").arg(shown(value));
            return {};
        }
        if (value.toInt() < spec.minimum || value.toInt() > spec.maximum) {
            *error = QStringLiteral("%1 is out of its range %2 to %3")
                         .arg(value.toInt())
                         .arg(spec.minimum)
                         .arg(spec.maximum);
            return {};
        }
        return value.toInt();
    case Kind::Text:
        if (value.isString())
            return value.toString();
        if (key != QLatin1String("customcvars") && value.isDouble() &&
            value.toDouble() == value.toInt() && value.toInt() > 0)
            return QString::number(value.toInt());
        *error = QStringLiteral("%1 is not a text").arg(shown(value));
        return {};
    }
    return {};
}

// Applies one combination of a job's keys (each with a single value) to the form of the job
// before it, as the window's boxes would take them.
void applyKeys(Form &form, const QList<QPair<QString, QJsonValue>> &keys, QStringList *errors)
{
    auto find = [&keys](const QString &key) {
        for (const auto &pair : keys) {
            if (pair.first == key)
                return pair.second;
        }
        return QJsonValue(QJsonValue::Undefined);
    };
    auto set = [&](const QString &key, const QJsonValue &value) {
        QString error;
        const QVariant stored = storedValue(key, value, form.value(GameKey).toInt(), &error);
        if (!error.isEmpty())
            errors->append(QStringLiteral("\"%1\": %2").arg(key, error));
        else
            form.insert(key, stored);
        return error.isEmpty();
    };

    // The game first: a new game refills the timedemo box, whose first item is then current.
    const QJsonValue game = find(GameKey);
    if (!game.isUndefined() && set(GameKey, game))
        form.insert(TimedemoKey, 0);
    // The overall level next: a level sets the eleven single boxes.
    const QJsonValue global = find(GlobalKey);
    if (!global.isUndefined() && set(GlobalKey, global) && form.value(GlobalKey).toInt() <= 3) {
        for (const QString &key : presets::singleQualityBoxes())
            form.insert(key, form.value(GlobalKey));
    }
    for (const auto &[key, value] : keys) {
        if (key == GameKey || key == GlobalKey)
            continue;
        if (key == ResolutionKey) {
            static const QRegularExpression size(
                QStringLiteral("^\\s*(\\d+)\\s*[xX]\\s*(\\d+)\\s*$"));
            const QRegularExpressionMatch match = size.match(value.toString());
            if (!value.isString() || !match.hasMatch()) {
                errors->append(QStringLiteral("\"resolution\": %1 is not a size such as "
                                              "\"1920x1080\"")
                                   .arg(shown(value)));
                continue;
            }
            form.insert(QStringLiteral("r_width"), match.captured(1));
            form.insert(QStringLiteral("r_height"), match.captured(2));
            continue;
        }
        if (!set(key, value))
            continue;
        // A single level of its own turns the overall box to "Custom".
        if (isSingleQuality(key))
            form.insert(GlobalKey, 4);
        // The three screenshot choices are one group of radio buttons.
        if (ScreenshotChoices.contains(key) && form.value(key).toBool()) {
            for (const QString &other : ScreenshotChoices) {
                if (other != key)
                    form.insert(other, false);
            }
        }
    }
}

BenchmarkJob jobFromForm(const Form &form)
{
    FormValues values;
    values.qualityLevels.clear();
    for (const QualitySetting &setting : qualitySettings())
        values.qualityLevels << form.value(setting.name).toInt();
    values.antialias = form.value(QStringLiteral("antialias")).toInt();
    values.width = form.value(QStringLiteral("r_width")).toString();
    values.height = form.value(QStringLiteral("r_height")).toString();
    values.vsync = form.value(QStringLiteral("vsync")).toBool();
    values.demoLoops = form.value(QStringLiteral("demoloops")).toInt();
    values.timeOfDay = form.value(QStringLiteral("timeofday")).toInt();
    values.customCvars = form.value(QStringLiteral("customcvars")).toString();
    values.dxLevel = presets::directXLevels().value(form.value(QStringLiteral("dxlevel")).toInt());
    values.game = form.value(GameKey).toInt();
    values.timedemo = form.value(TimedemoKey).toInt();
    values.timedemoText = presets::timedemos(values.game).value(values.timedemo);
    values.screenshotEveryX = form.value(QStringLiteral("screenshotEveryX")).toBool();
    values.screenshotOnX = form.value(QStringLiteral("screenshotOnX")).toBool();
    values.screenshotFrameX = form.value(QStringLiteral("screenshotFrameX")).toInt();
    return captureJob(values);
}

// The keys of every JSON object in the text, in the order they stand, objects numbered by
// their opening brace: QJsonObject keeps its keys sorted, and a job expands in file order.
QList<QStringList> keysInFileOrder(const QByteArray &json)
{
    QList<QStringList> objects;
    QList<int> open; // index into objects for an object, -1 for an array
    for (int i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (c == '{') {
            open << int(objects.size());
            objects << QStringList();
        } else if (c == '[') {
            open << -1;
        } else if ((c == '}' || c == ']') && !open.isEmpty()) {
            open.removeLast();
        } else if (c == '"') {
            const int start = i;
            for (++i; i < json.size() && json.at(i) != '"'; ++i) {
                if (json.at(i) == '\\')
                    ++i;
            }
            int next = i + 1;
            while (next < json.size() && QChar::isSpace(uchar(json.at(next))))
                ++next;
            if (next < json.size() && json.at(next) == ':' && !open.isEmpty() && open.last() >= 0) {
                const QByteArray literal = '[' + json.mid(start, i - start + 1) + ']';
                objects[open.last()] << QJsonDocument::fromJson(literal).array().at(0).toString();
            }
        }
    }
    return objects;
}

QString parseErrorPlace(const QByteArray &json, int offset)
{
    const QString before = QString::fromUtf8(json.left(offset));
    const int line = int(before.count(QLatin1Char('\n'))) + 1;
    const int column = int(before.size() - before.lastIndexOf(QLatin1Char('\n')));
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

QStringList queueFileKeys()
{
    QStringList keys{GlobalKey};
    keys << presets::singleQualityBoxes();
    keys << QStringList{QStringLiteral("r_width"),
                        QStringLiteral("r_height"),
                        QStringLiteral("antialias"),
                        QStringLiteral("demoloops"),
                        QStringLiteral("timeofday"),
                        QStringLiteral("dxlevel"),
                        GameKey,
                        TimedemoKey,
                        QStringLiteral("vsync"),
                        QStringLiteral("customcvars"),
                        QStringLiteral("screenshotEveryX"),
                        QStringLiteral("screenshotOnX"),
                        QStringLiteral("screenshotNo"),
                        QStringLiteral("screenshotFrameX"),
                        ResolutionKey};
    return keys;
}

QueueFile parseQueueFile(const QByteArray &json, const QString &fileName, const QVariantMap &stored)
{
    QueueFile queue;
    auto fail = [&](const QString &text) {
        queue.errors << fileName + QStringLiteral(": ") + text;
    };

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(QStringLiteral("%1: malformed JSON: %2")
                 .arg(parseErrorPlace(json, parseError.offset), parseError.errorString()));
        return queue;
    }
    if (!document.isObject()) {
        fail(QStringLiteral("the file is not a JSON object with a \"jobs\" list"));
        return queue;
    }
    const QJsonObject top = document.object();
    for (auto it = top.begin(); it != top.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("crysisPath") || key == QLatin1String("crysisWarheadPath")) {
            if (!it.value().isString())
                fail(QStringLiteral("\"%1\": %2 is not a text").arg(key, shown(it.value())));
        } else if (key != QLatin1String("jobs")) {
            fail(QStringLiteral("unknown key \"%1\"; the file takes \"crysisPath\", "
                                "\"crysisWarheadPath\" and \"jobs\"")
                     .arg(key));
        }
    }
    queue.crysisPath = top.value(QStringLiteral("crysisPath")).toString();
    queue.crysisWarheadPath = top.value(QStringLiteral("crysisWarheadPath")).toString();
    if (!top.value(QStringLiteral("jobs")).isArray()) {
        fail(QStringLiteral("\"jobs\" is missing or not a list of jobs"));
        return queue;
    }
    const QJsonArray jobs = top.value(QStringLiteral("jobs")).toArray();
    const QList<QStringList> fileOrder = keysInFileOrder(json);
    const QStringList known = queueFileKeys();

    Form form = startingForm(stored);
    QList<BenchmarkJob> expanded;
    for (int n = 0; n < jobs.size(); ++n) {
        const QString jobName = QStringLiteral("job %1: ").arg(n + 1);
        if (!jobs.at(n).isObject()) {
            fail(jobName + QStringLiteral("%1 is not a job ({...})").arg(shown(jobs.at(n))));
            continue;
        }
        const QJsonObject object = jobs.at(n).toObject();
        // Job n is the object after the top level and the jobs before it, when none of them
        // held a nested object (which is an error of its own anyway).
        QStringList keys = fileOrder.value(n + 1);
        if (keys.size() != object.size() ||
            !std::is_permutation(keys.begin(), keys.end(), object.keys().begin()))
            keys = object.keys();

        // Each key's values: a list, or one value as a list of one.
        QList<QPair<QString, QJsonArray>> choices;
        bool jobOk = true;
        for (const QString &key : keys) {
            if (!known.contains(key)) {
                fail(jobName + QStringLiteral("unknown key \"%1\"").arg(key));
                continue;
            }
            const QJsonValue value = object.value(key);
            QJsonArray values = value.isArray() ? value.toArray() : QJsonArray{value};
            if (values.isEmpty()) {
                fail(jobName + QStringLiteral("\"%1\": an empty list").arg(key));
                jobOk = false;
            }
            for (const QJsonValue &item : std::as_const(values)) {
                if (item.isArray() || item.isObject() || item.isNull()) {
                    fail(jobName +
                         QStringLiteral("\"%1\": %2 is not a single value").arg(key, shown(item)));
                    jobOk = false;
                }
            }
            choices << qMakePair(key, values);
        }
        if (!jobOk)
            continue;

        // Every combination, the last key changing fastest.
        QList<int> at(choices.size(), 0);
        QStringList jobErrors;
        Form last = form;
        for (;;) {
            QList<QPair<QString, QJsonValue>> combination;
            for (int k = 0; k < choices.size(); ++k)
                combination << qMakePair(choices.at(k).first, choices.at(k).second.at(at.at(k)));
            Form next = form;
            QStringList errors;
            applyKeys(next, combination, &errors);
            jobErrors << errors;
            if (errors.isEmpty())
                expanded << jobFromForm(next);
            last = next;
            int k = int(choices.size()) - 1;
            while (k >= 0 && ++at[k] == choices.at(k).second.size()) {
                at[k] = 0;
                --k;
            }
            if (k < 0)
                break;
        }
        jobErrors.removeDuplicates();
        for (const QString &error : std::as_const(jobErrors))
            fail(jobName + error);
        // The next job carries on from the last combination.
        form = last;
    }
    if (queue.errors.isEmpty())
        queue.jobs = expanded;
    return queue;
}

namespace {

int timedemoIndex(const BenchmarkJob &job)
{
    const QStringList demos = presets::timedemos(job.game);
    for (int i = 0; i < demos.size(); ++i) {
        FormValues values;
        values.game = job.game;
        values.timedemo = i;
        values.timedemoText = demos.at(i);
        const BenchmarkJob candidate = captureJob(values);
        if (candidate.level == job.level && candidate.demoName == job.demoName)
            return i;
    }
    return 0;
}

} // namespace

QByteArray writeQueueFile(const QList<BenchmarkJob> &jobs, const QString &crysisPath,
                          const QString &crysisWarheadPath)
{
    const QStringList levels = presets::qualityLevels();
    QJsonArray list;
    for (const BenchmarkJob &job : jobs) {
        QJsonObject object;
        object.insert(GameKey, presets::games().value(job.game));
        object.insert(TimedemoKey, presets::timedemos(job.game).value(timedemoIndex(job)));
        bool uniform = true;
        for (const QualitySetting &setting : qualitySettings())
            uniform = uniform && job.*setting.level == job.sysSpecTexture;
        if (uniform) {
            object.insert(GlobalKey, levels.value(job.sysSpecTexture));
        } else {
            for (const QualitySetting &setting : qualitySettings())
                object.insert(setting.name, levels.value(job.*setting.level));
        }
        object.insert(QStringLiteral("r_width"), job.width);
        object.insert(QStringLiteral("r_height"), job.height);
        object.insert(QStringLiteral("antialias"), presets::antialiasModes().value(job.antialias));
        object.insert(QStringLiteral("dxlevel"), job.dxLevel);
        object.insert(QStringLiteral("vsync"), job.vsync != 0);
        object.insert(QStringLiteral("demoloops"), job.demoLoops);
        object.insert(QStringLiteral("timeofday"), job.timeOfDay);
        object.insert(QStringLiteral("customcvars"), job.customCvars);
        const bool everyX = job.takeScreenshot && job.screenshotFrame < 0;
        const bool onX = job.takeScreenshot && job.screenshotFrame > 0;
        object.insert(QStringLiteral("screenshotNo"), !everyX && !onX);
        object.insert(QStringLiteral("screenshotEveryX"), everyX);
        object.insert(QStringLiteral("screenshotOnX"), onX);
        if (everyX || onX)
            object.insert(QStringLiteral("screenshotFrameX"), qAbs(job.screenshotFrame));
        list << object;
    }
    QJsonObject top;
    if (!crysisPath.isEmpty())
        top.insert(QStringLiteral("crysisPath"), crysisPath);
    if (!crysisWarheadPath.isEmpty())
        top.insert(QStringLiteral("crysisWarheadPath"), crysisWarheadPath);
    top.insert(QStringLiteral("jobs"), list);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

QString describeQueueJob(const BenchmarkJob &job)
{
    return describeJob(job, presets::antialiasModes().value(job.antialias));
}
