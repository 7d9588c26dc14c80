// The energy-passport record in the project file: one flat element with one attribute
// per solar value and per cell of the record.
#include <cmath>
#include <utility>

#include "model/passport_data.h"
#include "platform/text_format.h"
#include "storage/project_storage.h"
#include "storage/project_writer_out.h"

namespace {

struct TPassportAttribute {
    TValueIndex index;
    const char* name;
};

// The attributes of the cells in the order of the file: the order of TValueIndex, except
// that 52 to 58 come before 49 to 51 and 141 before 140. The name is the value's name
// without "en", but for two values that have always kept it.
constexpr TPassportAttribute kPassportAttributes[] = {
    {TValueIndex::enТипЗдания, "ТипЗдания"},
    {TValueIndex::enКоэфКомпактн, "КоэфКомпактн"},
    {TValueIndex::enСреднТемперПодвал, "СреднТемперПодвал"},
    {TValueIndex::enПлощПокрытий, "ПлощПокрытий"},
    {TValueIndex::enПлощПерекрытНадПроезд, "ПлощПерекрытНадПроезд"},
    {TValueIndex::enОбщаяПлощНарСтенОбщПом, "ОбщаяПлощНарСтенОбщПом"},
    {TValueIndex::enПлощадьСтенЗдания, "ПлощадьСтенЗдания"},
    {TValueIndex::enПлощОстеклСВ, "ПлощОстеклСВ"},
    {TValueIndex::enПлощОстеклЗ, "ПлощОстеклЗ"},
    {TValueIndex::enПлощОстеклЮЗ, "ПлощОстеклЮЗ"},
    {TValueIndex::enПлощОстеклС, "ПлощОстеклС"},
    {TValueIndex::enПлощОстеклЮВ, "ПлощОстеклЮВ"},
    {TValueIndex::enПлощОстеклВ, "ПлощОстеклВ"},
    {TValueIndex::enПлощОстеклСЗ, "ПлощОстеклСЗ"},
    {TValueIndex::enПлощОстеклЮ, "ПлощОстеклЮ"},
    {TValueIndex::enСреднТемперОбщ, "СреднТемперОбщ"},
    {TValueIndex::enОбщаяПлощНарСтенТехПомЛЛУ, "ОбщаяПлощНарСтенТехПомЛЛУ"},
    {TValueIndex::enПлощВсегоОстекл, "ПлощВсегоОстекл"},
    {TValueIndex::enОтаплОбъемОбщестЧасти, "ОтаплОбъемОбщестЧасти"},
    {TValueIndex::enСреднТемперТехЛЛУ, "СреднТемперТехЛЛУ"},
    {TValueIndex::enПлощЭксплКровли, "ПлощЭксплКровли"},
    {TValueIndex::enРасчКолЖителей, "РасчКолЖителей"},
    {TValueIndex::enПлощПолаЖилПомещ, "ПлощПолаЖилПомещ"},
    {TValueIndex::enКоэфОстекления, "КоэфОстекления"},
    {TValueIndex::enПлощВходДверей, "ПлощВходДверей"},
    {TValueIndex::enОтаплОбъемЗдания, "ОтаплОбъемЗдания"},
    {TValueIndex::enПлощПерекрытНадПодвал, "ПлощПерекрытНадПодвал"},
    {TValueIndex::enПлощСовмещКровлПокр, "ПлощСовмещКровлПокр"},
    {TValueIndex::enОбщаяПлощНарСтенЖилПом, "ОбщаяПлощНарСтенЖилПом"},
    {TValueIndex::enВысотаДоВытяжнойШахты, "ВысотаДоВытяжнойШахты"},
    {TValueIndex::enПлощПолаОбщПомещ, "ПлощПолаОбщПомещ"},
    {TValueIndex::enОтаплОбъемТехнЧастиЛЛУ, "ОтаплОбъемТехнЧастиЛЛУ"},
    {TValueIndex::enСреднТемперЖил, "СреднТемперЖил"},
    {TValueIndex::enОтаплОбъемЖилойЧасти, "ОтаплОбъемЖилойЧасти"},
    {TValueIndex::enОбщаяПлощФасадов, "ОбщаяПлощФасадов"},
    {TValueIndex::enОбщаяПлощНарОгр, "ОбщаяПлощНарОгр"},
    {TValueIndex::enСуммаПлощЭтажЗдания, "СуммаПлощЭтажЗдания"},
    {TValueIndex::enСредняяТемпХолодПятиДневки, "СредняяТемпХолодПятиДневки"},
    {TValueIndex::enСредняяТемпОтопитПериода, "СредняяТемпОтопитПериода"},
    {TValueIndex::enПродолжитОтопитПериода, "ПродолжитОтопитПериода"},
    {TValueIndex::enГСОП, "ГСОП"},
    {TValueIndex::enВнутрТемпература, "ВнутрТемпература"},
    {TValueIndex::enУделВентХаракт, "УделВентХаракт"},
    {TValueIndex::enКоэфСниженияОбъема, "КоэфСниженияОбъема"},
    {TValueIndex::enКоэфЭффектРекуператора, "КоэфЭффектРекуператора"},
    {TValueIndex::enСреднКратнВоздухообменаЖил, "СреднКратнВоздухообменаЖил"},
    {TValueIndex::enСреднКратнВоздухообменаЖилЛК, "enСреднКратнВоздухообменаЖилЛК"},
    {TValueIndex::enСреднКратнВоздухообменаОбщ, "СреднКратнВоздухообменаОбщ"},
    {TValueIndex::enСреднКратнВоздухообменаТехЛЛУ, "СреднКратнВоздухообменаТехЛЛУ"},
    {TValueIndex::enУдельнТеплоемкВоздуха, "УдельнТеплоемкВоздуха"},
    {TValueIndex::enСреднПлотнПриточнВоздуха, "СреднПлотнПриточнВоздуха"},
    {TValueIndex::enКолПриточВоздЖил, "КолПриточВоздЖил"},
    {TValueIndex::enВысотаТиповогоЭтажа, "ВысотаТиповогоЭтажа"},
    {TValueIndex::enНазначОбщестПомеш, "НазначОбщестПомеш"},
    {TValueIndex::enКолПритВоздухаОбщ, "КолПритВоздухаОбщ"},
    {TValueIndex::enКолРабочЧасовВентиляции, "КолРабочЧасовВентиляции"},
    {TValueIndex::enКолИнфВоздОбщ, "КолИнфВоздОбщ"},
    {TValueIndex::enКолИнфВоздТехЛЛУ, "КолИнфВоздТехЛЛУ"},
    {TValueIndex::enКолИнфВоздЖилЛК, "КолИнфВоздЖилЛК"},
    {TValueIndex::enКолЧасовУчетИнф, "КолЧасовУчетИнф"},
    {TValueIndex::enУделХарактБытТепловыд, "УделХарактБытТепловыд"},
    {TValueIndex::enРасчЗаселКвартир, "РасчЗаселКвартир"},
    {TValueIndex::enВеличБытТеплВыд1м2, "ВеличБытТеплВыд1м2"},
    {TValueIndex::enУделХарактТеплопостСолнРад, "УделХарактТеплопостСолнРад"},
    {TValueIndex::enТеплопСолнцРад, "ТеплопСолнцРад"},
    {TValueIndex::enКоэфОтносПронСолнРадиацииОкн, "КоэфОтносПронСолнРадиацииОкн"},
    {TValueIndex::enКоэфОтносПронСолнРадиацииФон, "КоэфОтносПронСолнРадиацииФон"},
    {TValueIndex::enКоэфЗетененияОкн, "КоэфЗетененияОкн"},
    {TValueIndex::enКоэфЗетененияФон, "КоэфЗетененияФон"},
    {TValueIndex::enПлощЗенитнФонар, "ПлощЗенитнФонар"},
    {TValueIndex::enПлощВитражей, "ПлощВитражей"},
    {TValueIndex::enПлощЧердПокрытий, "ПлощЧердПокрытий"},
    {TValueIndex::enРасчетУдельХарактРасхТеплЭнергии, "РасчетУдельХарактРасхТеплЭнергии"},
    {TValueIndex::enУделТеплозащХарактЗдания, "УделТеплозащХарактЗдания"},
    {TValueIndex::enКоэфЭффектАвторегОтопл, "КоэфЭффектАвторегОтопл"},
    {TValueIndex::enКоэфУчетаДопТеплопСО, "enКоэфУчетаДопТеплопСО"},
    {TValueIndex::enРасхТеплЭнерОтоплВентЗданОтопПериод, "РасхТеплЭнерОтоплВентЗданОтопПериод"},
    {TValueIndex::enОбщТеплопЗданЗаОтопПериод, "ОбщТеплопЗданЗаОтопПериод"},
    {TValueIndex::enУдельРасхТеплЭнергииЗаОтопПериод, "УдельРасхТеплЭнергииЗаОтопПериод"},
    {TValueIndex::enВысотаЗдания, "ВысотаЗдания"},
    {TValueIndex::enАдресЗдания, "АдресЗдания"},
    {TValueIndex::enРазработчикПроекта, "РазработчикПроекта"},
    {TValueIndex::enАдресРазработчика, "АдресРазработчика"},
    {TValueIndex::enШифрПроекта, "ШифрПроекта"},
    {TValueIndex::enНазначениеЗдания, "НазначениеЗдания"},
    {TValueIndex::enЭтажность, "Этажность"},
    {TValueIndex::enКоличествоКвартир, "КоличествоКвартир"},
    {TValueIndex::enРазмещениеВЗастройке, "РазмещениеВЗастройке"},
    {TValueIndex::enКонструктивноеРешение, "КонструктивноеРешение"},
    {TValueIndex::enРасчетнаяТемператураЧердака, "РасчетнаяТемператураЧердака"},
    {TValueIndex::enПлощПерекрытийТеплЧерд, "ПлощПерекрытийТеплЧерд"},
    {TValueIndex::enПлощПерекрытийНадТехПодпольем, "ПлощПерекрытийНадТехПодпольем"},
    {TValueIndex::enПлощПерекрытийНадПроездами, "ПлощПерекрытийНадПроездами"},
    {TValueIndex::enПлощСтенВЗемле, "ПлощСтенВЗемле"},
    {TValueIndex::enПлощБалконДверейНаружПерх, "ПлощБалконДверейНаружПерх"},
    {TValueIndex::enОбщийКоэфТеплоперЗдания, "ОбщийКоэфТеплоперЗдания"},
    {TValueIndex::enТарифЦенаТепловЭнергии, "ТарифЦенаТепловЭнергии"},
    {TValueIndex::enСреднКратнВоздухообменаЗдания, "СреднКратнВоздухообменаЗдания"},
    {TValueIndex::enКоэфСнижТеплопотрЖилЗданийПоквартУчета, "КоэфСнижТеплопотрЖилЗданийПоквартУчета"},
    {TValueIndex::enКоэфУчитСнижТеплопостПериодПревышТеплопот, "КоэфУчитСнижТеплопостПериодПревышТеплопот"},
    {TValueIndex::enНормирУдельХарактРасхТеплЭнергии, "НормирУдельХарактРасхТеплЭнергии"},
    {TValueIndex::enКлассЭнергоСбер, "КлассЭнергоСбер"},
    {TValueIndex::enСоотвествуетПроект, "СоотвествуетПроект"},
    {TValueIndex::enРасчетнаяТемператураТехподполья, "РасчетнаяТемператураТехподполья"},
    {TValueIndex::enСуммаПлощЭтажЗданияФакт, "СуммаПлощЭтажЗданияФакт"},
    {TValueIndex::enПлощПолаЖилПомещФакт, "ПлощПолаЖилПомещФакт"},
    {TValueIndex::enПлощПолаОбщПомещФакт, "ПлощПолаОбщПомещФакт"},
    {TValueIndex::enОтаплОбъемЗданияФакт, "ОтаплОбъемЗданияФакт"},
    {TValueIndex::enКоэфОстекленияФакт, "КоэфОстекленияФакт"},
    {TValueIndex::enКоэфКомпактнФакт, "КоэфКомпактнФакт"},
    {TValueIndex::enОбщаяПлощНарОгрФакт, "ОбщаяПлощНарОгрФакт"},
    {TValueIndex::enПлощОстеклСФакт, "ПлощОстеклСФакт"},
    {TValueIndex::enПлощОстеклСВФакт, "ПлощОстеклСВФакт"},
    {TValueIndex::enПлощОстеклВФакт, "ПлощОстеклВФакт"},
    {TValueIndex::enПлощОстеклЮВФакт, "ПлощОстеклЮВФакт"},
    {TValueIndex::enПлощОстеклЮФакт, "ПлощОстеклЮФакт"},
    {TValueIndex::enПлощОстеклЮЗФакт, "ПлощОстеклЮЗФакт"},
    {TValueIndex::enПлощОстеклЗФакт, "ПлощОстеклЗФакт"},
    {TValueIndex::enПлощОстеклСЗФакт, "ПлощОстеклСЗФакт"},
    {TValueIndex::enПлощВсегоОстеклФакт, "ПлощВсегоОстеклФакт"},
    {TValueIndex::enОбщаяПлощФасадовФакт, "ОбщаяПлощФасадовФакт"},
    {TValueIndex::enОбщийКоэфТеплоперЗданияНорм, "ОбщийКоэфТеплоперЗданияНорм"},
    {TValueIndex::enСреднКратнВоздухообменаЗданияНорм, "СреднКратнВоздухообменаЗданияНорм"},
    {TValueIndex::enВеличБытТеплВыд1м2Норм, "ВеличБытТеплВыд1м2Норм"},
    {TValueIndex::enТарифЦенаТепловЭнергииНорм, "ТарифЦенаТепловЭнергииНорм"},
    {TValueIndex::enУделТеплозащХарактЗданияНорм, "УделТеплозащХарактЗданияНорм"},
    {TValueIndex::enУделВентХарактНорм, "УделВентХарактНорм"},
    {TValueIndex::enУделХарактБытТепловыдНорм, "УделХарактБытТепловыдНорм"},
    {TValueIndex::enУделХарактТеплопостСолнРадНорм, "УделХарактТеплопостСолнРадНорм"},
    {TValueIndex::enКоэфЭффектАвторегОтоплФакт, "КоэфЭффектАвторегОтоплФакт"},
    {TValueIndex::enКоэфСнижТеплопотрЖилЗданийПоквартУчетаФакт, "КоэфСнижТеплопотрЖилЗданийПоквартУчетаФакт"},
    {TValueIndex::enКоэфЭффектРекуператораФакт, "КоэфЭффектРекуператораФакт"},
    {TValueIndex::enКоэфУчитСнижТеплопостПериодПревышТеплопотФакт, "КоэфУчитСнижТеплопостПериодПревышТеплопотФакт"},
    {TValueIndex::enКоэфУчетаДопТеплопСОФакт, "КоэфУчетаДопТеплопСОФакт"},
    {TValueIndex::enСкоростьВетра, "СкоростьВетра"},
    {TValueIndex::enКоэфЭффектАвторегОтоплНорм, "КоэфЭффектАвторегОтоплНорм"},
    {TValueIndex::enКоэфСнижТеплопотрЖилЗданийПоквартУчетаНорм, "КоэфСнижТеплопотрЖилЗданийПоквартУчетаНорм"},
    {TValueIndex::enКоэфЭффектРекуператораНорм, "КоэфЭффектРекуператораНорм"},
    {TValueIndex::enКоэфУчитСнижТеплопостПериодПревышТеплопотНорм, "КоэфУчитСнижТеплопостПериодПревышТеплопотНорм"},
    {TValueIndex::enКоэфУчетаДопТеплопСОНорм, "КоэфУчетаДопТеплопСОНорм"},
    {TValueIndex::enУдельныйВесНарВоздуха, "УдельныйВесНарВоздуха"},
    {TValueIndex::enОболочкаУдовлетворяетНормТреб, "ОболочкаУдовлетворяетНормТреб"},
    {TValueIndex::enКоличестовоЭтажейВышеОтмЗемли, "КоличестовоЭтажейВышеОтмЗемли"},
    {TValueIndex::enКоличестовоЭтажейНижеОтмЗемли, "КоличестовоЭтажейНижеОтмЗемли"},
    {TValueIndex::enПервыйЭтажОбщПом, "ПервыйЭтажОбщПом"},
    {TValueIndex::enЕстьНаВторомИВышеЭтажЖилПом, "ЕстьНаВторомИВышеЭтажЖилПом"},
    {TValueIndex::enЕстьНаПоследнемЭтажТехПом, "ЕстьНаПоследнемЭтажТехПом"},
    {TValueIndex::enКоэфПолезИспользТеплопоступ, "КоэфПолезИспользТеплопоступ"},
    {TValueIndex::enСреднПродолжПребЛюдНеделю, "СреднПродолжПребЛюдНеделю"},
    {TValueIndex::enТеплопОтОсвещения, "ТеплопОтОсвещения"},
    {TValueIndex::enПродолжОсвещеЗаНеделю, "ПродолжОсвещеЗаНеделю"},
    {TValueIndex::enПродолжРаботыОргтехники, "ПродолжРаботыОргтехники"},
    {TValueIndex::enУстановМощнОргтехн, "УстановМощнОргтехн"},
    {TValueIndex::enКолРабЧасовНеделю, "КолРабЧасовНеделю"},
    {TValueIndex::enПлощадьПолаЛЛУ, "ПлощадьПолаЛЛУ"},
};
static_assert(std::size(kPassportAttributes) == kValueIndexCount);

// Two cells are stored as they are; every other real is rounded to two decimals.
bool storedUnrounded(TValueIndex aIndex)
{
    return aIndex == TValueIndex::enКолИнфВоздТехЛЛУ || aIndex == TValueIndex::enКолРабочЧасовВентиляции;
}

} // namespace

