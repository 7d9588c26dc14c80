// The layer window's pictures as numbers: the chart's points and the cross-section
// drawing's scale, bands, edges, axes, labels and temperature line.
#include <QStringList>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "layer_windows/layer_pictures.h"

namespace {

// Every character 6 pixels wide (7 in bold), every line 10 high.
QSize Measure(const QString& aText, bool aBold)
{
    return QSize(static_cast<int>(aText.size()) * (aBold ? 7 : 6), 10);
}

// A layer with its boundary temperatures as a calculation leaves them.
void AddLayer(TLayersB& aLayers, const QString& aName, double aThickness, double aInside = 0, double aOutside = 0)
{
    TLayer* layer = aLayers.Add(aName, 0.5f, static_cast<float>(aThickness));
    layer->Толщина = aThickness;
    layer->ТемпНаПоверОтПомещ = aInside;
    layer->ТемпНаПоверОтУлицы = aOutside;
}

std::vector<int> Widths(const TLayerDrawing& aDrawing)
{
    std::vector<int> widths;
    for (const TLayerBand& band : aDrawing.bands)
        widths.push_back(band.rect.width());
    return widths;
}

const TLayerDrawingText* TextAt(const TLayerDrawing& aDrawing, QPoint aAt)
{
    for (const TLayerDrawingText& text : aDrawing.texts)
        if (text.at == aAt)
            return &text;
    return nullptr;
}

TEST(LayerDrawing, TwoLayerWallAtSixHundredPixels)
{
    TLayersB layers;
    layers.ТемперВнутр = 20;
    layers.ТемперНар = -26;
    AddLayer(layers, "Кирпич", 380, 18, 10);
    AddLayer(layers, "Минвата", 120, 10, -20);
    const TLayerDrawing d = РисунокСлоев(&layers, 600, 300, Measure);
    ASSERT_FALSE(d.empty);
    EXPECT_DOUBLE_EQ(d.scale, 1.0);
    ASSERT_EQ(Widths(d), (std::vector<int> {380, 120}));
    // Each band starts one pixel after the edge before it, from the top of the bands to
    // one band height above the bottom; silver first.
    EXPECT_EQ(d.bands[0].rect, QRect(QPoint(51, 40), QPoint(430, 280)));
    EXPECT_EQ(d.bands[1].rect, QRect(QPoint(431, 40), QPoint(550, 280)));
    EXPECT_EQ(d.bands[0].rightEdge, 430);
    EXPECT_EQ(d.bands[1].rightEdge, 550);
    EXPECT_TRUE(d.bands[0].silver);
    EXPECT_FALSE(d.bands[1].silver);
    EXPECT_EQ(d.dottedLines, (std::vector<QLine> {QLine(430, 30, 430, 280), QLine(550, 30, 550, 280)}));
    // The axes with their arrow heads.
    EXPECT_EQ(d.axes,
        (std::vector<QLine> {QLine(50, 20, 50, 290), QLine(50, 20, 46, 25), QLine(50, 20, 54, 25),
            QLine(40, 260, 560, 260), QLine(560, 260, 555, 256), QLine(560, 260, 555, 264)}));
    // The numbers from the middle of their bands, centred on the axis row.
    ASSERT_EQ(d.numbers.size(), 2u);
    EXPECT_EQ(d.numbers[0].text, "1");
    EXPECT_EQ(d.numbers[0].at, QPoint(240, 265));
    EXPECT_EQ(d.numbers[1].text, "2");
    EXPECT_EQ(d.numbers[1].at, QPoint(490, 265));

    // ΔT = 18 − (−20) = 38 over 220 pixels: drops of 46,3 and 173,7 pixels.
    EXPECT_DOUBLE_EQ(d.deltaT, 38);
    EXPECT_EQ(d.temperatureLine, (std::vector<QPoint> {{50, 40}, {430, 86}, {550, 260}}));
    const TLayerDrawingText* title = TextAt(d, QPoint(50 - 5 * 7 - 5, 20));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "t, °C");
    EXPECT_TRUE(title->bold);
    for (const auto& [at, text] :
        std::vector<std::pair<QPoint, QString>> {{{50, 20}, " 18,00 °C"}, {{430, 20}, " 10,00 °C"},
            {{538, 20}, " -20,00 °C"}, {{0, 1}, "tв=20°С; tвп=18,00°С;"}, {{450, 282}, "tнп=-20,00°С; tн=-26°С;"}}) {
        const TLayerDrawingText* found = TextAt(d, at);
        ASSERT_NE(found, nullptr) << text.toStdString();
        EXPECT_EQ(found->text, text);
    }
    // The last boundary's text (60 pixels) would run past the right edge at 550: it ends
    // two pixels inside the picture.
    for (const TLayerDrawingText& text : d.texts)
        EXPECT_LE(text.at.x() + 6 * text.text.size(), 598) << text.text.toStdString();
}

TEST(LayerDrawing, BoundaryTextsOfThinLayersDoNotOverlap)
{
    // A 10 mm plaster before 380 mm of brick: the plaster's edge lies a few pixels from
    // the axis, closer than the room-side text is wide.
    TLayersB layers;
    layers.ТемперВнутр = 20;
    for (const auto& [thickness, room, street] :
        std::vector<std::tuple<double, double, double>> {{10, 18.3, 18.1}, {380, 18.1, 2.0}, {100, -3.0, -26.49}}) {
        TLayer* layer = layers.Add(QStringLiteral("слой"), 0.5f, static_cast<float>(thickness));
        layer->ТемпНаПоверОтПомещ = room;
        layer->ТемпНаПоверОтУлицы = street;
    }
    const TLayerDrawing d = РисунокСлоев(&layers, 600, 300, Measure);
    std::vector<const TLayerDrawingText*> boundary;
    for (const TLayerDrawingText& text : d.texts)
        if (text.at.y() == 20 && !text.bold)
            boundary.push_back(&text);
    ASSERT_EQ(boundary.size(), 4u);
    for (std::size_t i = 1; i < boundary.size(); ++i)
        EXPECT_GE(boundary[i]->at.x(), boundary[i - 1]->at.x() + 6 * boundary[i - 1]->text.size())
            << boundary[i]->text.toStdString();
    EXPECT_EQ(boundary.back()->text, QStringLiteral(" -26,49 °C"));
    EXPECT_LE(boundary.back()->at.x() + 6 * boundary.back()->text.size(), 598);
}

