#pragma once
// Which temperature and which formula give the density of infiltration and
// ventilation air. Each rule keeps the text of its last formula for the protocol.

#include <QString>

#include <memory>

#include "model/model_interfaces.h"

class TТемпДляРасчетаПлотности : public IТемпДляРасчетаПлотностиStrategy {
public:
    TТемпДляРасчетаПлотности(double aТемператураНаруж, double aТемператураОтопПериод)
        : fТемператураНаруж(aТемператураНаруж)
        , fТемператураОтопПериод(aТемператураОтопПериод)
    {
    }

protected:
    double fТемператураНаруж;
    double fТемператураОтопПериод;
};

// The mean of the inside and the outside temperature.
class TТемпДляРасчетаПлотностиСредняя : public TТемпДляРасчетаПлотности {
public:
    using TТемпДляРасчетаПлотности::TТемпДляРасчетаПлотности;
    double Температура(double aТемпВнутр) override { return (aТемпВнутр + fТемператураНаруж) * 0.5; }
    QString Обозначение() override { return QStringLiteral("Средн.темп.возд."); }
};

class TТемпДляРасчетаПлотностиВнутр : public TТемпДляРасчетаПлотности {
public:
    using TТемпДляРасчетаПлотности::TТемпДляРасчетаПлотности;
    double Температура(double aТемпВнутр) override { return aТемпВнутр; }
    QString Обозначение() override { return QStringLiteral("tв"); }
};

class TТемпДляРасчетаПлотностиНаруж : public TТемпДляРасчетаПлотности {
public:
    using TТемпДляРасчетаПлотности::TТемпДляРасчетаПлотности;
    double Температура(double) override { return fТемператураНаруж; }
    QString Обозначение() override { return QStringLiteral("tн"); }
};

class TТемпДляРасчетаПлотностиОтопПериод : public TТемпДляРасчетаПлотности {
public:
    using TТемпДляРасчетаПлотности::TТемпДляРасчетаПлотности;
    double Температура(double) override { return fТемператураОтопПериод; }
    QString Обозначение() override { return QStringLiteral("tот"); }
};

// Density from the barometric pressure: 0.464 · p / 1.33 / (273 + t).
class TРасчетаПлотности : public IРасчетаПлотностиStrategy {
public:
    double Плотность(
        std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> aТемп, int aДавление, double aТемпВнутр) override;
    QString GetКоментарии() override { return FКоментарии; }

private:
    QString FКоментарии;
};

// Density by the ventilation norm: 353 / (273 + t); the pressure is not used.
class TРасчетаПлотностиПоСП60 : public IРасчетаПлотностиStrategy {
public:
    double Плотность(
        std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> aТемп, int aДавление, double aТемпВнутр) override;
    QString GetКоментарии() override { return FКоментарии; }

private:
    QString FКоментарии;
};

// The strategies the options choose: nullptr for a number outside the known ones.
std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> MakeТемпДляРасчетаПлотности(
    int aВариант, double aТемпНаруж, double aТемпОтопПериод);
std::shared_ptr<IРасчетаПлотностиStrategy> MakeРасчетаПлотности(int aВариант);

// The number of choices of each option; loading the options keeps values inside.
inline constexpr int kВариантовТемпДляПлотности = 4;
inline constexpr int kВариантовРасчетаПлотности = 2;
