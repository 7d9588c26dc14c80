// Section values and the geometric data of the passport.
#include <QSet>

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "climate/climate_record.h"
#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "passport_sp50/dwelling.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/floor_summation.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::Format;
using TТипПротокола = TТипПротоколаНаимование::TТип;

namespace {

using TN = TТипНазначениеПомещения;
using TO = TТипОграждения;

// A null protocol drops the line, but the caller has formatted the text by then. Loops that may
// write a line for every room therefore test the pointer first.
void написать(const std::shared_ptr<IZorvanAddToProtocol>& aПротокол, const QString& aText)
{
    if (aПротокол)
        aПротокол->AddToProtocol(aText);
}

using PТаблица = std::shared_ptr<const TЭтажиПрогона::TТаблица>;

// The floors of the project in order, read once per passport calculation.
PТаблица таблица(const std::shared_ptr<IПроект>& aПроект)
{
    return TЭтажиПрогона::Таблица(aПроект);
}

template <typename F> double суммаПоЭтажам(const std::shared_ptr<IПроект>& aПроект, F&& f)
{
    double sum = 0;
    // The shared pointer is held in a local for the whole loop, so the table outlives the
    // references into it.
    const auto table = таблица(aПроект);
    // The function is called once for each floor in table order. That order also fixes the order
    // of any protocol lines it writes.
    for (const TЭтажПрогона& floor : table->этажи)
        sum += f(floor);
    return sum;
}

bool естьПомещение(const TЭтажПрогона& aЭтаж, TN aНазначение)
{
    for (const TПомещениеПрогона& room : aЭтаж.помещения) {
        // Only the room's purpose is compared; neither its area nor whether it is marked as
        // excluded plays a part.
        if (room.назначение == aНазначение)
            return true;
    }
    return false;
}

// The first floor in order whose level is above −0.5 m.
const TЭтажПрогона* первыйНадземный(const TЭтажиПрогона::TТаблица& aТаблица)
{
    // Returns a pointer into the table, or null when no floor lies above the limit. The caller has
    // to hold the table for as long as it uses the pointer.
    for (const TЭтажПрогона& floor : aТаблица.этажи) {
        if (floor.otmetka > -0.5)
            return &floor;
    }
    return nullptr;
}

// Floor numbers counted at their first occurrence, when that floor's level passes aTest.
template <typename Test> int количествоЭтажей(const std::shared_ptr<IПроект>& aПроект, Test&& aTest)
{
    QSet<QString> seen;
    int count = 0;
    const auto table = таблица(aПроект);
    for (const TЭтажПрогона& floor : table->этажи) {
        if (seen.contains(floor.номер))
            continue;
        // The number is remembered before the level is tested. If floor "1" is first met at −3 m
        // and again at 0 m, it is not counted as above ground, because only the first meeting
        // counts.
        seen.insert(floor.номер);
        if (aTest(floor.otmetka))
            ++count;
    }
    return count;
}

// The area of the enclosures of one kind, room by room, with a protocol line for every
// room that has some and one for the floor (the floor's own sums, from the run's table).
struct TПоУсловию {
    // Selects the room's area that is summed on floors that carry a model.
    double TПомещениеПрогона::*значение;
    // Format of the line for a room; it has to take the room's number, its name and the area, in
    // this order.
    const char* помещение;
    // Format of the line for the floor, taking the floor's number as an integer and the total.
    const char* этаж;
    // The floor's own method for the same quantity, called when the floor has no model behind it.
    // It must measure the same thing as the room field, or the two kinds of floor would not add
    // up.
    double (IЭтаж::*сам)(std::shared_ptr<IZorvanAddToProtocol>);
};

double площадьПоУсловию(
    const TЭтажПрогона& aЭтаж, const std::shared_ptr<IZorvanAddToProtocol>& aПротокол, const TПоУсловию& aУсловие)
{
    // A floor without a model has no room figures to add, so its own method does the sum and
    // receives the protocol to write to.
    if (!aЭтаж.модель)
        return ((*aЭтаж.этаж).*aУсловие.сам)(aПротокол);
    double total = 0;
    for (const TПомещениеПрогона& room : aЭтаж.помещения) {
        const double value = room.*aУсловие.значение;
        total += value;
        // The limit of 0.01 m² only silences the line; the value has already been added. Testing
        // the pointer here saves the formatting when nobody reads the protocol.
        if (value > 0.01 && aПротокол) {
            написать(aПротокол,
                Format(QString::fromUtf8(aУсловие.помещение),
                    {zorvan::HtmlEscapeText(*room.nomer), zorvan::HtmlEscapeText(*room.name), value}));
        }
    }
    if (total > 0.01 && aПротокол)
        написать(aПротокол, Format(QString::fromUtf8(aУсловие.этаж), {aЭтаж.номерЧисло, total}));
    return total;
}

// The outside-wall areas of the floor's rooms of one group, each room written with the
// running total (lines start once the total is above 0.1 m²).
struct TГруппаСтен {
    // Flag that tells whether a room belongs to the group whose walls are summed.
    bool TПомещениеПрогона::*группа;
    // Format of the room's line; it takes number, name, the room's area and the running total.
    const char* строка;
    // The floor's own sum for the same group, used when the floor has no model.
    double (IЭтаж::*сам)(std::shared_ptr<IZorvanAddToProtocol>);
};

double стеныГруппыЭтажа(
    const TЭтажПрогона& aЭтаж, const std::shared_ptr<IZorvanAddToProtocol>& aПротокол, const TГруппаСтен& aГруппа)
{
    // Same split as in площадьПоУсловию: floors without a model answer for themselves.
    if (!aЭтаж.модель)
        return ((*aЭтаж.этаж).*aГруппа.сам)(aПротокол);
    double total = 0;
    for (const TПомещениеПрогона& room : aЭтаж.помещения) {
        // Excluded rooms are left out along with the rooms of other groups, so neither reaches the
        // running total.
        if (room.исключено || !(room.*aГруппа.группа))
            continue;
        const double value = room.стены;
        total += value;
        // The running total is tested, not the room. With rooms of 0.05 and 12 m² the first stays
        // silent, and the second is written with a total of 12.05.
        if (total > 0.1 && aПротокол) {
            написать(aПротокол,
                Format(QString::fromUtf8(aГруппа.строка),
                    {zorvan::HtmlEscapeText(*room.nomer), zorvan::HtmlEscapeText(*room.name), value, total}));
        }
    }
    return total;
}

// In each of these four descriptions the room field, the texts and the floor method have to name
// the same quantity; a mix would compile and sum the wrong areas without a sign.
const TПоУсловию kНадПодвалом
    = {&TПомещениеПрогона::надПодвалом, "Помещение: %s  %s, площадь перекрытия над подвалом: %2.2F м2",
        "Этаж: %d площадь перекрытия над подвалом: %2.2F м2", &IЭтаж::ПлощадьПерекрытияНадПодваломЭтажа};
const TПоУсловию kНадПроездом
    = {&TПомещениеПрогона::надПроездом, "Помещение: %s  %s, площадь перекрытия над проездом: %2.2F м2",
        "Этаж: %d площадь перекрытия над проездом: %2.2F м2", &IЭтаж::ПлощадьПерекрытияНадПроездамиЭтажа};
const TПоУсловию kЭксплКровля
    = {&TПомещениеПрогона::эксплКровля, "Помещение: %s  %s площадь эксплуатируемой кровли : %2.2F м2",
        "Этаж: %d площадь эксплуатируемой кровли : %2.2F м2", &IЭтаж::ПлощадьЭксплуатируемойКровли};
const TПоУсловию kСовмещКровля
    = {&TПомещениеПрогона::совмещКровля, "Помещение: %s  %s площадь совмещенного кровельного покрытия: %2.2F м2",
        "Этаж: %d площадь совмещенного кровельного покрытия: %2.2F м2", &IЭтаж::ПлощадьСовмещКровли};

double входДвери(const TЭтажПрогона& aЭтаж, const std::shared_ptr<IZorvanAddToProtocol>& aПротокол)
{
    if (!aЭтаж.модель)
        return aЭтаж.этаж->ПлощВходДверей(aПротокол);
    double total = 0;
    // Excluded rooms do not count. Unlike the areas above, the doors are reported once for the
    // floor and not room by room.
    for (const TПомещениеПрогона& room : aЭтаж.помещения)
        if (!room.исключено)
            total += room.входДвери;
    if (total > 0.01)
        написать(
            aПротокол, Format(QStringLiteral("Этаж %d площадь входных дверей %2.2f м2"), {aЭтаж.номерЧисло, total}));
    return total;
}

double отаплПлощадь(const TЭтажПрогона& aЭтаж)
{
    // The one place that decides where a floor's heated area comes from. The heated volume and the
    // sum of the floor areas both use it, so they stay consistent.
    return aЭтаж.модель ? aЭтаж.отаплПлощадь : aЭтаж.этаж->ОтапливПлощадьПомещений();
}

// Texts for one run of площадьСтенГруппы. They are formats, so the number and order of their
// placeholders must fit the calls there.
struct TСтеныТексты {
    const char* начало;
    // Takes the floor's number as text.
    const char* этаж;
    // Takes the floor's number, its own area and the running total.
    const char* итогЭтажа;
    // Takes the total for the building.
    const char* итог;
};

double площадьСтенГруппы(const std::shared_ptr<IПроект>& aПроект,
    const std::shared_ptr<IZorvanAddToProtocol>& aПротокол, const TСтеныТексты& aТексты, const TГруппаСтен& aГруппа)
{
    написать(aПротокол, QString::fromUtf8(aТексты.начало));
    double sum = 0;
    const auto table = таблица(aПроект);
    for (const TЭтажПрогона& floor : table->этажи) {
        // The heading is written for every floor, also for one without such rooms, whereas the
        // floor's total appears only above 0.01 m².
        написать(aПротокол, Format(QString::fromUtf8(aТексты.этаж), {floor.номер}));
        const double e = стеныГруппыЭтажа(floor, aПротокол, aГруппа);
        sum += e;
        if (e > 0.01)
            написать(aПротокол, Format(QString::fromUtf8(aТексты.итогЭтажа), {floor.номер, e, sum}));
    }
    // The building's total is written even when it is 0, so the protocol shows that the
    // calculation took place.
    написать(aПротокол, Format(QString::fromUtf8(aТексты.итог), {sum}));
    написать(aПротокол, QStringLiteral("----------------------"));
    return sum;
}

} // namespace

