#include "queue/queuekeys.h"

#include "queue/optiontable.h"
#include "queue/presets.h"
#include "queue/queuefile.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace queuekeys {

QStringList variantKeys()
{
    return {StartsWithKey, VariantWrapperKey, VariantEnvironmentKey};
}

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

QStringList boxItems(const QString &key, Game game)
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
    for (const Option &option : formOptions())
        form.insert(option.key, option.defaultValue);
    return form;
}

// A stored value in the form's terms, or an invalid QVariant when the key cannot take it.
QVariant fromStore(const Option &option, const QVariant &value, const Form &form)
{
    const QVariant accepted = acceptedValue(option, value);
    if (option.type != OptionType::Box || !accepted.isValid())
        return accepted;
    return accepted.toInt() < boxItems(option.key, gameOf(form)).size() ? accepted : QVariant();
}

QVariant boxValue(const QString &key, const QJsonValue &value, Game game, QString *error)
{
    const QStringList items = boxItems(key, game);
    if (value.isString() && items.contains(value.toString()))
        return items.indexOf(value.toString());
    if (value.isDouble() && value.toDouble() == value.toInt() && value.toInt() >= 0 &&
        value.toInt() < items.size())
        return value.toInt();
    if (key == TimedemoKey) {
        *error = QStringLiteral("%1 is not a timedemo of %2; it has %3")
                     .arg(shown(value), presets::games().value(int(game)), quoted(items));
    } else {
        *error = QStringLiteral("%1 is not one of %2 (or their index 0 to %3)")
                     .arg(shown(value), quoted(items))
                     .arg(items.size() - 1);
    }
    return {};
}

QVariant numberValue(const Option &spec, const QJsonValue &value, QString *error)
{
    if (!value.isDouble() || value.toDouble() != value.toInt()) {
        *error = QStringLiteral("%1 is not a whole number").arg(shown(value));
        return {};
    }
    if (value.toInt() < spec.minimum || value.toInt() > spec.maximum) {
        *error = QStringLiteral("%1 is out of its range %2 to %3")
                     .arg(value.toInt())
                     .arg(int(spec.minimum))
                     .arg(int(spec.maximum));
        return {};
    }
    return value.toInt();
}

QVariant pixelsValue(const Option &spec, const QJsonValue &value, QString *error)
{
    const QString text = value.isDouble() && value.toDouble() == value.toInt()
                             ? QString::number(value.toInt())
                             : value.toString();
    if ((value.isString() || value.isDouble()) && acceptedValue(spec, text).isValid())
        return text;
    *error = QStringLiteral("%1 is not a size in pixels from %2 to %3 such as \"1920\"")
                 .arg(shown(value))
                 .arg(int(spec.minimum))
                 .arg(int(spec.maximum));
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

Game gameOf(const Form &form)
{
    return gameOfIndex(form.value(GameKey).toInt()).value_or(Game::Crysis);
}

Form startingForm(const QVariantMap &stored)
{
    Form form = defaultForm();
    for (const Option &option : formOptions()) {
        if (!stored.contains(option.key))
            continue;
        const QVariant value = fromStore(option, stored.value(option.key), form);
        if (value.isValid())
            form.insert(option.key, value);
    }
    return form;
}

QVariant storedValue(const QString &key, const QJsonValue &value, Game game, QString *error)
{
    const Option *option = formOption(key);
    switch (option ? option->type : OptionType::Text) {
    case OptionType::Box:
        return boxValue(key, value, game, error);
    case OptionType::Bool:
        if (value.isBool())
            return value.toBool();
        *error = QStringLiteral("%1 is not true or false").arg(shown(value));
        return {};
    case OptionType::Number:
        return numberValue(*option, value, error);
    case OptionType::Pixels:
        return pixelsValue(*option, value, error);
    case OptionType::Text:
    case OptionType::Decimal:
    case OptionType::Command:
    case OptionType::Environment:
    case OptionType::Choice:
        break; // the form has none of the last four
    }
    return textValue(key, value, error);
}

} // namespace queuekeys

QStringList queueFileKeys()
{
    // The form's boxes, then the shorthand for both screen sizes.
    return formKeyNames() << queuekeys::ResolutionKey << queuekeys::variantKeys();
}
