// The built libDravex.so, loaded the way a host program loads it: by absolute path,
// every symbol bound at load, the exports called through the shared header's types and
// their dialogs answered by script on the offscreen platform. The library keeps its own
// settings store over the configuration folder's INI file, which the host reads and
// prepares through an INI store of its own on the same file.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "climate/settlement_list.h"
#include "dravex/dravex_exports.h"
#include "platform/codepage.h"
#include "platform/registry.h"
#include "platform/settings_keys.h"
#include "shell_ui/modal.h"

using namespace zorvan;

namespace {

const QString kProductKey = QStringLiteral("\\SoftWare\\Kelmar\\Zorvan");
// The library takes and returns its texts as zero-terminated Windows-1251 bytes, so the host
// converts on the way in and back again on the way out.
const QByteArray kPrompt = ToCp1251(QStringLiteral("Введите имя нового объекта:"));

// The cast cannot check the signature, so T has to come from the shared header's declaration. A
// missing export gives null, which SetUp() tests for all six at once.
template <typename T> T Bind(void* library, const char* name)
{
    return reinterpret_cast<T>(dlsym(library, name));
}

// Opens the library anew for each test and holds a settings store over the same INI file, so a
// test can prepare what the library reads and check what it wrote.
class DravexHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_NOW makes an unresolved symbol fail here, with a reason from dlerror(), and not in
        // the middle of a test. RTLD_LOCAL keeps the library's symbols from being used by
        // libraries loaded later.
        library = dlopen(DRAVEX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        nameObj = Bind<decltype(&NameObj)>(library, "NameObj");
        about = Bind<decltype(&About)>(library, "About");
        repls = Bind<decltype(&Repls)>(library, "Repls");
        klimatDataList = Bind<decltype(&KlimatDataList)>(library, "KlimatDataList");
        getKlimatDataList = Bind<decltype(&GetKlimatDataList)>(library, "GetKlimatDataList");
        klim = Bind<decltype(&Klim)>(library, "Klim");
        ASSERT_TRUE(nameObj && about && repls && klimatDataList && getKlimatDataList && klim);

        // This location follows XDG_CONFIG_HOME, which the host's main() points to a temporary
        // folder, so the deletions below do not touch the user's real configuration.
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        settings = MakeIniSettingsStore(config + "/Kelmar/registry.ini", {});
        // The configuration folder lasts for the whole run, so values left by an earlier test
        // would still be there. Removing the whole branch lets each test start without a
        // remembered folder, style or list file.
        settings->deleteKey(RegScope::CurrentUser, "SoftWare");
        // The entries of the replace dialog are remembered in this file; without the removal,
        // texts from one test would be offered in another.
        QFile::remove(config + "/Kelmar/config.ini");
        ASSERT_TRUE(work.isValid());
    }
    void TearDown() override
    {
        // TearDown() also runs when SetUp() failed, and then there may be no handle to close.
        // After dlclose() the function pointers must not be called.
        if (library != nullptr)
            dlclose(library);
    }

    // The result is empty when the value is not there, which lets a test tell "never written" from
    // "written as an empty text".
    std::optional<RegValue> setting(const QString& key, const QString& name) const
    {
        return settings->readValue(RegScope::CurrentUser, key, name);
    }

    // A caller's buffer: the text, its zero, and a pattern behind it up to `size`.
    static std::vector<char> Buffer(std::size_t size, const QByteArray& text)
    {
        // Buffer(6, "ab") gives a, b, a zero and three '#'. The size must be at least one more
        // than the text's length. The pattern shows any byte the library writes where it should
        // not.
        std::vector<char> buffer(size, '#');
        std::memcpy(buffer.data(), text.constData(), static_cast<std::size_t>(text.size()));
        buffer[static_cast<std::size_t>(text.size())] = '\0';
        return buffer;
    }

