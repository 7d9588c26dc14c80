#include "layer_windows/layer_pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text_format.h"

using namespace zorvan;

namespace {

// Pixel counts far beyond any window: a thickness or temperature read from a damaged
// file never makes a coordinate that overflows.
constexpr double kMaxPixels = 1000000;

int Pixels(double aValue)
{
    if (!std::isfinite(aValue))
        return 0;
    return static_cast<int>(RoundHalfEven(std::clamp(aValue, -kMaxPixels, kMaxPixels)));
}

QString Degrees(double aValue)
{
    return Format(QStringLiteral(" %2.2f °C"), {aValue});
}

} // namespace

std::vector<TLayerChartPoint> ПостроитьГрафик(const TLayersB& aLayers)
{
    std::vector<TLayerChartPoint> points;
    points.push_back({QStringLiteral("tв"), aLayers.ТемперВнутр});
    for (int i = 0; i < aLayers.Count(); ++i) {
        const TLayer* layer = aLayers.Items(i);
        points.push_back({layer->Наименование.left(10), layer->ТемпНаПоверОтПомещ});
    }
    // The outer surface is "tнп", as on the drawing: "tн" is the outside air alone.
    points.push_back({QStringLiteral("tнп"), aLayers.ТемпНаПоверНаруж()});
    if (aLayers.ЕстьСмежноеПомещ())
        points.push_back({QStringLiteral("tсмеж"), aLayers.ТемперСмежного});
    else
        points.push_back({QStringLiteral("tн"), aLayers.ТемперНар});
    return points;
}

QString LayerChartMark(double aValue)
{
    return FormatFloat(QStringLiteral("0.##"), aValue) + QStringLiteral("°C");
}

TLayerDrawing РисунокСлоев(const TLayersB* aLayers, int W, int H, const TLayerTextMeasure& aMeasure)
{
    TLayerDrawing d;
    if (!aLayers || aLayers->Count() == 0)
        return d;
    d.empty = false;
    d.size = QSize(W, H);
    const int m = TLayerDrawing::kMargin;
    const int b = TLayerDrawing::kBand;
    const int axisY = H - 2 * b;

    // 1. The scale: millimetres per pixel over the width between the margins.
    double sum = 0;
    for (int i = 0; i < aLayers->Count(); ++i)
        sum += aLayers->Items(i)->Толщина;
    d.scale = W - 2 * m < 11 ? 50.0 : sum / (W - 2 * m);
    if (!(d.scale >= 0.000001))
        d.scale = 0.1;

    // 2.-4. A band per layer thicker than 0.1 mm, at least 5 pixels wide, each starting
    // one pixel after the right edge before it; a dotted line at every right edge.
    int edge = m;
    for (int i = 0; i < aLayers->Count(); ++i) {
        const double thickness = aLayers->Items(i)->Толщина;
        if (!(thickness > 0.1))
            continue;
        const int width = std::max(Pixels(thickness / d.scale), 5);
        TLayerBand band;
        band.layer = i;
        band.silver = d.bands.size() % 2 == 0;
        band.rect = QRect(QPoint(edge + 1, 2 * b), QPoint(edge + width, H - b));
        edge += width;
        band.rightEdge = edge;
        d.bands.push_back(band);
        d.dottedLines.emplace_back(edge, b + b / 2, edge, H - b);
    }

    // 5. The axes with their arrow heads and the axis title.
    d.axes.emplace_back(m, b, m, H - b / 2);
    d.axes.emplace_back(m, b, m - 4, b + 5);
    d.axes.emplace_back(m, b, m + 4, b + 5);
    d.axes.emplace_back(m - 10, axisY, W - m + 10, axisY);
    d.axes.emplace_back(W - m + 10, axisY, W - m + 5, axisY - 4);
    d.axes.emplace_back(W - m + 10, axisY, W - m + 5, axisY + 4);
    const QString axisTitle = QStringLiteral("t, °C");
    d.texts.push_back({axisTitle, QPoint(m - aMeasure(axisTitle, true).width() - 5, b), true});

    // 6. The layer numbers on the axis row, each from the middle of its band.
    int previous = m;
    for (const TLayerBand& band : d.bands) {
        const QString number = QString::number(band.layer + 1);
        const QSize size = aMeasure(number, false);
        d.numbers.push_back({number, QPoint((previous + 1 + band.rightEdge) / 2, axisY + (b - size.height()) / 2)});
        previous = band.rightEdge;
    }

    // 7. The temperature line: each layer drops by its share of the fall over the height
    // between the top of the bands and the axis.
    const double first = aLayers->ТемпНаПоверОтПомещ();
    if (first == 0)
        return d;
    d.deltaT = first - aLayers->ТемпНаПоверНаруж();
    if (d.deltaT < 2)
        d.deltaT = 1;
    // Each boundary's temperature is written from its edge, moved right past the text
    // before it (thin layers put edges closer than a text is wide) and kept inside the
    // picture on the right.
    int textEnd = std::numeric_limits<int>::min();
    const auto boundaryText = [&](double aValue, int aEdge) {
        const QString text = Degrees(aValue);
        const int width = aMeasure(text, false).width();
        int x = std::max(aEdge, textEnd + 2);
        x = std::max(0, std::min(x, W - width - 2));
        d.texts.push_back({text, QPoint(x, b)});
        textEnd = x + width;
    };
    int y = 2 * b;
    d.temperatureLine.emplace_back(m, y);
    boundaryText(first, m);
    for (const TLayerBand& band : d.bands) {
        const TLayer* layer = aLayers->Items(band.layer);
        const double drop = (layer->ТемпНаПоверОтПомещ - layer->ТемпНаПоверОтУлицы) / d.deltaT * (axisY - 2 * b);
        y = std::min(y + Pixels(drop), axisY);
        d.temperatureLine.emplace_back(band.rightEdge, y);
        boundaryText(layer->ТемпНаПоверОтУлицы, band.rightEdge);
    }

    // 8. The air and surface temperatures on both sides.
    d.texts.push_back({Format(QStringLiteral("%s=%2.0f°С; %s=%2.2f°С;"),
                           {QStringLiteral("tв"), aLayers->ТемперВнутр, QStringLiteral("tвп"), first}),
        QPoint(0, 1)});
    const bool adjacent = aLayers->ЕстьСмежноеПомещ();
    const QString outside = Format(QStringLiteral("%s=%2.2f°С; %s=%2.0f°С;"),
        {QStringLiteral("tнп"), aLayers->ТемпНаПоверНаруж(), adjacent ? QStringLiteral("tсмеж") : QStringLiteral("tн"),
            adjacent ? aLayers->ТемперСмежного : aLayers->ТемперНар});
    // Right-aligned when wider than the 150 pixels it was given.
    const int outsideX = std::max(0, std::min(W - 150, W - aMeasure(outside, false).width() - 2));
    d.texts.push_back({outside, QPoint(outsideX, H - 18)});
    return d;
}
