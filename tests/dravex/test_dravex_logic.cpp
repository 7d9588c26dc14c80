// The shared library's logic without its widgets: the name dialog's rules, the about
// box's style and texts, the replace history, the boundary buffers and the library's
// reading of the settlement list.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

#include "climate/settlement_list.h"
#include "dravex/about_logic.h"
#include "dravex/buffer_text.h"
#include "dravex/name_dialog_logic.h"
#include "dravex/replace_logic.h"
#include "platform/codepage.h"
#include "platform/registry.h"
#include "support/small_disk.h"
#include "support/special_files.h"
#include "support/temp_env.h"

using namespace zorvan;
using namespace dravex;

namespace {

// The product is recognised from this path alone; no test here needs a program to exist at it.
const QString kZorvanHost = QStringLiteral("/opt/kelmar/bin/zorvan");
// One key path serves both registry scopes, so a test can put different values under CurrentUser
// and LocalMachine and see which one wins.
const QString kProductKey = QStringLiteral("\\SoftWare\\Kelmar\\Zorvan");

// The tests share the fixture's members: `store` for settings, `documents` and `tempRoot` for
// folders, and `ui` for the messages shown to the user.
class DravexLogicTest : public test::IsolatedEnvironment {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // and its later checks may fail as well.
    void writeText(RegScope scope, const QString& key, const QString& name, const QString& value)
    {
        ASSERT_TRUE(SeedSettingsValue(*store, scope, key, name, RegValue::fromText(value)));
    }
};

TEST_F(DravexLogicTest, HostProgramGivesProductAndExtension)
{
    struct Case {
        QString path;
        QString product;
        QString ext;
    };
    // The second path carries the product only in a folder name, in capitals and with a suffix.
    // The match therefore ignores case and must not be narrowed to the program's file name. An
    // unknown host gives empty texts, not an error.
    const Case cases[] = {
        {kZorvanHost, "Zorvan", ".zorvan"},
        {"/home/u/Apps/ZORVAN-24/run", "Zorvan", ".zorvan"},
        {"/usr/bin/other", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProductOfHost(c.path), c.product) << c.path.toStdString();
        EXPECT_EQ(ExtOfHost(c.path), c.ext) << c.path.toStdString();
    }
}

TEST_F(DravexLogicTest, IndicatorPathHasExactlyOneSeparator)
{
    TNameDlgLogic logic(kZorvanHost);
    // An empty folder still gets its separator, so the result starts at the root: "" and "a" give
    // "/a.zorvan".
    EXPECT_EQ(logic.IndicatorPath("", "a"), "/a.zorvan");
    EXPECT_EQ(logic.IndicatorPath("/x", "a"), "/x/a.zorvan");
    EXPECT_EQ(logic.IndicatorPath("/x/", "a"), "/x/a.zorvan");

    ASSERT_TRUE(QDir().mkpath(documents));
    // The name is passed without an extension; FileExists adds the host's own, so the file created
    // below has to be "Дом.zorvan" to be found.
    EXPECT_FALSE(logic.FileExists(documents, "Дом"));
    QFile file(documents + "/Дом.zorvan");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(logic.FileExists(documents, "Дом"));
    EXPECT_TRUE(logic.FileExists(documents + "/", "Дом"));
    // This host has no extension, so the same folder and name do not lead to the "Дом.zorvan" that
    // exists.
    EXPECT_FALSE(TNameDlgLogic("/usr/bin/other").FileExists(documents, "Дом"));
}

TEST_F(DravexLogicTest, NamesAndFoldersThatCannotBeConfirmed)
{
    const QString folder = documents;
    struct Case {
        QString folder;
        QString name;
        bool ok;
    };
    // The last two rows bracket the length limit. The folder is 481 characters; with a separator
    // and a name of 30 that makes 512, which is refused, while a name of 10 makes 492 and passes.
    // The extension is not counted in these figures.
    const Case cases[] = {
        {folder, "Дом 1", true},
        {folder, "", false},
        {folder, "   ", false},
        {folder, "..", false},
        {folder, "a.b", false},
        {folder, "a/b", false},
        {folder, "a\\b", false},
        {folder, "a\tb", false},
        {folder, "строка\nвторая", false},
        {folder, "вопрос?", false},
        {"", "Дом", false},
        {"relative/dir", "Дом", false},
        {folder, "名前", false}, // not in code page 1251: the caller would get "??"
        {"/" + QString(480, 'd'), QString(30, 'n'), false}, // longer than the buffer
        {"/" + QString(480, 'd'), QString(10, 'n'), true},
    };
    // Problem returns the reason for a refusal, so an empty text means that the folder and name
    // can be confirmed.
    for (const Case& c : cases)
        EXPECT_EQ(TNameDlgLogic::Problem(c.folder, c.name).isEmpty(), c.ok) << c.name.toStdString();
    EXPECT_TRUE(TNameDlgLogic::IsAcceptableInput("Дом 1-й (новый)"));
    EXPECT_FALSE(TNameDlgLogic::IsAcceptableInput("вставка:с/разделителями"));
}

TEST_F(DravexLogicTest, StartFolderComesFromSettingsThenCaller)
{
    // None of these three folders is created by the test: StartFolder hands back an absolute path
    // without requiring that it exists.
    const QString user = tempRoot.path() + "/user";
    const QString system = tempRoot.path() + "/system";
    const QString caller = tempRoot.path() + "/caller";
    TNameDlgLogic zorvan(kZorvanHost);
    TNameDlgLogic other("/usr/bin/other");

    EXPECT_EQ(zorvan.StartFolder(caller), caller);
    // A relative start would land wherever the program runs: the project folder instead.
    EXPECT_EQ(zorvan.StartFolder("Новый"), documents + "/Kelmar/Zorvan/");
    // The fallback folder has to exist once StartFolder has returned it, although the test itself
    // never makes it.
    EXPECT_TRUE(QDir(documents + "/Kelmar/Zorvan").exists());

    // The steps build up the precedence one at a time: the machine's value beats the caller's
    // folder, an empty user value does not hide the machine's, and a filled user value beats both.
    // Writing the user's value first would leave the machine's untested.
    writeText(RegScope::LocalMachine, kProductKey, "Path_Object", system);
    EXPECT_EQ(zorvan.StartFolder(caller), system);
    writeText(RegScope::CurrentUser, kProductKey, "Path_Object", "");
    EXPECT_EQ(zorvan.StartFolder(caller), system);
    writeText(RegScope::CurrentUser, kProductKey, "Path_Object", user);
    EXPECT_EQ(zorvan.StartFolder(caller), user);
    // Without a product the settings are not consulted.
    EXPECT_EQ(other.StartFolder(caller), caller);
}

TEST_F(DravexLogicTest, PathObjectIsStoredOnlyForAProduct)
{
    // This call comes first because the next one creates the key. The check between them shows
    // that a host without a product does not leave even an empty key behind.
    TNameDlgLogic("/usr/bin/other").StorePathObject("/a");
    EXPECT_FALSE(store->keyExists(RegScope::CurrentUser, kProductKey));
    TNameDlgLogic(kZorvanHost).StorePathObject("/b");
    EXPECT_EQ(store->readValue(RegScope::CurrentUser, kProductKey, "Path_Object"), RegValue::fromText("/b"));
}

TEST_F(DravexLogicTest, NameHistoryKeepsFiveNewestIgnoringCase)
{
    // Six names are one more than the history holds, so "a", the oldest, drops out.
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        TNameDlgLogic::AddToHistory(QString::fromUtf8(name));
    EXPECT_EQ(TNameDlgLogic::History(), QStringList({"f", "e", "d", "c", "b"}));
    // "C" matches the stored "c": the old entry goes, the new spelling takes the front, and the
    // others keep their order. The count stays at five, so "b" is not pushed out.
    TNameDlgLogic::AddToHistory("C");
    EXPECT_EQ(TNameDlgLogic::History(), QStringList({"C", "f", "e", "d", "b"}));
}

// ---- about box -------------------------------------------------------------------

int StyleFive()
{
    // StyleOfNumber turns 5 into tsOffice2007Obsidian, the style expected for the known product
    // below.
    return 5;
}

// Passed as the style reader where it must not be called: a call fails the test, and the returned
// 0 only satisfies the signature.
int NoStyleExpected()
{
    ADD_FAILURE() << "the style is read only for a known product";
    return 0;
}

TEST_F(DravexLogicTest, StoredStyleNumber)
{
    // The two defaults differ: a missing key gives 0, while a key that lacks the value gives 11.
    // The key therefore has to be created between the two checks.
    EXPECT_EQ(StoredStyleNumber(), 0); // no program key
    ASSERT_TRUE(store->createKey(RegScope::CurrentUser, kProductKey));
    EXPECT_EQ(StoredStyleNumber(), 11); // key without the value
    // Only the low byte of the stored number counts: 256 is 0x100 and gives 0, 258 is 0x102 and
    // gives 2. Numbers that fit in a byte come back unchanged.
    const struct {
        qint32 stored;
        int number;
    } cases[] = {{3, 3}, {256, 0}, {258, 2}, {15, 15}};
    for (const auto& c : cases) {
        store->writeValue(RegScope::CurrentUser, kProductKey, "StyleFrm", RegValue::fromInteger(c.stored));
        EXPECT_EQ(StoredStyleNumber(), c.number) << c.stored;
    }
    // A value of the wrong type is an error even when its text looks like a number, so callers
    // must be ready for RegistryError.
    store->writeValue(RegScope::CurrentUser, kProductKey, "StyleFrm", RegValue::fromText("5"));
    EXPECT_THROW(StoredStyleNumber(), RegistryError);

    // 0 and 11 are also the defaults checked above, so a missing key leads to tsOffice2003Blue and
    // a missing value to tsWindows7.
    EXPECT_EQ(StyleOfNumber(0), TAboutStyle::tsOffice2003Blue);
    EXPECT_EQ(StyleOfNumber(11), TAboutStyle::tsWindows7);
    EXPECT_EQ(StyleOfNumber(15), TAboutStyle::tsOffice2007Luna);
    EXPECT_EQ(StyleName(TAboutStyle::tsOffice2010Silver), "tsOffice2010Silver");
}

TEST_F(DravexLogicTest, AboutContentByProduct)
{
    // The program name has a leading space and markup on purpose. The space is trimmed in both
    // places; the markup is escaped in the HTML but left as it is in groupTitle, which is plain
    // text. The product is given in lower case and is still recognised.
    const TAboutContent zorvan
        = MakeAboutContent(" Zorvan v.24 <b>", "zorvan", "1979-2024 (24.0)", "zorvan сборка 24.0", StyleFive);
    EXPECT_TRUE(zorvan.programIcon);
    EXPECT_EQ(zorvan.style, TAboutStyle::tsOffice2007Obsidian);
    EXPECT_TRUE(zorvan.verHtml.startsWith("<B><P align=\"center\">Zorvan - Расчет потерь тепла зданием</P></B>"));
    EXPECT_TRUE(zorvan.verHtml.contains("<FONT color=\"#FF0000\">Zorvan v.24 &lt;b&gt;</FONT>"));
    EXPECT_TRUE(zorvan.verHtml.contains("zorvan сборка 24.0"));
    EXPECT_EQ(zorvan.groupTitle, "Zorvan v.24 <b>");
    EXPECT_TRUE(zorvan.copyrightHtml.contains("1979-2024 (24.0)"));

    const TAboutContent other = MakeAboutContent("", "Other", "<i>", "", NoStyleExpected);
    EXPECT_FALSE(other.programIcon);
    EXPECT_EQ(other.style, TAboutStyle::tsOffice2007Luna);
    EXPECT_FALSE(other.verHtml.contains("Zorvan"));
    EXPECT_TRUE(other.verHtml.contains("Версия программы не указана"));
    EXPECT_TRUE(other.copyrightHtml.contains("&lt;i&gt;"));
}

// ---- buffers ---------------------------------------------------------------------

TEST(DravexBufferText, WritesAtMostCapacityWithZero)
{
    // The buffer is larger than the capacity passed on, and filled with 'x', so a write past byte
    // 500 would show.
    char buffer[600];
    std::memset(buffer, 'x', sizeof buffer);
    WriteBufferText(buffer, 500, QString(700, QChar(0x0416))); // "Ж", one byte in 1251
    // 700 characters are cut to 499, which leaves the last byte of the capacity for the zero.
    EXPECT_EQ(strnlen(buffer, sizeof buffer), 499u);
    EXPECT_EQ(buffer[499], '\0');
    EXPECT_EQ(buffer[500], 'x'); // nothing past the capacity
    EXPECT_EQ(ReadBufferText(buffer, 500), QString(499, QChar(0x0416)));

    // A buffer without a zero ends at its capacity.
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    // The capacity given is 3 though the array has 4 bytes, so 'd' must stay out of the result.
    EXPECT_EQ(ReadBufferText(unterminated, 3), "abc");
    EXPECT_EQ(ReadBufferText(nullptr, 10), "");
    // A capacity of 1 has room for the zero alone, so none of the text is written.
    WriteBufferText(unterminated, 1, "zz");
    EXPECT_EQ(unterminated[0], '\0');
}

// ---- replace history -------------------------------------------------------------

TEST_F(DravexLogicTest, ReplaceHistoryKeepsTenNewestLast)
{
    // The folders under the temporary root are not created here, so Save has to make them before
    // it can write.
    const QString path = tempRoot.path() + "/cfg/Kelmar/config.ini";
    TReplHistory history(path);
    ASSERT_TRUE(history.Load()); // no file yet
    // Twelve numbers leave 3 to 12, the ten newest. Adding "5" again moves it to the end instead
    // of storing it twice, and the empty text is ignored, so the list becomes 3, 4, 6 to 12, 5.
    for (int i = 1; i <= 12; ++i)
        history.Add(kFindSection, QString::number(i));
    history.Add(kFindSection, "5");
    history.Add(kFindSection, "");
    // The text holds characters that have a meaning in an ini file, and a line break. It must come
    // back as one entry, and it must not disturb the other section.
    history.Add(kReplsSection, "a=b\n[c]%");
    const QStringList expected = {"4", "6", "7", "8", "9", "10", "11", "12", "5"};
    EXPECT_EQ(history.Items(kFindSection).size(), TReplHistory::kMax);
    EXPECT_EQ(history.Items(kFindSection), QStringList({"3"}) + expected);
    ASSERT_TRUE(history.Save());

    TReplHistory reread(path);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Items(kFindSection), history.Items(kFindSection));
    EXPECT_EQ(reread.Items(kReplsSection), QStringList({"a=b\n[c]%"}));
}