    // The export takes pointers to the caller's pointers and writes the answer into `name` in
    // place. It returns only after the dialog has ended, so the script for the dialog has to be
    // set up before this call.
    bool callNameObj(std::vector<char>& name)
    {
        std::vector<char> prompt = Buffer(DRAVEX_PROMPT_BUFFER_SIZE, kPrompt);
        char* nameArg = name.data();
        char* promptArg = prompt.data();
        return nameObj(&nameArg, &promptArg, true, 0, 0, 0);
    }

    void* library = nullptr;
    // decltype only reads the declaration, so the host needs the header but does not link to the
    // function.
    decltype(&NameObj) nameObj = nullptr;
    decltype(&About) about = nullptr;
    decltype(&Repls) repls = nullptr;
    decltype(&KlimatDataList) klimatDataList = nullptr;
    decltype(&GetKlimatDataList) getKlimatDataList = nullptr;
    decltype(&Klim) klim = nullptr;
    std::shared_ptr<ISettingsStore> settings;
    QTemporaryDir work;
};

template <typename T> T* Child(QWidget* dialog, const char* name)
{
    // The search covers children at any depth. A wrong name or type is reported with the name, and
    // null is returned, because a function with a result cannot use the ASSERT macros.
    T* child = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QString Hint(QWidget* dialog)
{
    // The indicator carries its message in the tooltip, so this is where the tests read it.
    return Child<QLabel>(dialog, "AdvSmoothStatusIndicator1")->toolTip();
}

// ---- NameObj -----------------------------------------------------------------------

TEST_F(DravexHostTest, NameObjConfirmedWritesPathAndRemembersFolder)
{
    const QString folder = work.path() + "/проекты";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder name is Cyrillic, so the test also covers the conversion in both directions.
    std::vector<char> name = Buffer(DRAVEX_NAME_BUFFER_SIZE, ToCp1251(folder));
    test::OnModal([&](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "TNameDlg");
        EXPECT_EQ(Child<QLabel>(dialog, "GradientLabel1")->text(), "Введите имя нового объекта:");
        EXPECT_FALSE(Child<QGroupBox>(dialog, "PathGroup")->isHidden());
        EXPECT_EQ(Child<QGroupBox>(dialog, "PathGroup")->title(), "Путь к новому объекту:");
        EXPECT_EQ(Child<QLineEdit>(dialog, "PathDirectoryEdit")->text(), folder);
        auto* combo = Child<QComboBox>(dialog, "AdvLUEdit1");
        EXPECT_EQ(combo->currentText(), "Новый");
        combo->lineEdit()->setText("Дом");
        // Typed as keys because the rule is applied to each one: of the four characters only 1 and
        // 2 get through, and "Дом" becomes "Дом12".
        QTest::keyClicks(combo->lineEdit(), ".1/2");
        EXPECT_EQ(combo->currentText(), "Дом12"); // the dot and the slash are swallowed
        QTest::mouseClick(Child<QPushButton>(dialog, "AdvGlowButton1"), Qt::LeftButton);
    });
    ASSERT_TRUE(callNameObj(name));
    // The whole buffer is handed over and the text ends at its first zero, so the '#' pattern
    // behind it does not count.
    EXPECT_EQ(FromCp1251Z(QByteArray(name.data(), DRAVEX_NAME_BUFFER_SIZE)), folder + "/Дом12");
    // Only the folder is remembered, without the object's name.
    EXPECT_EQ(setting(kProductKey, "Path_Object"), RegValue::fromText(folder));

    // The next time the remembered folder is offered, whatever the caller starts with.
    std::vector<char> again = Buffer(DRAVEX_NAME_BUFFER_SIZE, "/elsewhere");
    test::OnModal([&](QDialog* dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "PathDirectoryEdit")->text(), folder);
        EXPECT_EQ(Child<QComboBox>(dialog, "AdvLUEdit1")->findText("Дом12"), 0); // in the history
        dialog->reject();
    });
    EXPECT_FALSE(callNameObj(again));
}

