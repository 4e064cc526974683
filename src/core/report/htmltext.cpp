#include "report/htmltext.h"

#include <algorithm>

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool isNoncharacter(char32_t code)
{
    return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
}

} // namespace

QString htmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'&':
            out += QLatin1String("&amp;");
            continue;
        case u'<':
            out += QLatin1String("&lt;");
            continue;
        case u'>':
            out += QLatin1String("&gt;");
            continue;
        case u'"':
            out += QLatin1String("&quot;");
            continue;
        case u'\'':
            out += QLatin1String("&#39;");
            continue;
        case u'\t':
        case u'\n':
            out += c;
            continue;
        default:
            break;
        }
        if (unit < 0x20) {
            out += QChar(char16_t(0x2400 + unit)); // the control picture of the character
        } else if (unit == 0x7F) {
            out += QChar(char16_t(0x2421));
        } else if (unit >= 0x80 && unit <= 0x9F) {
            out += QChar(Replacement);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (isNoncharacter(code)) {
                out += QChar(Replacement);
            } else {
                out += c;
                out += text.at(i + 1);
            }
            ++i;
        } else if (c.isSurrogate() || isNoncharacter(unit)) {
            out += QChar(Replacement);
        } else {
            out += c;
        }
    }
    return out;
}

QString directionControlsShown(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), isDirectionControl))
        return text;
    QString shown;
    for (const QChar c : text) {
        if (isDirectionControl(c))
            shown += QStringLiteral("[U+") +
                     QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0') +
                     QLatin1Char(']');
        else
            shown += c;
    }
    return shown;
}
