// The choice of constructions from the project's catalogue and of names from the name
// catalogue, without their windows.
#include <QDir>
#include <gtest/gtest.h>

#include "model/construction_names.h"
#include "model/exception.h"
#include "model/paths.h"
#include "shell/construction_choice.h"
#include "shell/name_choice.h"
#include "support/temp_env.h"

namespace {

using Kind = TOgragKonstr::TТипКонстр;
using Mode = TAddReplOgrFrmLogic::TРежим;

// Test texts are Cyrillic literals kept as UTF-8 bytes, so expected and actual strings are
// compared only after this decoding.
QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// Puts a construction with a name and two resistances into the catalogue and returns the pointer
// that AddOgr gives back. No kind is set here, so the sorting into enclosures and openings that
// the tests expect has only the name to go by.
TOgragKonstr* Add(TAllOgragKonstr& aCatalogue, const char* aName, double aRo = 1, double aRu = 0.5)
{
    auto konstr = std::make_unique<TOgragKonstr>();
    konstr->Name = U(aName);
    konstr->SetRo(aRo);
    konstr->Ru = aRu;
    return aCatalogue.AddOgr(std::move(konstr));
}

// Repeats are kept, so a construction chosen three times shows up as three equal names in the
// comparison.
QStringList Names(const std::vector<TOgragKonstr*>& aList)
{
    QStringList names;
    for (const TOgragKonstr* konstr : aList)
        names << konstr->Name;
    return names;
}

// Rows are read in the order the logic holds them, so a comparison with this list also checks the
// order.
QStringList RowNames(const TAddReplOgrFrmLogic& aLogic)
{
    QStringList names;
    for (const auto& row : aLogic.Rows())
        names << row.Konstr->Name;
    return names;
}

// The four entries cover the three outcomes of the kind filter: the wall and the floor count as
// enclosures only, the window as an opening only, and the gate as both. GoogleTest builds a new
// fixture for each test, so ticks and counts never carry over.
class ConstructionChoice : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        wall = Add(catalogue, "Стена наружная");
        window = Add(catalogue, "Окно двойное");
        gate = Add(catalogue, "Ворота наружные");
        floor = Add(catalogue, "Пол над подвалом");
    }
    TAllOgragKonstr catalogue;
    TOgragKonstr* wall = nullptr;
    TOgragKonstr* window = nullptr;
    TOgragKonstr* gate = nullptr;
    TOgragKonstr* floor = nullptr;
};

// A length or a height alone adds nothing to the row text; the size part needs both to be
// non-zero.
TEST(ConstructionRowText, SizesOnlyWhenLengthAndHeightAreBothGiven)
{
    // Numbers always get two decimals and a comma. Halves are expected to go up: 0.545 becomes
    // 0,55 and 12.345 becomes 12,35, while a whole 12 is still written 12,00.
    const struct {
        double ro, ru, dlina, visota;
        const char* expected;
    } cases[] = {
        {3.156, 0.317, 0, 0, "(7) Стена наружная (Ro 3,16 Ru 0,32)"},
        {3.156, 0.317, 1.5, 0, "(7) Стена наружная (Ro 3,16 Ru 0,32)"},
        {3.156, 0.317, 0, 2.1, "(7) Стена наружная (Ro 3,16 Ru 0,32)"},
        {0.545, 0, 1.5, 2.1, "(7) Стена наружная (Ro 0,55 Ru 0,00) 1,50 x 2,10"},
        {12, 1, 12.345, 100, "(7) Стена наружная (Ro 12,00 Ru 1,00) 12,35 x 100,00"},
    };
    for (const auto& c : cases) {
        // The construction stands alone, outside any catalogue, so its number is set by hand and
        // appears in brackets at the start of the text.
        TOgragKonstr konstr;
        konstr.nOgr = 7;
        konstr.Name = U("Стена наружная");
        konstr.SetRo(c.ro);
        konstr.Ru = c.ru;
        konstr.Dlina = c.dlina;
        konstr.Visota = c.visota;
        EXPECT_EQ(TAddReplOgrFrmLogic::ТекстСтроки(konstr), U(c.expected));
    }
}

