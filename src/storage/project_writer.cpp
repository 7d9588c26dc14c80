// Writing the project document: every element and attribute in the order the format
// has always had, numbers in its text forms (see platform/xml.h).
#include <QDate>

#include <array>

#include "climate/climate_texts.h"
#include "climate/settlement_list.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/passport_data.h"
#include "model/sections.h"
#include "passport_snip/energo_pasp.h"
#include "passport_snip/passport_xml.h"
#include "storage/project_storage.h"

using zorvan::xml::SetAttribute;

namespace {

// The construction numbers of a room's own floor-zone constructions, zone 1 to 4.
constexpr std::array<int, 4> kPolZoneNumbers = {9001, 9002, 9003, 9004};

// The sixteen values of a construction, under prefix + name + suffix: plain names in
// the catalogue, "Pol_" + name + "_9001" for a floor-zone construction of a room.
void setKonstrAttributes(
    pugi::xml_node& aNode, TOgragKonstr& aKonstr, const QByteArray& aPrefix, const QByteArray& aSuffix)
{
    const auto name = [&aPrefix, &aSuffix](const char* aName) { return aPrefix + aName + aSuffix; };
    SetAttribute(aNode, name("nOgr").constData(), aKonstr.nOgr);
    SetAttribute(aNode, name("Name").constData(), aKonstr.Name);
    SetAttribute(aNode, name("Ro").constData(), aKonstr.Ro());
    SetAttribute(aNode, name("Ru").constData(), aKonstr.Ru);
    SetAttribute(aNode, name("Dlina").constData(), aKonstr.Dlina);
    SetAttribute(aNode, name("Visota").constData(), aKonstr.Visota);
    SetAttribute(aNode, name("Koment").constData(), aKonstr.Comment);
    SetAttribute(aNode, name("Tau").constData(), aKonstr.Tau);
    SetAttribute(aNode, name("K").constData(), aKonstr.K);
    SetAttribute(aNode, name("Vpr").constData(), aKonstr.Vpr);
    SetAttribute(aNode, name("PotB").constData(), aKonstr.PotB);
    SetAttribute(aNode, name("Используется").constData(), aKonstr.Используется);
    SetAttribute(aNode, name("ПлощадьРабочая").constData(), aKonstr.ПлощадьРабочая);
    SetAttribute(aNode, name("ПлощадьФактическая").constData(), aKonstr.ПлощадьФактическая);
    // The attribute has always been spelt "RoНомир".
    SetAttribute(aNode, name("RoНомир").constData(), aKonstr.RoНормир());
    SetAttribute(aNode, name("RoФакт").constData(), aKonstr.RoФакт);
}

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

} // namespace

QByteArray TProjectStorage::SaveToBytes()
{
    if (!FData)
        throw EZorvanException(QStringLiteral("Нет проекта для сохранения."));
    pugi::xml_document document;
    SaveToXML(*FData, document);
    return zorvan::ZlibCompress(zorvan::xml::SaveDocument(document), TCompressionLevel::Fastest);
}