namespace zorvan::storage {

// Half away from zero at two decimals, worked out in extended precision on the stored
// double, so 2.675 (a hair below in binary) becomes 2.67 and 0.125 becomes 0.13.
double RoundPassportValue(double aValue)
{
    const long double f = 1.0L / 100;
    const long double scaled = aValue >= 0 ? aValue / f + 0.5L : aValue / f - 0.5L;
    return static_cast<double>(std::trunc(scaled) * f);
}

} // namespace zorvan::storage

namespace zorvan::storage {

template <class Out> void WritePassportRecord(Out& aOut, IДанЭнергоПаспорта* aRecord)
{
    if (!aRecord)
        return;
    aOut.Start("ДанныеЭнергоПаспорта");
    aOut.Attribute("ver", 1);
    if (const std::shared_ptr<IСолнечРад> solar = aRecord->GetСолнечРад()) {
        aOut.Attribute("ВеличСолнечРадС", solar->GetВеличСолнечРадС());
        aOut.Attribute("ВеличСолнечРадЮ", solar->GetВеличСолнечРадЮ());
        aOut.Attribute("ВеличСолнечРадЮВЮЗ", solar->GetВеличСолнечРадЮВЮЗ());
        aOut.Attribute("ВеличСолнечРадВЗ", solar->GetВеличСолнечРадВЗ());
        aOut.Attribute("ВеличСолнечРадСВ", solar->GetВеличСолнечРадСВ());
        aOut.Attribute("ВеличСолнечРадГор", solar->GetВеличСолнечРадГор());
        aOut.Attribute("НаселенныйПункт", solar->GetНаселенныйПункт());
    }
    for (const TPassportAttribute& attribute : kPassportAttributes) {
        const std::shared_ptr<IFieldValue> cell = aRecord->GetFieldValue(attribute.index);
        switch (TZorvanEnData::DataTypeOf(attribute.index)) {
        case TZorvanEnData::TFieldValue::kString: aOut.Attribute(attribute.name, cell->AsString()); break;
        case TZorvanEnData::TFieldValue::kInteger: aOut.Attribute(attribute.name, cell->AsInteger()); break;
        case TZorvanEnData::TFieldValue::kBoolean: aOut.Attribute(attribute.name, cell->AsBoolean()); break;
        default:
            aOut.Attribute(attribute.name,
                storedUnrounded(attribute.index) ? cell->AsDouble() : RoundPassportValue(cell->AsDouble()));
            break;
        }
    }
    aOut.End();
}

template void WritePassportRecord<NodeOut>(NodeOut&, IДанЭнергоПаспорта*);
template void WritePassportRecord<StreamOut>(StreamOut&, IДанЭнергоПаспорта*);

} // namespace zorvan::storage

