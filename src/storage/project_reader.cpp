// Reading the project document into a project object. Every reader takes its children
// by position, whatever their names; an attribute a table gives no value for when absent
// is read only when present.
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "climate/climate_texts.h"
#include "climate/settlement_list.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/passport_data.h"
#include "model/sections.h"
#include "passport_snip/energo_pasp.h"
#include "passport_snip/passport_xml.h"
#include "platform/text_format.h"
#include "storage/project_storage.h"

using zorvan::xml::Attributes;
using zorvan::xml::AttributeText;

namespace {

// Openings sit in walls and, rarely, in other openings; a file nesting them deeper than
// this is damaged or hostile, and following it would only exhaust the stack.
constexpr int kMaxOpeningDepth = 32;

bool has(const pugi::xml_node& aNode, const char* aName)
{
    return static_cast<bool>(aNode.attribute(aName));
}

// The element children of a node, in document order; text and comments between them
// are not looked at.
template <class Visit> void forEachElement(const pugi::xml_node& aNode, Visit&& aVisit)
{
    for (pugi::xml_node child = aNode.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            aVisit(child);
}

float single(double aValue)
{
    return TFullKlimData::ToSingle(aValue);
}

int roundedWhole(double aValue)
{
    return zorvan::RoundHalfEven32(aValue);
}

// A whole number of the climate values: the default when the text is none.
int integerOr(const pugi::xml_node& aNode, const char* aName, int aDefault)
{
    return zorvan::ParseInt(AttributeText(aNode, aName)).value_or(aDefault);
}

// A real of the climate values: a number with "," or "." as its separator, or one of the
// words INF, +INF, -INF and NAN; the default when the text is none of these.
double realOr(const pugi::xml_node& aNode, const char* aName, double aDefault)
{
    double value = 0;
    return zorvan::xml::VarIsDouble(AttributeText(aNode, aName), value) ? value : aDefault;
}

TOgragdenie** zoneField(TPolRec& aPolRec, int aNumber)
{
    switch (aNumber) {
    case 1: return &aPolRec.Zone1;
    case 2: return &aPolRec.Zone2;
    case 3: return &aPolRec.Zone3;
    case 4: return &aPolRec.Zone4;
    default: return nullptr;
    }
}

// The attributes one kind of element has, picked in one pass over an element: for each
// name of the table the first attribute of that name (as pugi::xml_node::attribute finds
// it), a null attribute when there is none. Each name is looked for first where the
// writer puts it, after the one found before; other attributes are passed over.
template <std::size_t N> class TPickedAttributes {
public:
    TPickedAttributes(const pugi::xml_node& aNode, const std::array<std::string_view, N>& aNames)
    {
        std::size_t next = 0;
        // The end of the list is told by the pointer kept, one call into pugixml fewer.
        for (pugi::xml_attribute attribute = aNode.first_attribute();; attribute = attribute.next_attribute()) {
            pugi::xml_attribute_struct* const raw = attribute.internal_object();
            if (!raw)
                break;
            ++m_count;
            const char* name = attribute.name();
            std::size_t i = next < N && named(name, aNames[next]) ? next : N;
            for (std::size_t k = 0; i == N && k < N; ++k) {
                if (!aNames[k].empty() && name[0] == aNames[k][0] && named(name, aNames[k]))
                    i = k;
            }
            if (i == N)
                continue;
            if (!m_values[i])
                m_values[i] = raw;
            next = i + 1;
        }
    }
    pugi::xml_attribute operator[](std::size_t aIndex) const { return pugi::xml_attribute(m_values[aIndex]); }
    // Asked of the pointer kept, without a call into pugixml.
    bool Has(std::size_t aIndex) const { return m_values[aIndex] != nullptr; }
    // How many attributes the element has, of any name.
    qint64 Count() const { return m_count; }

private:
    // Compared in place: the names are a few bytes, shorter than a call into the C library.
    static bool named(const char* aName, std::string_view aExpected)
    {
        for (const char c : aExpected) {
            if (*aName != c)
                return false;
            ++aName;
        }
        return *aName == '\0';
    }
    pugi::xml_attribute_struct* m_values[N] = {};
    qint64 m_count = 0;
};

} // namespace

namespace {

// The element children of a node.
qint64 elementChildren(const pugi::xml_node& aNode)
{
    qint64 count = 0;
    forEachElement(aNode, [&](const pugi::xml_node&) { ++count; });
    return count;
}

// The elements below a node, at any depth, without recursion.
qint64 elementDescendants(const pugi::xml_node& aNode)
{
    qint64 count = 0;
    pugi::xml_node node = aNode.first_child();
    while (node && node != aNode) {
        if (node.type() == pugi::node_element)
            ++count;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != aNode && !node.next_sibling())
            node = node.parent();
        if (node != aNode)
            node = node.next_sibling();
    }
    return count;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same, thirty-two bytes at a time, on a processor that has AVX2 (asked once).
__attribute__((target("avx2"))) qint64 countOpeningsAvx2(const char*& aAt, const char* aEnd, char aSign)
{
    const __m256i open = _mm256_set1_epi8(aSign);
    qint64 count = 0;
    while (aEnd - aAt >= 32) {
        __m256i lanes = _mm256_setzero_si256();
        for (int round = 0; round < 255 && aEnd - aAt >= 32; ++round, aAt += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aAt));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(bytes, open)); // a match is -1
        }
        const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
        count += _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2)
            + _mm256_extract_epi64(sums, 3);
    }
    return count;
}

