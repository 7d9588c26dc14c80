// The climate reference database: look-up, filter and delete rules over a small
// database, the file's number forms, its error texts, the address rules, the range
// protocol, and the database shipped in Base/.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "climate/climate_database.h"
#include "climate/climate_download.h"
#include "platform/xml.h"
#include "support/special_files.h"

namespace {

// The tests work on a TKlimatLib, a tree of countries, regions and settlements, built in memory or
// read through TKlimatLibStorage. The Database fixture fills a small tree for the look-up, delete
// and filter rules; DatabaseFile adds a temporary folder and distinct values for one settlement,
// so that saving, loading and refusals can be checked on real files. The address tests need no
// tree, and the last test reads the shipped database. Loading fills the caller's object, including
// its protocol of doubtful values, and reports failure by an exception.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Россия: Московская область (Москва, Зеленоград), Ленинградская область (Санкт-Петербург,
// Зеленогорск); Беларусь: Минская область (Минск); Казахстан without regions.
class Database : public ::testing::Test {
protected:
    // The order of these calls is part of the fixture: the tests reach elements by position, with
    // Россия at 0, Беларусь at 1 and Казахстан at 2. The start is five settlements in three
    // regions.
    void SetUp() override
    {
        lib.Добавить(Utf8("Россия"), Utf8("Московская область"), Utf8("Москва"));
        lib.Добавить(Utf8("Россия"), Utf8("Московская область"), Utf8("Зеленоград"));
        lib.Добавить(Utf8("Россия"), Utf8("Ленинградская область"), Utf8("Санкт-Петербург"));
        lib.Добавить(Utf8("Россия"), Utf8("Ленинградская область"), Utf8("Зеленогорск"));
        lib.Добавить(Utf8("Беларусь"), Utf8("Минская область"), Utf8("Минск"));
        lib.ДобавитьСтрану(Utf8("Казахстан"));
    }

    // Flattens the tree into one line per visible element, with two spaces before a region and
    // four before a settlement. Children are visited even under a hidden parent, so a flag left
    // set below a hidden country shows up as an extra line.
    QStringList Visible() const
    {
        QStringList out;
        for (const auto& country : lib.CountryList) {
            if (country->Visible)
                out << country->Name;
            for (const auto& region : country->RegionList) {
                if (region->Visible)
                    out << "  " + region->Name;
                for (const auto& settlement : region->FullKlimDataList)
                    if (settlement->Visible)
                        out << "    " + settlement->НаселенныйПункт;
            }
        }
        return out;
    }