void TProjectStorage::SaveДанныеЭнергоПаспортаToXML(pugi::xml_node& aNode, IДанЭнергоПаспорта* aДанныеЭнергоПаспорта)
{
    zorvan::storage::NodeOut out(aNode);
    zorvan::storage::WritePassportRecord(out, aДанныеЭнергоПаспорта);
}

void TProjectStorage::LoadДанныеЭнергоПаспортаToXML(
    const pugi::xml_node& aNode, IДанЭнергоПаспорта* aДанныеЭнергоПаспорта)
{
    if (!aNode || !aДанныеЭнергоПаспорта)
        return;
    const pugi::xml_node element = aNode.child("ДанныеЭнергоПаспорта");
    if (!element)
        return;
    FAttrNode = element;
    // Every value is read, present or not: a missing one reads as 0, false or empty, so
    // the record holds exactly what the element holds. The element's attributes are
    // listed once and found in the writer's order.
    const zorvan::xml::Attributes attrs(element);
    using zorvan::xml::ReadAttribute;
    if (const std::shared_ptr<IСолнечРад> solar = aДанныеЭнергоПаспорта->GetСолнечРад()) {
        solar->SetВеличСолнечРадС(ReadAttribute<float>(attrs.Find("ВеличСолнечРадС")));
        solar->SetВеличСолнечРадЮ(ReadAttribute<float>(attrs.Find("ВеличСолнечРадЮ")));
        solar->SetВеличСолнечРадЮВЮЗ(ReadAttribute<float>(attrs.Find("ВеличСолнечРадЮВЮЗ")));
        solar->SetВеличСолнечРадВЗ(ReadAttribute<float>(attrs.Find("ВеличСолнечРадВЗ")));
        solar->SetВеличСолнечРадСВ(ReadAttribute<float>(attrs.Find("ВеличСолнечРадСВ")));
        solar->SetВеличСолнечРадГор(ReadAttribute<float>(attrs.Find("ВеличСолнечРадГор")));
        solar->SetНаселенныйПункт(ReadAttribute<QString>(attrs.Find("НаселенныйПункт")));
    }
    for (const TPassportAttribute& attribute : kPassportAttributes) {
        const std::shared_ptr<IFieldValue> cell = aДанныеЭнергоПаспорта->GetFieldValue(attribute.index);
        const pugi::xml_attribute value = attrs.Find(attribute.name);
        if (attribute.index == TValueIndex::enРасчКолЖителей) {
            // Written as a whole number, but always read as a real and rounded, halves to even.
            cell->SetInteger(zorvan::RoundHalfEven32(ReadAttribute<float>(value)));
            continue;
        }
        switch (TZorvanEnData::DataTypeOf(attribute.index)) {
        case TZorvanEnData::TFieldValue::kString: cell->SetString(ReadAttribute<QString>(value)); break;
        case TZorvanEnData::TFieldValue::kInteger: cell->SetInteger(ReadAttribute<qint32>(value)); break;
        case TZorvanEnData::TFieldValue::kBoolean: cell->SetBoolean(ReadAttribute<bool>(value)); break;
        default: cell->SetDouble(ReadAttribute<float>(value)); break;
        }
    }
}