TEST_F(DravexLogicTest, ReplaceHistoryOnAFullDiskKeepsTheOldFile)
{
    // The small disk has to be mounted, which is not possible everywhere; the test is then skipped
    // with the reason, not failed.
    test::SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why().toStdString();
    const QString path = disk.Path("config.ini");
    TReplHistory history(path);
    history.Add(kFindSection, "старое");
    ASSERT_TRUE(history.Save());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    // The disk is filled only after the first save has succeeded and its bytes have been kept for
    // comparison.
    ASSERT_TRUE(disk.Fill());

    // Each text uses a different letter, so none is dropped as a duplicate. Together they make
    // 200,000 characters for kMax of 10, far more than the old file held.
    for (int i = 0; i < TReplHistory::kMax; ++i)
        history.Add(kFindSection, QString(20000, QChar('a' + i)));
    EXPECT_FALSE(history.Save());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    // The user hears of it once in a run, with the reason, not at every search.
    EXPECT_FALSE(history.Save());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text,
        QStringLiteral("Список введённых для поиска и замены текстов не сохранён в файле «%1»: на диске недостаточно "
                       "места; освободите место или сохраните в другую папку. Поиск и замена выполнены; прежние "
                       "тексты будут предложены, когда файл снова можно будет записать.")
            .arg(path));
}