TEST_F(DravexHostTest, NameObjCancelledLeavesBufferByteIdentical)
{
    std::vector<char> name = Buffer(DRAVEX_NAME_BUFFER_SIZE, ToCp1251(work.path()));
    // The copy includes the pattern behind the zero, so the comparison also catches a write beyond
    // the text.
    const std::vector<char> before = name;
    test::OnModal(
        [](QDialog* dialog) { QTest::mouseClick(Child<QPushButton>(dialog, "AdvGlowButton2"), Qt::LeftButton); });
    EXPECT_FALSE(callNameObj(name));
    EXPECT_EQ(name, before);
    EXPECT_FALSE(setting(kProductKey, "Path_Object").has_value());
}

TEST_F(DravexHostTest, NameObjIndicatorAndRefusals)
{
    const QString folder = work.path();
    // The dialog proposes the name "Новый", and this file is that name with the project's
    // extension, so the indicator has something to find as soon as the dialog opens.
    QFile existing(folder + "/Новый.zorvan");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    std::vector<char> name = Buffer(DRAVEX_NAME_BUFFER_SIZE, ToCp1251(folder));
    const std::vector<char> before = name;
    test::OnModal([&](QDialog* dialog) {
        auto* combo = Child<QComboBox>(dialog, "AdvLUEdit1");
        auto* path = Child<QLineEdit>(dialog, "PathDirectoryEdit");
        auto* create = Child<QPushButton>(dialog, "AdvGlowButton1");
        EXPECT_EQ(Hint(dialog), "Такой файл есть!");
        EXPECT_TRUE(create->isEnabled()); // the indicator only informs
        // A slash at the end of the folder must lead to the same file, so the message may not
        // change.
        path->setText(folder + "/");
        EXPECT_EQ(Hint(dialog), "Такой файл есть!");
        combo->setEditText("Другой");
        EXPECT_EQ(Hint(dialog), "Можно продолжать!");

        // Pasted text with a separator is refused as a whole.
        combo->lineEdit()->selectAll();
        // insert() checks the text as one piece, as a paste does. Single keys are dropped one by
        // one, but here the old name has to stay whole.
        combo->lineEdit()->insert("../../etc");
        EXPECT_EQ(combo->currentText(), "Другой");

        // A path too long for the caller's buffer cannot be confirmed, not even by Enter.
        path->setText("/" + QString(495, 'd'));
        EXPECT_FALSE(create->isEnabled());
        EXPECT_TRUE(Hint(dialog).contains("длиннее 499"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // Ends the dialog without an answer; otherwise the call under test would not return.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Escape);
    });
    EXPECT_FALSE(callNameObj(name));
    EXPECT_EQ(name, before);
}

TEST_F(DravexHostTest, NameObjEnterConfirmsEvenWhenFileExists)
{
    QFile existing(work.path() + "/Новый.zorvan");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    std::vector<char> name = Buffer(DRAVEX_NAME_BUFFER_SIZE, ToCp1251(work.path()));
    test::OnModal([](QDialog* dialog) {
        EXPECT_EQ(Hint(dialog), "Такой файл есть!");
        // Enter has to do the same as the button: an existing file is only pointed out and does
        // not stop the user.
        QTest::keyClick(Child<QComboBox>(dialog, "AdvLUEdit1")->lineEdit(), Qt::Key_Return);
    });
    ASSERT_TRUE(callNameObj(name));
    EXPECT_EQ(FromCp1251Z(QByteArray(name.data(), DRAVEX_NAME_BUFFER_SIZE)), work.path() + "/Новый");
}

// ---- About -------------------------------------------------------------------------

TEST_F(DravexHostTest, AboutShowsTheBoxInTheStoredStyle)
{
    ASSERT_TRUE(settings->createKey(RegScope::CurrentUser, kProductKey));
    ASSERT_TRUE(settings->writeValue(RegScope::CurrentUser, kProductKey, "StyleFrm", RegValue::fromInteger(261)));
    // The box shows its texts as HTML, so the caller's text has to be escaped. The angle brackets
    // must come out as &lt; and &gt; and not act as a tag.
    const QByteArray info = ToCp1251(QStringLiteral("Zorvan v.24 <script>"));
    test::OnModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "О программе ...");
        // The number stored above has to come back as this style name, which shows that the
        // library reads the same INI file the host wrote.
        EXPECT_EQ(dialog->property("windowStyle").toString(), "tsOffice2007Obsidian");
        const QString html = Child<QLabel>(dialog, "VerHTM")->text();
        EXPECT_TRUE(html.contains("Zorvan - Расчет потерь тепла зданием"));
        EXPECT_TRUE(html.contains("Zorvan v.24 &lt;script&gt;"));
        EXPECT_TRUE(Child<QLabel>(dialog, "CopyrightHTM")->text().contains("1979-2024 (24.0)"));
        // The box tells the platform it actually runs on.
        const QString platforms = Child<QLabel>(dialog, "HTMLabel2")->text();
        EXPECT_TRUE(platforms.contains("для Linux"));
        EXPECT_FALSE(platforms.contains("Windows"));
        QTest::mouseClick(Child<QPushButton>(dialog, "AdvGlowButton1"), Qt::LeftButton);
    });
    EXPECT_TRUE(about(info.constData(), "zorvan", "1979-2024 (24.0)", 0));
}

