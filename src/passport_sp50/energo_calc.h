#pragma once
// The energy passport of a building by SP 50.13330.2012, appendix G: the formulas of the
// energy balance and the steps that fill the project's passport record from the model.
// Every operation is a class function without state; the model is read only through
// its interfaces. A formula given a result cell stores its value there together with
// the formula text with the numbers substituted, which engineers check and sign.
//
// Degenerate inputs (no heated volume, equal inner and heating-period temperatures, no
// degree-days, no norm, a negative pressure difference, more ventilation hours than a
// week has) never yield an infinity or NaN: the term becomes 0 and the calculation
// writes a red warning line.

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

#include "climate/solar_record.h"
#include "model/enumerations.h"
#include "model/model_interfaces.h"
#include "model/passport_data.h"

class TZorvanEnergoCalc {
public:
    TZorvanEnergoCalc() = delete;

    using PПроект = std::shared_ptr<IПроект>;
    using PПротокол = std::shared_ptr<IZorvanAddToProtocol>;
    using PЯчейка = std::shared_ptr<IFieldValue>;

    // ---- Openings, air permeation and temperatures of a building section ----
    static double CalcПлощадьОконОбщ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcПлощадьДверейОбщ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcПлощадьОконЛЛУ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcПлощадьДверейЛЛУ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcПлощадьОконЖилвЛК(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcПлощадьДверейЖилвЛК(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcСреднВоздухПроницОконОбщ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcСреднВоздухПроницДверОбщ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcСреднВоздухПроницОконЛЛУ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcСреднВоздухПроницДверЛЛУ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcСреднВоздухПроницОконЖилвЛК(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcСреднВоздухПроницДверейЖилвЛК(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcСреднТемпОбщ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcСреднТемпЛЛУ(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);
    static double CalcСреднТемпЖилвЛК(PПроект aПроект, int aНомерСекции, PПротокол aПротокол);

    // ---- Geometry: sums over the floors ----
    static double CalcОбъёмЖилыхПомещ(PПроект aПроект, PПротокол aПротокол = nullptr);
    static double CalcОбъёмОбществПомещ(PПроект aПроект, PПротокол aПротокол = nullptr);
    static double CalcОбъёмЛЛУПомещ(PПроект aПроект, PПротокол aПротокол = nullptr);
    static double CalcПлощадьПолаЖилыхПомещ(PПроект aПроект);
    static double CalcПлощадьПолаОбществПомещ(PПроект aПроект);
    static double CalcПлощадьПолаЛЛУ(PПроект aПроект);
    static double CalcПлощадьПолаЭтажейЗдания(PПроект aПроект);
    static double CalcПлощЗенитнФонар(PПроект aПроект);
    static double CalcПлощПокрытий(PПроект aПроект);
    static double CalcПлощадьВитражей(PПроект aПроект);
    static double CalcПлощадьЭксплуатируемойКровли(PПроект aПроект, PПротокол aПротокол);
    static double CalcПлощадьСовмещКровли(PПроект aПроект, PПротокол aПротокол);
    static double CalcПлощПерекрытНадПодвал(PПроект aПроект, PПротокол aПротокол);
    static double CalcПлощПерекрытНадПроезд(PПроект aПроект, PПротокол aПротокол);
    static double CalcПлощадьВходДверей(PПроект aПроект, PПротокол aПротокол);
    static double CalcПлощадьСтенЖилПом(PПроект aПроект, PПротокол aПротокол);
    static double CalcПлощадьСтенОбщестПом(PПроект aПроект, PПротокол aПротокол);
    static double CalcПлощадьСтенЛЛУ(PПроект aПроект, PПротокол aПротокол);

    // ---- Geometry with rules of their own ----
    // Glazing of one orientation on floors above level −0.3 m.
    static double CalcПлощадьОкон(PПроект aПроект, const QString& aOrient);
    static double CalcОтаплОбъемаЗдан(PПроект aПроект, PПротокол aПротокол);
    static double CalcПлощадьОгражденийЗдания(PПроект aПроект, PПротокол aПротокол);
    static double CalcПлощадьСтенЗдания(PПроект aПроект, PПротокол aПротокол);
    static double CalcПлощадьФасадовЗдания(PПроект aПроект, PПротокол aПротокол);
    static double CalcКоэфКомпактн(double aAн, double aVot);
    static double CalcКоэфОстеклФасад(double aAо, double aAф, PПротокол aПротокол);
    static bool CalcЕстьНаПервомЭтажОбщПом(PПроект aПроект);
    static bool CalcЕстьНаВторомИВышеЭтажЖилПом(PПроект aПроект);
    static bool ЕстьНаПоследнемЭтажеТехПом(PПроект aПроект);
    static int КоличествоЭтажейВышеОтметки(PПроект aПроект);
    static int КоличествоЭтажейНижеОтметки(PПроект aПроект);
    // The envelope's working areas by the kind of each construction
    // (TOgragKonstr::КатегорияПаспорта), and the constructions of the envelope that name
    // no kind, for the model's project (empty otherwise). Sums the working areas afresh.
    struct TПлощадиПоВидам {
        QHash<QString, double> площади;
        QStringList безВида;
    };
    static TПлощадиПоВидам ПлощадиПоВидам(PПроект aПроект);
    // What the wizard tells of constructions that name no kind: their names and where to
    // set the kind; empty when every construction of the envelope has one.
    static QString СообщениеОКонструкцияхБезВида(const QStringList& aИмена);
    // Fills the climate, geometry and default inputs of the record. aКлиматология is
    // accepted for the callers' sake; the climate comes from the project.
    static void CalcДанныеЭнергоПаспорта(std::shared_ptr<IДанЭнергоПаспорта> aДанныеЭнергоПаспорта, PПроект aПроект,
        std::shared_ptr<IКлиматология> aКлиматология, PПротокол aZorvanProtocolStrategy);

    // ---- Air exchange and infiltration ----
    static double CalcY(double aTv);
    static double CalcDP(double k, double aTv, double aTn, double aСкоростьВетра, double aВысотаДоВытяжШахты);
    static double CalcПерепадДавленДвери(
        double aTv, double aСредняяТемпОтопитПериода, double aСкоростьВетра, double aВысотаДоВытяжШахты);
    static double CalcПерепадДавленОкон(
        double aTv, double aСредняяТемпОтопитПериода, double aСкоростьВетра, double aВысотаДоВытяжШахты);
    // Infiltration through windows or doors, kg/h; 0 without resistance or without a
    // positive pressure difference.
    static double CalcGinf(
        double aВоздухопроницание, double aПлощадь, double aПерепадДавлен, TТипОграждения aТипОграждения);
    // Hours of infiltration per week; 0 when ventilation runs the whole week or more.
    static int CalcNinf(double aNv);
    static double CalcGSOP(double aTv, double aTot, double aZot);
    // Supply air of dwellings, m³/h: 3 per m² of living area aAj when the total area aAобщ
    // gives less than 20 m² per resident, else the larger of 30 per resident and 0.35 of
    // the living volume; with no residents or no total area the latter.
    static double CalcКолПриточВоздЖил(double aAj, double aHet, int aMj, double aAобщ = 0);
    // The same worked out as a text with the rule that applies; empty without living area.
    static QString СтрокаРасчетКолПриточВоздЖил(double aAj, double aHet, int aMj, double aAобщ);
    // True when the supply air of dwellings is 3 m³/h per m² of living area (less than
    // 20 m² of total area per resident), not the larger of the two other rules.
    static bool ВентиляцияПоПлощадиЖил(int aMj, double aAобщ);
    static double CalcСреднПлотнПритВозд(double aTot, PЯчейка aResultFieldValue = nullptr);
    static double CalcKratnVozdJil(double aLv, double aBv, double aVot, PЯчейка aResultFieldValue = nullptr);
    static double CalcKratnVozdObsh(double aLv, double aNv, double aGinf, double aNinf, double aPv, double aBv,
        double aVot, PЯчейка aResultFieldValue = nullptr);
    static double CalcKratnVozdLLU(
        double aGinf, double aPv, double aBv, double aVot, PЯчейка aResultFieldValue = nullptr);
    static double CalcСреднКратнВоздухообменаЗдания(
        double anj, double anobsh, double anLLU, double anjLk, PЯчейка aResultFieldValue = nullptr);
    static double CalcУдельнаяВентХаракт_2019(double ac, double aPv, double aLvent, double anvent, double aGinf,
        double aninf, double aVot, double aKef, PПротокол aПротокол, PЯчейка aResultFieldValue = nullptr);
    // Earlier edition of the formulas, kept for comparison.
    static double CalcGinfJilLLU(double aOtaplObemZdan, double aBv, int aColFloors, bool aExitOut);
    static double CalcGinfObsh(double aOtaplObemZdan, double aBv, int aColFloors);
    static double CalcУдельнаяВентХаракт_2012(double ac, double an, double aBv, double aPv, double aKef);

    // ---- Heat protection and energy balance ----
    static double CalcОбщийКоэфТеплоперЗдания(
        std::shared_ptr<IВсеКонструкции> aВсеКонструкции, double aAn, PПротокол aПротокол);
    static double CalcУдельТеплХарЗдания(
        std::shared_ptr<IВсеКонструкции> aВсеКонструкции, double aVot, PПротокол aПротокол);
    static double CalcУдельТеплХарЗданияНорм(double aVot, double aГСОП, PПротокол aПротокол);
    // 17 W/m² up to 20 m² per person, 10 W/m² from 45 m², linear between.
    static double CalcБытовТепов1м2Жил(double aЗасКв);
    // The same as the text printed in the note, with the rule that applies.
    static QString СтрокаБытовТепов1м2Жил(double aЗасКв);
    // The normative resistance to heat transfer of an envelope construction, m²·°C/W,
    // by its kind read from its name or passport category ("стен наружных",
    // "покрытий", ...), the passport's degree-days and building type: a·ГСОП + b of the
    // norm's table (walls; roofs and slabs over passages; attic floors and slabs over
    // basements and undergrounds; windows, balcony doors and glazed walls; skylights),
    // for entrance doors 0.6 of the sanitary requirement of the walls with the inside
    // temperature aTв and the coldest five-day temperature aTн. 0 for a kind without a
    // norm (floors on the ground, unknown names).
    static double НормСопротивленияТеплопередаче(
        const QString& aВид, double aГСОП, const QString& aТипЗдания, double aTв, double aTн);
    static double CalcБытовТепов1м2Общ(double aТепловОднЧел, double aРасчКолЛюдей, double aВремяПрибывЛюдей,
        double aЗаполнПомещЛюдьми, double aУстанМощОсвещ, double aПродолжРабОсвещ, double aУстанМощОргТех,
        double aПродолжРабОргТех, double aДоляОдновремРабИсточТепл, double aПлощадь, PПротокол aПротокол,
        PЯчейка aResultFieldValue = nullptr);
    static double CalcУдельнаяХарактБытовТепов(
        double aqb, double aAj, double aAp, double aVot, double aTv, double aTot, PЯчейка aResultFieldValue = nullptr);
    static double CalcУдельнаяХарактТеплопСолнцРад(double aQgod, double aVot, double aGCOP);
    static double CalcКоэфПолезИспользТеплопоступ(double aКрег, double anv, PЯчейка aResultFieldValue = nullptr);
    static double CalcУдельнаяХарактРасхТеплЭнергОтопВент_2019(
        double aKob, double aKvent, double aBкпи, double aKbit, double aKrad, PЯчейка aResultFieldValue = nullptr);
    static double CalcРасхТеплЭнергОтопВент(
        double aGCOP, double aVot, double aУдельнаяХарактРасхТеплЭнергОтопВент, PЯчейка aResultFieldValue = nullptr);
    static double CalcОбщиеТеплПотери(
        double aGCOP, double aVot, double aKob, double aKvent, PЯчейка aResultFieldValue = nullptr);
    static double CalcУдельныйРасхТеплЭнергОтопВент(double aРасхТеплЭнергОтопВент, double aAot);
    static double CalcКоэфСнижТеплпостТеплоИнерцОхл(double aGCOP);
    // Earlier edition, kept for comparison.
    static double CalcУдельнаяХарактРасхТеплЭнергОтопВент_2012(
        double aKob, double aKvent, double aKbit, double aKrad, double aGSOP, double aE, double aBh, double aEar);

    // ---- Norm, class and verdicts ----
    static double CalcНормирУдельХарактРасхТеплЭнергии(const QString& aTipZdan, double aAot, int aColEt, double aГСОП);
    // The class letters; empty when the norm is missing and the class cannot be found.
    static QString CalcКлассЭнергоСбер(double aqтр, double aqрас);
    // "Да" for the classes at or better than the normative level, else "Нет".
    static QString CalcСоотвествуетПроект(const QString& aКлассЭнергоСбер);
    static QString ОценкаОболочки(double aУдельТеплХар, double aУдельТеплХарНорм);

    // ---- The whole calculation and its summary ----
    static bool CalcЭнергоПаспорт(std::shared_ptr<IДанЭнергоПаспорта> aДанныеЭнергоПаспорта, PПроект aПроект,
        std::shared_ptr<IСолнечРад> аСолнечРад, PПротокол aПротокол);
    static bool ReCalcЭнергоПаспорт(std::shared_ptr<IДанЭнергоПаспорта> aДанныеЭнергоПаспорта,
        std::shared_ptr<IДанЭнергоПаспорта> aНовыеДанныеЭнергоПаспорта);
    // The construction summaries a stored record lacks after the project was read again
    // (they are not kept in the file): made from the project's working areas, with the
    // normatives the calculation gives them from the record's own ГСОП, type and
    // temperatures. Nothing else of the record changes; summaries present are kept.
    static void ВосстановитьСводки(std::shared_ptr<IДанЭнергоПаспорта> aДанные, PПроект aПроект);
    // A record read from the project file holds its reals to two decimals and none of the
    // formula texts its pages quote. The record is filled from the model and calculated
    // again on a copy holding the stored values; each cell whose stored value is what the
    // file keeps of the copy's takes the copy's value and formula back, so the passport
    // prints as before the save. A value that differs (typed in the passport window, or
    // the project changed since) stays as stored, and so do the date and the solar
    // record. Then ВосстановитьСводки. False when the calculation could not run (nothing
    // restored but the summaries).
    static bool ВосстановитьРасчёт(
        std::shared_ptr<IДанЭнергоПаспорта> aДанные, PПроект aПроект, std::shared_ptr<IКлиматология> aКлиматология);
    static void GetПротокол(
        std::shared_ptr<IДанЭнергоПаспорта> aДанныеЭнергоПаспорта, PПротокол aZorvanProtocolStrategy);

    // The height of a building section for its pressure differences and the note: its
    // own when given, else the building's height to the top of the exhaust shaft (the
    // rooms' heat losses take the same).
    static double ВысотаСекции(IСекцияЗдания& aСекция, double aВысотаДоВытяжнойШахты);

    // A protocol line shown in red: a value that could not be computed from the inputs.
    static QString КраснаяСтрока(const QString& aText);

private:
    // One run of CalcЭнергоПаспорт: its numbered steps and what they share (energo_sequence.cpp).
    class TХодРасчёта;
    // One filling of the record by CalcДанныеЭнергоПаспорта: its steps (energo_geometry.cpp).
    class TЗаполнениеЗаписи;
    // The normative resistance of every row of the record's summaries (the calculation's
    // steps 11–12), from the record's ГСОП, type, tв and tн; lines to aРасчет.
    static void НормыСводок(IДанЭнергоПаспорта& aДанные, PПроект aПроект, PПротокол aРасчет);

    static double ПлощадьПоСекции(PПроект aПроект, TТипНазначениеПомещения aНазначение, TТипОграждения aТипОграждения,
        PПротокол aПротокол, int aНомерСекции);
    static double СреднВоздухПроницПоСекции(PПроект aПроект, TТипНазначениеПомещения aНазначение,
        TТипОграждения aТипОграждения, PПротокол aПротокол, int aНомерСекции);
    static double СреднТемпПоСекции(
        PПроект aПроект, TТипНазначениеПомещения aНазначение, int aНомерСекции, PПротокол aПротокол);
    static double ФасадыИлиСтены(PПроект aПроект, PПротокол aПротокол, bool aСтены);
};