bool hasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init(); // may run before the constructors that would have done it
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

// The "<" (or another sign) of a text, sixteen bytes at a time where the processor has
// SSE2 (thirty-two with AVX2): each lane counts its matches (at most 255 rounds), then
// the lanes are summed.
qint64 countOpenings(const QByteArray& aText, char aSign = '<')
{
    const char* p = aText.constData();
    const char* const end = p + aText.size();
    qint64 count = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasAvx2())
        count += countOpeningsAvx2(p, end, aSign);
#endif
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8(aSign);
    while (end - p >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && end - p >= 16; ++round, p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, open)); // a match is -1
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    for (; p < end; ++p)
        count += *p == aSign;
    return count;
}

[[noreturn]] void tooMany(const char* aWhat, qint64 aLimit)
{
    throw EZorvanException(QStringLiteral("в данных больше %1 %2, чего не бывает в проекте здания: они повреждены "
                                          "или составлены не этой программой. Возьмите другой файл или блок.")
                               .arg(QLocale(QLocale::Russian).toString(aLimit), QString::fromUtf8(aWhat)));
}

} // namespace

void TProjectStorage::CheckElementCounts(const pugi::xml_node& aFloors, const pugi::xml_node& aRooms,
    const pugi::xml_node& aEnclosures, std::initializer_list<pugi::xml_node> aConstructions, qint64 aAtMostElements)
{
    // A bound that the document's elements all together cannot exceed needs no count.
    const auto mayExceed = [aAtMostElements](qint64 aLimit) { return aAtMostElements < 0 || aAtMostElements > aLimit; };
    const bool countRooms = mayExceed(kMaxRooms);
    const bool countEnclosures = mayExceed(kMaxEnclosures);
    qint64 floors = 0;
    qint64 rooms = 0;
    qint64 enclosures = 0;
    qint64 constructions = 0;
    // A room's enclosures and their openings are every element below the room.
    auto countRoom = [&](const pugi::xml_node& aRoom) {
        ++rooms;
        if (countEnclosures)
            enclosures += elementDescendants(aRoom);
    };
    forEachElement(aFloors, [&](const pugi::xml_node& aFloor) {
        ++floors;
        if (countRooms || countEnclosures)
            forEachElement(aFloor, countRoom);
    });
    if (countRooms || countEnclosures)
        forEachElement(aRooms, countRoom);
    if (countEnclosures)
        enclosures += elementDescendants(aEnclosures);
    if (mayExceed(kMaxConstructions)) {
        for (const pugi::xml_node& node : aConstructions)
            constructions += elementChildren(node);
    }
    if (floors > kMaxFloors)
        tooMany("этажей", kMaxFloors);
    if (rooms > kMaxRooms)
        tooMany("помещений", kMaxRooms);
    if (enclosures > kMaxEnclosures)
        tooMany("ограждений и проёмов", kMaxEnclosures);
    if (constructions > kMaxConstructions)
        tooMany("конструкций", kMaxConstructions);
}

qint64 TProjectStorage::CheckXmlElementCount(const QByteArray& aText)
{
    // Every element starts with "<"; so do end tags, which at most doubles the count.
    const qint64 openings = countOpenings(aText);
    if (openings > 2 * kMaxXmlElements)
        tooMany("элементов XML", kMaxXmlElements);
    if (countOpenings(aText, '=') > kMaxXmlAttributes)
        tooMany("атрибутов XML", kMaxXmlAttributes);
    return openings;
}

void TProjectStorage::CheckAttributeCount(const pugi::xml_node& aElement, qint64 aCount)
{
    if (aCount <= kMaxElementAttributes)
        return;
    throw EZorvanException(
        QStringLiteral("у элемента «%1» больше %2 атрибутов XML, чего не бывает в проекте здания: "
                       "данные повреждены или составлены не этой программой. Возьмите другой "
                       "файл или блок.")
            .arg(zorvan::xml::Name(aElement), QLocale(QLocale::Russian).toString(kMaxElementAttributes)));
}