void TProjectStorage::SaveToXML(TZorvan_Obj& aProject, pugi::xml_document& aDocument)
{
    FVer = kCurrentVersion;
    aDocument.reset();
    zorvan::xml::AddDeclaration(aDocument);
    pugi::xml_node zorvan = aDocument.append_child("KELMAR").append_child("Zorvan");

    const QString dateFormat = TKlimatDataList::WritableShortDateFormat();
    SetAttribute(zorvan, "ver", FVer);
    SetAttribute(zorvan, "df", dateFormat);
    SetAttribute(zorvan, "filedate", QDate::currentDate().toString(dateFormat));
    SetAttribute(zorvan, "projectdate", aProject.CreateTime.date().toString(dateFormat));
    SetAttribute(zorvan, "author", aProject.Author);
    SetAttribute(zorvan, "NotInfit", false);
    SetAttribute(zorvan, "PolOtm", aProject.ОтметкаПола1этажа);
    SetAttribute(zorvan, "S_1m_pola", aProject.S_1m_pola);
    SetAttribute(zorvan, "TipMestnBtn", aProject.TipMestnBtn());
    SetAttribute(zorvan, "TipovPr", aProject.ТиповойПроект);
    SetAttribute(zorvan, "VisCher", aProject.ВысотаДоВытяжнойШахтыМаксимальная);
    SetAttribute(zorvan, "ТолщинаПерекрытия", aProject.ТолщинаПерекрытия);
    SetAttribute(zorvan, "VisZdan", aProject.ВысотаЗданияСтроительная());
    SetAttribute(zorvan, "SredTZdan", aProject.SredTZdan());
    SetAttribute(zorvan, "KolPomZdan", aProject.KolPomZdan());
    SetAttribute(zorvan, "SNiP", aProject.НормыСтраны);
    SetAttribute(zorvan, "ActiveControlName", aProject.FActiveControlName);
    SetAttribute(zorvan, "ActivePageIndex", aProject.FActivePageIndex);
    SetAttribute(zorvan, "AllTreeViewSelectIndex", aProject.FAllTreeViewSelectIndex);
    SetAttribute(zorvan, "AddressZastroiki", aProject.АдресЗастройки);
    SetAttribute(zorvan, "NOgrCount", aProject.AllOgragKonstr()->NOgrCount);

    // Only these climate values travel with the project, under these names.
    const TFullKlimData& klimat = *aProject.FullKlimData();
    SetAttribute(zorvan, "MestoGrd", klimat.НаселенныйПункт);
    SetAttribute(zorvan, "Pbar", klimat.БарометрическоеДавление);
    SetAttribute(zorvan, "TnB", klimat.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092);
    SetAttribute(zorvan, "TnB098", klimat.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098);
    SetAttribute(zorvan, "VetrB", klimat.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь);
    SetAttribute(zorvan, "Period", klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8);
    SetAttribute(zorvan, "T_Period", klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8);
    SetAttribute(zorvan, "Period0", klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0);
    SetAttribute(zorvan, "T_Period0", klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0);
    SetAttribute(zorvan, "Period10", klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10);
    SetAttribute(zorvan, "T_Period10", klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10);
    SetAttribute(
        zorvan, "OtNVlag_Zima", klimat.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца);
    SetAttribute(zorvan, "OtNVlag_Leto", klimat.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца);
    SetAttribute(zorvan, "TnLeto", klimat.ЛетоТемператураВоздухаОбеспеченностью099);
    SetAttribute(zorvan, "Komentar", klimat.Коментарии);
    SetAttribute(zorvan, "Обеспеченность", TKlimatUtill::ОбеспеченностьСтрока(aProject.ОбеспеченностьIndx));
    SetAttribute(zorvan, "ТемперОпределОтопитПериода",
        TKlimatUtill::ТемперОпределОтопитПериодаСтрока(aProject.ТемператураОтопительПериодаIndx));

    pugi::xml_node dataOgr = zorvan.append_child("dataOGR");
    SaveDataOgrToXML(dataOgr, *aProject.AllOgragKonstr());

    pugi::xml_node data = zorvan.append_child("data");
    for (TEtaj* etaj : aProject.Этажи())
        SaveEtajToXML(data, *etaj);

    pugi::xml_node passport = zorvan.append_child("ЭнергоПаспорт");
    SaveДанныеЭнергоПаспортаToXML(passport, aProject.ДанныеЭнергоПаспорта.get());

    pugi::xml_node sections = zorvan.append_child("СекцияЗдания");
    SaveСекцииЗданияToXML(sections, *aProject.СекцияЗданияЛист());

    // The SNiP passport, once the project has one; older programs skip the element.
    if (auto* pasp = dynamic_cast<TZorvan_Enrgo_Pasp*>(aProject.Zorvan_Enrgo_Pasp.get()))
        SaveEnergoPaspElement(zorvan, *pasp);
}