    TKlimatLib lib;
};

TEST_F(Database, AddFindsCountryAndRegionByContainedNameLastWins)
{
    ASSERT_EQ(lib.CountryList.size(), 3u);
    EXPECT_EQ(lib.CountryList[0]->RegionList.size(), 2u);
    // "ская" is in both Russian regions: the last one takes the new settlement; a country
    // name in other case still matches.
    lib.Добавить(Utf8("россия"), Utf8("ская"), Utf8("Выборг"));
    // Still three countries: the lower-case name found the existing one instead of adding a
    // fourth.
    ASSERT_EQ(lib.CountryList.size(), 3u);
    EXPECT_EQ(lib.CountryList[0]->RegionList[1]->FullKlimDataList.back()->НаселенныйПункт, Utf8("Выборг"));
    // An unknown region is appended to the country under the name given.
    lib.Добавить(Utf8("Беларусь"), Utf8("Гомельская область"), Utf8("Гомель"));
    EXPECT_EQ(lib.CountryList[1]->RegionList.size(), 2u);
    // The five settlements of the fixture plus Выборг and Гомель.
    EXPECT_EQ(lib.SettlementCount(), 7);
}

TEST_F(Database, LookUpTakesFirstMatchOfTheLastRegionThatHasOne)
{
    // "Зелен" matches Зеленоград (Moscow region) and Зеленогорск (Leningrad region).
    TFullKlimData* found = lib.ПолучитьКлимДанные(Utf8("зелен"));
    ASSERT_TRUE(found);
    // Both regions have a match, and the later region decides, so the result is not the first
    // match of the whole tree.
    EXPECT_EQ(found->НаселенныйПункт, Utf8("Зеленогорск"));
    // Within one region the first match counts.
    found = lib.ПолучитьКлимДанные(Utf8("м"));
    ASSERT_TRUE(found);
    // Москва contains the letter as well, but Минская область is the last region with a match.
    EXPECT_EQ(found->НаселенныйПункт, Utf8("Минск"));
    EXPECT_EQ(lib.ПолучитьКлимДанные(Utf8("Париж")), nullptr);
    // QString::contains finds an empty text in any string, so the look-up has to treat an empty
    // name as its own case; otherwise it would return some settlement.
    EXPECT_EQ(lib.ПолучитьКлимДанные(QString()), nullptr);
}

TEST_F(Database, DeleteRemovesOnePerRegionAndDropsEmptiedRegions)
{
    // One match goes from each region: Зеленоград from the first and Зеленогорск from the second,
    // so five settlements become three. The capitals show that case is ignored here too.
    lib.Удалить(Utf8("ЗЕЛЕНО"));
    EXPECT_EQ(lib.SettlementCount(), 3);
    EXPECT_EQ(lib.CountryList[0]->RegionList[0]->FullKlimDataList.size(), 1u);
    EXPECT_EQ(lib.CountryList[0]->RegionList[1]->FullKlimDataList.size(), 1u);
    lib.Удалить(Utf8("Минск"));
    // Минск was the only settlement of its region, so the region goes with it, while the country
    // stays at its place in the list.
    EXPECT_TRUE(lib.CountryList[1]->RegionList.empty());
    lib.Удалить(QString()); // an empty text is contained in nothing
    // Three settlements less Минск leave two, and the call with the empty text took nothing more.
    EXPECT_EQ(lib.SettlementCount(), 2);
}

TEST_F(Database, FilterShowsMatchesWithTheirRegionsAndCountries)
{
    // A match makes its region and country visible too. Беларусь and Казахстан have none and stay
    // out of the list.
    lib.ApplyFilter(Utf8("зелен"));
    EXPECT_EQ(Visible(),
        QStringList({Utf8("Россия"), Utf8("  Московская область"), Utf8("    Зеленоград"),
            Utf8("  Ленинградская область"), Utf8("    Зеленогорск")}));

    // The calls share the visibility flags of one tree, so this one starts from what the previous
    // filter hid and has to show it again.
    lib.ApplyFilter(QString());
    EXPECT_EQ(Visible().size(), 10); // two countries with regions, three regions, five settlements
    EXPECT_FALSE(lib.CountryList[2]->Visible); // a country without regions keeps its flag

    lib.ApplyFilter(Utf8("Париж"));
    EXPECT_TRUE(Visible().isEmpty());
}

// ---- the file ---------------------------------------------------------------------

class DatabaseFile : public Database {
protected:
    // The base fixture must run first, because the reference to Москва below reaches into the tree
    // it builds. The values are chosen to cover whole numbers, floats, doubles, text, a month
    // value and a year value.
    void SetUp() override
    {
        Database::SetUp();
        ASSERT_TRUE(folder.isValid());
        TFullKlimData& moscow = *lib.CountryList[0]->RegionList[0]->FullKlimDataList[0];
        moscow.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -26;
        // The suffix matters: the nearest float to -2.2 is not the nearest double, and the value
        // read back is compared exactly.
        moscow.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;
        moscow.ЛетоТемператураВоздухаОбеспеченностью095 = 23.4f;
        moscow.СредняяМаксимальнаяТемператураВоздухаНаиболееТеплогоМесяца = 24.5f;
        moscow.МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль = 1.25;
        moscow.БарометрическоеДавление = 997;
        moscow.ПреобладающееНаправлениеВетраЗаДекабрьФевраль = Utf8("З");
        moscow.Месяцы(TKlMesIndex::klЯнварь).Value(TKlValueIndex::klРасчТемпер).SetDoubleVal(-7.8);
        moscow.Год().Value(TKlValueIndex::klРасчТемпер).SetDoubleVal(5.6);
    }

    QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // It returns nothing because the fatal assertion needs a void function. The file closes when
    // the function ends, so its bytes are written out before a loader opens it.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
};

TEST_F(DatabaseFile, SaveWritesTheNumberFormsAndReadsBackTheSameValues)
{
    pugi::xml_document document;
    // The bytes are parsed as plain XML first, so the written text is checked apart from the
    // program's own reader.
    zorvan::xml::LoadDocument(document, TKlimatLibStorage(lib).SaveToBytes());
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "KELMAR_Klimatologia");
    EXPECT_EQ(zorvan::xml::AttributeText(root, "ver"), Utf8("СП"));
    EXPECT_EQ(zorvan::xml::AttributeText(root, "df"), "dd.MM.yyyy");
    // child() takes the first element of the name, so this path leads to Москва, the settlement
    // with the values set by the fixture.
    const pugi::xml_node city = root.child("Country").child("Region").child("City");
    // The number forms differ by attribute: "-2,2" and "1,25" have a comma, the January value
    // "-7.8" has a point and the year value "5,6" a comma again. The reader has to accept both.
    EXPECT_EQ(zorvan::xml::AttributeText(city, "sredt8"), "-2,2");
    EXPECT_EQ(zorvan::xml::AttributeText(city, "SredMaxTMes"), "24,5");
    EXPECT_EQ(zorvan::xml::AttributeText(city, "MinSredSkorVetr"), "1,25");
    // The float 23.4 is really about 23.3999996, and this attribute carries those digits instead
    // of the short form.
    EXPECT_TRUE(zorvan::xml::AttributeText(city, "t095").startsWith("23.3999"));
    EXPECT_EQ(zorvan::xml::AttributeText(city, "klЯнварьklРасчТемпер"), "-7.8");
    EXPECT_EQ(zorvan::xml::AttributeText(city, "klГодklРасчТемпер"), "5,6");
    // The attribute order is fixed as well, with the settlement's name at the end.
    EXPECT_STREQ(city.last_attribute().name(), "NameCity");
    EXPECT_STREQ(city.first_attribute().name(), "tHolSut098");

    // Save writes N.xml and leaves the file N alone.
    const QString name = Path("klimat");
    // A file under the bare name is put there first, to show that saving adds the extension and
    // does not overwrite it.
    Write(name, "keep me");
    TKlimatLibStorage(lib).Save(name);
    ASSERT_TRUE(QFileInfo(name + ".xml").isFile());
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");

    TKlimatLib reread;
    TKlimatLibStorage::ЗагрузитьФайл(name + ".xml", reread);
    ASSERT_EQ(reread.SettlementCount(), 5);
    // A saved file carries the day of saving, not a date taken from the library object.
    EXPECT_EQ(reread.DateKlimatLib, QDate::currentDate());
    const TFullKlimData& moscow = *reread.CountryList[0]->RegionList[0]->FullKlimDataList[0];
    EXPECT_EQ(moscow.НаселенныйПункт, Utf8("Москва"));
    EXPECT_EQ(moscow.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, -26);
    // These comparisons are exact, so the written text must hold enough digits to give back the
    // same float, whichever form it has.
    EXPECT_EQ(moscow.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -2.2f);
    EXPECT_EQ(moscow.ЛетоТемператураВоздухаОбеспеченностью095, 23.4f);
    EXPECT_EQ(moscow.СредняяМаксимальнаяТемператураВоздухаНаиболееТеплогоМесяца, 24.5f);
    EXPECT_EQ(moscow.МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль, 1.25);
    EXPECT_EQ(moscow.ПреобладающееНаправлениеВетраЗаДекабрьФевраль, Utf8("З"));
    EXPECT_EQ(moscow.Месяцы(TKlMesIndex::klЯнварь).Value(TKlValueIndex::klРасчТемпер).DoubleVal(), -7.8);
    EXPECT_EQ(moscow.Год().Value(TKlValueIndex::klРасчТемпер).DoubleVal(), 5.6);
    EXPECT_EQ(reread.CountryList[1]->RegionList[0]->Name, Utf8("Минская область"));
    // The settlements without a pressure are reported; Moscow has every value in range.
    EXPECT_EQ(reread.Protocol.size(), 4);
    EXPECT_FALSE(reread.Protocol.join('\n').contains(Utf8("Москва")));
}