bool TProjectStorage::LoadFromXML(TZorvan_Obj& aProject, const pugi::xml_document& aDocument, qint64 aAtMostElements)
{
    // Any name of the document element is accepted.
    const pugi::xml_node zorvan = aDocument.document_element().child("Zorvan");
    if (!zorvan)
        throw EZorvanException(QStringLiteral("в файле нет данных проекта (элемента «Zorvan»)."));
    CheckElementCounts(zorvan.child("data"), {}, {}, {zorvan.child("dataOGR")}, aAtMostElements);
    // The project's own values are asked for by name, each a walk of the element's list.
    CheckAttributeCount(zorvan, std::distance(zorvan.attributes_begin(), zorvan.attributes_end()));
    aProject.Clear();
    FAttrNode = zorvan;

    // Dates are read in the date format the file names; without one, in the user's.
    const QString dateFormat = AttributeText(zorvan, "df");
    FVer = has(zorvan, "ver") ? ReadAttr<qint32>("ver") : 1;
    const QString fileDate = AttributeText(zorvan, "filedate");
    aProject.EditingTime = TKlimatDataList::ParseListDate(fileDate, dateFormat);
    aProject.CreateTime = TKlimatDataList::ParseListDate(
        has(zorvan, "projectdate") ? AttributeText(zorvan, "projectdate") : fileDate, dateFormat);

    if (has(zorvan, "author"))
        aProject.Author = AttributeText(zorvan, "author");
    if (has(zorvan, "PolOtm"))
        aProject.ОтметкаПола1этажа = ReadAttr<float>("PolOtm");
    if (has(zorvan, "S_1m_pola"))
        aProject.S_1m_pola = ReadAttr<float>("S_1m_pola");
    if (has(zorvan, "TipMestnBtn"))
        aProject.SetTipMestnBtn(ReadAttr<qint32>("TipMestnBtn"));
    if (has(zorvan, "TipovPr"))
        aProject.ТиповойПроект = ReadAttr<bool>("TipovPr");
    if (has(zorvan, "VisCher"))
        aProject.ВысотаДоВытяжнойШахтыМаксимальная = ReadAttr<float>("VisCher");
    if (has(zorvan, "VisZdan"))
        aProject.SetВысотаЗданияСтроительная(ReadAttr<float>("VisZdan"));
    if (has(zorvan, "NOgrCount"))
        aProject.AllOgragKonstr()->NOgrCount = ReadAttr<qint32>("NOgrCount");
    if (has(zorvan, "SNiP"))
        aProject.НормыСтраны = roundedWhole(ReadAttr<float>("SNiP"));
    if (has(zorvan, "ТолщинаПерекрытия"))
        aProject.ТолщинаПерекрытия = ReadAttr<qint32>("ТолщинаПерекрытия");
    if (has(zorvan, "ActiveControlName"))
        aProject.FActiveControlName = AttributeText(zorvan, "ActiveControlName");
    if (has(zorvan, "ActivePageIndex"))
        aProject.FActivePageIndex = ReadAttr<qint32>("ActivePageIndex");
    if (has(zorvan, "AllTreeViewSelectIndex"))
        aProject.FAllTreeViewSelectIndex = ReadAttr<qint32>("AllTreeViewSelectIndex");
    if (has(zorvan, "AddressZastroiki"))
        aProject.АдресЗастройки = AttributeText(zorvan, "AddressZastroiki");

    TFullKlimData& klimat = *aProject.FullKlimData();
    if (has(zorvan, "MestoGrd"))
        klimat.НаселенныйПункт = AttributeText(zorvan, "MestoGrd");
    // The design values take the reader's own defaults when absent as well as when no
    // number: a project is always read into a fresh record, whose zeros (no air pressure,
    // no heating period, dry air) would silently make every later result wrong.
    klimat.БарометрическоеДавление = integerOr(zorvan, "Pbar", 1013);
    klimat.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = integerOr(zorvan, "TnB", -23);
    klimat.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = integerOr(zorvan, "TnB098", -23);
    klimat.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = single(realOr(zorvan, "VetrB", 1));
    klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = integerOr(zorvan, "Period", 220);
    klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8
        = single(realOr(zorvan, "T_Period", -2));
    klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0 = integerOr(zorvan, "Period0", 220);
    klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0
        = single(realOr(zorvan, "T_Period0", -2));
    klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = integerOr(zorvan, "Period10", 220);
    klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10
        = single(realOr(zorvan, "T_Period10", -2));
    klimat.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца
        = integerOr(zorvan, "OtNVlag_Zima", 75);
    klimat.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца
        = integerOr(zorvan, "OtNVlag_Leto", 55);
    klimat.ЛетоТемператураВоздухаОбеспеченностью099 = single(realOr(zorvan, "TnLeto", 28));
    if (has(zorvan, "Komentar"))
        klimat.Коментарии = AttributeText(zorvan, "Komentar");

    aProject.ОбеспеченностьIndx = has(zorvan, "Обеспеченность")
        ? TKlimatUtill::ОбеспеченностьIndex(AttributeText(zorvan, "Обеспеченность"))
        : TKlObespechIndex::klОбесп092;
    aProject.ТемператураОтопительПериодаIndx = has(zorvan, "ТемперОпределОтопитПериода")
        ? TKlimatUtill::ТемперОпределОтопитПериодаIndex(AttributeText(zorvan, "ТемперОпределОтопитПериода"))
        : TKlTempProdolOtopPerIndex::klt8;

    // The floors are built before the catalogue: enclosures hold construction numbers,
    // which find their constructions when they are asked for them.
    if (const pugi::xml_node data = zorvan.child("data"))
        ЗагрузитьЭтажиИзXML(data, aProject);
    if (const pugi::xml_node dataOgr = zorvan.child("dataOGR"))
        LoadDataOgrToXML(dataOgr, *aProject.AllOgragKonstr());
    if (const pugi::xml_node passport = zorvan.child("ЭнергоПаспорт"))
        LoadДанныеЭнергоПаспортаToXML(passport, aProject.ДанныеЭнергоПаспорта.get());
    if (const pugi::xml_node sections = zorvan.child("СекцияЗдания"))
        LoadСекцииЗданияToXML(sections, *aProject.СекцияЗданияЛист());
    // Only files saved with a SNiP passport carry it.
    if (const pugi::xml_node pasp = zorvan.child(kEnergoPaspElement))
        aProject.Zorvan_Enrgo_Pasp = LoadEnergoPaspElement(pasp, &aProject);
    return true;
}

