/*
 * A QPainter opened on the recorder gets its engine from paintEngine(), and the text items it lays
 * out reach drawTextItem, which appends them to the device's list. The engine keeps no drawing
 * state: transform and clip are read from the painter at the moment of each item. Items stay in
 * drawing order and add up across painters, so a fresh list needs a new recorder.
 */
#pragma once
// What a painter draws as text, recorded: every text item with the rectangle it takes in
// the device's coordinates (its advance, from ascent to descent) and the clip in force.
// Everything else drawn is ignored. For tests of what a delegate or a widget shows.
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTextItem>

#include <memory>

namespace zorvan::test {

struct TDrawnText {
    QString text;
    QRectF rect; // device coordinates
    QRectF clip; // device coordinates; empty without a clip
};

class TTextRecorder : public QPaintDevice {
public:
    TTextRecorder()
        : m_engine(std::make_unique<Engine>(*this))
    {
    }
    ~TTextRecorder() override = default;

    QPaintEngine* paintEngine() const override { return m_engine.get(); }
    const QList<TDrawnText>& Items() const { return m_items; }

protected:
    int metric(PaintDeviceMetric aMetric) const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Fonts sized in points are measured at this resolution, so text widths follow the primary
        // screen.
        const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
        switch (aMetric) {
        case PdmWidth:
        case PdmHeight: return 100000;
        case PdmWidthMM:
        // Pixels to millimetres in whole numbers, 25.4 mm to the inch: at 96 dpi, 25400000 / 960
        // gives 26458.
        case PdmHeightMM: return 100000 * 254 / (dpi * 10);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi;
        case PdmDevicePixelRatio: return 1;
        // Qt reads this metric in fixed point, so the bare scale factor means a ratio of 1.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming all features keeps QPainter from emulating transforms itself, so text arrives
        // in logical coordinates and drawTextItem has to map it.
        explicit Engine(TTextRecorder& aDevice)
            : QPaintEngine(AllFeatures)
            , m_device(aDevice)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        Type type() const override { return User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { }
        void drawPath(const QPainterPath&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override { }
        void drawRects(const QRectF*, int) override { }
        void drawRects(const QRect*, int) override { }
        void drawLines(const QLineF*, int) override { }
        void drawLines(const QLine*, int) override { }
        void drawEllipse(const QRectF&) override { }
        void drawPoints(const QPointF*, int) override { }
        void drawTextItem(const QPointF& aBaseline, const QTextItem& aItem) override
        {
            const QTransform transform = painter()->deviceTransform();
            // The item's position is its baseline, so the top lies one ascent higher: baseline y
            // 50, ascent 12 and descent 3 give a rectangle from 38 to 53.
            const QRectF local(
                aBaseline.x(), aBaseline.y() - aItem.ascent(), aItem.width(), aItem.ascent() + aItem.descent());
            TDrawnText drawn {aItem.text(), transform.mapRect(local), {}};
            // clipBoundingRect() is in logical coordinates, hence the same mapping; for a clip
            // that is no rectangle it gives the bounds.
            if (painter()->hasClipping())
                drawn.clip = transform.mapRect(painter()->clipBoundingRect());
            m_device.m_items.append(drawn);
        }

    private:
        TTextRecorder& m_device;
    };

    std::unique_ptr<Engine> m_engine;
    QList<TDrawnText> m_items;
};

} // namespace zorvan::test