TEST_F(DravexHostTest, AboutAnswersTrueWhenTheBoxFails)
{
    // A style value of the wrong kind makes building the box fail inside the library.
    ASSERT_TRUE(settings->createKey(RegScope::CurrentUser, kProductKey));
    ASSERT_TRUE(settings->writeValue(RegScope::CurrentUser, kProductKey, "StyleFrm", RegValue::fromText("синий")));
    bool shown = false;
    QTimer watch;
    // No box is expected, so the test watches for one. Should it open after all, its own event
    // loop runs this timer, which notes the box and closes it, and the call still returns.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    watch.start(10);
    // The answer is true although no box was shown, so a caller cannot learn from it that building
    // the box failed.
    EXPECT_TRUE(about("info", "Zorvan", "1979-2024", 0));
    EXPECT_FALSE(shown);
}

// ---- Repls -------------------------------------------------------------------------

TEST_F(DravexHostTest, ReplsAnswersAndHistory)
{
    std::vector<char> find = Buffer(DRAVEX_REPLS_BUFFER_SIZE, ToCp1251(QStringLiteral("старое")));
    std::vector<char> repl = Buffer(DRAVEX_REPLS_BUFFER_SIZE, "");
    char* findArg = find.data();
    char* replArg = repl.data();
    // Starts as true so that the change is visible: ticking chc1 has to turn it to false, and
    // leaving it unticked in the second call gives true again.
    bool all = true;
    test::OnModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Замена в колонке...");
        auto* lcmb1 = Child<QComboBox>(dialog, "lcmb1");
        EXPECT_EQ(lcmb1->currentText(), "старое");
        EXPECT_NE(lcmb1->findText("все"), -1);
        auto* ok = Child<QPushButton>(dialog, "btnOk");
        // With an empty replacement the button is off, and Enter in the field must not get round
        // that. The first inserted text turns the button on.
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClick(Child<QComboBox>(dialog, "lcmb2")->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible()); // no replacement: only "Закрыть" ends it
        Child<QComboBox>(dialog, "lcmb2")->lineEdit()->insert("новое");
        EXPECT_TRUE(ok->isEnabled());
        Child<QCheckBox>(dialog, "chc1")->setChecked(true);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    ASSERT_TRUE(repls(&findArg, &replArg, &all));
    EXPECT_EQ(FromCp1251Z(QByteArray(find.data(), DRAVEX_REPLS_BUFFER_SIZE)), "старое");
    EXPECT_EQ(FromCp1251Z(QByteArray(repl.data(), DRAVEX_REPLS_BUFFER_SIZE)), "новое");
    EXPECT_FALSE(all);

    const QString history
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Kelmar/config.ini";
    EXPECT_TRUE(QFile::exists(history));

    // Closing still hands back what was entered; the history offers the last texts.
    test::OnModal([](QDialog* dialog) {
        EXPECT_NE(Child<QComboBox>(dialog, "lcmb2")->findText("новое"), -1);
        Child<QComboBox>(dialog, "lcmb1")->setEditText("другое");
        QTest::mouseClick(Child<QPushButton>(dialog, "btn2"), Qt::LeftButton);
    });
    // The answer is false, yet the buffers are written, unlike NameObj, which leaves its buffer
    // alone on cancel. A caller must not take false to mean that its texts are unchanged.
    EXPECT_FALSE(repls(&findArg, &replArg, &all));
    EXPECT_EQ(FromCp1251Z(QByteArray(find.data(), DRAVEX_REPLS_BUFFER_SIZE)), "другое");
    // The buffer still held "новое" from the first call and the script did not touch this field,
    // so the dialog does not start from the replacement passed in.
    EXPECT_EQ(FromCp1251Z(QByteArray(repl.data(), DRAVEX_REPLS_BUFFER_SIZE)), "");
    EXPECT_TRUE(all);
}

