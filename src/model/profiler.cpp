/*
 * Times a phase by subtracting two millisecond tick readings, and hands out a profiler that
 * measures nothing.
 */
#include "model/profiler.h"

#include <chrono>

quint32 TickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<quint32>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void TProfileItem::Start()
{
    fStartTicks = TickCount();
}

void TProfileItem::Stop()
{
    fFinishTicks = TickCount();
    // Started at 4294967000 and stopped at 704, it gives 1000 ticks.
    fTotalTicks = fFinishTicks - fStartTicks; // unsigned: one wrap of the counter is absorbed
    fSeconds = fTotalTicks / 1000.0;
}

std::unique_ptr<TBaseProfiler> TProfilerFactory::CreateProfiler()
{
    return std::make_unique<TFakeProfiler>();
}
