#include "comparisonmarks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const int ArrowSize = 12;

// A filled triangle, pointing up or down, drawn once.
QIcon drawArrow(bool up, const QColor &colour)
{
    QPixmap pixmap(ArrowSize, ArrowSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double low = ArrowSize - 1.5;
    const double high = 1.5;
    QPainterPath path;
    path.moveTo(ArrowSize / 2.0, up ? high : low);
    path.lineTo(ArrowSize - 1.0, up ? low : high);
    path.lineTo(1.0, up ? low : high);
    path.closeSubpath();
    painter.fillPath(path, colour);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon comparisonArrow(const Comparison &comparison)
{
    if (!comparison.valid)
        return QIcon();
    switch (comparison.verdict) {
    case Verdict::Faster: {
        static const QIcon up = drawArrow(true, QColor(30, 140, 50));
        return up;
    }
    case Verdict::Slower: {
        static const QIcon down = drawArrow(false, QColor(200, 30, 30));
        return down;
    }
    case Verdict::SameWithinNoise:
        break;
    }
    return QIcon();
}
