// The passport calculation in its fixed order, and the summary protocol of its inputs
// and results.
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <any>
#include <variant>

#include <vector>

#include "model/constructions.h"
#include "model/project.h"
#include "model/protocol.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/floor_summation.h"
#include "passport_sp50/passport_catalogues.h"
#include "passport_sp50/solar_base.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::Format;
using TТипПротокола = TТипПротоколаНаимование::TТип;
using V = TValueIndex;

namespace {

// A null sink swallows the text. The steps therefore write to расчет, проем and разное without
// checking them, even in a run that was given no protocol.
void написать(const std::shared_ptr<IZorvanAddToProtocol>& aПротокол, const QString& aText)
{
    if (aПротокол)
        aПротокол->AddToProtocol(aText);
}

// The cells of one record, read and written by index.
class TЯчейки {
public:
    explicit TЯчейки(IДанЭнергоПаспорта& aДанные)
        : FДанные(aДанные)
    {
    }
    // Returns the cell itself, not its value. The Calc functions that also record a formula take
    // the cell this way, and the caller then reads GetФормулаРасчёта from the same cell.
    std::shared_ptr<IFieldValue> operator()(V aIndex) const { return FДанные.GetFieldValue(aIndex); }
    // D, I, S and SetD dereference the cell unchecked, so an index may be used here only if the
    // record has a cell for it.
    double D(V aIndex) const { return FДанные.GetFieldValue(aIndex)->AsDouble(); }
    int I(V aIndex) const { return FДанные.GetFieldValue(aIndex)->AsInteger(); }
    QString S(V aIndex) const { return FДанные.GetFieldValue(aIndex)->AsString(); }
    void SetD(V aIndex, double aValue) const { FДанные.GetFieldValue(aIndex)->SetDouble(aValue); }
    // Reads the cell and writes back the sum, so the result depends on what the cell held before:
    // starting from 0, adding 12.5 and then 7.5 leaves 20. A cell used as an accumulator has to be
    // cleared first, as Шаг2_Инфильтрация does.
    void Add(V aIndex, double aValue) const { SetD(aIndex, D(aIndex) + aValue); }

private:
    // A reference without ownership: the record must outlive this object. The methods are const
    // because they change the record and not this class, so a const TЯчейки can still write cells.
    IДанЭнергоПаспорта& FДанные;
};

// Prints one line for each construction of the list. aФормат must accept six arguments in this
// order: two strings, two resistances, the remark as a string, and the area. A null list prints
// nothing and a null element is passed over.
void сводка(const std::shared_ptr<IМодифКонструцияЛист>& aЛист, const std::shared_ptr<IZorvanAddToProtocol>& aПротокол,
    const QString& aФормат)
{
    if (!aЛист)
        return;
    for (int i = 0; i < aЛист->GetКоличество(); ++i) {
        const std::shared_ptr<IМодифКонструция> item = aЛист->GetЭлемент(i);
        if (!item)
            continue;
        написать(aПротокол,
            Format(aФормат,
                {item->GetНаименование(), item->GetОбозначение(), item->GetRo(), item->GetRu(), item->GetКоментарий(),
                    item->GetПлощадьРабочая()}));
    }
}

} // namespace

// One run of the calculation: what its numbered steps share, kept under the names they
// had as the locals of one long function (the arguments keep their "a"), and the steps,
// called in their order by CalcЭнергоПаспорт.
namespace {

// The normative of a slab over a warm attic or a technical underground is the table's
// value times n = (tв − t)/(tв − tн) of the space behind it (t typed as the temperature
// behind the slab, or n typed), tн the coldest five-day period's: the normative the
// verdict on the slab is made with, and the one printed.
double нормаСКоэфN(const QString& aВид, bool aТехническое, double aRтр, const TКоэфNСуммы& aN, int tv, double tн,
    const std::shared_ptr<IZorvanAddToProtocol>& расчет)
{
    // The kind is compared as a whole string, not searched for a fragment, so a row worded in
    // another way keeps the table's normative.
    const bool тёплыйЧердак = aВид == QStringLiteral("перекрытий теплых чердаков");
    // The kind of slabs over undergrounds also holds those over unheated basements, whose
    // normative is the table's: only a technical underground's takes n.
    const bool техподполье = aТехническое && aВид == QStringLiteral("перекрытий над техническими подпольями");
    // Without a positive table value there is nothing to scale, and without area there is no slab
    // to take n from; both cases return the argument unchanged. The negated comparisons also catch
    // NaN.
    if ((!тёплыйЧердак && !техподполье) || !(aRтр > 0) || !(aN.площадь > 0))
        return aRтр;
    // With tv = 20, tн = -30 and 5 °С behind the slab, n = (20 - 5)/(20 + 30) = 0.3, and a table
    // value of 4.00 becomes a normative of 1.20.
    const double n = aN.N(tv, tн);
    // Only n strictly between 0 and 1 lowers the normative. At n = 1 the space behind the slab is
    // as cold as the outdoors, so the table's value stands; values outside the range are not
    // applied.
    if (!(n > 0) || !(n < 1))
        return aRтр;
    const double ro = n * aRтр;
    // Written only when n has changed the normative, so the protocol has no such line for rows
    // that keep the table's value. ВосстановитьСводки passes a null sink through НормыСводок and
    // gets the same numbers silently.
    написать(расчет,
        Format(QStringLiteral("Нормируемое сопротивление теплопередаче %s: Rо.норм = n * Rо.тр = "
                              "%4.3f * %4.2f = %4.2f м2·°С/Вт (n = (tв - t)/(tв - tн), tв = %d °С, "
                              "tн = %4.1f °С)"),
            {aВид, n, aRтр, ro, tv, tн}));
    return ro;
}

} // namespace

// The steps communicate through the record's cells and through the members below, so their order
// matters. Шаг1 sets the sinks, Шаги9_10 sets все, Шаги11_12 sets tv, vot, gsop and nv, and
// Шаги25_28 sets тип. A step run too early would not fail visibly: it would work with the zeros,
// empty strings and null pointers the members start with.
class TZorvanEnergoCalc::TХодРасчёта {
public:
    // Members are initialised in the order of their declaration, so прогон and c below use aПроект
    // and aДанные after these have been moved into the object. Declaring прогон or c before them
    // would break this. The record is dereferenced here, so it must not be null; CalcЭнергоПаспорт
    // checks that first.
    TХодРасчёта(std::shared_ptr<IДанЭнергоПаспорта> aДанные_, PПроект aПроект_, std::shared_ptr<IСолнечРад> аСолнечРад_,
        PПротокол aПротокол_)
        : aДанные(std::move(aДанные_))
        , aПроект(std::move(aПроект_))
        , аСолнечРад(std::move(аСолнечРад_))
        , aПротокол(std::move(aПротокол_))
        , прогон(aПроект, true)
        , c(*aДанные)
    {
    }

    void Шаг1_Протоколы();
    void Шаг2_Инфильтрация();
    void Шаги4_7_РабочиеПлощади();
    void Шаг8_Секции();
    void Шаги9_10_Конструкции();
    void Шаги11_12_ГСОПИНормыСопротивлений();
    void Шаг12а_ТемпературыЗаПерекрытиями();
    void Шаги13_17_ПриточныйВоздух();
    void Шаги18_24_Воздухообмен();
    void Шаги25_28_Теплопоступления();
    void Шаги29_35_ТеплозащитаИБаланс();
    void Шаги36_39_НормаКлассИОценки();
    void Шаги40_41_Сводки();

    // The run holds its own shared pointers, which keeps the record alive for as long as c refers
    // to it.
    const std::shared_ptr<IДанЭнергоПаспорта> aДанные;
    const PПроект aПроект;
    const std::shared_ptr<IСолнечРад> аСолнечРад;
    const PПротокол aПротокол;
    // The walk also notes the constructions in use: the lists below are made from them.
    const TЭтажиПрогона прогон;
    // These stay null when the run has no protocol; написать then drops the text.
    PПротокол расчет, проем, разное;
    PПротокол предупреждения;
    const TЯчейки c;
    // The two flags remember which summaries the record lacked before the run. They must be read
    // before Шаги9_10 stores the new ones, since afterwards the record no longer shows the
    // difference.
    bool нужнаПоRo = false;
    bool нужнаПоИмени = false;
    IПроект::TСводкиКонструкций сводки;
    // Set when this run made the summary. When it is null, Шаги40_41 asks the project for the
    // list.
    std::shared_ptr<IМодифКонструцияЛист> сводкаПоRo;
    std::shared_ptr<IМодифКонструцияЛист> сводкаПоИмени;
    std::shared_ptr<IВсеКонструкции> все;
    // Taken with AsInteger, so the steps that use this member work in whole degrees.
    int tv = 0;
    // vot, gsop and nv are copies taken in Шаги11_12. A later change to their cells would not
    // reach the steps that use the members.
    double vot = 0;
    double gsop = 0;
    double nv = 0;
    // Read in Шаги25_28 to choose the formula for household heat, and used again in Шаги36_39 to
    // find the norm.
    QString тип;