TEST_F(DatabaseFile, LoadingFailsWithTheTextsOfTheProgram)
{
    // Turns the outcome of a load into text. Without an exception it gives "no error", which fits
    // none of the expected beginnings. The return type is spelled out because the two returns have
    // different types.
    const auto message = [](const std::function<void()>& load) -> QString {
        try {
            load();
        } catch (const zorvan::Exception& error) {
            return error.message();
        }
        return "no error";
    };
    // One object serves all the cases in the first table, so settlements read before a failure can
    // be looked up after the loop.
    TKlimatLib target;
    const QString missing = Path("nothing.dat");
    EXPECT_EQ(message([&] { TKlimatLibStorage::ЗагрузитьФайл(missing, target); }),
        Utf8("Файл данных не доступен - ") + missing);

    // The reason is a fragment that must occur somewhere in the message, after the fixed beginning
    // and the path.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // The cases are plain text, a document cut off inside a tag, one with a DOCTYPE, a fraction
    // where "-20" is accepted but "-2,5" is not, and a word in place of a month's number. For the
    // last two the message must name the settlement at fault.
    const Case cases[] = {
        {"not_xml.dat", "just text", "XML"},
        {"truncated.dat", "<KELMAR_Klimatologia><Country Country=\"Р\"><Region", "XML"},
        {"doctype.dat",
            "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
            "<KELMAR_Klimatologia><Country Country=\"&e;\"/></KELMAR_Klimatologia>",
            "DOCTYPE"},
        {"fraction.dat",
            "<KELMAR_Klimatologia><Country Country=\"Р\"><Region Name=\"О\">"
            "<City NameCity=\"А\" tHolSut092=\"-20\"/><City NameCity=\"Б\" tHolSut092=\"-2,5\"/>"
            "</Region></Country></KELMAR_Klimatologia>",
            "«Б»"},
        {"month_text.dat",
            "<KELMAR_Klimatologia><Country Country=\"Р\"><Region Name=\"О\">"
            "<City NameCity=\"В\" klМайklРасчТемпер=\"тепло\"/></Region></Country></KELMAR_Klimatologia>",
            "«В»"},
    };
    for (const Case& c : cases) {
        const QString path = Path(c.name);
        Write(path, c.bytes);
        const QString text = message([&] { TKlimatLibStorage::ЗагрузитьФайл(path, target); });
        EXPECT_TRUE(text.startsWith(Utf8("Ошибка загрузки файла климатологии - ") + path)) << c.name;
        EXPECT_TRUE(text.contains(Utf8(c.reason))) << c.name << ": " << text.toStdString();
    }
    // What was read before the faulty settlement stays.
    EXPECT_EQ(target.ПолучитьКлимДанные(Utf8("А"))->ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092, -20);

    // Floods of settlements or of elements are refused before a settlement is made;
    // each is just over its bound.
    const QByteArray region = "<KELMAR_Klimatologia><Country Country=\"Ф\"><Region Name=\"Ф\">";
    const QByteArray end = "</Region></Country></KELMAR_Klimatologia>";
    // With the bound of 20 000, the first file has 20 001 settlements. The second has 80 000 empty
    // elements plus the three around them, and the third nests 40 001 elements, the depth its
    // message names. The sizes follow the constant, but the numbers in the expected texts are
    // written out and must be changed with it.
    const Case floods[] = {
        {"cities.dat", region + QByteArray("<City/>").repeated(TKlimatLibStorage::kMaxSettlements + 1) + end,
            "больше 20\u00a0000 населённых пунктов"},
        {"elements.dat", region + QByteArray("<a/>").repeated(4 * TKlimatLibStorage::kMaxSettlements) + end,
            "больше 20\u00a0000 населённых пунктов"},
        // Elements nested far deeper than a database's four levels are named so, not
        // counted as settlements.
        {"nested.dat",
            QByteArray("<a>").repeated(2 * TKlimatLibStorage::kMaxSettlements + 1)
                + QByteArray("</a>").repeated(2 * TKlimatLibStorage::kMaxSettlements + 1),
            "вложены друг в друга на глубину 40\u00a0001"},
    };
    for (const Case& c : floods) {
        const QString path = Path(c.name);
        Write(path, c.bytes);
        // Each case gets its own object, so an empty country list proves that the refusal came
        // before anything was added.
        TKlimatLib flooded;
        const QString text = message([&] { TKlimatLibStorage::ЗагрузитьФайл(path, flooded); });
        EXPECT_TRUE(text.startsWith(Utf8("Ошибка загрузки файла климатологии - ") + path)) << c.name;
        EXPECT_TRUE(text.contains(Utf8(c.reason))) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(flooded.CountryList.empty()) << c.name;
    }

    // An address is never looked up as a file, and never read by the file loader.
    EXPECT_TRUE(message([&] {
        // The capitals show that the scheme is recognised in any case.
        TKlimatLibStorage::ЗагрузитьФайл("HTTPS://example.invalid/k.dat", target);
    }).startsWith(Utf8("Файл данных не доступен - HTTPS://")));
}