// ---- Constructions -------------------------------------------------------------------

namespace {

// The sixteen values of a construction from an element, each when present, under
// prefix + name + suffix (see the writer).
void readKonstrAttributes(
    const Attributes& aAttrs, TOgragKonstr& aKonstr, std::string_view aPrefix = {}, std::string_view aSuffix = {})
{
    // The longest name with the longest prefix and suffix the writer uses fits easily.
    char name[96];
    const auto read = [&](std::string_view aName, auto&& aStore) {
        if (aPrefix.size() + aName.size() + aSuffix.size() >= sizeof name)
            return;
        char* end = std::copy(aPrefix.begin(), aPrefix.end(), name);
        end = std::copy(aName.begin(), aName.end(), end);
        end = std::copy(aSuffix.begin(), aSuffix.end(), end);
        *end = '\0';
        if (const pugi::xml_attribute attribute = aAttrs.Find(name))
            aStore(attribute);
    };
    using zorvan::xml::ReadAttribute;
    using A = const pugi::xml_attribute&;
    read("nOgr", [&](A a) { aKonstr.nOgr = ReadAttribute<qint32>(a); });
    read("Name", [&](A a) { aKonstr.Name = ReadAttribute<QString>(a); });
    read("Ro", [&](A a) { aKonstr.SetRo(ReadAttribute<float>(a)); });
    read("Ru", [&](A a) { aKonstr.Ru = ReadAttribute<float>(a); });
    read("Dlina", [&](A a) { aKonstr.Dlina = ReadAttribute<float>(a); });
    read("Visota", [&](A a) { aKonstr.Visota = ReadAttribute<float>(a); });
    read("Koment", [&](A a) { aKonstr.Comment = ReadAttribute<QString>(a); });
    read("Tau", [&](A a) { aKonstr.Tau = ReadAttribute<float>(a); });
    read("K", [&](A a) { aKonstr.K = ReadAttribute<float>(a); });
    read("Vpr", [&](A a) { aKonstr.Vpr = ReadAttribute<float>(a); });
    read("PotB", [&](A a) { aKonstr.PotB = ReadAttribute<float>(a); });
    read("Используется", [&](A a) { aKonstr.Используется = ReadAttribute<bool>(a); });
    read("ПлощадьРабочая", [&](A a) { aKonstr.ПлощадьРабочая = ReadAttribute<float>(a); });
    read("ПлощадьФактическая", [&](A a) { aKonstr.ПлощадьФактическая = ReadAttribute<float>(a); });
    read("RoНомир", [&](A a) { aKonstr.SetRoНормир(ReadAttribute<float>(a)); });
    read("RoФакт", [&](A a) { aKonstr.RoФакт = ReadAttribute<float>(a); });
}

} // namespace

