// The progress display of a whole-project calculation over its window.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "calc/calc_driver.h"
#include "calc/engine_doubles.h"
#include "calc/ui/progress_window.h"

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(ProgressWindow, OpensWithItsCaptionSizeAndEmptyBars)
{
    TfrmProgressRaschFormZorvanStrategy strategy;
    TfrmProgressRaschForm* form = strategy.Window();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), U("Расчёт ..."));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->size(), QSize(374, 123));
    EXPECT_EQ(form->lblPom->text(), U("Пом."));
    EXPECT_EQ(form->prgPom->value(), 0);
    EXPECT_EQ(form->prgPom->maximum(), 100);
    EXPECT_EQ(form->prgOgr->text(), U("0%"));
}

TEST(ProgressWindow, BarsFollowTheCalculation)
{
    TfrmProgressRaschFormZorvanStrategy strategy;
    TfrmProgressRaschForm* form = strategy.Window();

    strategy.SetPomProgressBar(3);
    strategy.SetPomCaption(U("Этаж 1 пом: Кухня"));
    strategy.AddPomProgressBar();
    strategy.SetOgrProgressBar(4);
    strategy.SetOgrCaption(U("Стена наружная"));
    strategy.AddOgrProgressBar();
    strategy.AddOgrProgressBar();
    strategy.AddOgrProgressBar();

    strategy.PaintNow();
    EXPECT_EQ(form->lblPom->text(), U("Этаж 1 пом: Кухня"));
    EXPECT_EQ(form->lblOgr->text(), U("Стена наружная"));
    EXPECT_EQ(form->prgPom->maximum(), 3);
    EXPECT_EQ(form->prgPom->value(), 1);
    EXPECT_EQ(form->prgPom->text(), U("33%"));
    EXPECT_EQ(form->prgOgr->maximum(), 4);
    EXPECT_EQ(form->prgOgr->value(), 3);
    EXPECT_EQ(form->prgOgr->text(), U("75%"));

    // The next room starts its enclosure bar from nothing; the room bar keeps going.
    strategy.SetPomCaption(U("Этаж 1 пом: Офис"));
    strategy.PaintNow();
    EXPECT_EQ(form->prgOgr->value(), 0);
    EXPECT_EQ(form->prgOgr->text(), U("0%"));
    strategy.AddPomProgressBar();
    strategy.PaintNow();
    EXPECT_EQ(form->prgPom->value(), 2);
    EXPECT_EQ(form->prgPom->text(), U("67%"));
}

TEST(ProgressWindow, BarStopsAtItsMaximum)
{
    TfrmProgressRaschFormZorvanStrategy strategy;
    TfrmProgressRaschForm* form = strategy.Window();
    strategy.SetOgrProgressBar(2);
    for (int i = 0; i < 5; ++i)
        strategy.AddOgrProgressBar();
    strategy.PaintNow();
    EXPECT_EQ(form->prgOgr->value(), 2);
    EXPECT_EQ(form->prgOgr->text(), U("100%"));
    // A smaller maximum pulls the position back with it.
    strategy.SetOgrProgressBar(1);
    strategy.PaintNow();
    EXPECT_EQ(form->prgOgr->value(), 1);
    // A room without enclosures: the bar empties and stays empty.
    strategy.SetOgrProgressBar(0);
    strategy.AddOgrProgressBar();
    strategy.PaintNow();
    EXPECT_EQ(form->prgOgr->maximum(), 0);
    EXPECT_EQ(form->prgOgr->value(), 0);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* aWidget) { aWidget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST(ProgressWindow, PaintsOnlyWhenAPercentageChangedAfterTheInterval)
{
    TfrmProgressRaschFormZorvanStrategy strategy;
    TfrmProgressRaschForm* form = strategy.Window();
    // Lets the window be exposed, so that a paint reaches it.
    QCoreApplication::processEvents();
    PaintCounter counter(form);
    const auto waitInterval = [] {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(TfrmProgressRaschFormZorvanStrategy::kPaintIntervalMs + 10));
    };

    strategy.SetPomProgressBar(2);
    strategy.AddPomProgressBar(); // the first step paints at once
    strategy.SetOgrProgressBar(1000);
    strategy.AddOgrProgressBar();
    const int first = counter.paints;
    ASSERT_GT(first, 0);

    // The interval has passed, but the percentages read as before: no paint.
    waitInterval();
    strategy.AddOgrProgressBar();
    EXPECT_EQ(counter.paints, first);
    EXPECT_EQ(strategy.OgrBar().Position, 2);

    // A new percentage after the interval paints.
    for (int i = 0; i < 8; ++i)
        strategy.AddOgrProgressBar();
    EXPECT_EQ(form->prgOgr->text(), U("1%"));
    const int second = counter.paints;
    EXPECT_GT(second, first);

    // Within the interval a new percentage waits; the display's bar follows every step,
    // the window keeps what it painted.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 10; ++i)
        strategy.AddOgrProgressBar();
    const int later = counter.paints;
    const bool quick = clock.elapsed() < TfrmProgressRaschFormZorvanStrategy::kPaintIntervalMs;
    EXPECT_EQ(strategy.OgrBar().Position, 20);
    EXPECT_EQ(strategy.OgrBar().Text(), U("2%"));
    if (quick) {
        EXPECT_EQ(later, second);
        EXPECT_LT(form->prgOgr->value(), 20);
        EXPECT_EQ(form->prgOgr->text(), U("1%"));
    }
}

