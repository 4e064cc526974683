// The runner's PNG chart: the chart's SVG painted without an SVG renderer. Every element the
// chart is made of must be painted, so that the picture shows what the SVG shows.
#include "chartpicture.h"
#include "report/resultschart.h"
#include "testenvironment.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

class TestChartPicture : public QObject
{
    Q_OBJECT
private slots:
    void everyElementIsPainted_data();
    void everyElementIsPainted();
};

namespace {

// The columns of the picture's row through a bar's middle that have the bar's colour.
int barPixels(const QImage &image, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixelColor(x, y) == QColor(0x46, 0x82, 0xb4);
    return count;
}

} // namespace

void TestChartPicture::everyElementIsPainted_data()
{
    QTest::addColumn<QList<ChartBar>>("bars");
    ChartBar fast{QStringLiteral("Crysis - VeryHigh 1920x1080"), 60, 55, 64, std::nullopt, 3, false};
    ChartBar slow{QStringLiteral("Crysis - Low 1280x720 <&>"), 30, 28, 31, 33.0, 2, true};
    QTest::newRow("no finished job") << QList<ChartBar>{};
    QTest::newRow("one job") << QList<ChartBar>{fast};
    QTest::newRow("jobs with an earlier run's marker") << QList<ChartBar>{fast, slow};
}

void TestChartPicture::everyElementIsPainted()
{
    QFETCH(QList<ChartBar>, bars);
    const QString svg = resultsChartSvg(bars);
    const ChartPicture picture = paintChartSvg(svg);
    QVERIFY2(picture.unpainted.isEmpty(), qPrintable(picture.unpainted.join(QLatin1String(", "))));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("width=\"(\\d+)\" height=\"(\\d+)\"")).match(svg);
    QCOMPARE(picture.image.size(), QSize(size.captured(1).toInt(), size.captured(2).toInt()));
    // Each bar as long as its mean: the faster job's bar twice the slower one's.
    if (bars.size() == 2) {
        const int first = barPixels(picture.image, 48 + 44 / 2 + 8);
        const int second = barPixels(picture.image, 48 + 44 + 44 / 2 + 8);
        QVERIFY2(first > 0 && qAbs(first - 2 * second) < 8,
                 qPrintable(QStringLiteral("%1 and %2 pixels").arg(first).arg(second)));
    }
}

QUILLMARK_TEST_MAIN_WITH(QGuiApplication, TestChartPicture)
#include "test_chartpicture.moc"
