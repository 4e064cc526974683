// Reading a queue file: the JSON and its top level, each job's keys with their lists of
// values, and the expansion of the lists into jobs over the form the job before left.
#include "queue/queuefile.h"

#include "game/games.h"
#include "queue/jobcapture.h"
#include "queue/jobcount.h"
#include "queue/jobdescription.h"
#include "queue/optiontable.h"
#include "queue/presets.h"
#include "queue/qualitysettings.h"
#include "queue/queuekeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

using namespace queuekeys;

namespace {

using KeyValue = QPair<QString, QJsonValue>;

// One job of the file as written: each key with its values (a list, or one value as a list
// of one), in file order, and the problems found in them.
struct JobLists
{
    QString name; // "job N: "
    QList<QPair<QString, QJsonArray>> lists;
    QStringList errors;
    bool expandable = true; // false when a list cannot be expanded at all
};

// Sets the resolution's two keys from a "WIDTHxHEIGHT" text; false when it is not one.
bool applyResolution(Form &form, const QJsonValue &value, QStringList *errors)
{
    static const QRegularExpression size(QStringLiteral("^\\s*(\\d+)\\s*[xX]\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch match = size.match(value.toString());
    if (!value.isString() || !match.hasMatch()) {
        errors->append(QStringLiteral("\"resolution\": %1 is not a size such as \"1920x1080\"")
                           .arg(shown(value)));
        return false;
    }
    // Each size as its own key takes it, so "8x0" is refused here as "r_height": 0 would be.
    const QString sizes[2] = {match.captured(1), match.captured(2)};
    const QString keys[2] = {QStringLiteral("r_width"), QStringLiteral("r_height")};
    QVariant stored[2];
    for (int i = 0; i < 2; ++i) {
        QString error;
        stored[i] = storedValue(keys[i], QJsonValue(sizes[i]), gameOf(form), &error);
        if (!error.isEmpty()) {
            errors->append(QStringLiteral("\"resolution\": %1: %2").arg(shown(value), error));
            return false;
        }
    }
    form.insert(keys[0], stored[0]);
    form.insert(keys[1], stored[1]);
    return true;
}

// Sets one key as the window's box would take it; false, with the error, when it cannot.
bool applyKey(Form &form, const QString &key, const QJsonValue &value, QStringList *errors)
{
    QString error;
    const QVariant stored = storedValue(key, value, gameOf(form), &error);
    if (!error.isEmpty()) {
        errors->append(QStringLiteral("\"%1\": %2").arg(key, error));
        return false;
    }
    form.insert(key, stored);
    return true;
}

// What setting a key does to the other boxes: a single level of its own turns the overall
// box to "Custom"; the three screenshot choices are one group of radio buttons.
void applyLinkedBoxes(Form &form, const QString &key)
{
    if (isSingleQuality(key))
        form.insert(GlobalKey, 4);
    const QStringList choices = screenshotChoices();
    if (choices.contains(key) && form.value(key).toBool()) {
        for (const QString &other : choices) {
            if (other != key)
                form.insert(other, false);
        }
    }
}

// A variant key's one value: a name or wrapper as text, an environment set as its lines.
void applyVariantKey(Form &form, const QString &key, const QJsonValue &value, QStringList *errors)
{
    if (key == VariantEnvironmentKey) {
        QStringList lines;
        for (const QJsonValue &line : value.toArray())
            lines << line.toString();
        form.insert(key, lines);
    } else if (value.isString()) {
        form.insert(key, value.toString().trimmed());
    } else {
        errors->append(QStringLiteral("\"%1\": %2 is not a text").arg(key, shown(value)));
    }
}

QJsonValue valueOf(const QList<KeyValue> &keys, const QString &key)
{
    for (const auto &pair : keys) {
        if (pair.first == key)
            return pair.second;
    }
    return QJsonValue(QJsonValue::Undefined);
}

// Applies one combination of a job's keys (each with a single value) to the form of the job
// before it, as the window's boxes would take them.
void applyKeys(Form &form, const QList<KeyValue> &keys, QStringList *errors)
{
    // The game first: a new game refills the timedemo box, whose first item is then current.
    const QJsonValue game = valueOf(keys, GameKey);
    if (!game.isUndefined() && applyKey(form, GameKey, game, errors))
        form.insert(TimedemoKey, 0);
    // The overall level next: a level sets the eleven single boxes.
    const QJsonValue global = valueOf(keys, GlobalKey);
    if (!global.isUndefined() && applyKey(form, GlobalKey, global, errors) &&
        form.value(GlobalKey).toInt() <= 3) {
        for (const QString &key : presets::singleQualityBoxes())
            form.insert(key, form.value(GlobalKey));
    }
    for (const auto &[key, value] : keys) {
        if (key == GameKey || key == GlobalKey)
            continue;
        if (variantKeys().contains(key))
            applyVariantKey(form, key, value, errors);
        else if (key == ResolutionKey)
            applyResolution(form, value, errors);
        else if (applyKey(form, key, value, errors))
            applyLinkedBoxes(form, key);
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
    values.gameIndex = form.value(GameKey).toInt();
    values.timedemo = form.value(TimedemoKey).toInt();
    values.timedemoText = presets::timedemos(gameOf(form)).value(values.timedemo);
    values.screenshotEveryX = form.value(QStringLiteral("screenshotEveryX")).toBool();
    values.screenshotOnX = form.value(QStringLiteral("screenshotOnX")).toBool();
    values.screenshotFrameX = form.value(QStringLiteral("screenshotFrameX")).toInt();
    BenchmarkJob job = captureJob(values);
    job.variant.startsWith = form.value(StartsWithKey).toString();
    job.variant.wrapper = form.value(VariantWrapperKey).toString();
    job.variant.environment = form.value(VariantEnvironmentKey).toStringList();
    return job;
}

// The index of the closing quote of the JSON string literal that starts at json[start] (the
// text's size when it has none).
int stringEnd(const QByteArray &json, int start)
{
    int i = start + 1;
    for (; i < json.size() && json.at(i) != '"'; ++i) {
        if (json.at(i) == '\\')
            ++i;
    }
    return i;
}

QString stringText(const QByteArray &json, int start, int end)
{
    const QByteArray literal = '[' + json.mid(start, end - start + 1) + ']';
    return QJsonDocument::fromJson(literal).array().at(0).toString();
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
            i = stringEnd(json, start);
            int next = i + 1;
            while (next < json.size() && QChar::isSpace(uchar(json.at(next))))
                ++next;
            if (next < json.size() && json.at(next) == ':' && !open.isEmpty() && open.last() >= 0)
                objects[open.last()] << stringText(json, start, i);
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

// "untilSteady" (true, false or the spread in percent) and "maxRuns" of the file's top level:
// the rule, or none when the file gives neither.
std::optional<SteadyRule> steadyRuleOf(const QJsonObject &top,
                                       const std::function<void(const QString &)> &fail)
{
    const QJsonValue until = top.value(QStringLiteral("untilSteady"));
    const QJsonValue most = top.value(QStringLiteral("maxRuns"));
    if (until.isUndefined() && most.isUndefined())
        return std::nullopt;
    SteadyRule rule;
    if (until.isUndefined()) {
        fail(QStringLiteral("\"maxRuns\" is given without \"untilSteady\""));
    } else if (until.isBool()) {
        rule.untilSteady = until.toBool();
    } else if (until.isDouble() && until.toDouble() >= MinSteadyThreshold &&
               until.toDouble() <= MaxSteadyThreshold) {
        rule.untilSteady = true;
        rule.thresholdPercent = until.toDouble();
    } else {
        fail(QStringLiteral("\"untilSteady\": %1 is neither true, false nor a spread in percent "
                            "from %2 to %3")
                 .arg(shown(until))
                 .arg(MinSteadyThreshold)
                 .arg(MaxSteadyThreshold));
    }
    if (!most.isUndefined()) {
        if (most.isDouble() && most.toDouble() == most.toInt() && most.toInt() >= 2 &&
            most.toInt() <= MaxSteadyRuns)
            rule.maxRuns = most.toInt();
        else
            fail(QStringLiteral("\"maxRuns\": %1 is not a whole number from 2 to %2")
                     .arg(shown(most))
                     .arg(MaxSteadyRuns));
    }
    return rule;
}

// The file's top level: the JSON object, its two paths and its list of jobs; nothing when
// the file has no list of jobs to read.
std::optional<QJsonArray> readTopLevel(const QByteArray &json, QueueFile &queue,
                                       const std::function<void(const QString &)> &fail)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(QStringLiteral("%1: malformed JSON: %2")
                 .arg(parseErrorPlace(json, parseError.offset), parseError.errorString()));
        return std::nullopt;
    }
    if (!document.isObject()) {
        fail(QStringLiteral("the file is not a JSON object with a \"jobs\" list"));
        return std::nullopt;
    }
    const QJsonObject top = document.object();
    for (auto it = top.begin(); it != top.end(); ++it) {
        const QString key = it.key();
        if (key == factsOf(GameFolder::Crysis).pathKey ||
            key == factsOf(GameFolder::Warhead).pathKey) {
            if (!it.value().isString())
                fail(QStringLiteral("\"%1\": %2 is not a text").arg(key, shown(it.value())));
        } else if (key == QLatin1String("rounds")) {
            const QJsonValue rounds = it.value();
            if (rounds.isDouble() && rounds.toDouble() == rounds.toInt() && rounds.toInt() >= 1 &&
                rounds.toInt() <= MaxQueueRounds)
                queue.rounds = rounds.toInt();
            else
                fail(QStringLiteral("\"rounds\": %1 is not a whole number from 1 to %2")
                         .arg(shown(rounds))
                         .arg(MaxQueueRounds));
        } else if (key != QLatin1String("jobs") && key != QLatin1String("untilSteady") &&
                   key != QLatin1String("maxRuns")) {
            fail(QStringLiteral("unknown key \"%1\"; the file takes \"crysisPath\", "
                                "\"crysisWarheadPath\", \"untilSteady\", \"maxRuns\", "
                                "\"rounds\" and \"jobs\"")
                     .arg(key));
        }
    }
    queue.steady = steadyRuleOf(top, fail);
    queue.crysisPath = top.value(factsOf(GameFolder::Crysis).pathKey).toString();
    queue.crysisWarheadPath = top.value(factsOf(GameFolder::Warhead).pathKey).toString();
    if (!top.value(QStringLiteral("jobs")).isArray()) {
        fail(QStringLiteral("\"jobs\" is missing or not a list of jobs"));
        return std::nullopt;
    }
    return top.value(QStringLiteral("jobs")).toArray();
}

// "variantEnvironment": a list of NAME=value lines is one set, a list of such lists one set
// each, a single line a set of one; [] is the empty set (no lines). Each set is a list.
QJsonArray environmentSets(const QJsonValue &value, const QString &name, QStringList *errors)
{
    const auto isLines = [](const QJsonValue &item) {
        if (!item.isArray())
            return false;
        const QJsonArray lines = item.toArray();
        return std::all_of(lines.begin(), lines.end(),
                           [](const QJsonValue &line) { return line.isString(); });
    };
    QJsonArray sets;
    if (value.isString())
        sets << QJsonArray{value};
    else if (isLines(value))
        sets << value;
    else if (value.isArray() && !value.toArray().isEmpty() &&
             std::all_of(value.toArray().begin(), value.toArray().end(), isLines))
        sets = value.toArray();
    else
        errors->append(name + QStringLiteral("\"%1\": %2 is neither a list of NAME=value lines "
                                             "nor a list of such lists")
                                  .arg(VariantEnvironmentKey, shown(value)));
    for (const QJsonValue &set : std::as_const(sets)) {
        for (const QJsonValue &line : set.toArray()) {
            if (!isEnvironmentLine(line.toString()))
                errors->append(name + QStringLiteral("\"%1\": \"%2\" is not a NAME=value line")
                                          .arg(VariantEnvironmentKey, line.toString()));
        }
    }
    return sets.isEmpty() ? QJsonArray{QJsonArray{}} : sets;
}

// One job's keys and their lists. fileOrder: the keys as the file gives them, when known.
JobLists jobLists(const QJsonValue &job, int number, QStringList fileOrder)
{
    JobLists lists;
    lists.name = QStringLiteral("job %1: ").arg(number);
    if (!job.isObject()) {
        lists.errors << lists.name + QStringLiteral("%1 is not a job ({...})").arg(shown(job));
        lists.expandable = false;
        return lists;
    }
    const QJsonObject object = job.toObject();
    if (fileOrder.size() != object.size() ||
        !std::is_permutation(fileOrder.begin(), fileOrder.end(), object.keys().begin()))
        fileOrder = object.keys();
    static const QStringList known = queueFileKeys();
    for (const QString &key : std::as_const(fileOrder)) {
        if (!known.contains(key)) {
            lists.errors << lists.name + QStringLiteral("unknown key \"%1\"").arg(key);
            continue;
        }
        const QJsonValue value = object.value(key);
        if (key == VariantEnvironmentKey) {
            lists.lists << qMakePair(key, environmentSets(value, lists.name, &lists.errors));
            continue;
        }
        const QJsonArray values = value.isArray() ? value.toArray() : QJsonArray{value};
        if (values.isEmpty()) {
            lists.errors << lists.name + QStringLiteral("\"%1\": an empty list").arg(key);
            lists.expandable = false;
        }
        for (const QJsonValue &item : values) {
            if (item.isArray() || item.isObject() || item.isNull()) {
                lists.errors << lists.name + QStringLiteral("\"%1\": %2 is not a single value")
                                                 .arg(key, shown(item));
                lists.expandable = false;
            }
        }
        lists.lists << qMakePair(key, values);
    }
    // The variant keys change fastest, so that the variants of one setting run back to back.
    std::stable_sort(lists.lists.begin(), lists.lists.end(), [](const auto &a, const auto &b) {
        return variantKeys().indexOf(a.first) < variantKeys().indexOf(b.first);
    });
    return lists;
}

// Every combination of a job's lists, the last key changing fastest, each applied to the
// form the job before left; form becomes the last combination's. Returns the errors.
QStringList expandJob(const JobLists &job, Form &form, QList<BenchmarkJob> *expanded)
{
    const auto &lists = job.lists;
    QList<int> at(lists.size(), 0);
    QStringList errors;
    Form last = form;
    for (;;) {
        QList<KeyValue> combination;
        for (int k = 0; k < lists.size(); ++k)
            combination << qMakePair(lists.at(k).first, lists.at(k).second.at(at.at(k)));
        Form next = form;
        QStringList combinationErrors;
        applyKeys(next, combination, &combinationErrors);
        errors << combinationErrors;
        if (combinationErrors.isEmpty())
            expanded->append(jobFromForm(next));
        last = next;
        int k = int(lists.size()) - 1;
        while (k >= 0 && ++at[k] == lists.at(k).second.size()) {
            at[k] = 0;
            --k;
        }
        if (k < 0)
            break;
    }
    errors.removeDuplicates();
    for (QString &error : errors)
        error.prepend(job.name);
    form = last;
    return errors;
}

// The jobs one job of the file makes: the product of its lists' sizes (none when its lists
// cannot be expanded).
JobCount jobsOf(const JobLists &job)
{
    JobCount count(job.expandable ? 1 : 0);
    for (const auto &list : job.lists)
        count.multiply(quint32(list.second.size()));
    return count;
}

// "job N: COUNT jobs from "key" (n) x "key" (n) ...": the keys whose lists multiply to them.
QString multipliedLists(const JobLists &job, const JobCount &count)
{
    QStringList factors;
    for (const auto &[key, values] : job.lists) {
        if (values.size() > 1)
            factors << QStringLiteral("\"%1\" (%2)").arg(key).arg(values.size());
    }
    return job.name + QStringLiteral("%1 jobs from the lists of %2")
                          .arg(count.toString(), factors.join(QStringLiteral(" x ")));
}

// When the jobs of the file pass maxJobs: why, as the lines of an error (the count, and the
// first jobs whose lists multiply); nothing otherwise. No job is built to count them.
QStringList countRefusal(const QList<JobLists> &jobs, int rounds, quint64 maxJobs)
{
    constexpr int ShownJobs = 5;
    JobCount total;
    QList<QPair<const JobLists *, JobCount>> listed;
    for (const JobLists &job : jobs) {
        const JobCount count = jobsOf(job);
        total.add(count);
        if (job.expandable && !count.isOne())
            listed << qMakePair(&job, count);
    }
    JobCount all = total;
    all.multiply(quint32(rounds));
    if (!all.exceeds(maxJobs))
        return {};
    QStringList lines{QStringLiteral("the file would make %1 jobs, more than the limit of %2")
                          .arg(all.toString())
                          .arg(maxJobs)};
    if (rounds > 1)
        lines.last() += QStringLiteral(" (%1 rounds of %2)").arg(rounds).arg(total.toString());
    for (int i = 0; i < listed.size() && i < ShownJobs; ++i)
        lines << multipliedLists(*listed.at(i).first, listed.at(i).second);
    if (listed.size() > ShownJobs)
        lines << QStringLiteral("and %1 more jobs with lists").arg(listed.size() - ShownJobs);
    return lines;
}

} // namespace

QueueFile parseQueueFile(const QByteArray &json, const QString &fileName, const QVariantMap &stored,
                         quint64 maxJobs, int rounds)
{
    QueueFile queue;
    const auto fail = [&](const QString &text) {
        queue.errors << fileName + QStringLiteral(": ") + text;
    };
    const std::optional<QJsonArray> jobs = readTopLevel(json, queue, fail);
    if (!jobs)
        return queue;
    if (rounds > 0)
        queue.rounds = rounds;
    // Job n is the object after the top level and the jobs before it, when none of them held
    // a nested object (which is an error of its own anyway).
    const QList<QStringList> fileOrder = keysInFileOrder(json);
    QList<JobLists> lists;
    for (int n = 0; n < jobs->size(); ++n)
        lists << jobLists(jobs->at(n), n + 1, fileOrder.value(n + 1));
    // Counted first: a file that would pass the limit says so, with the other errors its jobs
    // show before they are expanded, and builds nothing.
    const QStringList refusal = countRefusal(lists, queue.rounds, maxJobs);
    if (!refusal.isEmpty()) {
        queue.overLimit = true;
        for (const QString &line : refusal)
            fail(line);
        for (const JobLists &job : std::as_const(lists)) {
            for (const QString &error : job.errors)
                fail(error);
        }
        return queue;
    }

    Form form = startingForm(stored);
    QList<BenchmarkJob> expanded;
    for (const JobLists &job : std::as_const(lists)) {
        for (const QString &error : job.errors)
            fail(error);
        if (!job.expandable)
            continue;
        for (const QString &error : expandJob(job, form, &expanded))
            fail(error);
    }
    if (queue.errors.isEmpty())
        queue.jobs = inRounds(expanded, queue.rounds);
    return queue;
}

QList<BenchmarkJob> inRounds(const QList<BenchmarkJob> &round, int rounds)
{
    QList<BenchmarkJob> jobs;
    jobs.reserve(round.size() * std::max(rounds, 1));
    for (int n = 0; n < std::max(rounds, 1); ++n)
        jobs << round;
    return jobs;
}

QString describeQueueJob(const BenchmarkJob &job)
{
    return describeJob(job, presets::antialiasModes().value(job.antialias));
}

QList<QueuedJob> queuedJobsOf(const QList<BenchmarkJob> &jobs)
{
    QList<QueuedJob> queued;
    queued.reserve(jobs.size());
    for (const BenchmarkJob &job : jobs) {
        QueuedJob one;
        one.job = job;
        one.description = describeQueueJob(job);
        queued.append(std::move(one));
    }
    return queued;
}
