// The values of the passport's printed forms. Everything is read from the record once,
// when the source is made: the composed texts walk the catalogue and the sections, and
// the shares of n·A/R need the catalogue's sum, so working them out per field asked
// would make a report of a large building quadratic.
#include "passport_sp50/passport_reports.h"

#include "passport_sp50/passport_grids.h"

#include <QHash>
#include <QLocale>

#include <any>
#include <cmath>
#include <optional>
#include <vector>

#include "model/constructions.h"
#include "model/exception.h"
#include "model/paths.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/passport_catalogues.h"
#include "platform/folders.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

using namespace Qt::StringLiterals;
using V = TValueIndex;

namespace {

// The names "frxPZ" declares, in its order.
const char16_t* const kDeclaredNames[] = {
    u"ДатаЗаполнения",
    u"ТипЗдания",
    u"КоэфКомпактн",
    u"СреднТемперПодвал",
    u"ПлощПокрытий",
    u"ПлощПерекрытНадПроезд",
    u"ОбщаяПлощНарСтенОбщПом",
    u"ПлощадьСтенЗдания",
    u"ПлощОстеклСВ",
    u"ПлощОстеклЗ",
    u"ПлощОстеклЮЗ",
    u"ПлощОстеклС",
    u"ПлощОстеклЮВ",
    u"ПлощОстеклВ",
    u"ПлощОстеклСЗ",
    u"ПлощОстеклЮ",
    u"СреднТемперОбщ",
    u"ОбщаяПлощНарСтенТехПомЛЛУ",
    u"ПлощВсегоОстекл",
    u"ОтаплОбъемОбщестЧасти",
    u"СреднТемперТехЛЛУ",
    u"ПлощЭксплКровли",
    u"РасчКолЖителей",
    u"ПлощПолаЖилПомещ",
    u"КоэфОстекления",
    u"ПлощВходДверей",
    u"ОтаплОбъемЗдания",
    u"ПлощПерекрытНадПодвал",
    u"ПлощСовмещКровлПокр",
    u"ОбщаяПлощНарСтенЖилПом",
    u"ВысотаДоВытяжнойШахты",
    u"ПлощПолаОбщПомещ",
    u"ОтаплОбъемТехнЧастиЛЛУ",
    u"СреднТемперЖил",
    u"ОтаплОбъемЖилойЧасти",
    u"ОбщаяПлощФасадов",
    u"ОбщаяПлощНарОгр",
    u"ОбщаяПлощНарОгрФакт",
    u"СуммаПлощЭтажЗдания",
    u"СредняяТемпХолодПятиДневки",
    u"СредняяТемпОтопитПериода",
    u"ПродолжитОтопитПериода",
    u"ГСОП",
    u"ВнутрТемпература",
    u"УделВентХаракт",
    u"КоэфСниженияОбъема",
    u"КоэфЭффектРекуператора",
    u"СреднКратнВоздухообменаЖил",
    u"СреднКратнВоздухообменаЖилЛК",
    u"СреднКратнВоздухообменаОбщ",
    u"СреднКратнВоздухообменаТехЛЛУ",
    u"УдельнТеплоемкВоздуха",
    u"СреднПлотнПриточнВоздуха",
    u"КолПриточВоздЖил",
    u"ВысотаТиповогоЭтажа",
    u"НазначОбщестПомеш",
    u"КолПритВоздухаОбщ",
    u"КолРабочЧасовВентиляции",
    u"КолИнфВоздОбщ",
    u"КолИнфВоздТехЛЛУ",
    u"КолЧасовУчетИнф",
    u"УделХарактБытТепловыд",
    u"РасчЗаселКвартир",
    u"ВеличБытТеплВыд1м2",
    u"УделХарактТеплопостСолнРад",
    u"ТеплопСолнцРад",
    u"КоэфОтносПронСолнРадиацииОкн",
    u"КоэфОтносПронСолнРадиацииФон",
    u"КоэфЗетененияОкн",
    u"КоэфЗетененияФон",
    u"ПлощЗенитнФонар",
    u"ПлощВитражей",
    u"ПлощЧердПокрытий",
    u"РасчетУдельХарактРасхТеплЭнергии",
    u"УделТеплозащХарактЗдания",
    u"КоэфЭффектАвторегОтопл",
    u"КоэфУчетаДопТеплопСО",
    u"РасхТеплЭнерОтоплВентЗданОтопПериод",
    u"ОбщТеплопЗданЗаОтопПериод",
    u"УдельРасхТеплЭнергииЗаОтопПериод",
    u"ВысотаЗдания",
    u"АдресЗдания",
    u"РазработчикПроекта",
    u"АдресРазработчика",
    u"ШифрПроекта",
    u"НазначениеЗдания",
    u"Этажность",
    u"КоличествоКвартир",
    u"РазмещениеВЗастройке",
    u"КонструктивноеРешение",
    u"РасчетнаяТемператураЧердака",
    u"ПлощПерекрытийТеплЧерд",
    u"ПлощПерекрытийНадТехПодпольем",
    u"ПлощПерекрытийНадПроездами",
    u"ПлощСтенВЗемле",
    u"ПлощБалконДверейНаружПерх",
    u"ОбщийКоэфТеплоперЗдания",
    u"ТарифЦенаТепловЭнергии",
    u"СреднКратнВоздухообменаЗдания",
    u"КоэфСнижТеплопотрЖилЗданийПоквартУчета",
    u"КоэфУчитСнижТеплопостПериодПревышТеплопот",
    u"НормирУдельХарактРасхТеплЭнергии",
    u"КлассЭнергоСбер",
    u"СоотвествуетПроект",
    u"РасчетнаяТемператураТехподполья",
    u"СуммаПлощЭтажЗданияФакт",
    u"ПлощПолаЖилПомещФакт",
    u"ПлощПолаОбщПомещФакт",
    u"ОтаплОбъемЗданияФакт",
    u"КоэфОстекленияФакт",
    u"КоэфКомпактнФакт",
    u"ПлощОстеклСФакт",
    u"ПлощОстеклСВФакт",
    u"ПлощОстеклВФакт",
    u"ПлощОстеклЮВФакт",
    u"ПлощОстеклЮФакт",
    u"ПлощОстеклЮЗФакт",
    u"ПлощОстеклЗФакт",
    u"ПлощОстеклСЗФакт",
    u"ПлощВсегоОстеклФакт",
    u"ОбщаяПлощФасадовФакт",
    u"ОбщийКоэфТеплоперЗданияНорм",
    u"СреднКратнВоздухообменаЗданияНорм",
    u"ВеличБытТеплВыд1м2Норм",
    u"ТарифЦенаТепловЭнергииНорм",
    u"УделТеплозащХарактЗданияНорм",
    u"УделВентХарактНорм",
    u"УделХарактБытТепловыдНорм",
    u"УделХарактТеплопостСолнРадНорм",
    u"КоэфЭффектАвторегОтоплФакт",
    u"КоэфСнижТеплопотрЖилЗданийПоквартУчетаФакт",
    u"КоэфЭффектРекуператораФакт",
    u"КоэфУчитСнижТеплопостПериодПревышТеплопотФакт",
    u"КоэфУчетаДопТеплопСОФакт",
    u"СкоростьВетра",
    u"КоэфЭффектАвторегОтоплНорм",
    u"КоэфСнижТеплопотрЖилЗданийПоквартУчетаНорм",
    u"КоэфЭффектРекуператораНорм",
    u"КоэфУчитСнижТеплопостПериодПревышТеплопотНорм",
    u"КоэфУчетаДопТеплопСОНорм",
    u"НаселенныйПункт",
    u"ВеличСолнечРадС",
    u"ВеличСолнечРадЮ",
    u"ВеличСолнечРадЮВЮЗ",
    u"ВеличСолнечРадВЗ",
    u"ВеличСолнечРадСВ",
    u"ВеличСолнечРадГор",
    u"ОболочкаУдовлетворяетНормТреб",
    u"СреднТемпЛестнКлетки",
    u"ПерепадДавленДверЛестнКлетки",
    u"ПерепадДавленОконЛестнКлетки",
    u"ПерепадДавленДверЛЛУ",
    u"ПерепадДавленОконЛЛУ",
    u"СреднВоздухПроницДверЛЛУ",
    u"СреднВоздухПроницОконЛЛУ",
    u"СреднТемпЛЛУ",
    u"СтрокаРасчётУдельнТеплозащХаракт",
    u"СтрокаРасчетСреднКратнЖил",
    u"СтрокаРасчетКолПриточВоздЖил",
    u"СтрокаБольЗначКолПриточВоздЖил",
    u"СтрокаСредняяКратВоздухОбщПомещ",
    u"СтрокаСредняяКратВоздухЛЛУ",
    u"СтрокаСредняяКратВоздухЛКЖил",
    u"СтрокаРазностьДавленийВоздуха",
    u"СтрокаКоличествоВоздухаОбществ",
    u"СтрокаКоличествоВоздухаЛЛУ",
    u"СтрокаКоличествоВоздухаЛКЖил",
    u"СтрокаУдельнХарактерБытовыхТепловыделений",
    u"СтрокаВеличБытТеплВыд1м2",
    u"СтрокаУделХарактТеплСолнРадиации",
    u"СтрокаТеплопостОкнаФонарСолнРадиации",
    u"СтрокаРасчетУдельнХарактРасхТеплЭнерг",
    u"СтрокаСоотвУдельнХарактРасхТеплЭнерг",
    u"СтрокаРасходТеплЭнергОВзаОтопПериод",
    u"СтрокаОбщиеТеплопЗданОтопПериод",
    u"СтрокаУдельнРасходТеплЭнергОтоплВент",
    u"СтрокаВысотаЗдания",
    u"СтрокаЭтажностьСекционностьТипСтроения",
    u"СтрокаПроектируемоеЗдание",
    u"СтрокаТехПодпольеТехПом",
    u"СтрокаПервыйЭтажОбщПом",
    u"СтрокаЕстьНаВторомИВышеЭтажЖилПом",
    u"СтрокаЕстьНаПоследнемТехПом",
    u"СтрокаУделВентХаракт",
    u"СтрокаКоэфПолезИспользТеплопоступ",
    u"СтрокаКоэфN",
    u"СтрокаОснованиеНормы",
};

// The envelope areas by kind that appendix D prints, each the sum of the rows of that
// kind of the table of resistances (the construction summaries): the same set of
// constructions as the heat-protection sum and the note, not the floor sums' own
// tests of names and comments.
const struct {
    // Serves both as the key the sum is stored under and as the field name "frxPZ" lists, so a
    // form finds the area only under this exact spelling.
    const char16_t* name;
    const char16_t* kind; // the summaries' name of the kind
    // Rows of the kind whose remark holds one of these are another line of the
    // appendix (the summaries' "перекрытий" holds the floors over basements too).
    const char* except1 = nullptr;
    const char* except2 = nullptr;
} kEnvelopeAreas[] = {
    {u"ПлощОболочкиВходДверей", u"входных дверей"},
    {u"ПлощОболочкиВитражей", u"витражей"},
    {u"ПлощОболочкиПокрытий", u"покрытий"},
    {u"ПлощОболочкиЧердПерекрытий", u"чердачных перекрытий"},
    {u"ПлощОболочкиПерекрНадТехПодпольями", u"перекрытий над техническими подпольями"},
    {u"ПлощОболочкиПерекрНадПроездами", u"перекрытий над проездами или под эркерами"},
};

// The record's cells "frxPZ" may give: 0 to 140.
constexpr int kReportedValues = 141;

// Common beginning of the names of the composed texts. Names that start with it are looked up
// without regard to case; other names of "frxPZ" need the exact spelling.
const QString kСтрока = u"Строка"_s;

// Case-insensitive test of the prefix by case folding: "строкаКоэфN" passes, "Стр" fails because
// it is shorter than the prefix, "КоэфN" fails on the comparison.
bool IsСтрока(const QString& aName)
{
    // The length test has to stand first: QString::first must not be asked for more characters
    // than the string holds.
    return aName.size() >= kСтрока.size() && aName.first(kСтрока.size()).toCaseFolded() == kСтрока.toCaseFolded();
}

// Patterns follow the "%s", "%4.2f" and "%2:4.2f" style. The number before a colon picks an
// argument counted from zero, which lets one value be printed twice.
QString Fmt(const QString& aPattern, std::initializer_list<zorvan::FormatArg> aArgs)
{
    return zorvan::Format(aPattern, aArgs);
}

// A number put into a composed formula as the value the calculation used: up to three
// decimals, none trailing ("-2,6", "119,03", "20"), never rounded to a whole number.
QString N(double aValue)
{
    return zorvan::FormatFloat(u"0.###"_s, aValue);
}

// Appends a term after " + " when the text is not empty.
void AddTerm(QString& aText, const QString& aTerm)
{
    if (!aText.isEmpty())
        aText += u" + "_s;
    aText += aTerm;
}

// The record read once: every cell and the section values the texts need.
class TRecordValues {
public:
    // Holds a reference and copies nothing, so the accessors below go to the record at the moment
    // of the call. The record must outlive this object.
    explicit TRecordValues(IДанЭнергоПаспорта& aRecord)
        : m_record(aRecord)
    {
    }

