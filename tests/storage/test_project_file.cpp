// The project file: a hand-made project opens with every value in place and is written
// back byte for byte; the older versions of the format open with their differences; a
// file that cannot be read and a save that cannot be written never cost the user the
// project or the file they had.
#include <QDate>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/passport_data.h"
#include "platform/system_user.h"
#include "platform/xml.h"
#include "project_file_support.h"
#include "support/address_limit.h"
#include "support/building_fixture.h"
#include "support/small_disk.h"

namespace {

using namespace zorvan::test;
using zorvan::ZlibCompress;

// The protocol line is compared as a whole, markup included, so a changed tag or space in the
// program's message fails the tests that open a project.
const QString kSuccess
    = QStringLiteral("<b>Успешно!</b><br /><hr /><br /><img src=\"info\" align=\"middle\"/> Файл загружен!");
// A failed load puts this same general line in the protocol whatever went wrong. The particular
// reason travels in the exception, which is why the tests below check the two separately.
const QString kFailure
    = QStringLiteral("<b>Ошибка!</b><br /><hr /><br /><img src=\"info\" align=\"middle\"/> Не удалось загрузить файл");

// Gives the uncompressed text of the fixture. An absent file is expected to show up as an empty
// array, which SetUp of the fixture below turns into a clear failure.
QByteArray GoldenXml()
{
    return ReadAll(FixturePath(QStringLiteral("project_golden.xml")));
}

// A project document around the given "Zorvan" attributes and children.
QByteArray Document(const QByteArray& zorvanAttributes, const QByteArray& children = {})
{
    // The attributes and children are pasted in as they are, so callers must pass text that is
    // already escaped. Whatever they leave out is truly absent from the document, which is how the
    // tests reach the reader's defaults. An empty first argument gives a file without a version.
    return "<?xml version=\"1.0\"?><KELMAR><Zorvan " + zorvanAttributes + ">" + children + "</Zorvan></KELMAR>";
}

// ---- The hand-made project -------------------------------------------------------------

class GoldenProjectTest : public ProjectFileTest {
protected:
    // The base fixture goes first because it prepares what writeProject needs. A fatal assertion
    // here keeps the test body from running, so no test goes on with an empty project.
    void SetUp() override
    {
        ProjectFileTest::SetUp();
        golden = GoldenXml();
        ASSERT_FALSE(golden.isEmpty()) << "missing fixture project_golden.xml";
        path = writeProject(QStringLiteral("golden.zorvan"), golden);
    }
    // The plain XML text, kept beside the compressed file at path so that tests can edit it and
    // compare what was written against it.
    QByteArray golden;
    QString path;
};

TEST_F(GoldenProjectTest, OpensWithEveryValueInPlace)
{
    // Each value is checked against a literal rather than by saving and reading again, since a
    // reader and a writer that share a mistake would agree with each other.
    load(path);
    EXPECT_EQ(protocol->lines, QStringList {kSuccess});
    TZorvan_Obj& p = *project;
    EXPECT_EQ(p.FilePoject, QStringLiteral("golden"));
    EXPECT_EQ(p.FolderPoject, folder + QLatin1Char('/'));

    // The file states days without a time, so both moments are expected at the start of the day.
    EXPECT_EQ(p.CreateTime, QDate(2024, 2, 1).startOfDay());
    EXPECT_EQ(p.EditingTime, QDate(2024, 3, 5).startOfDay());
    EXPECT_EQ(p.Author, QStringLiteral("Иванов И.И."));
    EXPECT_DOUBLE_EQ(p.ОтметкаПола1этажа, -0.15);
    EXPECT_DOUBLE_EQ(p.S_1m_pola, 0.5);
    EXPECT_EQ(p.TipMestnBtn(), 3);
    EXPECT_TRUE(p.ТиповойПроект);
    EXPECT_DOUBLE_EQ(p.ВысотаДоВытяжнойШахтыМаксимальная, 16.5);
    EXPECT_EQ(p.ТолщинаПерекрытия, 220);
    EXPECT_DOUBLE_EQ(p.ВысотаЗданияСтроительная(), 15.3);
    EXPECT_EQ(p.НормыСтраны, 1);
    EXPECT_EQ(p.FActiveControlName, QStringLiteral("AllTreeView"));
    EXPECT_EQ(p.FActivePageIndex, 1);
    EXPECT_EQ(p.FAllTreeViewSelectIndex, 4);
    EXPECT_EQ(p.АдресЗастройки, QStringLiteral("г. Тверь, ул. Советская, д. 5 & 7"));
    EXPECT_EQ(p.ОбеспеченностьIndx, TKlObespechIndex::klОбесп098);
    EXPECT_EQ(p.ТемператураОтопительПериодаIndx, TKlTempProdolOtopPerIndex::klt8);

    const TFullKlimData& k = *p.FullKlimData();
    EXPECT_EQ(k.НаселенныйПункт, QStringLiteral("Тверь"));
    EXPECT_EQ(k.БарометрическоеДавление, 995);
    EXPECT_EQ(k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, -29);
    EXPECT_EQ(k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098, -33);
    // The climate reals are floats, so the literals carry the f suffix. The text -3.2 read as a
    // double and narrowed gives exactly -3.2f, whereas a comparison with the double -3.2 would
    // fail.
    EXPECT_EQ(k.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь, 4.5f);
    EXPECT_EQ(k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8, 218);
    EXPECT_EQ(k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -3.2f);
    EXPECT_EQ(k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0, 150);
    EXPECT_EQ(k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0, -6.5f);
    EXPECT_EQ(k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10, 234);
    EXPECT_EQ(k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10, -2.4f);
    EXPECT_EQ(k.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца, 84);
    EXPECT_EQ(k.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца, 53);
    EXPECT_EQ(k.ЛетоТемператураВоздухаОбеспеченностью099, 21.5f);
    EXPECT_EQ(k.Коментарии, QStringLiteral("по СП 131.13330.2020, \"Тверь\""));

    // The catalogue, the third construction with its layers.
    const TAllOgragKonstr& catalogue = *p.AllOgragKonstr();
    // The counter is an attribute of its own in the file and is not the size of the list, so the
    // two are checked apart even though both are 3 here.
    EXPECT_EQ(catalogue.NOgrCount, 3);
    ASSERT_EQ(catalogue.Count(), 3);
    EXPECT_EQ(catalogue.Strings(1), QStringLiteral("1"));
    // Kept as a reference because the enclosures further down are compared with the address of
    // this object, not with its values.
    TOgragKonstr& wall = *catalogue.Items(0);
    EXPECT_EQ(wall.nOgr, 0);
    EXPECT_EQ(wall.Name, QStringLiteral("Стена наружная кирпичная"));
    EXPECT_DOUBLE_EQ(wall.Ro(), 3.2);
    EXPECT_EQ(wall.Comment, QStringLiteral("Стены наружные"));
    EXPECT_TRUE(wall.Используется);
    EXPECT_DOUBLE_EQ(wall.ПлощадьРабочая, 120.5);
    EXPECT_DOUBLE_EQ(wall.ПлощадьФактическая, 118);
    EXPECT_DOUBLE_EQ(wall.RoФакт, 3.05);
    TOgragKonstr& window = *catalogue.Items(1);
    EXPECT_DOUBLE_EQ(window.Ru, 0.56);
    EXPECT_DOUBLE_EQ(window.Dlina, 1.5);
    EXPECT_DOUBLE_EQ(window.Visota, 1.5);
    EXPECT_DOUBLE_EQ(window.Tau, 0.8);
    // The normative resistance of a construction with layers is worked out from them:
    // (20 + 3.2) · 218 = 5057.6 degree-days give 0.00035 · 5057.6 + 1.4 for a wall.
    EXPECT_NEAR(catalogue.Items(2)->RoНормир(), 3.17016, 1e-12);
    // The conditions belong to the layers of this one construction, not to the project. They are
    // what the normative resistance above was worked out from: 20 inside, -3.2 as the mean of the
    // heating period and 218 days.
    const TLayersB& layers = *catalogue.Items(2)->FLayers();
    EXPECT_EQ(layers.ТипПомещДляВлажн, QStringLiteral("Нормальный"));
    EXPECT_EQ(layers.ТипЗданияСтр, QStringLiteral("Жилое"));
    EXPECT_EQ(layers.ИмяОграждения(), QStringLiteral("Стена наружная"));
    EXPECT_DOUBLE_EQ(layers.ОтноситВлажнПомещ, 55);
    EXPECT_DOUBLE_EQ(layers.ТемперВнутр, 20);
    EXPECT_DOUBLE_EQ(layers.ТемперНар, -29);
    EXPECT_DOUBLE_EQ(layers.АлфаВнутр(), 8.7);
    EXPECT_DOUBLE_EQ(layers.АлфаНар(), 23);
    EXPECT_DOUBLE_EQ(layers.ТемпОтопитПериод, -3.2);
    EXPECT_DOUBLE_EQ(layers.ОтопитПериод, 218);
    EXPECT_DOUBLE_EQ(layers.ТемперСмежного, 5);
    EXPECT_DOUBLE_EQ(layers.КоэфОднородн(), 0.9);
    ASSERT_EQ(layers.Count(), 2);
    EXPECT_EQ(layers.Items(0)->Наименование, QStringLiteral("Кирпич керамический"));
    EXPECT_EQ(layers.Items(0)->Теплопроводность, 0.5f);
    EXPECT_EQ(layers.Items(0)->Толщина, 380);
    EXPECT_EQ(layers.Items(1)->Теплопроводность, 0.045f);
    EXPECT_EQ(layers.Items(1)->Толщина, 120);

    // The building tree.
    ASSERT_EQ(p.Этажи().size(), 2u);
    TEtaj* floor1 = FloorAt(p, 0);
    EXPECT_EQ(floor1->Number(), 1);
    EXPECT_EQ(floor1->Comment, QStringLiteral("первый этаж"));
    EXPECT_DOUBLE_EQ(floor1->Height, 3);
    // The floor must point back at the project that was passed in. A reader that fills a temporary
    // project and then moves the parts over has to set this link again.
    EXPECT_EQ(floor1->Zorvan_Obj, &p);
    EXPECT_DOUBLE_EQ(FloorAt(p, 1)->Otmetka(), 3);
    EXPECT_DOUBLE_EQ(FloorAt(p, 1)->Height, 3.1);

    TPomeshenie* living = RoomAt(floor1, 0);
    ASSERT_TRUE(living);
    EXPECT_EQ(living->Nomer(), QStringLiteral("101"));
    EXPECT_EQ(living->name(), QStringLiteral("Жилая комната"));
    EXPECT_DOUBLE_EQ(living->Temper, 20);
    EXPECT_DOUBLE_EQ(living->PloshPola, 18);
    EXPECT_EQ(living->TipN(), 2);
    EXPECT_DOUBLE_EQ(living->Visota, 2.7);
    EXPECT_DOUBLE_EQ(living->PoteriAdditional, 150);
    EXPECT_TRUE(living->UchetTeplopostPola);
    EXPECT_EQ(living->НомерСекции, 1);
    EXPECT_EQ(RoomAt(FloorAt(p, 1), 0)->НомерСекции, 2);

    // Enclosures, an opening and an opening inside it; the floor zone.
    ASSERT_EQ(living->Ограждения().size(), 2u);
    TOgragdenie* wallN = EnclosureAt(living, 0);
    EXPECT_EQ(wallN->nOgr(), 0);
    // An enclosure refers to its construction by number in the file and by pointer in memory. The
    // pointer must lead to the catalogue's own entry, so that an edit of the construction reaches
    // every enclosure that uses it.
    EXPECT_EQ(wallN->OgragKonstr(), &wall);
    EXPECT_EQ(wallN->Orintir(), QStringLiteral("С"));
    EXPECT_DOUBLE_EQ(wallN->PopKoef, 1.1);
    TOgragdenie* window1 = OpeningAt(wallN, 0);
    ASSERT_TRUE(window1);
    EXPECT_EQ(window1->OgragKonstr(), &window);
    // The owner is the wall the window sits in. Openings reuse the enclosure type, so the same
    // link and the same reading code serve a window inside a wall and an opening inside that
    // window.
    EXPECT_EQ(window1->OgragdenieOwner, wallN);
    TOgragdenie* inner = OpeningAt(window1, 0);
    ASSERT_TRUE(inner) << "an opening inside an opening is read back";
    EXPECT_DOUBLE_EQ(inner->RazmerA, 0.5);
    EXPECT_DOUBLE_EQ(inner->RazmerB, 0.4);

    TPolRec& pol = *living->PolRec();
    EXPECT_EQ(pol.a, 6.0f);
    EXPECT_EQ(pol.Tip, 1);
    TOgragdenie* zone1 = EnclosureAt(living, 1);
    // A zone is not a second object: Zone1 points at the enclosure that also stands in the room's
    // list. Its construction comes from the room's own set of floor constructions, found by the
    // number 9001, and not from the project catalogue.
    EXPECT_EQ(pol.Zone1, zone1);
    EXPECT_EQ(zone1->OgragKonstr(), pol.PolOgragKonstr()->SeekOgrN(9001));
    EXPECT_DOUBLE_EQ(pol.PolOgragKonstr()->SeekOgrN(9001)->Ro(), 2.1);
    // The room has no enclosure with number 9004, yet the construction with that number exists and
    // carries its value. Floor constructions are therefore present independently of the zones in
    // use.
    EXPECT_DOUBLE_EQ(pol.PolOgragKonstr()->SeekOgrN(9004)->Ro(), 14.2);

    // The passport record and its solar record.
    IДанЭнергоПаспорта& passport = *p.ДанныеЭнергоПаспорта;
    EXPECT_EQ(
        passport.GetFieldValue(TValueIndex::enТипЗдания)->AsString(), QStringLiteral("Многоквартирный жилой дом"));
    EXPECT_EQ(passport.GetFieldValue(TValueIndex::enРазработчикПроекта)->AsString(), QStringLiteral("ООО \"Проект\""));
    EXPECT_EQ(passport.GetFieldValue(TValueIndex::enРасчКолЖителей)->AsInteger(), 12);
    EXPECT_EQ(passport.GetFieldValue(TValueIndex::enВнутрТемпература)->AsInteger(), 20);
    EXPECT_TRUE(passport.GetFieldValue(TValueIndex::enЕстьНаВторомИВышеЭтажЖилПом)->AsBoolean());
    EXPECT_DOUBLE_EQ(passport.GetFieldValue(TValueIndex::enГСОП)->AsDouble(), 4949.6);
    // This cell keeps three decimals, unlike the real cells that are written rounded to two. The
    // test of the passport element further down shows both kinds side by side.
    EXPECT_DOUBLE_EQ(passport.GetFieldValue(TValueIndex::enКолИнфВоздТехЛЛУ)->AsDouble(), 12.345);
    EXPECT_DOUBLE_EQ(passport.GetFieldValue(TValueIndex::enКолРабочЧасовВентиляции)->AsDouble(), 168.5);
    EXPECT_EQ(passport.GetFieldValue(TValueIndex::enКлассЭнергоСбер)->AsString(), QStringLiteral("B"));
    IСолнечРад& solar = *passport.GetСолнечРад();
    EXPECT_EQ(solar.GetВеличСолнечРадЮ(), 300);
    EXPECT_EQ(solar.GetВеличСолнечРадГор(), 400);
    EXPECT_EQ(solar.GetНаселенныйПункт(), QStringLiteral("Тверь"));

    const TСекцияЗданияЛист& sections = *p.СекцияЗданияЛист();
    ASSERT_EQ(sections.Count(), 2);
    EXPECT_EQ(sections.Лист[0]->Номер, 1);
    EXPECT_DOUBLE_EQ(sections.Лист[0]->Высота, 16.5);
    EXPECT_EQ(sections.Лист[0]->Примечание, QStringLiteral("Секция А"));
    EXPECT_EQ(sections.Лист[1]->Номер, 2);
}

TEST_F(GoldenProjectTest, IsWrittenBackByteForByte)
{
    // Loading and saving with no edit between them must give back the fixture, so this one
    // comparison covers the order of attributes, the number forms and the escaping for everything
    // the golden project contains.
    load(path);
    const QString copy = file(QStringLiteral("copy.zorvan"));
    save(copy);

    // Only the date of writing and the author, who is whoever saves, differ.
    QByteArray expected = golden;
    // The writer stamps the day of saving, so the expected text gets today's date in the same
    // dd.MM.yyyy form. The projectdate attribute is not touched by a save and stays as it was.
    expected.replace(
        "filedate=\"05.03.2024\"", "filedate=\"" + QDate::currentDate().toString("dd.MM.yyyy").toUtf8() + "\"");
    // If the system cannot name the user, the expected author stays the one read from the file.
    // Otherwise the save also changes the Author of the open project, which the last check
    // confirms.
    QString user;
    if (zorvan::CurrentUserName(user))
        expected.replace("author=\"Иванов И.И.\"", "author=\"" + user.toUtf8() + "\"");
    const QByteArray written = inflated(copy);
    EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(expected));
    // The first byte, 78, announces deflate with a 32 KiB window, and 01 after it marks the
    // fastest level. The level is part of the file's bytes, so another one would change saved
    // files even with the same XML.
    EXPECT_EQ(ReadAll(copy).left(2), QByteArray::fromHex("7801")) << "zlib, fastest level";
    if (!user.isEmpty()) {
        EXPECT_EQ(project->Author, user);
    }
}

