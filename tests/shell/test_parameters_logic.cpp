// The parameters dialog without widgets: the orientation tools, the check-box rules,
// the proxy set-up, the grid-layout reset and the copy in and out of the settings.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "model/elements.h"
#include "model/options.h"
#include "platform/secret_store.h"
#include "platform/settings.h"
#include "platform/settings_values.h"
#include "shell/app_settings.h"
#include "shell/parameters_logic.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// The fixture pairs the isolated environment with a sample building, so a test may change elements
// and stored values freely. The rule tests below use plain TEST instead, because they work on a
// TParamFrmState alone.
class ParametersTest : public test::IsolatedEnvironment {
protected:
    test::BuildingFixture house;

    // Takes a snapshot in a fixed order, so two calls can be compared as whole vectors. The roof
    // is part of it to show that a turn by zero leaves it alone too.
    std::vector<QString> orientations()
    {
        std::vector<QString> all;
        for (TOgragdenie* e : {house.livingWallN, house.livingWindowN, house.livingWallE, house.kitchenWallN,
                 house.stairWallS, house.stairDoorS, house.officeWallW, house.bedroomRoof})
            all.push_back(e->Orintir());
        return all;
    }
};

TEST_F(ParametersTest, TurningFollowsTheEightStepsAndCountsNamedOnes)
{
    house.officeWindowW->SetOrintir("Запад"); // not one of the eight names
    house.kitchenWindowN->SetOrintir("  ");
    // 9 enclosures and openings carry one of the names; the roof, the floor zone, the
    // blank and the unknown ones do not count.
    const auto before = orientations();
    // The result is the number of elements carrying a known name, not the number whose name
    // changed: a turn by 0 still reports 9. The untouched house gives 11 in the tools test below,
    // and the two names spoiled above account for the difference.
    EXPECT_EQ(TПересчётОриентации::ПоворотОриентации(*house.project, 0), 9);
    EXPECT_EQ(orientations(), before);

    struct Case {
        int index;
        QString from, to;
    };
    // The index is a number of steps clockwise through С, СВ, В, ЮВ, Ю, ЮЗ, З, СЗ, and the
    // position wraps at eight. "В" is at 2, so 5 steps give 7, "СЗ"; "Ю" is at 4, so 5 steps give
    // 9, which wraps to 1, "СВ".
    for (const Case& c :
        std::vector<Case> {{5, "В", "СЗ"}, {5, "Ю", "СВ"}, {1, "СЗ", "С"}, {2, "С", "В"}, {7, "С", "СЗ"}}) {
        house.livingWallE->SetOrintir(c.from);
        EXPECT_TRUE(TПересчётОриентации::Поворот(*house.livingWallE, c.index));
        EXPECT_EQ(house.livingWallE->Orintir(), c.to) << c.from.toStdString() << " by " << c.index;
    }
    // An unknown name makes the turn return false and stays exactly as it was, so free text typed
    // by a user is not lost.
    EXPECT_FALSE(TПересчётОриентации::Поворот(*house.officeWindowW, 3));
    EXPECT_EQ(house.officeWindowW->Orintir(), "Запад");
}

TEST_F(ParametersTest, ReplacementTable)
{
    // Row i of the table holds the replacement for the i-th standard name, so the standard list
    // itself replaces nothing. Unlike a turn by zero, this reports 0, because only real
    // replacements count.
    QStringList unchanged = TOrientationNames();
    EXPECT_EQ(TПересчётОриентации::ЗаменаОриентации(*house.project, unchanged), 0);

    QStringList table = unchanged;
    table[0] = "Ю"; // "С" becomes "Ю"; "Ю" keeps its own unchanged row
    const int north = 6; // walls and windows oriented "С"
    // Counting leaves the building unchanged, which is why the replacement after it still finds
    // the same six elements.
    EXPECT_EQ(TПересчётОриентации::СколькоЗамен(*house.project, table), north);
    EXPECT_EQ(TПересчётОриентации::ЗаменаОриентации(*house.project, table), north);
    EXPECT_EQ(house.livingWallN->Orintir(), "Ю");
    EXPECT_EQ(house.bedroomWindowN->Orintir(), "Ю");
    // This wall was "Ю" from the start and keeps it through its own row. Elements turned from "С"
    // to "Ю" now look the same as this one, so the replacement cannot be undone by a reverse
    // table.
    EXPECT_EQ(house.stairWallS->Orintir(), "Ю");
    EXPECT_EQ(house.livingWallE->Orintir(), "В");
    // Exact match only: a lower-case or padded name is not replaced.
    house.livingWallE->SetOrintir("с");
    // After the first replacement no element is left with "С", so the only candidate is the
    // lower-case "с" just set, and the count of 0 shows that it does not match.
    EXPECT_EQ(TПересчётОриентации::ЗаменаОриентации(*house.project, table), 0);
}