    // Expects a cell for the index asked. A conversion that throws zorvan::Exception yields 0, so
    // one text cell does not stop the whole report; other exceptions pass through.
    double D(V aIndex) const
    {
        try {
            return m_record.GetFieldValue(aIndex)->AsDouble();
        } catch (const zorvan::Exception&) {
            return 0; // a text cell that does not read as a number
        }
    }
    // Same fallback as D, for counts and for the inside temperature, which the texts read as a
    // whole number. A cell that does not convert counts as 0 storeys or residents.
    int I(V aIndex) const
    {
        try {
            return m_record.GetFieldValue(aIndex)->AsInteger();
        } catch (const zorvan::Exception&) {
            return 0;
        }
    }
    // A cell that cannot be read as a flag counts as not set, which drops the sentence that
    // depends on it.
    bool B(V aIndex) const
    {
        try {
            return m_record.GetFieldValue(aIndex)->AsBoolean();
        } catch (const zorvan::Exception&) {
            return false;
        }
    }
    // Has no fallback, unlike the numeric readers: an exception from AsString reaches the caller.
    QString S(V aIndex) const { return m_record.GetFieldValue(aIndex)->AsString(); }
    // The formula text that the cell carries beside its value. The composed texts take it as it is
    // where the calculation has already written its own working.
    QString Formula(V aIndex) const { return m_record.GetFieldValue(aIndex)->GetФормулаРасчёта(); }

private:
    IДанЭнергоПаспорта& m_record;
};

// A copy of what the texts need from one section. The openings fall into three groups, общ, ЛЛУ
// and ЛК, with the same set of values for each; the air text picks a group by pointers to these
// members, so the fields must stay plain doubles.
struct TSection {
    int номер = 0;
    // Worked out by the calculation class from the section and the shaft height, not read from a
    // stored field.
    double высота = 0;
    QString примечание;
    double окнаОбщ = 0, двериОбщ = 0, окнаЛЛУ = 0, двериЛЛУ = 0, окнаЛК = 0, двериЛК = 0;
    // These stand as divisors in the air formula, so a value near zero leaves its term out there.
    double проницОкнаОбщ = 0, проницДвериОбщ = 0, проницОкнаЛЛУ = 0, проницДвериЛЛУ = 0, проницОкнаЛК = 0,
           проницДвериЛК = 0;
    // One weight of inside air per group: the windows and the doors of a group share it in the
    // pressure formula.
    double весОбщ = 0, весЛЛУ = 0, весЛК = 0;
    // Results stored in the section. The texts print them after the equals sign and do not work
    // them out again.
    double dpОкнаОбщ = 0, dpДвериОбщ = 0, dpОкнаЛЛУ = 0, dpДвериЛЛУ = 0, dpОкнаЛК = 0, dpДвериЛК = 0;
};

// Copies the sections in list order. No list gives an empty vector, and a null section is passed
// over, so the result can be shorter than the list's own count; the words about the number of
// sections go by the result.
std::vector<TSection> ReadSections(IДанЭнергоПаспорта& aRecord, double aВысотаДоВытяжнойШахты)
{
    std::vector<TSection> result;
    const std::shared_ptr<IСекцияЗданияЛист> list = aRecord.GetСекцияЗданияЛист();
    if (!list)
        return result;
    const int count = list->GetКоличество();
    // A negative count converted to size_t would become a huge reservation, so it is cut to zero
    // first. The loop then simply does not run.
    result.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<IСекцияЗдания> s = list->GetСекция(i);
        if (!s)
            continue;
        TSection x;
        // The section's own number, not the loop index, so a skipped entry does not shift the
        // numbers printed for the others.
        x.номер = s->GetНомер();
        // The same function as the calculation class offers, so the height shown in the pressure
        // formula and in the list of heights is one value.
        x.высота = TZorvanEnergoCalc::ВысотаСекции(*s, aВысотаДоВытяжнойШахты);
        x.примечание = s->GetПримечание();
        x.окнаОбщ = s->GetПлощадьОконОбщ();
        x.двериОбщ = s->GetПлощадьДверейОбщ();
        x.окнаЛЛУ = s->GetПлощадьОконЛЛУ();
        x.двериЛЛУ = s->GetПлощадьДверейЛЛУ();
        x.окнаЛК = s->GetПлощадьОконЖилвЛК();
        x.двериЛК = s->GetПлощадьДверейЖилвЛК();
        x.проницОкнаОбщ = s->GetСреднВоздухПроницОконОбщ();
        x.проницДвериОбщ = s->GetСреднВоздухПроницДверОбщ();
        x.проницОкнаЛЛУ = s->GetСреднВоздухПроницОконЛЛУ();
        x.проницДвериЛЛУ = s->GetСреднВоздухПроницДверЛЛУ();
        x.проницОкнаЛК = s->GetСреднВоздухПроницОконЖилвЛК();
        x.проницДвериЛК = s->GetСреднВоздухПроницДверЖилвЛК();
        x.весОбщ = s->GetУдельныйВесВнутрВоздухаОбщПом();
        x.весЛЛУ = s->GetУдельныйВесВнутрВоздухаЛЛУПом();
        x.весЛК = s->GetУдельныйВесВнутрВоздухаЛестнКлеткиЖил();
        x.dpОкнаОбщ = s->GetРазностьДавленийОкнаОбщ();
        x.dpДвериОбщ = s->GetРазностьДавленийДвериОбщ();
        x.dpОкнаЛЛУ = s->GetРазностьДавленийОкнаЛЛУ();
        x.dpДвериЛЛУ = s->GetРазностьДавленийДвериЛЛУ();
        x.dpОкнаЛК = s->GetРазностьДавленийОкнаЛестнКлеткиЖил();
        x.dpДвериЛК = s->GetРазностьДавленийДвериЛестнКлеткиЖил();
        result.push_back(std::move(x));
    }
    return result;
}

