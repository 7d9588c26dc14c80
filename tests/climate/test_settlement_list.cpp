#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "climate/settlement_list.h"
#include "platform/codepage.h"
#include "platform/system_user.h"
#include "platform/xml.h"
#include "support/small_disk.h"
#include "support/special_files.h"
#include "support/temp_env.h"

namespace {

using zorvan::FolderKind;
using zorvan::RegistryKey;
using zorvan::RegScope;

const QString kFamilyKey = "\\SoftWare\\Kelmar";
const QString kProgramKey = "\\SoftWare\\Kelmar\\Zorvan";

const char* const kSmallList = R"(<?xml version="1.0" encoding="UTF-8"?>
<kelmar_klimat ver="2" df="dd.MM.yyyy" Date="05.03.2024" author="Иванов">
<KlimatData tHolSut5Dnev092="-26" prod8="204" sredt8="-2,2" klЯнварьklРасчТемпер="-7.8" NameCity="Москва"/>
<!-- element names are not looked at -->
<Other NameCity="Тула" tHolSut5Dnev092="-25"/>
</kelmar_klimat>
)";

// One length-prefixed field of the older binary list: the length byte, the text in code
// page 1251, the rest filled with bytes that must never be read as text.
QByteArray OldField(const QByteArray& text, int size, int lengthByte = -1)
{
    QByteArray field(size, '\xAA');
    field[0] = static_cast<char>(lengthByte >= 0 ? lengthByte : text.size());
    for (int i = 0; i < text.size() && i + 1 < size; ++i)
        field[i + 1] = text[i];
    return field;
}

struct OldRecord {
    QString name;
    QByteArray pbar, tnA, tnB, vetrB, period, tPeriod, zima, leto, tnLeto;
    int nameLengthByte = -1;
    int pbarLengthByte = -1;
};

QByteArray OldEntry(const OldRecord& r)
{
    QByteArray entry = OldField(zorvan::ToCp1251(r.name), 31, r.nameLengthByte);
    entry += OldField(r.pbar, 7, r.pbarLengthByte);
    entry += OldField(r.tnA, 7);
    entry += OldField(r.tnB, 7);
    entry += OldField("9", 7); // VetrA, not used
    entry += OldField(r.vetrB, 7);
    entry += OldField(r.period, 7);
    entry += OldField(r.tPeriod, 7);
    entry += OldField(r.zima, 7);
    entry += OldField(r.leto, 7);
    entry += OldField(r.tnLeto, 7);
    for (int i = 0; i < 4; ++i)
        entry += OldField("1", 7); // Rezerv3..6
    entry += OldField(zorvan::ToCp1251("комментарий"), 31);
    EXPECT_EQ(entry.size(), TKlimatDataList::kOldRecordSize);
    entry += QByteArray("\x01\x02\x03\x04", 4);
    return entry;
}

const OldRecord kMoscow = {"Москва", "997", "-28", "-26", "5", "214", "-3,1", "84", "55", "23,5"};
// Texts that are no numbers of their kind take the defaults of the old format.
const OldRecord kDefaults = {"Кострома", "абв", "", "1.5", "4,5", "", "-3.1", "x", "", "z"};

// Every attribute of a record as the record writes it: two records are equal when these are.
QString Fingerprint(const TFullKlimData& record)
{
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("KlimatData");
    record.SaveToXML(node);
    return QString::fromUtf8(zorvan::xml::SaveDocument(document));
}

class SettlementListTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        shared = tempRoot.path() + "/shared";
        zorvan::SetFolderOverride(FolderKind::SharedDocuments, shared);
    }

    QString Path(const QString& relative) const { return tempRoot.path() + "/" + relative; }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void SetUserValue(const QString& key, const QString& name, const QString& value)
    {
        RegistryKey registry(RegScope::CurrentUser);
        ASSERT_TRUE(registry.OpenKey(key, true));
        registry.WriteString(name, value);
    }

    void SetMachineValue(const QString& key, const QString& name, const QString& value)
    {
        ASSERT_TRUE(
            zorvan::SeedSettingsValue(*store, RegScope::LocalMachine, key, name, zorvan::RegValue::fromText(value)));
    }

    QString shared;
};

// ---- where the list file is found ----------------------------------------------------

TEST_F(SettlementListTest, ListFileIsFoundInTheOrderOfPlaces)
{
    SetUserValue(kFamilyKey, "KlimatLibFile", Path("cu/list.libx"));
    SetMachineValue(kFamilyKey, "KlimatLibFile", Path("lm/list.libx"));
    SetUserValue(kProgramKey, "Path_BaseUser", Path("baseuser"));
    SetUserValue(kProgramKey, "Path_Base", Path("basecu"));
    SetMachineValue(kProgramKey, "Path_Base", Path("baselm"));

    QStringList expected = {Path("cu/list.libx"), Path("lm/list.libx")};
    const QString folders[]
        = {Path("baseuser"), documents + "/Kelmar", shared + "/Kelmar", Path("basecu"), Path("baselm")};
    for (const char* name : {"klimat.libx", "klimat.lib", "klim_st.lib"})
        for (const QString& folder : folders)
            expected << folder + "/" + name;
    // A Linux installation has no installer writing the settings: the installed copy and
    // the program's own Base folder come last.
    expected << Path("installed/klim_st.lib") << Path("program/Base/klim_st.lib");
    for (const QString& path : expected)
        WriteFile(path, kSmallList);

    for (const QString& path : expected) {
        TKlimatDataList list;
        EXPECT_EQ(list.GetKlimLibName(), path);
        EXPECT_TRUE(ui->messages.empty());
        ASSERT_TRUE(QFile::remove(path));
    }

    TKlimatDataList list;
    EXPECT_EQ(list.GetKlimLibName(), Path("baselm") + "/klim_st.lib");
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, "Неудалось подключить базу климатологии, переустановка программы должна помочь");
}