TEST(ProgressWindow, WidgetsWaitForThePaintThenShowTheLatest)
{
    TfrmProgressRaschFormZorvanStrategy strategy;
    TfrmProgressRaschForm* form = strategy.Window();
    strategy.SetPomProgressBar(300);
    strategy.SetPomCaption(U("Этаж 1 пом: Кухня"));
    strategy.AddPomProgressBar(); // paints at once
    EXPECT_EQ(form->lblPom->text(), U("Этаж 1 пом: Кухня"));

    // Rooms without enclosures, one after the other within the interval: the display
    // follows, the widgets keep what was painted.
    QElapsedTimer clock;
    clock.start();
    strategy.SetPomCaption(U("Этаж 1 пом: Кладовая"));
    strategy.AddPomProgressBar();
    strategy.SetOgrCaption(U("Стена &lt;наружная&gt;"));
    strategy.SetPomCaption(U("Этаж 1 пом: Офис &amp; склад"));
    strategy.AddPomProgressBar();
    EXPECT_EQ(strategy.PomCaption(), U("Этаж 1 пом: Офис &amp; склад"));
    EXPECT_EQ(strategy.OgrCaption(), U("Стена &lt;наружная&gt;"));
    EXPECT_EQ(strategy.PomBar().Position, 3);
    if (clock.elapsed() < TfrmProgressRaschFormZorvanStrategy::kPaintIntervalMs) {
        EXPECT_EQ(form->lblPom->text(), U("Этаж 1 пом: Кухня"));
        EXPECT_EQ(form->lblOgr->text(), QString());
        EXPECT_EQ(form->prgPom->value(), 1);
    }

    // After the interval the next room's step alone paints, with the latest captions as
    // given (already escaped for the rich-text labels) and the room bar where it is.
    std::this_thread::sleep_for(std::chrono::milliseconds(TfrmProgressRaschFormZorvanStrategy::kPaintIntervalMs + 10));
    strategy.AddPomProgressBar();
    EXPECT_EQ(form->lblPom->text(), U("Этаж 1 пом: Офис &amp; склад"));
    EXPECT_EQ(form->lblOgr->text(), U("Стена &lt;наружная&gt;"));
    EXPECT_EQ(form->prgPom->maximum(), 300);
    EXPECT_EQ(form->prgPom->value(), 4);
    EXPECT_EQ(form->prgPom->text(), U("1%"));
}

TEST(ProgressWindow, WholeProjectRunMovesTheBars)
{
    // Keeps the last window the driver made, so its state can be read after the run.
    std::shared_ptr<TfrmProgressRaschFormZorvanStrategy> kept;
    SetCalcProgressFactory([&kept] {
        kept = std::make_shared<TfrmProgressRaschFormZorvanStrategy>();
        return kept;
    });
    zorvan::test::EngineWorld world;
    auto floor = world.floor("1", 0);
    auto wall = zorvan::test::EngineWorld::konstr("Стена наружная", 3.2, 0);
    auto office = zorvan::test::EngineWorld::room(floor, "1", "Офис", 20, 15);
    zorvan::test::EngineWorld::fencing(office, wall, 5, 3, "З");
    zorvan::test::EngineWorld::room(floor, "2", "Кладовая", 16, 4); // no enclosures
    auto kitchen = zorvan::test::EngineWorld::room(floor, "3", "Кухня", 18, 9);
    zorvan::test::EngineWorld::fencing(kitchen, wall, 3, 3, "С");
    zorvan::test::EngineWorld::fencing(kitchen, zorvan::test::EngineWorld::konstr("Окно", 0.54, 0), 1, 1, "С");

    world.calcBuilding();
    SetCalcProgressFactory(nullptr);

    ASSERT_NE(kept, nullptr);
    TfrmProgressRaschForm* form = kept->Window();
    kept->PaintNow();
    // Three rooms counted and calculated, the store room without enclosures too, so the
    // bar ends full; the last room's two enclosures both done.
    EXPECT_EQ(form->prgPom->maximum(), 3);
    EXPECT_EQ(form->prgPom->value(), 3);
    EXPECT_EQ(form->prgPom->text(), U("100%"));
    EXPECT_EQ(form->prgOgr->maximum(), 2);
    EXPECT_EQ(form->prgOgr->value(), 2);
    EXPECT_EQ(form->lblPom->text(), U("Этаж 1 пом: Кухня"));
    EXPECT_EQ(form->lblOgr->text(), U("Окно"));
}

} // namespace