// One construction of the catalogue as the report reads it.
struct TKonstrRow {
    QString name;
    // ro divides the areas in the heat-protection text and also goes to the table; the normative
    // and actual resistances and the two total areas go to the table alone.
    double ro = 0, roНормир = 0, roФакт = 0, площРабочая = 0, площФакт = 0;
    QString обозначениеRo, обозначениеA;
    // The coefficient n of the construction for each part of the building: ЛЛУ, basement and main
    // part.
    double nЛЛУ = 0, nПодвал = 0, nОсновн = 0;
    // Area of the construction in each part. One construction may have area in several parts and
    // then adds a term to each of their brackets.
    double площОсновн = 0, площПодвал = 0, площЛЛУ = 0;
    // Finished n·A/R terms from the catalogue. They are the numerators of the percentage shares,
    // whose divisor is the catalogue's own sum.
    double nARoЛЛУ = 0, nARoПодвал = 0, nARoОсновн = 0;
    TКоэфNСуммы nСуммы; // what lies behind its enclosures of the main part, from the model
};

// Copies the catalogue once, in its order, so that the texts and the table walk the same rows. No
// catalogue gives no rows. A null entry keeps its place as a row of zeros and empty strings, while
// an inner construction gives no row at all.
std::vector<TKonstrRow> ReadConstructions(const std::shared_ptr<IВсеКонструкции>& aAll)
{
    std::vector<TKonstrRow> result;
    if (!aAll)
        return result;
    const int count = aAll->GetКоличество();
    // As with the sections, a negative count is cut to zero before it becomes an unsigned size.
    // Inner constructions may leave part of the reservation unused.
    result.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        TKonstrRow row;
        const std::shared_ptr<IКонструкция> k = aAll->GetКонструкция(i);
        // Partitions and inner doors are no rows of the envelope: the sum n·A/R leaves
        // them out, so does its table.
        if (k && k->GetВнутрение())
            continue;
        if (k) {
            row.name = k->GetName();
            row.ro = k->GetRo();
            row.roНормир = k->GetRoНормир();
            row.roФакт = k->GetRoФакт();
            row.площРабочая = k->GetПлощадьРабочая();
            row.площФакт = k->GetПлощадьФактическая();
            row.обозначениеRo = k->GetОбозначениеRo();
            row.обозначениеA = k->GetОбозначениеA();
            row.nЛЛУ = k->GetNТехничПомещЛЛУ();
            row.nПодвал = k->GetNПодвальнойЧасти();
            row.nОсновн = k->GetNОсновнойЧастиЗдания();
            row.площОсновн = k->GetПлощадьОсновнойЧастиЗдания();
            row.площПодвал = k->GetПлощадьПодвальнойЧасти();
            row.площЛЛУ = k->GetПлощадьТехничПомещЛЛУ();
            row.nARoЛЛУ = k->nAdivRoТехничПомещЛЛУ(nullptr);
            row.nARoПодвал = k->nAdivRoПодвальнойЧасти(nullptr);
            row.nARoОсновн = k->nAdivRoОсновнойЧасти(nullptr);
            // The pointer form of any_cast returns null when the stored type is not exactly
            // TOgragKonstr*, where the value form would throw. The stored pointer itself may be
            // null too, so both are tested; otherwise nСуммы keeps its default.
            const std::any object = k->GetОбъект();
            if (TOgragKonstr* const* model = std::any_cast<TOgragKonstr*>(&object); model && *model)
                row.nСуммы = (*model)->NСуммыОсновной;
        }
        result.push_back(std::move(row));
    }
    return result;
}

// ---- The composed texts ----

QString СтрокаЭтажность(const TRecordValues& r, int aSections)
{
    // Older projects stored the type as "Многоквартирный жилой дом"; "нежилое" is no dwelling.
    const QString тип = zorvan::UpperCase(r.S(V::enТипЗдания));
    // The name is upper-cased first, so the search does not depend on how it was typed. "НЕЖИЛЫЕ"
    // contains "ЖИЛЫ" and would pass the first test; the last condition takes it out again.
    const bool жилой = (zorvan::ContainsText(тип, u"ЖИЛЫ"_s) || zorvan::ContainsText(тип, u"ЖИЛОЙ"_s))
        && !zorvan::ContainsText(тип, u"НЕЖИЛ"_s);
    // The ending must agree with the noun chosen below: masculine "ный" for "дом", neuter "ное"
    // for "здание". It completes both the storey word and the section word.
    const QString ending = жилой ? u"ный"_s : u"ное"_s;
    const QString noun = жилой ? u"жилой дом "_s : u"общественное здание "_s;
    // Indexed by the number of storeys itself; the empty entry at 0 keeps the index and the number
    // equal. Adding a word here means raising both limits of 5 below.
    static const char16_t* const kStoreys[]
        = {u"", u"Одноэтаж%s", u"Двухэтаж%s", u"Трехэтаж%s", u"Четырехэтаж%s", u"Пятиэтаж%s"};
    const int storeys = r.I(V::enКоличестовоЭтажейВышеОтмЗемли);
    QString storey;
    if (storeys >= 1 && storeys <= 5)
        storey = Fmt(QString::fromUtf16(kStoreys[storeys]), {ending});
    else if (storeys > 5)
        storey = Fmt(u"Многоэтаж%s"_s, {ending});
    // A count of 0 or 1 reads as one section, so a record without a section list is still
    // described as a single-section building.
    const QString section = Fmt(aSections < 2 ? u"односекцион%0:s "_s : u"многосекцион%0:s "_s, {ending});
    // A dwelling of 3 storeys with 1 section gives the words "Трехэтажный," "односекционный" and
    // "жилой дом"; a public building of 7 storeys with 2 sections gives "Многоэтажное,"
    // "многосекционное" and "общественное здание".
    return Fmt(u"%s %s %s"_s, {storey + u","_s, section, noun});
}

// Describes what is special about the layout: several sections, unequal heights or both. One
// section has neither, so its text is empty. Three sections of 30, 30 and 27 m give
// "трехсекционное, разноэтажное".
QString СтрокаПроектируемоеЗдание(const std::vector<TSection>& aSections)
{
    if (aSections.empty())
        return {};
    // Indexed by the number of sections. The entries for 0 and 1 are empty because a single
    // section needs no word.
    static const char16_t* const kWords[] = {u"", u"", u"двухсекционное", u"трехсекционное", u"четырехсекционное",
        u"пятисекционное", u"шестисекционное", u"семисекционное"};
    const std::size_t count = aSections.size();
    QString sections;
    // Also guards the table, whose last index is 7.
    if (count >= 8)
        sections = u"многосекционное"_s;
    else
        sections = QString::fromUtf16(kWords[count]);
    QString height;
    for (const TSection& s : aSections) {
        // Comparing with the first section is enough to find any difference. The comparison is
        // exact, so heights that differ by a fraction already count as unequal.
        if (s.высота != aSections.front().высота) {
            height = u"разноэтажное"_s;
            break;
        }
    }
    // Reached with nothing to say when there is one section.
    if (sections.isEmpty() && height.isEmpty())
        return {};
    // The comma is wanted only between two words, so it is added after both are known and not with
    // the first.
    if (!sections.isEmpty() && !height.isEmpty())
        sections += u","_s;
    return Fmt(u"Проектируемое здание %s %s.\r\n"_s, {sections, height});
}

// Writes out k * H * (yн - yв) + 0.03 * yн * v^2 for the openings of each section. With k = 0.28,
// H = 30, yн = 14, yв = 11.8 and wind 3 the left side is 18.48 + 3.78 = 22.26. The figure after
// the equals sign is the one stored in the section.
QString СтрокаРазностьДавлений(const TRecordValues& r, const std::vector<TSection>& aSections)
{
    const double yн = r.D(V::enУдельныйВесНарВоздуха);
    const double wind = r.D(V::enСкоростьВетра);
    // Windows with 0.28, doors with 0.55, each with its own pressure difference: the
    // coefficients the calculation uses for them.
    constexpr double kОкна = 0.28;
    constexpr double kДвери = 0.55;
    QString text;
    for (const TSection& s : aSections) {
        // A section whose opening areas add up to nothing gets no heading either.
        if (s.окнаОбщ + s.двериОбщ + s.окнаЛЛУ + s.двериЛЛУ + s.окнаЛК + s.двериЛК <= 0)
            continue;
        text += Fmt(u"Для секции № %d %s\r"_s, {s.номер, s.примечание});
        // Pairs each opening with the coefficient of its type, the inside air weight of its group
        // and its own stored difference. The order here is the order of the printed lines.
        const struct {
            double area, k, yв, dp;
            const char16_t* label;
        } openings[] = {
            {s.окнаОбщ, kОкна, s.весОбщ, s.dpОкнаОбщ, u"для окон общественных помешений"},
            {s.двериОбщ, kДвери, s.весОбщ, s.dpДвериОбщ, u"для дверей общественных помешений"},
            {s.окнаЛЛУ, kОкна, s.весЛЛУ, s.dpОкнаЛЛУ, u"для окон ЛЛУ"},
            {s.двериЛЛУ, kДвери, s.весЛЛУ, s.dpДвериЛЛУ, u"для дверей ЛЛУ"},
            {s.окнаЛК, kОкна, s.весЛК, s.dpОкнаЛК, u"для окон ЛК жилой части"},
            {s.двериЛК, kДвери, s.весЛК, s.dpДвериЛК, u"для дверей ЛК жилой части"},
        };
        for (const auto& o : openings) {
            // Openings up to 0.1 are treated as absent, the same limit as in the air text below,
            // so both texts speak of the same openings.
            if (o.area <= 0.1)
                continue;
            // The explicit indexes reuse arguments: 2 prints yн a second time, 4 is the wind and 5
            // the stored difference, after which the plain "%s" takes the label. Inserting an
            // argument into the list means renumbering them.
            text += Fmt(u" %4.2f * %4.1f * (%4.2f - %4.2f) + 0.03 * %2:4.2f * (%4:4.1f)^2 = %5:4.2f Па (%s)"_s,
                        {o.k, s.высота, yн, o.yв, wind, o.dp, QString::fromUtf16(o.label)})
                + u"\r"_s;
        }
    }
    return text;
}

