// Writing the project document: every element and attribute in the order the format
// has always had, numbers in its text forms (see platform/xml.h). One description of
// the document fills both a pugixml document (the element writers the clipboard
// borrows) and the stream that goes straight into the compressor (files, texts).
#include <QDate>

#include <algorithm>
#include <array>
#include <string_view>

#include "climate/climate_texts.h"
#include "climate/settlement_list.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/passport_data.h"
#include "model/sections.h"
#include "passport_snip/energo_pasp.h"
#include "passport_snip/passport_xml.h"
#include "platform/zlib_stream.h"
#include "storage/project_storage.h"
#include "storage/project_writer_out.h"

using zorvan::storage::NodeOut;
using zorvan::storage::StreamOut;

namespace {

// The construction numbers of a room's own floor-zone constructions, zone 1 to 4.
constexpr std::array<int, 4> kPolZoneNumbers = {9001, 9002, 9003, 9004};

// The sixteen values of a construction, under prefix + name + suffix: plain names in
// the catalogue, "Pol_" + name + "_9001" for a floor-zone construction of a room.
template <class Out>
void writeKonstrAttributes(Out& aOut, TOgragKonstr& aKonstr, std::string_view aPrefix, std::string_view aSuffix)
{
    // The longest name with the longest prefix and suffix fits easily.
    char name[96];
    // Composes a name in the one shared buffer and answers a pointer to it: prefix "Pol_", name
    // "Ru" and suffix "_9002" give "Pol_Ru_9002". The next call overwrites the text, so a
    // statement may use only one composed name. Nothing checks the length; Cyrillic letters take
    // two bytes in UTF-8, so "ПлощадьФактическая" with that prefix and suffix needs 46 of the 96
    // bytes, terminator included.
    const auto named = [&](std::string_view aName) {
        char* end = std::copy(aPrefix.begin(), aPrefix.end(), name);
        end = std::copy(aName.begin(), aName.end(), end);
        end = std::copy(aSuffix.begin(), aSuffix.end(), end);
        *end = '\0';
        return static_cast<const char*>(name);
    };
    aOut.Attribute(named("nOgr"), aKonstr.nOgr);
    aOut.Attribute(named("Name"), aKonstr.Name);
    aOut.Attribute(named("Ro"), aKonstr.Ro());
    aOut.Attribute(named("Ru"), aKonstr.Ru);
    aOut.Attribute(named("Dlina"), aKonstr.Dlina);
    aOut.Attribute(named("Visota"), aKonstr.Visota);
    aOut.Attribute(named("Koment"), aKonstr.Comment);
    aOut.Attribute(named("Tau"), aKonstr.Tau);
    aOut.Attribute(named("K"), aKonstr.K);
    aOut.Attribute(named("Vpr"), aKonstr.Vpr);
    aOut.Attribute(named("PotB"), aKonstr.PotB);
    aOut.Attribute(named("Используется"), aKonstr.Используется);
    aOut.Attribute(named("ПлощадьРабочая"), aKonstr.ПлощадьРабочая);
    aOut.Attribute(named("ПлощадьФактическая"), aKonstr.ПлощадьФактическая);
    // The attribute has always been spelt "RoНомир".
    aOut.Attribute(named("RoНомир"), aKonstr.RoНормир());
    aOut.Attribute(named("RoФакт"), aKonstr.RoФакт);
}

// Picks a zone by its number, counted from 1. The answer is null for a zone the record does not
// hold as well as for a number outside 1 to 4, so the caller has to test it.
TOgragdenie* zone(const TPolRec& aPolRec, int aNumber)
{
    switch (aNumber) {
    case 1: return aPolRec.Zone1;
    case 2: return aPolRec.Zone2;
    case 3: return aPolRec.Zone3;
    case 4: return aPolRec.Zone4;
    default: return nullptr;
    }
}

// Writes the calculation conditions as attributes of "Layers" and the layers as its children. The
// element is written even for an empty list; writeDataOgr does its own test before calling,
// SaveLayersToXML does not.
template <class Out> void writeLayers(Out& aOut, TLayersB& aLayers)
{
    aOut.Start("Layers");
    aOut.Attribute("pomVlaj", aLayers.ТипПомещДляВлажн);
    aOut.Attribute("tipzdan", aLayers.ТипЗданияСтр);
    aOut.Attribute("ИмяОграждения", aLayers.ИмяОграждения());
    aOut.Attribute("otnvlapom", aLayers.ОтноситВлажнПомещ);
    aOut.Attribute("tempRoom", aLayers.ТемперВнутр);
    aOut.Attribute("tempOut", aLayers.ТемперНар);
    aOut.Attribute("Av", aLayers.АлфаВнутр());
    aOut.Attribute("An", aLayers.АлфаНар());
    aOut.Attribute("tOtPer", aLayers.ТемпОтопитПериод);
    aOut.Attribute("OtPerSut", aLayers.ОтопитПериод);
    aOut.Attribute("tC", aLayers.ТемперСмежного);
    aOut.Attribute("КоэфОднородн", aLayers.КоэфОднородн());
    // No index is written with a layer, so the order of the "sl" elements is the only record of
    // the order of the layers. They must go out in list order.
    for (int i = 0; i < aLayers.Count(); ++i) {
        const TLayer* layer = aLayers.Items(i);
        aOut.Start("sl");
        aOut.Attribute("slName", layer->Наименование);
        aOut.Attribute("slLamda", layer->Теплопроводность);
        aOut.Attribute("slTols", layer->Толщина);
        aOut.End();
    }
    aOut.End();
}

// Adds the constructions straight to the element that is open at the moment, without a container
// of its own: writeProject opens "dataOGR" around the call, a caller of SaveDataOgrToXML passes
// the node to fill.
template <class Out> void writeDataOgr(Out& aOut, TAllOgragKonstr& aAllOgragKonstr)
{
    for (int i = 0; i < aAllOgragKonstr.Count(); ++i) {
        // An empty slot of the list is skipped and leaves no trace in the document, so positions
        // in the file can differ from positions in the list. The number in "nOgr" identifies a
        // construction, not its place.
        TOgragKonstr* konstr = aAllOgragKonstr.Items(i);
        if (!konstr)
            continue;
        // Each construction is an element of the namespace "OGR", declared on it first.
        aOut.Start("OGR");
        aOut.Attribute("xmlns", "OGR");
        writeKonstrAttributes(aOut, *konstr, {}, {});
        // A construction with an empty layer list is written like one without any list: there is
        // no "Layers" element, and the conditions held in the empty list are not saved.
        if (konstr->FLayers() && konstr->FLayers()->Count() > 0)
            writeLayers(aOut, *konstr->FLayers());
        aOut.End();
    }
}

// Adds the floor on ground as attributes of the room element already open; it starts no element
// itself. With all four zones and their constructions that is 7 + 4 × 16 + 4 × 3 = 83 attributes,
// which with the room's own 20 makes 103, well below kMaxElementAttributes.
template <class Out> void writePolRec(Out& aOut, TPomeshenie& aPomeshenie)
{
    const TPolRec* polRec = aPomeshenie.PolRec();
    // Without a first zone the room has no floor on ground in the file at all.
    if (!polRec || !polRec->Zone1)
        return;
    aOut.Attribute("PolA", polRec->a);
    aOut.Attribute("PolB", polRec->b);
    aOut.Attribute("PolTip", polRec->Tip);
    aOut.Attribute("PolUtepl", polRec->Utepl);
    aOut.Attribute("PolKonstr", polRec->Konstr);
    aOut.Attribute("PolUtSloiTol", polRec->UtSloiTol);
    aOut.Attribute("PolKtepl", polRec->Ktepl);
    // Runs parallel to kPolZoneNumbers: the suffix at index z must spell the number at index z, or
    // a construction would be stored under another zone's names.
    static constexpr const char* kSuffixes[] = {"_9001", "_9002", "_9003", "_9004"};
    for (std::size_t z = 0; z < kPolZoneNumbers.size(); ++z) {
        // The constructions are looked up by number in the room's own list, not in the project's
        // catalogue. When a number is not found, its whole group of sixteen attributes is left
        // out.
        if (TOgragKonstr* konstr = polRec->PolOgragKonstr()->SeekOgrN(kPolZoneNumbers[z]))
            writeKonstrAttributes(aOut, *konstr, "Pol_", kSuffixes[z]);
    }
    static constexpr std::array<std::array<const char*, 3>, 4> kZoneNames = {{
        {"PolZone1A", "PolZone1B", "PolZone1Ro"},
        {"PolZone2A", "PolZone2B", "PolZone2Ro"},
        {"PolZone3A", "PolZone3B", "PolZone3Ro"},
        {"PolZone4A", "PolZone4B", "PolZone4Ro"},
    }};
    // Zones are counted from 1 and the name table from 0: k = 3 takes row 2, "PolZone3A" and its
    // neighbours. Zone 1 is known to exist from the test at the top; a gap among the others is
    // passed over without ending the loop.
    for (int k = 1; k <= 4; ++k) {
        TOgragdenie* zoneEnclosure = zone(*polRec, k);
        if (!zoneEnclosure)
            continue;
        const auto& names = kZoneNames[static_cast<std::size_t>(k - 1)];
        aOut.Attribute(names[0], zoneEnclosure->RazmerA);
        aOut.Attribute(names[1], zoneEnclosure->RazmerB);
        // A zone without a construction still gets its third attribute, with 0, so the sizes and
        // the resistance attribute of a present zone appear together.
        if (const TOgragKonstr* konstr = zoneEnclosure->OgragKonstr())
            aOut.Attribute(names[2], konstr->Ro());
        else
            aOut.Attribute(names[2], 0);
    }
}

// Writes an enclosure and, by calling itself, its openings as "Ogragdenie" elements nested inside
// it. A wall with two openings becomes one element with two children of the same name, so nesting
// alone tells an opening from an enclosure of the room. The depth follows the model; no limit is
// applied here.
template <class Out> void writeOgragdenie(Out& aOut, TOgragdenie& aOgragdenie)
{
    aOut.Start("Ogragdenie");
    // Just the construction's number is stored with an enclosure. The values of the construction
    // are not repeated here, so an element copied on its own does not carry them.
    aOut.Attribute("n", aOgragdenie.nOgr());
    aOut.Attribute("A", aOgragdenie.RazmerA);
    aOut.Attribute("B", aOgragdenie.RazmerB);
    // The attribute has always been spelt "Orintir", like the property.
    aOut.Attribute("Orintir", aOgragdenie.Orintir());
    aOut.Attribute("PopKoef", aOgragdenie.PopKoef);
    aOut.Attribute("Check", aOgragdenie.Check);
    for (TOgragdenie* opening : aOgragdenie.Проемы())
        writeOgragdenie(aOut, *opening);
    aOut.End();
}

// Writes a room in two stages: first everything held in attributes, the floor on ground included,
// then the enclosures as child elements.
template <class Out> void writePomeshenie(Out& aOut, TPomeshenie& aPomeshenie)
{
    aOut.Start("Pomeshenie");
    aOut.Attribute("n", aPomeshenie.Nomer());
    aOut.Attribute("Name", aPomeshenie.name());
    aOut.Attribute("Temper", aPomeshenie.Temper);
    aOut.Attribute("Plosh", aPomeshenie.PloshPola);
    aOut.Attribute("Davl", aPomeshenie.Davl);
    aOut.Attribute("TipN", aPomeshenie.TipN());
    aOut.Attribute("TipName", aPomeshenie.TypeName());
    aOut.Attribute("KVit", aPomeshenie.KVit);
    aOut.Attribute("ObNeKomVozd", aPomeshenie.ObNeKomVozd);
    aOut.Attribute("Visota", aPomeshenie.Visota);
    aOut.Attribute("KPrit", aPomeshenie.KPrit);
    aOut.Attribute("Check", aPomeshenie.Check());
    aOut.Attribute("UchetTeplopost", aPomeshenie.UchetTeplopostPola);
    aOut.Attribute("TeplopostAdditional", aPomeshenie.TeplopostAdditional);
    aOut.Attribute("PoteriAdditional", aPomeshenie.PoteriAdditional);
    aOut.Attribute("NumberWorkHoursWeek", aPomeshenie.ЧислоРабЧасовНеделю);
    // The attribute has always been spelt "ТипДляЭенргопаспорта", like the property.
    aOut.Attribute("ТипДляЭенргопаспорта", aPomeshenie.ТипДляЭенргопаспорта);
    aOut.Attribute("НомерСекции", aPomeshenie.НомерСекции);
    // Rates per hour have no unit written: files of every version read them so.
    if (aPomeshenie.EdPrit != TЕдиницаВоздуха::ВЧас)
        aOut.Attribute("EdPrit", static_cast<int>(aPomeshenie.EdPrit));
    // The two units are tested separately, so a room may carry one attribute without the other.
    // What is stored is the number of the enumerator: renumbering TЕдиницаВоздуха would change the
    // meaning of existing files.
    if (aPomeshenie.EdVit != TЕдиницаВоздуха::ВЧас)
        aOut.Attribute("EdVit", static_cast<int>(aPomeshenie.EdVit));
    // Must stay ahead of the enclosures: it adds attributes to the room's start tag, and a
    // forward-only text stream cannot return to that tag once a child element has begun.
    writePolRec(aOut, aPomeshenie);
    for (TOgragdenie* enclosure : aPomeshenie.Ограждения())
        writeOgragdenie(aOut, *enclosure);
    aOut.End();
}

// Writes a floor with its rooms and, through them, their enclosures and openings. The project
// document and SaveEtajToXML share this description, so a floor saved alone has the same form as
// in a file.
template <class Out> void writeEtaj(Out& aOut, TEtaj& aEtaj)
{
    aOut.Start("Etaj");
    aOut.Attribute("n", aEtaj.Number());
    aOut.Attribute("Otm", aEtaj.Otmetka());
    aOut.Attribute("Kom", aEtaj.Comment);
    aOut.Attribute("Hight", aEtaj.Height);
    for (TPomeshenie* room : aEtaj.Помещения())
        writePomeshenie(aOut, *room);
    aOut.End();
}

// Like writeDataOgr, fills the element already open and skips empty entries; the surrounding
// "СекцияЗдания" comes from the caller.
template <class Out> void writeSections(Out& aOut, TСекцияЗданияЛист& aСекцияЗданияЛист)
{
    for (const auto& section : aСекцияЗданияЛист.Лист) {
        if (!section)
            continue;
        aOut.Start("Секция");
        aOut.Attribute("Номер", section->Номер);
        aOut.Attribute("Высота", section->Высота);
        aOut.Attribute("Примечание", section->Примечание);
        aOut.End();
    }
}

// The element "Zorvan" with everything below it; the project's file date is today.
template <class Out> void writeProject(Out& aOut, TZorvan_Obj& aProject, int aVersion)
{
    aOut.Start("Zorvan");
    // One format string serves both dates and is itself stored as "df", so the document tells how
    // its dates are written. The three uses have to stay together.
    const QString dateFormat = TKlimatDataList::WritableShortDateFormat();
    aOut.Attribute("ver", aVersion);
    aOut.Attribute("df", dateFormat);
    // Because of this date, an unchanged project gives different bytes when it is written on
    // another day.
    aOut.Attribute("filedate", QDate::currentDate().toString(dateFormat));
    aOut.Attribute("projectdate", aProject.CreateTime.date().toString(dateFormat));
    aOut.Attribute("author", aProject.Author);
    aOut.Attribute("NotInfit", false);
    aOut.Attribute("PolOtm", aProject.ОтметкаПола1этажа);
    aOut.Attribute("S_1m_pola", aProject.S_1m_pola);
    aOut.Attribute("TipMestnBtn", aProject.TipMestnBtn());
    aOut.Attribute("TipovPr", aProject.ТиповойПроект);
    aOut.Attribute("VisCher", aProject.ВысотаДоВытяжнойШахтыМаксимальная);
    aOut.Attribute("ТолщинаПерекрытия", aProject.ТолщинаПерекрытия);
    aOut.Attribute("VisZdan", aProject.ВысотаЗданияСтроительная());
    aOut.Attribute("SredTZdan", aProject.SredTZdan());
    aOut.Attribute("KolPomZdan", aProject.KolPomZdan());
    aOut.Attribute("SNiP", aProject.НормыСтраны);
    aOut.Attribute("ActiveControlName", aProject.FActiveControlName);
    aOut.Attribute("ActivePageIndex", aProject.FActivePageIndex);
    aOut.Attribute("AllTreeViewSelectIndex", aProject.FAllTreeViewSelectIndex);
    aOut.Attribute("AddressZastroiki", aProject.АдресЗастройки);
    // This is the list's own counter field, not the number of elements written under "dataOGR";
    // the two need not agree, as empty entries are skipped there.
    aOut.Attribute("NOgrCount", aProject.AllOgragKonstr()->NOgrCount);

    // Only these climate values travel with the project, under these names.
    const TFullKlimData& klimat = *aProject.FullKlimData();
    aOut.Attribute("MestoGrd", klimat.НаселенныйПункт);
    aOut.Attribute("Pbar", klimat.БарометрическоеДавление);
    aOut.Attribute("TnB", klimat.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092);
    aOut.Attribute("TnB098", klimat.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098);
    aOut.Attribute("VetrB", klimat.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь);
    aOut.Attribute("Period", klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8);
    aOut.Attribute("T_Period", klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8);
    aOut.Attribute("Period0", klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0);
    aOut.Attribute("T_Period0", klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0);
    aOut.Attribute("Period10", klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10);
    aOut.Attribute("T_Period10", klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10);
    aOut.Attribute("OtNVlag_Zima", klimat.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца);
    aOut.Attribute("OtNVlag_Leto", klimat.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца);
    aOut.Attribute("TnLeto", klimat.ЛетоТемператураВоздухаОбеспеченностью099);
    aOut.Attribute("Komentar", klimat.Коментарии);
    // The setting is stored as its text, not as its index, and so is the next one. Changing the
    // wording these conversions give therefore changes the file format.
    aOut.Attribute("Обеспеченность", TKlimatUtill::ОбеспеченностьСтрока(aProject.ОбеспеченностьIndx));
    aOut.Attribute("ТемперОпределОтопитПериода",
        TKlimatUtill::ТемперОпределОтопитПериодаСтрока(aProject.ТемператураОтопительПериодаIndx));

    // The container is written even when there are no constructions; the same holds for "data"
    // without floors.
    aOut.Start("dataOGR");
    writeDataOgr(aOut, *aProject.AllOgragKonstr());
    aOut.End();

    aOut.Start("data");
    for (TEtaj* etaj : aProject.Этажи())
        writeEtaj(aOut, *etaj);
    aOut.End();

    // The element is opened whether or not the project has a record; the pointer handed on may be
    // null.
    aOut.Start("ЭнергоПаспорт");
    zorvan::storage::WritePassportRecord(aOut, aProject.ДанныеЭнергоПаспорта.get());
    aOut.End();

    aOut.Start("СекцияЗдания");
    writeSections(aOut, *aProject.СекцияЗданияЛист());
    aOut.End();

    // The SNiP passport, once the project has one; older programs skip the element.
    if (auto* pasp = dynamic_cast<TZorvan_Enrgo_Pasp*>(aProject.Zorvan_Enrgo_Pasp.get()))
        aOut.Nodes([pasp](pugi::xml_node& aNode) { SaveEnergoPaspElement(aNode, *pasp); });
    // Closes "Zorvan" only. The root "KELMAR" belongs to the caller: writeDocument opens and ends
    // it, while SaveToXML creates it as the node the output starts from.
    aOut.End();
}

// The whole document, declaration first, into a document writer.
void writeDocument(zorvan::xml::DocumentWriter& aWriter, TZorvan_Obj& aProject, int aVersion)
{
    // The element output and the direct calls below share one writer, so their order is the order
    // of the text: the declaration has to precede the root element, and Finish has to follow its
    // end.
    StreamOut out(aWriter);
    aWriter.Declaration();
    out.Start("KELMAR");
    writeProject(out, aProject, aVersion);
    out.End();
    aWriter.Finish();
}

} // namespace