void TProjectStorage::LoadDataOgrToXML(const pugi::xml_node& aNode, TAllOgragKonstr& aAllOgragKonstr)
{
    aAllOgragKonstr.Clear();
    forEachElement(aNode, [&](const pugi::xml_node& element) {
        auto konstr = std::make_unique<TOgragKonstr>();
        FAttrNode = element;
        const Attributes attrs(element);
        CheckAttributeCount(element, static_cast<qint64>(attrs.Count()));
        readKonstrAttributes(attrs, *konstr);
        forEachElement(element, [&](const pugi::xml_node& layers) { LoadLayersFromXML(layers, *konstr->FLayers()); });
        aAllOgragKonstr.AddOgr(std::move(konstr));
    });
}

void TProjectStorage::LoadLayersFromXML(const pugi::xml_node& aNode, TLayersB& aLayers)
{
    FAttrNode = aNode;
    const Attributes attrs(aNode);
    CheckAttributeCount(aNode, static_cast<qint64>(attrs.Count()));
    const auto real = [&attrs](const char* aName, double aAbsent) {
        const pugi::xml_attribute attribute = attrs.Find(aName);
        return attribute ? zorvan::xml::ReadAttribute<float>(attribute) : aAbsent;
    };
    if (attrs.Has("pomVlaj"))
        aLayers.ТипПомещДляВлажн = attrs.Text("pomVlaj");
    if (attrs.Has("tipzdan"))
        aLayers.ТипЗданияСтр = attrs.Text("tipzdan");
    if (attrs.Has("OgrNValue"))
        aLayers.ОгрДляКоэфNСтр = attrs.Text("OgrNValue");
    aLayers.SetИмяОграждения(
        attrs.Has("ИмяОграждения") ? attrs.Text("ИмяОграждения") : QStringLiteral("Неизвестное ограждение"));
    aLayers.ОтноситВлажнПомещ = real("otnvlapom", 55);
    aLayers.ТемперВнутр = real("tempRoom", 18);
    aLayers.ТемперНар = real("tempOut", -22);
    aLayers.SetАлфаВнутр(real("Av", 8.7));
    aLayers.SetАлфаНар(real("An", 23));
    aLayers.ТемпОтопитПериод = real("tOtPer", -8);
    aLayers.ОтопитПериод = real("OtPerSut", 200);
    aLayers.ТемперСмежного = real("tC", 5);
    aLayers.SetКоэфОднородн(real("КоэфОднородн", 1));

    forEachElement(aNode, [&](const pugi::xml_node& sl) {
        // A layer needs all three values; a child without one of them is no layer.
        const pugi::xml_attribute nameAttr = sl.attribute("slName");
        const pugi::xml_attribute conductivityAttr = sl.attribute("slLamda");
        const pugi::xml_attribute thicknessAttr = sl.attribute("slTols");
        if (!nameAttr || !conductivityAttr || !thicknessAttr)
            return;
        FAttrNode = sl;
        const QString name = zorvan::xml::ReadAttribute<QString>(nameAttr);
        const double thickness = zorvan::xml::ReadAttribute<float>(thicknessAttr);
        const double conductivity = zorvan::xml::ReadAttribute<float>(conductivityAttr);
        aLayers.Add(name, single(conductivity), single(thickness));
    });
}

// ---- Building tree -------------------------------------------------------------------

void TProjectStorage::ЗагрузитьЭтажиИзXML(const pugi::xml_node& aNode, TZorvan& aProject)
{
    aProject.Floors()->ReserveChildren(
        aProject.Floors()->Children().size() + static_cast<std::size_t>(elementChildren(aNode)));
    // The numbering settings are read for the first floor and handed to the others:
    // they cannot change while a file is read, and reading them is most of the cost of
    // numbering a room.
    const TEtaj* first = nullptr;
    forEachElement(aNode, [&](const pugi::xml_node& element) {
        TEtaj* etaj = aProject.ДобавитьЭтаж();
        if (first)
            etaj->CopyNumberingSettings(*first);
        else
            etaj->AutoNumCheck();
        first = first ? first : etaj;
        loadFloor(element, *etaj, aProject.AllOgragKonstr());
    });
}

void TProjectStorage::ЗагрузитьЭтажИзXML(const pugi::xml_node& aNode, TEtaj& aEtaj, TAllOgragKonstr* aAllOgragKonstr)
{
    // The numbering settings are read once for the floor, not once for each room.
    aEtaj.AutoNumCheck();
    loadFloor(aNode, aEtaj, aAllOgragKonstr);
}