TEST_F(SettlementListTest, StoredPathWinsWhileItsFileExists)
{
    SetUserValue(kProgramKey, "Path_Base", Path("base"));
    WriteFile(documents + "/Kelmar/klimat.libx", kSmallList);
    WriteFile(Path("mine/klimat.libx"), kSmallList);

    TKlimatDataList list;
    list.SetFileName(Path("mine/klimat.libx"));
    EXPECT_EQ(list.GetKlimLibName(), Path("mine/klimat.libx"));
    RegistryKey key(RegScope::CurrentUser);
    ASSERT_TRUE(key.OpenKeyReadOnly(kFamilyKey));
    EXPECT_EQ(key.ReadString("KlimatLibFile"), Path("mine/klimat.libx"));

    // The registered file is used even though the user's folder holds "klimat.libx".
    TKlimatDataList other;
    EXPECT_EQ(other.GetKlimLibName(), Path("mine/klimat.libx"));

    QFile::remove(Path("mine/klimat.libx"));
    EXPECT_EQ(list.GetKlimLibName(), documents + "/Kelmar/klimat.libx");
}

TEST_F(SettlementListTest, EmptyFileNameIsStoredButNotRemembered)
{
    TKlimatDataList list;
    list.SetFileName("");
    RegistryKey key(RegScope::CurrentUser);
    EXPECT_FALSE(key.OpenKeyReadOnly(kFamilyKey) && key.ValueExists("KlimatLibFile"));
}

TEST_F(SettlementListTest, WithoutTheProgramKeyNoFolderIsTried)
{
    WriteFile(documents + "/Kelmar/klimat.libx", kSmallList);
    TKlimatDataList list;
    EXPECT_EQ(list.GetPathBase("klimat.libx", "Zorvan"), "/klimat.libx");
    EXPECT_EQ(list.GetKlimLibName(), "/klim_st.lib");
    EXPECT_EQ(ui->messages.size(), 1u);

    SetUserValue(kProgramKey, "Path_BaseUser", "");
    EXPECT_EQ(list.GetPathBase("klimat.libx", "Zorvan"), documents + "/Kelmar/klimat.libx");
}

TEST_F(SettlementListTest, FamilyFoldersAreCreated)
{
    EXPECT_EQ(TKlimatDataList::GetUserPath(), documents + "/Kelmar/");
    EXPECT_TRUE(QFileInfo(documents + "/Kelmar").isDir());
    EXPECT_EQ(TKlimatDataList::GetAllUserPath(), shared + "/Kelmar/");
    EXPECT_TRUE(QFileInfo(shared + "/Kelmar").isDir());
}

TEST(SharedDocumentsFolder, IsASystemDataFolderNotTheUsersOwn)
{
    zorvan::ClearFolderOverrides();
    const QString folder = zorvan::Folder(FolderKind::SharedDocuments);
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_NE(folder, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    EXPECT_FALSE(folder.startsWith(QDir::homePath() + "/"));
    zorvan::SetFolderOverride(FolderKind::SharedDocuments, "/srv/общие/");
    EXPECT_EQ(zorvan::Folder(FolderKind::SharedDocuments), "/srv/общие");
    zorvan::ClearFolderOverrides();
}

TEST_F(SettlementListTest, ReferenceDatabaseIsLookedForBesideTheListFirst)
{
    WriteFile(Path("lists/klimat.libx"), kSmallList);
    WriteFile(Path("lists/klimatdata.dat"), "<KELMAR_Klimatologia/>");
    WriteFile(documents + "/Kelmar/klimatdata.dat", "<KELMAR_Klimatologia/>");

    TKlimatDataList list;
    list.SetFileName(Path("lists/klimat.libx"));
    EXPECT_EQ(list.GetFileBaseName(), Path("lists/klimatdata.dat"));

    TKlimatDataList second;
    second.SetFileName(Path("lists/klimat.libx"));
    QFile::remove(Path("lists/klimatdata.dat"));
    EXPECT_EQ(second.GetFileBaseName(), documents + "/Kelmar/klimatdata.dat");
    QFile::remove(documents + "/Kelmar/klimatdata.dat");
    EXPECT_EQ(second.GetFileBaseName(), documents + "/Kelmar/klimatdata.dat"); // computed once

    TKlimatDataList third;
    third.SetFileName(Path("lists/klimat.libx"));
    EXPECT_EQ(third.GetFileBaseName(), shared + "/Kelmar/klimatdata.dat"); // the last place, even missing
}

// ---- reading ---------------------------------------------------------------------------

TEST_F(SettlementListTest, ReadsTheXmlList)
{
    WriteFile(Path("klimat.libx"), kSmallList);
    TKlimatDataList list;
    EXPECT_TRUE(list.Load(Path("klimat.libx")));
    EXPECT_FALSE(list.LoadedPartially());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Author, "Иванов");
    EXPECT_EQ(list.DateKlimatLib.date(), QDate(2024, 3, 5));
    EXPECT_EQ(list.GetKlimLibName(), Path("klimat.libx"));

    const TFullKlimData& moscow = *list.Items()[0];
    EXPECT_EQ(moscow.НаселенныйПункт, "Москва");
    EXPECT_EQ(moscow.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092), -26);
    EXPECT_EQ(moscow.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8), 204);
    EXPECT_EQ(moscow.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -2.2f);
    EXPECT_EQ(moscow.Месяцы(TKlMesIndex::klЯнварь).Value(TKlValueIndex::klРасчТемпер).DoubleVal(), -7.8);
    EXPECT_EQ(list.Items()[1]->НаселенныйПункт, "Тула");
    EXPECT_TRUE(ui->messages.empty());
}

