#include "os/terminaltext.h"

namespace {

bool shows(char16_t code, bool keepLineFeeds)
{
    if (code == u'\n' || code == u'\t')
        return keepLineFeeds;
    return (code >= 0x20 && code < 0x7f) ||
           (code > 0x9f && code != 0x2028 && code != 0x2029 && !isDirectionControl(QChar(code)));
}

QString shown(const QString &text, bool keepLineFeeds)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (shows(code, keepLineFeeds))
            out += c;
        else if (code <= 0xff)
            out += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace

bool isDirectionControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

QString visible(const QString &text)
{
    return shown(text, true);
}

QString oneLine(const QString &text)
{
    return shown(text, false);
}