// Infiltration air of one part of the building, section by section.
QString СтрокаКоличествоВоздуха(const std::vector<TSection>& aSections, double TSection::*aОкна,
    double TSection::*aПроницОкна, double TSection::*aDpОкна, double TSection::*aДвери, double TSection::*aПроницДвери,
    double TSection::*aDpДвери, double aИтог, const QString& aНетДанных)
{
    // The sections are joined into one sum: terms of a section by " + ", sections by a line break
    // and " + ". An opening counts only with both area and permeability above 0.1, the second
    // being a divisor.
    QString text;
    for (const TSection& s : aSections) {
        QString terms;
        // Windows take the power 2/3 and doors, below, the power 1/2. For area 20, permeability
        // 0.9 and difference 22.26 the window term is (20 / 0.9) * (22.26 / 10)^2/3, about 37.9.
        if (s.*aОкна > 0.1 && s.*aПроницОкна > 0.1)
            AddTerm(terms, Fmt(u" (%4.2f / %4.2f) * (%4.2f / 10)^2/3"_s, {s.*aОкна, s.*aПроницОкна, s.*aDpОкна}));
        if (s.*aДвери > 0.1 && s.*aПроницДвери > 0.1)
            AddTerm(terms, Fmt(u" (%4.2f / %4.2f) * (%4.2f / 10)^1/2"_s, {s.*aДвери, s.*aПроницДвери, s.*aDpДвери}));
        if (terms.isEmpty())
            continue; // a section without openings of this part adds no empty line
        // The break and plus sign go before a section, not after it, so the text neither starts
        // nor ends with a dangling plus.
        if (!text.isEmpty())
            text += u"\r + "_s;
        text += terms;
    }
    // Without one usable opening there is no sum to show; the caller's message explains it instead
    // of a bare total.
    if (text.isEmpty())
        return aНетДанных;
    // The total is the record's value passed in, not a sum of the terms above.
    return text + Fmt(u" = %4.1f кг/ч"_s, {aИтог});
}

// Builds 1 / V * (main + n * (basement) + n * (ЛЛУ)). The coefficients of the basement and the ЛЛУ
// are shown once before their brackets, while the main part shows n at the term concerned. The
// result after the equals sign comes from the record.
QString СтрокаТеплозащита(const TRecordValues& r, const std::vector<TKonstrRow>& aRows)
{
    // Zero means not found yet. The first construction with a coefficient above 0.001 supplies the
    // one printed for its whole bracket.
    double kПодвал = 0, kЛЛУ = 0;
    for (const TKonstrRow& k : aRows) {
        if (kПодвал == 0 && k.nПодвал > 0.001)
            kПодвал = k.nПодвал;
        if (kЛЛУ == 0 && k.nЛЛУ > 0.001)
            kЛЛУ = k.nЛЛУ;
    }
    QString main, lobby, basement;
    for (const TKonstrRow& k : aRows) {
        // A construction whose n is not 1 (a floor over a basement, an attic floor)
        // shows the n it was taken with.
        if (k.площОсновн > 0.01)
            AddTerm(main,
                (std::fabs(k.nОсновн - 1) > 1e-9 ? N(k.nОсновн) + u" * "_s : QString()) + N(k.площОсновн) + u"/"_s
                    + N(k.ro));
        // The coefficient is left out of the terms of this bracket and of the basement one,
        // because it already stands before the bracket.
        if (k.площЛЛУ > 0.01)
            AddTerm(lobby, N(k.площЛЛУ) + u"/"_s + N(k.ro));
        if (k.площПодвал > 0.01)
            AddTerm(basement, N(k.площПодвал) + u"/"_s + N(k.ro));
    }
    const QString v = N(r.D(V::enОтаплОбъемЗдания));
    // Printed as the result of whichever form is chosen below; the terms are not added up here.
    const double kob = r.D(V::enУделТеплозащХарактЗдания);
    // The form depends on which brackets have terms. A bracket with a coefficient near zero
    // contributes nothing, so the coefficients are tested together with the texts.
    if (kПодвал > 0.01 && !basement.isEmpty() && kЛЛУ > 0.01 && !lobby.isEmpty())
        return Fmt(
            u"1 / %s * ((%s) + %4.3f * (%s) + %4.3f * (%s)) = %4.3f"_s, {v, main, kПодвал, basement, kЛЛУ, lobby, kob});
    // Also taken when ЛЛУ terms exist but their coefficient is under 0.01: that bracket is then
    // left out of the formula.
    if (!basement.isEmpty() && (kЛЛУ < 0.01 || lobby.isEmpty()))
        return Fmt(u"1 / %s * ((%s) + %4.3f * (%s)) = %4.3f"_s, {v, main, kПодвал, basement, kob});
    if (basement.isEmpty() && kЛЛУ > 0.01 && !lobby.isEmpty())
        return Fmt(u"1 / %s * ((%s) + %4.3f * (%s)) = %4.3f"_s, {v, main, kЛЛУ, lobby, kob});
    // Main part alone. With V = 1000, a wall of 240 at R = 3.2 and an attic floor of 100 at R =
    // 4.5 with n = 0.9, the bracket reads 240/3.2 + 0.9 * 100/4.5, that is 75 + 20, and the result
    // is 0.095.
    if (basement.isEmpty() && lobby.isEmpty())
        return Fmt(u"1 / %s * (%s) = %4.3f"_s, {v, main, kob});
    // Combinations that fit none of the forms, such as ЛЛУ terms without a basement and with a
    // coefficient near zero, give an empty text.
    return {};
}

// The n of every construction of the main part taken with an n other than 1, and where it
// came from: the temperature behind by nt = (tв − t)/(tв − tот), or the coefficient typed
// on its enclosures.
QString СтрокаКоэфN(const TRecordValues& r, const std::vector<TKonstrRow>& aRows)
{
    // Read as a whole number here and in the household heat text, so both show the same inside
    // temperature.
    const double tв = r.I(V::enВнутрТемпература);
    const double tот = r.D(V::enСредняяТемпОтопитПериода);
    QStringList lines;
    for (const TKonstrRow& k : aRows) {
        // Takes the rows whose n the heat-protection text prints, by the same two limits. A change
        // to one place must be made in the other, or a coefficient would appear there without its
        // origin here.
        if (!(k.площОсновн > 0.01) || std::fabs(k.nОсновн - 1) <= 1e-9)
            continue;
        const TКоэфNСуммы& n = k.nСуммы;
        QString how;
        // The temperature accounts for the whole area, with 1e-9 allowed for rounding in the sums.
        // With tв = 20, 5 behind and tот = -2.6 the text reads (20 - 5) / (20 - (-2,6)) = 0,664;
        // the inner brackets are for a negative tот. Area only partly covered by a temperature is
        // described as an average, and none as a typed coefficient.
        if (n.площадьТ > 0 && n.площадьТ >= n.площадь - 1e-9)
            how = Fmt(u"n = (%s - %s) / (%s - (%s)) = %s, температура за ограждением %s °С"_s,
                {N(tв), N(n.СредняяТемпература()), N(tв), N(tот), N(k.nОсновн), N(n.СредняяТемпература())});
        else if (n.площадьТ > 0)
            how = Fmt(u"n = %s, среднее по площади: коэффициент ограждений и (%s - %s) / (%s - (%s)) при температуре "
                      u"за ограждением %s °С"_s,
                {N(k.nОсновн), N(tв), N(n.СредняяТемпература()), N(tв), N(tот), N(n.СредняяТемпература())});
        else
            how = Fmt(u"n = %s, коэффициент, заданный для ограждений"_s, {N(k.nОсновн)});
        lines << Fmt(u"%s: %s"_s, {k.name, how});
    }
    // Empty when no construction of the main part has an n other than 1.
    return lines.join(u"\r"_s);
}