TEST_F(DravexLogicTest, ReplaceHistoryThatIsAPipeOrADeviceIsNotRead)
{
    // A link to /dev/zero used to be read until memory ran out; a pipe blocked for ever.
    const QString pipe = tempRoot.path() + "/pipe.ini";
    const QString zero = tempRoot.path() + "/zero.ini";
    ASSERT_TRUE(test::MakePipe(pipe));
    ASSERT_TRUE(test::MakeZeroLink(zero));
    for (const QString& path : {pipe, zero}) {
        TReplHistory history(path);
        // Starting from true means that the false checked below can only have come from Load
        // itself.
        bool loaded = true;
        EXPECT_TRUE(test::ReturnsOnPipe(pipe, [&] { loaded = history.Load(); })) << path.toStdString();
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(history.Items(kFindSection).isEmpty());
    }
}

// A history that cannot be read is never written over, and the user hears why the texts
// are not kept rather than nothing at all.
TEST_F(DravexLogicTest, ReplaceHistoryThatCannotBeReadIsNotWrittenOverAndTheUserIsTold)
{
    const QString pipe = tempRoot.path() + "/pipe.ini";
    const QString folder = tempRoot.path() + "/folder.ini";
    ASSERT_TRUE(test::MakePipe(pipe));
    // The inner folder makes the outer one non-empty, so the check at the end would notice if its
    // contents had been removed to make room for a file.
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    const std::pair<QString, QString> cases[] = {
        {pipe, "на месте файла стоит не обычный файл (канал, устройство или сокет); удалите или переименуйте его"},
        {folder, "на месте файла стоит папка; удалите или переименуйте её"},
    };
    for (const auto& [path, reason] : cases) {
        // Each case counts its own messages. The second history reports again after the first has
        // done so, which shows that the once-only rule is not shared between the two.
        ui->messages.clear();
        TReplHistory history(path);
        EXPECT_TRUE(test::ReturnsOnPipe(pipe, [&] { EXPECT_FALSE(history.Load()); }));
        // After a failed Load the history still accepts texts in memory; it is Save that refuses
        // and tells the user.
        history.Add(kFindSection, "текст");
        EXPECT_FALSE(history.Save());
        ASSERT_EQ(ui->messages.size(), 1u) << path.toStdString();
        EXPECT_EQ(ui->messages[0].text,
            QStringLiteral("Список введённых для поиска и замены текстов не сохранён в файле «%1»: %2. Поиск и "
                           "замена выполнены; прежние тексты будут предложены, когда файл снова можно будет "
                           "записать.")
                .arg(path, reason));
        EXPECT_FALSE(history.Save()) << "told once in a run";
        EXPECT_EQ(ui->messages.size(), 1u);
    }
    // stat looks at the pipe without opening it, so this check cannot block as a read would.
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
}