// A name that is there but is no file to read says what it is, after the program's own
// words for a database that is not to be had.
TEST_F(DatabaseFile, ANameThatIsNoFileSaysWhatItIs)
{
    ASSERT_TRUE(QDir().mkpath(Path("папка.dat")));
    ASSERT_TRUE(zorvan::test::MakePipe(Path("канал.dat")));
    ASSERT_TRUE(zorvan::test::MakeZeroLink(Path("устройство.dat")));
    // QFile::link takes the target first and the link's name second. These two links point at each
    // other, and the next one points at a name that does not exist.
    ASSERT_TRUE(QFile::link(Path("петля2.dat"), Path("петля1.dat")));
    ASSERT_TRUE(QFile::link(Path("петля1.dat"), Path("петля2.dat")));
    ASSERT_TRUE(QFile::link(Path("нет.dat"), Path("висячая.dat")));
    const std::pair<const char*, const char*> cases[] = {
        {"папка.dat", "Это папка, а не файл; выберите файл."},
        {"канал.dat", "Это не обычный файл (канал, устройство или сокет); выберите обычный файл."},
        {"устройство.dat", "Это не обычный файл (канал, устройство или сокет); выберите обычный файл."},
        {"петля1.dat", "Путь к файлу зациклен символическими ссылками; выберите другой файл."},
        {"висячая.dat", "Это ссылка на несуществующий файл; выберите сам файл."},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        TKlimatLib target;
        QString message;
        // Opening a pipe that nobody writes to can block for good, so the load runs inside a
        // helper that is given the pipe's path. The exception is caught within the callback, and
        // its text leaves through the captured variable.
        EXPECT_TRUE(zorvan::test::ReturnsOnPipe(Path("канал.dat"), [&] {
            try {
                TKlimatLibStorage::ЗагрузитьФайл(Path(name), target);
            } catch (const zorvan::Exception& error) {
                message = error.message();
            }
        }));
        // The whole message is compared: fixed words, path, line break, reason. Had nothing been
        // thrown, the text would be empty and the check would fail.
        EXPECT_EQ(message, Utf8("Файл данных не доступен - ") + Path(name) + "\n" + Utf8(reason));
        EXPECT_TRUE(target.CountryList.empty());
    }
}

TEST_F(DatabaseFile, DateInAnotherFormOrMissingLeavesTheDateEmpty)
{
    // The date is missing, then written year first, then written with slashes. The form the loader
    // reads is day.month.year, as in the saved file's "df" attribute.
    for (const char* root : {"<KELMAR_Klimatologia author=\"А\" ver=\"СП\">",
             "<KELMAR_Klimatologia filedate=\"2024-03-05\" author=\"А\" ver=\"СП\">",
             "<KELMAR_Klimatologia filedate=\"3/5/24\" author=\"А\" ver=\"СП\">"}) {
        const QString path = Path("dated.dat");
        Write(path,
            QByteArray(root)
                + "<Country Country=\"Р\"><Region Name=\"О\"><City/></Region></Country></KELMAR_Klimatologia>");
        TKlimatLib target;
        // An unreadable date is no reason to refuse the file: the author and the settlements are
        // still read.
        ASSERT_NO_THROW(TKlimatLibStorage::ЗагрузитьФайл(path, target)) << root;
        EXPECT_FALSE(target.DateKlimatLib.isValid()) << root;
        EXPECT_EQ(target.Author, Utf8("А"));
        ASSERT_EQ(target.SettlementCount(), 1);
        // A settlement without a name attribute is loaded and counted, with an empty name.
        EXPECT_TRUE(target.CountryList[0]->RegionList[0]->FullKlimDataList[0]->НаселенныйПункт.isEmpty());
    }
}