TEST_F(ParametersTest, ToolsMakeOneUndoStepAndReportTheCount)
{
    QStringList labels;
    // Collects the label passed for each undo step, so the length of the list is the number of
    // steps made.
    const auto changing = [&](const QString& aLabel) { labels << aLabel; };
    EXPECT_EQ(TParamFrmLogic::ВыполнитьПоворот(*house.project, 0, changing), 11);
    EXPECT_TRUE(labels.isEmpty()); // nothing turned, nothing to undo
    // Four steps of eight are a half turn, so "С" at 0 becomes "Ю" at 4. The six elements that
    // faced north now face south, which the replacement below relies on.
    EXPECT_EQ(TParamFrmLogic::ВыполнитьПоворот(*house.project, 4, changing), 11);
    EXPECT_EQ(house.livingWallN->Orintir(), "Ю");
    QStringList table = TOrientationNames();
    EXPECT_EQ(TParamFrmLogic::ВыполнитьЗамену(*house.project, table, changing), 0);
    // Row 4 stands for "Ю". The six elements brought there by the half turn become "З", hence the
    // count of 6.
    table[4] = "З";
    EXPECT_EQ(TParamFrmLogic::ВыполнитьЗамену(*house.project, table, changing), 6);
    EXPECT_EQ(labels, QStringList({"Поворот ориентации", "Замена ориентации"}));
    // Each of the four calls reports its count to the user, also the two that changed nothing and
    // made no undo step.
    ASSERT_EQ(ui->taskRequests.size(), 4u);
    EXPECT_EQ(ui->taskRequests.back().instruction, "Внимание!");
    EXPECT_EQ(ui->taskRequests.back().content, "Произведено корректировок - 6");
}

