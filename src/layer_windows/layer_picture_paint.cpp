/*
 * Paints the picture of the layers and their value chart into in-memory images and encodes an
 * image as a PNG data URL. For the picture, a layout step first places all parts, using text sizes
 * from LayerTextMeasure, and PaintLayerDrawing then only draws what it is given. Both steps must
 * use the same font, or the texts no longer fit the places computed for them. Coordinates are
 * logical pixels throughout; NewImage alone deals with the pixel ratio.
 */
#include "layer_windows/layer_picture_paint.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

#include "platform/text_format.h"

namespace {

constexpr int kFontPixels = 11;

// Sizes below 1 are raised to 1 and a ratio of zero or less becomes 1, since QPainter cannot paint
// on an image without pixels.
QImage NewImage(QSize aSize, qreal aPixelRatio, const QColor& aBackground)
{
    const qreal ratio = aPixelRatio > 0 ? aPixelRatio : 1;
    QImage image(std::max(aSize.width(), 1) * ratio, std::max(aSize.height(), 1) * ratio, QImage::Format_RGB32);
    // From here on painters work in logical units: a size of 100 × 50 at ratio 2 has 200 × 100
    // pixels but is still drawn on as 100 × 50.
    image.setDevicePixelRatio(ratio);
    image.fill(aBackground);
    return image;
}

QColor TooltipBackground()
{
    // The palette belongs to a GUI application; a process running without one gets the fixed light
    // yellow.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::ToolTipBase);
    return QColor(255, 255, 220);
}

QFont Bold(QFont aFont)
{
    aFont.setBold(true);
    return aFont;
}

// Writes a text with its top-left corner at aAt.
void TextAt(QPainter& aPainter, const QPoint& aAt, const QString& aText)
{
    // drawText expects the baseline, so the ascent is added. It is taken from the painter's
    // current font, which must be set before the call.
    aPainter.drawText(QPoint(aAt.x(), aAt.y() + aPainter.fontMetrics().ascent()), aText);
}

} // namespace

QFont LayerPictureFont(const QFont& aBase)
{
    QFont font(aBase);
    font.setPixelSize(kFontPixels);
    return font;
}

// The returned function holds its own copy of the font and may outlive aFont. It gives the advance
// width and the full line height.
TLayerTextMeasure LayerTextMeasure(const QFont& aFont)
{
    // Measured on an image, where the painter writes.
    return [aFont](const QString& aText, bool aBold) {
        QImage device(1, 1, QImage::Format_RGB32);
        const QFontMetrics metrics(aBold ? Bold(aFont) : aFont, &device);
        return QSize(metrics.horizontalAdvance(aText), metrics.height());
    };
}

QImage PaintLayerDrawing(
    const TLayerDrawing& aDrawing, const QColor& aBackground, const QFont& aFont, qreal aPixelRatio)
{
    QImage image = NewImage(aDrawing.size, aPixelRatio, aBackground);
    // An empty drawing still yields an image of the requested size, filled with the background.
    if (aDrawing.empty)
        return image;
    QPainter painter(&image);
    painter.setFont(aFont);
    const QColor tooltip = TooltipBackground();
    // The painting order is the stacking order: bands lie at the bottom, then lines and numbers,
    // then the temperature curve, with the texts on top.
    for (const TLayerBand& band : aDrawing.bands)
        painter.fillRect(band.rect, band.silver ? QColor(192, 192, 192) : tooltip);
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    for (const QLine& line : aDrawing.dottedLines)
        painter.drawLine(line);
    painter.setPen(QPen(Qt::blue, 2));
    for (const QLine& line : aDrawing.axes)
        painter.drawLine(line);
    painter.setPen(Qt::black);
    for (const TLayerDrawingText& number : aDrawing.numbers)
        TextAt(painter, number.at, number.text);
    // A line needs two points. Smoothing is switched on for this slanted line only, so the
    // straight lines before it stay sharp.
    if (aDrawing.temperatureLine.size() > 1) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::red, 2));
        painter.drawPolyline(aDrawing.temperatureLine.data(), static_cast<int>(aDrawing.temperatureLine.size()));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    painter.setPen(Qt::black);
    for (const TLayerDrawingText& text : aDrawing.texts) {
        // Set for each text because a bold one would otherwise affect those after it.
        painter.setFont(text.bold ? Bold(aFont) : aFont);
        TextAt(painter, text.at, text.text);
    }
    return image;
}

QImage MakeLayerDrawingImage(
    const TLayersB* aLayers, QSize aSize, const QColor& aBackground, const QFont& aFont, qreal aPixelRatio)
{
    TLayerDrawing drawing = РисунокСлоев(aLayers, aSize.width(), aSize.height(), LayerTextMeasure(aFont));
    // The image takes the requested size, whatever size the layout has entered.
    drawing.size = aSize;
    return PaintLayerDrawing(drawing, aBackground, aFont, aPixelRatio);
}