QByteArray TProjectStorage::SaveToBytes()
{
    if (!FData)
        throw EZorvanException(QStringLiteral("Нет проекта для сохранения."));
    // Set before writing because it becomes the "ver" attribute. A project read from an older
    // version is therefore saved in the current one, and Ver() changes with it.
    FVer = kCurrentVersion;
    // The document goes into the compressor as it is written, a piece at a time.
    zorvan::ZlibCompressor compressor(zorvan::CompressionLevel::Fastest);
    // The callback captures nothing and gets the compressor back through the untyped pointer
    // passed beside it. The compressor is declared before the writer and so outlives it.
    zorvan::xml::DocumentWriter writer(
        [](void* aCompressor, const char* aData, std::size_t aSize) {
            // The cast must name the very type whose address is passed below; the compiler cannot
            // check it through the void pointer.
            static_cast<zorvan::ZlibCompressor*>(aCompressor)->Write(aData, static_cast<qsizetype>(aSize));
        },
        &compressor);
    writeDocument(writer, *FData, FVer);
    // Ends the compressed stream, so it may run only after writeDocument has finished the writer
    // and no more pieces can arrive.
    return compressor.Finish();
}

QByteArray TProjectStorage::SaveToText()
{
    if (!FData)
        throw EZorvanException(QStringLiteral("Нет проекта для сохранения."));
    FVer = kCurrentVersion;
    // Made without a callback, the writer keeps the text itself, and Take hands it over once
    // writeDocument has finished it.
    zorvan::xml::DocumentWriter writer;
    writeDocument(writer, *FData, FVer);
    return writer.Take();
}