// ---- Section values ------------------------------------------------------------------------

double TZorvanEnergoCalc::ПлощадьПоСекции(
    PПроект aПроект, TТипНазначениеПомещения aНазначение, TТипОграждения aТип, PПротокол aПротокол, int aНомерСекции)
{
    // Both names are looked up once, because each of the possible closing lines uses them.
    const QString kind = TТипОгражденияИмя::Имя(aТип);
    const QString purpose = TТипНазначениеПомещенияИмя::Имя(aНазначение);
    написать(aПротокол,
        Format(QStringLiteral("Секция %d. Расчет площади для ограждений типа \"%s\" для помещений типа \"%s\""),
            {aНомерСекции, kind, purpose}));
    double sum = 0;
    const PТаблица table = таблица(aПроект);
    for (const TЭтажПрогона& floor : table->этажи) {
        // Each floor is asked separately with the section's number. A null result means the floor
        // has nothing to add and is skipped.
        const auto result = TОбсчетПоПараметрам().Посчитать(
            TТипРасчета::трПлощадь, aПроект, floor.этаж, aТип, aНазначение, aНомерСекции, aПротокол);
        if (result)
            sum += result->GetResult();
    }
    // Less than 0.1 m² is reported as no enclosures at all, yet the small sum is still returned.
    if (sum > 0.1) {
        написать(aПротокол,
            Format(QStringLiteral("Секция %d, площадь ограждений типа \"%s\" в помещениях типа \"%s\": %2.2f"),
                {aНомерСекции, kind, purpose, sum}));
        написать(aПротокол, QStringLiteral("-----------"));
    } else {
        написать(aПротокол,
            Format(QStringLiteral("Секция %d. Нет ограждений типа \"%s\" для помещений типа \"%s\""),
                {aНомерСекции, kind, purpose}));
    }
    return sum;
}

double TZorvanEnergoCalc::СреднВоздухПроницПоСекции(
    PПроект aПроект, TТипНазначениеПомещения aНазначение, TТипОграждения aТип, PПротокол aПротокол, int aНомерСекции)
{
    const QString kind = TТипОгражденияИмя::Имя(aТип);
    const QString purpose = TТипНазначениеПомещенияИмя::Имя(aНазначение);
    написать(aПротокол,
        Format(QStringLiteral(
                   "Секция %d. Средняя воздухопроницаемости для ограждений типа \"%s\" для помещений типа \"%s\""),
            {aНомерСекции, kind, purpose}));
    double sum = 0;
    int count = 0;
    const PТаблица table = таблица(aПроект);
    for (const TЭтажПрогона& floor : table->этажи) {
        const auto result = TОбсчетПоПараметрам().Посчитать(
            TТипРасчета::трСреднВоздухоПрониц, aПроект, floor.этаж, aТип, aНазначение, aНомерСекции, aПротокол);
        // A null result and one of at most 0.01 are treated alike: the floor has no such
        // enclosures and must not pull the mean down.
        const double g = result ? result->GetResult() : 0;
        if (g > 0.01) {
            sum += g;
            ++count;
        }
    }
    // Leaves before the division below when not a single floor had a value.
    if (count == 0) {
        написать(aПротокол,
            Format(QStringLiteral("Секция %d. Нет ограждений типа \"%s\" для помещений типа \"%s\""),
                {aНомерСекции, kind, purpose}));
        return 0;
    }
    // The mean of the floors' means; each counting floor weighs the same, whatever its area.
    // Floors with 0.6, 0.5 and none give 1.1 / 2 = 0.55.
    const double result = sum / count;
    написать(aПротокол,
        Format(QStringLiteral("Секция %d, Средняя воздухопроницаемость ограждений типа \"%s\"  для "
                              "помещений типа \"%s\": %2.2f / %d = %2.2f"),
            {aНомерСекции, kind, purpose, sum, count, result}));
    написать(aПротокол, QStringLiteral("-----------"));
    return result;
}

double TZorvanEnergoCalc::СреднТемпПоСекции(
    PПроект aПроект, TТипНазначениеПомещения aНазначение, int aНомерСекции, PПротокол aПротокол)
{
    // Unlike area and permeability, the temperature is asked for in one request: no floor is named
    // and the enclosure kind is left undefined. The pointers are moved because nothing uses them
    // afterwards.
    const auto result = TОбсчетПоПараметрам().Посчитать(TТипРасчета::трСреднейТемператураПомещ, std::move(aПроект),
        nullptr, TO::тоНеопределно, aНазначение, aНомерСекции, std::move(aПротокол));
    // Zero also means that the section has no such rooms, so a caller cannot tell that from a real
    // mean of 0 °C.
    return result ? result->GetResult() : 0;
}