void TProjectStorage::SaveDataOgrToXML(pugi::xml_node& aNode, TAllOgragKonstr& aAllOgragKonstr)
{
    for (int i = 0; i < aAllOgragKonstr.Count(); ++i) {
        TOgragKonstr* konstr = aAllOgragKonstr.Items(i);
        if (!konstr)
            continue;
        // Each construction is an element of the namespace "OGR", declared on it first.
        pugi::xml_node ogr = aNode.append_child("OGR");
        SetAttribute(ogr, "xmlns", "OGR");
        setKonstrAttributes(ogr, *konstr, {}, {});
        if (konstr->FLayers() && konstr->FLayers()->Count() > 0)
            SaveLayersToXML(ogr, *konstr->FLayers());
    }
}

void TProjectStorage::SaveLayersToXML(pugi::xml_node& aNode, TLayersB& aLayers)
{
    pugi::xml_node layers = aNode.append_child("Layers");
    SetAttribute(layers, "pomVlaj", aLayers.ТипПомещДляВлажн);
    SetAttribute(layers, "tipzdan", aLayers.ТипЗданияСтр);
    SetAttribute(layers, "ИмяОграждения", aLayers.ИмяОграждения());
    SetAttribute(layers, "otnvlapom", aLayers.ОтноситВлажнПомещ);
    SetAttribute(layers, "tempRoom", aLayers.ТемперВнутр);
    SetAttribute(layers, "tempOut", aLayers.ТемперНар);
    SetAttribute(layers, "Av", aLayers.АлфаВнутр());
    SetAttribute(layers, "An", aLayers.АлфаНар());
    SetAttribute(layers, "tOtPer", aLayers.ТемпОтопитПериод);
    SetAttribute(layers, "OtPerSut", aLayers.ОтопитПериод);
    SetAttribute(layers, "tC", aLayers.ТемперСмежного);
    SetAttribute(layers, "КоэфОднородн", aLayers.КоэфОднородн());
    for (int i = 0; i < aLayers.Count(); ++i) {
        const TLayer* layer = aLayers.Items(i);
        pugi::xml_node sl = layers.append_child("sl");
        SetAttribute(sl, "slName", layer->Наименование);
        SetAttribute(sl, "slLamda", layer->Теплопроводность);
        SetAttribute(sl, "slTols", layer->Толщина);
    }
}

void TProjectStorage::SaveEtajToXML(pugi::xml_node& aNode, TEtaj& aEtaj)
{
    pugi::xml_node etaj = aNode.append_child("Etaj");
    SetAttribute(etaj, "n", aEtaj.Number());
    SetAttribute(etaj, "Otm", aEtaj.Otmetka());
    SetAttribute(etaj, "Kom", aEtaj.Comment);
    SetAttribute(etaj, "Hight", aEtaj.Height);
    for (TPomeshenie* room : aEtaj.Помещения())
        SavePomeshenieToXML(etaj, *room);
}

void TProjectStorage::SavePomeshenieToXML(pugi::xml_node& aNode, TPomeshenie& aPomeshenie)
{
    pugi::xml_node room = aNode.append_child("Pomeshenie");
    SetAttribute(room, "n", aPomeshenie.Nomer());
    SetAttribute(room, "Name", aPomeshenie.name());
    SetAttribute(room, "Temper", aPomeshenie.Temper);
    SetAttribute(room, "Plosh", aPomeshenie.PloshPola);
    SetAttribute(room, "Davl", aPomeshenie.Davl);
    SetAttribute(room, "TipN", aPomeshenie.TipN());
    SetAttribute(room, "TipName", aPomeshenie.TypeName());
    SetAttribute(room, "KVit", aPomeshenie.KVit);
    SetAttribute(room, "ObNeKomVozd", aPomeshenie.ObNeKomVozd);
    SetAttribute(room, "Visota", aPomeshenie.Visota);
    SetAttribute(room, "KPrit", aPomeshenie.KPrit);
    SetAttribute(room, "Check", aPomeshenie.Check());
    SetAttribute(room, "UchetTeplopost", aPomeshenie.UchetTeplopostPola);
    SetAttribute(room, "TeplopostAdditional", aPomeshenie.TeplopostAdditional);
    SetAttribute(room, "PoteriAdditional", aPomeshenie.PoteriAdditional);
    SetAttribute(room, "NumberWorkHoursWeek", aPomeshenie.ЧислоРабЧасовНеделю);
    // The attribute has always been spelt "ТипДляЭенргопаспорта", like the property.
    SetAttribute(room, "ТипДляЭенргопаспорта", aPomeshenie.ТипДляЭенргопаспорта);
    SetAttribute(room, "НомерСекции", aPomeshenie.НомерСекции);
    savePolRec(room, aPomeshenie);
    for (TOgragdenie* enclosure : aPomeshenie.Ограждения())
        SaveOgragdenieToXML(room, *enclosure);
}