// The program puts the read of its list off: the first use reads it, and records offered
// before (a project's settlement) are compared with what was read, as if read first.
TEST_F(SettlementListTest, AReadPutOffRunsAtFirstUseAsIfReadFirst)
{
    WriteFile(Path("klimat.libx"), kSmallList);
    const auto record = [](const QString& name, int cold) {
        auto r = std::make_unique<TFullKlimData>();
        r->НаселенныйПункт = name;
        r->SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092, cold);
        return r;
    };
    std::vector<std::unique_ptr<TFullKlimData>> offered;
    offered.push_back(record("Москва", -26)); // listed: not added
    offered.push_back(record("Москва", -30)); // another climate under the same name
    offered.push_back(record("Ельня", -24));
    offered.push_back(record("Ельня", -24)); // added once
    const auto offer = [&offered](TKlimatDataList& list) {
        for (const auto& r : offered)
            list.AddIfUnknown(*r);
    };
    const auto texts = [](TKlimatDataList& list) {
        QStringList all;
        for (const auto& item : list.Items())
            all << Fingerprint(*item);
        return all;
    };
    TKlimatDataList eager;
    eager.SetFileName(Path("klimat.libx"));
    ASSERT_TRUE(eager.Load());
    offer(eager);
    ASSERT_EQ(eager.Count(), 4);

    // Each first use reads the list before it goes on.
    const std::vector<std::pair<const char*, std::function<void(TKlimatDataList&)>>> uses = {
        {"Items", [](TKlimatDataList& l) { (void)l.Items(); }},
        {"Count", [](TKlimatDataList& l) { (void)l.Count(); }},
        {"search", [](TKlimatDataList& l) { EXPECT_NE(l.НайтиПоИмени("Тула"), nullptr); }},
        {"save", [](TKlimatDataList& l) { EXPECT_TRUE(l.SaveToXMLBytes().contains("Тула")); }},
        {"copy",
            [](TKlimatDataList& l) {
                TKlimatDataList copy;
                copy.Assign(&l);
                EXPECT_EQ(copy.Count(), 4);
            }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        TKlimatDataList later;
        later.SetFileName(Path("klimat.libx"));
        later.LoadOnFirstUse();
        offer(later);
        EXPECT_TRUE(later.LoadPending());
        EXPECT_TRUE(later.Author.isEmpty()); // nothing read yet
        use(later);
        EXPECT_FALSE(later.LoadPending());
        EXPECT_EQ(later.Author, "Иванов");
        EXPECT_EQ(texts(later), texts(eager));
    }
    EXPECT_TRUE(ui->messages.empty());

    // A record added by hand after the read put off comes after the records read.
    TKlimatDataList added;
    added.SetFileName(Path("klimat.libx"));
    added.LoadOnFirstUse();
    added.Add()->НаселенныйПункт = "Орёл";
    ASSERT_EQ(added.Count(), 3);
    EXPECT_EQ(added.Items()[2]->НаселенныйПункт, "Орёл");

    // An explicit read or emptying replaces the read put off and the records waiting.
    TKlimatDataList cleared;
    cleared.SetFileName(Path("klimat.libx"));
    cleared.LoadOnFirstUse();
    offer(cleared);
    cleared.Clear();
    EXPECT_FALSE(cleared.LoadPending());
    EXPECT_EQ(cleared.Count(), 0);
    WriteFile(Path("other.libx"), QByteArray(kSmallList).replace("Тула", "Тверь"));
    cleared.LoadOnFirstUse();
    offer(cleared);
    ASSERT_TRUE(cleared.Load(Path("other.libx")));
    ASSERT_EQ(cleared.Count(), 2);
    EXPECT_EQ(cleared.Items()[1]->НаселенныйПункт, "Тверь");
}

TEST_F(SettlementListTest, ListDatesReadBackWithTheirFormat)
{
    struct Case {
        const char* text;
        const char* format;
        QDateTime expected;
    };
    const Case cases[] = {
        {"05.03.2024", "dd.MM.yyyy", QDate(2024, 3, 5).startOfDay()},
        {"05.03.2024", "dd.mm.yyyy", QDate(2024, 3, 5).startOfDay()}, // month in small letters
        {"3/5/2024", "M/d/yyyy", QDate(2024, 3, 5).startOfDay()},
        {"05.03.2024 10:11:12", "dd.MM.yyyy", QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12))},
        {"вчера", "dd.MM.yyyy", QDateTime()},
        {"17.12.2026", "d.M.yyyy", QDate(2026, 12, 17).startOfDay()},
        {"5.3.2024", "dd.MM.yyyy", QDateTime()}, // "dd" and "MM" want two digits
        {"2024-03-05", "yyyy-MM-dd", QDate(2024, 3, 5).startOfDay()},
        {"31.02.2024", "dd.MM.yyyy", QDateTime()}, // no such day
        {"05.03.24", "dd.MM.yy", QDate::fromString("05.03.24", "dd.MM.yy").startOfDay()},
        {"05.03.2024x", "dd.MM.yyyy", QDateTime()},
        {"05.03.20245", "dd.MM.yyyy", QDateTime()},
        {"", "dd.MM.yyyy", QDateTime()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKlimatDataList::ParseListDate(QString::fromUtf8(c.text), c.format), c.expected) << c.text;
}