TEST(ParametersRules, CheckBoxDependencies)
{
    TParamFrmState s;
    // Imitates a click: the box gets its new value first, then the rules run with its name. The
    // name tells them which box the user changed, so they may clear the boxes that depend on it;
    // the call without a name leaves the check marks alone.
    const auto check = [&](const char* aName, bool aOn) {
        s.checks[aName].checked = aOn;
        TParamFrmLogic::ПрименитьЗависимости(s, aName);
    };
    // Returns a copy of the box, so the state has to be asked for again after each check().
    const auto state = [&](const char* aName) { return s.checks[aName]; };

    // Loading sets enabled states only, never unchecks a stored option.
    s.checks["KitchenAddV"].checked = true;
    s.checks["KitchenVExInf"].checked = true;
    // KitchenAddV excludes KitchenVExInf, yet on loading the stored mark survives and the box is
    // merely disabled. The two InfORVent boxes are disabled because the options they depend on are
    // off.
    TParamFrmLogic::ПрименитьЗависимости(s);
    EXPECT_TRUE(state("KitchenVExInf").checked);
    EXPECT_FALSE(state("KitchenVExInf").enabled);
    EXPECT_FALSE(state("InfORVentFloor").enabled);
    EXPECT_FALSE(state("InfORVent").enabled);

    check("KitchenAddV", false);
    EXPECT_TRUE(state("KitchenVExInf").enabled);
    // The order matters: the dependent box is ticked first, so that ticking JilRoomAddV has a mark
    // to clear. The same pair of values survives when it is loaded rather than clicked.
    check("JilRoomVExInf", true);
    check("JilRoomAddV", true);
    EXPECT_FALSE(state("JilRoomVExInf").checked);
    EXPECT_FALSE(state("JilRoomVExInf").enabled);

    // This dependency runs the other way from the room pairs: the main box must be on for
    // InfORVentFloor to be available, and switching it off both clears and disables the dependent
    // box.
    check("AddLossVentFloor", true);
    check("InfORVentFloor", true);
    check("AddLossVentFloor", false);
    EXPECT_FALSE(state("InfORVentFloor").checked);
    EXPECT_FALSE(state("InfORVentFloor").enabled);

    // Switching this option on makes two boxes available, InfORVent and AddVToVPol; switching it
    // off further down takes both away again, with their marks.
    check("SchetTPotSFPola", true);
    EXPECT_TRUE(state("InfORVent").enabled);
    EXPECT_TRUE(state("AddVToVPol").enabled);
    check("AddVtoTPotr", true);
    // AddVtoTPotr, AddVToVPol and AddVToInf compete with one another. Ticking AddVToVPol clears
    // the mark set on AddVtoTPotr a line earlier and disables both rivals.
    check("AddVToVPol", true);
    EXPECT_FALSE(state("AddVtoTPotr").checked);
    EXPECT_FALSE(state("AddVtoTPotr").enabled);
    EXPECT_FALSE(state("AddVToInf").enabled);
    check("InfORVent", true);
    check("SchetTPotSFPola", false);
    EXPECT_FALSE(state("AddVToVPol").checked);
    EXPECT_FALSE(state("InfORVent").checked);
    EXPECT_FALSE(state("InfORVent").enabled);
    // The same exclusion seen from the third box: with AddVToInf ticked, the other two are
    // disabled.
    check("AddVToInf", true);
    EXPECT_FALSE(state("AddVtoTPotr").enabled);
    EXPECT_FALSE(state("AddVToVPol").enabled);
}

TEST(ParametersRules, ProxySetupFromTheControls)
{
    TParamFrmState s;
    s.адрес = "proxy.local";
    s.порт = "8080";
    s.имя = "user";
    s.пароль = "secret";
    // The fields are filled in but the proxy is switched off, so none of them is used; the set-up
    // then has an empty host and port 21.
    EXPECT_EQ(TParamFrmLogic::ProxySetup(s), (TProxySetup {"", 21, "", ""}));
    s.естьПрокси = true;
    // The name and password stay out until authentication is switched on, although the state
    // already holds them.
    EXPECT_EQ(TParamFrmLogic::ProxySetup(s), (TProxySetup {"proxy.local", 8080, "", ""}));
    s.аутентификация = true;
    EXPECT_EQ(TParamFrmLogic::ProxySetup(s), (TProxySetup {"proxy.local", 8080, "user", "secret"}));
    // Text that is not a number falls back to 21, the same port as without a proxy, instead of
    // failing.
    s.порт = "порт";
    EXPECT_EQ(TParamFrmLogic::ProxySetup(s).port, 21);
}

// The numbering rules say in numbers what a new room gets (the floor's own rule) and
// where renumbering is; the language list speaks Russian.
TEST(ParametersRules, NumberingIsSaidInNumbersAndTheLanguageInRussian)
{
    TParamFrmState s;
    s.автонумерация = true;
    s.вставлятьНомерЭтажа = true;
    s.числоЗнаков = 3;
    // The digits are the width of the room number, padded with zeros, and the floor comes before
    // it. Three digits without a separator give floor 1 and 001, so 1001; two digits with '-' give
    // 1-01. Without the floor number both floors start at 001.
    const struct {
        QChar separator;
        int digits;
        bool floor;
        const char* numbers;
    } cases[] = {
        {QChar(), 3, true, "номера 1001, 1002… на 1-м этаже, 2001… на 2-м."},
        {QChar('-'), 2, true, "номера 1-01, 1-02… на 1-м этаже, 2-01… на 2-м."},
        {QChar(), 3, false, "номера 001, 002… на 1-м этаже, 001… на 2-м."},
    };
    for (const auto& c : cases) {
        s.разделитель = c.separator;
        s.числоЗнаков = c.digits;
        s.вставлятьНомерЭтажа = c.floor;
        const QString text = TParamFrmLogic::ОписаниеНумерации(s);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.numbers))) << text.toStdString();
        EXPECT_TRUE(text.contains("«Данные» → «Нумерация»")) << text.toStdString();
    }
    s.автонумерация = false;
    EXPECT_TRUE(TParamFrmLogic::ОписаниеНумерации(s).contains("пустой номер"));

    // A raw "Russian" must not be shown for any entry of the list; the check after the loop pins
    // the name that appears instead.
    for (const QString& language : TParamFrmLogic::Языки())
        EXPECT_NE(TParamFrmLogic::ИмяЯзыка(language), "Russian");
    EXPECT_EQ(TParamFrmLogic::ИмяЯзыка("Russian"), "Русский");
}

