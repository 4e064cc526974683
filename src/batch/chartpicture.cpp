#include "chartpicture.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QXmlStreamReader>
#include <optional>

namespace {

double number(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    return attributes.value(name).toDouble();
}

QColor colour(const QXmlStreamAttributes &attributes, QLatin1String name, const QColor &fallback)
{
    if (!attributes.hasAttribute(name))
        return fallback;
    const QString value = attributes.value(name).toString();
    if (value == QLatin1String("none"))
        return Qt::transparent;
    const QColor parsed = QColor::fromString(value);
    return parsed.isValid() ? parsed : fallback;
}

QPen strokeOf(const QXmlStreamAttributes &attributes)
{
    QPen pen(colour(attributes, QLatin1String("stroke"), Qt::transparent));
    pen.setWidthF(attributes.hasAttribute(QLatin1String("stroke-width"))
                      ? number(attributes, QLatin1String("stroke-width"))
                      : 1.0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// A path's straight moves; other commands are reported and left out.
QPainterPath pathOf(const QString &data, QStringList &unpainted)
{
    QPainterPath path;
    QPointF at;
    QChar command;
    const QString spaced = QString(data).replace(QLatin1Char(','), QLatin1Char(' '));
    qsizetype i = 0;
    const auto readNumber = [&]() -> std::optional<double> {
        while (i < spaced.size() && spaced.at(i).isSpace())
            ++i;
        const qsizetype start = i;
        while (i < spaced.size() &&
               (spaced.at(i).isDigit() || spaced.at(i) == QLatin1Char('.') ||
                spaced.at(i) == QLatin1Char('-') || spaced.at(i) == QLatin1Char('+')))
            ++i;
        bool ok = false;
        const double value = spaced.mid(start, i - start).toDouble(&ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    };
    while (i < spaced.size()) {
        if (spaced.at(i).isSpace()) {
            ++i;
            continue;
        }
        if (spaced.at(i).isLetter())
            command = spaced.at(i++);
        const char c = command.toLatin1();
        if (c == 'M' || c == 'L') {
            const auto x = readNumber();
            const auto y = readNumber();
            if (!x || !y)
                break;
            at = QPointF(*x, *y);
            c == 'M' ? path.moveTo(at) : path.lineTo(at);
        } else if (c == 'H' || c == 'V') {
            const auto value = readNumber();
            if (!value)
                break;
            at = c == 'H' ? QPointF(*value, at.y()) : QPointF(at.x(), *value);
            path.lineTo(at);
        } else {
            unpainted << QStringLiteral("path command ") + command;
            break;
        }
    }
    return path;
}

struct TextStyle
{
    QStringList families;
    double size = 12;
};

void paintText(QPainter &painter, const QXmlStreamAttributes &attributes, const QString &content,
               const TextStyle &style)
{
    QFont font;
    font.setFamilies(style.families);
    font.setPixelSize(int(attributes.hasAttribute(QLatin1String("font-size"))
                              ? number(attributes, QLatin1String("font-size"))
                              : style.size));
    painter.setFont(font);
    painter.setPen(colour(attributes, QLatin1String("fill"), Qt::black));
    const double width = QFontMetricsF(font).horizontalAdvance(content);
    double x = number(attributes, QLatin1String("x"));
    const auto anchor = attributes.value(QLatin1String("text-anchor"));
    if (anchor == QLatin1String("end"))
        x -= width;
    else if (anchor == QLatin1String("middle"))
        x -= width / 2;
    painter.drawText(QPointF(x, number(attributes, QLatin1String("y"))), content);
}

void paintRect(QPainter &painter, const QXmlStreamAttributes &attributes, const QSizeF &canvas)
{
    const auto length = [&](QLatin1String name, double whole) {
        const auto value = attributes.value(name);
        return value.endsWith(QLatin1Char('%')) ? whole * value.chopped(1).toDouble() / 100
                                                : value.toDouble();
    };
    painter.fillRect(QRectF(number(attributes, QLatin1String("x")),
                            number(attributes, QLatin1String("y")),
                            length(QLatin1String("width"), canvas.width()),
                            length(QLatin1String("height"), canvas.height())),
                     colour(attributes, QLatin1String("fill"), Qt::black));
}

} // namespace

ChartPicture paintChartSvg(const QString &svg)
{
    ChartPicture picture;
    QXmlStreamReader xml(svg);
    QPainter painter;
    TextStyle style;
    QSizeF canvas;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const auto name = xml.name();
        if (name == QLatin1String("svg")) {
            canvas = QSizeF(number(attributes, QLatin1String("width")),
                            number(attributes, QLatin1String("height")));
            picture.image = QImage(canvas.toSize(), QImage::Format_ARGB32);
            picture.image.fill(Qt::white);
            painter.begin(&picture.image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            for (const QString &family :
                 attributes.value(QLatin1String("font-family")).toString().split(QLatin1Char(',')))
                style.families << family.trimmed();
            if (attributes.hasAttribute(QLatin1String("font-size")))
                style.size = number(attributes, QLatin1String("font-size"));
        } else if (!painter.isActive()) {
            picture.unpainted << name.toString();
        } else if (name == QLatin1String("rect")) {
            paintRect(painter, attributes, canvas);
        } else if (name == QLatin1String("line")) {
            painter.setPen(strokeOf(attributes));
            painter.drawLine(QPointF(number(attributes, QLatin1String("x1")),
                                     number(attributes, QLatin1String("y1"))),
                             QPointF(number(attributes, QLatin1String("x2")),
                                     number(attributes, QLatin1String("y2"))));
        } else if (name == QLatin1String("path")) {
            painter.setPen(strokeOf(attributes));
            painter.setBrush(colour(attributes, QLatin1String("fill"), Qt::transparent));
            painter.drawPath(
                pathOf(attributes.value(QLatin1String("d")).toString(), picture.unpainted));
        } else if (name == QLatin1String("text")) {
            paintText(painter, attributes, xml.readElementText(), style);
        } else {
            picture.unpainted << name.toString();
        }
    }
    if (painter.isActive())
        painter.end();
    return picture;
}

QByteArray chartPng(const QString &svg)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    paintChartSvg(svg).image.save(&buffer, "PNG");
    return png;
}
