#pragma once
// The two pictures of the temperature fall through an enclosure, without painting: the
// chart's points (ПостроитьГрафик) and the cross-section drawing's geometry
// (РисунокСлоев) for a composition and a size. Painting them on an image is
// calc/layer_picture_paint.h; the layer window and its report show what these give, so
// tests check numbers rather than pixels.

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

#include "layers/layer_composition.h"

// The chart "График падения t (схематично)".
inline const QString kLayerChartTitle = QStringLiteral("График падения t (схематично)");
inline const QString kLayerChartAxisTitle = QStringLiteral("Температура °C");

struct TLayerChartPoint {
    QString label;
    double value = 0;
};

// The chart's points in order: "tв" with tв; one per layer, labelled with the first ten
// characters of its name, valued with its room-side temperature; "tнп" with the outer
// surface temperature; then "tсмеж" with the adjacent space's temperature when the
// enclosure borders one, otherwise "tн" with the outside temperature.
std::vector<TLayerChartPoint> ПостроитьГрафик(const TLayersB& aLayers);
// A point's value mark: "0.##°C" with ",".
QString LayerChartMark(double aValue);

// A text of the drawing: its top-left corner, as the painter writes it.
struct TLayerDrawingText {
    QString text;
    QPoint at;
    bool bold = false;
};

// One layer's band: its rectangle (both edges inside), the layer's index in the
// composition and whether it is the silver one (the first and every other band; the
// others take the tooltip background).
struct TLayerBand {
    QRect rect;
    int rightEdge = 0;
    int layer = 0;
    bool silver = true;
};

// The geometry of the cross-section drawing. Empty (no picture) for no composition or
// one without layers.
struct TLayerDrawing {
    static constexpr int kMargin = 50; // m
    static constexpr int kBand = 20; // b

    bool empty = true;
    QSize size;
    double scale = 0; // mm per pixel
    std::vector<TLayerBand> bands;
    std::vector<QLine> dottedLines; // blue, dotted, at every right edge
    std::vector<QLine> axes; // blue, two pixels: the two axes and their arrow heads
    std::vector<TLayerDrawingText> numbers; // the layer numbers on the axis row
    // The red temperature line; empty when the first room-side temperature is 0.
    double deltaT = 0;
    std::vector<QPoint> temperatureLine;
    // "t, °C" (bold), the temperatures on the boundaries and the two summary lines.
    std::vector<TLayerDrawingText> texts;
};

// The size a text takes in the painter's font (bold or not).
using TLayerTextMeasure = std::function<QSize(const QString& aText, bool aBold)>;

// The drawing of aLayers at W × H pixels. aLayers may be nullptr.
TLayerDrawing РисунокСлоев(const TLayersB* aLayers, int W, int H, const TLayerTextMeasure& aMeasure);