TEST_F(GoldenProjectTest, SavingAgainAfterReadingTheCopyChangesNothing)
{
    load(path);
    const QString first = file(QStringLiteral("first.zorvan"));
    save(first);
    // The copy is read into a separate project, built without a protocol or a user interface, so
    // nothing left in the first project can hide a value lost on the way. Both null arguments must
    // be accepted by the loader.
    auto reread = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
    TProjectStorage::ЗагрузитьФайл(first, reread.get(), nullptr);
    const QString second = file(QStringLiteral("second.zorvan"));
    TProjectStorage(reread.get(), false, nullptr).Save(second);
    // The second text is compared with the first rather than with the fixture, so the date and
    // author need no patching here.
    EXPECT_EQ(inflated(second), inflated(first));
}

// ---- What the writer writes ------------------------------------------------------------

TEST_F(ProjectFileTest, NewProjectWritesAllProjectAttributesAndEmptyParts)
{
    const QString path = file(QStringLiteral("new.zorvan"));
    save(path);
    pugi::xml_document document;
    zorvan::xml::LoadDocument(document, inflated(path));
    const pugi::xml_node zorvan = document.child("KELMAR").child("Zorvan");
    // The names are gathered in document order and compared as a list, so a missing, additional or
    // moved attribute fails. A new project writes every one of them even when the value is empty
    // or 0.
    QStringList names;
    for (const pugi::xml_attribute& attribute : zorvan.attributes())
        names << QString::fromUtf8(attribute.name());
    const QStringList expected = QStringLiteral(
        "ver df filedate projectdate author NotInfit PolOtm S_1m_pola TipMestnBtn TipovPr VisCher "
        "ТолщинаПерекрытия VisZdan SredTZdan KolPomZdan SNiP ActiveControlName ActivePageIndex "
        "AllTreeViewSelectIndex AddressZastroiki NOgrCount MestoGrd Pbar TnB TnB098 VetrB Period T_Period "
        "Period0 T_Period0 Period10 T_Period10 OtNVlag_Zima OtNVlag_Leto TnLeto Komentar Обеспеченность "
        "ТемперОпределОтопитПериода")
                                     .split(QLatin1Char(' '));
    EXPECT_EQ(names, expected);
    QStringList children;
    // Each name is followed by the number of its child elements. So "dataOGR0" is an empty
    // container that is still written, and "ЭнергоПаспорт1" holds the one passport record a new
    // project starts with.
    for (const pugi::xml_node& child : zorvan.children())
        children << QString::fromUtf8(child.name()) + QString::number(std::distance(child.begin(), child.end()));
    EXPECT_EQ(children, QStringList({"dataOGR0", "data0", "ЭнергоПаспорт1", "СекцияЗдания0"}));
    EXPECT_TRUE(inflated(path).startsWith("<?xml version=\"1.0\"?><KELMAR><Zorvan ver=\"3\" "));

    // Without a passport record the container element stays behind with nothing in it. Saving must
    // cope with the null pointer instead of following it.
    project->ДанныеЭнергоПаспорта.reset();
    save(path);
    zorvan::xml::LoadDocument(document, inflated(path));
    EXPECT_FALSE(document.child("KELMAR").child("Zorvan").child("ЭнергоПаспорт").first_child());
}

TEST_F(ProjectFileTest, NumbersTakeTheFormsOfTheFile)
{
    // The member is a float, so it is widened before it is printed. The nearest float to -2.2 is
    // about -2.2000000476837, and at 15 significant digits that becomes -2.20000004768372. The
    // digits are expected: writing the short "-2.2" would alter the bytes of saved files.
    project->FullKlimData()->СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;
    project->S_1m_pola = 1.5;
    // This value and the next sit on both sides of the change of notation: 0.00001 is written as
    // 1E-5, with no padding zeros in the exponent, while 0.0001 is still written out.
    project->ОтметкаПола1этажа = 0.00001;
    project->ВысотаДоВытяжнойШахтыМаксимальная = 0.0001;
    const QString path = file(QStringLiteral("numbers.zorvan"));
    save(path);
    const QByteArray xml = inflated(path);
    EXPECT_TRUE(xml.contains(" T_Period=\"-2.20000004768372\" "));
    EXPECT_TRUE(xml.contains(" S_1m_pola=\"1.5\" "));
    EXPECT_TRUE(xml.contains(" PolOtm=\"1E-5\" "));
    EXPECT_TRUE(xml.contains(" VisCher=\"0.0001\" "));
}