void TProjectStorage::loadFloor(const pugi::xml_node& aNode, TEtaj& aEtaj, TAllOgragKonstr* aAllOgragKonstr)
{
    FAttrNode = aNode;
    {
        const Attributes attrs(aNode);
        CheckAttributeCount(aNode, static_cast<qint64>(attrs.Count()));
        if (attrs.Has("n"))
            aEtaj.SetNumber(attrs.Read<qint32>("n"));
        if (attrs.Has("Otm"))
            aEtaj.SetOtmetka(attrs.Read<float>("Otm"));
        if (attrs.Has("Kom"))
            aEtaj.Comment = attrs.Read<QString>("Kom");
        // The attribute has always been spelt "Hight".
        if (attrs.Has("Hight"))
            aEtaj.Height = attrs.Read<float>("Hight");
    }
    aEtaj.ReserveChildren(static_cast<std::size_t>(elementChildren(aNode)));
    forEachElement(aNode, [&](const pugi::xml_node& element) {
        // A room that brings its number takes it below; only one without is numbered.
        TPomeshenie* room = aEtaj.СоздатьПомещение(has(element, "n") ? QString() : aEtaj.НомерПослеПоследнего());
        LoadPomeshenieFromXML(element, *room, aAllOgragKonstr);
    });
}

namespace {

// A room's attributes in the order the writer writes them.
enum TRoomAttribute : std::size_t {
    kRoomN,
    kRoomName,
    kRoomTemper,
    kRoomPlosh,
    kRoomDavl,
    kRoomTipN,
    kRoomTipName,
    kRoomKVit,
    kRoomObNeKomVozd,
    kRoomVisota,
    kRoomKPrit,
    kRoomCheck,
    kRoomUchetTeplopost,
    kRoomTeplopostAdditional,
    kRoomPoteriAdditional,
    kRoomNumberWorkHoursWeek,
    kRoomТипДляЭенргопаспорта,
    kRoomНомерСекции,
    kRoomEdPrit,
    kRoomEdVit,
    kRoomPolA,
    kRoomAttributeCount
};
constexpr std::array<std::string_view, kRoomAttributeCount> kRoomAttributes = {"n", "Name", "Temper", "Plosh", "Davl",
    "TipN", "TipName", "KVit", "ObNeKomVozd", "Visota", "KPrit", "Check", "UchetTeplopost", "TeplopostAdditional",
    "PoteriAdditional", "NumberWorkHoursWeek", "ТипДляЭенргопаспорта", "НомерСекции", "EdPrit", "EdVit", "PolA"};

// A unit of a room's air rate: one the program writes, else the file is refused (a
// rate read in a unit it was not given in would change the room's air unseen).
TЕдиницаВоздуха airUnit(const pugi::xml_attribute& aAttribute, const TPomeshenie& aRoom)
{
    const qint32 value = zorvan::xml::ReadAttribute<qint32>(aAttribute);
    if (value < 0 || value >= kЕдиницВоздуха)
        throw EZorvanException(QStringLiteral("в помещении «%1» неизвестная единица расхода воздуха %2 (%3): файл "
                                              "записан более новой версией программы или повреждён. Откройте его в "
                                              "той версии, которой он записан.")
                                   .arg(aRoom.name())
                                   .arg(value)
                                   .arg(QString::fromUtf8(aAttribute.name())));
    return static_cast<TЕдиницаВоздуха>(value);
}

enum TEnclosureAttribute : std::size_t { kEnclN, kEnclA, kEnclB, kEnclOrintir, kEnclPopKoef, kEnclCheck, kEnclCount };
// The attribute has always been spelt "Orintir", like the property.
constexpr std::array<std::string_view, kEnclCount> kEnclosureAttributes
    = {"n", "A", "B", "Orintir", "PopKoef", "Check"};

} // namespace