// Every day of two years, and days that do not exist, in the numeric forms the lists
// and projects are written in: read as Qt's own date parser reads them.
TEST_F(SettlementListTest, NumericListDatesReadAsTheGeneralParserReadsThem)
{
    const QString formats[] = {"dd.MM.yyyy", "d.M.yyyy", "M/d/yyyy", "yyyy-MM-dd", "dd/MM/yyyy"};
    for (const QString& format : formats) {
        for (QDate day(2023, 1, 1); day < QDate(2025, 1, 1); day = day.addDays(1)) {
            const QString text = day.toString(format);
            ASSERT_EQ(TKlimatDataList::ParseListDate(text, format), QDate::fromString(text, format).startOfDay())
                << text.toStdString();
        }
        for (const char* text : {"31.02.2024", "00.01.2024", "32.13.2024", "1.1.0000", "2/30/2024", "2024-13-01"}) {
            const QDate general = QDate::fromString(QString::fromLatin1(text), format);
            ASSERT_EQ(TKlimatDataList::ParseListDate(QString::fromLatin1(text), format),
                general.isValid() ? general.startOfDay() : QDateTime())
                << text << " " << format.toStdString();
        }
    }
}

TEST_F(SettlementListTest, BinaryListIsReadFromCp1251Entries)
{
    OldRecord full = kMoscow;
    full.name = QString(30, QChar(0x0416)); // "Ж" fills the 30 characters of the field
    full.pbar = "1005";
    full.pbarLengthByte = 6; // the field's 6 characters are "1005" and filler: no number
    full.tnLeto = "9e99"; // beyond single precision
    WriteFile(Path("old.lib"), OldEntry(kMoscow) + OldEntry(kDefaults) + OldEntry(full));

    TKlimatDataList list;
    EXPECT_TRUE(list.Load(Path("old.lib")));
    EXPECT_FALSE(list.LoadedPartially());
    ASSERT_EQ(list.Count(), 3);

    const TFullKlimData& moscow = *list.Items()[0];
    EXPECT_EQ(moscow.НаселенныйПункт, "Москва");
    EXPECT_EQ(moscow.БарометрическоеДавление, 997);
    EXPECT_EQ(moscow.ТемператураВоздухаОбеспеченностью094, -28);
    EXPECT_EQ(moscow.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, -26);
    EXPECT_EQ(moscow.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь, 5.0f);
    EXPECT_EQ(moscow.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8, 214);
    EXPECT_EQ(moscow.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -3.1f);
    EXPECT_EQ(moscow.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца, 84);
    EXPECT_EQ(moscow.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца, 55);
    EXPECT_EQ(moscow.ЛетоТемператураВоздухаОбеспеченностью099, 23.5f);
    // Nothing else comes from the old format.
    EXPECT_EQ(moscow.ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092, 0);
    EXPECT_TRUE(moscow.Коментарии.isEmpty());

    const TFullKlimData& defaults = *list.Items()[1];
    EXPECT_EQ(defaults.НаселенныйПункт, "Кострома");
    EXPECT_EQ(defaults.БарометрическоеДавление, 1013);
    EXPECT_EQ(defaults.ТемператураВоздухаОбеспеченностью094, -20);
    EXPECT_EQ(defaults.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, -18);
    EXPECT_EQ(defaults.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь, -18.0f); // 4,5 is no whole number
    EXPECT_EQ(defaults.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8, 0);
    EXPECT_EQ(defaults.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -2.2f); // "." is not ours
    EXPECT_EQ(defaults.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца, 0);
    EXPECT_EQ(defaults.ЛетоТемператураВоздухаОбеспеченностью099, 22.0f);

    const TFullKlimData& filled = *list.Items()[2];
    EXPECT_EQ(filled.НаселенныйПункт, QString(30, QChar(0x0416)));
    EXPECT_EQ(filled.БарометрическоеДавление, 1013);
    EXPECT_EQ(filled.ТемператураВоздухаОбеспеченностью094, -28);
    EXPECT_EQ(filled.ЛетоТемператураВоздухаОбеспеченностью099, std::numeric_limits<float>::infinity());
}