TEST(LayerDrawing, ScaleAndBandWidths)
{
    struct Case {
        const char* what;
        std::vector<double> thicknesses;
        int width;
        double scale;
        std::vector<int> widths;
        std::vector<int> layers; // the layers that got a band
    };
    const Case cases[] = {
        {"half-pixel widths round to even", {25, 27, 348}, 300, 2.0, {12, 14, 174}, {0, 1, 2}},
        {"a thin layer gets 5 pixels, one of 0.1 mm or less none", {1, 0.05, 499}, 600, 500.05 / 500, {5, 499}, {0, 2}},
        {"too narrow for a scale: 50 mm per pixel", {380, 120}, 110, 50.0, {8, 5}, {0, 1}},
        {"no thickness at all: 0.1 mm per pixel and no bands", {0, 0}, 600, 0.1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLayersB layers;
        for (double thickness : c.thicknesses)
            AddLayer(layers, "Слой", thickness);
        const TLayerDrawing d = РисунокСлоев(&layers, c.width, 200, Measure);
        EXPECT_DOUBLE_EQ(d.scale, c.scale);
        EXPECT_EQ(Widths(d), c.widths);
        std::vector<int> banded;
        for (const TLayerBand& band : d.bands)
            banded.push_back(band.layer);
        EXPECT_EQ(banded, c.layers);
        // Without a temperature on the room side: no line and no temperatures.
        EXPECT_TRUE(d.temperatureLine.empty());
        EXPECT_EQ(d.texts.size(), 1u); // the axis title only
    }
}

TEST(LayerDrawing, FourLayerWallDropsBelowTwoDegreesAndStopsAtTheAxis)
{
    TLayersB layers;
    AddLayer(layers, "Штукатурка", 100, 2, 1.9);
    AddLayer(layers, "Плёнка", 0.05, 1.9, 1.9);
    AddLayer(layers, "Кирпич", 300, 1.9, 1.0);
    AddLayer(layers, "Облицовка", 1, 1.0, 0.5);
    const TLayerDrawing d = РисунокСлоев(&layers, 600, 200, Measure);
    EXPECT_EQ(Widths(d), (std::vector<int> {125, 374, 5}));
    ASSERT_EQ(d.numbers.size(), 3u);
    EXPECT_EQ(d.numbers[2].text, "4"); // the layers keep their numbers
    // ΔT = 2 − 0,5 = 1,5 is below 2 and counts as 1; the 120 pixels between the top of the
    // bands and the axis are the drop of one degree, and the line never goes below the axis.
    EXPECT_DOUBLE_EQ(d.deltaT, 1);
    EXPECT_EQ(d.temperatureLine, (std::vector<QPoint> {{50, 40}, {175, 52}, {549, 160}, {554, 160}}));

    // A first room-side temperature of 0: the bands and numbers, no line.
    layers.Items(0)->ТемпНаПоверОтПомещ = 0;
    const TLayerDrawing cold = РисунокСлоев(&layers, 600, 200, Measure);
    EXPECT_EQ(cold.bands.size(), 3u);
    EXPECT_EQ(cold.numbers.size(), 3u);
    EXPECT_TRUE(cold.temperatureLine.empty());
    EXPECT_EQ(cold.texts.size(), 1u);
}

TEST(LayerDrawing, NoPictureWithoutLayers)
{
    TLayersB layers;
    EXPECT_TRUE(РисунокСлоев(nullptr, 600, 300, Measure).empty);
    EXPECT_TRUE(РисунокСлоев(&layers, 600, 300, Measure).empty);
}

TEST(LayerChart, PointsInOrderEndingWithTheOutsideOrTheAdjacentSpace)
{
    TLayersB layers;
    layers.ТемперВнутр = 20;
    layers.ТемперНар = -26;
    layers.ТемперСмежного = 5;
    AddLayer(layers, "Кирпич керамический пустотелый", 380, 18.5, 10);
    AddLayer(layers, "Минвата", 120, 10, -24.25);
    const auto labels = [](const std::vector<TLayerChartPoint>& aPoints) {
        QStringList texts;
        for (const TLayerChartPoint& point : aPoints)
            texts << point.label + "=" + LayerChartMark(point.value);
        return texts;
    };
    layers.SetИмяОграждения(QStringLiteral("Стена наружная"));
    EXPECT_EQ(labels(ПостроитьГрафик(layers)),
        (QStringList {"tв=20°C", "Кирпич кер=18,5°C", "Минвата=10°C", "tнп=-24,25°C", "tн=-26°C"}));
    layers.SetИмяОграждения(QStringLiteral("Чердачные перекрытия или утепленная кровля, отпапливаемый подвал, лоджа"));
    ASSERT_TRUE(layers.ЕстьСмежноеПомещ());
    EXPECT_EQ(labels(ПостроитьГрафик(layers)),
        (QStringList {"tв=20°C", "Кирпич кер=18,5°C", "Минвата=10°C", "tнп=-24,25°C", "tсмеж=5°C"}));
}

} // namespace