TEST_F(ProjectFileTest, FloorZonesAreWrittenOnlyWithAFirstZone)
{
    BuildingFixture building;
    TPomeshenie* room = building.living;
    TProjectStorage storage(building.project.get(), false, nullptr);
    pugi::xml_document document;
    // A scratch parent lets a single room be written without the rest of the project. The writer
    // appends the room to the node it is given, so the room is the parent's first child.
    pugi::xml_node parent = document.append_child("p");
    storage.SavePomeshenieToXML(parent, *room);
    pugi::xml_node written = parent.first_child();
    EXPECT_EQ(zorvan::xml::AttributeText(written, "PolZone1Ro"), QStringLiteral("2.1"));
    EXPECT_EQ(zorvan::xml::AttributeText(written, "Pol_Ro_9001"), QStringLiteral("2.1"));
    // No second zone exists, so none of its sizes appears. The room's floor constructions are
    // written apart from the zones, under names that end in their numbers.
    EXPECT_FALSE(written.attribute("PolZone2A"));

    // A zone whose construction cannot be found writes its Ro as 0.
    building.livingFloorZone->SetOgragKonstr(nullptr);
    // The former output has to go first, otherwise first_child would return the room written
    // before the change and the check would pass on old text.
    parent.remove_children();
    storage.SavePomeshenieToXML(parent, *room);
    EXPECT_EQ(zorvan::xml::AttributeText(parent.first_child(), "PolZone1Ro"), QStringLiteral("0"));

    // Without a first zone nothing of the floor is written, even with a later zone.
    TOgragdenie* zone2 = room->ДобавитьОграждение(9002, room->PolRec()->PolOgragKonstr());
    // Adding the enclosure does not by itself prove that the floor record knows it. The
    // synchronising call matches enclosures to zones by their numbers, and the assertion makes
    // sure that 9002 has become Zone2 before Zone1 is cleared.
    room->СинхронизАвтоПол();
    ASSERT_EQ(room->PolRec()->Zone2, zone2);
    room->PolRec()->ClaerZone(1);
    ASSERT_FALSE(room->PolRec()->Zone1);
    parent.remove_children();
    storage.SavePomeshenieToXML(parent, *room);
    // No attribute beginning with "Pol" may remain, which covers the sizes, the zones and the
    // floor constructions together, although Zone2 is still set.
    for (const pugi::xml_attribute& attribute : parent.first_child().attributes())
        EXPECT_FALSE(QString::fromUtf8(attribute.name()).startsWith(QLatin1String("Pol"))) << attribute.name();
}

// ---- Versions of the format --------------------------------------------------------------

// A room with its floor zone written both ways: as sizes (up to version 2) and as the
// room's own constructions with zone enclosures (version 3).
QByteArray ZonedRoomDocument(const QByteArray& version)
{
    // Both forms describe zone 1 with different numbers, so the result shows which was read: sizes
    // 5 by 2.5 with Ro 2.2 in the old form, an enclosure 7 by 2 with Ro 3.3 in the new one. The
    // version text is pasted in front, so an empty one leaves the attribute out.
    return Document(version + " VisCher=\"10.5\"",
        "<data><Etaj n=\"1\"><Pomeshenie n=\"1\" PolA=\"4\" PolB=\"2\" PolZone1A=\"5\" PolZone1B=\"2.5\" "
        "PolZone1Ro=\"2.2\" PolZone2A=\"5\" PolZone2Ro=\"4.4\" Pol_Ro_9001=\"3.3\" Pol_RoНомир_9001=\"3.2\" "
        "Pol_Name_9002=\"Зона II\">"
        "<Ogragdenie n=\"9001\" A=\"7\" B=\"2\"/></Pomeshenie></Etaj></data>");
}

TEST_F(ProjectFileTest, VersionsOneAndTwoReadFloorZonesAsSizes)
{
    // An absent version counts as the oldest format, not the newest. Treating it as version 3
    // would silently drop the zones of such files.
    for (const QByteArray& version : {QByteArray(), QByteArray("ver=\"2\"")}) {
        SCOPED_TRACE(version.toStdString());
        load(writeProject(QStringLiteral("old.zorvan"), ZonedRoomDocument(version)));
        TPomeshenie* room = RoomAt(FloorAt(*project, 0), 0);
        ASSERT_TRUE(room);
        // The stored enclosure first, then the two zones made from their sizes.
        ASSERT_EQ(room->Ограждения().size(), 3u);
        // The stored enclosure has the number 9001 as well, but it is not taken for the first
        // zone. Zone1 is the enclosure made from the sizes, at position 1, with A equal to 5 and
        // not 7.
        TPolRec& pol = *room->PolRec();
        ASSERT_EQ(pol.Zone1, EnclosureAt(room, 1));
        ASSERT_EQ(pol.Zone2, EnclosureAt(room, 2));
        EXPECT_EQ(pol.Zone1->nOgr(), 9001);
        EXPECT_DOUBLE_EQ(pol.Zone1->RazmerA, 5);
        EXPECT_DOUBLE_EQ(pol.Zone1->RazmerB, 2.5);
        EXPECT_DOUBLE_EQ(pol.Zone1->OgragKonstr()->Ro(), 2.2);
        EXPECT_EQ(pol.Zone2->nOgr(), 9002);
        EXPECT_DOUBLE_EQ(pol.Zone2->OgragKonstr()->Ro(), 4.4);
        EXPECT_EQ(pol.PolOgragKonstr()->SeekOgrN(9002)->Name, QStringLiteral("Пол зона 2"))
            << "the constructions of version 3 are not looked at";
        EXPECT_EQ(pol.a, 4.0f);
    }
}

TEST_F(ProjectFileTest, VersionThreeReadsFloorZonesAsConstructions)
{
    load(writeProject(QStringLiteral("v3.zorvan"), ZonedRoomDocument("ver=\"3\"")));
    TPomeshenie* room = RoomAt(FloorAt(*project, 0), 0);
    ASSERT_TRUE(room);
    // The same text now gives one enclosure and one zone. There is no Zone2, because no enclosure
    // numbered 9002 is stored, even though the construction with that number has been renamed by
    // the file.
    ASSERT_EQ(room->Ограждения().size(), 1u) << "the sizes of older versions are not looked at";
    TPolRec& pol = *room->PolRec();
    EXPECT_EQ(pol.Zone1, EnclosureAt(room, 0));
    EXPECT_FALSE(pol.Zone2);
    EXPECT_DOUBLE_EQ(pol.Zone1->RazmerA, 7);
    TOgragKonstr* zone1 = pol.PolOgragKonstr()->SeekOgrN(9001);
    EXPECT_EQ(pol.Zone1->OgragKonstr(), zone1);
    EXPECT_DOUBLE_EQ(zone1->Ro(), 3.3);
    // The file states 3.2 as the normative value, and it does not survive: for a construction
    // without layers the value is taken from Ro. The next save therefore writes 3.3, as the end of
    // the test checks.
    EXPECT_DOUBLE_EQ(zone1->RoНормир(), 3.3) << "without layers the normative value is Ro";
    EXPECT_EQ(pol.PolOgragKonstr()->SeekOgrN(9002)->Name, QStringLiteral("Зона II"));
    TProjectStorage storage(project.get(), false, nullptr);
    pugi::xml_document document;
    pugi::xml_node parent = document.append_child("p");
    storage.SavePomeshenieToXML(parent, *room);
    EXPECT_EQ(zorvan::xml::AttributeText(parent.first_child(), "Pol_RoНомир_9001"), QStringLiteral("3.3"));
}

// ---- The project and climate attributes ---------------------------------------------------