    void предупредить(const QString& aText) const { написать(предупреждения, КраснаяСтрока(aText)); }
    QString СоответствиеТеплозащите() const;
};

void TZorvanEnergoCalc::TХодРасчёта::Шаг1_Протоколы()
{
    // 1. The sinks of the protocol kinds.
    if (aПротокол) {
        расчет = aПротокол->GetZorvanAddToProtocol(TТипПротокола::тпрРасчет);
        проем = aПротокол->GetZorvanAddToProtocol(TТипПротокола::тпрПлощадьПроем);
        разное = aПротокол->GetZorvanAddToProtocol(TТипПротокола::тпрРазное);
    }
    // Warnings must reach the user even from a protocol without kinds.
    предупреждения = расчет ? расчет : aПротокол;
}

// Шаг8 adds the share of each section to these three cells. Without the reset, a second
// calculation of the same record would add to the first: a sum of 100 would become 200.
void TZorvanEnergoCalc::TХодРасчёта::Шаг2_Инфильтрация()
{
    // 2. The infiltration sums are accumulated afresh.
    c.SetD(V::enКолИнфВоздОбщ, 0);
    c.SetD(V::enКолИнфВоздТехЛЛУ, 0);
    c.SetD(V::enКолИнфВоздЖилЛК, 0);
}

void TZorvanEnergoCalc::TХодРасчёта::Шаги4_7_РабочиеПлощади()
{
    // 4.–7. The working areas; the construction summaries the record lacks come from the
    // same walk of the building (the section sums below leave the constructions alone).
    нужнаПоRo = !aДанные->GetВсеКонстрСортПоRo();
    нужнаПоИмени = !aДанные->GetВсеКонстрСортПоИмени();
    // One call delivers both summaries, and the flags tell it which ones are wanted. The result
    // waits in сводки until Шаги9_10 hands it to the record.
    сводки = aПроект->РасчётРабочихПлощадейИСводки(нужнаПоRo, нужнаПоИмени);
    aДанные->SetInputMode(TFieldValueMode::fvlCalc);
    // If the project returns no section list, the record keeps the one it has, and Шаг8 then works
    // through that.
    if (auto sections = aПроект->GetСекцияЗданияЛист())
        aДанные->SetСекцияЗданияЛист(sections);
    c.SetD(V::enУдельныйВесНарВоздуха, CalcY(c.D(V::enСредняяТемпОтопитПериода)));
}

// Each section passes through the same chain: mean temperatures, then air weights and pressure
// differences, then areas and air permeability, and finally the infiltration added to the
// building's sums. Intermediate results are stored in the section and read back from it, so a
// setter must run before the lines that use its getter.
void TZorvanEnergoCalc::TХодРасчёта::Шаг8_Секции()
{
    // 8. The sections.
    const double tot = c.D(V::enСредняяТемпОтопитПериода);
    const double wind = c.D(V::enСкоростьВетра);
    // The warning appears only where the negative difference concerns a real enclosure: -1.5 Па on
    // 4 м2 with aR = 0.5 is reported, while the same difference on 0 м2 is not. The message does
    // not alter the number, which comes from CalcGinf in either case.
    auto инфильтрация = [&](int aНомер, double aR, double aA, double aDp, TТипОграждения aТип) {
        if (aDp < 0 && aA > 0.1 && aR > 0.01) {
            предупредить(Format(QStringLiteral("Секция %d. Разность давлений %2.2f Па отрицательна, инфильтрация через "
                                               "ограждения типа \"%s\" площадью %2.2f м2 принята равной 0"),
                {aНомер, aDp, TТипОгражденияИмя::Имя(aТип), aA}));
        }
        return CalcGinf(aR, aA, aDp, aТип);
    };
    if (const auto sections = aДанные->GetСекцияЗданияЛист()) {
        for (int i = 0; i < sections->GetКоличество(); ++i) {
            const std::shared_ptr<IСекцияЗдания> s = sections->GetСекция(i);
            if (!s)
                continue;
            const int n = s->GetНомер();
            // One height serves the six pressure differences of the section. It is worked out per
            // section and also depends on the building's height to the exhaust shaft.
            const double h = ВысотаСекции(*s, c.D(V::enВысотаДоВытяжнойШахты));
            // These three temperatures come first because the air weights and pressure differences
            // below read them back from the section.
            s->SetСреднТемпЛЛУПом(CalcСреднТемпЛЛУ(aПроект, n, расчет));
            s->SetСреднТемпОбщПом(CalcСреднТемпОбщ(aПроект, n, расчет));
            s->SetСреднТемпЛестнКлетки(CalcСреднТемпЖилвЛК(aПроект, n, расчет));
            s->SetУдельныйВесВнутрВоздухаЛЛУПом(CalcY(s->GetСреднТемпЛЛУПом()));
            s->SetУдельныйВесВнутрВоздухаОбщПом(CalcY(s->GetСреднТемпОбщПом()));
            s->SetУдельныйВесВнутрВоздухаЛестнКлеткиЖил(CalcY(s->GetСреднТемпЛестнКлетки()));
            // Doors and windows have separate functions for the pressure difference, though both
            // take the same indoor temperature, outdoor temperature, wind and height. Three groups
            // of rooms with two kinds of opening give six values.
            s->SetРазностьДавленийДвериЛЛУ(CalcПерепадДавленДвери(s->GetСреднТемпЛЛУПом(), tot, wind, h));
            s->SetРазностьДавленийОкнаЛЛУ(CalcПерепадДавленОкон(s->GetСреднТемпЛЛУПом(), tot, wind, h));
            s->SetРазностьДавленийДвериОбщ(CalcПерепадДавленДвери(s->GetСреднТемпОбщПом(), tot, wind, h));
            s->SetРазностьДавленийОкнаОбщ(CalcПерепадДавленОкон(s->GetСреднТемпОбщПом(), tot, wind, h));
            s->SetРазностьДавленийДвериЛестнКлеткиЖил(
                CalcПерепадДавленДвери(s->GetСреднТемпЛестнКлетки(), tot, wind, h));
            s->SetРазностьДавленийОкнаЛестнКлеткиЖил(CalcПерепадДавленОкон(s->GetСреднТемпЛестнКлетки(), tot, wind, h));

            s->SetПлощадьОконОбщ(CalcПлощадьОконОбщ(aПроект, n, проем));
            s->SetПлощадьДверейОбщ(CalcПлощадьДверейОбщ(aПроект, n, проем));
            s->SetСреднВоздухПроницДверОбщ(CalcСреднВоздухПроницДверОбщ(aПроект, n, расчет));
            s->SetСреднВоздухПроницОконОбщ(CalcСреднВоздухПроницОконОбщ(aПроект, n, расчет));
            // Doors and windows are added one after the other because each has its own
            // permeability, area and pressure difference. Both go to one cell, which ends as the
            // building's total: two sections with 10 through doors and 30 through windows each
            // give 80.
            c.Add(V::enКолИнфВоздОбщ,
                инфильтрация(n, s->GetСреднВоздухПроницДверОбщ(), s->GetПлощадьДверейОбщ(),
                    s->GetРазностьДавленийДвериОбщ(), TТипОграждения::тоДверь));
            c.Add(V::enКолИнфВоздОбщ,
                инфильтрация(n, s->GetСреднВоздухПроницОконОбщ(), s->GetПлощадьОконОбщ(),
                    s->GetРазностьДавленийОкнаОбщ(), TТипОграждения::тоОкно));

            s->SetПлощадьОконЛЛУ(CalcПлощадьОконЛЛУ(aПроект, n, проем));
            s->SetПлощадьДверейЛЛУ(CalcПлощадьДверейЛЛУ(aПроект, n, проем));
            s->SetСреднВоздухПроницДверЛЛУ(CalcСреднВоздухПроницДверЛЛУ(aПроект, n, расчет));
            s->SetСреднВоздухПроницОконЛЛУ(CalcСреднВоздухПроницОконЛЛУ(aПроект, n, расчет));
            // This group has a sum of its own, because Шаги18_24 derives a separate air exchange
            // rate from it.
            c.Add(V::enКолИнфВоздТехЛЛУ,
                инфильтрация(n, s->GetСреднВоздухПроницДверЛЛУ(), s->GetПлощадьДверейЛЛУ(),
                    s->GetРазностьДавленийДвериЛЛУ(), TТипОграждения::тоДверь));
            c.Add(V::enКолИнфВоздТехЛЛУ,
                инфильтрация(n, s->GetСреднВоздухПроницОконЛЛУ(), s->GetПлощадьОконЛЛУ(),
                    s->GetРазностьДавленийОкнаЛЛУ(), TТипОграждения::тоОкно));

            s->SetПлощадьДверейЖилвЛК(CalcПлощадьДверейЖилвЛК(aПроект, n, проем));
            s->SetПлощадьОконЖилвЛК(CalcПлощадьОконЖилвЛК(aПроект, n, проем));
            s->SetСреднВоздухПроницДверЖилвЛК(CalcСреднВоздухПроницДверейЖилвЛК(aПроект, n, расчет));
            s->SetСреднВоздухПроницОконЖилвЛК(CalcСреднВоздухПроницОконЖилвЛК(aПроект, n, расчет));
            // The third sum is also kept apart. Шаги18_24 passes it to the same function as the
            // ТехЛЛУ sum, with a different result cell.
            c.Add(V::enКолИнфВоздЖилЛК,
                инфильтрация(n, s->GetСреднВоздухПроницДверЖилвЛК(), s->GetПлощадьДверейЖилвЛК(),
                    s->GetРазностьДавленийДвериЛестнКлеткиЖил(), TТипОграждения::тоДверь));
            c.Add(V::enКолИнфВоздЖилЛК,
                инфильтрация(n, s->GetСреднВоздухПроницОконЖилвЛК(), s->GetПлощадьОконЖилвЛК(),
                    s->GetРазностьДавленийОкнаЛестнКлеткиЖил(), TТипОграждения::тоОкно));
        }
    }
}