// Writes the solar gain as window coefficients times the sum of area times radiation, plus the
// skylight product, and ends with the stored result. A null aSolar is allowed and makes the
// radiation values 0.
QString СтрокаТеплопостСолнРад(const TRecordValues& r, IСолнечРад* aSolar)
{
    // Calls the given getter through a pointer to member, or answers 0 without a solar object, so
    // the table below needs no null test of its own.
    const auto solar = [aSolar](double (IСолнечРад::*aGet)()) { return aSolar ? (aSolar->*aGet)() : 0.0; };
    QString sum;
    // Orientations with a common radiation value are added before multiplying. With 30 on the east
    // and 20 on the west, one term "50 * value" is printed instead of two.
    const struct {
        double area, value;
    } terms[] = {
        {r.D(V::enПлощОстеклВ) + r.D(V::enПлощОстеклЗ), solar(&IСолнечРад::GetВеличСолнечРадВЗ)},
        {r.D(V::enПлощОстеклС), solar(&IСолнечРад::GetВеличСолнечРадС)},
        {r.D(V::enПлощОстеклСВ) + r.D(V::enПлощОстеклСЗ), solar(&IСолнечРад::GetВеличСолнечРадСВ)},
        {r.D(V::enПлощОстеклЮ), solar(&IСолнечРад::GetВеличСолнечРадЮ)},
        {r.D(V::enПлощОстеклЮВ) + r.D(V::enПлощОстеклЮЗ), solar(&IСолнечРад::GetВеличСолнечРадЮВЮЗ)},
    };
    for (const auto& t : terms) {
        // Orientations without glazing are left out, which keeps terms of zero out of the sum.
        if (t.area > 0.1)
            AddTerm(sum, N(t.area) + u" * "_s + N(t.value));
    }
    const double kФон = r.D(V::enКоэфОтносПронСолнРадиацииФон);
    const double зФон = r.D(V::enКоэфЗетененияФон);
    const double aФон = r.D(V::enПлощЗенитнФонар);
    const double гор = solar(&IСолнечРад::GetВеличСолнечРадГор);
    const double q = r.D(V::enТеплопСолнцРад);
    QString skylight;
    // Multiplying everything tests in one step that no factor is missing: a building without
    // skylights, or with any of these values at zero, shows no skylight term. The total q takes
    // part as well.
    if (kФон * зФон * aФон * гор * q > 0.1)
        skylight = Fmt(u" + %4.2f * %4.2f * %4.2f * %4.2f"_s, {kФон, зФон, aФон, гор});
    return Fmt(u"%4.2f * %4.2f * (%s) %s = %4.0f МДж"_s,
        {r.D(V::enКоэфОтносПронСолнРадиацииОкн), r.D(V::enКоэфЗетененияОкн), sum, skylight, q});
}

// Air change from infiltration for one part of the building. Air or density close to zero gives
// the message instead of a formula with an empty numerator or a zero divisor.
QString СтрокаКратность(double aИнф, double aПлотн, double aСниж, double aV, double aКратн)
{
    if (aИнф <= 0.1 || aПлотн <= 0.01)
        return u"нет данных для расчёта"_s;
    // With air 120, density 1.2, reduction 0.85 and volume 1000 the text stands for (120 / 1.2) /
    // (0.85 * 1000) = 100 / 850 = 0.1176, since 168 cancels out. The printed result is the stored
    // one.
    return Fmt(u"[(%4.1f * 168) / (168 * %4.2f)] / (%4.2f * %4.0f) = %4.4f ч-1"_s, {aИнф, aПлотн, aСниж, aV, aКратн});
}