QImage MakeLayerChartImage(
    const std::vector<TLayerChartPoint>& aPoints, QSize aSize, const QFont& aFont, qreal aPixelRatio)
{
    QImage image = NewImage(aSize, aPixelRatio, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(aFont, &image);
    const int W = aSize.width();
    const int H = aSize.height();

    // The title above, the axis title turned along the left edge.
    painter.setFont(Bold(aFont));
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 4, W, metrics.height() + 4), Qt::AlignHCenter | Qt::AlignTop, kLayerChartTitle);
    painter.setFont(aFont);
    painter.save();
    // After the turn by −90° the X axis runs up the left edge. A rectangle from −H/2 to H/2 around
    // the middle of that edge therefore spans the whole height and centres the title.
    painter.translate(4, H / 2);
    painter.rotate(-90);
    painter.drawText(QRect(-H / 2, 0, H, metrics.height()), Qt::AlignCenter, kLayerChartAxisTitle);
    painter.restore();

    // The titles are already drawn, so a chart without points shows them alone.
    if (aPoints.empty())
        return image;
    double low = aPoints.front().value;
    double high = low;
    for (const TLayerChartPoint& point : aPoints) {
        if (!std::isfinite(point.value))
            continue;
        low = std::min(low, point.value);
        high = std::max(high, point.value);
    }
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0;
        high = 1;
    }
    // Round ticks (1, 2 or 5 times a power of ten) around the values.
    const double rough = std::max(high - low, 1.0) / 5;
    // Picks the first step not below a fifth of the range. Values from 3 to 21 give rough = 3.6
    // and power = 1, so the step is 5 and the axis runs from 0 to 25 with 5 intervals.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double tickStep = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) {
            tickStep = factor * power;
            break;
        }
    low = std::floor(low / tickStep) * tickStep;
    high = std::ceil(high / tickStep) * tickStep;
    // When all values are 0, both bounds are 0 and yOf would divide by zero; one step is added on
    // top.
    if (high - low < tickStep / 2)
        high = low + tickStep;
    // Rounded, not truncated, because the quotient of two doubles can fall just below the whole
    // number.
    const int ticks = std::clamp(static_cast<int>(std::lround((high - low) / tickStep)), 1, 50);

    // The wider of the two outermost labels sets the left margin. The range is taken as at least
    // 1, so steps are no smaller than 0.2 and one decimal is enough.
    const int tickWidth = std::max(metrics.horizontalAdvance(zorvan::FormatFloat(QStringLiteral("0.#"), low)),
        metrics.horizontalAdvance(zorvan::FormatFloat(QStringLiteral("0.#"), high)));
    // Leaves room at the left for the turned title and the tick labels, above for the title and
    // the value marks, and below for two rows of names.
    const QRect plot(QPoint(8 + metrics.height() + tickWidth + 6, 16 + 3 * metrics.height()),
        QPoint(W - 16, H - 8 - 2 * metrics.height()));
    if (plot.width() < 10 || plot.height() < 10)
        return image;
    const auto yOf = [&](double aValue) {
        // A value that is not finite is placed on the base line, so the curve keeps one point per
        // entry.
        const double value = std::isfinite(aValue) ? aValue : low;
        return plot.bottom() - (value - low) / (high - low) * plot.height();
    };

    // Value grid and ticks.
    for (int i = 0; i <= ticks; ++i) {
        // Computed from i instead of adding up steps, so rounding errors do not accumulate and the
        // last line falls on high.
        const double value = low + (high - low) * i / ticks;
        const double y = yOf(value);
        painter.setPen(QPen(QColor(210, 210, 210), 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        const QString tick = zorvan::FormatFloat(QStringLiteral("0.#"), value);
        painter.drawText(
            QRectF(plot.left() - tickWidth - 6, y - metrics.height() / 2.0, tickWidth + 2, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, tick);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // The points in the middles of equal slots, their labels below alternately on two
    // rows so that long names do not run into one another.
    const int count = static_cast<int>(aPoints.size());
    // With a plot 400 wide and 4 points each slot is 100, and the points sit at 50, 150, 250 and
    // 350 from the left.
    const double step = static_cast<double>(plot.width()) / count;
    QPolygonF line;
    for (int i = 0; i < count; ++i)
        line << QPointF(plot.left() + step * (i + 0.5), yOf(aPoints[i].value));
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.drawPolyline(line);
    painter.setBrush(QColor(200, 0, 0));
    for (const QPointF& point : line)
        painter.drawEllipse(point, 3, 3);
    painter.setBrush(Qt::NoBrush);
    // A second pass after the curve, so that the boxes and texts cover the line.
    for (int i = 0; i < count; ++i) {
        const QPointF& point = line[i];
        painter.setPen(Qt::black);
        const QString label = aPoints[i].label;
        const int labelWidth = metrics.horizontalAdvance(label);
        const double labelY = plot.bottom() + 4 + (i % 2) * metrics.height();
        painter.drawText(QPointF(point.x() - labelWidth / 2.0, labelY + metrics.ascent()), label);
        // The value mark in a framed box above the point.
        const QString mark = LayerChartMark(aPoints[i].value);
        const int markWidth = metrics.horizontalAdvance(mark) + 6;
        // The box ends 6 above the point's centre, which clears the circle of radius 3.
        QRectF box(point.x() - markWidth / 2.0, point.y() - metrics.height() - 8, markWidth, metrics.height() + 2);
        // Moves a box at the left or right edge inwards without changing its width.
        box.moveLeft(std::clamp(box.left(), 0.0, static_cast<double>(W - markWidth)));
        painter.setPen(QColor(120, 120, 120));
        painter.setBrush(QColor(255, 255, 225));
        painter.drawRect(box);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, mark);
    }
    return image;
}

QString ImageDataUrl(const QImage& aImage)
{
    QByteArray bytes;
    // The buffer writes into bytes without owning it, so bytes is declared first and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    aImage.save(&buffer, "PNG");
    // Base64 is pure ASCII, so fromLatin1 loses nothing. If no image data was written, only the
    // prefix is returned.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}