// The gate must appear in every list, even for the undefined kind, where it is the only row. The
// window and the wall appear together only when both kinds are asked for.
TEST_F(ConstructionChoice, OffersTheKindAskedForAndConstructionsOfEitherKind)
{
    const struct {
        Kind kind;
        QStringList rows;
    } cases[] = {
        {Kind::кнстПроем, {U("Окно двойное"), U("Ворота наружные")}},
        {Kind::кнстОграждение, {U("Стена наружная"), U("Ворота наружные"), U("Пол над подвалом")}},
        {Kind::кнстПроемИОграждение,
            {U("Стена наружная"), U("Окно двойное"), U("Ворота наружные"), U("Пол над подвалом")}},
        {Kind::кнстНеопределено, {U("Ворота наружные")}},
    };
    // Each kind gets its own logic object. The assertion on filling comes first because the later
    // checks read the first row, which must exist. A new list starts with row 0 current, each row
    // unticked and a count of 1.
    for (const auto& c : cases) {
        TAddReplOgrFrmLogic logic(&catalogue, c.kind, Mode::Добавление);
        ASSERT_TRUE(logic.Заполнить());
        EXPECT_EQ(RowNames(logic), c.rows) << static_cast<int>(c.kind);
        EXPECT_EQ(logic.CurrentRow(), 0);
        EXPECT_EQ(logic.Rows().front().Количество, 1);
        EXPECT_FALSE(logic.Rows().front().Отмечена);
    }
    EXPECT_TRUE(ui->messages.empty());
}

// Ticks take priority over the current row: as soon as one row is ticked, the result is built from
// ticked rows only, each repeated by its count.
TEST_F(ConstructionChoice, TickedRowsCountTimesInRowOrderElseTheCurrentRowOnce)
{
    TAddReplOgrFrmLogic logic(&catalogue, Kind::кнстОграждение, Mode::Добавление);
    ASSERT_TRUE(logic.Заполнить()); // wall, gate, floor

    // Nothing ticked: the current row once.
    EXPECT_EQ(logic.ВыбранныеКонструкции(), std::vector<TOgragKonstr*> {wall});
    // Moving the current row is enough to change the result while no row is ticked.
    logic.SetCurrentRow(2);
    EXPECT_EQ(logic.ВыбранныеКонструкции(), std::vector<TOgragKonstr*> {floor});

    // Ticked with counts 3 and 1, ticked in the opposite order: still row order.
    logic.SetTicked(2, true);
    // Row 2 was ticked before row 0, yet the wall must come first. With counts 3 and 1 the result
    // has four entries: three walls, then one floor.
    logic.SetTicked(0, true);
    EXPECT_EQ(logic.CurrentRow(), 0) << "ticking makes the row current";
    logic.SetCount(0, 3);
    EXPECT_EQ(Names(logic.ВыбранныеКонструкции()),
        (QStringList {U("Стена наружная"), U("Стена наружная"), U("Стена наружная"), U("Пол над подвалом")}));

    // An unticked row's count does not matter; counts stay within 1..99.
    logic.SetCount(1, 50);
    // Unticking also makes the row current, which the last check of this test relies on. The wall
    // in row 0 is now the only ticked row.
    logic.SetTicked(2, false);
    // A count of 0 is raised to 1, so the ticked wall is still returned once instead of vanishing
    // from the result.
    logic.SetCount(0, 0);
    EXPECT_EQ(logic.ВыбранныеКонструкции(), std::vector<TOgragKonstr*> {wall});
    // 150 is cut to 99, so the wall comes back 99 times.
    logic.SetCount(0, 150);
    EXPECT_EQ(logic.ВыбранныеКонструкции().size(), 99u);

    // Rows outside the list are ignored.
    logic.SetTicked(3, true);
    // The list has rows 0 to 2, so 3, -1 and 9 all miss it. None of the three calls may move the
    // current row, although ticking or selecting a valid row would.
    logic.SetCount(-1, 5);
    logic.SetCurrentRow(9);
    EXPECT_EQ(logic.CurrentRow(), 2) << "unticking row 2 made it current";
}