// Adds the composed texts to the values already in aOut. Nothing is calculated anew for the
// record: results come from its cells, and the text shows the way to them. Where the calculation
// has its own text or rule, that one is called, so the two cannot drift apart.
void ComposeTexts(const TRecordValues& r, IДанЭнергоПаспорта& aRecord, const std::vector<TSection>& aSections,
    const std::vector<TKonstrRow>& aRows, QHash<QString, QVariant>& aOut)
{
    // QHash::insert replaces an existing entry, so a text put here takes the place of a cell's
    // value under the same name.
    const auto put
        = [&aOut](const char16_t* aName, const QString& aText) { aOut.insert(QString::fromUtf16(aName), aText); };
    const double v = r.D(V::enОтаплОбъемЗдания);
    const double sniz = r.D(V::enКоэфСниженияОбъема);
    const double plotn = r.D(V::enСреднПлотнПриточнВоздуха);

    put(u"СтрокаРасчётУдельнТеплозащХаракт", СтрокаТеплозащита(r, aRows));
    put(u"СтрокаКоэфN", СтрокаКоэфN(r, aRows));
    // Which table and edition gave the normative characteristic, so a reader sees why
    // the passports of another norm differ.
    put(u"СтрокаОснованиеНормы",
        r.D(V::enНормирУдельХарактРасхТеплЭнергии) > 0 ? TТипЗданияЛист().ОснованиеУдельнХарактерРасходаЭнерг(
            aRecord.GetFieldValue(V::enТипЗдания)->AsString(), r.D(V::enГСОП))
                                                       : QString());
    // A zero air change is read as a building without living rooms. Otherwise, for example, 900 /
    // (0.85 * 3000) gives 0.3529.
    put(u"СтрокаРасчетСреднКратнЖил",
        r.D(V::enСреднКратнВоздухообменаЖил) <= 0.001
            ? u"Нет жилых помещений, расчёт не выполнялся."_s
            : Fmt(u"%s / (%s * %s)  = %4.4f ч-1"_s,
                {N(r.D(V::enКолПриточВоздЖил)), N(sniz), N(v), r.D(V::enСреднКратнВоздухообменаЖил)}));
    {
        // The rule the calculation applied, with its own numbers: 3 m³/h per m² of living
        // area in crowded flats, else the larger of 30 per resident and 0.35 exchanges.
        const double area = r.D(V::enПлощПолаЖилПомещ);
        const int people = r.I(V::enРасчКолЖителей);
        const double total = r.D(V::enСуммаПлощЭтажЗдания);
        // The wording comes from the calculation class, which also holds the choice of rule; the
        // inputs passed are the record's own area, storey height, residents and total floor area.
        put(u"СтрокаРасчетКолПриточВоздЖил",
            TZorvanEnergoCalc::СтрокаРасчетКолПриточВоздЖил(area, r.D(V::enВысотаТиповогоЭтажа), people, total));
        // Speaking of a larger value makes sense only where two values were compared. When the
        // rule by living area applied, or there is no supply air, the sentence stays empty.
        put(u"СтрокаБольЗначКолПриточВоздЖил",
            r.D(V::enКолПриточВоздЖил) > 0.001 && !TZorvanEnergoCalc::ВентиляцияПоПлощадиЖил(people, total)
                ? Fmt(u"Большее значение (%4.0f) используем в расчёте."_s, {r.D(V::enКолПриточВоздЖил)})
                : QString());
    }
    // Mechanical supply weighted by its hours plus infiltration by its own. With 500 over 60 h,
    // 100 over 108 h, density 1.2, reduction 0.85 and volume 1000 it is (178.57 + 53.57) / 850 =
    // 0.2731.
    put(u"СтрокаСредняяКратВоздухОбщПомещ",
        r.D(V::enСреднКратнВоздухообменаОбщ) <= 0.1
            ? u"нет данных для расчёта"_s
            : Fmt(u"[(%4.1f * %4.0f) / 168 + (%4.1f * %4.1f) / (168 * %4.1f)] / (%4.1f * %4.0f) = %4.4f ч-1"_s,
                {r.D(V::enКолПритВоздухаОбщ), r.D(V::enКолРабочЧасовВентиляции), r.D(V::enКолИнфВоздОбщ),
                    r.D(V::enКолЧасовУчетИнф), plotn, sniz, v, r.D(V::enСреднКратнВоздухообменаОбщ)}));
    // This text and the next differ only in the infiltration air and the stored result; density,
    // reduction and volume are those of the whole building.
    put(u"СтрокаСредняяКратВоздухЛЛУ",
        СтрокаКратность(r.D(V::enКолИнфВоздТехЛЛУ), plotn, sniz, v, r.D(V::enСреднКратнВоздухообменаТехЛЛУ)));
    put(u"СтрокаСредняяКратВоздухЛКЖил",
        СтрокаКратность(r.D(V::enКолИнфВоздЖилЛК), plotn, sniz, v, r.D(V::enСреднКратнВоздухообменаЖилЛК)));
    put(u"СтрокаРазностьДавленийВоздуха", СтрокаРазностьДавлений(r, aSections));
    // The member pointers must come in the order area, permeability, pressure difference, first
    // for windows and then for doors. They are all of one type, so the compiler does not notice
    // two of them swapped.
    put(u"СтрокаКоличествоВоздухаОбществ",
        СтрокаКоличествоВоздуха(aSections, &TSection::окнаОбщ, &TSection::проницОкнаОбщ, &TSection::dpОкнаОбщ,
            &TSection::двериОбщ, &TSection::проницДвериОбщ, &TSection::dpДвериОбщ, r.D(V::enКолИнфВоздОбщ),
            u"нет данных по проемам общественным помещениям или не указана воздухопроницаемость конструкций"_s));
    put(u"СтрокаКоличествоВоздухаЛЛУ",
        СтрокаКоличествоВоздуха(aSections, &TSection::окнаЛЛУ, &TSection::проницОкнаЛЛУ, &TSection::dpОкнаЛЛУ,
            &TSection::двериЛЛУ, &TSection::проницДвериЛЛУ, &TSection::dpДвериЛЛУ, r.D(V::enКолИнфВоздТехЛЛУ),
            u"нет данных по проемам в помещениях ЛЛУ или не указана воздухопроницаемость конструкций"_s));
    put(u"СтрокаКоличествоВоздухаЛКЖил",
        СтрокаКоличествоВоздуха(aSections, &TSection::окнаЛК, &TSection::проницОкнаЛК, &TSection::dpОкнаЛК,
            &TSection::двериЛК, &TSection::проницДвериЛК, &TSection::dpДвериЛК, r.D(V::enКолИнфВоздЖилЛК),
            u"нет данных по проемам ЛК жилой части или не указана воздухопроницаемость конструкций"_s));
    {
        // kбыт = qбыт · A / (Vот · (tв − tот)), with the area the calculation took: the
        // living area when larger than the public one, else the public one.
        const double aЖ = r.D(V::enПлощПолаЖилПомещ);
        const double aР = r.D(V::enПлощПолаОбщПомещ);
        // With 10 per m², area 2000, volume 9000, tв = 20 and tот = -2.6 this is 20000 / (9000 *
        // 22.6) = 0.098. A stored result up to 0.01 counts as no household heat.
        put(u"СтрокаУдельнХарактерБытовыхТепловыделений",
            r.D(V::enУделХарактБытТепловыд) <= 0.01
                ? u"Нет бытовых тепловыделений"_s
                : Fmt(u"%s * %s / (%s * (%s - (%s))) = %4.3f Вт/(м3С)"_s,
                    {N(r.D(V::enВеличБытТеплВыд1м2)), N(aЖ > aР ? aЖ : aР), N(v), N(r.I(V::enВнутрТемпература)),
                        N(r.D(V::enСредняяТемпОтопитПериода)), r.D(V::enУделХарактБытТепловыд)}));
    }
    {
        // The residential rule with the occupancy, or the public buildings' formula the
        // calculation kept with the value.
        const QString тип = r.S(V::enТипЗдания);
        // Decides by parts of the type's name, so these two phrases must match the names the
        // record stores. A type that contains neither is handled as a public building.
        const bool жилые = zorvan::ContainsText(тип, u"Жилые малоэтажные, одноквартирные"_s)
            || zorvan::ContainsText(тип, u"Жилые многоквартирные, гостиницы, общежития"_s);
        put(u"СтрокаВеличБытТеплВыд1м2",
            жилые ? TZorvanEnergoCalc::СтрокаБытовТепов1м2Жил(r.D(V::enРасчЗаселКвартир))
                  : r.Formula(V::enВеличБытТеплВыд1м2));
    }
    // With a gain of 200000, volume 9000 and 5000 degree-days: 11.6 * 200000 / 45000000 = 0.052.
    // Only text is made here, so a zero volume causes no division.
    put(u"СтрокаУделХарактТеплСолнРадиации",
        Fmt(u"(11,6 * %s) / (%s * %s) = %4.3f Вт/(м3С)"_s,
            {N(r.D(V::enТеплопСолнцРад)), N(v), N(r.D(V::enГСОП)), r.D(V::enУделХарактТеплопостСолнРад)}));
    // The raw pointer is taken from a temporary shared pointer, which lives to the end of this
    // statement and so covers the whole call. It may be null.
    put(u"СтрокаТеплопостОкнаФонарСолнРадиации", СтрокаТеплопостСолнРад(r, aRecord.GetСолнечРад().get()));
    put(u"СтрокаРасчетУдельнХарактРасхТеплЭнерг", r.Formula(V::enРасчетУдельХарактРасхТеплЭнергии));
    {
        const double norm = r.D(V::enНормирУдельХарактРасхТеплЭнергии);
        const double calc = r.D(V::enРасчетУдельХарактРасхТеплЭнергии);
        // An equal value reads as "меньше", because only a norm strictly below the calculated
        // value gives "больше". The number printed is the norm: norm 0.290 with calculated 0.250
        // reads "меньше 0.290".
        put(u"СтрокаСоотвУдельнХарактРасхТеплЭнерг",
            Fmt(u"Полученная расчетная удельная характеристика расхода тепловой энергии на отопление и вентиляцию "
                u"здания за отопительный период %s %4.3f Вт/(м3 x °C) - величины, требуемой сводом правил"_s,
                {norm < calc ? u"больше"_s : u"меньше"_s, norm}));
    }
    // With 5000 degree-days, volume 9000 and a characteristic of 0.2: 0.024 * 5000 * 9000 * 0.2 =
    // 216000 kWh a year.
    put(u"СтрокаРасходТеплЭнергОВзаОтопПериод",
        Fmt(u"0,024 * %s * %s * %4.3f  = %4.0f кВт * ч/год"_s,
            {N(r.D(V::enГСОП)), N(v), r.D(V::enРасчетУдельХарактРасхТеплЭнергии),
                r.D(V::enРасхТеплЭнерОтоплВентЗданОтопПериод)}));
    // The same product, but with the heat-protection and ventilation characteristics added and no
    // gains taken off: 0.15 + 0.1 in the example above gives 270000.
    put(u"СтрокаОбщиеТеплопЗданОтопПериод",
        Fmt(u"0,024 * %s * %s * (%4.3f + %4.3f) = %4.0f кВт * ч/год"_s,
            {N(r.D(V::enГСОП)), N(v), r.D(V::enУделТеплозащХарактЗдания), r.D(V::enУделВентХаракт),
                r.D(V::enОбщТеплопЗданЗаОтопПериод)}));
    // The yearly use spread over the floor area of the building: 216000 / 3000 = 72.
    put(u"СтрокаУдельнРасходТеплЭнергОтоплВент",
        Fmt(u"%4.0f / %s  = %4.0f кВт * ч/(м2 год)"_s,
            {r.D(V::enРасхТеплЭнерОтоплВентЗданОтопПериод), N(r.D(V::enСуммаПлощЭтажЗдания)),
                r.D(V::enУдельРасхТеплЭнергииЗаОтопПериод)}));
    {
        // The building's own height, then each section's height to the top of its
        // exhaust shaft, which the pressure differences take.
        QStringList lines;
        // A height of zero means it was not given, and its line is left out; the section lines do
        // not depend on it.
        if (r.D(V::enВысотаЗдания) > 0)
            lines << Fmt(u"Высота здания %4.1f м"_s, {r.D(V::enВысотаЗдания)});
        for (const TSection& s : aSections)
            lines << Fmt(u"Секция %d, высота до верха вытяжной шахты %4.1f м %s"_s, {s.номер, s.высота, s.примечание});
        put(u"СтрокаВысотаЗдания", lines.join(u'\r'));
    }
    // The number of sections actually read is passed, so a null entry in the record's list does
    // not turn the building into a multi-section one.
    put(u"СтрокаЭтажностьСекционностьТипСтроения", СтрокаЭтажность(r, static_cast<int>(aSections.size())));
    put(u"СтрокаПроектируемоеЗдание", СтрокаПроектируемоеЗдание(aSections));
    // A storey below ground, or a floor over a basement or technical underground in the
    // envelope (the slabs whose spaces give tподп), typed only as an enclosure.
    const bool подполье = r.I(V::enКоличестовоЭтажейНижеОтмЗемли) >= 1 || r.D(V::enПлощПерекрытНадПодвал) > 0
        || r.D(V::enПлощПерекрытийНадТехПодпольем) > 0;
    // The temperature as row 7 of the form prints it: one value on every page.
    put(u"СтрокаТехПодпольеТехПом",
        подполье ? u"Под первым этажом расположен подвал и технические помещения. Средняя за отопительный период "
                   u"расчетная температура воздуха в помещениях tподп = "_s
                + zorvan::FormatFloat(u"0.#"_s, r.D(V::enРасчетнаяТемператураТехподполья)) + u" °С.\r\n"_s
                 : QString());
    // These two flags together shape the next three texts: the wording of one sentence depends on
    // whether the other will be printed.
    const bool первыйОбщ = r.B(V::enПервыйЭтажОбщПом);
    const bool вышеЖил = r.B(V::enЕстьНаВторомИВышеЭтажЖилПом);
    {
        // A single storey leaves no need to name a floor. With more storeys, public rooms are
        // placed on the first floor when there are flats above, and on all floors when there are
        // none.
        const QString place = r.I(V::enКоличестовоЭтажейВышеОтмЗемли) == 1 ? u"В здании"_s
            : вышеЖил ? u"На первом этаже здания"_s
                      : u"На всех этажах здания"_s;
        put(u"СтрокаПервыйЭтажОбщПом",
            первыйОбщ ? Fmt(u"%s расположены помещения общественного назначения. Средняя за отопительный период "
                            u"расчетная температура воздуха в помещениях tобщ = %1.0f °С.\r\n"_s,
                {place, r.D(V::enСреднТемперОбщ)})
                      : QString());
    }
    // The flats' temperature is the one the calculation takes for them: the passport's tв.
    put(u"СтрокаЕстьНаВторомИВышеЭтажЖилПом",
        вышеЖил ? Fmt(u"На всех %s этажах здания, расположены жилые квартиры. Средняя за отопительный период "
                      u"расчетная температура воздуха в помещениях tжил  = %1.0f °С.\r\n"_s,
            {первыйОбщ ? u"остальных"_s : QString(), static_cast<double>(r.I(V::enВнутрТемпература))})
                : QString());
    // Needs flats above as well as the flag, so the sentence about the top floor appears only in a
    // building that has living floors.
    put(u"СтрокаЕстьНаПоследнемТехПом",
        r.B(V::enЕстьНаПоследнемЭтажТехПом) && вышеЖил
            ? Fmt(u"На последнем этаже расположены технические помещения. Средняя за отопительный период расчетная "
                  u"температура воздуха в помещениях tтех  = %1.0f °С.\r\n"_s,
                {r.D(V::enСреднТемперТехЛЛУ)})
            : QString());
    // For this value and the next, the working is the one the calculation left in the cell.
    put(u"СтрокаУделВентХаракт", r.Formula(V::enУделВентХаракт));
    put(u"СтрокаКоэфПолезИспользТеплопоступ", r.Formula(V::enКоэфПолезИспользТеплопоступ));
}

// ---- The data sets ----

// "frxPZ": one row of values worked out beforehand.
class TPZDataSet : public zorvan::IReportDataSet {
public:
    // Lists the declared names first and the envelope areas after them. Field names come from
    // these tables, not from the values, so a name stays listed even when the record gave no value
    // for it.
    explicit TPZDataSet(QHash<QString, QVariant> aValues)
        : m_values(std::move(aValues))
    {
        for (const char16_t* name : kDeclaredNames) {
            m_fields << QString::fromUtf16(name);
            // Maps the folded name to the declared spelling, which is also the key of the value.
            // MatchField depends on this map being complete.
            if (IsСтрока(m_fields.last()))
                m_строки.insert(m_fields.last().toCaseFolded(), m_fields.last());
        }
        for (const auto& area : kEnvelopeAreas)
            m_fields << QString::fromUtf16(area.name);
    }

