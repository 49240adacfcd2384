/*
 * Turns ChartData into Qt Charts bar charts. fillBarChart rebuilds a chart's series and axes in
 * place, and buildBarChart makes a new chart with fixed styling and fills it. renderBarChart draws
 * a fresh chart into an image for printing, using a temporary scene each time.
 */
#include "qtbarchart.h"

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QValueAxis>

namespace {

// Scene pixels per millimetre of the printed chart and the oversampling of the image.
constexpr double kPixelsPerMm = 4;
// A print-out of 80 × 40 mm becomes a 320 × 160 scene and a 960 × 480 image.
constexpr int kOversampling = 3;

void styleSet(QBarSet *set, int index, bool colour)
{
    if (colour) {
        static const QColor colours[] = {QColor(0x2f, 0x5f, 0xb3), QColor(0xc8, 0x3a, 0x3a)};
        // Colours alternate by set index. In black and white, set 0 is solid and every later set
        // is hatched.
        set->setColor(colours[index % 2]);
        set->setBorderColor(Qt::black);
        return;
    }
    set->setPen(QPen(Qt::black, 1));
    set->setBrush(index == 0 ? QBrush(Qt::black) : QBrush(Qt::black, Qt::BDiagPattern));
}

} // namespace

void fillBarChart(QChart *chart, const ChartData &data, bool colour)
{
    // Qt deletes the series that removeAllSeries removes, but removeAxis only detaches an axis, so
    // each axis is deleted here; otherwise every refill would leave the old axes behind.
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto *series = new QBarSeries();
    int highest = 0;
    for (qsizetype i = 0; i < data.sets.size(); ++i) {
        // A set without a name gets an empty one.
        auto *set = new QBarSet(i < data.names.size() ? data.names[i] : QString());
        for (int value : data.sets[i]) {
            *set << value;
            highest = std::max(highest, value);
        }
        styleSet(set, int(i), colour);
        series->append(set);
    }
    chart->addSeries(series);
    auto *grades = new QBarCategoryAxis();
    grades->append({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                    QStringLiteral("5"), QStringLiteral("6")});
    chart->addAxis(grades, Qt::AlignBottom);
    series->attachAxis(grades);
    auto *counts = new QValueAxis();
    // The range is at least 0..1, so a chart with no data or only zeros still has a usable range.
    counts->setRange(0, std::max(1, highest));
    counts->setLabelFormat(QStringLiteral("%d"));
    // Up to 5, there is one tick per whole count: highest 3 gives ticks 0, 1, 2, 3. Above 5,
    // applyNiceNumbers picks rounded ticks and may widen the range.
    if (highest <= 5)
        counts->setTickCount(std::max(1, highest) + 1);
    else
        counts->applyNiceNumbers();
    chart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(counts);
    chart->legend()->setVisible(data.sets.size() > 1);
    chart->legend()->setAlignment(Qt::AlignRight);
}

QChart *buildBarChart(const ChartData &data, bool colour)
{
    auto *chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    fillBarChart(chart, data, colour);
    return chart;
}

QImage renderBarChart(const ChartData &data, QSizeF mm, bool colour)
{
    const QSizeF scene(mm.width() * kPixelsPerMm, mm.height() * kPixelsPerMm);
    QGraphicsScene graphics;
    QChart *chart = buildBarChart(data, colour);
    QFont font = chart->font();
    font.setPixelSize(9);
    chart->setFont(font);
    for (QAbstractAxis *axis : chart->axes())
        axis->setLabelsFont(font);
    chart->legend()->setFont(font);
    // The scene takes ownership of the chart and deletes it when the scene is destroyed at the end
    // of this function.
    graphics.addItem(chart);
    // The chart geometry and the scene rect match, so rendering into the three-times larger image
    // scales the chart, with its 9-pixel fonts, by 3.
    chart->setGeometry(QRectF(QPointF(0, 0), scene));
    graphics.setSceneRect(QRectF(QPointF(0, 0), scene));
    QImage image((scene * kOversampling).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    graphics.render(&painter, QRectF(QPointF(0, 0), image.size()), graphics.sceneRect());
    painter.end();
    return image;
}