TEST_F(DravexHostTest, ReplsCutsLongEntriesAtCapacity)
{
    // The memory is 50 bytes larger than the size the library assumes, so writing too far would
    // hit the pattern and not foreign memory.
    std::vector<char> find = Buffer(DRAVEX_REPLS_BUFFER_SIZE + 50, "");
    std::vector<char> repl = Buffer(DRAVEX_REPLS_BUFFER_SIZE + 50, "");
    char* findArg = find.data();
    char* replArg = repl.data();
    bool all = false;
    test::OnModal([](QDialog* dialog) {
        // Each of these letters takes one byte in Windows-1251, so 300 of them are too many for
        // the buffer, just like the 400 Latin letters below.
        Child<QComboBox>(dialog, "lcmb1")->setEditText(QString(300, QChar(0x0416)));
        Child<QComboBox>(dialog, "lcmb2")->setEditText(QString(400, 'r'));
        QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
    });
    ASSERT_TRUE(repls(&findArg, &replArg, &all));
    for (const std::vector<char>* buffer : {&find, &repl}) {
        // One byte is kept for the zero. With 249 letters at indexes 0 to 248 the zero stands at
        // 249, and index 250 must still hold '#'.
        EXPECT_EQ(strnlen(buffer->data(), buffer->size()), DRAVEX_REPLS_BUFFER_SIZE - 1u);
        EXPECT_EQ((*buffer)[DRAVEX_REPLS_BUFFER_SIZE], '#'); // nothing past the capacity
    }
    EXPECT_EQ(FromCp1251Z(QByteArray(find.data(), DRAVEX_REPLS_BUFFER_SIZE)), QString(249, QChar(0x0416)));
}

// ---- the settlement list --------------------------------------------------------------