TEST_F(DatabaseFile, ValuesOutOfRangeAreKeptAndReported)
{
    const QString path = Path("hostile.dat");
    // The first settlement has five values out of range: -300, 400, 150, 0 and NaN. The second has
    // ordinary values and must add no line to the protocol.
    Write(path,
        "<KELMAR_Klimatologia filedate=\"05.03.2024\"><Country Country=\"Р\"><Region Name=\"О\">"
        "<City NameCity=\"Х\" tHolSut5Dnev092=\"-300\" prod8=\"400\" SredMesVlag=\"150\" BarDvl=\"0\""
        " klИюльklРасчТемпер=\"NaN\"/>"
        "<City NameCity=\"Норма\" tHolSut5Dnev092=\"-26\" prod8=\"204\" SredMesVlag=\"84\" BarDvl=\"997\"/>"
        "</Region></Country></KELMAR_Klimatologia>");
    TKlimatLib target;
    TKlimatLibStorage::ЗагрузитьФайл(path, target);
    // The day comes first: 05.03.2024 is the fifth of March, not the third of May.
    EXPECT_EQ(target.DateKlimatLib, QDate(2024, 3, 5));
    EXPECT_EQ(
        target.ПолучитьКлимДанные(Utf8("Х"))->ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, -300);
    // One line for each of the five values. The assertion prints the protocol, so a failure shows
    // which line is extra or absent.
    ASSERT_EQ(target.Protocol.size(), 5) << target.Protocol.join('\n').toStdString();
    // A line begins with the settlement, then its region and country in brackets, so equal names
    // in different regions can be told apart.
    for (const QString& line : target.Protocol)
        EXPECT_TRUE(line.startsWith(Utf8("Х (О, Р): "))) << line.toStdString();
    EXPECT_TRUE(target.Protocol.join('\n').contains(Utf8("Барометрическое давление = 0")));
}

TEST(DatabaseAddress, OnlyHttpsAddressesWithAHostAreAccepted)
{
    // An empty answer means the address is accepted; otherwise the answer is the text to show.
    EXPECT_TRUE(TKlimatLibStorage::CheckAddress("https://data.example.org/klimatdata.dat").isEmpty());
    // Refused are an empty and a blank text, two other schemes, an https address without a host
    // and a bare file name.
    for (const char* refused : {"", "   ", "http://data.example.org/klimatdata.dat",
             "ftp://data.example.org/klimatdata.dat", "https:///klimatdata.dat", "klimatdata.dat"})
        EXPECT_FALSE(TKlimatLibStorage::CheckAddress(refused).isEmpty()) << refused;
    EXPECT_TRUE(TKlimatLibStorage::CheckAddress("").contains(Utf8("не задан")));
    EXPECT_TRUE(TKlimatLibStorage::CheckAddress("http://a.example/k.dat").contains("https://"));
    // IsAddress only tells an address from a path, so plain http counts here although CheckAddress
    // refuses it. The scheme must stand at the beginning, not somewhere inside a path.
    EXPECT_TRUE(TKlimatLibStorage::IsAddress("HTTP://a"));
    EXPECT_FALSE(TKlimatLibStorage::IsAddress("/home/http/klimatdata.dat"));
}

