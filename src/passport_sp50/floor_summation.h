#pragma once
// Sums of one floor (or, for temperatures, of the whole building) over the rooms of one
// purpose and one building section: areas of windows and doors, the mean
// air-permeation resistance of windows and doors and the mean room temperature. Each
// result is computed in its constructor and read once by the caller.

#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/enumerations.h"
#include "model/model_interfaces.h"

class TEtaj;
class TPomeshenie;
class TOgragdenie;
class TOgragKonstr;

// What one passport calculation reads of a construction, decided once per run: its
// texts and the kinds they name.
struct TКонструкцияПрогона {
    QString name;
    double ru = 0;
    bool наружная = false; // "ПРОЕЗД" in the name or comment, or "НАР" in the comment
    bool перекрытие = false; // "ПЕРЕК" in the name
    bool покрытие = false; // "ПОКР" in the name
    bool остекление = false; // "ОСТЕК" in the name
    bool окно = false; // "ОКН", "ОКОН" or "ОСТЕК" in the name or comment
    bool дверь = false; // "ДВЕР" or "ВОРОТ" in the name or comment
    bool витраж = false; // "ВИТР" in the name or comment
    bool вход = false; // "ВХОД" in the name or comment
    bool фонарь = false; // "ЗЕН" or "ФОН" in the name or comment
    bool надПодвалом = false; // "ПЕРЕК" and "ПОДВ" in the comment
    bool надПроездом = false; // "ПЕРЕК" and "ПРОЕЗ" in the comment
    bool эксплКровля = false; // "ЭКСПЛ" in the comment
    bool совмещКровля = false; // "СОВМЕЩ" and "КРОВ" in the comment
    bool безОстекленияСтрого = false; // no "ОСТЕК" in the name, case kept
    bool проездСтрого = false; // "ПРОЕЗД" in the comment, case kept
    bool внутренняя = false; // "ВНУТР" in the name: interior (TOgragKonstr::Внутрение)
    bool оболочкаПоВиду = false; // TOgragKonstr::ОболочкаПоВиду
};

// An enclosure of a room or an opening of an enclosure, as the run read it.
struct TОграждениеПрогона {
    const TКонструкцияПрогона* konstr = nullptr; // nullptr without a construction
    double a = 0;
    double b = 0;
    bool исключено = false; // left out of the sums (Check)
    bool наружное = false; // IsНаружное
    bool оболочка = false; // part of the thermal envelope (ОграждениеОболочки)
    bool сОриентацией = false; // the orientation is not blank
    // The orientation in upper case, for a window construction: one text per side in
    // the table, so equal sides are equal pointers.
    const QString* сторона = nullptr;
    int первыйПроем = 0; // openings: [первыйПроем, первыйПроем + проемов) of the floor's
    int проемов = 0;
};

// A room as the run read it, with the sums of its enclosures that the floor's sums add.
// Plain numbers and pointers only: a table is made and dropped twice per calculation.
struct TПомещениеПрогона {
    // The room's texts: the model room's own, or the table's copies of what another
    // room answered.
    const QString* nomer = nullptr;
    const QString* name = nullptr;
    TТипНазначениеПомещения назначение = TТипНазначениеПомещения::тнпЖилое;
    int секция = 0;
    bool резерв = false;
    double temper = 0;
    int первоеОграждение = 0; // enclosures: [первоеОграждение, + ограждений) of the floor's
    int ограждений = 0;
    // Known only when the floor reads its model objects (TЭтажПрогона::модель).
    bool исключено = false;
    bool жилое = false;
    bool обществ = false;
    bool ллуПол = false; // counted in the floor area of the stair and lift nodes
    bool ллуСтены = false; // named as a room of a stair or lift node
    bool общСтены = false; // a public room by type and name
    double ploshPola = 0;
    double витражи = 0;
    double входДвери = 0;
    double фонари = 0;
    double покрытия = 0;
    double надПодвалом = 0;
    double надПроездом = 0;
    double эксплКровля = 0;
    double совмещКровля = 0;
    double стены = 0; // outside walls without glazing, and slabs over passages
};

// One floor as the run read it: its rooms, enclosures and openings in order, in flat
// lists, and its sums.
struct TЭтажПрогона {
    std::shared_ptr<IЭтаж> этаж;
    QString номер;
    int номерЧисло = 0;
    double otmetka = 0;
    double height = 0;
    std::vector<TПомещениеПрогона> помещения;
    std::vector<TОграждениеПрогона> ограждения;
    std::vector<TОграждениеПрогона> проемы;
    // The floor's model objects were read: the sums below hold; otherwise the
    // calculation asks the floor itself.
    bool модель = false;
    double площадьПолаЖил = 0;
    double площадьПолаОбщ = 0;
    double площадьПолаЛЛУ = 0;
    double отаплПлощадь = 0;
    double витражи = 0;
    double фонари = 0;
    double покрытия = 0;
    // Glazing by side (upper case), in the order the sides first occur.
    std::vector<std::pair<QString, double>> окна;
};

// The floors of a project in order, as one passport calculation reads them: one walk
// of the building reads every floor, room, enclosure and opening once, decides the
// kinds of every construction once, and sums what the passport needs per room and
// floor; the calculation's steps then read these lists instead of walking the model
// again. The project does not change while it runs. So while a TЭтажиПрогона lives
// on this thread for a project, its table is made once and handed out again;
// otherwise every call makes it afresh.
class TЭтажиПрогона {
public:
    // aКонструкции: the table also notes the constructions in use (вИспользовании).
    explicit TЭтажиПрогона(const std::shared_ptr<IПроект>& aПроект, bool aКонструкции = false);
    ~TЭтажиПрогона();
    TЭтажиПрогона(const TЭтажиПрогона&) = delete;
    TЭтажиПрогона& operator=(const TЭтажиПрогона&) = delete;

    // The table of the project's floors; empty without a project.
    struct TТаблица {
        std::vector<TЭтажПрогона> этажи;
        std::vector<std::unique_ptr<TКонструкцияПрогона>> конструкции;
        std::deque<QString> тексты; // the rooms' texts not held by the model, the sides
        // For the model's project, read whole, when asked: the constructions of its enclosures and
        // openings in order of first use, each once, as TZorvan::Конструкции() meets them.
        std::optional<std::vector<TOgragKonstr*>> вИспользовании;
    };
    static std::shared_ptr<const TТаблица> Таблица(const std::shared_ptr<IПроект>& aПроект);
    // One floor read the same way: the run's entry when the floor is one of its floors.
    struct TСсылка {
        std::shared_ptr<const TТаблица> таблица;
        const TЭтажПрогона* этаж = nullptr;
    };
    static TСсылка Этаж(const std::shared_ptr<IЭтаж>& aЭтаж);
    static std::vector<std::shared_ptr<IЭтаж>> Этажи(const std::shared_ptr<IПроект>& aПроект);
    // The list of the constructions in use (IПроект::GetКонструкции): made from what the
    // run's walk noted when its table noted them for the model's project, which has not
    // changed since; otherwise asked of the project, which walks its building.
    static std::shared_ptr<IВсеКонструкции> КонструкцииВИспользовании(const std::shared_ptr<IПроект>& aПроект);

private:
    static std::shared_ptr<const TТаблица> Прочитать(IПроект& aПроект, bool aКонструкции = false);

    IПроект* fПроект = nullptr;
    std::shared_ptr<const TТаблица> fТаблица;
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