// A binary list has no header: a file whose records do not hold together (a length byte
// beyond its field) is another kind of file, refused whole before a record is taken, and
// never written over.
TEST_F(SettlementListTest, AFileOfAnotherKindIsNotReadAsABinaryList)
{
    OldRecord longName = kMoscow;
    longName.nameLengthByte = 31;
    OldRecord longPressure = kMoscow;
    longPressure.pbarLengthByte = 255;
    // Russian text in code page 1251, exactly five entries long.
    const QByteArray text
        = zorvan::ToCp1251(QStringLiteral("Климатические данные городов России. ")).repeated(30).left(5 * 164);
    ASSERT_EQ(text.size(), 5 * 164);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* fault;
    } cases[] = {
        {"text.lib", text, "(в записи 1, с байта 0, длина текста поля MestoGrd (202) больше самого поля (30 байт))"},
        {"name.lib", OldEntry(kMoscow) + OldEntry(kMoscow) + OldEntry(longName),
            "(в записи 3, с байта 328, длина текста поля MestoGrd (31) больше самого поля (30 байт))"},
        {"pressure.lib", OldEntry(longPressure) + OldEntry(kMoscow),
            "(в записи 1, с байта 0, длина текста поля Pbar (255) больше самого поля (6 байт))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path(c.name), c.bytes);
        ui->messages.clear();
        TKlimatDataList list;
        EXPECT_FALSE(list.Load(Path(c.name)));
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.LastError(),
            QStringLiteral("Список населённых пунктов «%1» не прочитан: файл не является списком населённых пунктов "
                           "прежнего формата %2; выберите файл списка населённых пунктов. Файл не изменён.")
                .arg(QDir::toNativeSeparators(Path(c.name)), QString::fromUtf8(c.fault)));
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_FALSE(list.SaveToXMLFile(Path(c.name)));
        EXPECT_EQ(ReadFile(Path(c.name)), c.bytes);
    }
}

TEST_F(SettlementListTest, FirstBytesDecideTheReader)
{
    // With a byte-order mark the first byte (239) still covers "xml".
    WriteFile(Path("bom.libx"), QByteArray("\xEF\xBB\xBF") + kSmallList);
    TKlimatDataList list;
    EXPECT_TRUE(list.Load(Path("bom.libx")));
    EXPECT_EQ(list.Count(), 2);

    // A binary list whose first name holds "xml" is taken for XML and fails loudly.
    OldRecord odd = kMoscow;
    odd.name = "xml-город";
    const QByteArray bytes = OldEntry(odd) + OldEntry(kMoscow);
    WriteFile(Path("odd.lib"), bytes);
    EXPECT_FALSE(list.Load(Path("odd.lib")));
    EXPECT_TRUE(list.LoadedPartially());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.startsWith("Список населённых пунктов")) << ui->messages[0].text.toStdString();
    EXPECT_EQ(ReadFile(Path("odd.lib")), bytes);
}

TEST_F(SettlementListTest, MissingFileIsReportedAndTheListKept)
{
    WriteFile(Path("klimat.libx"), kSmallList);
    TKlimatDataList list;
    ASSERT_TRUE(list.Load(Path("klimat.libx")));
    EXPECT_FALSE(list.Load(Path("none.libx")));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, "Неудалось подключиться к базе климатологии, нет файла - " + Path("none.libx"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(list.LoadFromXMLFile(Path("none.libx")));
    EXPECT_EQ(list.Count(), 2);

    // A name that is there but holds no list is not "no file": the message says what it
    // is. An empty file is no list either, never an empty one.
    ASSERT_TRUE(QDir().mkpath(Path("folder.libx")));
    ASSERT_TRUE(zorvan::test::MakePipe(Path("pipe.lib")));
    WriteFile(Path("empty.lib"), QByteArray());
    const std::pair<QString, QString> cases[] = {
        {Path("folder.libx"),
            QStringLiteral("Не удалось подключиться к базе климатологии, файл «%1» не читается: это папка, а не файл; "
                           "выберите файл.")
                .arg(QDir::toNativeSeparators(Path("folder.libx")))},
        {Path("pipe.lib"),
            QStringLiteral("Не удалось подключиться к базе климатологии, файл «%1» не читается: это не обычный файл "
                           "(канал, устройство или сокет); выберите обычный файл.")
                .arg(QDir::toNativeSeparators(Path("pipe.lib")))},
        {Path("empty.lib"),
            QStringLiteral("Не удалось подключиться к базе климатологии, файл «%1» пуст: в нём нет ни одного "
                           "населённого пункта. Выберите файл списка населённых пунктов.")
                .arg(QDir::toNativeSeparators(Path("empty.lib")))},
    };
    for (const auto& [path, message] : cases) {
        ui->messages.clear();
        EXPECT_FALSE(list.Load(path)) << path.toStdString();
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, message);
        EXPECT_EQ(list.LastError(), message);
        EXPECT_EQ(list.Count(), 2) << "the list is kept";
    }
}

TEST_F(SettlementListTest, TrailingPartOfABinaryListIsReportedNotReadPastTheEnd)
{
    const QByteArray two = OldEntry(kMoscow) + OldEntry(kDefaults);
    ASSERT_EQ(two.size(), 328);
    struct Case {
        int extra; // bytes of a third entry that are there
        int records;
    };
    for (const Case c : {Case {50, 2}, Case {1, 2}, Case {159, 2}, Case {160, 3}, Case {163, 3}}) {
        const QByteArray bytes = two + OldEntry(kMoscow).left(c.extra);
        WriteFile(Path("cut.lib"), bytes);
        ui->messages.clear();
        TKlimatDataList list;
        EXPECT_FALSE(list.Load(Path("cut.lib"))) << c.extra;
        EXPECT_EQ(list.Count(), c.records) << c.extra;
        EXPECT_TRUE(list.LoadedPartially());
        EXPECT_FALSE(list.LastError().isEmpty());
        EXPECT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(list.Items()[0]->НаселенныйПункт, "Москва");
        EXPECT_FALSE(list.SaveToXMLFile(Path("cut.lib")));
        EXPECT_EQ(ReadFile(Path("cut.lib")), bytes);
    }

    TKlimatDataList list;
    EXPECT_FALSE(list.LoadFromOld(Path("missing.lib")));
    EXPECT_TRUE(list.LoadedPartially());
    EXPECT_TRUE(list.LastError().contains("не открывается"));
    EXPECT_TRUE(list.LoadFromOldBytes(QByteArray()));
    EXPECT_EQ(list.Count(), 0);
}