TEST_F(ProjectFileTest, ClimateRealsReadWithEitherSeparatorWhateverVisCherIs)
{
    // The first value is varied only to show that it has no influence. The remaining three are
    // written with either separator but stand for the same numbers in each row, so the
    // expectations need not depend on the case.
    struct Case {
        const char* visCher;
        const char* vetrB;
        const char* tPeriod;
        const char* tnLeto;
    };
    // Files written with "," (older programs) and with "." (this one), next to a whole,
    // a real and an odd "VisCher": the separator of one value never depends on another.
    const Case cases[] = {
        {"3.3", "4.5", "-2.2", "28.5"},
        {"3", "4.5", "-2.2", "28.5"},
        {"0", "4,5", "-2,2", "28,5"},
        {"3", "4,5", "-2.2", "28,5"},
        {"3,3", "4.5", "-2,2", "28.5"},
        {".5", "4.5", "-2.2", "28.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("VisCher=") + c.visCher + " VetrB=" + c.vetrB);
        // The attributes PolOtm and S_1m_pola use different separators within one document in
        // every pass, so a separator chosen once for the whole file could not read both.
        load(writeProject(QStringLiteral("climate.zorvan"),
            Document(QByteArray("ver=\"3\" VisCher=\"") + c.visCher + "\" VetrB=\"" + c.vetrB + "\" T_Period=\""
                + c.tPeriod + "\" TnLeto=\"" + c.tnLeto + "\" PolOtm=\"4.5\" S_1m_pola=\"4,5\"")));
        const TFullKlimData& k = *project->FullKlimData();
        EXPECT_EQ(k.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь, 4.5f);
        EXPECT_EQ(k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -2.2f);
        EXPECT_EQ(k.ЛетоТемператураВоздухаОбеспеченностью099, 28.5f);
        EXPECT_DOUBLE_EQ(project->ОтметкаПола1этажа, 4.5);
        EXPECT_DOUBLE_EQ(project->S_1m_pola, 4.5);
    }
}

TEST_F(ProjectFileTest, ClimateRealsOfANewProjectSurviveSavingAndOpening)
{
    // A new project's height to the top of the exhaust shaft is 0, a whole number.
    ASSERT_EQ(project->ВысотаДоВытяжнойШахтыМаксимальная, 0);
    // These are floats with no exact binary form, so they test that the written digits are enough.
    // For example 3.8f is written as 3.79999995231628, and reading that gives the same float
    // again, hence the exact comparisons below.
    TFullKlimData& k = *project->FullKlimData();
    k.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 3.8f;
    k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -5.9f;
    k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0 = -2.6f;
    k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10 = -1.7f;
    k.ЛетоТемператураВоздухаОбеспеченностью099 = 26.4f;
    // A whole height is written without a separator and 25.5 with one. The climate values must
    // come back the same in either case.
    for (const double visCher : {0.0, 25.0, 25.5}) {
        SCOPED_TRACE(visCher);
        project->ВысотаДоВытяжнойШахтыМаксимальная = visCher;
        const QString first = file(QStringLiteral("first.zorvan"));
        save(first);
        auto reread = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
        TProjectStorage::ЗагрузитьФайл(first, reread.get(), nullptr);
        const TFullKlimData& r = *reread->FullKlimData();
        EXPECT_EQ(r.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь, 3.8f);
        EXPECT_EQ(r.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -5.9f);
        EXPECT_EQ(r.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0, -2.6f);
        EXPECT_EQ(r.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10, -1.7f);
        EXPECT_EQ(r.ЛетоТемператураВоздухаОбеспеченностью099, 26.4f);
        // The next save writes what the first one wrote.
        const QString second = file(QStringLiteral("second.zorvan"));
        // Comparing the second file with the first catches a loss too small for the fields checked
        // above, and covers everything else a new project holds.
        TProjectStorage(reread.get(), false, nullptr).Save(second);
        EXPECT_EQ(QString::fromUtf8(inflated(second)), QString::fromUtf8(inflated(first)));
    }
}

TEST_F(ProjectFileTest, ClimateValuesThatAreNoNumbersTakeTheirDefaults)
{
    // Empty text, words and a lone sign are all treated as if the attribute were absent. Climate
    // values are lenient in this way, unlike a room type, a passport real or a section number,
    // where unreadable text refuses the whole file.
    load(writeProject(QStringLiteral("climate.zorvan"),
        Document("ver=\"3\" VisCher=\"1.5\" Pbar=\"abc\" TnB=\"\" TnB098=\"x\" Period=\"?\" Period0=\"\" "
                 "Period10=\"-\" OtNVlag_Zima=\"n\" OtNVlag_Leto=\"n\" T_Period0=\"a\" T_Period10=\"b\"")));
    const TFullKlimData& k = *project->FullKlimData();
    EXPECT_EQ(k.БарометрическоеДавление, 1013);
    EXPECT_EQ(k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, -23);
    EXPECT_EQ(k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098, -23);
    EXPECT_EQ(k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8, 220);
    EXPECT_EQ(k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0, 220);
    EXPECT_EQ(k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10, 220);
    EXPECT_EQ(k.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца, 75);
    EXPECT_EQ(k.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца, 55);
    EXPECT_EQ(k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0, -2.0f);
    EXPECT_EQ(k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10, -2.0f);
    // Absent choices take the 0.92 probability and the 8 °C heating period.
    EXPECT_EQ(project->ОбеспеченностьIndx, TKlObespechIndex::klОбесп092);
    EXPECT_EQ(project->ТемператураОтопительПериодаIndx, TKlTempProdolOtopPerIndex::klt8);
    EXPECT_EQ(project->TipMestnBtn(), 2) << "a cleared project is on terrain B";
}

TEST_F(GoldenProjectTest, EachAbsentClimateValueTakesItsDefault)
{
    using K = TFullKlimData;
    // The lambda returns a double whatever type the member has, so whole and real fields share one
    // table. The fallbacks are whole numbers, which a float holds exactly, so the plain comparison
    // is enough.
    struct Case {
        const char* attribute;
        std::function<double(const K&)> value;
        double fallback;
    };
    const Case cases[] = {
        {"Pbar", [](const K& k) { return k.БарометрическоеДавление; }, 1013},
        {"TnB", [](const K& k) { return k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092; }, -23},
        {"TnB098", [](const K& k) { return k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098; }, -23},
        {"VetrB", [](const K& k) { return k.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь; }, 1},
        {"Period", [](const K& k) { return k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8; },
            220},
        {"T_Period", [](const K& k) { return k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8; },
            -2},
        {"Period0", [](const K& k) { return k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0; },
            220},
        {"T_Period0", [](const K& k) { return k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0; },
            -2},
        {"Period10", [](const K& k) { return k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10; },
            220},
        {"T_Period10",
            [](const K& k) { return k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10; }, -2},
        {"OtNVlag_Zima",
            [](const K& k) { return k.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца; },
            75},
        {"OtNVlag_Leto",
            [](const K& k) { return k.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца; }, 55},
        {"TnLeto", [](const K& k) { return k.ЛетоТемператураВоздухаОбеспеченностью099; }, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        // The leading space keeps "Period" from matching inside "T_Period", and the equals sign
        // right after the name keeps it from matching "Period0" or "Period10". Without either, one
        // pass would remove several attributes or damage another name.
        const QRegularExpression attribute(QStringLiteral(" %1=\"[^\"]*\"").arg(QLatin1String(c.attribute)));
        QString text = QString::fromUtf8(golden);
        // Without this check a renamed attribute would leave the text unchanged, and the test
        // would compare the golden value with the default for a misleading reason.
        ASSERT_TRUE(text.contains(attribute)) << "the golden project states every climate value";
        text.remove(attribute);
        // Another project was open before: nothing of its climate may show through.
        project->FullKlimData()->БарометрическоеДавление = 0;
        load(writeProject(QStringLiteral("stripped.zorvan"), text.toUtf8()));
        EXPECT_EQ(c.value(*project->FullKlimData()), c.fallback);
    }
}

TEST_F(ProjectFileTest, DatesAndVersionFallBackAsTheFormatSays)
{
    // The text is read with the format given by df. The second document shows that an unreadable
    // date does not refuse the file: both moments are simply left invalid, since the creation date
    // falls back on the same unreadable text.
    load(writeProject(QStringLiteral("dates.zorvan"), Document("df=\"dd.MM.yyyy\" filedate=\"07.04.2023\"")));
    EXPECT_EQ(project->EditingTime, QDate(2023, 4, 7).startOfDay());
    EXPECT_EQ(project->CreateTime, QDate(2023, 4, 7).startOfDay()) << "without projectdate the file date is used";

    load(writeProject(QStringLiteral("dates.zorvan"), Document("df=\"dd.MM.yyyy\" filedate=\"вчера\"")));
    EXPECT_FALSE(project->EditingTime.isValid());
    EXPECT_FALSE(project->CreateTime.isValid());
}

TEST_F(ProjectFileTest, RoomsWithoutNewerAttributesTakeTheirDefaults)
{
    // The room states no more than a number, a name and a type. The type is 0, which has to be
    // read as a real choice and not as an absent one.
    load(writeProject(QStringLiteral("room.zorvan"),
        Document("ver=\"3\"", "<data><Etaj><Pomeshenie n=\"5\" Name=\"Холл\" TipN=\"0\"/></Etaj></data>")));
    TPomeshenie* room = RoomAt(FloorAt(*project, 0), 0);
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->UchetTeplopostPola);
    EXPECT_EQ(room->ТипДляЭенргопаспорта, QStringLiteral("Основная часть здания"));
    EXPECT_EQ(room->НомерСекции, 1);
    EXPECT_EQ(room->TypeName(), QStringLiteral("Общественное, админ-бытовое"));
    EXPECT_EQ(room->Etaj, FloorAt(*project, 0));
    // Rates without a unit are air changes per hour, as they always were.
    EXPECT_EQ(room->EdPrit, TЕдиницаВоздуха::ВЧас);
    EXPECT_EQ(room->EdVit, TЕдиницаВоздуха::ВЧас);
}

// The units of a room's rates: none written for rates per hour (the file reads as an
// older one), the number of the unit otherwise, and read back as written.
TEST_F(ProjectFileTest, AirRateUnitsAreWrittenOnlyWhenNotPerHour)
{
    struct Case {
        TЕдиницаВоздуха prit, vit;
        const char* attributes; // as written after НомерСекции, the room's last here; "" for none
    };
    for (const Case& c : {Case {TЕдиницаВоздуха::ВЧас, TЕдиницаВоздуха::ВЧас, ""},
             Case {TЕдиницаВоздуха::М3ВЧасНаМ2, TЕдиницаВоздуха::ВЧас, " EdPrit=\"2\""},
             Case {TЕдиницаВоздуха::ВЧас, TЕдиницаВоздуха::М3ВЧас, " EdVit=\"1\""},
             Case {TЕдиницаВоздуха::М3ВЧас, TЕдиницаВоздуха::М3ВЧасНаМ2, " EdPrit=\"1\" EdVit=\"2\""}}) {
        SCOPED_TRACE(c.attributes);
        // A new project in every pass leaves exactly one floor and one room, so the search in the
        // text below cannot match a room from an earlier case.
        project = std::make_unique<TZorvan_Obj>(protocol, nullptr);
        TPomeshenie* room = project->ДобавитьЭтаж()->СоздатьПомещение();
        room->KPrit = 3;
        room->KVit = 25;
        room->EdPrit = c.prit;
        room->EdVit = c.vit;
        const QString path = file(QStringLiteral("units.zorvan"));
        save(path);
        const QByteArray xml = inflated(path);
        // The closing "/>" straight after the expected attributes proves that nothing follows
        // them. For the case with both rates per hour it also proves that no unit was written at
        // all.
        EXPECT_TRUE(xml.contains(QByteArray("НомерСекции=\"1\"") + c.attributes + "/>")) << xml.toStdString();
        // The units are read into a fresh project, so a unit the reader forgot would show its
        // default and not the value set before saving.
        project = std::make_unique<TZorvan_Obj>(protocol, nullptr);
        load(path);
        TPomeshenie* read = RoomAt(FloorAt(*project, 0), 0);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->EdPrit, c.prit);
        EXPECT_EQ(read->EdVit, c.vit);
    }
}

// A room and an enclosure read the same whatever the order of their attributes, with
// attributes the reader does not know between them; of two attributes of one name the
// first counts.
TEST_F(ProjectFileTest, AttributesReadTheSameInAnyOrder)
{
    const QByteArray inOrder = "<Pomeshenie n=\"7\" Name=\"Кухня\" Temper=\"18\" Plosh=\"9.5\" TipN=\"2\" "
                               "KVit=\"0.5\" Check=\"true\" UchetTeplopost=\"false\" PoteriAdditional=\"12\" "
                               "НомерСекции=\"2\"><Ogragdenie n=\"1\" A=\"3\" B=\"2.5\" Orintir=\"Ю\" "
                               "PopKoef=\"1.1\" Check=\"true\"/></Pomeshenie>";
    // The repeated Temper, Name and A carry other values (99, "Другое", 40) and stand after the
    // valid ones, so a reader that lets the last one win is caught. "Orin" and "Pol_x" share their
    // beginnings with names the reader knows and must not be taken for them.
    const QByteArray shuffled = "<Pomeshenie НомерСекции=\"2\" Xyz=\"1\" PoteriAdditional=\"12\" Temper=\"18\" "
                                "UchetTeplopost=\"false\" Check=\"true\" KVit=\"0.5\" Pol_x=\"3\" TipN=\"2\" "
                                "Plosh=\"9.5\" Name=\"Кухня\" n=\"7\" Temper=\"99\" Name=\"Другое\">"
                                "<Ogragdenie Check=\"true\" PopKoef=\"1.1\" Orintir=\"Ю\" B=\"2.5\" A=\"3\" "
                                "n=\"1\" A=\"40\" Orin=\"С\"/></Pomeshenie>";
    load(writeProject(
        QStringLiteral("order.zorvan"), Document("ver=\"3\"", "<data><Etaj>" + inOrder + shuffled + "</Etaj></data>")));
    TEtaj* floor = FloorAt(*project, 0);
    ASSERT_TRUE(RoomAt(floor, 1));
    // Both rooms have to meet the same expectations. They also share the number 7, so equal
    // numbers on one floor are kept as the file gives them.
    for (TPomeshenie* room : {RoomAt(floor, 0), RoomAt(floor, 1)}) {
        SCOPED_TRACE(room->Nomer().toStdString());
        EXPECT_EQ(room->Nomer(), QStringLiteral("7"));
        EXPECT_EQ(room->name(), QStringLiteral("Кухня"));
        EXPECT_DOUBLE_EQ(room->Temper, 18);
        EXPECT_DOUBLE_EQ(room->PloshPola, 9.5);
        EXPECT_EQ(room->TipN(), 2);
        EXPECT_DOUBLE_EQ(room->KVit, 0.5);
        EXPECT_TRUE(room->Check());
        EXPECT_FALSE(room->UchetTeplopostPola);
        EXPECT_DOUBLE_EQ(room->PoteriAdditional, 12);
        EXPECT_EQ(room->НомерСекции, 2);
        ASSERT_EQ(room->Ограждения().size(), 1u);
        const TOgragdenie& wall = *room->Ограждения().front();
        EXPECT_EQ(wall.nOgr(), 1);
        EXPECT_DOUBLE_EQ(wall.RazmerA, 3);
        EXPECT_DOUBLE_EQ(wall.RazmerB, 2.5);
        EXPECT_EQ(wall.Orintir(), QStringLiteral("Ю"));
        EXPECT_DOUBLE_EQ(wall.PopKoef, 1.1);
        EXPECT_TRUE(wall.Check);
    }
}

TEST_F(ProjectFileTest, RoomsKeepTheirNumbersAndOnlyRoomsWithoutOneAreNumbered)
{
    // The three rooms separate three cases: a number that is text and not digits, no attribute at
    // all, and an attribute that is present but empty. Only the second one asks the reader to make
    // up a number.
    load(writeProject(QStringLiteral("numbers.zorvan"),
        Document("ver=\"3\"",
            "<data><Etaj><Pomeshenie n=\"А-12\" Name=\"Холл\"/><Pomeshenie Name=\"Без номера\"/>"
            "<Pomeshenie n=\"\" Name=\"Пустой номер\"/></Etaj></data>")));
    TEtaj* floor = FloorAt(*project, 0);
    ASSERT_TRUE(RoomAt(floor, 2));
    EXPECT_EQ(RoomAt(floor, 0)->Nomer(), QStringLiteral("А-12"));
    EXPECT_FALSE(RoomAt(floor, 1)->Nomer().isEmpty()) << "a room without a number is numbered";
    EXPECT_NE(RoomAt(floor, 1)->Nomer(), QStringLiteral("А-12"));
    EXPECT_EQ(RoomAt(floor, 2)->Nomer(), QString()) << "an empty number stays as the file has it";
}

