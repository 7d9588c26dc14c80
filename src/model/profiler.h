#pragma once
// Named timing of calculation phases. The program ships a profiler that measures
// nothing, so the calls cost nothing; a measuring one can be put in its place.

#include <QString>

#include <memory>

class TProfileItem {
public:
    QString fName;
    quint32 fStartTicks = 0;
    quint32 fFinishTicks = 0;
    quint32 fTotalTicks = 0;
    double fSeconds = 0;

    void Start();
    void Stop();
};

class TBaseProfiler {
public:
    virtual ~TBaseProfiler() = default;
    virtual void Clear() = 0;
    virtual void Start(const QString& Name) = 0;
    virtual quint32 Finish(const QString& Name) = 0;
    virtual quint32 Max() = 0;
    virtual double MaxTime() = 0;
    virtual quint32 Total() = 0;
    virtual double TotalTime() = 0;
    virtual void Sort() = 0;
    virtual TProfileItem* TopItem() { return nullptr; }
};

class TFakeProfiler : public TBaseProfiler {
public:
    void Clear() override { }
    void Start(const QString&) override { }
    quint32 Finish(const QString&) override { return 0; }
    quint32 Max() override { return 0; }
    double MaxTime() override { return 0.0; }
    quint32 Total() override { return 0; }
    double TotalTime() override { return 0.0; }
    void Sort() override { }
};

class TProfilerFactory {
public:
    TProfilerFactory() = delete;
    static std::unique_ptr<TBaseProfiler> CreateProfiler();
};

// Milliseconds of a monotonic clock, wrapping at 2^32 like a tick counter.
quint32 TickCount();