void TZorvanEnergoCalc::TХодРасчёта::Шаги9_10_Конструкции()
{
    // 9.–10. The constructions, kept when the record already holds them.
    if (!aДанные->GetВсеКонструкции())
        aДанные->SetВсеКонструкции(TЭтажиПрогона::КонструкцииВИспользовании(aПроект));
    // A summary made above for the record also serves the protocol at the end.
    сводкаПоRo = std::move(сводки.поRo);
    сводкаПоИмени = std::move(сводки.поИмени);
    // The flag guards the summary the record already held: without it, that summary would be
    // replaced by whatever this run has in сводкаПоRo.
    if (нужнаПоRo)
        aДанные->SetВсеКонстрСортПоRo(сводкаПоRo);
    if (нужнаПоИмени)
        aДанные->SetВсеКонстрСортПоИмени(сводкаПоИмени);
    // Read back from the record, so that the steps below use the constructions it already held
    // just as they use a newly made list.
    все = aДанные->GetВсеКонструкции();
    if (все) {
        // The coefficients n are set here, before Шаги29_35 passes the same list to the heat
        // transfer and heat protection formulas.
        все->УстановитьКоэфN(c.D(V::enСреднТемперПодвал), c.D(V::enВнутрТемпература), c.D(V::enСреднТемперТехЛЛУ),
            c.D(V::enСредняяТемпОтопитПериода));
    }
}

void TZorvanEnergoCalc::TХодРасчёта::Шаги11_12_ГСОПИНормыСопротивлений()
{
    // 11.–12.
    tv = c.I(V::enВнутрТемпература);
    // Degree-days are the difference between indoor and mean outdoor temperature times the length
    // of the heating period: 20 °С indoors, -3 °С outdoors and 205 days give 23 * 205 = 4715.
    c.SetD(V::enГСОП, CalcGSOP(tv, c.D(V::enСредняяТемпОтопитПериода), c.D(V::enПродолжитОтопитПериода)));
    vot = c.D(V::enОтаплОбъемЗдания);
    // Read back from the cell just written, so the later steps use the value the record holds.
    gsop = c.D(V::enГСОП);
    // Only a warning: the run goes on, and vot is passed to the later formulas as it is. The
    // negated comparison also reports NaN.
    if (!(vot > 0.1)) {
        предупредить(Format(QStringLiteral("Отапливаемый объем здания равен %2.2f м3: удельные характеристики, "
                                           "отнесенные к объему, приняты равными 0"),
            {vot}));
    }
    // The solar characteristic in Шаги25_28 relates the gains to gsop, so the zero is reported
    // here, before that step is reached.
    if (zorvan::IsZero(gsop)) {
        предупредить(QStringLiteral("ГСОП равен 0: удельная характеристика теплопоступлений от солнечной радиации "
                                    "принята равной 0"));
    }
    nv = c.D(V::enКолРабочЧасовВентиляции);
    // 168 is 7 days of 24 hours. Ventilation running 60 hours a week passes silently, while 168
    // hours or more leave no time for infiltration and bring the warning.
    if (!(nv < 168)) {
        предупредить(Format(QStringLiteral("Количество часов работы вентиляции (%2.1f) не меньше количества часов в "
                                           "неделе (168): часы учета инфильтрации приняты равными 0"),
            {nv}));
    }
    c.SetD(V::enКолЧасовУчетИнф, CalcNinf(nv));
    // Comes last in this step because it reads tv and ГСОП from the cells and writes into the
    // summaries that Шаги9_10 placed in the record. СоответствиеТеплозащите later compares the
    // constructions with these normatives.
    НормыСводок(*aДанные, aПроект, расчет);
}

void TZorvanEnergoCalc::TХодРасчёта::Шаг12а_ТемпературыЗаПерекрытиями()
{
    // 12а. The temperatures behind the attic floors and the underground's slabs are those
    // of this calculation's tв: a typed n stands for another temperature once tв was typed
    // after the record was filled, and the page prints n with the same tв.
    const std::any object = aПроект->GetОбъект();
    // The pointer form of any_cast gives null, not an exception, when the project holds another
    // type of object. The step then leaves both temperature cells as they were.
    TZorvan* const* model = std::any_cast<TZorvan*>(&object);
    if (!model || !*model)
        return;
    // Uses the tv read in Шаги11_12, so it has to run after that step.
    const TZorvan::TТемпературыЗаПерекрытиями t
        = (*model)->ТемпературыЗаПерекрытиями(tv, c.D(V::enСредняяТемпОтопитПериода));
    // Each temperature is optional. Where the model gives none, the cell keeps its earlier value
    // and is not set to zero.
    if (t.чердак)
        c.SetD(V::enРасчетнаяТемператураЧердака, *t.чердак);
    if (t.подполье)
        c.SetD(V::enРасчетнаяТемператураТехподполья, *t.подполье);
}

void TZorvanEnergoCalc::TХодРасчёта::Шаги13_17_ПриточныйВоздух()
{
    // 13.–17.
    CalcСреднПлотнПритВозд(c.D(V::enСредняяТемпОтопитПериода), c(V::enСреднПлотнПриточнВоздуха));
    // The formula text is read from the cell, so this line must follow the Calc call that fills
    // it. The same pairing of calculation and protocol line recurs through the steps below.
    написать(расчет,
        QStringLiteral("Средняя плотность приточного воздуха за отопительный период: ")
            + c(V::enСреднПлотнПриточнВоздуха)->GetФормулаРасчёта());
    c.SetD(V::enКолПриточВоздЖил,
        CalcКолПриточВоздЖил(c.D(V::enПлощПолаЖилПомещ), c.D(V::enВысотаТиповогоЭтажа), c.I(V::enРасчКолЖителей),
            c.D(V::enСуммаПлощЭтажЗдания)));
    // The text is built by a separate function from the same four inputs as the value above. If
    // the arguments of one call change, the other must follow, or the protocol will explain a
    // different number. An empty text adds no line.
    if (const QString строка = СтрокаРасчетКолПриточВоздЖил(c.D(V::enПлощПолаЖилПомещ), c.D(V::enВысотаТиповогоЭтажа),
            c.I(V::enРасчКолЖителей), c.D(V::enСуммаПлощЭтажЗдания));
        !строка.isEmpty())
        написать(расчет, QStringLiteral("Количество приточного воздуха жилых помещений: ") + строка);
    // Takes the residential supply air just stored above. Its result is one of the four rates
    // Шаги18_24 combines for the building.
    CalcKratnVozdJil(c.D(V::enКолПриточВоздЖил), c.D(V::enКоэфСниженияОбъема), vot, c(V::enСреднКратнВоздухообменаЖил));
    написать(расчет,
        QStringLiteral("Cредняя кратность воздухообмена Жил: ")
            + c(V::enСреднКратнВоздухообменаЖил)->GetФормулаРасчёта());
    {
        const TНазначОбщестПомещЛист purposes;
        // The purpose of the public rooms is a text in the record; the list looks it up and works
        // out the supply air for their floor area.
        c.SetD(V::enКолПритВоздухаОбщ,
            purposes.GetКолПритВоздуха(c.S(V::enНазначОбщестПомеш), c.D(V::enПлощПолаОбщПомещ)));
    }
    // The three flags are taken from the project on each run and replace what the record held.
    c(V::enПервыйЭтажОбщПом)->SetBoolean(CalcЕстьНаПервомЭтажОбщПом(aПроект));
    c(V::enЕстьНаВторомИВышеЭтажЖилПом)->SetBoolean(CalcЕстьНаВторомИВышеЭтажЖилПом(aПроект));
    c(V::enЕстьНаПоследнемЭтажТехПом)->SetBoolean(ЕстьНаПоследнемЭтажеТехПом(aПроект));
}