// When no row fits, filling returns false and shows one message that depends on the kind. A null
// catalogue behaves like one without a match, and a request for both kinds gets the enclosure
// wording.
TEST_F(ConstructionChoice, NothingOfTheKindIsAnnouncedAndFails)
{
    // Each catalogue holds only the kind that its case does not ask for, so the failure comes from
    // the filter and not from an empty list.
    TAllOgragKonstr walls;
    Add(walls, "Стена наружная");
    TAllOgragKonstr windows;
    Add(windows, "Окно двойное");
    const struct {
        TAllOgragKonstr* catalogue;
        Kind kind;
        const char* message;
    } cases[] = {
        {&walls, Kind::кнстПроем,
            "В таблице \"Характеристика ограждений\" нет Проемов для добавления к ограждению, добавьте Проемы (Окна, "
            "Двери ...)."},
        {&windows, Kind::кнстОграждение,
            "В таблице \"Характеристика ограждений\" нет Ограждений для добавления к помещению, добавьте Ограждения."},
        {nullptr, Kind::кнстПроемИОграждение,
            "В таблице \"Характеристика ограждений\" нет Ограждений для добавления к помещению, добавьте Ограждения."},
    };
    for (const auto& c : cases) {
        // The message list is shared by all cases; without clearing it, the check for exactly one
        // message would fail from the second case on.
        ui->messages.clear();
        TAddReplOgrFrmLogic logic(c.catalogue, c.kind, Mode::Замена);
        EXPECT_FALSE(logic.Заполнить());
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, U(c.message));
        // After a failed fill, callers see -1, a null construction and an empty choice, so they
        // must test the current construction before using it.
        EXPECT_EQ(logic.CurrentRow(), -1);
        EXPECT_EQ(logic.ТекущаяКонструкция(), nullptr);
        EXPECT_TRUE(logic.ВыбранныеКонструкции().empty());
    }
}

// Only adding has a count column and button hints. Replacing drops the count and names the
// requested kind in the title of the second column instead.
TEST_F(ConstructionChoice, ColumnsAndButtonsOfTheTwoModes)
{
    TAddReplOgrFrmLogic adding(&catalogue, Kind::кнстПроем, Mode::Добавление);
    EXPECT_EQ(adding.ColumnTitles(), (QStringList {QString(), U("Наименование"), U("Кол-во")}));
    EXPECT_EQ(adding.OkCaption(), U("Добавить"));
    EXPECT_EQ(adding.OkHint(), U("Закрыть форму и добавить отмеченные ограждения к выбранному помещению"));
    EXPECT_EQ(adding.CloseHint(), U("Закрыть форму без добавления отмеченных ограждений"));

    const struct {
        Kind kind;
        const char* title;
    } headers[] = {{Kind::кнстПроем, "Проемы: окна, двери..."}, {Kind::кнстОграждение, "Ограждения: стены, полы..."},
        {Kind::кнстПроемИОграждение, "Ограждения и Проемы..."}};
    for (const auto& h : headers) {
        TAddReplOgrFrmLogic replacing(&catalogue, h.kind, Mode::Замена);
        EXPECT_EQ(replacing.ColumnTitles(), (QStringList {QString(), U(h.title)}));
        EXPECT_EQ(replacing.OkCaption(), U("Заменить"));
        EXPECT_TRUE(replacing.OkHint().isEmpty());
        EXPECT_TRUE(replacing.CloseHint().isEmpty());
    }
}

// ---- Names ------------------------------------------------------------------------

TГруппыИменКонстр NameCatalogue()
{
    // Built anew on each call because the groups are held by unique pointers and are handed over
    // to the caller. The two opening groups are kept apart by an unrelated one, so filtering has
    // to skip a group in the middle.
    TГруппыИменКонстр list;
    list.push_back(std::make_unique<TГруппаИменКонстр>(U("Ограждения, стены"), U("ОГРАЖДЕНИЯ")));
    list.back()->Add(U("Стена наружная"));
    list.back()->Add(U("Стена внутренняя"));
    list.push_back(std::make_unique<TГруппаИменКонстр>(U("Проемы, окна"), U("ПРОЕМЫ")));
    list.back()->Add(U("Окно"));
    list.push_back(std::make_unique<TГруппаИменКонстр>(U("Прочее"), U("ПРОЧЕЕ")));
    list.back()->Add(U("Что-то"));
    // The kind is written in another letter case than in the windows group, which lets the tests
    // check that case is ignored.
    list.push_back(std::make_unique<TГруппаИменКонстр>(U("Проемы, двери"), U("Проемы")));
    list.back()->Add(U("Дверь"));
    return list;
}