void TProjectStorage::LoadPomeshenieFromXML(
    const pugi::xml_node& aNode, TPomeshenie& aPomeshenie, TAllOgragKonstr* aAllOgragKonstr)
{
    using zorvan::xml::ReadAttribute;
    FAttrNode = aNode;
    const TPickedAttributes attrs(aNode, kRoomAttributes);
    CheckAttributeCount(aNode, attrs.Count());
    // Each value when present, in this order; the texts that repeat from room to room
    // are shared.
    if (attrs.Has(kRoomName))
        aPomeshenie.Setname(FTexts.Text(attrs[kRoomName]));
    if (attrs.Has(kRoomN))
        aPomeshenie.SetNomer(ReadAttribute<QString>(attrs[kRoomN]));
    if (attrs.Has(kRoomTemper))
        aPomeshenie.Temper = ReadAttribute<float>(attrs[kRoomTemper]);
    if (attrs.Has(kRoomPlosh))
        aPomeshenie.PloshPola = ReadAttribute<float>(attrs[kRoomPlosh]);
    if (attrs.Has(kRoomDavl))
        aPomeshenie.Davl = ReadAttribute<float>(attrs[kRoomDavl]);
    if (attrs.Has(kRoomTipN))
        aPomeshenie.SetTipN(ReadAttribute<quint16>(attrs[kRoomTipN]));
    if (attrs.Has(kRoomTipName))
        aPomeshenie.SetTypeName(FTexts.Text(attrs[kRoomTipName]));
    if (attrs.Has(kRoomKVit))
        aPomeshenie.KVit = ReadAttribute<float>(attrs[kRoomKVit]);
    if (attrs.Has(kRoomObNeKomVozd))
        aPomeshenie.ObNeKomVozd = ReadAttribute<float>(attrs[kRoomObNeKomVozd]);
    if (attrs.Has(kRoomVisota))
        aPomeshenie.Visota = ReadAttribute<float>(attrs[kRoomVisota]);
    if (attrs.Has(kRoomKPrit))
        aPomeshenie.KPrit = ReadAttribute<float>(attrs[kRoomKPrit]);
    if (attrs.Has(kRoomCheck))
        aPomeshenie.SetCheck(ReadAttribute<bool>(attrs[kRoomCheck]));
    aPomeshenie.UchetTeplopostPola
        = attrs.Has(kRoomUchetTeplopost) ? ReadAttribute<bool>(attrs[kRoomUchetTeplopost]) : true;
    // An absent value reads as the typed reader's zero.
    aPomeshenie.TeplopostAdditional = ReadAttribute<float>(attrs[kRoomTeplopostAdditional]);
    aPomeshenie.PoteriAdditional = ReadAttribute<float>(attrs[kRoomPoteriAdditional]);
    aPomeshenie.ЧислоРабЧасовНеделю = ReadAttribute<qint32>(attrs[kRoomNumberWorkHoursWeek]);
    aPomeshenie.ТипДляЭенргопаспорта = attrs.Has(kRoomТипДляЭенргопаспорта)
        ? FTexts.Text(attrs[kRoomТипДляЭенргопаспорта])
        : QStringLiteral("Основная часть здания");
    aPomeshenie.НомерСекции = attrs.Has(kRoomНомерСекции) ? ReadAttribute<qint32>(attrs[kRoomНомерСекции]) : 1;
    // No unit: the rate is per hour, as files before units read.
    aPomeshenie.EdPrit = attrs.Has(kRoomEdPrit) ? airUnit(attrs[kRoomEdPrit], aPomeshenie) : TЕдиницаВоздуха::ВЧас;
    aPomeshenie.EdVit = attrs.Has(kRoomEdVit) ? airUnit(attrs[kRoomEdVit], aPomeshenie) : TЕдиницаВоздуха::ВЧас;

    aPomeshenie.ReserveChildren(static_cast<std::size_t>(elementChildren(aNode)));
    forEachElement(aNode, [&](const pugi::xml_node& element) {
        TOgragdenie* enclosure = aPomeshenie.ДобавитьОграждение(0, aAllOgragKonstr);
        LoadOgragdenieFromXML(element, *enclosure);
    });

    if (attrs.Has(kRoomPolA))
        loadPolRec(aNode, aPomeshenie);
}