void TZorvanEnergoCalc::TХодРасчёта::Шаги18_24_Воздухообмен()
{
    // 18.–24. Air exchange.
    c.SetD(V::enКоэфУчитСнижТеплопостПериодПревышТеплопот, CalcКоэфСнижТеплпостТеплоИнерцОхл(gsop));
    // Combines two sources of air for public rooms: mechanical supply over nv hours, and
    // infiltration over the hours left for it in Шаги11_12. The infiltration sum must already be
    // complete, so Шаг8 has to come first.
    CalcKratnVozdObsh(c.D(V::enКолПритВоздухаОбщ), nv, c.D(V::enКолИнфВоздОбщ), c.D(V::enКолЧасовУчетИнф),
        c.D(V::enСреднПлотнПриточнВоздуха), c.D(V::enКоэфСниженияОбъема), vot, c(V::enСреднКратнВоздухообменаОбщ));
    написать(расчет,
        QStringLiteral("Cредняя кратность воздухообмена Общ: ")
            + c(V::enСреднКратнВоздухообменаОбщ)->GetФормулаРасчёта());
    CalcKratnVozdLLU(c.D(V::enКолИнфВоздТехЛЛУ), c.D(V::enСреднПлотнПриточнВоздуха), c.D(V::enКоэфСниженияОбъема), vot,
        c(V::enСреднКратнВоздухообменаТехЛЛУ));
    написать(расчет,
        QStringLiteral("Cредняя кратность воздухообмена ТехЛЛУ: ")
            + c(V::enСреднКратнВоздухообменаТехЛЛУ)->GetФормулаРасчёта());
    CalcKratnVozdLLU(c.D(V::enКолИнфВоздЖилЛК), c.D(V::enСреднПлотнПриточнВоздуха), c.D(V::enКоэфСниженияОбъема), vot,
        c(V::enСреднКратнВоздухообменаЖилЛК));
    написать(расчет,
        QStringLiteral("Cредняя кратность воздухообмена ЖилЛК: ")
            + c(V::enСреднКратнВоздухообменаЖилЛК)->GetФормулаРасчёта());
    // The building's rate is made from the four group rates, so it can be calculated only when all
    // four cells are filled: the residential one in Шаги13_17 and the other three just above.
    CalcСреднКратнВоздухообменаЗдания(c.D(V::enСреднКратнВоздухообменаЖил), c.D(V::enСреднКратнВоздухообменаОбщ),
        c.D(V::enСреднКратнВоздухообменаТехЛЛУ), c.D(V::enСреднКратнВоздухообменаЖилЛК),
        c(V::enСреднКратнВоздухообменаЗдания));
    написать(расчет,
        QStringLiteral("Cредняя кратность воздухообмена здания: ")
            + c(V::enСреднКратнВоздухообменаЗдания)->GetФормулаРасчёта());
    // Depends on the building's exchange rate from the call above; its result later weighs the
    // heat gains in Шаги29_35.
    CalcКоэфПолезИспользТеплопоступ(
        c.D(V::enКоэфЭффектАвторегОтопл), c.D(V::enСреднКратнВоздухообменаЗдания), c(V::enКоэфПолезИспользТеплопоступ));
    написать(расчет,
        QStringLiteral("Коэффициент полезного использования теплопоступлений: ")
            + c(V::enКоэфПолезИспользТеплопоступ)->GetФормулаРасчёта());
    // Selects one supply air amount and does not add the two. With 1200 for residential rooms that
    // figure is used; with 0 the amount for public rooms takes its place. The threshold of 0.01
    // treats a negligible residential amount as none.
    const double lЖил = c.D(V::enКолПриточВоздЖил);
    CalcУдельнаяВентХаракт_2019(c.D(V::enУдельнТеплоемкВоздуха), c.D(V::enСреднПлотнПриточнВоздуха),
        lЖил > 0.01 ? lЖил : c.D(V::enКолПритВоздухаОбщ), nv, c.D(V::enКолИнфВоздОбщ), c.D(V::enКолЧасовУчетИнф), vot,
        c.D(V::enКоэфЭффектРекуператора), aПротокол, c(V::enУделВентХаракт));
    написать(расчет,
        QStringLiteral("(Г.2) Удельная вентиляционная характеристика здания: ")
            + c(V::enУделВентХаракт)->GetФормулаРасчёта());
}

void TZorvanEnergoCalc::TХодРасчёта::Шаги25_28_Теплопоступления()
{
    // 25.–28. Heat gains.
    тип = c.S(V::enТипЗдания);
    // The type is recognised by these two fragments of its name. Residential types take household
    // heat from the occupancy of the flats, and other types from people, lighting and office
    // equipment. Rewording the type names elsewhere would silently send a residential building to
    // the second formula.
    if (zorvan::ContainsText(тип, QStringLiteral("Жилые малоэтажные, одноквартирные"))
        || zorvan::ContainsText(тип, QStringLiteral("Жилые многоквартирные, гостиницы, общежития"))) {
        c.SetD(V::enВеличБытТеплВыд1м2, CalcБытовТепов1м2Жил(c.D(V::enРасчЗаселКвартир)));
    } else {
        c.SetD(V::enВеличБытТеплВыд1м2,
            CalcБытовТепов1м2Общ(90, c.D(V::enРасчКолЖителей), c.D(V::enСреднПродолжПребЛюдНеделю), 1,
                c.D(V::enТеплопОтОсвещения), c.D(V::enПродолжОсвещеЗаНеделю), c.D(V::enУстановМощнОргтехн),
                c.D(V::enПродолжРаботыОргтехники), 1, c.D(V::enПлощПолаОбщПомещ), расчет, c(V::enВеличБытТеплВыд1м2)));
    }
    // The characteristic relates the heat to the difference between indoor and mean outdoor
    // temperature, which is zero here. The check of vot avoids a second warning when the missing
    // volume was already reported in Шаги11_12.
    if (vot > 0.1 && zorvan::IsZero(tv - c.D(V::enСредняяТемпОтопитПериода))) {
        предупредить(QStringLiteral("Внутренняя температура равна средней температуре отопительного периода: удельная "
                                    "характеристика бытовых тепловыделений принята равной 0"));
    }
    // Uses the heat per square metre set by the branch above, whichever of the two was taken.
    CalcУдельнаяХарактБытовТепов(c.D(V::enВеличБытТеплВыд1м2), c.D(V::enПлощПолаЖилПомещ), c.D(V::enПлощПолаОбщПомещ),
        vot, tv, c.D(V::enСредняяТемпОтопитПериода), c(V::enУделХарактБытТепловыд));
    написать(расчет,
        QStringLiteral("(Г.6(а)) Удельная характеристика бытовых тепловыделений: ")
            + c(V::enУделХарактБытТепловыд)->GetФормулаРасчёта());
    // Remains 0 when the run has no solar base. The zero is still written to the cell below, so a
    // figure from an earlier run does not survive.
    double solar = 0;
    if (аСолнечРад) {
        // The order of the arguments matters, since the areas are plain numbers and a swap would
        // compile. East and west are summed, as are the two northern and the two southern
        // diagonals, because each pair shares one parameter: 40 м2 to the east and 25 м2 to the
        // west are passed as 65. North and south go alone.
        solar = аСолнечРад->ТеплопоступленияОтСолнечнойРадиации(c.D(V::enКоэфОтносПронСолнРадиацииОкн),
            c.D(V::enКоэфЗетененияОкн), c.D(V::enКоэфОтносПронСолнРадиацииФон), c.D(V::enКоэфЗетененияФон),
            c.D(V::enПлощЗенитнФонар), c.D(V::enПлощОстеклВ) + c.D(V::enПлощОстеклЗ), c.D(V::enПлощОстеклС),
            c.D(V::enПлощОстеклСВ) + c.D(V::enПлощОстеклСЗ), c.D(V::enПлощОстеклЮ),
            c.D(V::enПлощОстеклЮВ) + c.D(V::enПлощОстеклЮЗ));
    }
    // Solar radiation the settlement lacks counts as 0 in the gains: the protocol says so.
    if (const QStringList missing = аСолнечРад ? TSolarBase::MissingValues(*аСолнечРад) : QStringList();
        !missing.isEmpty()) {
        // The base is not null here, because without it the list of missing values is empty. An
        // empty name means no settlement was chosen, which gets its own message; otherwise the
        // name is escaped before it enters the text, so characters such as < are shown and not
        // read as markup.
        const QString settlement = аСолнечРад->GetНаселенныйПункт();
        if (settlement.isEmpty())
            предупредить(QStringLiteral("Населённый пункт базы солнечной радиации не выбран: теплопоступления от "
                                        "солнечной радиации приняты равными 0. Выберите или добавьте его на шаге 3 "
                                        "мастера энергопаспорта."));
        else
            предупредить(QStringLiteral("Для населённого пункта «") + zorvan::HtmlEscapeText(settlement)
                + QStringLiteral("» не заданы значения солнечной радиации: ") + missing.join(QStringLiteral(", "))
                + QStringLiteral(". Теплопоступления от солнечной радиации через эти поверхности приняты равными 0; "
                                 "введите значения на шаге 3 мастера энергопаспорта."));
    }
    c.SetD(V::enТеплопСолнцРад, solar);
    // Needs both the volume and the degree-days; their zeros were already reported in Шаги11_12.
    c.SetD(V::enУделХарактТеплопостСолнРад, CalcУдельнаяХарактТеплопСолнцРад(solar, vot, gsop));
}

