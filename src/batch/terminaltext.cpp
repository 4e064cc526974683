#include "terminaltext.h"

QString visible(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\n' || code == u'\t' || (code >= 0x20 && code < 0x7f) ||
            (code > 0x9f && code != 0x2028 && code != 0x2029)) {
            out += c;
        } else if (code <= 0xff) {
            out += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}