double TZorvanEnergoCalc::CalcПлощадьОконОбщ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    // The section functions from here on differ only in the purpose and kind they fix. Rules about
    // limits and protocol lines belong in the shared functions above.
    return ПлощадьПоСекции(aПроект, TN::тнпОбщественное, TO::тоОкно, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcПлощадьДверейОбщ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    return ПлощадьПоСекции(aПроект, TN::тнпОбщественное, TO::тоДверь, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcПлощадьОконЛЛУ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    // Stairs and lifts are asked for under their own purpose, so their windows are not part of the
    // public rooms' area.
    return ПлощадьПоСекции(aПроект, TN::тнпЛЛУ, TO::тоОкно, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcПлощадьДверейЛЛУ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    return ПлощадьПоСекции(aПроект, TN::тнпЛЛУ, TO::тоДверь, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcПлощадьОконЖилвЛК(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    // The purpose тнпЛКЖил is separate from тнпЛЛУ, so the two groups of stairwell rooms can be
    // summed side by side without counting a room of one purpose in the other.
    return ПлощадьПоСекции(aПроект, TN::тнпЛКЖил, TO::тоОкно, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcПлощадьДверейЖилвЛК(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    return ПлощадьПоСекции(aПроект, TN::тнпЛКЖил, TO::тоДверь, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcСреднВоздухПроницОконОбщ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    // Returns 0 when the section has no such windows. CalcGinf takes a resistance that small as no
    // infiltration, so the 0 can be passed on.
    return СреднВоздухПроницПоСекции(aПроект, TN::тнпОбщественное, TO::тоОкно, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcСреднВоздухПроницДверОбщ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    return СреднВоздухПроницПоСекции(aПроект, TN::тнпОбщественное, TO::тоДверь, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcСреднВоздухПроницОконЛЛУ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    return СреднВоздухПроницПоСекции(aПроект, TN::тнпЛЛУ, TO::тоОкно, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcСреднВоздухПроницДверЛЛУ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    return СреднВоздухПроницПоСекции(aПроект, TN::тнпЛЛУ, TO::тоДверь, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcСреднВоздухПроницОконЖилвЛК(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    return СреднВоздухПроницПоСекции(aПроект, TN::тнпЛКЖил, TO::тоОкно, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcСреднВоздухПроницДверейЖилвЛК(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    return СреднВоздухПроницПоСекции(aПроект, TN::тнпЛКЖил, TO::тоДверь, aПротокол, aНомерСекции);
}

double TZorvanEnergoCalc::CalcСреднТемпОбщ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    // Temperature functions take no enclosure kind: the mean belongs to the rooms of one purpose
    // in the section.
    return СреднТемпПоСекции(aПроект, TN::тнпОбщественное, aНомерСекции, aПротокол);
}

double TZorvanEnergoCalc::CalcСреднТемпЛЛУ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    return СреднТемпПоСекции(aПроект, TN::тнпЛЛУ, aНомерСекции, aПротокол);
}

double TZorvanEnergoCalc::CalcСреднТемпЖилвЛК(PПроект aПроект, int aНомерСекции, PПротокол aПротокол)
{
    return СреднТемпПоСекции(aПроект, TN::тнпЛКЖил, aНомерСекции, aПротокол);
}

// ---- Sums over the floors --------------------------------------------------------------------

double TZorvanEnergoCalc::CalcОбъёмЖилыхПомещ(PПроект aПроект, PПротокол)
{
    // Floor area of the living rooms times the height of their floor, floor by floor: 200 m² at 3
    // m add 600 m³. Floors without a model are asked for their volume directly.
    return суммаПоЭтажам(aПроект,
        [](const TЭтажПрогона& f) { return f.модель ? f.площадьПолаЖил * f.height : f.этаж->ОбъёмЖилыхПомещ(); });
}

double TZorvanEnergoCalc::CalcОбъёмОбществПомещ(PПроект aПроект, PПротокол)
{
    // Same rule with the public rooms' floor area. As each part is multiplied by the height of its
    // own floor, storeys of different height are handled correctly.
    return суммаПоЭтажам(aПроект,
        [](const TЭтажПрогона& f) { return f.модель ? f.площадьПолаОбщ * f.height : f.этаж->ОбъёмОбществПомещ(); });
}

double TZorvanEnergoCalc::CalcОбъёмЛЛУПомещ(PПроект aПроект, PПротокол)
{
    return суммаПоЭтажам(aПроект,
        [](const TЭтажПрогона& f) { return f.модель ? f.площадьПолаЛЛУ * f.height : f.этаж->ОбъёмЛЛУПомещ(); });
}

double TZorvanEnergoCalc::CalcПлощадьПолаЖилыхПомещ(PПроект aПроект)
{
    // Only areas are added here, without the height, so the volume of the same rooms cannot be had
    // from this total when storeys differ in height.
    return суммаПоЭтажам(
        aПроект, [](const TЭтажПрогона& f) { return f.модель ? f.площадьПолаЖил : f.этаж->ПлощадьПолаЖилыхПомещ(); });
}

double TZorvanEnergoCalc::CalcПлощадьПолаОбществПомещ(PПроект aПроект)
{
    return суммаПоЭтажам(
        aПроект, [](const TЭтажПрогона& f) { return f.модель ? f.площадьПолаОбщ : f.этаж->ПлощадьПолаОбществПомещ(); });
}

double TZorvanEnergoCalc::CalcПлощадьПолаЛЛУ(PПроект aПроект)
{
    return суммаПоЭтажам(
        aПроект, [](const TЭтажПрогона& f) { return f.модель ? f.площадьПолаЛЛУ : f.этаж->ПлощадьПолаЛЛУ(); });
}

double TZorvanEnergoCalc::CalcПлощадьПолаЭтажейЗдания(PПроект aПроект)
{
    // Sums the heated area and not one purpose; it is the same area that CalcОтаплОбъемаЗдан
    // multiplies by the height.
    return суммаПоЭтажам(aПроект, [](const TЭтажПрогона& f) { return отаплПлощадь(f); });
}

double TZorvanEnergoCalc::CalcПлощЗенитнФонар(PПроект aПроект)
{
    return суммаПоЭтажам(
        aПроект, [](const TЭтажПрогона& f) { return f.модель ? f.фонари : f.этаж->ПлощЗенитнФонар(); });
}

double TZorvanEnergoCalc::CalcПлощПокрытий(PПроект aПроект)
{
    return суммаПоЭтажам(aПроект, [](const TЭтажПрогона& f) { return f.модель ? f.покрытия : f.этаж->ПлощПокрытий(); });
}

double TZorvanEnergoCalc::CalcПлощадьВитражей(PПроект aПроект)
{
    return суммаПоЭтажам(aПроект, [](const TЭтажПрогона& f) { return f.модель ? f.витражи : f.этаж->ПлощВитражей(); });
}

double TZorvanEnergoCalc::CalcПлощадьЭксплуатируемойКровли(PПроект aПроект, PПротокол aПротокол)
{
    // The lambda captures by reference to pass the protocol on; it runs only inside this call, so
    // the reference stays valid.
    return суммаПоЭтажам(aПроект, [&](const TЭтажПрогона& f) { return площадьПоУсловию(f, aПротокол, kЭксплКровля); });
}

double TZorvanEnergoCalc::CalcПлощадьСовмещКровли(PПроект aПроект, PПротокол aПротокол)
{
    return суммаПоЭтажам(aПроект, [&](const TЭтажПрогона& f) { return площадьПоУсловию(f, aПротокол, kСовмещКровля); });
}

double TZorvanEnergoCalc::CalcПлощПерекрытНадПодвал(PПроект aПроект, PПротокол aПротокол)
{
    // The heading is written in any case, the closing total only above 0.1 m². A heading without a
    // total therefore means that no such slab was found.
    написать(aПротокол, QStringLiteral("---- Расчёт Площади перекрытий над подвалом здания ---"));
    const double sum
        = суммаПоЭтажам(aПроект, [&](const TЭтажПрогона& f) { return площадьПоУсловию(f, aПротокол, kНадПодвалом); });
    if (sum > 0.1)
        написать(aПротокол, Format(QStringLiteral("---- Площадь перекрытий над подвалом здания: %2.2F ---"), {sum}));
    return sum;
}

double TZorvanEnergoCalc::CalcПлощПерекрытНадПроезд(PПроект aПроект, PПротокол aПротокол)
{
    написать(aПротокол, QStringLiteral("---- Расчёт Площади перекрытий над проездами здания ---"));
    // Rooms and floors write their lines during this sum, between the heading above and the total
    // below.
    const double sum
        = суммаПоЭтажам(aПроект, [&](const TЭтажПрогона& f) { return площадьПоУсловию(f, aПротокол, kНадПроездом); });
    if (sum > 0.1)
        написать(aПротокол, Format(QStringLiteral("---- Площади перекрытий над проездами здания: %2.2F ---"), {sum}));
    return sum;
}

double TZorvanEnergoCalc::CalcПлощадьВходДверей(PПроект aПроект, PПротокол aПротокол)
{
    написать(aПротокол, QStringLiteral("Расчет площади входных дверей"));
    const double sum = суммаПоЭтажам(aПроект, [&](const TЭтажПрогона& f) { return входДвери(f, aПротокол); });
    // Written without a limit, so a building without entrance doors shows 0.00.
    написать(aПротокол, Format(QStringLiteral("Площадь входных дверей в здании %2.2f"), {sum}));
    return sum;
}

double TZorvanEnergoCalc::CalcПлощадьСтенЖилПом(PПроект aПроект, PПротокол aПротокол)
{
    // The four texts are given in the order of the TСтеныТексты fields: start, floor heading,
    // floor total and building total.
    static const TСтеныТексты kТексты
        = {"Расчёт площади наружных стен жилых помещений", "Этаж № %s. Расчёт площади наружных стен жилых помещений.",
            "ИТОГО по этажу %s. Площадь наружных стен жилых помещений %2.2f. (итоговая %2.2f)",
            "Площадь наружных стен жилых помещений в здании %2.2f."};
    return площадьСтенГруппы(aПроект, aПротокол, kТексты,
        {&TПомещениеПрогона::жилое, "+ Помещение: %s  %s площадь ограждений жилой части: %2.2F м2 (итоговая %2.2F м2)",
            &IЭтаж::ПлощадьСтенЖилПом});
}

double TZorvanEnergoCalc::CalcПлощадьСтенОбщестПом(PПроект aПроект, PПротокол aПротокол)
{
    static const TСтеныТексты kТексты = {"Расчёт площади наружных стен общественных помещений",
        "Этаж № %s. Расчёт площади наружных стен общественных помещений.",
        "ИТОГО по этажу %s. Площадь наружных стен общественных помещений %2.2f. (итоговая %2.2f)",
        "Площадь наружных стен общественных помещений в здании %2.2f."};
    // The group uses the flag общСтены, made for this wall sum, and not the room's purpose as
    // естьПомещение does.
    return площадьСтенГруппы(aПроект, aПротокол, kТексты,
        {&TПомещениеПрогона::общСтены,
            "+ Помещение: %s  %s площадь ограждений общественных помещений: %2.2F м2 (итоговая %2.2F)",
            &IЭтаж::ПлощадьСтенОбществПом});
}

double TZorvanEnergoCalc::CalcПлощадьСтенЛЛУ(PПроект aПроект, PПротокол aПротокол)
{
    static const TСтеныТексты kТексты
        = {"Расчёт площади наружных стен ЛЛУ", "Этаж № %s. Расчёт площади наружных стен ЛЛУ.",
            "ИТОГО по этажу %s. Площадь наружных стен ЛЛУ %2.2f. (итоговая %2.2f)",
            "Площадь наружных стен ЛЛУ в здании %2.2f."};
    return площадьСтенГруппы(aПроект, aПротокол, kТексты,
        {&TПомещениеПрогона::ллуСтены, "+ Помещение: %s  %s площадь ограждений ЛЛУ: %2.2F м2 (итоговая %2.2F м2)",
            &IЭтаж::ПлощадьСтенЛЛУ});
}

// ---- Geometry with rules of their own ---------------------------------------------------------

double TZorvanEnergoCalc::CalcПлощадьОкон(PПроект aПроект, const QString& aOrient)
{
    // Windows count only on floors above −0.3 m, so one at −0.5 m adds nothing. TПлощадиОкон
    // repeats this limit and has to be changed with it.
    return суммаПоЭтажам(
        aПроект, [&](const TЭтажПрогона& f) { return f.otmetka > -0.3 ? f.этаж->ПлощадьОкон(aOrient) : 0.0; });
}

namespace {

// CalcПлощадьОкон for all sides from the run's table: the floors' sums by side are
// added in floor order, as the side-by-side sum adds them.
class TПлощадиОкон {
public:
    // Gathers what the sides need once, so that asking for side after side does not query the
    // floors again.
    explicit TПлощадиОкон(const std::shared_ptr<IПроект>& aПроект)
        : fТаблица(таблица(aПроект))
    {
        for (const TЭтажПрогона& floor : fТаблица->этажи) {
            // The exact opposite of the test in CalcПлощадьОкон; a floor at −0.3 m is left out by
            // both.
            if (floor.otmetka <= -0.3)
                continue;
            // Floors with a model already hold their windows by side in the table, so nothing is
            // fetched for them. The others are asked for all sides at once, and their answer may
            // be empty too.
            fЭтажи.push_back({&floor, floor.модель ? std::nullopt : floor.этаж->ПлощадиОконПоСторонам()});
        }
    }
    double Площадь(const QString& aOrient) const
    {
        // The stored sides are compared as exact text, so the requested one is brought to upper
        // case first.
        const QString side = zorvan::UpperCase(aOrient);
        double sum = 0;
        for (const auto& [floor, sides] : fЭтажи) {
            // Three sources in order of preference: the table for a floor with a model, the map
            // fetched in the constructor, and a separate question to the floor when it gave no
            // map. A side that the map lacks counts as 0.
            if (floor->модель)
                sum += площадьСтороны(*floor, side);
            else
                sum += sides ? sides->value(side) : floor->этаж->ПлощадьОкон(aOrient);
        }
        return sum;
    }

private:
    static double площадьСтороны(const TЭтажПрогона& aЭтаж, const QString& aSide)
    {
        // The first entry with this side is the answer, which relies on the table holding one
        // entry for each side of a floor.
        for (const auto& [side, area] : aЭтаж.окна)
            if (side == aSide)
                return area;
        return 0;
    }

    // Has to be kept as a member: fЭтажи points into this table, and the pointers would dangle if
    // it were released.
    PТаблица fТаблица;
    // Floors above the level limit in table order, each with its areas by side when those had to
    // be fetched.
    std::vector<std::pair<const TЭтажПрогона*, std::optional<QHash<QString, double>>>> fЭтажи;
};

} // namespace

double TZorvanEnergoCalc::CalcОтаплОбъемаЗдан(PПроект aПроект, PПротокол aПротокол)
{
    const PТаблица table = таблица(aПроект);
    // A project without floors returns before the heading, so the protocol gets no empty section.
    if (table->этажи.empty())
        return 0;
    написать(aПротокол, QStringLiteral("Расчёт: Отапливаемый объем здания"));
    double sum = 0;
    for (const TЭтажПрогона& floor : table->этажи) {
        const double b = отаплПлощадь(floor);
        // A floor with hardly any heated area adds no volume, and the protocol names it as
        // unheated instead of leaving it out silently.
        if (b > 0.01) {
            const double height = floor.height;
            // Heated floor area times the floor's height: 200 m² at 3 m is 600 m³. The line below
            // also prints the running sum, so every step can be followed.
            const double c = b * height;
            sum += c;
            if (c > 0.01) {
                написать(aПротокол,
                    Format(QStringLiteral("ИТОГО по этажу %s (отметка %2.2f). Объем помщений: %2.2f "
                                          "(площадь отапл. пом.) х  %2.2f (высота этажа) = %2.2f "
                                          "(сумарный %2.2f)"),
                        {floor.номер, floor.otmetka, b, height, c, sum}));
            }
        } else {
            написать(aПротокол,
                Format(QStringLiteral("Этаж %s (отметка %2.2f) нет отапливаемых помещений (tv < 8 °C) "),
                    {floor.номер, floor.otmetka}));
        }
    }
    написать(aПротокол, Format(QStringLiteral("ИТОГО отапливаемый объем здания %2.2f"), {sum}));
    return sum;
}

double TZorvanEnergoCalc::CalcПлощадьОгражденийЗдания(PПроект aПроект, PПротокол aПротокол)
{
    написать(aПротокол,
        QStringLiteral("---- Расчёт Площади ограждений всех помещений здания (включая проемы и подвальную часть) ---"));
    double total = 0;
    const auto table = таблица(aПроект);
    for (const TЭтажПрогона& floor : table->этажи) {
        написать(
            aПротокол, Format(QStringLiteral("Этаж № %s, Расчёт Площади ограждений всех помещений"), {floor.номер}));
        // Sums are kept on three levels, room, floor and building, because each level has a
        // protocol line of its own.
        double floorSum = 0;
        for (const TПомещениеПрогона& room : floor.помещения) {
            написать(aПротокол, Format(QStringLiteral("Помещение %s \"%s\""), {*room.nomer, *room.name}));
            double roomSum = 0;
            for (int i = 0; i < room.ограждений; ++i) {
                // A floor stores the enclosures of all its rooms in one array; a room knows the
                // index of its first one and their number. The cast only turns the signed sum into
                // the array's index type.
                const TОграждениеПрогона& enclosure = floor.ограждения[static_cast<size_t>(room.первоеОграждение + i)];
                // The envelope the heat-protection sum takes: external walls with their
                // openings, roofs, attic floors, floors over cold spaces and on the
                // ground; not what separates heated rooms.
                if (!enclosure.оболочка)
                    continue;
                const double a = enclosure.a;
                const double b = enclosure.b;
                // The full rectangle is taken. Openings are not subtracted, since windows and
                // doors are part of the envelope as well.
                roomSum += a * b;
                // An enclosure without a construction still counts with its area; only its name is
                // printed empty.
                написать(aПротокол,
                    Format(QStringLiteral(" Ограждение %s, площадь %2.2F х %2.2F = %2.2F м2"),
                        {enclosure.konstr ? enclosure.konstr->name : QString(), a, b, a * b}));
            }
            // The limits of 0.1 m² on the room, the floor and the building affect the lines only.
            // Smaller sums are still carried upward.
            if (roomSum > 0.1) {
                написать(aПротокол,
                    Format(
                        QStringLiteral("Итого в \"%s\", площадь наружных огражденй %2.2F м2"), {*room.name, roomSum}));
            }
            floorSum += roomSum;
        }
        if (floorSum > 0.1) {
            написать(aПротокол,
                Format(QStringLiteral("ИТОГО этаж %s, площадь наружных огражденй %2.2F м2"), {floor.номер, floorSum}));
        }
        total += floorSum;
    }
    if (total > 0.1)
        написать(aПротокол, Format(QStringLiteral("Площадь ограждений всех помещений здания: %2.2F"), {total}));
    return total;
}

// One walk serves two results. Facades are the outside vertical enclosures with everything in
// them; walls leave out glazed constructions and subtract the openings. The flag chooses between
// them and also picks the wording of the protocol.
double TZorvanEnergoCalc::ФасадыИлиСтены(PПроект aПроект, PПротокол aПротокол, bool aСтены)
{
    написать(aПротокол,
        aСтены ? QStringLiteral("Расчёт площади наружных стен здания.")
               : QStringLiteral("Расчёт площади фасадов здания."));
    double total = 0;
    const auto table = таблица(aПроект);
    for (const TЭтажПрогона& floor : table->этажи) {
        написать(aПротокол,
            Format(aСтены ? QStringLiteral("Этаж № %s. Расчёт площади наружных стен.")
                          : QStringLiteral("Этаж № %s. Расчёт площади фасадов."),
                {floor.номер}));
        const double level = floor.otmetka;
        double floorSum = 0;
        for (const TПомещениеПрогона& room : floor.помещения) {
            написать(aПротокол, Format(QStringLiteral("Помещение \"%s\""), {*room.name}));
            for (int i = 0; i < room.ограждений; ++i) {
                const TОграждениеПрогона& enclosure = floor.ограждения[static_cast<size_t>(room.первоеОграждение + i)];
                const TКонструкцияПрогона* konstr = enclosure.konstr;
                // Without its construction it cannot be told whether an enclosure is a wall, a
                // slab or glass, so it is reported and skipped. The later lines may then use the
                // pointer freely.
                if (!konstr) {
                    написать(aПротокол,
                        Format(QStringLiteral("Помещение \"%s\". Ошибка, есть удаленное ограждение "), {*room.name}));
                    continue;
                }
                // Slabs and roofs are outside surfaces but not part of a facade. Constructions
                // that are glazing themselves are dropped for the walls only.
                const bool counts
                    = enclosure.наружное && !konstr->перекрытие && !konstr->покрытие && !(aСтены && konstr->остекление);
                if (!counts)
                    continue;
                const QString& name = konstr->name;
                const double a = enclosure.a;
                const double b = enclosure.b;
                if (level < 0) {
                    // Below ground only the part above level 0 belongs to the facade.
                    const double above = level + b;
                    if (above > 0) {
                        floorSum += a * above;
                        написать(aПротокол,
                            Format(aСтены ? QStringLiteral("Ограждение \"%s\" находится в подвальной части, но высота "
                                                           "выше отметки 0, используем фрамент выше отметки 0, площадь "
                                                           "наружных стен %2.2f х %2.2f = %2.2f м2")
                                          : QStringLiteral("Ограждение \"%s\" находится в подвальной части, но высота "
                                                           "выше отметки 0, используем фрамент выше отметки 0, площадь "
                                                           "фасада %2.2f х %2.2f = %2.2f м2"),
                                {name, a, above, a * above}));
                    } else {
                        // A wall that ends at or below level 0 adds nothing, and the line says why
                        // it is absent from the total.
                        написать(aПротокол,
                            Format(QStringLiteral("Ограждение \"%s\" пропускаем, находится в подвальной "
                                                  "части, нет фрагмента выше отметки 0"),
                                {name}));
                    }
                    // Ends the below-ground case here; going on would add the full height a second
                    // time.
                    continue;
                }
                // The whole rectangle is added first, for both results. For walls the openings are
                // taken off again further down.
                floorSum += a * b;
                const bool withOpenings = enclosure.проемов > 0;
                if (!aСтены) {
                    написать(aПротокол,
                        Format(withOpenings
                                ? QStringLiteral("Ограждение \"%s\" площадь фасада (включая проемы) %2.2f х "
                                                 "%2.2f = %2.2f м2")
                                : QStringLiteral("Ограждение \"%s\" площадь фасада %2.2f х %2.2f = %2.2f м2"),
                            {name, a, b, a * b}));
                    // A facade includes its openings, so there is nothing to subtract and the rest
                    // of the loop body concerns walls only.
                    continue;
                }
                if (!withOpenings) {
                    написать(aПротокол,
                        Format(QStringLiteral("+Ограждение \"%s\" площадь наружных стен %2.2f х %2.2f = "
                                              "%2.2f м2"),
                            {name, a, b, a * b}));
                    continue;
                }
                написать(aПротокол,
                    Format(QStringLiteral("+Ограждение \"%s\" площадь наружных стен (включая проемы) "
                                          "%2.2f х %2.2f = %2.2f м2"),
                        {name, a, b, a * b}));
                for (int j = 0; j < enclosure.проемов; ++j) {
                    // Openings lie in a second array of the floor, addressed through the wall's
                    // first index and count in the same way as a room's enclosures.
                    const TОграждениеПрогона& opening = floor.проемы[static_cast<size_t>(enclosure.первыйПроем + j)];
                    const TКонструкцияПрогона* openingKonstr = opening.konstr;
                    const double oa = opening.a;
                    const double ob = opening.b;
                    // A wall of 6 × 3 m with a window of 1.5 × 1.5 m leaves 18 − 2.25 = 15.75 m².
                    // The subtraction also applies when the opening has no construction; then only
                    // its name is missing.
                    floorSum -= oa * ob;
                    написать(aПротокол,
                        Format(QStringLiteral("-исключили проем  \"%s\",  %2.2f х %2.2f = %2.2f м2"),
                            {openingKonstr ? openingKonstr->name : QString(), oa, ob, oa * ob}));
                }
            }
        }
        написать(aПротокол,
            Format(aСтены ? QStringLiteral("ИТОГО по этажу %s: площадь наружных стен %2.2f м2")
                          : QStringLiteral("ИТОГО по этажу %s: фасадов %2.2f м2"),
                {floor.номер, floorSum}));
        // Floor totals are added without a limit, and each floor is written even at 0, unlike in
        // the sum of the whole envelope.
        total += floorSum;
    }
    написать(aПротокол,
        Format(aСтены ? QStringLiteral("Площадь наружных стен %2.2f м2")
                      : QStringLiteral("Площадь фасадов здания %2.2f м2"),
            {total}));
    return total;
}

double TZorvanEnergoCalc::CalcПлощадьСтенЗдания(PПроект aПроект, PПротокол aПротокол)
{
    // True selects the walls, without openings and glazing.
    return ФасадыИлиСтены(std::move(aПроект), std::move(aПротокол), true);
}

double TZorvanEnergoCalc::CalcПлощадьФасадовЗдания(PПроект aПроект, PПротокол aПротокол)
{
    // False selects the facades, openings included. This is the area that the glazing ratio is
    // divided by.
    return ФасадыИлиСтены(std::move(aПроект), std::move(aПротокол), false);
}

double TZorvanEnergoCalc::CalcКоэфКомпактн(double aAн, double aVot)
{
    // Envelope area per cubic metre of heated volume: 2000 m² over 5000 m³ is 0.4. A missing
    // volume gives 0.
    return aVot > 0.1 ? aAн / aVot : 0;
}

double TZorvanEnergoCalc::CalcКоэфОстеклФасад(double aAо, double aAф, PПротокол aПротокол)
{
    // Both areas are required, the facade as the divisor and the glazing because a ratio of 0
    // would look like a result. 300 m² of glass on 1500 m² of facade is 0.2.
    if (aAо > 0.1 && aAф > 0.1) {
        const double result = aAо / aAф;
        написать(aПротокол,
            Format(QStringLiteral("Коэффициент остекленности фасада здания, f: %2.2f / %2.2f = %2.3f"),
                {aAо, aAф, result}));
        return result;
    }
    // Prints both inputs, so the reader can see which of them was missing.
    написать(aПротокол,
        Format(QStringLiteral("Коэффициент остекленности фасада здания, f: нет данных для расчёта, "
                              "площадь остекления %2.2f площадь фасадов %2.2f"),
            {aAо, aAф}));
    return 0;
}

bool TZorvanEnergoCalc::CalcЕстьНаПервомЭтажОбщПом(PПроект aПроект)
{
    const PТаблица table = таблица(aПроект);
    const TЭтажПрогона* first = первыйНадземный(*table);
    // The null test comes first, since a building may have no floor above the limit; it then
    // counts as having no public rooms there.
    return first && естьПомещение(*first, TN::тнпОбщественное);
}

bool TZorvanEnergoCalc::CalcЕстьНаВторомИВышеЭтажЖилПом(PПроект aПроект)
{
    const PТаблица table = таблица(aПроект);
    const TЭтажПрогона* first = первыйНадземный(*table);
    for (const TЭтажПрогона& floor : table->этажи) {
        // Floors are told apart by address, so the first one above ground is excluded even when it
        // lies higher than 2 m. The table must be the same one that floor was found in, which is
        // why it is held in a local.
        if (&floor != first && floor.otmetka > 2 && естьПомещение(floor, TN::тнпЖилое))
            return true;
    }
    return false;
}

bool TZorvanEnergoCalc::ЕстьНаПоследнемЭтажеТехПом(PПроект aПроект)
{
    const PТаблица table = таблица(aПроект);
    // The last floor in table order counts as the top one. The emptiness test has to come first,
    // because back() on an empty list is undefined.
    return !table->этажи.empty() && естьПомещение(table->этажи.back(), TN::тнпЛЛУ);
}

int TZorvanEnergoCalc::КоличествоЭтажейВышеОтметки(PПроект aПроект)
{
    // Uses the same −0.5 m limit as первыйНадземный, so the floor found there is one that can be
    // counted here.
    return количествоЭтажей(aПроект, [](double level) { return level > -0.5; });
}

int TZorvanEnergoCalc::КоличествоЭтажейНижеОтметки(PПроект aПроект)
{
    // Strictly below, so a floor at exactly −0.5 m is counted neither here nor above ground.
    return количествоЭтажей(aПроект, [](double level) { return level < -0.5; });
}

// ---- Filling the record -------------------------------------------------------------------------

// One filling of the record: its steps in order and what they share.
class TZorvanEnergoCalc::TЗаполнениеЗаписи {
public:
    // The data and the project are moved into members whose names lack the trailing underscore of
    // the parameters; the later steps work on those members.
    TЗаполнениеЗаписи(std::shared_ptr<IДанЭнергоПаспорта> aДанные_, PПроект aПроект_, PПротокол aПротокол)
        : aДанные(std::move(aДанные_))
        , aПроект(std::move(aПроект_))
    {
        // The four channels are fetched once. Without a protocol they stay null, and every step
        // then runs silently through написать.
        if (aПротокол) {
            ограж = aПротокол->GetZorvanAddToProtocol(TТипПротокола::тпрПлощадьОграж);
            проем = aПротокол->GetZorvanAddToProtocol(TТипПротокола::тпрПлощадьПроем);
            расчет = aПротокол->GetZorvanAddToProtocol(TТипПротокола::тпрРасчет);
            разное = aПротокол->GetZorvanAddToProtocol(TТипПротокола::тпрРазное);
        }
    }

    // The declarations do not follow the order of execution. Several steps read cells that others
    // fill, so the order is set by CalcДанныеЭнергоПаспорта alone.
    void Климат();
    void Этажность();
    void Умолчания();
    void ОтопительныйПериод();
    void Квартиры();
    void УмолчанияЭксплуатации();
    void ТемпературыПомещений();
    void КоэффициентыОстекления();
    void ТемпературыЗаПерекрытиями();
    void ОбъёмыИЖилаяПлощадь();
    void Жители();
    void ПлощадиОграждений();
    void Остекление();
    void ПлощадиПоВидамОграждений();

private:
    using V = TValueIndex;
    // The cell is used without a null test by all helpers here, so every index passed has to exist
    // in the record.
    PЯчейка cell(TValueIndex aIndex) const { return aДанные->GetFieldValue(aIndex); }
    // Overwrites whatever the cell holds. Steps that must respect the user's entry use defaultD or
    // defaultS instead.
    void setD(TValueIndex aIndex, double aValue) const { cell(aIndex)->SetDouble(aValue); }
    // Defaults only where nothing was entered.
    void defaultD(TValueIndex aIndex, double aValue) const
    {
        // Zero stands for "not entered", so a zero typed on purpose is replaced as well. After an
        // earlier step has proposed a value, a later default leaves it alone.
        if (zorvan::IsZero(cell(aIndex)->AsDouble()))
            setD(aIndex, aValue);
    }
    void defaultS(TValueIndex aIndex, const QString& aValue) const
    {
        if (cell(aIndex)->AsString().isEmpty())
            cell(aIndex)->SetString(aValue);
    }
    TZorvan* модель() const
    {
        // The pointer form of any_cast returns null instead of throwing when the project holds
        // another kind of object. The model pointer is copied out before the local goes, and it
        // may itself be null, so callers test the result.
        const std::any object = aПроект->GetОбъект();
        TZorvan* const* model = std::any_cast<TZorvan*>(&object);
        return model ? *model : nullptr;
    }
    bool жилойТип() const
    {
        // Matches parts of the catalogue's type names, so these fragments must be kept in step
        // with the catalogue. An empty type is not residential, which is why the steps that ask
        // run after the type has been set.
        const QString type = cell(V::enТипЗдания)->AsString();
        return zorvan::ContainsText(type, QStringLiteral("Жилые малоэтажные, одноквартирные"))
            || zorvan::ContainsText(type, QStringLiteral("Жилые многоквартирные, гостиницы, общежития"));
    }

    std::shared_ptr<IДанЭнергоПаспорта> aДанные;
    PПроект aПроект;
    // Protocol channels for enclosure areas, opening areas, calculations and everything else; null
    // when no protocol was given.
    PПротокол ограж, проем, расчет, разное;
    // The floors, set in Этажность and read again in Умолчания.
    PТаблица table;
    // Mean storey height over all floors; stays 0 when the project has none.
    double meanHeight = 0;
    // Remembers that the residents' cell was empty before a provisional number was put in, since
    // the cell itself no longer shows it afterwards.
    bool жителиНеЗаданы = false;
};

void TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(std::shared_ptr<IДанЭнергоПаспорта> aДанные, PПроект aПроект,
    std::shared_ptr<IКлиматология>, PПротокол aZorvanProtocolStrategy)
{
    // Nothing below tests these two pointers again, so the record is either filled by all steps or
    // not touched.
    if (!aДанные || !aПроект)
        return;
    // Must be a named local created first: it serves the floor table to every step until the
    // function ends. It also has to take the project before the next line moves that pointer away.
    const TЭтажиПрогона прогон(aПроект, true);
    TЗаполнениеЗаписи заполнение(std::move(aДанные), std::move(aПроект), std::move(aZorvanProtocolStrategy));
    заполнение.Климат();
    заполнение.Этажность();
    // Sets the building type that the temperatures, the heating period, the flats and the hours of
    // ventilation depend on.
    заполнение.Умолчания();
    заполнение.ТемпературыПомещений();
    // Replaces the heating period that Климат took from the project, so nothing that reads it may
    // run between the two steps.
    заполнение.ОтопительныйПериод();
    заполнение.Квартиры();
    // Has to run before УмолчанияЭксплуатации. Both fill only empty cells, so in the reverse order
    // the fixed 0.59 and 0.5 would shut out the values found in the model.
    заполнение.КоэффициентыОстекления();
    заполнение.УмолчанияЭксплуатации();
    // Needs both the indoor temperature and the mean of the heating period in their final state.
    заполнение.ТемпературыЗаПерекрытиями();
    заполнение.ОбъёмыИЖилаяПлощадь();
    // Reads the flats' area from Квартиры, the occupancy from УмолчанияЭксплуатации and the living
    // area from the step just before.
    заполнение.Жители();
    заполнение.ПлощадиОграждений();
    // Divides by the envelope and facade areas that the step above writes, and by the heated
    // volume.
    заполнение.Остекление();
    // Comes last because it overwrites several areas written by the earlier steps.
    заполнение.ПлощадиПоВидамОграждений();
}

void TZorvanEnergoCalc::TЗаполнениеЗаписи::Климат()
{
    // Climate values are copied on every run and replace what was in the record.
    setD(V::enСредняяТемпХолодПятиДневки, aПроект->GetСредняяТемпХолодПятиДневки());
    setD(V::enСредняяТемпОтопитПериода, aПроект->GetСредняяТемпОтопитПериода());
    setD(V::enПродолжитОтопитПериода, aПроект->GetПродолжитОтопитПериода());
    const std::shared_ptr<IКлиматология> climate = aПроект->GetКлиматология();
    // Without climate data the wind speed is 0, which removes the wind term from the pressure
    // differences but leaves the height term.
    setD(V::enСкоростьВетра, climate ? climate->GetМаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь() : 0.0);
}

void TZorvanEnergoCalc::TЗаполнениеЗаписи::Этажность()
{
    // Kept as a member, so the table stays alive between the steps.
    table = таблица(aПроект);
    for (const TЭтажПрогона& floor : table->этажи)
        meanHeight += floor.height;
    // Guards the division. Every floor weighs the same, whatever its area: heights of 3, 3 and 4.5
    // m give 3.5 m.
    if (!table->этажи.empty())
        meanHeight /= static_cast<double>(table->этажи.size());

    // The description of the sections is only a proposal; a text the user entered is kept.
    if (cell(V::enЭтажность)->AsString().isEmpty())
        cell(V::enЭтажность)->SetString(aПроект->GetОписаниеСекций());
    // Both counts are rewritten on every run, so they follow the model and not an earlier entry.
    cell(V::enКоличестовоЭтажейВышеОтмЗемли)->SetInteger(КоличествоЭтажейВышеОтметки(aПроект));
    cell(V::enКоличестовоЭтажейНижеОтмЗемли)->SetInteger(КоличествоЭтажейНижеОтметки(aПроект));
    // The run's walk met the constructions in use of the model's building, which has not
    // changed since: the list is made from them instead of walking the building again.
    aДанные->SetВсеКонструкции(TЭтажиПрогона::КонструкцииВИспользовании(aПроект));
}

void TZorvanEnergoCalc::TЗаполнениеЗаписи::Умолчания()
{
    // Residents nobody typed are proposed from the living area below.
    жителиНеЗаданы = cell(V::enРасчКолЖителей)->AsInteger() == 0;
    // A provisional number for every kind of building. Жители replaces it for a residential one
    // when the flats' area and the occupancy are known; otherwise 100 stays.
    if (жителиНеЗаданы)
        cell(V::enРасчКолЖителей)->SetInteger(100);
    defaultD(V::enУдельнТеплоемкВоздуха, 1.0);
    defaultD(V::enКоэфСниженияОбъема, 0.85);
    // With no floors the mean is 0, and the cell simply stays empty.
    defaultD(V::enВысотаТиповогоЭтажа, meanHeight);
    defaultS(V::enНазначОбщестПомеш, QStringLiteral("Административное, офисы, склады и супермаркеты"));
    // The building type nobody chose follows the model: a one-family house or a block of
    // flats by the shared rules, else the public buildings' type.
    if (cell(V::enТипЗдания)->AsString().isEmpty()) {
        // The rules judge the model's rooms and the number of floors above ground. Without a model
        // there is nothing to judge, and a block of flats is assumed.
        const TВидЖилья вид = модель()
            ? РешитьЖильё(ПризнакиЖилья(*модель(), ЖилоеПоПомещениям(*модель()), КоличествоЭтажейВышеОтметки(aПроект)))
                  .вид
            : TВидЖилья::многоквартирное;
        // From here on the cell holds a type, which жилойТип and the following steps rely on.
        cell(V::enТипЗдания)->SetString(ТипЗданияСП50(вид));
    }
    // What the project's general page says of the building.
    defaultS(V::enАдресЗдания, zorvan::TrimText(aПроект->GetАдресЗастройки()));
    // A height given in the project is preferred. Otherwise the storeys starting above −0.6 m are
    // added up, so three floors of 3 m from level 0 propose 9 m.
    double height = aПроект->GetВысотаЗданияСтроительная();
    if (!(height > 0))
        for (const TЭтажПрогона& floor : table->этажи)
            if (floor.otmetka > -0.6)
                height += floor.height;
    defaultD(V::enВысотаЗдания, height);
}

// tв and tжил nobody typed are proposed from the model's heated rooms: the area-weighted
// mean of the living rooms (not kitchens or dining rooms) for a residential building, of
// every heated room otherwise or when there is no living room; 20 °C without rooms.
// tв is a whole number of degrees in the record, so its proposal is rounded; tжил is
// proposed with the same whole degrees, as the note prints the flats' temperature.
void TZorvanEnergoCalc::TЗаполнениеЗаписи::ТемпературыПомещений()
{
    // An empty optional means there was no suitable room, which an average of 0 °C could not
    // express.
    std::optional<double> жилые;
    std::optional<double> все;
    if (TZorvan* const model = модель()) {
        double areaLiving = 0, sumLiving = 0, areaAll = 0, sumAll = 0;
        for (const TPomeshenie* room : AllRooms(*model)) {
            // Rooms at 8 °C or below count as unheated, and a room without floor area would have
            // no weight. Those for which Check() is true are skipped as well.
            if (room->Check() || !(room->Temper > 8) || !(room->PloshPola > 0))
                continue;
            areaAll += room->PloshPola;
            sumAll += room->PloshPola * room->Temper;
            // Kitchens and dining rooms are recognised by their names. They stay in the mean of
            // all heated rooms and are left out only of the living one.
            if (room->Жилое() && !zorvan::ContainsAnyText(room->name(), {"КУХН", "СТОЛ"})) {
                areaLiving += room->PloshPola;
                sumLiving += room->PloshPola * room->Temper;
            }
        }
        // Mean weighted by floor area: 20 m² at 22 °C and 10 m² at 18 °C give 620 / 30 = 20.67,
        // which is later rounded to 21.
        if (areaLiving > 0)
            жилые = sumLiving / areaLiving;
        if (areaAll > 0)
            все = sumAll / areaAll;
    }
    // The condition reads as both parts together: a residential type and at least one living room.
    // In every other case the mean of all heated rooms is used, and that may be empty too.
    const std::optional<double> tв = жилойТип() && жилые ? жилые : все;
    // An entry of 0 counts as not typed; any other temperature is kept.
    if (cell(V::enВнутрТемпература)->AsInteger() == 0) {
        cell(V::enВнутрТемпература)->SetInteger(tв ? static_cast<int>(std::lround(*tв)) : 20);
        // The note is written only when the model supplied the value; the fallback of 20 °C has no
        // rooms to refer to.
        if (tв)
            написать(разное,
                Format(QStringLiteral("Расчетная температура внутреннего воздуха tв = %d °С: средняя по площади "
                                      "температура %s"),
                    {cell(V::enВнутрТемпература)->AsInteger(),
                        жилойТип() && жилые ? QStringLiteral("жилых комнат")
                                            : QStringLiteral("отапливаемых помещений")}));
    }
    // For a residential building without living rooms the cell is left as it was, with no
    // substitute from the other rooms.
    if (жилойТип() && жилые)
        defaultD(V::enСреднТемперЖил, static_cast<double>(std::lround(*жилые)));
}

// τ and k of the windows and of the skylights nobody typed are proposed from their
// constructions where the model gives them: the means weighted by the constructions'
// areas in the envelope (one pair per group is what the passport's formula takes).
void TZorvanEnergoCalc::TЗаполнениеЗаписи::КоэффициентыОстекления()
{
    TZorvan* const model = модель();
    if (!model)
        return;
    // Each coefficient has its own area. A construction that gives only one of the two must not
    // dilute the mean of the other.
    struct TСумма {
        double areaTau = 0, tau = 0, areaK = 0, k = 0;
    };
    TСумма окна, фонари;
    std::vector<TOgragKonstr*> inUse;
    // Recalculates the working areas in the model and fills the list, so it has to come before
    // ПлощадьРабочая is read.
    model->РасчётРабочихПлощадейКонструкции(&inUse);
    for (const TOgragKonstr* konstr : inUse) {
        // Constructions outside the envelope or without area would add nothing meaningful to a
        // mean weighted by area.
        if (konstr->ВнеОболочки() || !(konstr->ПлощадьРабочая > 0))
            continue;
        const QString вид = konstr->КатегорияПаспорта();
        // Skylights form one group; windows, balcony doors, stairwell windows and stained glass
        // form the other. The names are compared exactly with what КатегорияПаспорта returns, so a
        // change of wording there would drop a construction from both groups.
        TСумма* group = вид == QStringLiteral("фонарей") ? &фонари
            : (вид == QStringLiteral("окон и балконных дверей")
                  || вид == QStringLiteral("окон лестнично-лифтовых узлов") || вид == QStringLiteral("витражей"))
            ? &окна
            : nullptr;
        if (!group)
            continue;
        const double a = konstr->ПлощадьРабочая;
        // Zero means that the construction does not state this coefficient, so its area is not
        // counted for it either.
        if (konstr->Tau > 0) {
            group->areaTau += a;
            group->tau += a * konstr->Tau;
        }
        if (konstr->K > 0) {
            group->areaK += a;
            group->k += a * konstr->K;
        }
    }
    // Proposes the weighted mean, rounded to two decimals: 30 m² at 0.8 and 10 m² at 0.6 give 30 /
    // 40 = 0.75. Without any area nothing is proposed, and the fixed default of
    // УмолчанияЭксплуатации applies later.
    const auto propose = [this](TValueIndex aIndex, double aArea, double aSum) {
        if (aArea > 0)
            defaultD(aIndex, std::round(aSum / aArea * 100) / 100);
    };
    propose(V::enКоэфЗетененияОкн, окна.areaTau, окна.tau);
    propose(V::enКоэфОтносПронСолнРадиацииОкн, окна.areaK, окна.k);
    propose(V::enКоэфЗетененияФон, фонари.areaTau, фонари.tau);
    propose(V::enКоэфОтносПронСолнРадиацииФон, фонари.areaK, фонари.k);
}

// The heating period is the norm's for the building's purpose, whatever the heat-loss
// page chose: the days with a mean daily temperature of 8 °C or less, 10 °C or less for
// health-care and children's buildings.
void TZorvanEnergoCalc::TЗаполнениеЗаписи::ОтопительныйПериод()
{
    TZorvan* const model = модель();
    // Without a model or its full climate data the heating period copied from the project remains.
    if (!model || !model->FullKlimData())
        return;
    const QString type = cell(V::enТипЗдания)->AsString();
    // The type is recognised by parts of its name; all others use the limit of 8 °C.
    const bool до10 = zorvan::ContainsAnyText(type, {"Поликлиники", "Дошкольные"});
    const TKlTempProdolOtopPerIndex period = до10 ? TKlTempProdolOtopPerIndex::klt10 : TKlTempProdolOtopPerIndex::klt8;
    // Overwrites instead of proposing, so the period follows the building type on each run. The
    // protocol line below reads the values back from the cells and thus shows what was stored.
    setD(V::enСредняяТемпОтопитПериода, model->FullKlimData()->ТемператураОтопитПериода(period));
    setD(V::enПродолжитОтопитПериода, model->FullKlimData()->ПродолжительностьПериода(period));
    написать(разное,
        Format(QStringLiteral("Отопительный период по назначению здания: средняя суточная температура "
                              "наружного воздуха не выше %d °С, tот = %4.1f °С, zот = %d сут"),
            {до10 ? 10 : 8, cell(V::enСредняяТемпОтопитПериода)->AsDouble(),
                cell(V::enПродолжитОтопитПериода)->AsInteger()}));
}

// The kind of building is the type the user chose; the flats typed are kept, else they
// follow the shared rules (one for a one-family house, the kitchens of a block). The
// protocol says which rule decided.
void TZorvanEnergoCalc::TЗаполнениеЗаписи::Квартиры()
{
    // Empty when the type's name does not map to a kind of dwelling; the rules below then decide
    // from the model.
    const std::optional<TВидЖилья> stated = ВидЖильяПоТипуСП50(cell(V::enТипЗдания)->AsString());
    TZorvan* const model = модель();
    if (!model) {
        // Without a model only the one-family house is certain to have one flat. For other kinds
        // the entered number stays.
        if (stated == TВидЖилья::одноквартирное)
            cell(V::enКоличествоКвартир)->SetInteger(1);
        return;
    }
    // The chosen type has priority; the rooms are consulted only when it says nothing.
    const bool жилое = stated ? *stated != TВидЖилья::нежилое : ЖилоеПоПомещениям(*model);
    // The typed number of flats goes into the decision as an input, so what is written back on the
    // next line is that decision's result.
    const TЖильё жильё = РешитьЖильё(ПризнакиЖилья(*model, жилое, КоличествоЭтажейВышеОтметки(aПроект)), stated,
        cell(V::enКоличествоКвартир)->AsInteger());
    cell(V::enКоличествоКвартир)->SetInteger(жильё.квартир);
    const TПлощадьПомещений квартиры = ПлощадьКвартир(*model, жильё.вид);
    // Stored in the record itself, where Жители picks it up to propose the residents.
    aДанные->SetПлощадьКвартир(квартиры.площадь);
    написать(разное, QStringLiteral("Вид здания и количество квартир. ") + жильё.Правило());
    if (жильё.вид != TВидЖилья::нежилое)
        написать(разное,
            Format(QStringLiteral("Площадь квартир %s м2"),
                {zorvan::FormatFloat(QStringLiteral("0.0#"), квартиры.площадь)}));
}

void TZorvanEnergoCalc::TЗаполнениеЗаписи::УмолчанияЭксплуатации()
{
    // The flats of a residential building are ventilated the whole week.
    defaultD(V::enКолРабочЧасовВентиляции, жилойТип() ? 168 : 60);
    // All 168 hours of the week, the longest value that makes sense for a weekly figure.
    defaultD(V::enКолРабЧасовНеделю, 168);
    // Uses a small limit instead of the zero test, so a tiny or negative entry is replaced by 0.1
    // as well.
    if (cell(V::enКоэфСнижТеплопотрЖилЗданийПоквартУчета)->AsDouble() < 0.01)
        setD(V::enКоэфСнижТеплопотрЖилЗданийПоквартУчета, 0.1);
    // Total area per person. Жители divides the flats' area by it, and the value lies above the 20
    // m² below which dwellings count as densely occupied.
    defaultD(V::enРасчЗаселКвартир, 25.1);
    // This and the next three lines act only where КоэффициентыОстекления found nothing in the
    // model and the user entered nothing.
    defaultD(V::enКоэфОтносПронСолнРадиацииОкн, 0.5);
    defaultD(V::enКоэфОтносПронСолнРадиацииФон, 0.5);
    defaultD(V::enКоэфЗетененияОкн, 0.59);
    defaultD(V::enКоэфЗетененияФон, 0.59);
    defaultD(V::enКоэфЭффектАвторегОтопл, 0.95);
    defaultD(V::enКоэфУчетаДопТеплопСО, 1.13);
}

void TZorvanEnergoCalc::TЗаполнениеЗаписи::ТемпературыЗаПерекрытиями()
{
    setD(V::enВысотаДоВытяжнойШахты, aПроект->GetВысотаДоВытяжнойШахтыМаксимальная());
    // The attic's and the underground's temperatures are those the model's enclosures
    // give behind the attic floors and the floors over them, a typed n as the
    // temperature it stands for with the passport's tв and tот (the same n the
    // passport's kоб takes for those slabs); without such an enclosure the record keeps
    // what the user typed.
    const std::any object = aПроект->GetОбъект();
    // The first pointer tells whether the project holds a model at all, the second whether that
    // model is set; both are needed before the call.
    if (TZorvan* const* model = std::any_cast<TZorvan*>(&object); model && *model) {
        const TZorvan::TТемпературыЗаПерекрытиями t = (*model)->ТемпературыЗаПерекрытиями(
            cell(V::enВнутрТемпература)->AsInteger(), cell(V::enСредняяТемпОтопитПериода)->AsDouble());
        // Each temperature is optional and written on its own: a building may have slabs under an
        // attic and none over an underground.
        if (t.чердак)
            setD(V::enРасчетнаяТемператураЧердака, *t.чердак);
        if (t.подполье)
            setD(V::enРасчетнаяТемператураТехподполья, *t.подполье);
    }
}

void TZorvanEnergoCalc::TЗаполнениеЗаписи::ОбъёмыИЖилаяПлощадь()
{
    // Needed later for the compactness, which Остекление calculates from this cell.
    setD(V::enОтаплОбъемЗдания, CalcОтаплОбъемаЗдан(aПроект, разное));
    setD(V::enОтаплОбъемЖилойЧасти, CalcОбъёмЖилыхПомещ(aПроект));
    setD(V::enОтаплОбъемОбщестЧасти, CalcОбъёмОбществПомещ(aПроект));
    setD(V::enОтаплОбъемТехнЧастиЛЛУ, CalcОбъёмЛЛУПомещ(aПроект));
    // This area and the next are preliminary; ПлощадиПоВидамОграждений replaces them when the
    // model's constructions can be classified.
    setD(V::enПлощПерекрытНадПодвал, CalcПлощПерекрытНадПодвал(aПроект, ограж));
    setD(V::enПлощПерекрытНадПроезд, CalcПлощПерекрытНадПроезд(aПроект, ограж));
    // The living area by the norm's list (living rooms and kitchen-dining rooms, not a
    // plain kitchen), with the rooms it took; the living part's volume above keeps the
    // heat-loss classification of the rooms.
    if (TZorvan* const model = модель()) {
        const TПлощадьПомещений жилая = ЖилаяПлощадьПоНорме(*model);
        setD(V::enПлощПолаЖилПомещ, жилая.площадь);
        // The list of rooms goes into the record beside the area, so the figure can be traced to
        // the rooms it came from.
        aДанные->SetЖилыеПомещения(жилая.Перечень());
        написать(разное,
            QStringLiteral("Площадь жилых помещений Aж (жилые комнаты и кухни-столовые): ")
                + (жилая.помещения.empty() ? QStringLiteral("нет") : жилая.Перечень().join(QStringLiteral("; "))));
    } else {
        // Without a model the list of the norm cannot be applied, and the rooms' heat-loss
        // classification supplies the area instead.
        setD(V::enПлощПолаЖилПомещ, CalcПлощадьПолаЖилыхПомещ(aПроект));
    }
}

// A residential building's residents, when not typed, follow from the flats' area and
// the occupancy (the flats' total area per person, the default unless typed): the flats'
// air is then that of the building's people, not of 100 (which made a small house
// "densely occupied"). Typed residents are kept; the wizard then takes the occupancy
// from them.
void TZorvanEnergoCalc::TЗаполнениеЗаписи::Жители()
{
    double квартиры = aДанные->GetПлощадьКвартир();
    // Квартиры may have found no flats or may have had no model; the living area is then the next
    // best measure.
    if (!(квартиры > 0))
        квартиры = cell(V::enПлощПолаЖилПомещ)->AsDouble();
    const double заселенность = cell(V::enРасчЗаселКвартир)->AsDouble();
    // Both values are required above zero, the occupancy because it divides. Typed residents and
    // non-residential buildings are left alone.
    if (жителиНеЗаданы && жилойТип() && квартиры > 0 && заселенность > 0) {
        // Whole people, none with less area than the occupancy gives.
        const int жители = std::max(1, static_cast<int>(std::floor(квартиры / заселенность)));
        cell(V::enРасчКолЖителей)->SetInteger(жители);
    }
}

void TZorvanEnergoCalc::TЗаполнениеЗаписи::ПлощадиОграждений()
{
    // The public rooms keep the heat-loss classification; only the living area has a list of its
    // own from the norm.
    setD(V::enПлощПолаОбщПомещ, CalcПлощадьПолаОбществПомещ(aПроект));
    setD(V::enПлощадьПолаЛЛУ, CalcПлощадьПолаЛЛУ(aПроект));
    // The compactness is calculated from this cell in the next step.
    setD(V::enОбщаяПлощНарОгр, CalcПлощадьОгражденийЗдания(aПроект, ограж));
    setD(V::enСуммаПлощЭтажЗдания, CalcПлощадьПолаЭтажейЗдания(aПроект));
    // Openings are included here and subtracted in the walls on the next line, so the two areas
    // differ by the glazing and the openings.
    setD(V::enОбщаяПлощФасадов, CalcПлощадьФасадовЗдания(aПроект, ограж));
    setD(V::enПлощадьСтенЗдания, CalcПлощадьСтенЗдания(aПроект, ограж));
    setD(V::enОбщаяПлощНарСтенЖилПом, CalcПлощадьСтенЖилПом(aПроект, ограж));
    setD(V::enОбщаяПлощНарСтенОбщПом, CalcПлощадьСтенОбщестПом(aПроект, ограж));
    setD(V::enОбщаяПлощНарСтенТехПомЛЛУ, CalcПлощадьСтенЛЛУ(aПроект, ограж));
    // Roofs in use and combined roofs are summed from separate room fields and kept in separate
    // cells.
    setD(V::enПлощЭксплКровли, CalcПлощадьЭксплуатируемойКровли(aПроект, ограж));
    setD(V::enПлощСовмещКровлПокр, CalcПлощадьСовмещКровли(aПроект, ограж));
}

void TZorvanEnergoCalc::TЗаполнениеЗаписи::Остекление()
{
    // Pairs each cell with the side's name as the windows store it. The same table drives the
    // filling and the total below, so a side cannot be written and then forgotten in the sum.
    static const std::array<std::pair<TValueIndex, const char*>, 8> kСтороны = {{
        {V::enПлощОстеклС, "С"},
        {V::enПлощОстеклСВ, "СВ"},
        {V::enПлощОстеклВ, "В"},
        {V::enПлощОстеклЮВ, "ЮВ"},
        {V::enПлощОстеклЮ, "Ю"},
        {V::enПлощОстеклЮЗ, "ЮЗ"},
        {V::enПлощОстеклЗ, "З"},
        {V::enПлощОстеклСЗ, "СЗ"},
    }};
    // Built once for all the questions below; it prepares the floors in its constructor.
    const TПлощадиОкон окна(aПроект);
    for (const auto& [index, orient] : kСтороны)
        setD(index, окна.Площадь(QString::fromUtf8(orient)));
    setD(V::enПлощПокрытий, CalcПлощПокрытий(aПроект));
    double glazing = 0;
    // Added from the cells just written, so the total agrees with the eight areas the record
    // shows.
    for (const auto& [index, orient] : kСтороны)
        glazing += cell(index)->AsDouble();
    // Two more groups that have no cell among the eight sides still belong to the total. It can
    // therefore be larger than the sum of the sides.
    glazing += окна.Площадь(QString()) + окна.Площадь(QStringLiteral("T"));
    setD(V::enПлощВсегоОстекл, glazing);
    setD(V::enПлощЗенитнФонар, CalcПлощЗенитнФонар(aПроект));
    // Preliminary like the slabs: the classification in the next step overwrites it when it has
    // found constructions.
    setD(V::enПлощВходДверей, CalcПлощадьВходДверей(aПроект, проем));
    setD(V::enПлощВитражей, CalcПлощадьВитражей(aПроект));
    // Both inputs are read back from the record, so the ratio belongs to the figures stored beside
    // it.
    setD(V::enКоэфКомпактн,
        CalcКоэфКомпактн(cell(V::enОбщаяПлощНарОгр)->AsDouble(), cell(V::enОтаплОбъемЗдания)->AsDouble()));
    // Uses the total glazing from above and the facade area with its openings, so both terms of
    // the ratio contain the windows.
    setD(V::enКоэфОстекления,
        CalcКоэфОстеклФасад(cell(V::enПлощВсегоОстекл)->AsDouble(), cell(V::enОбщаяПлощФасадов)->AsDouble(), расчет));
}

// The areas by kind that the passport prints are those of its table of resistances: one
// classification per construction.
void TZorvanEnergoCalc::TЗаполнениеЗаписи::ПлощадиПоВидамОграждений()
{
    const TПлощадиПоВидам виды = ПлощадиПоВидам(aПроект);
    // With nothing classified and nothing unknown there was no model to judge, and the areas from
    // the room sums are kept.
    if (виды.площади.isEmpty() && виды.безВида.isEmpty())
        return;
    // A kind that does not occur gives 0. Once a classification exists, such a cell is reset and
    // does not keep the earlier room sum.
    const auto area = [&виды](const char* aВид) { return виды.площади.value(QString::fromUtf8(aВид)); };
    setD(V::enПлощВходДверей, area("входных дверей"));
    // The same area goes into two cells, here and again for the slabs over passages; both cells of
    // a pair must be written together to agree.
    setD(V::enПлощПерекрытНадПодвал, area("перекрытий над техническими подпольями"));
    setD(V::enПлощПерекрытийНадТехПодпольем, area("перекрытий над техническими подпольями"));
    setD(V::enПлощЧердПокрытий, area("чердачных перекрытий"));
    setD(V::enПлощПерекрытийТеплЧерд, area("перекрытий теплых чердаков"));
    setD(V::enПлощПерекрытНадПроезд, area("перекрытий над проездами или под эркерами"));
    setD(V::enПлощПерекрытийНадПроездами, area("перекрытий над проездами или под эркерами"));
    // Constructions without a recognised kind are missing from the areas above, so they are named
    // in red and the user can correct them.
    if (!виды.безВида.isEmpty() && разное)
        разное->AddToProtocol(КраснаяСтрока(СообщениеОКонструкцияхБезВида(виды.безВида)));
}

TZorvanEnergoCalc::TПлощадиПоВидам TZorvanEnergoCalc::ПлощадиПоВидам(PПроект aПроект)
{
    TПлощадиПоВидам result;
    // A null project is accepted and yields an empty result, just like a project without a model.
    const std::any object = aПроект ? aПроект->GetОбъект() : std::any();
    TZorvan* const* model = std::any_cast<TZorvan*>(&object);
    if (!model || !*model)
        return result;
    std::vector<TOgragKonstr*> inUse;
    (*model)->РасчётРабочихПлощадейКонструкции(&inUse);
    for (const TOgragKonstr* konstr : inUse) {
        // Takes the same constructions as the glazing coefficients: inside the envelope and with a
        // working area.
        if (konstr->ВнеОболочки() || !(konstr->ПлощадьРабочая > 0))
            continue;
        const QString вид = konstr->КатегорияПаспорта();
        // The area is added up by kind, and a kind met for the first time starts from 0. Unknown
        // kinds are collected by name, each name once, even when several constructions share it.
        if (TOgragKonstr::КатегорияИзвестна(вид))
            result.площади[вид] += konstr->ПлощадьРабочая;
        else if (!result.безВида.contains(konstr->Name))
            result.безВида << konstr->Name;
    }
    return result;
}

QString TZorvanEnergoCalc::СообщениеОКонструкцияхБезВида(const QStringList& aИмена)
{
    // Every name is put in quotation marks, so names that contain commas remain distinguishable in
    // the joined list.
    QStringList names;
    for (const QString& name : aИмена)
        names << QStringLiteral("«") + name + QStringLiteral("»");
    return QStringLiteral("Не определен вид ограждения паспорта у конструкций: ") + names.join(QStringLiteral(", "))
        + QStringLiteral(
            ". Их площади не вошли в площади по видам ограждений. Укажите вид в колонке «Примечание» "
            "таблицы «Характеристика ограждений» (например, «Стена наружная», «Перекрытие чердачное», "
            "«Перекрытие над неотапливаемым подвалом», «Входная дверь, ворота») и запустите мастер снова.");
}
