#include "queue/optiontable.h"

#include "queue/qualitysettings.h"

#include <algorithm>
#include <cmath>

#include <QHash>
#include <QRegularExpression>

namespace {

Option formRow(const QString &key, OptionType type, const QVariant &defaultValue,
               const QString &label, double minimum = 0, double maximum = 0)
{
    Option option;
    option.key = key;
    option.type = type;
    option.defaultValue = defaultValue;
    option.minimum = minimum;
    option.maximum = maximum;
    option.queueName = key; // a queue file's job names the form's boxes by their keys
    option.label = label;
    return option;
}

QList<Option> makeFormOptions()
{
    using T = OptionType;
    QList<Option> rows{
        formRow(QStringLiteral("sys_spec_global"), T::Box, 2, QStringLiteral("Overall Quality"))};
    for (const QualitySetting &setting : qualitySettingsByName())
        rows << formRow(setting.name, T::Box, 2, setting.label);
    rows << formRow(QStringLiteral("r_width"), T::Pixels, QStringLiteral("1920"),
                    QStringLiteral("Resolution"), 1, 99999)
         << formRow(QStringLiteral("r_height"), T::Pixels, QStringLiteral("1200"),
                    QStringLiteral("Resolution"), 1, 99999)
         << formRow(QStringLiteral("antialias"), T::Box, 0, QStringLiteral("AntiAliasing"))
         << formRow(QStringLiteral("demoloops"), T::Number, 2, QStringLiteral("Demo Runs (1-99)"),
                    1, 99)
         << formRow(QStringLiteral("timeofday"), T::Number, 9, QStringLiteral("Time of Day (0-24)"),
                    0, 24)
         << formRow(QStringLiteral("dxlevel"), T::Box, 1, QStringLiteral("DirectX"))
         << formRow(QStringLiteral("game"), T::Box, 0, QStringLiteral("Game"))
         << formRow(QStringLiteral("timedemo"), T::Box, 0, QStringLiteral("Timedemo"))
         << formRow(QStringLiteral("vsync"), T::Bool, false, QStringLiteral("Enable VSync"))
         << formRow(QStringLiteral("customcvars"), T::Text, QString(),
                    QStringLiteral("Custom CVars:"))
         << formRow(QStringLiteral("screenshotEveryX"), T::Bool, false,
                    QStringLiteral("Take Screenshot every X frames"))
         << formRow(QStringLiteral("screenshotOnX"), T::Bool, false,
                    QStringLiteral("Take Screenshot on frame X"))
         << formRow(QStringLiteral("screenshotNo"), T::Bool, true,
                    QStringLiteral("Take no Screenshots"))
         << formRow(QStringLiteral("screenshotFrameX"), T::Number, 100, QStringLiteral("X"), 1,
                    1000000);
    return rows;
}

QVariant inRange(const Option &option, double number)
{
    if (number >= option.minimum && number <= option.maximum)
        return number;
    if (option.outOfRange == OutOfRange::Nearest)
        return std::clamp(number, option.minimum, option.maximum);
    return {};
}

QVariant wholeNumber(const Option &option, const QVariant &stored)
{
    bool ok = false;
    const int number = stored.toInt(&ok);
    if (!ok)
        return {};
    const QVariant kept = inRange(option, number);
    return kept.isValid() ? QVariant(int(kept.toDouble())) : QVariant();
}

QVariant decimal(const Option &option, const QVariant &stored)
{
    bool ok = false;
    const double number = stored.toDouble(&ok);
    return ok && std::isfinite(number) ? inRange(option, number) : QVariant();
}

// Only digits reach the console line "r_width=...": anything else could end the line and add
// commands of its own.
QVariant pixels(const Option &option, const QVariant &stored)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString text = stored.toString();
    if (!digits.match(text).hasMatch())
        return {};
    const int number = text.toInt();
    return number >= option.minimum && number <= option.maximum ? QVariant(text) : QVariant();
}

QStringList environmentLines(const QVariant &stored)
{
    QStringList good;
    for (const QString &line : stored.toStringList()) {
        if (isEnvironmentLine(line))
            good << line;
    }
    return good;
}

} // namespace

const QList<Option> &formOptions()
{
    static const QList<Option> rows = makeFormOptions();
    return rows;
}

const Option *formOption(const QString &key)
{
    static const QHash<QString, const Option *> byKey = [] {
        QHash<QString, const Option *> index;
        for (const Option &option : formOptions())
            index.insert(option.key, &option);
        return index;
    }();
    return byKey.value(key);
}

QStringList formKeyNames()
{
    QStringList names;
    for (const Option &option : formOptions())
        names << option.key;
    return names;
}

bool isEnvironmentLine(const QString &line)
{
    const int equals = line.indexOf(QLatin1Char('='));
    const QStringView name = QStringView(line).left(std::max(equals, 0));
    return equals > 0 && !line.contains(QChar(u'\0')) &&
           std::none_of(name.begin(), name.end(), [](QChar c) { return c.isSpace(); });
}

QVariant acceptedValue(const Option &option, const QVariant &stored)
{
    if (!stored.isValid())
        return {};
    switch (option.type) {
    case OptionType::Box: {
        bool ok = false;
        const int index = stored.toInt(&ok);
        return ok && index >= 0 ? QVariant(index) : QVariant();
    }
    case OptionType::Bool:
        return stored.canConvert<bool>() ? QVariant(stored.toBool()) : QVariant();
    case OptionType::Number:
        return wholeNumber(option, stored);
    case OptionType::Decimal:
        return decimal(option, stored);
    case OptionType::Pixels:
        return pixels(option, stored);
    case OptionType::Text:
        return stored.toString();
    case OptionType::Command:
        return stored.toString().trimmed().isEmpty() ? QVariant() : QVariant(stored.toString());
    case OptionType::Environment:
        return environmentLines(stored);
    case OptionType::Choice:
        return option.choices.contains(stored.toString()) ? QVariant(stored.toString())
                                                          : QVariant();
    }
    return {};
}

QVariant valueOrDefault(const Option &option, const QVariant &stored)
{
    const QVariant value = acceptedValue(option, stored);
    return value.isValid() ? value : option.defaultValue;
}