    QString Name() const override { return u"frxPZ"_s; }
    QStringList Fields() const override { return m_fields; }
    // One row: a band over it shows once.
    void First() override { m_eof = false; }
    void Next() override { m_eof = true; }
    bool Eof() const override { return m_eof; }
    // Looks up the exact spelling. An empty optional says there is no such value, which differs
    // from a value that is an empty text.
    std::optional<QVariant> Value(const QString& aField) const override
    {
        const auto it = m_values.constFind(aField);
        if (it == m_values.constEnd())
            return std::nullopt;
        return *it;
    }
    // Turns a template's spelling of a composed text into the declared one, for example
    // "строкакоэфn" into "СтрокаКоэфN". Names without the prefix are refused, so they stay
    // case-sensitive.
    std::optional<QString> MatchField(const QString& aField) const override
    {
        if (!IsСтрока(aField))
            return std::nullopt;
        const auto it = m_строки.constFind(aField.toCaseFolded());
        if (it == m_строки.constEnd())
            return std::nullopt;
        return *it;
    }

private:
    QHash<QString, QVariant> m_values;
    QStringList m_fields;
    // Folded name to declared name, for the composed texts alone.
    QHash<QString, QString> m_строки;
    bool m_eof = false;
};

// Rows of values worked out beforehand, walked by record number; names of fields
// compare without regard to case (given when the set is added).
class TRowsDataSet : public zorvan::IReportDataSet {
public:
    TRowsDataSet(QString aName, QStringList aFields)
        : m_name(std::move(aName))
        , m_fields(std::move(aFields))
    {
    }
    // Rows are kept in the order added. Keys are not checked against the field list, so a misspelt
    // key would leave its field without a value.
    void AddRow(QHash<QString, QVariant> aRow) { m_rows.push_back(std::move(aRow)); }

    QString Name() const override { return m_name; }
    QStringList Fields() const override { return m_fields; }
    void First() override { m_recNo = 0; }
    void Next() override
    {
        // Stops at the end, so further calls leave the record number equal to the count and First
        // can start the walk again.
        if (!Eof())
            ++m_recNo;
    }
    // End of data when the record number equals the count.
    bool Eof() const override { return m_recNo >= static_cast<int>(m_rows.size()); }
    std::optional<QVariant> Value(const QString& aField) const override
    {
        // Past the last row there is nothing to index; this test protects the access below,
        // including for a set without rows.
        if (Eof())
            return std::nullopt;
        const QHash<QString, QVariant>& row = m_rows[static_cast<std::size_t>(m_recNo)];
        const auto it = row.constFind(aField);
        // A field the current row does not hold gives an empty optional, the same answer as at the
        // end of data.
        if (it == row.constEnd())
            return std::nullopt;
        return *it;
    }

private:
    QString m_name;
    QStringList m_fields;
    std::vector<QHash<QString, QVariant>> m_rows;
    int m_recNo = 0;
};

// Up to two decimals without trailing zeros, for the resistances and areas of the tables. A value
// such as 0.004 becomes "0".
QString F02(double aValue)
{
    return zorvan::FormatFloat(u"0.##"_s, aValue);
}

// One row for each construction read. Resistances and total areas go in as text rounded to two
// decimals; the coefficients, the areas by part, the n·A/R terms and the shares stay numbers at
// full precision. aSum is the catalogue's sum, against which the shares are taken.
std::shared_ptr<TRowsDataSet> AllConstructions(const std::vector<TKonstrRow>& aRows, double aSum)
{
    auto set = std::make_shared<TRowsDataSet>(u"UDSВсеКонструкции"_s,
        QStringList {u"Номер"_s, u"Наименование"_s, u"Ro"_s, u"RoНомир"_s, u"RoФакт"_s, u"Ru"_s, u"Коментарий"_s,
            u"Tau"_s, u"K"_s, u"ПлощадьРабочая"_s, u"ПлощадьФактическая"_s, u"ОбозначениеRo"_s, u"ОбозначениеA"_s,
            u"NТехничПомещЛЛУ"_s, u"NПодвальнойЧасти"_s, u"NОсновнойЧастиЗдания"_s, u"ПлощадьОсновнойЧастиЗдания"_s,
            u"ПлощадьТехничПомеЛЛУ"_s, u"ПлощадьПодвальнойЧасти"_s, u"nARoТехничПомещЛЛУ"_s, u"nARoПодвальнойЧасти"_s,
            u"nARoОсновнойЧастиЗдания"_s, u"ПроцентУделЗашитХарТехничПомещЛЛУ"_s,
            u"ПроцентУделЗашитХарПодвальнойЧасти"_s, u"ПроцентУделЗашитХарОсновнойЧастиЗдания"_s, u"СуммаnARo"_s});
    // A share of a zero sum is 0, not a division by zero.
    const auto share = [aSum](double aPart) { return aSum == 0 ? 0.0 : aPart / aSum * 100; };
    for (const TKonstrRow& k : aRows) {
        QHash<QString, QVariant> row;
        row.insert(u"Наименование"_s, k.name);
        row.insert(u"Ro"_s, F02(k.ro));
        row.insert(u"RoНомир"_s, F02(k.roНормир));
        row.insert(u"RoФакт"_s, F02(k.roФакт));
        row.insert(u"ПлощадьРабочая"_s, F02(k.площРабочая));
        row.insert(u"ПлощадьФактическая"_s, F02(k.площФакт));
        row.insert(u"ОбозначениеRo"_s, k.обозначениеRo);
        row.insert(u"ОбозначениеA"_s, k.обозначениеA);
        row.insert(u"NТехничПомещЛЛУ"_s, k.nЛЛУ);
        row.insert(u"NПодвальнойЧасти"_s, k.nПодвал);
        row.insert(u"NОсновнойЧастиЗдания"_s, k.nОсновн);
        row.insert(u"ПлощадьОсновнойЧастиЗдания"_s, k.площОсновн);
        row.insert(u"ПлощадьТехничПомеЛЛУ"_s, k.площЛЛУ);
        row.insert(u"ПлощадьПодвальнойЧасти"_s, k.площПодвал);
        row.insert(u"nARoТехничПомещЛЛУ"_s, k.nARoЛЛУ);
        row.insert(u"nARoПодвальнойЧасти"_s, k.nARoПодвал);
        row.insert(u"nARoОсновнойЧастиЗдания"_s, k.nARoОсновн);
        // Percent of the whole envelope, not of the part: a term of 20 in a sum of 95 gives 21.05.
        // The three shares of a row therefore add up across the parts.
        row.insert(u"ПроцентУделЗашитХарТехничПомещЛЛУ"_s, share(k.nARoЛЛУ));
        row.insert(u"ПроцентУделЗашитХарПодвальнойЧасти"_s, share(k.nARoПодвал));
        row.insert(u"ПроцентУделЗашитХарОсновнойЧастиЗдания"_s, share(k.nARoОсновн));
        // The same total is repeated in each row, so a band over this set can print it from
        // whichever row is current.
        row.insert(u"СуммаnARo"_s, aSum);
        set->AddRow(std::move(row));
    }
    return set;
}

// Turns one list of construction summaries into a data set; the two sortings differ only in name,
// list and prefix of the designation.
std::shared_ptr<TRowsDataSet> Summaries(
    const QString& aName, const std::shared_ptr<IМодифКонструцияЛист>& aList, const QString& aPrefix)
{
    // "ОбозначениеИндекс" is the designation alone, for templates that set the prefix in
    // their own mark-up: values are inserted as text, so "<sub>" of "Обозначение" shows
    // as written.
    auto set = std::make_shared<TRowsDataSet>(aName,
        QStringList {u"Наименование"_s, u"Ro"_s, u"RoНомир"_s, u"RoФакт"_s, u"Ru"_s, u"Коментарий"_s,
            u"ПлощадьРабочая"_s, u"ПлощадьФактическая"_s, u"Обозначение"_s, u"ОбозначениеИндекс"_s});
    // The set is still returned with its fields, so a template that names it finds it and merely
    // shows no rows.
    if (!aList)
        return set;
    // Zero is shown as a blank cell. The test is on the formatted text, so a small value that
    // rounds to "0" is blanked too.
    const auto text = [](const QString& aText) { return aText == u"0"_s ? QString() : aText; };
    const int count = aList->GetКоличество();
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<IМодифКонструция> m = aList->GetЭлемент(i);
        QHash<QString, QVariant> row;
        if (m) {
            row.insert(u"Наименование"_s, text(u"  "_s + m->GetНаименование()));
            row.insert(u"Ro"_s, text(F02(m->GetRo())));
            row.insert(u"RoНомир"_s, text(F02(m->GetRoНормир())));
            row.insert(u"RoФакт"_s, text(F02(m->GetRoФакт())));
            row.insert(u"ПлощадьРабочая"_s, text(F02(m->GetПлощадьРабочая())));
            row.insert(u"ПлощадьФактическая"_s, text(F02(m->GetПлощадьФактическая())));
            row.insert(u"Обозначение"_s, text(Fmt(u"%s <sub>%s</sub>"_s, {aPrefix, m->GetОбозначение()})));
            row.insert(u"ОбозначениеИндекс"_s, text(m->GetОбозначение()));
        }
        // A null element still adds a row, an empty one, so the number of rows equals the count of
        // the list.
        set->AddRow(std::move(row));
    }
    return set;
}

} // namespace