void TZorvanEnergoCalc::TХодРасчёта::Шаги29_35_ТеплозащитаИБаланс()
{
    // 29.–35. Heat protection and balance.
    c.SetD(V::enОбщийКоэфТеплоперЗдания, CalcОбщийКоэфТеплоперЗдания(все, c.D(V::enОбщаяПлощНарОгр), aПротокол));
    // The normative depends on the building's volume and degree-days alone, while the actual value
    // on the next line comes from the constructions in все.
    c.SetD(V::enУделТеплозащХарактЗданияНорм, CalcУдельТеплХарЗданияНорм(vot, gsop, aПротокол));
    c.SetD(V::enУделТеплозащХарактЗдания, CalcУдельТеплХарЗдания(все, vot, aПротокол));
    // Brings the earlier steps together: heat protection from just above, ventilation and the use
    // of gains from Шаги18_24, household and solar gains from Шаги25_28. Moving this call before
    // any of them would use figures left from an earlier run.
    CalcУдельнаяХарактРасхТеплЭнергОтопВент_2019(c.D(V::enУделТеплозащХарактЗдания), c.D(V::enУделВентХаракт),
        c.D(V::enКоэфПолезИспользТеплопоступ), c.D(V::enУделХарактБытТепловыд), c.D(V::enУделХарактТеплопостСолнРад),
        c(V::enРасчетУдельХарактРасхТеплЭнергии));
    написать(расчет,
        QStringLiteral("(Г.1) Расчетная удельная характеристика расхода тепловой энергии на отопление и "
                       "вентиляцию здания: ")
            + c(V::enРасчетУдельХарактРасхТеплЭнергии)->GetФормулаРасчёта());
    const QString префиксГ10
        = QStringLiteral("(Г.10) Расхода тепловой энергии на отопление и вентиляцию здания за отопит.период: ");
    CalcРасхТеплЭнергОтопВент(
        gsop, vot, c.D(V::enРасчетУдельХарактРасхТеплЭнергии), c(V::enРасхТеплЭнерОтоплВентЗданОтопПериод));
    написать(расчет, префиксГ10 + c(V::enРасхТеплЭнерОтоплВентЗданОтопПериод)->GetФормулаРасчёта());
    // The same result goes to two sinks: расчет gets the formula with its numbers, and разное only
    // the rounded figure with its unit.
    написать(разное,
        префиксГ10 + Format(QStringLiteral("%2.0f кВт·ч/год"), {c.D(V::enРасхТеплЭнерОтоплВентЗданОтопПериод)}));
    const QString префиксГ11 = QStringLiteral("(Г.11) Общие теплопотерь здания за отопительный период : ");
    // Total losses take the heat protection and ventilation characteristics but no gains, unlike
    // the consumption above, whose characteristic accounts for them.
    CalcОбщиеТеплПотери(
        gsop, vot, c.D(V::enУделТеплозащХарактЗдания), c.D(V::enУделВентХаракт), c(V::enОбщТеплопЗданЗаОтопПериод));
    написать(расчет, префиксГ11 + c(V::enОбщТеплопЗданЗаОтопПериод)->GetФормулаРасчёта());
    написать(разное, префиксГ11 + Format(QStringLiteral("%2.0f кВт·ч/год"), {c.D(V::enОбщТеплопЗданЗаОтопПериод)}));
    // Spreads the yearly consumption over the floor area, so it must follow Г.10: 150000 кВт·ч
    // over 1500 м2 gives 100 кВт·ч/м2.
    c.SetD(V::enУдельРасхТеплЭнергииЗаОтопПериод,
        CalcУдельныйРасхТеплЭнергОтопВент(
            c.D(V::enРасхТеплЭнерОтоплВентЗданОтопПериод), c.D(V::enСуммаПлощЭтажЗдания)));
}

void TZorvanEnergoCalc::TХодРасчёта::Шаги36_39_НормаКлассИОценки()
{
    // 36.–39. Norm, class and verdicts.
    const double norm = CalcНормирУдельХарактРасхТеплЭнергии(
        тип, c.D(V::enСуммаПлощЭтажЗдания), aПроект->GetКоличествоНадземныхЭтажей(), gsop);
    c.SetD(V::enНормирУдельХарактРасхТеплЭнергии, norm);
    // The class comes from comparing the calculated characteristic with the norm. An empty string
    // means that no class could be assigned, and the run continues with a warning.
    const QString klass = CalcКлассЭнергоСбер(norm, c.D(V::enРасчетУдельХарактРасхТеплЭнергии));
    if (klass.isEmpty()) {
        предупредить(Format(QStringLiteral("Нормируемая удельная характеристика расхода тепловой энергии для типа "
                                           "здания \"%s\" не определена: класс энергосбережения не присвоен"),
            {тип}));
    }
    // Written even when empty, so that a class from an earlier calculation does not remain in the
    // record.
    c(V::enКлассЭнергоСбер)->SetString(klass);
    // Must be written before the next statement: СоответствиеТеплозащите adds its notes to the
    // text in this cell. The fresh verdict also removes the notes of an earlier run, which would
    // otherwise pile up.
    c(V::enОболочкаУдовлетворяетНормТреб)
        ->SetString(ОценкаОболочки(c.D(V::enУделТеплозащХарактЗдания), c.D(V::enУделТеплозащХарактЗданияНорм)));
    c(V::enСоотвествуетПроект)->SetString(СоответствиеТеплозащите());
}