void TProjectStorage::savePolRec(pugi::xml_node& aNode, TPomeshenie& aPomeshenie)
{
    const TPolRec* polRec = aPomeshenie.PolRec();
    // Without a first zone the room has no floor on ground in the file at all.
    if (!polRec || !polRec->Zone1)
        return;
    SetAttribute(aNode, "PolA", polRec->a);
    SetAttribute(aNode, "PolB", polRec->b);
    SetAttribute(aNode, "PolTip", polRec->Tip);
    SetAttribute(aNode, "PolUtepl", polRec->Utepl);
    SetAttribute(aNode, "PolKonstr", polRec->Konstr);
    SetAttribute(aNode, "PolUtSloiTol", polRec->UtSloiTol);
    SetAttribute(aNode, "PolKtepl", polRec->Ktepl);
    for (int number : kPolZoneNumbers) {
        if (TOgragKonstr* konstr = polRec->PolOgragKonstr()->SeekOgrN(number))
            setKonstrAttributes(aNode, *konstr, QByteArrayLiteral("Pol_"), "_" + QByteArray::number(number));
    }
    for (int k = 1; k <= 4; ++k) {
        TOgragdenie* zoneEnclosure = zone(*polRec, k);
        if (!zoneEnclosure)
            continue;
        const QByteArray prefix = "PolZone" + QByteArray::number(k);
        SetAttribute(aNode, (prefix + "A").constData(), zoneEnclosure->RazmerA);
        SetAttribute(aNode, (prefix + "B").constData(), zoneEnclosure->RazmerB);
        if (const TOgragKonstr* konstr = zoneEnclosure->OgragKonstr())
            SetAttribute(aNode, (prefix + "Ro").constData(), konstr->Ro());
        else
            SetAttribute(aNode, (prefix + "Ro").constData(), 0);
    }
}

void TProjectStorage::SaveOgragdenieToXML(pugi::xml_node& aNode, TOgragdenie& aOgragdenie)
{
    pugi::xml_node enclosure = aNode.append_child("Ogragdenie");
    SetAttribute(enclosure, "n", aOgragdenie.nOgr());
    SetAttribute(enclosure, "A", aOgragdenie.RazmerA);
    SetAttribute(enclosure, "B", aOgragdenie.RazmerB);
    // The attribute has always been spelt "Orintir", like the property.
    SetAttribute(enclosure, "Orintir", aOgragdenie.Orintir());
    SetAttribute(enclosure, "PopKoef", aOgragdenie.PopKoef);
    SetAttribute(enclosure, "Check", aOgragdenie.Check);
    for (TOgragdenie* opening : aOgragdenie.Проемы())
        SaveOgragdenieToXML(enclosure, *opening);
}

void TProjectStorage::SaveСекцииЗданияToXML(pugi::xml_node& aNode, TСекцияЗданияЛист& aСекцияЗданияЛист)
{
    for (const auto& section : aСекцияЗданияЛист.Лист) {
        if (!section)
            continue;
        pugi::xml_node node = aNode.append_child("Секция");
        SetAttribute(node, "Номер", section->Номер);
        SetAttribute(node, "Высота", section->Высота);
        SetAttribute(node, "Примечание", section->Примечание);
    }
}
