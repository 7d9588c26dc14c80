#pragma once
// Sums of one floor (or, for temperatures, of the whole building) over the rooms of one
// purpose and one building section: areas of windows and doors, the mean
// air-permeation resistance of windows and doors and the mean room temperature. Each
// result is computed in its constructor and read once by the caller.

#include <memory>
#include <vector>

#include "model/enumerations.h"
#include "model/model_interfaces.h"

// The floors of a project in order, as one passport calculation reads them. Making a
// floor's view walks all its rooms and their enclosures, and the calculation's loops
// ask for the floors dozens of times; the project does not change while it runs. So
// while a TЭтажиПрогона lives on this thread for a project, its floors are made once
// and handed out again; otherwise every call makes them afresh.
class TЭтажиПрогона {
public:
    explicit TЭтажиПрогона(const std::shared_ptr<IПроект>& aПроект);
    ~TЭтажиПрогона();
    TЭтажиПрогона(const TЭтажиПрогона&) = delete;
    TЭтажиПрогона& operator=(const TЭтажиПрогона&) = delete;

    static std::vector<std::shared_ptr<IЭтаж>> Этажи(const std::shared_ptr<IПроект>& aПроект);

private:
    static std::vector<std::shared_ptr<IЭтаж>> Прочитать(IПроект& aПроект);

    IПроект* fПроект = nullptr;
    std::vector<std::shared_ptr<IЭтаж>> fЭтажи;
    TЭтажиПрогона* fПредыдущий = nullptr;
};

class IРезультатОбсчетЭтажей {
public:
    virtual ~IРезультатОбсчетЭтажей() = default;
    virtual void SetResult(double aValue) = 0;
    virtual double GetResult() = 0;
};

class TРезультатОбсчетЭтажей : public IРезультатОбсчетЭтажей {
public:
    explicit TРезультатОбсчетЭтажей(std::shared_ptr<IZorvanAddToProtocol> aПротокол);

    void SetResult(double aValue) override { fResult = aValue; }
    double GetResult() override { return fResult; }

protected:
    // Writes aText when a sink was given.
    void ВПротокол(const QString& aText);

    std::shared_ptr<IZorvanAddToProtocol> fПротокол;
    double fResult = 0;
};

// Area of the enclosures of one kind in the rooms of one purpose and section, m².
class TРезультатОбсчетПлощадейПоПараметрам : public TРезультатОбсчетЭтажей {
public:
    TРезультатОбсчетПлощадейПоПараметрам(std::shared_ptr<IЭтаж> aЭтаж, TТипОграждения aТипОграждения,
        TТипНазначениеПомещения aТипНазначениеПомещения, int aНомерСекции,
        std::shared_ptr<IZorvanAddToProtocol> aПротокол);
};

// Mean air-permeation resistance of the enclosures of one kind on one floor.
class TРезультатОбсчетВоздухПроницПоПараметрам : public TРезультатОбсчетЭтажей {
public:
    TРезультатОбсчетВоздухПроницПоПараметрам(std::shared_ptr<IЭтаж> aЭтаж, TТипОграждения aТипОграждения,
        TТипНазначениеПомещения aТипНазначениеПомещения, int aНомерСекции,
        std::shared_ptr<IZorvanAddToProtocol> aПротокол);
};

// Mean room temperature of one purpose and section over the building's floors, °C.
class TРезультатОбсчётаСреднейТемпературыПомещПоПараметрам : public TРезультатОбсчетЭтажей {
public:
    TРезультатОбсчётаСреднейТемпературыПомещПоПараметрам(std::shared_ptr<IПроект> aПроект,
        TТипНазначениеПомещения aТипНазначениеПомещения, int aНомерСекции,
        std::shared_ptr<IZorvanAddToProtocol> aПротокол);
};

// Chooses the sum by the kind of calculation.
class TПодготовитьОбсчетЭтажей {
public:
    virtual ~TПодготовитьОбсчетЭтажей() = default;
    virtual std::shared_ptr<IРезультатОбсчетЭтажей> Посчитать(TТипРасчета aТипРасчета, std::shared_ptr<IПроект> aПроект,
        std::shared_ptr<IЭтаж> aЭтаж, TТипОграждения aТипОграждения, TТипНазначениеПомещения aТипНазначениеПомещения,
        int aНомерСекции, std::shared_ptr<IZorvanAddToProtocol> aПротокол) const = 0;
    void SomeOperation() const { }
};

class TОбсчетПоПараметрам : public TПодготовитьОбсчетЭтажей {
public:
    // трПлощадь and трСреднВоздухоПрониц sum aЭтаж; трСреднейТемператураПомещ works over
    // aПроект and ignores aЭтаж and aТипОграждения; any other kind gives nullptr.
    std::shared_ptr<IРезультатОбсчетЭтажей> Посчитать(TТипРасчета aТипРасчета, std::shared_ptr<IПроект> aПроект,
        std::shared_ptr<IЭтаж> aЭтаж, TТипОграждения aТипОграждения, TТипНазначениеПомещения aТипНазначениеПомещения,
        int aНомерСекции, std::shared_ptr<IZorvanAddToProtocol> aПротокол) const override;
};