// Answers every message box the library shows while it lives, keeping their texts.
class MessageCollector {
public:
    MessageCollector()
    {
        // A message box blocks the call that shows it but runs its own event loop, in which this
        // timer goes on ticking. The collector therefore has to exist before that call is made.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Only message boxes are answered; other dialogs are left for the handlers set with
            // OnModal.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->accept();
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    // Declared after the texts and so destroyed before them: no tick can reach a list that is
    // already gone.
    QTimer m_timer;
};

// Collects what the sink is given; the counter lets a test show that the list arrives in one piece
// and not in several calls.
struct Received {
    int calls = 0;
    QByteArray xml;
};

void Receive(void* context, const char* xml, size_t size)
{
    auto* received = static_cast<Received*>(context);
    ++received->calls;
    // Makes its own copy of the bytes, so the result does not depend on how long the library keeps
    // its text. The length is passed along, so no closing zero is needed.
    received->xml = QByteArray(xml, static_cast<qsizetype>(size));
}

class DravexListTest : public DravexHostTest {
protected:
    // The first settlement is fixed and the second comes from the caller as raw attributes, so a
    // test can also write a faulty one. Opening for writing empties the file, so a second call
    // replaces the list.
    void writeList(const QByteArray& secondCity)
    {
        listPath = work.path() + "/klimat.libx";
        QFile file(listPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<kelmar_klimat Date=\"17.12.2024\" df=\"dd.MM.yyyy\" author=\"тест\" ver=\"2\">\n"
                   "<KlimatData NameCity=\"Москва\" tHolSut098=\"-35\"/>\n<KlimatData "
            + secondCity + "/>\n</kelmar_klimat>\n");
        file.close();
        ASSERT_TRUE(settings->createKey(RegScope::CurrentUser, kKelmarKey));
        // This value tells the library which list file to read; the export itself takes no path.
        ASSERT_TRUE(
            settings->writeValue(RegScope::CurrentUser, kKelmarKey, "KlimatLibFile", RegValue::fromText(listPath)));
    }
    // Fetches the list through the export into a list of the host's own.
    bool fetch(TKlimatDataList& list, Received& received)
    {
        DravexKlimatListSink sink {&received, &Receive};
        const bool result = getKlimatDataList(&sink);
        // Whatever arrived is read even if the export answered false, because a partly read list
        // is handed over too. The result returned is the library's own answer.
        list.LoadFromXMLBytes(received.xml);
        return result;
    }
    QString listPath;
};

TEST_F(DravexListTest, ListReachesTheCallerAsItsXmlText)
{
    writeList("NameCity=\"Тверь\" tHolSut098=\"-30\"");
    EXPECT_NE(klimatDataList(), nullptr);
    Received received;
    TKlimatDataList list;
    ASSERT_TRUE(fetch(list, received));
    EXPECT_EQ(received.calls, 1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items()[0]->НаселенныйПункт, "Москва");
    EXPECT_EQ(list.Items()[1]->НаселенныйПункт, "Тверь");

    // Each call reads the file afresh.
    writeList("NameCity=\"Псков\"");
    TKlimatDataList second;
    ASSERT_TRUE(fetch(second, received));
    ASSERT_EQ(second.Count(), 2);
    EXPECT_EQ(second.Items()[1]->НаселенныйПункт, "Псков");
}

TEST_F(DravexListTest, DoubtfulListIsReportedAndHandedOverAsRead)
{
    // An empty text where a number belongs makes the second record doubtful. It is left out, so
    // one settlement of two arrives, together with one message and the answer false.
    writeList("NameCity=\"Тверь\" tHolSut098=\"\"");
    MessageCollector messages;
    Received received;
    TKlimatDataList list;
    EXPECT_FALSE(fetch(list, received));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("прочитан не полностью")) << messages.texts[0].toStdString();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items()[0]->НаселенныйПункт, "Москва");
}

TEST_F(DravexListTest, GoneListFileGivesWayToTheShippedList)
{
    // The shipped list next to the program reads completely with the library's rules.
    ASSERT_TRUE(settings->createKey(RegScope::CurrentUser, kKelmarKey));
    ASSERT_TRUE(settings->writeValue(
        RegScope::CurrentUser, kKelmarKey, "KlimatLibFile", RegValue::fromText(work.path() + "/нет.libx")));
    MessageCollector messages;
    Received received;
    TKlimatDataList list;
    // The setting names a file that does not exist, yet the answer is true and no message appears:
    // falling back to the shipped list is not treated as an error.
    EXPECT_TRUE(fetch(list, received));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    // A lower bound is enough to tell the shipped list from the two settlements that writeList()
    // produces, and it allows the shipped list to change.
    EXPECT_GT(list.Count(), 100);
}