// "Соответствует ли проект здания нормативному требованию по теплозащите" asks about the
// thermal protection, not the energy class: kоб not above kоб.тр, and every element's
// resistance not below its normative; an element below it is allowed while kоб passes
// down to mр of its normative (0,63 walls, 0,95 glazing, 0,8 the others; entrance doors
// none), and the note says so.
QString TZorvanEnergoCalc::TХодРасчёта::СоответствиеТеплозащите() const
{
    const double kоб = c.D(V::enУделТеплозащХарактЗдания);
    const double kобТр = c.D(V::enУделТеплозащХарактЗданияНорм);
    // Without a usable normative for kоб the requirement cannot be shown to be met, so the answer
    // is "Нет", with no notes and no protocol line.
    if (!(kобТр > 0.01))
        return QStringLiteral("Нет");
    const bool комплекс = kоб <= kобТр;
    bool поэлементно = true;
    QStringList notes;
    // Relies on НормыСводок having set the normatives of these rows. If there is no list, the loop
    // does not run and kоб alone decides.
    const std::shared_ptr<IМодифКонструцияЛист> list = aДанные->GetВсеКонстрСортПоИмени();
    for (int i = 0; list && i < list->GetКоличество(); ++i) {
        const std::shared_ptr<IМодифКонструция> item = list->GetЭлемент(i);
        // A null element gets a norm of 0 and is passed over below, together with the rows that
        // have no normative.
        const double norm = item ? item->GetRoНормир() : 0;
        // The margin of 1e-9 keeps a rounding error from counting as a shortfall: 3.1999999999
        // against 3.2 still passes.
        if (!item || !(norm > 0) || item->GetRo() >= norm - 1e-9)
            continue;
        const QString вид = item->GetНаименование();
        double mp = 0.8;
        // The order of the tests decides for names that match several fragments: a name with both
        // a door and a window counts as a door. With mp = 1 a door that got this far cannot be
        // accepted, since it is already below its full normative.
        if (zorvan::ContainsText(вид, QStringLiteral("ДВЕР")))
            mp = 1;
        else if (zorvan::ContainsText(вид, QStringLiteral("СТЕН")))
            mp = 0.63;
        else if (zorvan::ContainsAnyText(вид, {"ОКОН", "ОКН", "ВИТРАЖ", "ФОНАР"}))
            mp = 0.95;
        // For a wall with a normative of 3.20 the lower limit is 0.63 * 3.20 = 2.016. A resistance
        // of 2.50 is accepted if kоб passes, and 1.90 is not. If kоб fails, no shortfall is
        // accepted.
        const bool допущено = комплекс && item->GetRo() >= mp * norm - 1e-9;
        // One row that is not accepted settles the result, but the loop goes on so that the
        // remaining weak constructions are noted too.
        поэлементно = поэлементно && допущено;
        // Accepted rows are noted as well. The last argument adds the reason for accepting them,
        // or nothing.
        notes << Format(QStringLiteral("Сопротивление теплопередаче %s (%4.2f) ниже нормируемого (%4.2f)%s."),
            {вид, item->GetRo(), norm,
                допущено ? Format(QStringLiteral(": допускается, так как удельная теплозащитная характеристика "
                                                 "здания не превышает нормируемую, а сопротивление не ниже "
                                                 "%4.2f нормируемого"),
                    {mp})
                         : QString()});
    }
    // Both parts must hold: the building's characteristic and the constructions taken one by one.
    const bool да = комплекс && поэлементно;
    if (!notes.isEmpty()) {
        // The notes are appended to the verdict on the envelope, which Шаги36_39 has just written
        // into this cell.
        const std::shared_ptr<IFieldValue> оценка = c(V::enОболочкаУдовлетворяетНормТреб);
        оценка->SetString(оценка->AsString() + QLatin1Char(' ') + notes.join(QLatin1Char(' ')));
    }
    написать(расчет,
        Format(QStringLiteral("Соответствие нормативному требованию по теплозащите: kоб = %4.3f %s kоб.тр = %4.3f, "
                              "поэлементные требования %s: %s"),
            {kоб, комплекс ? QStringLiteral("<=") : QStringLiteral(">"), kобТр,
                поэлементно ? QStringLiteral("выполнены") : QStringLiteral("не выполнены"),
                да ? QStringLiteral("Да") : QStringLiteral("Нет")}));
    return да ? QStringLiteral("Да") : QStringLiteral("Нет");
}

// Without the разное sink the step does nothing, and the project is not asked for its lists.
void TZorvanEnergoCalc::TХодРасчёта::Шаги40_41_Сводки()
{
    // 40.–41. The construction summaries.
    if (разное) {
        написать(разное, QStringLiteral("По Ro и Ru сортируем"));
        // Prefers the summary made in this run. The project is asked only when the record already
        // had its own and none was made.
        сводка(сводкаПоRo ? сводкаПоRo : aПроект->GetВсеКонстрСортПоRo(), разное,
            QStringLiteral("%s (%s) Ro=%2.2f Ru=%2.2f Коментарии %s Общая площадь %2.2f"));
        написать(разное, QStringLiteral("По имени сортируем"));
        сводка(сводкаПоИмени ? сводкаПоИмени : aПроект->GetВсеКонстрСортПоИмени(), разное,
            QStringLiteral("%s (%s) Ro=%2.2f Ru=%2.2f Коментарии %s Общая площадь %2.2f "));
    }
}

// Takes its inputs from the record's cells and not from a run, so that ВосстановитьСводки can call
// it without a calculation. The first part collects names and coefficients n by group; the second
// gives each row of both summaries its normative.
void TZorvanEnergoCalc::НормыСводок(IДанЭнергоПаспорта& aДанные, PПроект aПроект, PПротокол aРасчет)
{
    const int tv = aДанные.GetFieldValue(V::enВнутрТемпература)->AsInteger();
    const double gsop = aДанные.GetFieldValue(V::enГСОП)->AsDouble();
    const double tн = aДанные.GetFieldValue(V::enСредняяТемпХолодПятиДневки)->AsDouble();
    const QString тип = aДанные.GetFieldValue(V::enТипЗдания)->AsString();
    // The normative resistance of every row of the summaries, from this passport's
    // degree-days and the row's kind.
    // A row whose remark names no kind ("кирпич 510 мм, минвата 100 мм") takes it from the
    // names of the constructions it groups.
    QHash<QString, QStringList> именаГрупп;
    // The coefficients n of the slabs of each group, for the normatives that take them.
    QHash<QString, TКоэфNСуммы> nГрупп;
    QSet<QString> технические; // groups of technical undergrounds' slabs
    if (const std::shared_ptr<IВсеКонструкции> все = TЭтажиПрогона::КонструкцииВИспользовании(aПроект))
        for (int i = 0; i < все->GetКоличество(); ++i)
            if (const std::shared_ptr<IКонструкция> k = все->GetКонструкция(i)) {
                // The grouping key is the remark, or the name if there is no remark. The rows of
                // the summaries form their key in the same way below, and the two rules must stay
                // alike for the lookup to find the names.
                const QString группа = k->GetComment().isEmpty() ? k->GetName() : k->GetComment();
                именаГрупп[группа] << k->GetName();
                // Constructions backed by another type of object are skipped here: they give the
                // group a name but no coefficient n.
                const std::any object = k->GetОбъект();
                // The summaries group by the remark, else by the passport's kind.
                if (TOgragKonstr* const* model = std::any_cast<TOgragKonstr*>(&object); model && *model) {
                    const QString вид = k->GetComment().isEmpty() ? (*model)->КатегорияПаспорта() : k->GetComment();
                    // Slabs of one kind add to a common total, from which нормаСКоэфN later takes
                    // a single n for the row.
                    nГрупп[вид].Добавить((*model)->NСуммыОсновной);
                    // A single construction with this fragment in its name or remark marks the
                    // whole group as technical. Slabs of other undergrounds keep the table's
                    // normative.
                    if (zorvan::ContainsText(k->GetName(), QStringLiteral("ТЕХ"))
                        || zorvan::ContainsText(k->GetComment(), QStringLiteral("ТЕХ")))
                        технические.insert(вид);
                }
            }
    // Both summaries are handled, because the check of the constructions reads the one by name
    // while the one by resistance has normatives of its own. A missing list is skipped.
    for (const auto& list : {aДанные.GetВсеКонстрСортПоRo(), aДанные.GetВсеКонстрСортПоИмени()}) {
        for (int i = 0; list && i < list->GetКоличество(); ++i) {
            if (const std::shared_ptr<IМодифКонструция> item = list->GetЭлемент(i)) {
                const auto норма
                    = [&](const QString& aВид) { return НормСопротивленияТеплопередаче(aВид, gsop, тип, tv, tн); };
                // The row's own name is tried first; a result of 0 or less means it gave no
                // normative.
                double ro = норма(item->GetНаименование());
                const QString группа
                    = item->GetКоментарий().isEmpty() ? item->GetНаименование() : item->GetКоментарий();
                // The names of the group are tried in turn until one gives a positive value: with
                // results 0, 3.15 and 2.80 the row gets 3.15, and the last name is not looked up.
                for (const QString& имя : именаГрупп.value(группа))
                    if (ro <= 0)
                        ro = норма(имя);
                const bool техническое = технические.contains(группа);
                // Applied after the search through the names, so that n also scales a normative
                // found through the group.
                ro = нормаСКоэфN(item->GetНаименование(), техническое, ro, nГрупп.value(группа), tv, tн, aРасчет);
                // A value of 0 is stored too. It marks a row without a normative, which
                // СоответствиеТеплозащите leaves out of its check.
                item->SetRoНормир(ro);
            }
        }
    }
}