// A flood of records is refused before any record is made, in either form of the list;
// each flood is just over the bound.
TEST_F(SettlementListTest, RecordFloodsAreRefusedBeforeAnyRecordIsMade)
{
    const QByteArray head = R"(<?xml version="1.0" encoding="UTF-8"?><kelmar_klimat ver="2">)";
    const QByteArray over = QByteArray::number(TKlimatDataList::kMaxRecords + 1);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"records.libx",
            head + QByteArray("<KlimatData/>").repeated(TKlimatDataList::kMaxRecords + 1) + "</kelmar_klimat>"},
        {"elements.libx",
            head + QByteArray("<a/>").repeated(2 * TKlimatDataList::kMaxRecords + 20) + "</kelmar_klimat>"},
        {"records.lib", OldEntry(kMoscow).repeated(TKlimatDataList::kMaxRecords + 1)},
    };
    for (const auto& c : cases) {
        WriteFile(Path(c.name), c.bytes);
        ui->messages.clear();
        TKlimatDataList list;
        EXPECT_FALSE(list.Load(Path(c.name))) << c.name;
        EXPECT_EQ(list.Count(), 0) << c.name;
        EXPECT_TRUE(list.LastError().contains(QStringLiteral("больше 20\u00a0000 записей")))
            << list.LastError().toStdString();
        EXPECT_EQ(ui->messages.size(), 1u);
    }
    // Elements nested far deeper than a list's two levels are named so, not counted as
    // records.
    const int nested = TKlimatDataList::kMaxRecords + 10;
    WriteFile(Path("nested.libx"),
        head + QByteArray("<a>").repeated(nested) + QByteArray("</a>").repeated(nested) + "</kelmar_klimat>");
    TKlimatDataList deep;
    EXPECT_FALSE(deep.Load(Path("nested.libx")));
    EXPECT_TRUE(deep.LastError().contains(QStringLiteral("вложены друг в друга на глубину 20\u00a0011,")))
        << deep.LastError().toStdString();

    // At the bound a list reads.
    WriteFile(Path("full.lib"), OldEntry(kMoscow).repeated(TKlimatDataList::kMaxRecords));
    TKlimatDataList full;
    EXPECT_TRUE(full.Load(Path("full.lib"))) << full.LastError().toStdString();
    EXPECT_EQ(full.Count(), TKlimatDataList::kMaxRecords);
}

TEST_F(SettlementListTest, AnotherProgramsXmlIsNamedNotReadAsEmptySettlements)
{
    WriteFile(Path("house.libx"), "<?xml version=\"1.0\"?><Teploobmen><floor name=\"1\"/><floor/></Teploobmen>");
    TKlimatDataList list;
    EXPECT_FALSE(list.Load(Path("house.libx")));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.LastError().contains(
        QStringLiteral("это не список населённых пунктов: в файле элемент «Teploobmen» вместо «kelmar_klimat»")))
        << list.LastError().toStdString();
    EXPECT_EQ(ui->messages.size(), 1u);
}