// Works on the project passed in, not on the storage's own, so it does not need FData; FVer is
// still changed.
void TProjectStorage::SaveToXML(TZorvan_Obj& aProject, pugi::xml_document& aDocument)
{
    FVer = kCurrentVersion;
    // Discards whatever the document held; node handles the caller still has into it are no longer
    // valid afterwards.
    aDocument.reset();
    zorvan::xml::AddDeclaration(aDocument);
    // Output starts inside "KELMAR", so no matching End is needed for the root here.
    NodeOut out(aDocument.append_child("KELMAR"));
    writeProject(out, aProject, FVer);
}

// Adds the "OGR" elements directly below aNode; the caller supplies a "dataOGR" element if it
// wants one.
void TProjectStorage::SaveDataOgrToXML(pugi::xml_node& aNode, TAllOgragKonstr& aAllOgragKonstr)
{
    NodeOut out(aNode);
    writeDataOgr(out, aAllOgragKonstr);
}

void TProjectStorage::SaveLayersToXML(pugi::xml_node& aNode, TLayersB& aLayers)
{
    NodeOut out(aNode);
    writeLayers(out, aLayers);
}

void TProjectStorage::SaveEtajToXML(pugi::xml_node& aNode, TEtaj& aEtaj)
{
    NodeOut out(aNode);
    writeEtaj(out, aEtaj);
}

void TProjectStorage::SavePomeshenieToXML(pugi::xml_node& aNode, TPomeshenie& aPomeshenie)
{
    NodeOut out(aNode);
    writePomeshenie(out, aPomeshenie);
}

void TProjectStorage::SaveOgragdenieToXML(pugi::xml_node& aNode, TOgragdenie& aOgragdenie)
{
    NodeOut out(aNode);
    writeOgragdenie(out, aOgragdenie);
}

// Adds the "Секция" elements directly below aNode, without the "СекцияЗдания" element that
// surrounds them in a project file.
void TProjectStorage::SaveСекцииЗданияToXML(pugi::xml_node& aNode, TСекцияЗданияЛист& aСекцияЗданияЛист)
{
    NodeOut out(aNode);
    writeSections(out, aСекцияЗданияЛист);
}