TEST_F(ParametersTest, GridLayoutResetDeletesTheStoredWidthsOnly)
{
    // Both width settings take arguments, so each column has its own stored value. The window
    // style is a neighbour that the reset must leave in place.
    ASSERT_TRUE(settings::program::ШиринаСтолбцаСеткиПомещений(true, 2).Write(120));
    ASSERT_TRUE(settings::program::ШиринаСтолбцаКонструкций(1).Write(80));
    ASSERT_TRUE(settings::program::СтильОкна.Write("Fusion"));
    // The result tells whether anything was deleted, so the second call, with no widths left,
    // returns false.
    EXPECT_TRUE(TParamFrmLogic::СброситьНастройкиТаблиц());
    EXPECT_FALSE(settings::program::ШиринаСтолбцаСеткиПомещений(true, 2).Find());
    EXPECT_FALSE(settings::program::ШиринаСтолбцаКонструкций(1).Find());
    EXPECT_EQ(settings::program::СтильОкна.Read(), "Fusion");
    EXPECT_FALSE(TParamFrmLogic::СброситьНастройкиТаблиц()); // nothing left to delete
}

TEST_F(ParametersTest, OkWritesBothCancelWritesNothing)
{
    TZorvanSettings options;
    auto intf = options.GetInterface();
    TAPPZorvanSettingsImpl app;
    TRTZorvanSettingsStoreRegStrategy optionsStore;

    // The callback takes the place of the dialog: it receives the state filled from the settings,
    // may edit it, and its result decides between OK and Cancel. Here it edits two fields and then
    // returns false, so neither the options object nor the store may change.
    const bool cancelled = TParamFrmLogic::EditZorvanParametr(intf, app, optionsStore, [](TParamFrmState& s) {
        s.checks["CalcUpOgr"].checked = true;
        s.пароль = "x";
        return false;
    });
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(options.СчитатьВысотуДоВерха);
    EXPECT_FALSE(settings::options::СчитатьВысотуДоВерха.Find());

    TParamFrmState seen;
    const bool ok = TParamFrmLogic::EditZorvanParametr(intf, app, optionsStore, [&](TParamFrmState& s) {
        // The copy is taken before the edits, so it holds what was loaded into the dialog and can
        // be compared with the settings.
        seen = s;
        s.checks["CalcUpOgr"].checked = true;
        // Some fields change form on the way out: this check box becomes the integer 1, trunc 1
        // becomes the text "10 Вт.", and the null separator is stored as a single space.
        s.checks["VentPlotAyr"].checked = true;
        s.vstZ = 0.8;
        s.trunc = 1;
        s.разделитель = QChar();
        s.естьПрокси = true;
        s.пароль = "тайна";
        return true;
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(seen.порт, app.GetСоединениеПорт());
    EXPECT_TRUE(options.СчитатьВысотуДоВерха);
    EXPECT_EQ(options.СчитатьПлотностьВоздуха, 1);
    EXPECT_EQ(options.ОкруглениеРезультатов, "10 Вт.");
    EXPECT_TRUE(settings::options::СчитатьВысотуДоВерха.Read());
    EXPECT_DOUBLE_EQ(settings::options::КоэфТеплоПотокаОбъмВозд.Read(), 0.8);
    EXPECT_EQ(settings::program::АвтонумПомРаздНомЭтажаНомПом.Read(), " ");
    // The password goes to the secret store, never to the settings.
    EXPECT_EQ(secrets->Read(kProxyPasswordSecretKey).value_or(QString()), "тайна");
    // Goes through every value under the proxy key, so the password would be noticed under any
    // name there.
    for (const QString& name : store->valueNames(RegScope::CurrentUser, kProxyKey))
        EXPECT_NE(store->readValue(RegScope::CurrentUser, kProxyKey, name)->text, "тайна");
}

TEST_F(ParametersTest, TheUpdatePageKeepsBothAddressesHttpsOnly)
{
    TZorvanSettings options;
    auto intf = options.GetInterface();
    TAPPZorvanSettingsImpl app;
    TRTZorvanSettingsStoreRegStrategy optionsStore;
    // Only the update address is stored beforehand, so the state must show it as it is and leave
    // the climate address empty.
    settings::program::АдресПапкиОбновлений.Write("https://old.example/webupdate/");

    TParamFrmState seen;
    ASSERT_TRUE(TParamFrmLogic::EditZorvanParametr(intf, app, optionsStore, [&](TParamFrmState& s) {
        seen = s;
        // The spaces around the address are cut off on saving; the value read back has none.
        s.адресОбновлений = " https://updates.example/webupdate/ ";
        s.адресКлиматологии = "https://climate.example/klimatdata.dat";
        return true;
    }));
    EXPECT_EQ(seen.адресОбновлений, "https://old.example/webupdate/");
    EXPECT_TRUE(seen.адресКлиматологии.isEmpty());
    EXPECT_EQ(settings::program::АдресПапкиОбновлений.Read(), "https://updates.example/webupdate/");
    EXPECT_EQ(settings::program::АдресСервераКлиматологии.Read(), "https://climate.example/klimatdata.dat");

    const struct {
        const char* update;
        const char* climate;
        bool accepted;
    } cases[] = {
        {"", "", true}, // neither: no check, no server
        {"https://updates.example/webupdate/", "https://climate.example/x.dat", true},
        {"http://updates.example/webupdate/", "", false},
        {"file:///etc/", "", false},
        {"", "http://climate.example/x.dat", false},
        {"", "не адрес", false},
    };
    for (const auto& c : cases) {
        TParamFrmState state;
        state.адресОбновлений = QString::fromUtf8(c.update);
        state.адресКлиматологии = QString::fromUtf8(c.climate);
        const QString problem = TParamFrmLogic::ПроблемаАдресов(state);
        EXPECT_EQ(problem.isEmpty(), c.accepted) << c.update << " " << c.climate;
        if (!c.accepted) {
            EXPECT_TRUE(problem.contains("https://")) << problem.toStdString();
        }
    }
}

TEST_F(ParametersTest, TemplateCopyGoesToTheUsersBaseFolderOnce)
{
    const QString shipped = tempRoot.path() + "/program/Base/Отчёт.html";
    QDir().mkpath(QFileInfo(shipped).absolutePath());
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html>1</html>");
    // Closing writes the buffered text to disk; without it the copy could be made from an empty
    // file.
    file.close();
    const QString userBase = tempRoot.path() + "/user/Base";
    const QString copy = TParamFrmLogic::КопияШаблонаДляПравки(shipped, userBase);
    EXPECT_EQ(copy, userBase + "/Отчёт.html");
    ASSERT_TRUE(QFile::exists(copy));
    QFile edited(copy);
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    // The edited text differs from the shipped one, so a second call that copied again would be
    // noticed by the last read.
    edited.write("<html>2</html>");
    edited.close();
    EXPECT_EQ(TParamFrmLogic::КопияШаблонаДляПравки(shipped, userBase), copy); // the user's copy is kept
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "<html>2</html>");
    // A missing source with no earlier copy in the user's folder raises an exception rather than
    // returning a path to nothing.
    EXPECT_THROW(TParamFrmLogic::КопияШаблонаДляПравки(tempRoot.path() + "/нет.html", userBase), EZorvanException);
}

} // namespace
