#pragma once
// Painting the layer window's two pictures on an image: the cross-section drawing from
// its geometry (calc/layer_pictures.h) and the chart from its points. The window shows
// these images and the report takes them as its picture, so both show the same.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

#include "layer_windows/layer_pictures.h"

// The font the pictures write with: the given family at a fixed pixel size, so a
// picture looks the same on the screen and in the report.
QFont LayerPictureFont(const QFont& aBase = {});

// Measures texts in aFont as the painter of an image writes them.
TLayerTextMeasure LayerTextMeasure(const QFont& aFont);

// The drawing of aLayers at aSize (logical pixels) on a background of aBackground;
// aPixelRatio > 1 paints a sharper image of the same logical size (for print).
QImage MakeLayerDrawingImage(const TLayersB* aLayers, QSize aSize, const QColor& aBackground,
    const QFont& aFont = LayerPictureFont(), qreal aPixelRatio = 1);
// Paints ready geometry (its size is the image's logical size).
QImage PaintLayerDrawing(
    const TLayerDrawing& aDrawing, const QColor& aBackground, const QFont& aFont, qreal aPixelRatio = 1);

// The line chart "График падения t (схематично)" of the points at aSize: the title, the
// left axis titled "Температура °C", the points' labels below and each value marked
// "0.##°C".
QImage MakeLayerChartImage(const std::vector<TLayerChartPoint>& aPoints, QSize aSize,
    const QFont& aFont = LayerPictureFont(), qreal aPixelRatio = 1);

// The image as a "data:image/png;base64,…" address, for a report's <img>.
QString ImageDataUrl(const QImage& aImage);