TEST_F(ProjectFileTest, LayersNeedAllThreeValuesAndTakeDefaultConditions)
{
    // The second layer has a name and a conductivity but no thickness, so it is dropped and the
    // first one stays. The conductivity of the first is written with a comma, as older files have
    // it.
    load(writeProject(QStringLiteral("layers.zorvan"),
        Document("ver=\"3\"",
            "<dataOGR><OGR xmlns=\"OGR\" nOgr=\"4\" Name=\"Стена\"><Layers tempRoom=\"21\">"
            "<sl slName=\"Кирпич\" slLamda=\"0,7\" slTols=\"250\"/><sl slName=\"Без толщины\" slLamda=\"0.05\"/>"
            "</Layers></OGR></dataOGR>")));
    ASSERT_EQ(project->AllOgragKonstr()->Count(), 1);
    TOgragKonstr* konstr = project->AllOgragKonstr()->SeekOgrN(4);
    ASSERT_TRUE(konstr);
    const TLayersB& layers = *konstr->FLayers();
    ASSERT_EQ(layers.Count(), 1);
    EXPECT_EQ(layers.Items(0)->Теплопроводность, 0.7f);
    // The room temperature is the one condition the file gives, and it must win over its default.
    // The conditions after it are absent, so their expected numbers are the defaults.
    EXPECT_DOUBLE_EQ(layers.ТемперВнутр, 21);
    EXPECT_DOUBLE_EQ(layers.АлфаВнутр(), 8.7);
    EXPECT_DOUBLE_EQ(layers.ОтноситВлажнПомещ, 55);
    EXPECT_DOUBLE_EQ(layers.ТемперНар, -22);
    EXPECT_DOUBLE_EQ(layers.ОтопитПериод, 200);
    EXPECT_DOUBLE_EQ(layers.КоэфОднородн(), 1);
}

// ---- Openings ----------------------------------------------------------------------------

QByteArray NestedOpenings(int depth)
{
    QByteArray inner;
    // The text is built from the inside out. For a depth of 4 the passes give A the values 4, 3, 2
    // and 1, so the outermost element has 1 and A equals the level at which the element stands.
    for (int i = 0; i < depth; ++i)
        inner = "<Ogragdenie n=\"1\" A=\"" + QByteArray::number(depth - i) + "\">" + inner + "</Ogragdenie>";
    return Document("ver=\"3\"", "<data><Etaj><Pomeshenie n=\"1\">" + inner + "</Pomeshenie></Etaj></data>");
}

TEST_F(ProjectFileTest, OpeningsAreReadBackAtTheDepthTheyWereWritten)
{
    load(writeProject(QStringLiteral("openings.zorvan"), NestedOpenings(4)));
    TOgragdenie* level = EnclosureAt(RoomAt(FloorAt(*project, 0), 0), 0);
    // Each step goes one opening deeper, and A must match the level. After the fourth there is
    // nothing more, so the walk ends on a null pointer, which shows that no level was added.
    for (int depth = 1; depth <= 4; ++depth) {
        ASSERT_TRUE(level) << "depth " << depth;
        EXPECT_DOUBLE_EQ(level->RazmerA, depth);
        level = OpeningAt(level, 0);
    }
    EXPECT_FALSE(level);

    const QString path = file(QStringLiteral("openings-copy.zorvan"));
    save(path);
    // The element with A 3 must directly contain the one with A 4, so the nesting survives the
    // save. The attributes the source left out are written too, with their empty, 0 or false
    // values.
    EXPECT_TRUE(inflated(path).contains(
        "<Ogragdenie n=\"1\" A=\"3\" B=\"0\" Orintir=\"\" PopKoef=\"0\" Check=\"false\"><Ogragdenie n=\"1\" A=\"4\""));
}

// ---- Files that cannot be read ---------------------------------------------------------------

class BrokenFileTest : public GoldenProjectTest {
protected:
    // Opens the golden project and remembers what a refused load must not touch. The climate
    // record is marked visible because a successful load resets that mark, so a reader that
    // cleared the record before failing would be noticed. The protocol is emptied so that later
    // lines belong to the attempt under test.
    void SetUp() override
    {
        GoldenProjectTest::SetUp();
        load(path);
        project->FullKlimData()->Visible = true;
        passport = project->ДанныеЭнергоПаспорта;
        floors = project->Этажи();
        protocol->lines.clear();
    }

    // The open project is exactly the golden one.
    void expectUntouched()
    {
        EXPECT_EQ(project->FilePoject, QStringLiteral("golden"));
        EXPECT_EQ(project->FolderPoject, folder + QLatin1Char('/'));
        // The floors are compared by pointer. A reader that tore the tree down and rebuilt it with
        // equal values would still fail here, as it would leave forms or other holders of the old
        // floors with dangling pointers.
        EXPECT_EQ(project->Этажи(), floors);
        EXPECT_EQ(RoomAt(FloorAt(*project, 0), 0)->name(), QStringLiteral("Жилая комната"));
        EXPECT_EQ(project->AllOgragKonstr()->Count(), 3);
        EXPECT_EQ(project->СекцияЗданияЛист()->Count(), 2);
        EXPECT_EQ(project->ДанныеЭнергоПаспорта, passport);
        EXPECT_EQ(project->FullKlimData()->НаселенныйПункт, QStringLiteral("Тверь"));
        EXPECT_TRUE(project->FullKlimData()->Visible);
        EXPECT_EQ(project->Author, QStringLiteral("Иванов И.И."));
        EXPECT_DOUBLE_EQ(project->ВысотаЗданияСтроительная(), 15.3);
        EXPECT_EQ(project->FActivePageIndex, 1);
        // The link from the first enclosure into the catalogue is checked last, because a
        // half-made exchange could leave old rooms pointing at new constructions while every count
        // above still agreed.
        EXPECT_EQ(EnclosureAt(RoomAt(floors[0], 0), 0)->OgragKonstr(), project->AllOgragKonstr()->Items(0));
    }

    // Holding a share keeps the old record alive, so a new record cannot be given the same address
    // and pass for the old one in the comparison.
    std::shared_ptr<IДанЭнергоПаспорта> passport;
    std::vector<TEtaj*> floors;
};

TEST_F(BrokenFileTest, LeavesTheOpenProjectAsItWas)
{
    const QByteArray compressed = ZlibCompress(golden);
    QByteArray flipped = compressed;
    // One byte in the middle of the stream is changed, so the header and the length still look
    // right and the damage shows up during inflating or at the checksum.
    flipped[compressed.size() / 2] = static_cast<char>(flipped[compressed.size() / 2] ^ 0x5a);
    QByteArray badPassport = golden;
    // The passport real becomes a word. Unlike an unreadable climate value it has no default to
    // fall back on, so the file must be refused.
    badPassport.replace("ГСОП=\"4949.6\"", "ГСОП=\"много\"");
    // The fault sits in the last section, after constructions, rooms and passport have been read
    // without trouble. A reader that filled the open project as it went would by then have
    // replaced nearly all of it.
    QByteArray lateFault = golden;
    lateFault.replace("<Секция Номер=\"2\"", "<Секция Номер=\"второй\"");

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The rows run from bytes that do not inflate, through text that is not a project, to
    // documents that are well formed but hold a value outside its range. The last one nests 40
    // openings, far beyond the 4 levels that are read back above.
    const Case cases[] = {
        {"truncated", compressed.left(compressed.size() / 2)},
        {"one byte", compressed.left(1)},
        {"empty", QByteArray()},
        {"damaged in the middle", flipped},
        {"no zlib at all", QByteArray("<?xml version=\"1.0\"?><KELMAR/>")},
        {"no XML inside", ZlibCompress("Zorvan project")},
        {"no project element", ZlibCompress("<?xml version=\"1.0\"?><KELMAR><Other/></KELMAR>")},
        {"unreadable room type",
            ZlibCompress(Document("ver=\"3\"", "<data><Etaj><Pomeshenie TipN=\"жилое\"/></Etaj></data>"))},
        {"room type out of range",
            ZlibCompress(Document("ver=\"3\"", "<data><Etaj><Pomeshenie TipN=\"70000\"/></Etaj></data>"))},
        {"air rate unit unknown",
            ZlibCompress(Document("ver=\"3\"", "<data><Etaj><Pomeshenie KVit=\"25\" EdVit=\"3\"/></Etaj></data>"))},
        {"unreadable passport value", ZlibCompress(badPassport)},
        {"fault in the last element", ZlibCompress(lateFault)},
        {"bad version", ZlibCompress(Document("ver=\"three\""))},
        {"norms beyond any number", ZlibCompress(Document("SNiP=\"1E300\""))},
        {"openings nested without end", ZlibCompress(NestedOpenings(40))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString broken = file(QStringLiteral("broken.zorvan"));
        // The bytes are written as they are. Other tests use writeProject, which compresses the
        // text, so the rows here that need a valid stream compress it themselves.
        ASSERT_TRUE(WriteAll(broken, c.bytes));
        protocol->lines.clear();
        EXPECT_THROW(load(broken), EZorvanException);
        // One failed attempt must leave one line, even when several layers of the reader pass the
        // exception on.
        EXPECT_EQ(protocol->lines, QStringList {kFailure});
        expectUntouched();
    }
}

// A small file that inflates past the cap is refused naming the cap as a user reads it.
TEST_F(BrokenFileTest, AFileInflatingPastTheCapNamesItInMebibytes)
{
    const QString bomb = file(QStringLiteral("bomb.zorvan"));
    // One space past the cap is enough. The content never gets as far as being parsed, so it need
    // not be a document, and a run of equal characters keeps the file itself small.
    ASSERT_TRUE(WriteAll(bomb, ZlibCompress(QByteArray(TProjectStorage::kInflateLimit + 1, ' '))));
    try {
        load(bomb);
        ADD_FAILURE() << "inflated past the cap";
    } catch (const EZorvanException& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("больше допустимых 32 МиБ")))
            << error.message().toStdString();
        // The cap in bytes is 33554432, which is 32 · 1024 · 1024. The message must give the
        // rounded unit and not that raw figure.
        EXPECT_FALSE(error.message().contains(QStringLiteral("33554432"))) << error.message().toStdString();
    }
    expectUntouched();
}

// The count of elements on the text is exact at its bound, wherever the "<" fall.
TEST(ElementCountTest, TextIsRefusedOneElementPastTheBound)
{
    // The check works on "<" characters in the text and not on parsed elements. An element with an
    // end tag has two of them, so the bound is twice the permitted number of elements.
    const qint64 bound = 2 * TProjectStorage::kMaxXmlElements;
    // The fillers take 0, 2 and 8 bytes in UTF-8, so the "<" characters land at different
    // distances from each other. A count that works on blocks of bytes would show a mistake at a
    // block's edge in at least one of these layouts.
    for (const QByteArray& filler : {QByteArray(), QByteArray("ab"), QByteArray("абв z")}) {
        QByteArray text = "xyz";
        text.reserve(static_cast<qsizetype>(bound) * (filler.size() + 1) + 16);
        for (qint64 i = 0; i < bound; ++i)
            text += '<' + filler;
        // Exactly at the bound the count is returned, and one "<" more raises the exception. The
        // two checks together fix the comparison as "more than" and not "at least".
        EXPECT_EQ(TProjectStorage::CheckXmlElementCount(text), bound) << filler.constData();
        text += "<";
        EXPECT_THROW(TProjectStorage::CheckXmlElementCount(text), EZorvanException) << filler.constData();
    }
}