// Makes only the summaries the record lacks. When both are present it returns early and leaves
// their normatives as they are.
void TZorvanEnergoCalc::ВосстановитьСводки(std::shared_ptr<IДанЭнергоПаспорта> aДанные, PПроект aПроект)
{
    if (!aДанные || !aПроект)
        return;
    // Both flags are read before anything is stored, so they still show what was missing when the
    // results are handed over.
    const bool поRo = !aДанные->GetВсеКонстрСортПоRo();
    const bool поИмени = !aДанные->GetВсеКонстрСортПоИмени();
    if (!поRo && !поИмени)
        return;
    IПроект::TСводкиКонструкций сводки = aПроект->РасчётРабочихПлощадейИСводки(поRo, поИмени);
    if (поRo)
        aДанные->SetВсеКонстрСортПоRo(std::move(сводки.поRo));
    if (поИмени)
        aДанные->SetВсеКонстрСортПоИмени(std::move(сводки.поИмени));
    // The normatives use the temperature and degree-days already in the record's cells. The null
    // protocol keeps the restoration silent.
    НормыСводок(*aДанные, aПроект, nullptr);
}

namespace {

// The stored value is what the project file keeps of the calculated one.
bool КакСохранено(TValueIndex aIndex, const TFieldVariant& aStored, const TFieldVariant& aCalculated)
{
    // A calculated number is first reduced to the form the file keeps and only then compared. If
    // the file kept two decimals, a stored 4.23 would match a calculated 4.2345, though the two
    // numbers differ.
    if (const double* calculated = std::get_if<double>(&aCalculated)) {
        const double* stored = std::get_if<double>(&aStored);
        // Exact equality is meant here, because the calculated side has gone through the same
        // reduction as the stored one. A stored value of another type counts as different.
        return stored && *stored == StoredPassportValue(aIndex, *calculated);
    }
    return aStored == aCalculated;
}

} // namespace

// Repeats the calculation on a copy and takes back only the values that agree with the stored
// ones, now at full precision and with their formulas. A cell that differs, for example because it
// was typed over, keeps what the file held. Returns whether the calculation succeeded; the
// summaries are restored in either case.
bool TZorvanEnergoCalc::ВосстановитьРасчёт(
    std::shared_ptr<IДанЭнергоПаспорта> aДанные, PПроект aПроект, std::shared_ptr<IКлиматология> aКлиматология)
{
    if (!aДанные || !aПроект)
        return false;
    // The calculation overwrites cells as it goes, so it works on a copy: if it fails halfway, the
    // record's values are untouched.
    auto копия = std::make_shared<TZorvanEnData>();
    // Goes through the indices as numbers, which requires TValueIndex to run from 0 to
    // kValueIndexCount - 1 without gaps.
    for (int i = 0; i < kValueIndexCount; ++i) {
        const auto index = static_cast<TValueIndex>(i);
        копия->GetFieldValue(index)->SetValue(aДанные->GetFieldValue(index)->GetValue());
    }
    // The objects that are not cells are handed over separately. The two summaries are not among
    // them, so the run on the copy makes its own.
    копия->SetСолнечРад(aДанные->GetСолнечРад());
    копия->SetСекцияЗданияЛист(aДанные->GetСекцияЗданияЛист());
    копия->SetВсеКонструкции(aДанные->GetВсеКонструкции());
    копия->SetПлощадьКвартир(aДанные->GetПлощадьКвартир());
    копия->SetЖилыеПомещения(aДанные->GetЖилыеПомещения());
    bool рассчитан = false;
    try {
        // This protocol serves the repeated calculation alone and is dropped with the block, so
        // its text and warnings do not reach the caller.
        const auto протокол = std::make_shared<TZorvanMultiProtocolStrategy>();
        // The input data must be filled in before the calculation proper, which reads them from
        // the same copy.
        CalcДанныеЭнергоПаспорта(копия, aПроект, aКлиматология, протокол);
        рассчитан = CalcЭнергоПаспорт(копия, aПроект, копия->GetСолнечРад(), протокол);
    } catch (const zorvan::Exception&) {
        // A zorvan::Exception becomes a false result, so the record can still be used with its
        // stored values. Other exceptions pass on to the caller.
        рассчитан = false;
    }
    if (рассчитан) {
        for (int i = 0; i < kValueIndexCount; ++i) {
            const auto index = static_cast<TValueIndex>(i);
            const std::shared_ptr<IFieldValue> хранимое = aДанные->GetFieldValue(index);
            const std::shared_ptr<IFieldValue> расчётное = копия->GetFieldValue(index);
            // A mismatch skips both the value and the formula, since a formula that leads to
            // another number would contradict the one shown.
            if (!КакСохранено(index, хранимое->GetValue(), расчётное->GetValue()))
                continue;
            хранимое->SetValue(расчётное->GetValue());
            хранимое->SetФормулаРасчёта(расчётное->GetФормулаРасчёта());
        }
        // The file keeps neither the building's sections nor the summaries.
        if (!aДанные->GetСекцияЗданияЛист())
            aДанные->SetСекцияЗданияЛист(копия->GetСекцияЗданияЛист());
        // Taken from the copy only where the record has none, so a summary already present is not
        // replaced.
        if (!aДанные->GetВсеКонстрСортПоRo())
            aДанные->SetВсеКонстрСортПоRo(копия->GetВсеКонстрСортПоRo());
        if (!aДанные->GetВсеКонстрСортПоИмени())
            aДанные->SetВсеКонстрСортПоИмени(копия->GetВсеКонстрСортПоИмени());
    }
    // After a successful calculation there is normally nothing left to do here. After a failed
    // one, this call still builds the missing summaries from the project.
    ВосстановитьСводки(aДанные, aПроект);
    return рассчитан;
}

// Returns false only when the record or the project is missing. The solar base and the protocol
// may be null: the gains are then 0 and the texts are dropped. The results are written straight
// into aДанные, so an exception from a step leaves the record partly recalculated.
bool TZorvanEnergoCalc::CalcЭнергоПаспорт(std::shared_ptr<IДанЭнергоПаспорта> aДанные, PПроект aПроект,
    std::shared_ptr<IСолнечРад> аСолнечРад, PПротокол aПротокол)
{
    if (!aДанные || !aПроект)
        return false;
    // Creating the run already starts the walk of the storeys, before a single cell has been
    // changed.
    TХодРасчёта ход(aДанные, aПроект, аСолнечРад, aПротокол);
    ход.Шаг1_Протоколы();

    // The passport is dated by its calculation.
    aДанные->SetДатаЗаполнения(QDateTime::currentDateTime());

    ход.Шаг2_Инфильтрация();
    // 3. The floors keep their own heights: the calculation only reads them. The typical
    // storey height is a value of the passport, not an order to rebuild the floors.
    ход.Шаги4_7_РабочиеПлощади();
    // Needs the cleared sums of Шаг2 and the section list that Шаги4_7 has just passed to the
    // record.
    ход.Шаг8_Секции();
    ход.Шаги9_10_Конструкции();
    ход.Шаги11_12_ГСОПИНормыСопротивлений();
    ход.Шаг12а_ТемпературыЗаПерекрытиями();
    ход.Шаги13_17_ПриточныйВоздух();
    ход.Шаги18_24_Воздухообмен();
    ход.Шаги25_28_Теплопоступления();
    ход.Шаги29_35_ТеплозащитаИБаланс();
    ход.Шаги36_39_НормаКлассИОценки();
    ход.Шаги40_41_Сводки();
    return true;
}

bool TZorvanEnergoCalc::ReCalcЭнергоПаспорт(std::shared_ptr<IДанЭнергоПаспорта>, std::shared_ptr<IДанЭнергоПаспорта>)
{
    return true;
}