// Maps a tag to the name of its report: 1 is the title form, 2 to 23 are numbered, so 5 gives
// "Приложение 5". Other tags give an empty name.
QString EnPaspAppendixReport(int aTag)
{
    if (aTag == 1)
        return kEnPaspTitleReport;
    if (aTag >= 2 && aTag <= 23)
        return u"Приложение %1"_s.arg(aTag);
    return {};
}

// Collects the values in order: cells, solar data, constructions, composed texts, areas by kind.
// All data sets are added even for a null record, with their fields but no values, so the names in
// a template still resolve. The source owns copies; the record is not needed once this returns.
zorvan::ReportSource EnPaspReportSource(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord)
{
    zorvan::ReportSource source;
    QHash<QString, QVariant> pz;
    std::vector<TKonstrRow> rows;
    double sum = 0;
    if (aRecord) {
        IДанЭнергоПаспорта& record = *aRecord;
        const TRecordValues r(record);
        // The short date format of the default locale, so the look of the date follows the
        // settings of the program.
        pz.insert(u"ДатаЗаполнения"_s, QLocale().toString(record.GetДатаЗаполнения().date(), QLocale::ShortFormat));
        for (int i = 0; i < kReportedValues; ++i) {
            const auto index = static_cast<V>(i);
            // This value is not among the declared names; it appears only inside the composed
            // texts.
            if (index == V::enКолИнфВоздЖилЛК)
                continue;
            const std::shared_ptr<IFieldValue> cell = record.GetFieldValue(index);
            // Text cells go in as text. Numbers that count as having no value print a dash instead
            // of a misleading 0, and the rest stay numbers for the template to format.
            if (cell->GetDataType() == TZorvanEnData::TFieldValue::kString)
                pz.insert(QString::fromUtf8(TZorvanEnData::ValueName(index)), cell->AsString());
            else if (НетЗначения(index, r.D(index)))
                pz.insert(QString::fromUtf8(TZorvanEnData::ValueName(index)), u"—"_s);
            else
                pz.insert(QString::fromUtf8(TZorvanEnData::ValueName(index)), r.D(index));
        }
        // Without solar data these names get no entry at all, so asking for them yields no value
        // rather than 0.
        if (const std::shared_ptr<IСолнечРад> solar = record.GetСолнечРад()) {
            pz.insert(u"НаселенныйПункт"_s, solar->GetНаселенныйПункт());
            pz.insert(u"ВеличСолнечРадС"_s, solar->GetВеличСолнечРадС());
            pz.insert(u"ВеличСолнечРадЮ"_s, solar->GetВеличСолнечРадЮ());
            pz.insert(u"ВеличСолнечРадЮВЮЗ"_s, solar->GetВеличСолнечРадЮВЮЗ());
            pz.insert(u"ВеличСолнечРадВЗ"_s, solar->GetВеличСолнечРадВЗ());
            pz.insert(u"ВеличСолнечРадСВ"_s, solar->GetВеличСолнечРадСВ());
            pz.insert(u"ВеличСолнечРадГор"_s, solar->GetВеличСолнечРадГор());
        }
        const std::shared_ptr<IВсеКонструкции> all = record.GetВсеКонструкции();
        rows = ReadConstructions(all);
        // Taken from the catalogue and not added up from the rows, so the shares rest on the same
        // sum as the calculation.
        sum = all ? all->СуммаnAdivRo() : 0;
        // Runs after the cells are in, because inserting replaces, and before the values are
        // handed to the data set.
        ComposeTexts(r, record, ReadSections(record, r.D(V::enВысотаДоВытяжнойШахты)), rows, pz);
        const std::shared_ptr<IМодифКонструцияЛист> table = record.GetВсеКонстрСортПоRo();
        for (const auto& area : kEnvelopeAreas) {
            const QString kind = QString::fromUtf16(area.kind);
            // A separate total for one kind. The outer variable of the same name holds the sum of
            // n·A/R and is still needed below for the shares.
            double sum = 0;
            for (int i = 0; table && i < table->GetКоличество(); ++i) {
                const std::shared_ptr<IМодифКонструция> m = table->GetЭлемент(i);
                // The whole name must be equal, case included, so the names in kEnvelopeAreas have
                // to follow the spelling of the summaries exactly.
                if (!m || m->GetНаименование() != kind)
                    continue;
                const QString remark = m->GetКоментарий();
                if ((area.except1 && zorvan::ContainsText(remark, QString::fromUtf8(area.except1)))
                    || (area.except2 && zorvan::ContainsText(remark, QString::fromUtf8(area.except2))))
                    continue;
                sum += m->GetПлощадьРабочая();
            }
            // Entered even when no row matched, so a form prints 0 for a kind the building does
            // not have.
            pz.insert(QString::fromUtf16(area.name), sum);
        }
    }
    // Added without IgnoreCase: this set does its own matching in MatchField, for the composed
    // texts only. The values are moved in, so pz must not be used after this.
    source.AddDataSet(std::make_shared<TPZDataSet>(std::move(pz)));
    source.AddDataSet(AllConstructions(rows, sum), zorvan::ReportNameCase::IgnoreCase);
    source.AddDataSet(
        Summaries(u"UDSКонструкцииСортПоИмени"_s, aRecord ? aRecord->GetВсеКонстрСортПоИмени() : nullptr, u"A"_s),
        zorvan::ReportNameCase::IgnoreCase);
    source.AddDataSet(Summaries(u"UDSКонструкцииСортПоRo"_s, aRecord ? aRecord->GetВсеКонстрСортПоRo() : nullptr,
                          u"R<sup>пр</sup>"_s),
        zorvan::ReportNameCase::IgnoreCase);
    // Declared for the templates that name it; it has no rows.
    source.AddDataSet(std::make_shared<zorvan::ReportTableDataSet>(u"ДанныеПоСекции"_s,
        QStringList {u"Номер"_s, u"Высота"_s, u"РазностьДавлений"_s, u"ПлощадьОконЛЛУ"_s, u"ПлощадьДверейЛЛУ"_s,
            u"ПлощадьОконОбщ"_s, u"ПлощадьДверейОбщ"_s, u"ПлощадьОконОбщвЛК"_s, u"ПлощадьДверейОбщвЛК"_s,
            u"СреднВоздухПроницДверЛЛУ"_s, u"СреднВоздухПроницОконЛЛУ"_s, u"СреднВоздухПроницДверОбщ"_s,
            u"СреднВоздухПроницОконОбщ"_s, u"СреднВоздухПроницДверОбщвЛК"_s, u"СреднВоздухПроницОконОбщвЛК"_s,
            u"Примечание"_s}));
    return source;
}

// Builds the text for the user from the first folder of the list, the place where the file is
// expected. Further folders are not mentioned.
QString EnPaspMissingTemplateMessage(const QString& aReportName, const QStringList& aFolders)
{
    // value(0) answers with an empty string for an empty list, where an index would be out of
    // range.
    QString folder = aFolders.value(0);
    // A separator is added only to a folder that is given. Added to an empty one, it would turn
    // the file name into a path from the root.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const QString file = zorvan::ReportTemplateFileName(aReportName);
    QString text = Fmt(u"Файл не доступен: %s%s."_s, {folder, file});
    // These three forms come with the program, so reinstalling helps; for other reports the user
    // has to supply the file. Both arguments go to one arg call, so a "%" sequence in a path is
    // not taken for a placeholder.
    if (aReportName == kEnPaspNoteReport || aReportName == kEnPaspAppendixDReport || aReportName == kEnPaspTitleReport)
        text += u" Шаблон поставляется с программой: установите программу заново или положите файл «%1» в папку «%2»."_s
                    .arg(file, folder);
    else
        text
            += u" Программа не поставляет шаблон «%1»: положите свой файл «%2» в папку «%3» и повторите команду."_s.arg(
                aReportName, file, folder);
    return text;
}

// A null result means the run ended without a document and without an error: the write-back
// declined or there are no summaries. A template that cannot be used is reported by an exception.
std::unique_ptr<zorvan::ReportDocument> RunEnPaspReport(const QString& aReportName,
    const std::shared_ptr<IДанЭнергоПаспорта>& aRecord, const QStringList& aFolders,
    const std::function<bool()>& aWriteBack)
{
    // Checked before the write-back, so a missing template stops the command before anything is
    // written.
    if (zorvan::FindReportTemplate(aReportName, aFolders).isEmpty())
        throw EZorvanException(EnPaspMissingTemplateMessage(aReportName, aFolders));
    // The callback is optional. It runs before the record is read for the report, so the values it
    // writes are the ones printed; false ends the run quietly.
    if (aWriteBack && !aWriteBack())
        return nullptr;
    // The lists of summaries are needed for the tables, so their absence is told to the user as a
    // warning instead of printing an empty form.
    if (!aRecord || !aRecord->GetВсеКонстрСортПоИмени()) {
        zorvan::UserInteraction().MessageBox(
            zorvan::kProgramName, kEnPaspNoSummariesMessage, zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
        return nullptr;
    }
    zorvan::ReportSource source = EnPaspReportSource(aRecord);
    zorvan::PreparedReport prepared = zorvan::PrepareReport(
        zorvan::MakeReportRequest(aReportName, aReportName, aFolders, TAppVer::ReportAuthor()), source);
    // An outcome other than Ready, or one without a document, is reported with the same message as
    // a missing template.
    if (prepared.outcome != zorvan::ReportOutcome::Ready || !prepared.document)
        throw EZorvanException(EnPaspMissingTemplateMessage(aReportName, aFolders));
    // The explicit move is needed because a member of a local variable is not moved automatically
    // on return, and a unique_ptr cannot be copied.
    return std::move(prepared.document);
}
