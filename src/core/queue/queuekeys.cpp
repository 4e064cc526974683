#include "queue/queuekeys.h"

#include "queue/formkeys.h"
#include "queue/presets.h"
#include "queue/queuefile.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace queuekeys {

QStringList screenshotChoices()
{
    return {QStringLiteral("screenshotNo"), QStringLiteral("screenshotEveryX"),
            QStringLiteral("screenshotOnX")};
}

bool isSingleQuality(const QString &key)
{
    static const QStringList boxes = presets::singleQualityBoxes();
    return boxes.contains(key);
}

KeySpec specOf(const QString &key)
{
    static const QHash<QString, KeySpec> specs = {
        {GlobalKey, {Kind::Box}},
        {QStringLiteral("r_width"), {Kind::Pixels, 1, 99999}},
        {QStringLiteral("r_height"), {Kind::Pixels, 1, 99999}},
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

QStringList boxItems(const QString &key, int game)
{
    // Asked for every value of every job a file makes: the fixed lists are built once.
    static const QStringList overall = presets::qualityLevels() << presets::customQuality();
    static const QStringList levels = presets::qualityLevels();
    static const QStringList antialias = presets::antialiasModes();
    static const QStringList directX = presets::directXLevels();
    static const QStringList games = presets::games();
    if (key == GlobalKey)
        return overall;
    if (isSingleQuality(key))
        return levels;
    if (key == QLatin1String("antialias"))
        return antialias;
    if (key == QLatin1String("dxlevel"))
        return directX;
    if (key == GameKey)
        return games;
    return presets::timedemos(game);
}

// Only digits reach the console line "r_width=...": anything else could end the line and add
// commands of its own.
bool isPixels(const KeySpec &spec, const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return false;
    const int number = text.toInt();
    return number >= spec.minimum && number <= spec.maximum;
}

QString quoted(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << QLatin1Char('"') + text + QLatin1Char('"');
    return out.join(QStringLiteral(", "));
}

// A value as JSON writes it: a text in quotes, with its line breaks and other control
// characters escaped, so that a message about it shows it on one line and as it was written.
QString shown(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

namespace {

Form defaultForm()
{
    Form form;
    for (const FormKey &entry : formKeys())
        form.insert(entry.key, entry.defaultValue);
    return form;
}

// A stored value in the form's terms, or an invalid QVariant when the key cannot take it.
QVariant fromStore(const QString &key, const QVariant &value, const Form &form)
{
    const KeySpec spec = specOf(key);
    bool ok = false;
    switch (spec.kind) {
    case Kind::Box: {
        const int index = value.toInt(&ok);
        const int game = key == TimedemoKey ? form.value(GameKey).toInt() : 0;
        return ok && index >= 0 && index < boxItems(key, game).size() ? QVariant(index)
                                                                      : QVariant();
    }
    case Kind::Bool:
        return value.toBool();
    case Kind::Number: {
        const int number = value.toInt(&ok);
        return ok && number >= spec.minimum && number <= spec.maximum ? QVariant(number)
                                                                      : QVariant();
    }
    case Kind::Text:
        return value.toString();
    case Kind::Pixels:
        return isPixels(spec, value.toString()) ? QVariant(value.toString()) : QVariant();
    }
    return {};
}

QVariant boxValue(const QString &key, const QJsonValue &value, int game, QString *error)
{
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

QVariant numberValue(const KeySpec &spec, const QJsonValue &value, QString *error)
{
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
}

QVariant pixelsValue(const KeySpec &spec, const QJsonValue &value, QString *error)
{
    const QString text = value.isDouble() && value.toDouble() == value.toInt()
                             ? QString::number(value.toInt())
                             : value.toString();
    if ((value.isString() || value.isDouble()) && isPixels(spec, text))
        return text;
    *error = QStringLiteral("%1 is not a size in pixels from %2 to %3 such as \"1920\"")
                 .arg(shown(value))
                 .arg(spec.minimum)
                 .arg(spec.maximum);
    return {};
}

QVariant textValue(const QString &key, const QJsonValue &value, QString *error)
{
    if (value.isString())
        return value.toString();
    if (key != QLatin1String("customcvars") && value.isDouble() &&
        value.toDouble() == value.toInt() && value.toInt() > 0)
        return QString::number(value.toInt());
    *error = QStringLiteral("%1 is not a text").arg(shown(value));
    return {};
}

} // namespace

Form startingForm(const QVariantMap &stored)
{
    Form form = defaultForm();
    const QStringList keys = form.keys();
    for (const QString &key : keys) {
        if (!stored.contains(key))
            continue;
        const QVariant value = fromStore(key, stored.value(key), form);
        if (value.isValid())
            form.insert(key, value);
    }
    return form;
}

QVariant storedValue(const QString &key, const QJsonValue &value, int game, QString *error)
{
    const KeySpec spec = specOf(key);
    switch (spec.kind) {
    case Kind::Box:
        return boxValue(key, value, game, error);
    case Kind::Bool:
        if (value.isBool())
            return value.toBool();
        *error = QStringLiteral("%1 is not true or false").arg(shown(value));
        return {};
    case Kind::Number:
        return numberValue(spec, value, error);
    case Kind::Text:
        return textValue(key, value, error);
    case Kind::Pixels:
        return pixelsValue(spec, value, error);
    }
    return {};
}

} // namespace queuekeys

QStringList queueFileKeys()
{
    // The form's boxes, then the shorthand for both screen sizes.
    return formKeyNames() << queuekeys::ResolutionKey;
}