// Joins caption and row count, for example "Проемы, окна (1)", so one comparison covers which
// groups were kept, their order and their size.
QStringList Captions(const TForm_KonstrLogic& aLogic)
{
    QStringList captions;
    for (const auto& group : aLogic.Groups())
        captions << group.Caption + " (" + QString::number(group.Rows.size()) + ")";
    return captions;
}

// Groups keep the catalogue's order, whatever the order of the kinds asked for. "Двери" finds
// nothing although a caption contains that word, since the kind is matched and not the caption. An
// empty list of kinds gives no groups.
TEST(NameChoice, GroupsOfTheKindTextsIgnoringCase)
{
    const struct {
        QStringList kinds;
        QStringList groups;
    } cases[] = {
        {{U("проемы")}, {U("Проемы, окна (1)"), U("Проемы, двери (1)")}},
        {{U("ПРОЕМЫ"), U("Ограждения")}, {U("Ограждения, стены (2)"), U("Проемы, окна (1)"), U("Проемы, двери (1)")}},
        {{U("Двери")}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        TForm_KonstrLogic logic;
        logic.ListLoad(NameCatalogue(), c.kinds);
        EXPECT_EQ(Captions(logic), c.groups) << c.kinds.join(",").toStdString();
    }
}

// Once the unrelated group is filtered out, the group indexes are 0 for walls, 1 for windows and 2
// for doors. Selection and ticks are separate marks, and both are read in list order.
TEST(NameChoice, FirstSelectedNameAndTickedNamesInListOrder)
{
    TForm_KonstrLogic logic;
    logic.ListLoad(NameCatalogue(), {U("ПРОЕМЫ"), U("ОГРАЖДЕНИЯ")});
    EXPECT_EQ(logic.ВыделенноеНаименование(), QString());
    EXPECT_TRUE(logic.СписокОтмеченныхНаименований().isEmpty());

    // The door is selected before the inner wall, but the wall stands earlier in the list and is
    // the one returned. Deselecting it brings the door forward.
    logic.SetSelected(2, 0, true);
    logic.SetSelected(0, 1, true);
    EXPECT_EQ(logic.ВыделенноеНаименование(), U("Стена внутренняя"));
    logic.SetSelected(0, 1, false);
    EXPECT_EQ(logic.ВыделенноеНаименование(), U("Дверь"));

    // Ticked in reverse order, with the window ticked and unticked again. Group 7 does not exist
    // and is ignored, so two names remain, in list order.
    logic.SetTicked(2, 0, true);
    logic.SetTicked(0, 1, true);
    logic.SetTicked(1, 0, true);
    logic.SetTicked(1, 0, false);
    logic.SetTicked(7, 0, true);
    EXPECT_EQ(logic.СписокОтмеченныхНаименований(), (QStringList {U("Стена внутренняя"), U("Дверь")}));
}

// Nothing is added to the base fixture; it is needed because these tests read and write catalogue
// files.
class NameChoiceFiles : public zorvan::test::IsolatedEnvironment { };

TEST_F(NameChoiceFiles, ReadsTheCatalogueFromTheBaseFolders)
{
    TForm_KonstrLogic logic;
    // With only kinds given, ListLoad reads the stored catalogue. Nothing has been saved yet, so
    // it throws and leaves the groups empty.
    EXPECT_THROW(logic.ListLoad({U("ПРОЕМЫ")}), EZorvanException);
    EXPECT_TRUE(logic.Groups().empty());

    // Once the catalogue is saved to the user's base, the same call that threw before must succeed
    // on the same logic object.
    TStorageNameKonstr::СохранитьВБазуПользователя(NameCatalogue());
    logic.ListLoad({U("ПРОЕМЫ")});
    // Read back from the file the kind is the group name up to its comma.
    EXPECT_EQ(Captions(logic), (QStringList {U("Проемы, окна (1)"), U("Проемы, двери (1)")}));
}

} // namespace