TEST_F(SettlementListTest, APipeOrADeviceIsRefusedWithoutWaiting)
{
    const QString pipe = Path("pipe.lib");
    const QString zero = Path("zero.lib");
    ASSERT_TRUE(zorvan::test::MakePipe(pipe));
    ASSERT_TRUE(zorvan::test::MakeZeroLink(zero));
    for (const QString& path : {pipe, zero}) {
        TKlimatDataList list;
        bool read = true;
        EXPECT_TRUE(zorvan::test::ReturnsOnPipe(pipe, [&] { read = list.LoadFromOld(path); })) << path.toStdString();
        EXPECT_FALSE(read);
        EXPECT_TRUE(list.LastError().contains(QStringLiteral("это не обычный файл"))) << list.LastError().toStdString();
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST_F(SettlementListTest, DamagedXmlListIsReportedKeptAndNotOverwritten)
{
    TKlimatDataList original;
    for (const char* name : {"Москва", "Тула", "Орёл"})
        original.Add()->НаселенныйПункт = QString::fromUtf8(name);
    ASSERT_TRUE(original.SaveToXMLFile(Path("klimat.libx")));
    const QByteArray whole = ReadFile(Path("klimat.libx"));
    const QByteArray cut = whole.left(whole.size() / 2);
    WriteFile(Path("klimat.libx"), cut);

    TKlimatDataList list;
    EXPECT_FALSE(list.Load(Path("klimat.libx")));
    EXPECT_TRUE(list.LoadedPartially());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, list.LastError());
    // Nothing could be read of it, and the message says so.
    EXPECT_TRUE(list.LastError().contains("» не прочитан: файл повреждён")) << list.LastError().toStdString();

    // The user's file is never replaced by what could be read of it...
    list.Add()->НаселенныйПункт = "Новый город";
    EXPECT_FALSE(list.SaveToXMLFile(Path("klimat.libx")));
    EXPECT_TRUE(list.LastError().contains("отменено"));
    EXPECT_EQ(ReadFile(Path("klimat.libx")), cut);
    // ...not even through another spelling of its path...
    EXPECT_FALSE(list.SaveToXMLFile(Path("sub/../klimat.libx")));
    // ...but may go elsewhere, after which the damaged file is still protected...
    EXPECT_TRUE(list.SaveToXMLFile(Path("copy.libx")));
    EXPECT_FALSE(list.SaveToXMLFile(Path("klimat.libx")));
    EXPECT_EQ(ReadFile(Path("klimat.libx")), cut);
    // ...and replaces it only when the caller says so.
    EXPECT_TRUE(list.SaveToXMLFile(Path("klimat.libx"), true));
    EXPECT_FALSE(list.LoadedPartially());
    TKlimatDataList reread;
    EXPECT_TRUE(reread.Load(Path("klimat.libx")));
    EXPECT_EQ(reread.Count(), list.Count());
}

TEST_F(SettlementListTest, BadRecordStopsTheReadingKeepingTheRecordsBefore)
{
    WriteFile(Path("bad.libx"), R"(<?xml version="1.0" encoding="UTF-8"?>
<kelmar_klimat ver="2">
<KlimatData NameCity="Москва" prod8="204"/>
<KlimatData NameCity="Тула" tHolSut098=""/>
<KlimatData NameCity="Орёл"/>
</kelmar_klimat>)");
    TKlimatDataList list;
    EXPECT_FALSE(list.LoadFromXMLFile(Path("bad.libx")));
    EXPECT_TRUE(list.LoadedPartially());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items()[1]->НаселенныйПункт, "Тула");
    EXPECT_TRUE(list.LastError().contains("записи 2")) << list.LastError().toStdString();
    EXPECT_TRUE(ui->messages.empty()); // the reader itself shows nothing; Load does

    EXPECT_FALSE(list.Load(Path("bad.libx")));
    EXPECT_EQ(ui->messages.size(), 1u);
}

// ---- list operations -----------------------------------------------------------------

TEST_F(SettlementListTest, FindsByExactNameAndCopiesIntoTheProject)
{
    WriteFile(Path("klimat.libx"), kSmallList);
    TKlimatDataList list;
    ASSERT_TRUE(list.Load(Path("klimat.libx")));
    EXPECT_EQ(list.НайтиПоИмени("Тула"), list.Items()[1].get());
    EXPECT_EQ(list.НайтиПоИмени("москва"), nullptr);
    EXPECT_EQ(list.НайтиПоИмени("Москва "), nullptr);
    EXPECT_EQ(list.НайтиПоИмени(""), nullptr);

    TFullKlimData project;
    project.Коментарии = "проект";
    list.СкопироватьВПроект("Москва", project);
    EXPECT_EQ(project.НаселенныйПункт, "Москва");
    EXPECT_EQ(project.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, -26);
    EXPECT_EQ(project.Коментарии, "проект");
    try {
        list.СкопироватьВПроект("Атлантида", project);
        FAIL();
    } catch (const zorvan::Exception& error) {
        EXPECT_EQ(error.message(), "Нет данных о месте застройки, ошибка загрузки базы климатологии");
    }
    EXPECT_EQ(project.НаселенныйПункт, "Москва");
}

TEST_F(SettlementListTest, AddDeleteAndAssign)
{
    TKlimatDataList list;
    TFullKlimData* first = list.Add();
    first->НаселенныйПункт = "Москва";
    first->ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -26;
    first->Коментарии = "мой";
    list.Add()->НаселенныйПункт = "Тула";
    list.Author = "Иванов";

    TKlimatDataList copy;
    copy.Add();
    copy.Assign(&list);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_NE(copy.Items()[0].get(), first);
    EXPECT_EQ(Fingerprint(*copy.Items()[0]), Fingerprint(*first));
    EXPECT_TRUE(copy.Items()[0]->Коментарии.isEmpty());
    EXPECT_TRUE(copy.Author.isEmpty());

    TFullKlimData stranger;
    EXPECT_FALSE(list.Del(&stranger));
    EXPECT_FALSE(list.Del(nullptr));
    EXPECT_TRUE(list.Del(first));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items()[0]->НаселенныйПункт, "Тула");
    EXPECT_EQ(copy.Count(), 2);

    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(&TKlimatDataList::GetInstance(), &TKlimatDataList::GetInstance());
}

// ---- writing ---------------------------------------------------------------------------

