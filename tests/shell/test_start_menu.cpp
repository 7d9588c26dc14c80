/*
 * Checks the logic behind the start menu and the commands it leads to, without a window. The menu
 * part records which command each item index runs. The rest calls free functions on a project
 * built in the test: the conditions for the passport, the question about keeping old values, the
 * air exchange rows, the choice of rooms to renumber, and the lookup of the help file and a
 * calculator. Questions are answered by scripted dialogs or callbacks, so each test can check both
 * what was asked and what the answer changed.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "climate/climate_record.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/user_interaction.h"
#include "shell/command_registry.h"
#include "shell/main_form_commands.h"
#include "shell/start_menu.h"
#include "support/temp_env.h"

namespace {

// Adds an empty project to the isolated environment. The test framework builds a new fixture for
// each test, so floors added in one test are not seen by another.
class StartMenu : public zorvan::test::IsolatedEnvironment {
protected:
    TZorvan_Obj project {nullptr, nullptr};
};

TEST_F(StartMenu, EachItemRunsItsCommand)
{
    TCommandRegistry registry;
    QStringList ran;
    for (const TStartMenuItem& item : StartMenuItems()) {
        TMainFormCommand command;
        command.name = item.command;
        // The name is captured by copy because the loop variable ends with its iteration, while
        // the command runs later. The list is captured by reference so that the runs add up in one
        // place.
        command.run = [&ran, name = item.command] { ran << name; };
        registry.Add(std::move(command));
    }
    // Fourteen indices produce twelve names, so some indices run nothing and must do so quietly.
    // The expected list also fixes the order of the items.
    for (int index = 0; index <= 13; ++index)
        advfcscrlslctr1Select(registry, index);
    EXPECT_EQ(ran,
        QStringList({"actPrintIshData", "HelpAct", "acMasEp", "actShowPasport", "ExtAct", "EdKomnAct", "EdMatAct",
            "EdKlimAct", "ParAct", "AboutAct", "actUpdatePage", "actCalculator"}));
    // Every item names a command of the main window.
    for (const TStartMenuItem& item : StartMenuItems())
        EXPECT_NE(FindMainFormCommand(item.command), nullptr) << item.command.toStdString();
}

TEST_F(StartMenu, PassportPreconditions)
{
    // The conditions are tested in the order floors, heating period, sizes. Each step below
    // repairs one of them so that the next one comes to light, and an empty result means that the
    // passport can be calculated.
    const auto noFloors = CheckPassportPreconditions(project);
    ASSERT_TRUE(noFloors);
    EXPECT_EQ(noFloors->page, 1);
    EXPECT_EQ(noFloors->pageCaption, QStringLiteral("Описание помещений"));
    EXPECT_EQ(noFloors->message, QStringLiteral("Не описаны помещения здания! Расчет не возможен!"));

    project.ДобавитьЭтаж();
    // A period of 0 days counts as not given. It is set explicitly so that the check does not
    // depend on what a new climate record holds.
    project.FullKlimData()->ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 0;
    const auto noPeriod = CheckPassportPreconditions(project);
    ASSERT_TRUE(noPeriod);
    EXPECT_EQ(noPeriod->page, 0);
    EXPECT_EQ(noPeriod->pageCaption, QStringLiteral("Общие данные"));
    EXPECT_EQ(noPeriod->message, QStringLiteral("Не указана продолжительность отопительного периода"));

    project.FullKlimData()->ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 214;
    // A floor without rooms is enough to pass; rooms are not required.
    EXPECT_FALSE(CheckPassportPreconditions(project));

    // A floor area below zero would enter the passport's sums.
    TPomeshenie* room = project.Этажи()[0]->СоздатьПомещение();
    room->SetNomer("1");
    room->Setname("Холл");
    room->PloshPola = -5;
    const auto negative = CheckPassportPreconditions(project);
    ASSERT_TRUE(negative);
    // A size error sends the user to the page of the rooms, as missing floors do, and the message
    // names the room by number and name together with the value found.
    EXPECT_EQ(negative->page, 1);
    EXPECT_EQ(negative->message,
        "Расчёт не выполнен: площадь или размер меньше нуля. Исправьте и повторите расчёт.\n– Помещение «1 Холл»: "
        "площадь пола -5 м² меньше нуля. Введите площадь 0 или больше; до исправления расчёт не выполняется.");
    // Zero is accepted; only an area below zero stops the calculation.
    room->PloshPola = 0;
    EXPECT_FALSE(CheckPassportPreconditions(project));
}

TEST_F(StartMenu, FindingsQuestionSetsTheKeepFlag)
{
    // Without findings nothing is asked and nothing is kept.
    EXPECT_FALSE(AskKeepPreviousValues({}));
    // The empty task list proves that the false result came without a dialog.
    EXPECT_TRUE(ui->taskRequests.empty());

    struct TCase {
        int answer;
        bool keep;
    };
    // Only answer 100, the first button, allows recalculation. 101 is the second button, and 0,
    // which is neither button, also keeps the previous values, so an undecided answer loses no
    // typed data.
    for (const TCase c : {TCase {100, false}, TCase {101, true}, TCase {0, true}}) {
        // Requests add up over the loop; without clearing them the size check and index 0 would
        // refer to earlier rounds.
        ui->taskRequests.clear();
        ui->taskAnswers.push_back({c.answer, -1});
        EXPECT_EQ(AskKeepPreviousValues({"Изменена площадь", "Изменён объём"}), c.keep) << c.answer;
        ASSERT_EQ(ui->taskRequests.size(), 1u);
        const zorvan::TaskDialogRequest& request = ui->taskRequests[0];
        EXPECT_EQ(request.content, QStringLiteral("Пересчитать значения и очистить ранее введенные данные?"));
        // Each finding is followed by " ;" and they are separated by line breaks, the last one
        // included in the same pattern.
        EXPECT_EQ(request.expandedText, QStringLiteral("Изменена площадь ;\nИзменён объём ;"));
        EXPECT_EQ(request.buttons, QStringList({"Да, пересчитать все значения", "Нет, оставить прежние значения"}));
        EXPECT_TRUE(request.commandLinks);
    }
}

TEST_F(StartMenu, AirExchangeRowsWithFloorHeaders)
{
    project.FilePoject = QStringLiteral("Дом.zorvan");
    TEtaj* first = project.ДобавитьЭтаж();
    TPomeshenie* kitchen = first->СоздатьПомещение();
    kitchen->Setname(QStringLiteral("Кухня"));
    // Values chosen to show rounding in the cells: 19.6 is shown as t=20 and 12.34 as 12,3, while
    // the model keeps the full values.
    kitchen->Temper = 19.6;
    kitchen->PloshPola = 12.34;
    kitchen->KPrit = 0;
    kitchen->KVit = 2.5;
    TEtaj* second = project.ДобавитьЭтаж();
    second->SetOtmetka(3.3);
    TPomeshenie* bedroom = second->СоздатьПомещение();
    bedroom->KPrit = 1.5;
    // Not exactly 0, yet counted as unset: a rate this small is replaced by 1 just like the
    // kitchen's 0. The question prints it rounded to three decimals, as 0,001.
    bedroom->KVit = 0.0005;

    // Asked first, with every rate that would be written; "Нет" writes nothing and the
    // rows show the rooms as they are.
    QStringList listed;
    // The callback receives the planned changes before any is written, and its answer decides
    // whether they are. Returning false must leave the rooms alone but still produce the rows.
    const std::vector<TKratnRow> asIs = AirExchangeRows(project, [&](const QStringList& aChanges) {
        listed = aChanges;
        return false;
    });
    // The list holds only rates that would change: the kitchen's exhaust of 2.5 and the bedroom's
    // supply of 1.5 do not appear.
    EXPECT_EQ(listed,
        (QStringList {QStringLiteral("Этаж %1, помещение %2 «Кухня»: кратность притока 0 → 1")
                          .arg(first->Number())
                          .arg(kitchen->Nomer()),
            QStringLiteral("Этаж %1, помещение %2 «%3»: кратность вытяжки 0,001 → 1")
                .arg(second->Number())
                .arg(bedroom->Nomer(), bedroom->name())}));
    EXPECT_EQ(kitchen->KPrit, 0.0);
    EXPECT_EQ(bedroom->KVit, 0.0005);
    // Row 0 is the floor's header, so row 1 is the kitchen; cell 4 is its supply rate, still
    // unfilled.
    EXPECT_EQ(asIs[1].cells[4], QStringLiteral("0,0"));

    int changes = 0;
    // Counts the question and agrees in one expression, since the raised counter is above 0.
    const std::vector<TKratnRow> rows = AirExchangeRows(project, [&](const QStringList&) { return ++changes > 0; });
    EXPECT_EQ(changes, 1);
    // Two floors with one room each give header, room, header, room. The size check is fatal
    // because the rows are indexed below.
    ASSERT_EQ(rows.size(), 4u);
    // Every floor, the first included, opens with its header.
    EXPECT_TRUE(rows[0].header);
    EXPECT_EQ(rows[0].cells.value(0),
        QStringLiteral("этаж №<FONT color=\"#FF0000\">%1</FONT> Отметка <FONT color=\"#FF0000\">0,00</FONT>")
            .arg(first->Number()));
    EXPECT_FALSE(rows[1].header);
    // The row keeps a pointer to its room, which links a line of the table back to the model.
    EXPECT_EQ(rows[1].room, kitchen);
    ASSERT_EQ(rows[1].cells.size(), 6);
    EXPECT_EQ(rows[1].cells[1], QStringLiteral("Кухня t=20"));
    EXPECT_EQ(rows[1].cells[3], QStringLiteral("12,3"));
    EXPECT_EQ(rows[1].cells[4], QStringLiteral("1,0"));
    EXPECT_EQ(rows[1].cells[5], QStringLiteral("2,5"));
    EXPECT_TRUE(rows[2].header);
    EXPECT_EQ(rows[2].cells.value(0),
        QStringLiteral("этаж №<FONT color=\"#FF0000\">%1</FONT> Отметка <FONT color=\"#FF0000\">3,30</FONT>")
            .arg(second->Number()));
    EXPECT_EQ(rows[3].room, bedroom);
    EXPECT_EQ(kitchen->KPrit, 1.0);
    EXPECT_EQ(bedroom->KVit, 1.0);
    // A rate that was already set survives the filling.
    EXPECT_EQ(bedroom->KPrit, 1.5);

    // Nothing left to fill: no change is made.
    AirExchangeRows(project, [&](const QStringList&) { return ++changes > 0; });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(AirExchangeCaption(project), QStringLiteral("Zorvan. Расчет воздухообмена. Объект: Дом.zorvan"));
}

TEST_F(StartMenu, RenumberingTakesTwoFloorsInTreeOrderAndTemplatesNeedAFloor)
{
    TEtaj* lower = project.ДобавитьЭтаж();
    TPomeshenie* a = lower->СоздатьПомещение();
    TPomeshenie* b = lower->СоздатьПомещение();
    TEtaj* upper = project.ДобавитьЭтаж();
    TPomeshenie* c = upper->СоздатьПомещение();
    TEtaj* third = project.ДобавитьЭтаж();
    TPomeshenie* d = third->СоздатьПомещение();

    // Selected in the opposite order: the rooms still come in tree order, each once.
    EXPECT_EQ(RoomsToRenumber(project, {upper, lower, a}), (std::vector<TPomeshenie*> {a, b, c}));
    EXPECT_EQ(RoomsToRenumber(project, {d, b}), (std::vector<TPomeshenie*> {b, d}));
    EXPECT_TRUE(RoomsToRenumber(project, {}).empty());

    // Templates are offered for a floor only, neither for a room nor without a selection.
    EXPECT_TRUE(TemplatesEnabled(lower));
    EXPECT_FALSE(TemplatesEnabled(a));
    EXPECT_FALSE(TemplatesEnabled(nullptr));
}

TEST_F(StartMenu, HelpNeedsItsFileAndAnOpener)
{
    QUrl opened;
    // Records the address instead of starting a browser, and reports success.
    SetHelpOpener([&](const QUrl& aUrl) {
        opened = aUrl;
        return true;
    });
    // The opener would succeed, so the exception comes from the help file not being there yet.
    EXPECT_THROW(OpenHelp(), EZorvanException);
    // QFile::copy does not create folders, so the target folder has to exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(HelpFilePath()).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/help/zorvan.html"), HelpFilePath()));
    OpenHelp(QStringLiteral("rooms"));
    EXPECT_TRUE(opened.isLocalFile());
    // The topic travels as the fragment of a local file address.
    EXPECT_EQ(opened.fragment(), QStringLiteral("rooms"));
    // With the file in place, an opener that reports failure must still end in an exception.
    SetHelpOpener([](const QUrl&) { return false; });
    EXPECT_THROW(OpenHelp(), EZorvanException);
    // The opener is set through a free function and outlives the test, so it is cleared for the
    // tests that follow.
    SetHelpOpener({});
}

TEST_F(StartMenu, CalculatorOnlyFromAbsolutePathFoldersInOrder)
{
    // Writes a small script and gives its owner the right to run it, so that it looks like an
    // installed program. The fatal check inside works because the lambda returns nothing.
    const auto makeProgram = [](const QString& aPath) {
        QFile file(aPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const QString one = tempRoot.path() + "/one";
    const QString two = tempRoot.path() + "/two";
    QDir().mkpath(one);
    QDir().mkpath(two);
    makeProgram(two + "/kcalc");
    // The first folder is still empty, so the search has to go on to the second.
    EXPECT_EQ(FindCalculator(one + ":" + two), two + "/kcalc");
    makeProgram(one + "/galculator");
    makeProgram(two + "/gnome-calculator");
    // The list's order decides, not the folder's.
    EXPECT_EQ(FindCalculator(one + ":" + two), two + "/gnome-calculator");

    // A relative entry (the current folder) is never searched.
    const QString previous = QDir::currentPath();
    // This folder holds a calculator, so searching "." would find it; the empty result shows that
    // the entry was skipped.
    ASSERT_TRUE(QDir::setCurrent(one));
    EXPECT_TRUE(FindCalculator(QStringLiteral(".:relative")).isEmpty());
    // The current folder belongs to the whole process and must be restored for later tests.
    QDir::setCurrent(previous);
}

} // namespace