// Prints what the cells hold at this moment and calculates nothing, so it should follow a
// calculation or a restoration. A missing record prints nothing.
void TZorvanEnergoCalc::GetПротокол(std::shared_ptr<IДанЭнергоПаспорта> aДанные, PПротокол aПротокол)
{
    if (!aДанные)
        return;
    const TЯчейки c(*aДанные);
    // The formats are ordinary char literals in UTF-8 and are converted here. The arguments are
    // matched to the placeholders by position, so a changed text needs its list changed with it.
    auto line = [&](const char* aFormat, std::initializer_list<zorvan::FormatArg> aArgs) {
        const QString text = Format(QString::fromUtf8(aFormat), aArgs);
        написать(aПротокол, text);
    };
    auto empty = [&]() { написать(aПротокол, QString()); };
    const std::shared_ptr<IСолнечРад> solar = aДанные->GetСолнечРад();

    // Without a solar base the line is still printed, with an empty name.
    line("Населенный пункт: %s", {solar ? solar->GetНаселенныйПункт() : QString()});
    line("Средняя температура холодной пятидневки = <b>%.1f</b> С; Средняя температурв отопительного периода  = "
         "<b>%.1f</b> С; Продолжительность отопительного периода   = <b>%.1f</b> суток",
        {c.D(V::enСредняяТемпХолодПятиДневки), c.D(V::enСредняяТемпОтопитПериода), c.D(V::enПродолжитОтопитПериода)});
    line("Скорость ветра <b>%.2f</b>", {c.D(V::enСкоростьВетра)});
    line("ГСОП , <b>%.1f</b> (С * сут)", {c.D(V::enГСОП)});
    empty();
    line("Отапливаемый объём здания Vот %.2f м3", {c.D(V::enОтаплОбъемЗдания)});
    line("Отапливаемый объём жилой части здания Vот1 %.2f м3", {c.D(V::enОтаплОбъемЖилойЧасти)});
    line("Отапливаемый объём общественных помещеий здания Vот2 %.2f м3", {c.D(V::enОтаплОбъемОбщестЧасти)});
    line("Отапливаемый объём технических помещеий здания и ЛЛУ Vот3 %.2f м3", {c.D(V::enОтаплОбъемТехнЧастиЛЛУ)});
    line("Сумма площадей этажей здания Aот %.2f м2", {c.D(V::enСуммаПлощЭтажЗдания)});
    line("Площадь жилых помещений Aж %.2f м2", {c.D(V::enПлощПолаЖилПомещ)});
    line("Площадь общественных помещений Aр %.2f м2", {c.D(V::enПлощПолаОбщПомещ)});
    line("Расчетное количество жителей, mж  %.d человек", {c.I(V::enРасчКолЖителей)});
    line("Высота здания от пола первого этажа до обреза вытяжной шахты,  %.1f м", {c.D(V::enВысотаДоВытяжнойШахты)});
    line("Общая площадь наружных ограждающих конструкций, Ансум %.1f м2", {c.D(V::enОбщаяПлощНарОгр)});
    line("Общая площадь фасадов здания, Аф %.1f м2", {c.D(V::enОбщаяПлощФасадов)});
    line("Площадь стен жилой части здания, %.1f м2", {c.D(V::enОбщаяПлощНарСтенЖилПом)});
    line("Площадь стен общественных помещений, %.1f м2", {c.D(V::enОбщаяПлощНарСтенОбщПом)});
    line("Площадь стен технических помещений и ЛЛУ, %.1f м2", {c.D(V::enОбщаяПлощНарСтенТехПомЛЛУ)});
    empty();
    line("Площадь надземного остекления по сторонам света:", {});
    // The widths line up the column: one letter and a space plus 31 places make 33, as do two
    // letters and a space plus 30 places on the next line.
    line("С <b>%31.1f</b> м2", {c.D(V::enПлощОстеклС)});
    line("СВ <b>%30.1f</b> м2", {c.D(V::enПлощОстеклСВ)});
    line("В <b>%31.1f</b> м2", {c.D(V::enПлощОстеклВ)});
    line("ЮВ <b>%30.1f</b> м2", {c.D(V::enПлощОстеклЮВ)});
    line("Ю <b>%31.1f</b> м2", {c.D(V::enПлощОстеклЮ)});
    line("ЮЗ <b>%30.1f</b> м2", {c.D(V::enПлощОстеклЮЗ)});
    line("З <b>%31.1f</b> м2", {c.D(V::enПлощОстеклЗ)});
    line("СЗ <b>%30.1f</b> м2", {c.D(V::enПлощОстеклСЗ)});
    line("Всего остекления , <b>%20.1f</b> м2", {c.D(V::enПлощВсегоОстекл)});
    empty();
    line("Площадь зенитных фонарей , <b>%.1f</b> м2", {c.D(V::enПлощЗенитнФонар)});
    line("Площадь входных дверей , <b>%.1f</b> м2", {c.D(V::enПлощВходДверей)});
    empty();
    empty();
    empty();
    line("Коэффициент компактности здания , <b>%.1f</b>", {c.D(V::enКоэфКомпактн)});
    line("Коэффициент остекленности здания, <b>%.1f</b>", {c.D(V::enКоэфОстекления)});
    empty();
    line("Количество часов учёта инфильтрации для общественных помещений, <b>%.1f</b>", {c.D(V::enКолЧасовУчетИнф)});
    line("Средняя плотность приточного воздуха, <b>%.2f</b> ", {c.D(V::enСреднПлотнПриточнВоздуха)});
    line("Количество приточного воздуха для жилых помещений , <b>%.3f</b> м3", {c.D(V::enКолПриточВоздЖил)});
    line("Средняя Кратность воздухообмена для жилых помещений , <b>%f</b> ", {c.D(V::enСреднКратнВоздухообменаЖил)});
    empty();
    line("Количество приточного воздуха для общественных помещений, <b>%.1f</b> ", {c.D(V::enКолПритВоздухаОбщ)});
    line("Количество воздуха проходящего через ограждения для общественных помещений, <b>%.1f</b> ",
        {c.D(V::enКолИнфВоздОбщ)});
    line("Средняя Кратность воздухообмена для общественных помещений , <b>%.2f</b> ",
        {c.D(V::enСреднКратнВоздухообменаОбщ)});
    line("Количество воздуха проходящего через ограждения для технических помещений и ЛЛУ, <b>%.1f</b> м2",
        {c.D(V::enКолИнфВоздТехЛЛУ)});
    line("Средняя Кратность воздухообмена для технических помещений и ЛЛУ , <b>%.2f</b> ",
        {c.D(V::enСреднКратнВоздухообменаТехЛЛУ)});
    line("Удельная вентиляционная характеристика здания, <b>%.3f</b> ", {c.D(V::enУделВентХаракт)});
    line("Величина бытовых тепловыделений на 1 м2 площади жилых помещений, <b>%.3f</b> Вт/м2",
        {c.D(V::enВеличБытТеплВыд1м2)});
    line("Удельная характеристика тепловыделений здания, <b>%.3f</b> Вт/м2", {c.D(V::enУделХарактБытТепловыд)});
    // Printed in МДж, while the yearly totals further down are in кВт·ч. To compare them, divide
    // by 3.6: 3600 МДж are 1000 кВт·ч.
    line("Теплопоступления через окна и фонари от солнечной радиации в течение отопительного периода, <b>%.3f</b> МДж",
        {c.D(V::enТеплопСолнцРад)});
    line("удельная характеристика теплопоступлений в здание от солнечной радиации, <b>%.3f</b> Вт/(м3 x C)",
        {c.D(V::enУделХарактТеплопостСолнРад)});
    line(
        "удельная теплозащитная характеристика здания, <b>%.3f</b> Вт/(м3 x °C)", {c.D(V::enУделТеплозащХарактЗдания)});
    line("общий коэффициент теплопередачи здания, <b>%.3f</b> Вт/(м2 x °C)", {c.D(V::enОбщийКоэфТеплоперЗдания)});
    line("Расчетная удельная характеристика расхода тепловой энергии на отопление и вентиляцию здания за "
         "отопительный период, <b>%.3f</b> Вт/(м3 x °C)",
        {c.D(V::enРасчетУдельХарактРасхТеплЭнергии)});
    line("Расход тепловой энергии на отопление и вентиляцию здания за отопительный период  , <b>%.3f</b> кВт x ч/год",
        {c.D(V::enРасхТеплЭнерОтоплВентЗданОтопПериод)});
    line("Общие теплопотери здания за отопительный период <b>%.3f</b> кВт x ч/год",
        {c.D(V::enОбщТеплопЗданЗаОтопПериод)});
    line("Удельный расход тепловой энергии на отопление и вентиляцию здания за отопительный период q,<b>%.3f</b> кВт x "
         "ч/(м2 x год)",
        {c.D(V::enУдельРасхТеплЭнергииЗаОтопПериод)});
    line("Коэффициент полезного использования теплопоступлений (Г1.а) Bкпи,<b> %.3f</b> ",
        {c.D(V::enКоэфПолезИспользТеплопоступ)});
}