TEST_F(SettlementListTest, SavedListRereadsEqual)
{
    WriteFile(Path("klimat.libx"), kSmallList);
    TKlimatDataList list;
    ASSERT_TRUE(list.Load(Path("klimat.libx")));
    TFullKlimData* extra = list.Add();
    extra->НаселенныйПункт = "Санкт-Петербург";
    extra->ПреобладающееНаправлениеВетраЗаДекабрьФевраль = "ЮЗ, З";
    extra->МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль = 2.3;
    extra->СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееХолодногоМесяца = 5.8f;
    extra->Месяцы(TKlMesIndex::klНоябрь).Value(TKlValueIndex::klУпругостьПара).SetDoubleVal(5.7);

    ASSERT_TRUE(list.SaveToXMLFile(Path("saved.libx"))) << list.LastError().toStdString();
    EXPECT_EQ(list.GetKlimLibName(), Path("saved.libx"));
    const QByteArray bytes = ReadFile(Path("saved.libx"));
    EXPECT_TRUE(bytes.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)")) << bytes.left(60).toStdString();

    pugi::xml_document document;
    zorvan::xml::LoadDocument(document, bytes);
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "kelmar_klimat");
    QStringList names;
    for (const pugi::xml_attribute& attribute : root.attributes())
        names << attribute.name();
    EXPECT_EQ(names, QStringList({"ver", "df", "Date", "author"}));
    EXPECT_EQ(zorvan::xml::AttributeText(root, "ver"), "2");
    EXPECT_EQ(zorvan::xml::AttributeText(root, "df"), TKlimatDataList::WritableShortDateFormat());
    QString user;
    if (!zorvan::CurrentUserName(user))
        user = "не определён";
    EXPECT_EQ(zorvan::xml::AttributeText(root, "author"), user);
    int children = 0;
    for (const pugi::xml_node& child : root.children()) {
        EXPECT_STREQ(child.name(), "KlimatData");
        ++children;
    }
    EXPECT_EQ(children, 3);

    TKlimatDataList reread;
    ASSERT_TRUE(reread.Load(Path("saved.libx")));
    EXPECT_EQ(reread.DateKlimatLib.date(), QDate::currentDate());
    EXPECT_EQ(reread.Author, user);
    ASSERT_EQ(reread.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(Fingerprint(*reread.Items()[i]), Fingerprint(*list.Items()[i])) << i;
    EXPECT_EQ(reread.Items()[2]->СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееХолодногоМесяца, 5.8f);
}

TEST_F(SettlementListTest, ShortDateWithATwoDigitYearIsWrittenWithFour)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString format = TKlimatDataList::WritableShortDateFormat();
    TKlimatDataList list;
    list.Add()->НаселенныйПункт = "Тула";
    const bool saved = list.SaveToXMLFile(Path("us.libx"));
    TKlimatDataList reread;
    const bool loaded = reread.Load(Path("us.libx"));
    QLocale::setDefault(previous);

    EXPECT_TRUE(format.contains("yyyy")) << format.toStdString();
    EXPECT_FALSE(format.contains("yyyyyy"));
    ASSERT_TRUE(saved);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(reread.DateKlimatLib.date(), QDate::currentDate());
}

TEST_F(SettlementListTest, EmptyListIsSavedWithItsFourAttributes)
{
    TKlimatDataList list;
    ASSERT_TRUE(list.SaveToXMLFile(Path("empty.libx")));
    pugi::xml_document document;
    zorvan::xml::LoadDocument(document, ReadFile(Path("empty.libx")));
    const pugi::xml_node root = document.document_element();
    EXPECT_EQ(std::distance(root.attributes_begin(), root.attributes_end()), 4);
    EXPECT_FALSE(root.first_child());

    TKlimatDataList reread;
    reread.Add();
    EXPECT_FALSE(reread.LoadFromXMLFile(Path("empty.libx")));
    EXPECT_EQ(reread.Count(), 0);
    EXPECT_FALSE(reread.LoadedPartially());
    EXPECT_TRUE(reread.LastError().isEmpty());
    EXPECT_TRUE(reread.Load(Path("empty.libx")));
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(SettlementListTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    WriteFile(Path("plain"), "not a folder");
    TKlimatDataList list;
    list.Add()->НаселенныйПункт = "Тула";
    EXPECT_FALSE(list.SaveToXMLFile(Path("plain/klimat.libx")));
    EXPECT_TRUE(list.LastError().startsWith("Не удалось сохранить список населённых пунктов"));
    EXPECT_EQ(ReadFile(Path("plain")), "not a folder");

    EXPECT_FALSE(list.LastError().contains("Прежний файл")) << "there was no file to keep";

    // A name of 255 bytes is no obstacle: the temporary file beside it has a short name.
    const QString longName = Path(QString(250, 'a') + ".libx");
    WriteFile(longName, kSmallList);
    EXPECT_TRUE(list.SaveToXMLFile(longName)) << list.LastError().toStdString();
}

TEST_F(SettlementListTest, AFileBeyond64MiBIsNotRead)
{
    const QString path = Path("huge.libx");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(64) * 1024 * 1024 + 1)); // sparse: no disk taken
    }
    TKlimatDataList list;
    EXPECT_FALSE(list.LoadFromXMLFile(path));
    EXPECT_EQ(list.Count(), 0);
    // Nothing was read, and the message says so rather than "not read completely".
    EXPECT_TRUE(list.LastError().contains("» не прочитан: файл больше 64 МиБ")) << list.LastError().toStdString();
}

TEST_F(SettlementListTest, SaveOntoAFullDiskKeepsTheOldFile)
{
    zorvan::test::SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why().toStdString();
    const QString path = disk.Path("klimat.libx");
    WriteFile(path, kSmallList);
    ASSERT_TRUE(disk.Fill());
    TKlimatDataList list;
    list.Add()->НаселенныйПункт = "Тула";
    EXPECT_FALSE(list.SaveToXMLFile(path));
    EXPECT_EQ(list.LastError(),
        QString("Не удалось сохранить список населённых пунктов в файл «%1»: на диске недостаточно места; освободите "
                "место или сохраните в другую папку. "
                "Прежний файл не изменён.")
            .arg(path));
    EXPECT_EQ(ReadFile(path), QByteArray(kSmallList));
}

} // namespace