TEST_F(DravexLogicTest, ReplaceHistoryFileIsInTheConfigurationFolder)
{
    const QString path = ReplHistoryFile();
    // Only the end of the path is fixed; the folder before it depends on the environment, so the
    // test asks just that the path is absolute.
    EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/Kelmar/config.ini"));
}

// ---- the library's reading of the settlement list -----------------------------------

QByteArray ListXml(const QByteArray& aRootAttributes, const QByteArray& aSecondCity)
{
    // The varied settlement stands between two good ones, so the count tells where reading
    // stopped: 3 means that the whole list was taken, 1 that it ended at the middle entry and the
    // last was not read either.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelmar_klimat " + aRootAttributes
        + ">\n<KlimatData NameCity=\"Москва\" tHolSut098=\"-35\"/>\n<KlimatData " + aSecondCity
        + "/>\n<KlimatData NameCity=\"Тула\"/>\n</kelmar_klimat>\n";
}

TEST_F(DravexLogicTest, LibraryVariantMarksDoubtfulListsPartial)
{
    const QByteArray dated = "Date=\"17.12.2024\" df=\"dd.MM.yyyy\" author=\"тест\"";
    struct Case {
        const char* what;
        QByteArray xml;
        bool partial;
        int count;
    };
    // Two kinds of doubt behave differently. A missing or unreadable date marks the list partial
    // but keeps all 3 settlements; an empty numeric value ends the reading there and leaves 1.
    const Case cases[] = {
        {"complete", ListXml(dated, "NameCity=\"Тверь\""), false, 3},
        {"date in the program's form", ListXml("Date=\"17.12.2024\" df=\"dd.MM.yyyy\"", "NameCity=\"Тверь\""), false,
            3},
        {"no date", ListXml("author=\"тест\"", "NameCity=\"Тверь\""), true, 3},
        {"unreadable date", ListXml("Date=\"вчера\" df=\"dd.MM.yyyy\"", "NameCity=\"Тверь\""), true, 3},
        {"empty number", ListXml(dated, "NameCity=\"Тверь\" tHolSut098=\"\""), true, 1},
        {"empty year value", ListXml(dated, "NameCity=\"Тверь\" klГодklРасчТемпер=\"\""), true, 1},
        // A text has an empty form: the program saves an unnamed settlement that way.
        {"empty text", ListXml(dated, "NameCity=\"\""), false, 3},
    };
    for (const Case& c : cases) {
        TKlimatDataList list;
        // The flag changes how a list is read, so it is set before loading.
        list.LibraryVariant = true;
        // A partial load returns false and sets LastError, yet the settlements read so far stay in
        // the list. The return value alone does not mean that the list is empty.
        EXPECT_EQ(list.LoadFromXMLBytes(c.xml, "список"), !c.partial) << c.what;
        EXPECT_EQ(list.LoadedPartially(), c.partial) << c.what;
        EXPECT_EQ(list.LastError().isEmpty(), !c.partial) << c.what;
        EXPECT_EQ(list.Count(), c.count) << c.what;
    }
    // The program itself takes a list without a date as it is.
    TKlimatDataList program;
    EXPECT_TRUE(program.LoadFromXMLBytes(ListXml("author=\"тест\"", "NameCity=\"Тверь\"")));
    EXPECT_EQ(program.Count(), 3);
    // Whatever the library saves it reads back completely, empty texts included.
    program.Add();
    // The list came in without a date and has just gained an unfilled settlement. For the library
    // to read it back completely, saving must write a readable date and must not write empty
    // numbers.
    TKlimatDataList library;
    library.LibraryVariant = true;
    EXPECT_TRUE(library.LoadFromXMLBytes(program.SaveToXMLBytes())) << library.LastError().toStdString();
    EXPECT_EQ(library.Count(), 4);
}

TEST_F(DravexLogicTest, PartialLibraryListIsNotSavedOverItsFile)
{
    const QString path = tempRoot.path() + "/klimat.libx";
    // All three settlements in this text are readable; the missing date alone makes the list
    // partial, and that is enough to block saving.
    const QByteArray original = ListXml("author=\"тест\"", "NameCity=\"Тверь\"");
    {
        // The file object lives in its own block so that it is closed, and its bytes are on disk,
        // before the list opens the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    TKlimatDataList list;
    list.LibraryVariant = true;
    EXPECT_FALSE(list.LoadFromXMLFile(path));
    // Saving depends on how the list was loaded: after a partial load it refuses to write to that
    // file, and the comparison below shows that not a byte has changed.
    EXPECT_FALSE(list.SaveToXMLFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
}

} // namespace