void TProjectStorage::loadPolRec(const pugi::xml_node& aNode, TPomeshenie& aPomeshenie)
{
    TPolRec* polRec = aPomeshenie.PolRec();
    if (!polRec)
        return;
    FAttrNode = aNode;
    const Attributes attrs(aNode);
    CheckAttributeCount(aNode, static_cast<qint64>(attrs.Count()));
    if (attrs.Has("PolA"))
        polRec->a = single(attrs.Read<float>("PolA"));
    if (attrs.Has("PolB"))
        polRec->b = single(attrs.Read<float>("PolB"));
    if (attrs.Has("PolTip"))
        polRec->Tip = attrs.Read<quint8>("PolTip");
    if (attrs.Has("PolUtepl"))
        polRec->Utepl = attrs.Read<bool>("PolUtepl");
    if (attrs.Has("PolKonstr"))
        polRec->Konstr = attrs.Read<quint8>("PolKonstr");
    if (attrs.Has("PolUtSloiTol"))
        polRec->UtSloiTol = single(attrs.Read<float>("PolUtSloiTol"));
    if (attrs.Has("PolKtepl"))
        polRec->Ktepl = single(attrs.Read<float>("PolKtepl"));

    if (FVer < 3) {
        // Older files keep the zones as sizes: each zone becomes an enclosure of the
        // room over the room's own floor-zone constructions.
        for (int k = 1; k <= 4; ++k) {
            const QByteArray prefix = "PolZone" + QByteArray::number(k);
            if (!attrs.Has((prefix + "A").constData()))
                continue;
            TOgragdenie* zone = aPomeshenie.ДобавитьОграждение(std::make_unique<TOgragdenie>(polRec->PolOgragKonstr()));
            *zoneField(*polRec, k) = zone;
            zone->SetnOgr(9000 + k);
            FAttrNode = aNode;
            zone->RazmerA = attrs.Read<float>((prefix + "A").constData());
            if (attrs.Has((prefix + "B").constData()))
                zone->RazmerB = attrs.Read<float>((prefix + "B").constData());
            if (attrs.Has((prefix + "Ro").constData())) {
                const double ro = attrs.Read<float>((prefix + "Ro").constData());
                if (TOgragKonstr* konstr = zone->OgragKonstr())
                    konstr->SetRo(ro);
            }
        }
        return;
    }

    // From version 3 on the zones are enclosures of the room, and the file carries the
    // room's floor-zone constructions.
    for (const char* suffix : {"_9001", "_9002", "_9003", "_9004"}) {
        if (TOgragKonstr* konstr = polRec->PolOgragKonstr()->SeekOgrN(std::atoi(suffix + 1)))
            readKonstrAttributes(attrs, *konstr, "Pol_", suffix);
    }
    aPomeshenie.СинхронизАвтоПол();
}

void TProjectStorage::LoadOgragdenieFromXML(const pugi::xml_node& aNode, TOgragdenie& aOgragdenie)
{
    loadOgragdenie(aNode, aOgragdenie, 0);
}

// An enclosure and its openings at every depth the writer writes them, up to the limit.
void TProjectStorage::loadOgragdenie(const pugi::xml_node& aNode, TOgragdenie& aOgragdenie, int aDepth)
{
    using zorvan::xml::ReadAttribute;
    FAttrNode = aNode;
    const TPickedAttributes attrs(aNode, kEnclosureAttributes);
    CheckAttributeCount(aNode, attrs.Count());
    if (attrs.Has(kEnclN))
        aOgragdenie.SetnOgr(ReadAttribute<qint32>(attrs[kEnclN]));
    if (attrs.Has(kEnclA))
        aOgragdenie.RazmerA = ReadAttribute<float>(attrs[kEnclA]);
    if (attrs.Has(kEnclB))
        aOgragdenie.RazmerB = ReadAttribute<float>(attrs[kEnclB]);
    if (attrs.Has(kEnclOrintir))
        aOgragdenie.SetOrintir(FTexts.Text(attrs[kEnclOrintir]));
    if (attrs.Has(kEnclPopKoef))
        aOgragdenie.PopKoef = ReadAttribute<float>(attrs[kEnclPopKoef]);
    if (attrs.Has(kEnclCheck))
        aOgragdenie.Check = ReadAttribute<bool>(attrs[kEnclCheck]);
    if (const qint64 openings = elementChildren(aNode))
        aOgragdenie.ReserveChildren(static_cast<std::size_t>(openings));
    forEachElement(aNode, [&](const pugi::xml_node& element) {
        if (aDepth >= kMaxOpeningDepth)
            throw EZorvanException(
                QStringLiteral("проёмы вложены друг в друга глубже %1 уровней: файл повреждён.").arg(kMaxOpeningDepth));
        loadOgragdenie(element, *aOgragdenie.СоздатьПроем(), aDepth + 1);
    });
}

// ---- Sections --------------------------------------------------------------------------

void TProjectStorage::LoadСекцииЗданияToXML(const pugi::xml_node& aNode, TСекцияЗданияЛист& aСекцияЗданияЛист)
{
    // Appended as they are, keeping their stored numbers; the list was emptied with the project.
    forEachElement(aNode, [&](const pugi::xml_node& element) {
        auto section = std::make_unique<TСекцияЗдания>();
        FAttrNode = element;
        if (has(element, "Номер"))
            section->Номер = ReadAttr<qint32>("Номер");
        if (has(element, "Высота"))
            section->Высота = ReadAttr<float>("Высота");
        if (has(element, "Примечание"))
            section->Примечание = AttributeText(element, "Примечание");
        aСекцияЗданияЛист.Лист.push_back(std::move(section));
    });
}