TEST(DatabaseAddress, ADownloadOfARefusedAddressNeverStarts)
{
    for (const char* address : {"", "http://climate.example.org/klimatdata.dat", "file:///etc/passwd"}) {
        TKlimatLibDownload download;
        // The spy is attached before Start so that no signal can be missed.
        QSignalSpy finished(&download, &TKlimatLibDownload::Finished);
        download.Start(address);
        EXPECT_FALSE(download.Running()) << address;
        EXPECT_FALSE(download.Error().isEmpty()) << address;
        // The error is set as soon as Start returns, but the signal has to come later, from the
        // event loop: wait() succeeds only for a signal emitted while it waits. A caller may
        // therefore connect after Start and still be told.
        ASSERT_TRUE(finished.wait(1000)) << address;
        // The signal's first argument is false for a failed download.
        EXPECT_FALSE(finished.first().first().toBool());
        EXPECT_TRUE(download.Bytes().isEmpty());
    }
}

// ---- the shipped database -------------------------------------------------------------

QString ShippedDatabasePath()
{
    // The path goes two folders up from this source file, to Base in the source tree. If no file
    // is there, the copy beside the test program is used.
    const QString fromSource = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../../Base/klimatdata.dat";
    if (QFileInfo(fromSource).isFile())
        return QFileInfo(fromSource).canonicalFilePath();
    return QCoreApplication::applicationDirPath() + "/Base/klimatdata.dat";
}

TEST(ShippedDatabase, LoadsWithTheValuesOfTheTable)
{
    TKlimatLib lib;
    ASSERT_NO_THROW(TKlimatLibStorage::ЗагрузитьФайл(ShippedDatabasePath(), lib));
    // The counts and values below belong to the shipped file. When that file is replaced by
    // another edition, they have to be updated with it.
    EXPECT_EQ(lib.SettlementCount(), 409);
    ASSERT_EQ(lib.CountryList.size(), 1u);
    EXPECT_EQ(lib.CountryList[0]->Name, Utf8("Россия"));
    EXPECT_EQ(lib.CountryList[0]->RegionList.size(), 82u);
    EXPECT_TRUE(lib.DateKlimatLib.isValid());
    EXPECT_EQ(lib.Version, Utf8("СП 131.13330.2020"));
    // An empty protocol means that loading found no value out of range in the whole file; if it
    // did, the lines are printed.
    EXPECT_TRUE(lib.Protocol.isEmpty()) << lib.Protocol.join('\n').toStdString();

    // The pointer leads into lib, so it is valid only while lib lives and its settlements stay in
    // place.
    const TFullKlimData* moscow = lib.ПолучитьКлимДанные(Utf8("Москва"));
    ASSERT_TRUE(moscow);
    EXPECT_EQ(moscow->ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, -26);
    EXPECT_EQ(moscow->ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8, 204);
    // Float fields are compared with float literals. A plain -2.2 would be a double and would not
    // be equal to the stored value.
    EXPECT_EQ(moscow->СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -2.2f);
    EXPECT_EQ(moscow->ЛетоТемператураВоздухаОбеспеченностью099, 26.0f);
    EXPECT_EQ(moscow->Месяцы(TKlMesIndex::klЯнварь).Value(TKlValueIndex::klРасчТемпер).DoubleVal(), -7.8);
    EXPECT_EQ(moscow->Год().Value(TKlValueIndex::klУпругостьПара).DoubleVal(), 8.2);

    const TFullKlimData* maikop = lib.ПолучитьКлимДанные(Utf8("Майкоп"));
    ASSERT_TRUE(maikop);
    EXPECT_EQ(lib.CountryList[0]->RegionList[0]->Name, Utf8("Республика Адыгея"));
    EXPECT_EQ(maikop->СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееХолодногоМесяца, 8.4f);
    EXPECT_EQ(maikop->БарометрическоеДавление, 990);

    // An empty cell of the table leaves the default.
    const TFullKlimData* khatanga = lib.ПолучитьКлимДанные(Utf8("Хатанга"));
    ASSERT_TRUE(khatanga);
    EXPECT_EQ(khatanga->ЛетоТемператураВоздухаОбеспеченностью095, 0.0f);
    // The neighbouring value is filled, so the zero above comes from one empty cell and not from a
    // row that was not read.
    EXPECT_EQ(khatanga->ЛетоТемператураВоздухаОбеспеченностью099, 20.0f);
}

} // namespace