// A few KiB of file that would unfold into more elements than any building has: refused
// on the parsed document, before a model object exists, so neither the open project nor
// the memory suffers.
TEST_F(BrokenFileTest, FilesThatUnfoldIntoTooManyElementsAreRefused)
{
    // The reserved size is an estimate for short elements; longer ones make the array grow, which
    // costs time but does not change the result.
    const auto repeated = [](const QByteArray& element, qint64 count) {
        QByteArray text;
        text.reserve(static_cast<qsizetype>(count) * 8);
        for (qint64 i = 0; i < count; ++i)
            text += element;
        return text;
    };
    struct Case {
        const char* what;
        QByteArray children;
        QString reason;
    };
    // The tags P, O and W are not the names a real file uses. They are still counted as rooms,
    // enclosures and openings, because the count goes by the place in the tree. The row with 1000
    // floors of 31 rooms gives 31 000, so the bound of 30 000 applies to the building and not to a
    // floor. Enclosures and openings share one bound: half of it plus one, taken twice, goes over
    // by two.
    const Case cases[] = {
        {"floors", "<data>" + repeated("<Etaj/>", TProjectStorage::kMaxFloors + 1) + "</data>",
            QStringLiteral("10\u00a0000 этажей")},
        {"rooms", "<data><Etaj>" + repeated("<P/>", TProjectStorage::kMaxRooms + 1) + "</Etaj></data>",
            QStringLiteral("30\u00a0000 помещений")},
        {"rooms over floors", "<data>" + repeated("<Etaj>" + repeated("<P/>", 31) + "</Etaj>", 1000) + "</data>",
            QStringLiteral("30\u00a0000 помещений")},
        {"enclosures and openings",
            "<data><Etaj><P>" + repeated("<O><W/></O>", TProjectStorage::kMaxEnclosures / 2 + 1) + "</P></Etaj></data>",
            QStringLiteral("250\u00a0000 ограждений и проёмов")},
        {"constructions", "<dataOGR>" + repeated("<OGR/>", TProjectStorage::kMaxConstructions + 1) + "</dataOGR>",
            QStringLiteral("20\u00a0000 конструкций")},
        {"elements of any kind", "<x>" + repeated("<y/>", TProjectStorage::kMaxXmlElements * 2 + 1) + "</x>",
            QStringLiteral("500\u00a0000 элементов XML")},
        {"attributes of any kind", "<x" + repeated(" a=\"\"", TProjectStorage::kMaxXmlAttributes + 1) + "/>",
            QStringLiteral("2\u00a0000\u00a0000 атрибутов XML")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString flood = writeProject(QStringLiteral("flood.zorvan"), Document("ver=\"3\"", c.children));
        // Confirms that the size of the file says nothing about the danger: repeated elements
        // compress so well that a check of the file's length alone would let them through.
        EXPECT_LT(QFileInfo(flood).size(), 200 * 1024) << "a small file";
        try {
            load(flood);
            ADD_FAILURE() << "a flood of elements was read";
        } catch (const EZorvanException& error) {
            // The number in the message uses non-breaking spaces between its groups, and the
            // expected text has to contain the same character. The file is named without its
            // folder.
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Не удалось загрузить файл «flood.zorvan»: в данных больше ") + c.reason))
                << error.message().toStdString();
        }
        expectUntouched();
    }
    // What the process ever held, checked after the fact: not a measure of time. Under
    // the address sanitizer freed memory is held in quarantine, so the figure is the
    // sanitizer's, not the reader's.
#if !defined(ZORVAN_TEST_ASAN)
    struct rusage usage { };
    // The figure is the peak for the whole life of the process and is not reset, so anything heavy
    // that ran earlier in the same program counts as well.
    ASSERT_EQ(::getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 512L * 1024) << "peak memory in KiB";
#endif
}

// An element the reader reads with more attributes than any element of a project: the
// file is refused naming the element (a million on one room used to take a quarter of
// an hour); one at the bound opens with every value the element carries.
TEST_F(BrokenFileTest, ElementsWithTooManyAttributesAreRefused)
{
    const qint64 bound = TProjectStorage::kMaxElementAttributes;
    // The golden project with the first element of that name widened to aCount attributes.
    const auto widened = [this](const char* aElement, qint64 aCount) {
        pugi::xml_document document;
        zorvan::xml::LoadDocument(document, golden);
        pugi::xml_node element = document.find_node(
            [aElement](const pugi::xml_node& aNode) { return std::strcmp(aNode.name(), aElement) == 0; });
        // If the name were not found, the padding would go nowhere and the file at the bound would
        // open for the wrong reason.
        EXPECT_TRUE(element) << aElement;
        qint64 count = std::distance(element.attributes_begin(), element.attributes_end());
        for (qint64 i = 0; count < aCount; ++i, ++count)
            element.append_attribute(QByteArray("x" + QByteArray::number(i)).constData()).set_value("1");
        return zorvan::xml::SaveDocument(document);
    };
    // The list covers the elements whose attributes the reader looks up, from the project down to
    // the passport record. The bound is per element, so each has to be tried by itself.
    for (const char* element :
        {"Zorvan", "OGR", "Layers", "Etaj", "Pomeshenie", "Ogragdenie", "ДанныеЭнергоПаспорта"}) {
        SCOPED_TRACE(element);
        const QString wide = writeProject(QStringLiteral("wide.zorvan"), widened(element, bound + 1));
        bool refused = false;
        try {
            load(wide);
        } catch (const EZorvanException& error) {
            refused = true;
            EXPECT_TRUE(
                error.message().startsWith(QStringLiteral("Не удалось загрузить файл «wide.zorvan»: у элемента «")
                    + QString::fromUtf8(element) + QStringLiteral("» больше 1\u00a0000 атрибутов XML")))
                << error.message().toStdString();
        }
        EXPECT_TRUE(refused) << "an element of too many attributes was read";
        // If the file was accepted, the open project has already been replaced and the comparison
        // would only add noise to the failure reported above.
        if (refused)
            expectUntouched();

        // At the bound itself the project must open, and the checks look at values from several
        // parts of it, so that the padding has not pushed real attributes out.
        load(writeProject(QStringLiteral("wide.zorvan"), widened(element, bound)));
        EXPECT_EQ(RoomAt(FloorAt(*project, 0), 0)->name(), QStringLiteral("Жилая комната"));
        EXPECT_EQ(project->AllOgragKonstr()->Count(), 3);
        EXPECT_EQ(EnclosureAt(RoomAt(FloorAt(*project, 0), 0), 0)->RazmerA, 6);
        EXPECT_DOUBLE_EQ(project->ДанныеЭнергоПаспорта->GetFieldValue(TValueIndex::enГСОП)->AsDouble(), 4949.6);
        // Back to the golden project for the next element.
        load(path);
        project->FullKlimData()->Visible = true;
        passport = project->ДанныеЭнергоПаспорта;
        floors = project->Этажи();
    }
}

// What a document within every bound costs, measured where it matters: opened in a child
// process whose address space may grow by 500 MB at most. Every bound is taken at its
// most expensive: rooms with their floor zones, enclosures, constructions, floors,
// elements the model does not read and attributes, all in one small file. A file of
// 1 990 000 openings in one room used to open at 1,45 GB; it is refused, naming the count.
TEST_F(ProjectFileTest, AnyFileWithinTheBoundsOpensWithin500MB)
{
    // Reserving the exact size matters here: the texts are many megabytes long, and repeated
    // growth would copy them again and again.
    const auto repeated = [](const QByteArray& element, qint64 count) {
        QByteArray text;
        text.reserve(static_cast<qsizetype>(count) * element.size());
        for (qint64 i = 0; i < count; ++i)
            text += element;
        return text;
    };
    const qint64 rooms = TProjectStorage::kMaxRooms;
    const qint64 enclosures = TProjectStorage::kMaxEnclosures;
    const qint64 constructions = TProjectStorage::kMaxConstructions;
    const qint64 floors = TProjectStorage::kMaxFloors;
    // The "<" of everything above (with the end tags of the room and enclosure that hold
    // the openings, and of the containers); the rest of the bound goes to elements the
    // model does not read.
    const qint64 used = rooms + enclosures + constructions + floors + 16;
    const qint64 others = 2 * TProjectStorage::kMaxXmlElements - used;
    // Each room already carries one PolA attribute, so their number is taken off the total. The 8
    // covers the version and other single attributes of the document.
    const qint64 attributes = TProjectStorage::kMaxXmlAttributes - rooms - 8;
    // PolA on every room makes the reader build the floor record, the costly part of a room. The
    // single O with its W children takes up the bound of enclosures. Nearly two million attributes
    // may stand on x, because the bound per element concerns the elements the reader reads and x
    // is not one of them.
    const QByteArray everything = Document("ver=\"3\"",
        "<dataOGR>" + repeated("<OGR/>", constructions) + "</dataOGR><data><Etaj>"
            + repeated("<P PolA=\"1\"/>", rooms - 1) + "<P PolA=\"1\"><O>" + repeated("<W/>", enclosures - 1)
            + "</O></P></Etaj>" + repeated("<Etaj/>", floors - 1) + "</data><x" + repeated(" a=\"\"", attributes) + ">"
            + repeated("<y/>", others) + "</x>");
    const QByteArray flood
        = Document("ver=\"3\"", "<data><Etaj><P><O>" + repeated("<W/>", 1990000) + "</O></P></Etaj></data>");
    // Were the text longer than the inflate cap, it would be refused for its size and the memory
    // it needs would never be measured.
    ASSERT_LE(everything.size(), TProjectStorage::kInflateLimit);
    const struct {
        const char* what;
        QByteArray text;
        const char* refusal; // empty: opened
    } cases[] = {
        {"every bound at once", everything, ""},
        {"1 990 000 openings", flood, "в данных больше 500\u00a0000 элементов XML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeProject(QStringLiteral("bounds.zorvan"), c.text);
        EXPECT_LT(QFileInfo(path).size(), 1024 * 1024) << "a small file";
        // The child answers through its exit code: 0 opened, 1 refused with the expected
        // reason, 2 out of memory, 3 another refusal, 4 the limit could not be set.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Starts as "another refusal", so an exception that matches none of the expected
            // reasons keeps this value and its message goes to stderr for the log.
            int code = 3;
            {
                // The limit is set in the child after the fork, so the parent keeps its own
                // address space and the following tests are not affected. 500ULL << 20 is 500 MiB.
                const zorvan::test::AddressSpaceLimit limit(500ULL << 20);
                if (!limit.Active())
                    ::_exit(4);
                try {
                    load(path);
                    code = 0;
                } catch (const EZorvanException& error) {
                    // Running out of memory can arrive in two ways: turned into the program's own
                    // exception with this text, or as a plain bad_alloc. Both end in code 2, so
                    // the parent reports the same cause.
                    if (error.message().contains(QStringLiteral("не хватает памяти")))
                        code = 2;
                    else if (*c.refusal && error.message().contains(QString::fromUtf8(c.refusal)))
                        code = 1;
                    else
                        std::fprintf(stderr, "%s\n", error.message().toUtf8().constData());
                } catch (const std::bad_alloc&) {
                    code = 2;
                }
            }
            ::_exit(code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A crash or a kill by the system gives no exit code, so it is ruled out before the code
        // is looked at.
        ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
        // Code 4 means the measurement was not possible, which is no fault of the reader, so the
        // test is skipped and not failed.
        if (WEXITSTATUS(status) == 4)
            GTEST_SKIP() << "the address space cannot be limited here (sanitizers)";
        EXPECT_EQ(WEXITSTATUS(status), *c.refusal ? 1 : 0) << "2: out of memory, 3: another refusal";
    }
}

TEST_F(BrokenFileTest, MissingFileLeavesTheOpenProjectAndSaysSo)
{
    try {
        load(file(QStringLiteral("nowhere.zorvan")));
        ADD_FAILURE() << "a missing file was reported as loaded";
    } catch (const EZorvanException& error) {
        // The user has to learn which file was meant, so the message must contain its name. The
        // protocol gets the general failure line, the same as for a damaged file.
        EXPECT_TRUE(error.message().contains(QStringLiteral("nowhere.zorvan"))) << error.message().toStdString();
    }
    EXPECT_EQ(protocol->lines, QStringList {kFailure});
    expectUntouched();
    // A folder or a pipe is no project file either, and the message names which: the
    // path exists, so "not found" would mislead. A pipe is never opened (it could block).
    const QString pipe = file(QStringLiteral("pipe.zorvan"));
    // Nobody writes to this pipe, so a reader that opened it in the usual way would wait without
    // end and the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const std::pair<QString, QString> cases[] = {
        {folder, QStringLiteral("это папка, а не файл проекта")},
        {pipe, QStringLiteral("это не обычный файл")},
    };
    for (const auto& [path, reason] : cases) {
        try {
            load(path);
            ADD_FAILURE() << "loaded " << path.toStdString();
        } catch (const EZorvanException& error) {
            EXPECT_TRUE(error.message().contains(reason)) << error.message().toStdString();
            // Both paths exist, so besides giving the right reason the message must not contain
            // the words for a missing file.
            EXPECT_FALSE(error.message().contains(QStringLiteral("не найден"))) << error.message().toStdString();
        }
        expectUntouched();
    }
}

TEST_F(ProjectFileTest, ASmallProjectOpensWithinASmallAddressSpace)
{
    // The file is read into a buffer of its own size: reading "at most the cap" used to
    // map the whole cap (hundreds of MiB) for a project of a few KiB, and an open under
    // a limit of the address space failed with "не хватает памяти".
    const QString path = writeProject(QStringLiteral("small.zorvan"), GoldenXml());
    {
        // 192 MiB leaves room for the program's ordinary growth while loading. The block around it
        // ends the limit before the check at the end, so that only the load runs under it.
        const zorvan::test::AddressSpaceLimit limit(192ULL << 20);
        if (!limit.Active())
            GTEST_SKIP() << "the address space cannot be limited here (sanitizers)";
        try {
            load(path);
        } catch (const EZorvanException& error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
    // An empty project would also fit into little memory, so the floors are checked to show that
    // the file was really read.
    EXPECT_FALSE(project->Этажи().empty());
}

TEST_F(ProjectFileTest, NothingOfThePreviousProjectLeaksIntoTheOpenedOne)
{
    load(writeProject(QStringLiteral("golden.zorvan"), GoldenXml()));
    project->FullKlimData()->Visible = true;
    project->Zorvan_Enrgo_Pasp = std::make_unique<TZorvan_Enrgo_PaspBase>();
    // The share keeps the old record alive through the second load. Otherwise the new record might
    // be created at the freed address, and the comparison for a different object could fail by
    // chance.
    const std::shared_ptr<IДанЭнергоПаспорта> previousPassport = project->ДанныеЭнергоПаспорта;
    // Unlike the passport record, the climate record must stay the same object and be reset in
    // place, because others may hold its address. The checks read the new values through this old
    // pointer.
    TFullKlimData* const climate = project->FullKlimData();

    // A file that states almost nothing: no climate, no heights, no passport element.
    load(writeProject(QStringLiteral("bare.zorvan"), Document("ver=\"3\"", "<data><Etaj/></data><ЭнергоПаспорт/>")));
    EXPECT_EQ(project->FullKlimData(), climate) << "the climate record stays the project's object";
    EXPECT_EQ(climate->НаселенныйПункт, QString());
    EXPECT_EQ(climate->БарометрическоеДавление, 1013);
    EXPECT_EQ(climate->ЛетоТемператураВоздухаОбеспеченностью099, 28.0f);
    EXPECT_EQ(climate->Коментарии, QString());
    EXPECT_FALSE(climate->Visible);
    EXPECT_DOUBLE_EQ(project->ВысотаЗданияСтроительная(), 0);
    EXPECT_DOUBLE_EQ(project->ВысотаДоВытяжнойШахтыМаксимальная, 0);
    EXPECT_EQ(project->ТолщинаПерекрытия, 0);
    EXPECT_FALSE(project->ТиповойПроект);
    EXPECT_EQ(project->AllOgragKonstr()->NOgrCount, 0);
    // The separate passport object of the previous project has no counterpart in this file, so it
    // has to be dropped and not carried over.
    EXPECT_FALSE(project->Zorvan_Enrgo_Pasp);
    ASSERT_TRUE(project->ДанныеЭнергоПаспорта);
    EXPECT_NE(project->ДанныеЭнергоПаспорта, previousPassport);
    EXPECT_EQ(project->ДанныеЭнергоПаспорта->GetFieldValue(TValueIndex::enГСОП)->AsDouble(), 0);
    EXPECT_EQ(project->ДанныеЭнергоПаспорта->GetСолнечРад()->GetНаселенныйПункт(), QString());
    EXPECT_EQ(project->Этажи().size(), 1u);
    EXPECT_EQ(project->FilePoject, QStringLiteral("bare"));
    EXPECT_EQ(protocol->lines, QStringList {kSuccess}) << "the project's protocol is cleared, then the outcome added";
}

// ---- The passport element ------------------------------------------------------------------

TEST_F(ProjectFileTest, PassportElementReadsEveryCellPresentOrNot)
{
    struct Case {
        const char* attributes;
        std::function<void(IДанЭнергоПаспорта&)> check;
    };
    // An absent attribute empties its cell, even one with a preset: the placement cell of a new
    // record says "Отдельно стоящее", but reading an element without that attribute gives "".
    // Whole numbers written as reals go to the even neighbour, so 12.5 gives 12 and 13,5 gives 14.
    // One attribute name keeps the "en" prefix in the file while its neighbour does not, and both
    // spellings must stay.
    const Case cases[] = {
        {"ГСОП=\"12\"", [](IДанЭнергоПаспорта& r) { EXPECT_EQ(r.GetFieldValue(TValueIndex::enГСОП)->AsDouble(), 12); }},
        {"", [](IДанЭнергоПаспорта& r) { EXPECT_EQ(r.GetFieldValue(TValueIndex::enГСОП)->AsDouble(), 0); }},
        {"", [](IДанЭнергоПаспорта& r) { EXPECT_EQ(r.GetFieldValue(TValueIndex::enАдресЗдания)->AsString(), ""); }},
        {"",
            [](IДанЭнергоПаспорта& r) {
                EXPECT_EQ(r.GetFieldValue(TValueIndex::enРазмещениеВЗастройке)->AsString(), "");
            }},
        {"",
            [](IДанЭнергоПаспорта& r) { EXPECT_FALSE(r.GetFieldValue(TValueIndex::enПервыйЭтажОбщПом)->AsBoolean()); }},
        {"РасчКолЖителей=\"12.5\"",
            [](IДанЭнергоПаспорта& r) { EXPECT_EQ(r.GetFieldValue(TValueIndex::enРасчКолЖителей)->AsInteger(), 12); }},
        {"РасчКолЖителей=\"13,5\"",
            [](IДанЭнергоПаспорта& r) { EXPECT_EQ(r.GetFieldValue(TValueIndex::enРасчКолЖителей)->AsInteger(), 14); }},
        {"enКоэфУчетаДопТеплопСО=\"1.13\" КоэфУчетаДопТеплопСОФакт=\"1.2\"",
            [](IДанЭнергоПаспорта& r) {
                EXPECT_DOUBLE_EQ(r.GetFieldValue(TValueIndex::enКоэфУчетаДопТеплопСО)->AsDouble(), 1.13);
                EXPECT_DOUBLE_EQ(r.GetFieldValue(TValueIndex::enКоэфУчетаДопТеплопСОФакт)->AsDouble(), 1.2);
            }},
        {"", [](IДанЭнергоПаспорта& r) { EXPECT_EQ(r.GetСолнечРад()->GetВеличСолнечРадС(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        load(writeProject(QStringLiteral("passport.zorvan"),
            Document("ver=\"3\"",
                QByteArray("<ЭнергоПаспорт><ДанныеЭнергоПаспорта ver=\"1\" ") + c.attributes + "/></ЭнергоПаспорт>")));
        c.check(*project->ДанныеЭнергоПаспорта);
    }
}

TEST_F(ProjectFileTest, PassportElementWritesRoundedRealsAndOnlyItsOwnSolarRecord)
{
    IДанЭнергоПаспорта& record = *project->ДанныеЭнергоПаспорта;
    // Three cells are written with two decimals and two with their full value, and similar numbers
    // are used for both. The cell that gives 12.35 and the one that gives 12.345 got the same
    // input, so the rounding depends on the cell. 2.675 becomes 2.67 because its double lies just
    // below the half.
    record.GetFieldValue(TValueIndex::enГСОП)->SetDouble(12.345);
    record.GetFieldValue(TValueIndex::enКоэфКомпактн)->SetDouble(-12.345);
    record.GetFieldValue(TValueIndex::enВысотаЗдания)->SetDouble(2.675);
    record.GetFieldValue(TValueIndex::enКолИнфВоздТехЛЛУ)->SetDouble(12.345);
    record.GetFieldValue(TValueIndex::enКолРабочЧасовВентиляции)->SetDouble(0.125);
    // Without a solar record the writer has to leave the solar attributes out and not write zeros,
    // so that the count below comes to the version and the 155 cells.
    record.SetСолнечРад(nullptr);

    TProjectStorage storage(project.get(), false, nullptr);
    pugi::xml_document document;
    pugi::xml_node parent = document.append_child("ЭнергоПаспорт");
    storage.SaveДанныеЭнергоПаспортаToXML(parent, &record);
    const pugi::xml_node element = parent.child("ДанныеЭнергоПаспорта");
    EXPECT_EQ(zorvan::xml::AttributeText(element, "ГСОП"), QStringLiteral("12.35"));
    EXPECT_EQ(zorvan::xml::AttributeText(element, "КоэфКомпактн"), QStringLiteral("-12.35"));
    EXPECT_EQ(zorvan::xml::AttributeText(element, "ВысотаЗдания"), QStringLiteral("2.67"));
    EXPECT_EQ(zorvan::xml::AttributeText(element, "КолИнфВоздТехЛЛУ"), QStringLiteral("12.345"));
    EXPECT_EQ(zorvan::xml::AttributeText(element, "КолРабочЧасовВентиляции"), QStringLiteral("0.125"));
    EXPECT_EQ(std::distance(element.attributes_begin(), element.attributes_end()), 1 + 155)
        << "without a solar record: the version and the cells";
    EXPECT_STREQ(element.first_attribute().name(), "ver");

    // A record without a solar record reads none of the solar values.
    storage.LoadДанныеЭнергоПаспортаToXML(parent, &record);
    EXPECT_FALSE(record.GetСолнечРад());
    EXPECT_DOUBLE_EQ(record.GetFieldValue(TValueIndex::enГСОП)->AsDouble(), 12.35);
}

TEST_F(ProjectFileTest, PassportElementKeepsTheFillingDateOnlyOnceGiven)
{
    IДанЭнергоПаспорта& record = *project->ДанныеЭнергоПаспорта;
    EXPECT_FALSE(record.GetДатаЗаполненияЗадана()) << "a new record holds only the time it was made";
    // The storage is made afresh each time: loading below replaces the project.
    const auto written = [this](IДанЭнергоПаспорта& aRecord) {
        TProjectStorage storage(project.get(), false, nullptr);
        pugi::xml_document document;
        pugi::xml_node parent = document.append_child("ЭнергоПаспорт");
        storage.SaveДанныеЭнергоПаспортаToXML(parent, &aRecord);
        const pugi::xml_attribute date = parent.child("ДанныеЭнергоПаспорта").attribute("ДатаЗаполнения");
        return date ? QString::fromUtf8(date.value()) : QStringLiteral("(none)");
    };
    EXPECT_EQ(written(record), QStringLiteral("(none)"));

    // The milliseconds are dropped; the text is the same in every locale.
    record.SetДатаЗаполнения(QDateTime(QDate(2024, 3, 1), QTime(10, 5, 7, 250)));
    EXPECT_EQ(written(record), QStringLiteral("2024-03-01T10:05:07"));
    // An invalid date takes the mark away again, so the user can clear a date that was set
    // earlier.
    record.SetДатаЗаполнения(QDateTime());
    EXPECT_EQ(written(record), QStringLiteral("(none)")) << "no date is written as none";

    struct Case {
        const char* attribute;
        QDateTime read; // invalid: the record keeps the time it was made
    };
    // Only the full form with date, "T" and time is accepted. The rows that look like dates but
    // are not read include 30 February, the hour 25, a day without a time and the local dotted
    // form. None of them refuses the file; the date is treated as not given.
    const Case cases[] = {
        {"ДатаЗаполнения=\"2024-03-01T10:05:07\"", QDateTime(QDate(2024, 3, 1), QTime(10, 5, 7))},
        {"ДатаЗаполнения=\"1999-12-31T23:59:59\"", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))},
        {"", {}},
        {"ДатаЗаполнения=\"\"", {}},
        {"ДатаЗаполнения=\"01.03.2024 10:05\"", {}},
        {"ДатаЗаполнения=\"2024-02-30T10:00:00\"", {}},
        {"ДатаЗаполнения=\"2024-03-01T25:00:00\"", {}},
        {"ДатаЗаполнения=\"2024-03-01\"", {}},
        {"ДатаЗаполнения=\"сегодня\"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        const QDateTime before = QDateTime::currentDateTime();
        load(writeProject(QStringLiteral("passport.zorvan"),
            Document("ver=\"3\"",
                QByteArray("<ЭнергоПаспорт><ДанныеЭнергоПаспорта ver=\"1\" ") + c.attribute + "/></ЭнергоПаспорт>")));
        IДанЭнергоПаспорта& loaded = *project->ДанныеЭнергоПаспорта;
        EXPECT_EQ(loaded.GetДатаЗаполненияЗадана(), c.read.isValid());
        if (c.read.isValid()) {
            EXPECT_EQ(loaded.GetДатаЗаполнения(), c.read);
            EXPECT_EQ(written(loaded), c.read.toString(Qt::ISODate)) << "read back as it was written";
        } else {
            // Without a readable date the record keeps the moment it was created during this load.
            // The minute of tolerance allows for a slow machine, and abs covers a difference in
            // either direction.
            EXPECT_LE(std::abs(loaded.GetДатаЗаполнения().secsTo(before)), 60);
            EXPECT_EQ(written(loaded), QStringLiteral("(none)"));
        }
    }
}

// ---- Saving ---------------------------------------------------------------------------------

TEST_F(GoldenProjectTest, SaveOverAReadOnlyFileFailsAndKeepsIt)
{
    load(path);
    const QByteArray before = ReadAll(path);
    // All write bits are removed, not just the owner's. The account root may write in spite of
    // them, so the writer has to look at the bits itself and cannot rely on the open call failing.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The permission bits decide, so the test holds for root as well.
    project->Этажи().front()->Comment = QStringLiteral("изменено");
    EXPECT_THROW(save(path), EZorvanException);
    EXPECT_EQ(ReadAll(path), before);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0222, 0u) << "the file is still read-only";
    // A save that prepares its data in a temporary file beside the target has to remove it on
    // failure. The listing also shows that the target was not renamed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList {QStringLiteral("golden.zorvan")})
        << "no temporary file is left behind";
}

// A folder or a pipe under the chosen name is no read-only file: the message says what
// is there, as every other writer's does, and nothing is replaced.
TEST_F(GoldenProjectTest, SaveOverAFolderOrAPipeSaysWhatIsThere)
{
    // A valid project is open, so the one thing that can stop the save is what stands under the
    // chosen name.
    load(path);
    const QString pipe = file(QStringLiteral("канал.zorvan"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString directory = file(QStringLiteral("папка.zorvan"));
    ASSERT_TRUE(QDir().mkpath(directory));
    const std::pair<QString, QString> cases[] = {
        {directory,
            QStringLiteral("Не удалось сохранить файл «папка.zorvan»: под этим именем уже есть папка; выберите "
                           "другое имя файла.")},
        {pipe,
            QStringLiteral("Не удалось сохранить файл «канал.zorvan»: под этим именем уже есть не обычный файл "
                           "(канал, устройство или сокет); выберите другое имя файла.")},
    };
    for (const auto& [target, message] : cases) {
        try {
            save(target);
            ADD_FAILURE() << "saved over " << target.toStdString();
        } catch (const EZorvanException& error) {
            // The whole message is compared: the name without its folder, what is in the way and
            // what the user can do about it.
            EXPECT_EQ(error.message(), message);
        }
    }
    EXPECT_TRUE(QFileInfo(directory).isDir());
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &info), 0);
    // Replacing a file by renaming a new one over it would turn the pipe into a regular file, so
    // its type is checked again afterwards.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(GoldenProjectTest, SaveThatCannotBuildTheDocumentKeepsThePreviousFile)
{
    load(path);
    const QByteArray before = ReadAll(path);
    // SetValue accepts the word in a real cell without a check, so the fault appears only when the
    // writer asks for the number. The file must still be whole then, which requires the document
    // to be finished before the target is touched.
    project->ДанныеЭнергоПаспорта->GetFieldValue(TValueIndex::enГСОП)->SetValue(QStringLiteral("много"));
    EXPECT_THROW(save(path), EZorvanException);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList {QStringLiteral("golden.zorvan")});

    // Into a folder that does not exist nothing can be written, and nothing is.
    EXPECT_THROW(save(folder + QStringLiteral("/missing/x.zorvan")), EZorvanException);
}

TEST_F(GoldenProjectTest, SaveOntoAFullDiskFailsAndKeepsThePreviousFile)
{
    // A small separate file system can be filled completely without harming the machine. Where it
    // cannot be mounted the test is skipped with the reason.
    SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why().toStdString();
    load(path);
    const QString target = disk.Path(QStringLiteral("golden.zorvan"));
    // The first save has to happen while there is still room. It provides the previous file whose
    // bytes are compared after each failed attempt.
    save(target);
    const QByteArray before = ReadAll(target);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(disk.Fill());
    const QString full = QStringLiteral("на диске недостаточно места; освободите место или сохраните в другую папку.");

    // The project as it is (a few KiB, less than a write buffer), then one grown past any
    // buffer by an address that does not compress.
    QString address;
    // The formula walks through 64 Cyrillic letters from U+0410 in steps that shift every 13
    // characters, so short repetitions do not form. At two bytes a letter the address adds about
    // 120 000 bytes of text that deflate cannot shrink to a few.
    for (int i = 0; i < 60000; ++i)
        address += QChar(0x0410 + (i * 7919 + i / 13) % 64);
    // A small project may fit into a buffer, so the lack of space shows only on flushing or
    // closing, while the long one fails during the writing. Both must be reported as failures.
    for (const QString& text : {QStringLiteral("ул. Новая, д. 1"), address}) {
        project->АдресЗастройки = text;
        try {
            save(target);
            ADD_FAILURE() << "a save onto a full disk reported success";
        } catch (const EZorvanException& error) {
            EXPECT_EQ(error.message(),
                QStringLiteral("Не удалось сохранить файл «golden.zorvan»: ") + full
                    + QStringLiteral(" Прежний файл не изменён."));
        }
        EXPECT_EQ(ReadAll(target), before);
    }
    // The disk holds just the filler and the old file, so a partly written temporary file would be
    // seen here. Left behind, it would also take up space the user needs.
    EXPECT_EQ(disk.Entries(), (QStringList {QStringLiteral("filler"), QStringLiteral("golden.zorvan")}));

    // A project never saved before: no previous file to speak of, and none left behind.
    try {
        save(disk.Path(QStringLiteral("Новый проект.zorvan")));
        ADD_FAILURE() << "a save onto a full disk reported success";
    } catch (const EZorvanException& error) {
        // The sentence about the unchanged previous file is missing on purpose of the message: no
        // file of this name existed. The two expected texts differ in that ending and in the name.
        EXPECT_EQ(error.message(), QStringLiteral("Не удалось сохранить файл «Новый проект.zorvan»: ") + full);
    }
    EXPECT_EQ(disk.Entries(), (QStringList {QStringLiteral("filler"), QStringLiteral("golden.zorvan")}));
}

TEST_F(GoldenProjectTest, OpeningAReadOnlyFileWarnsAndReadsIt)
{
    // Reading is still allowed, so the load goes through. The user is warned at opening, before
    // any work is done that could not be saved under this name.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    load(path);
    // One message and no more, with the full path in it. The protocol still reports success, so
    // the warning does not count as a failure.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text,
        QStringLiteral("Файл: ") + path
            + QStringLiteral(" имеет атрибут \"только чтение\". Сохранить изменения не получится, используйте "
                             "\"Сохранить как...\""));
    EXPECT_EQ(protocol->lines, QStringList {kSuccess});
    EXPECT_EQ(project->Этажи().size(), 2u);
}

TEST_F(ProjectFileTest, OpeningIntoNoProjectIsRefused)
{
    try {
        // The file does not exist either, yet the message speaks of the project. The null project
        // is therefore noticed before the path is tried.
        TProjectStorage::ЗагрузитьФайл(file(QStringLiteral("x.zorvan")), nullptr, protocol);
        ADD_FAILURE();
    } catch (const zorvan::Exception& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Ошибка открытия файла! Базовый класс Zorvan, не создан!"));
    }
}

TEST_F(ProjectFileTest, ProtocolMessagesCarryTitleAndSubCaption)
{
    TProjectStorage storage(project.get(), false, protocol);
    storage.ReportToProtocol(QStringLiteral("текст"), QStringLiteral("Заголовок"), QStringLiteral("Раздел"));
    // With no title and the sub-caption "nonaction" the text is added bare, without the heading
    // markup and without that word.
    storage.ReportToProtocol(QStringLiteral("текст"), QString(), QStringLiteral("nonaction"));
    // An empty text adds nothing, even with a title. That is why three calls leave two lines.
    storage.ReportToProtocol(QString(), QStringLiteral("Заголовок"));
    EXPECT_EQ(protocol->lines,
        QStringList(
            {QStringLiteral("<b>Заголовок</b><br /><hr /><br />Раздел<br /><br />текст"), QStringLiteral("текст")}));
}

} // namespace
