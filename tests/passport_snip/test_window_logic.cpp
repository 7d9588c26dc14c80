// The passport window's commands on its working copy: the merge into the project's
// passport, a fresh passport, an old file and the protocol's copy.
#include <QTemporaryDir>

#include <functional>
#include <utility>
#include <vector>

#include "pasp_fixture.h"
#include "passport_snip/passport_window_logic.h"

namespace {

using namespace zorvan::test;

// Runs the window's commands without a window: `ui` supplies the answers and records the
// questions, and `changes` collects the label of each change reported to the project.
class WindowLogicTest : public PaspTest {
protected:
    // Builds the logic on the first call, so a test can prepare floors and constructions
    // beforehand. `logic` is null until then, which is why each test calls window() before using
    // the pointer directly.
    TEnergoPasFormLogic& window()
    {
        if (!logic)
            logic = std::make_unique<TEnergoPasFormLogic>(
                project.get(), [this](const QString& aLabel) { changes << aLabel; });
        return *logic;
    }
    // Null while the project holds no passport, so tests assert it before reading through it.
    TZorvan_Enrgo_Pasp* projectPasp() { return dynamic_cast<TZorvan_Enrgo_Pasp*>(project->Zorvan_Enrgo_Pasp.get()); }
    std::unique_ptr<TEnergoPasFormLogic> logic;
    QStringList changes;
};

TEST_F(WindowLogicTest, EmptyPassportShowsCaptionsAndEscapedTexts)
{
    window();
    // Cells are addressed by column and then row: column 0 holds the caption of this grid and
    // column 1 the value.
    EXPECT_EQ(logic->Grids().ObshInf().Cell(0, 2), QStringLiteral("Адрес здания"));
    EXPECT_EQ(logic->Grids().GeomPokaz().Cell(1, 22),
        QStringLiteral("<P align=\"center\"><b>Теплоэнергетические показатели</b></P>"));
    EXPECT_EQ(logic->Grids().KofGrid().Cell(0, 15), QStringLiteral("Дорабатывать ли проект здания"));
    EXPECT_EQ(logic->Grids().ObshInf().Cell(1, 2), QString());
    logic->Pasp().FAdrZdan = QStringLiteral("<b>дом</b> & сад");
    logic->Pasp().LoadInTable();
    // Cells hold markup, as the bold heading above shows, so LoadInTable escapes the user's text
    // and LoadFromTable must undo it. Otherwise an address with "<" or "&" would change on each
    // round trip.
    EXPECT_EQ(logic->Grids().ObshInf().Cell(1, 2), QStringLiteral("&lt;b&gt;дом&lt;/b&gt; &amp; сад"));
    logic->Pasp().LoadFromTable();
    EXPECT_EQ(logic->Pasp().FAdrZdan, QStringLiteral("<b>дом</b> & сад"));
}

TEST_F(WindowLogicTest, SaveMergesIntoTheProjectOnlyWhenConfirmed)
{
    // Written to the grid alone. That "Тверь" reaches FAdrZdan of the project's passport shows
    // that SaveEn reads the grids before merging.
    window().Grids().ObshInf().SetCell(1, 2, QStringLiteral("Тверь"));
    logic->Pasp().MasterEn()->FOtopObem = 900;
    // 101 is the second button, a refusal: no passport is created in the project and no change is
    // reported.
    ui->taskAnswers = {{101, -1}};
    EXPECT_FALSE(logic->SaveEn());
    EXPECT_FALSE(project->Zorvan_Enrgo_Pasp);
    EXPECT_TRUE(changes.isEmpty());

    ui->taskAnswers = {{100, -1}};
    EXPECT_TRUE(logic->SaveEn());
    ASSERT_TRUE(projectPasp());
    EXPECT_EQ(projectPasp()->FAdrZdan, QStringLiteral("Тверь"));
    EXPECT_EQ(projectPasp()->MasterEn()->FOtopObem, 900);
    EXPECT_EQ(changes, QStringList {QStringLiteral("Сохранить энергопаспорт")});

    // "Сохранить как" copies the values but not the wizard data.
    logic->Grids().ObshInf().SetCell(1, 2, QStringLiteral("Клин"));
    logic->Pasp().MasterEn()->FOtopObem = 100;
    logic->SaveAsEn();
    EXPECT_EQ(projectPasp()->FAdrZdan, QStringLiteral("Клин"));
    // The 900 comes from the earlier SaveEn. The working copy holds 100 by now, so a merge of the
    // wizard data would show here.
    EXPECT_EQ(projectPasp()->MasterEn()->FOtopObem, 900);
}

// The question depends on whether the given passport has wizard data. "No" starts a blank wizard
// dated today, while "Yes" takes over both the wizard data and the passport's own values.
TEST_F(WindowLogicTest, StartingTheWizardOffersStoredData)
{
    TZorvan_Enrgo_Pasp stored(project.get());
    window().PrepareMaster(&stored);
    EXPECT_TRUE(ui->messages.empty()) << "nothing stored, nothing asked";
    // A filled purpose and address make the same passport worth asking about; in the call above it
    // was empty.
    stored.MasterEn()->FNaznach = kResidential;
    stored.FAdrZdan = QStringLiteral("Тверь");
    ui->messageAnswers = {zorvan::MessageAnswer::No};
    logic->PrepareMaster(&stored);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Загрузить сохраненные данные мастера?"));
    EXPECT_EQ(logic->Pasp().MasterEn()->FNaznach, QString());
    EXPECT_EQ(logic->Pasp().MasterEn()->FCalendarDataYear, QDate::currentDate());
    ui->messageAnswers = {zorvan::MessageAnswer::Yes};
    logic->PrepareMaster(&stored);
    EXPECT_EQ(logic->Pasp().MasterEn()->FNaznach, kResidential);
    EXPECT_EQ(logic->Pasp().FAdrZdan, QStringLiteral("Тверь"));
    // The wizard over the window's own passport asks nothing.
    ui->messages.clear();
    // The working copy has a purpose by now, so the silence comes from its being the window's own
    // passport, not from a lack of data.
    logic->PrepareMaster(&logic->Pasp());
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(WindowLogicTest, NewOpenAndCopy)
{
    window().Pasp().Protokol = {QStringLiteral("<b>Гсоп</b> = 1"), QStringLiteral("два")};
    // An empty selection copies the whole protocol, otherwise the given zero-based lines are
    // copied. Each line is preceded by a carriage return, the first one too, and its tags are
    // removed.
    EXPECT_EQ(logic->CopyProtocol({}), QStringLiteral("\rГсоп = 1\rдва"));
    EXPECT_EQ(logic->CopyProtocol({1}), QStringLiteral("\rдва"));

    logic->Open(QString());
    EXPECT_TRUE(logic->Pasp().Protokol.isEmpty()) << "a cancelled open still clears the protocol";

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("старый.en")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The explicit length is needed because the bytes include zeros, at which a plain C string
    // would end.
    file.write(QByteArray("\x75\x10\x00\x00\x00", 5));
    // Closing flushes the buffered bytes, so Open finds them on disk.
    file.close();
    logic->Open(file.fileName());
    // The size of 1 also shows the order: the old protocol is cleared before reading, so the
    // notice about the file survives.
    ASSERT_EQ(logic->Pasp().Protokol.size(), 1) << "the damaged file's notice stays";

    logic->Grids().ObshInf().SetCell(1, 2, QStringLiteral("Тверь"));
    logic->New();
    EXPECT_EQ(logic->Grids().ObshInf().Cell(1, 2), QString());
    // New empties the values but must leave the captions, which stand in the same grid.
    EXPECT_EQ(logic->Grids().ObshInf().Cell(0, 2), QStringLiteral("Адрес здания"));
}

// What the window holds and the project does not is known, and asked about on closing:
// "Да" merges as "Сохранить" does (one undo step, no second question), "Нет" drops it,
// "Отмена" or a question closed keeps the window.
TEST_F(WindowLogicTest, ChangesNotInTheProjectAreAskedAboutOnClose)
{
    window();
    EXPECT_FALSE(logic->HasChanges());
    logic->Pasp().LoadFromTable();
    logic->ShowProjectPassport();
    // The return value tells whether the cell may be edited, not whether it changed: a caption
    // gives false, while rewriting the same empty value gives true and still leaves HasChanges
    // false.
    EXPECT_FALSE(logic->EditCell(TEnergoPasFormLogic::gObshInf, 0, 2, QStringLiteral("Тверь"))) << "a caption";
    EXPECT_TRUE(logic->EditCell(TEnergoPasFormLogic::gObshInf, 1, 2, QString())) << "the same empty value";
    EXPECT_FALSE(logic->HasChanges()) << "reading and unchanged cells are no changes";
    EXPECT_TRUE(logic->CloseQuery());
    EXPECT_TRUE(ui->taskRequests.empty());

    ASSERT_TRUE(logic->EditCell(TEnergoPasFormLogic::gObshInf, 1, 2, QStringLiteral("Тверь <Клин> & К")));
    // EditCell takes plain text and escapes it for the grid, unlike SetCell, which stores what it
    // is given.
    EXPECT_EQ(logic->Grids().ObshInf().Cell(1, 2), QStringLiteral("Тверь &lt;Клин&gt; &amp; К"));
    EXPECT_TRUE(logic->HasChanges());
    // Set past the grids, to see below that "Да" on closing merges the wizard data as well.
    logic->Pasp().MasterEn()->FOtopObem = 900;

    // 102 is the third button, "Отмена"; the other value stands for a question closed without a
    // choice. Both must refuse the close.
    for (const int keep : {102, zorvan::kTaskDialogCancel}) {
        ui->taskAnswers = {{keep, -1}};
        EXPECT_FALSE(logic->CloseQuery()) << keep;
    }
    ASSERT_EQ(ui->taskRequests.size(), 2u);
    // A reference into the recorded requests, so it has to be read before the list is cleared
    // further down.
    const zorvan::TaskDialogRequest& asked = ui->taskRequests[0];
    EXPECT_EQ(asked.instruction, QStringLiteral("Сохранить изменения энергетического паспорта в проекте?"));
    EXPECT_EQ(asked.buttons, QStringList({QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}));
    EXPECT_EQ(asked.title, TEnergoPasFormLogic::kCaption + QLatin1Char(' ') + logic->DocumentName());

    ui->taskAnswers = {{101, -1}};
    EXPECT_TRUE(logic->CloseQuery());
    EXPECT_FALSE(project->Zorvan_Enrgo_Pasp) << "Нет and Отмена leave the project alone";
    EXPECT_TRUE(changes.isEmpty());
    // "Нет" permits closing but does not reset the mark: the working copy still differs from the
    // project.
    EXPECT_TRUE(logic->HasChanges());

    // A non-number where a number belongs: nothing merged, the window stays.
    ASSERT_TRUE(logic->EditCell(TEnergoPasFormLogic::gRasUsl, 3, 9, QStringLiteral("много")));
    ui->taskAnswers = {{100, -1}};
    EXPECT_ANY_THROW(logic->CloseQuery());
    // The failure must come before the project is touched, or a half-merged passport would remain.
    EXPECT_FALSE(project->Zorvan_Enrgo_Pasp);
    EXPECT_TRUE(logic->HasChanges());
    ASSERT_TRUE(logic->EditCell(TEnergoPasFormLogic::gRasUsl, 3, 9, QStringLiteral("4100,5")));

    // The earlier questions are dropped so that the count below covers this close alone.
    ui->taskRequests.clear();
    ui->taskAnswers = {{100, -1}};
    EXPECT_TRUE(logic->CloseQuery());
    EXPECT_EQ(ui->taskRequests.size(), 1u) << "Да does not ask again as Сохранить would";
    ASSERT_TRUE(projectPasp());
    EXPECT_EQ(projectPasp()->FAdrZdan, QStringLiteral("Тверь <Клин> & К"));
    EXPECT_EQ(projectPasp()->FGsop, 4100.5);
    EXPECT_EQ(projectPasp()->MasterEn()->FOtopObem, 900);
    EXPECT_EQ(changes, QStringList {QStringLiteral("Сохранить энергопаспорт")});
    EXPECT_FALSE(logic->HasChanges());
    // Once merged, nothing differs, so closing passes without a further question.
    EXPECT_TRUE(logic->CloseQuery());
    EXPECT_EQ(ui->taskRequests.size(), 1u);
}

// Which commands leave the working copy apart from the project and which bring them together.
TEST_F(WindowLogicTest, CommandsSetAndClearTheChanges)
{
    QTemporaryDir dir;
    const QString oldFile = dir.filePath(QStringLiteral("старый.en"));
    const QString damagedFile = dir.filePath(QStringLiteral("обрезанный.en"));
    // The first file holds 21 bytes and is read; the second breaks off after five and is refused.
    // Each QFile goes out of scope at the end of its pass, which closes the file before Open needs
    // it.
    for (const auto& [name, bytes] : {std::pair {oldFile, QByteArray("\x75", 1) + QByteArray(5 * 4, '\0')},
             std::pair {damagedFile, QByteArray("\x75\x10\x00\x00\x00", 5)}}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The pointer is followed when the step runs, not when the lambda is created, so the steps can
    // be listed before window() builds the logic.
    const auto edit = [this] { logic->EditCell(TEnergoPasFormLogic::gObshInf, 1, 3, QStringLiteral("ООО «Проект»")); };

    struct TStep {
        const char* what;
        std::function<void()> run;
        bool changed;
    };
    // The steps share one window and run in order, so each starts from the mark left by the one
    // before. "saved, answered Нет" proves something because an edit precedes it, and the
    // cancelled open because the mark was already clear. Moving a step can empty its check of
    // meaning.
    const std::vector<TStep> steps = {
        {"a cell edited", edit, true},
        {"saved, answered Нет",
            [this] {
                ui->taskAnswers = {{101, -1}};
                logic->SaveEn();
            },
            true},
        {"saved, answered Да",
            [this] {
                ui->taskAnswers = {{100, -1}};
                logic->SaveEn();
            },
            false},
        {"the wizard calculated", [this] { logic->MasterCalculated(); }, true},
        {"saved as", [this] { logic->SaveAsEn(); }, false},
        {"a fresh passport", [this] { logic->New(); }, true},
        {"the project's passport shown", [this] { logic->ShowProjectPassport(); }, false},
        {"an open cancelled", [this] { logic->Open(QString()); }, false},
        {"a damaged old file refused", [this, damagedFile] { logic->Open(damagedFile); }, false},
        {"an old file read", [this, oldFile] { logic->Open(oldFile); }, true},
        {"the project's passport shown again", [this] { logic->ShowProjectPassport(); }, false},
        {"the protocol copied and the grids read",
            [this] {
                // Commands that read or ask must not set the mark, which the step before has
                // cleared.
                logic->CopyProtocol({});
                logic->Pasp().LoadFromTable();
                logic->AskFirstFloor();
            },
            false},
    };
    window();
    for (const TStep& step : steps) {
        step.run();
        EXPECT_EQ(logic->HasChanges(), step.changed) << step.what;
    }
}

} // namespace

namespace {

// Before appendix 24 a building with a floor over a basement needs its first floor: the
// one at level 0,00, or, when there is none, the user's choice, asked once per passport.
TEST_F(WindowLogicTest, FirstFloorIsFoundAtLevelZeroOrAskedOnce)
{
    // The floors and the construction are set before window() creates the passport.
    // FindFierstFloor returns an index into this list, so the floor at 0 is 1, with the basement
    // level at 0.
    setStoreys(3);
    const std::vector<TEtaj*> floors = project->Этажи();
    floors[0]->SetOtmetka(-2.8);
    floors[1]->SetOtmetka(0);
    floors[2]->SetOtmetka(3);
    addKonstr(QStringLiteral("Перекр. техподполья (технического подвала)"));
    window();
    EXPECT_EQ(logic->Pasp().FindFierstFloor(), 1);
    logic->AskFirstFloor();
    EXPECT_TRUE(ui->taskRequests.empty()) << "a floor at 0,00 is the first floor";

    // 0.3 m is not taken as level zero, so the search gives −1 and the user has to choose.
    floors[1]->SetOtmetka(0.3);
    EXPECT_EQ(logic->Pasp().FindFierstFloor(), -1);
    // The first button with radio choice 2, the third floor in the list. That index is stored in
    // FFierstFloor as it is.
    ui->taskAnswers = {{100, 2}};
    logic->AskFirstFloor();
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    const zorvan::TaskDialogRequest& asked = ui->taskRequests[0];
    EXPECT_EQ(asked.title, QStringLiteral("Внимание"));
    EXPECT_EQ(asked.instruction, QStringLiteral("Не обнаружен первый этаж"));
    EXPECT_EQ(asked.content,
        QStringLiteral("Первому этажу принято назначать отметку 0,00, установите первый этаж из списка "));
    ASSERT_EQ(asked.radioButtons.size(), 3);
    // The level is shown with two decimals and a comma, and the number comes from the floor itself
    // rather than from its place in the list.
    EXPECT_EQ(asked.radioButtons[0], QStringLiteral("Этаж № %1, отметка -2,80").arg(floors[0]->Number()));
    EXPECT_EQ(logic->Pasp().FFierstFloor, 2);
    // This flag marks the question as done. The floor found at 0,00 has not changed, so it is what
    // keeps the next call silent.
    EXPECT_TRUE(logic->Pasp().FBoolFloor);
    logic->AskFirstFloor();
    EXPECT_EQ(ui->taskRequests.size(), 1u) << "asked once per passport";
}

TEST_F(WindowLogicTest, FirstFloorIsNotAskedWithoutAFloorOverABasement)
{
    setStoreys(2);
    // Raises the floors so that none stands at 0,00.
    for (TEtaj* floor : project->Этажи())
        floor->SetOtmetka(floor->Otmetka() + 1.5);
    addKonstr(QStringLiteral("Стена наружная"));
    window();
    // Makes sure that no first floor is found. Otherwise the silence below could come from a floor
    // at 0,00 instead of from the absence of a floor over a basement.
    ASSERT_EQ(logic->Pasp().FindFierstFloor(), -1);
    logic->AskFirstFloor();
    EXPECT_TRUE(ui->taskRequests.empty());
    // The flag stays unset when nothing was asked.
    EXPECT_FALSE(logic->Pasp().FBoolFloor);
}

} // namespace