// The first settlement of the database browser's tree, made current.
QString PickFirstSettlement(QDialog* browser)
{
    auto* tree = Child<QTreeWidget>(browser, "tvRegion");
    if (tree == nullptr || tree->topLevelItemCount() == 0)
        return QString();
    // Goes down through first children to a node without any, which is a settlement, since a
    // region cannot be chosen. An empty tree gives an empty name, which the test checks after the
    // call.
    QTreeWidgetItem* item = tree->topLevelItem(0);
    while (item->childCount() > 0)
        item = item->child(0);
    tree->setCurrentItem(item);
    return item->text(0);
}

TEST_F(DravexListTest, KlimEditsTheListAndAnswersWhetherItWasSaved)
{
    writeList("NameCity=\"Тверь\"");
    // The library's editor: a plain "Из полной базы", no server entry; closed unchanged,
    // nothing is saved.
    test::OnModal([](QDialog* editor) {
        EXPECT_EQ(editor->objectName(), "frmKlimatData");
        EXPECT_EQ(Child<QListWidget>(editor, "lbCityName")->count(), 2);
        auto* addEx = Child<QAction>(editor, "acAddEx");
        EXPECT_EQ(addEx->text(), "Из полной базы");
        auto* toolbar = editor->findChild<QToolBar*>();
        ASSERT_NE(toolbar, nullptr);
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(addEx));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->menu(), nullptr);
        for (const QAction* action : toolbar->actions())
            EXPECT_NE(action->objectName(), "actAddCloud");
        // The editor must close at once here: nothing was changed, so it has no reason to ask, and
        // no answer to a question is prepared.
        Child<QAction>(editor, "acClose")->trigger();
    });
    EXPECT_FALSE(klim());

    // A settlement picked from the database file and "Готово": saved over the list file.
    QString picked;
    test::OnModal([&picked](QDialog* editor) {
        // The inner handler is set while the editor is already open and before the command runs,
        // because trigger() returns only when the browser has closed. That is also why the new
        // count can be checked right after it.
        test::OnModal([&picked](QDialog* browser) {
            EXPECT_EQ(browser->objectName(), "frmDBKlimatData");
            picked = PickFirstSettlement(browser);
            QTest::mouseClick(Child<QPushButton>(browser, "btnOk"), Qt::LeftButton);
        });
        Child<QAction>(editor, "acAddEx")->trigger();
        EXPECT_EQ(Child<QListWidget>(editor, "lbCityName")->count(), 3);
        Child<QAction>(editor, "acOk")->trigger();
    });
    EXPECT_TRUE(klim());
    ASSERT_FALSE(picked.isEmpty());
    TKlimatDataList reread;
    ASSERT_TRUE(reread.Load(listPath));
    ASSERT_EQ(reread.Count(), 3);
    EXPECT_EQ(reread.Items()[2]->НаселенныйПункт, picked);
    // Saving goes back to the file the list came from, so the setting still names that file.
    EXPECT_EQ(setting(kKelmarKey, "KlimatLibFile"), RegValue::fromText(listPath));

    // Each call reads the file afresh: the saved settlement is there the next time.
    MessageCollector messages;
    test::OnModal([](QDialog* editor) {
        // If the list widget is missing, Child() has already reported it. The check lets the
        // handler go on to reject(), without which klim() would not return.
        if (auto* names = Child<QListWidget>(editor, "lbCityName")) {
            EXPECT_EQ(names->count(), 3);
        }
        editor->reject();
    });
    // The list holds three settlements, but nothing was changed in this call, and the answer tells
    // about this call only.
    EXPECT_FALSE(klim());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
}

} // namespace
