// The main window's tool dialogs as the user drives them: renumbering the rooms of a
// floor and undoing it, a room template with a name filter, the parameters dialog
// with its tools, the room base editor and the source-data report in the preview and
// as PDF.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "model/elements.h"
#include "model/options.h"
#include "model/paths.h"
#include "model/project.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/report/report_document.h"
#include "platform/secret_store.h"
#include "platform/settings_values.h"
#include "platform/ui/report_preview.h"
#include "platform/user_interaction.h"
#include "report/report_files.h"
#include "shell/app_settings.h"
#include "shell/building_tree_model.h"
#include "shell/parameters_logic.h"
#include "shell/source_data_report.h"
#include "shell/ui/main_window.h"
#include "shell/ui/parameters_dialog.h"
#include "shell/ui/room_base_editor.h"
#include "shell/ui/room_numbering_dialog.h"
#include "shell/ui/room_template_dialog.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "support/building_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

#include "modal.h"
#include "typing.h"

using namespace zorvan;
using zorvan::test::OnModal;

namespace {

// The modal dialog of type T once it is up (the dialogs have no meta-object of their
// own, so qobject_cast cannot tell them apart).
template <class T> void OnDialog(std::type_identity_t<std::function<void(T*)>> aAct)
{
    // Waits for a dialog of any type and checks the type afterwards. A wrong dialog then fails
    // with its title in the message, and the steps meant for the expected one are not run on it.
    OnModal<QDialog>([aAct](QDialog* aDialog) {
        auto* dialog = dynamic_cast<T*>(aDialog);
        ASSERT_NE(dialog, nullptr) << "another dialog came up: " << aDialog->windowTitle().toStdString();
        aAct(dialog);
    });
}

// Each test starts with a house of two floors, saved to a file and opened in a real main window.
// Questions and messages go to a scripted interaction, which supplies prepared answers and records
// what was asked.
class ToolDialogsTest : public test::IsolatedEnvironment {
protected:
    // The order matters: the scripted interaction is in place before anything can ask, and the
    // text codec before the project is saved. The file has to exist before the window opens it.
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        ui = std::make_shared<ScriptedUserInteraction>();
        SetUserInteraction(ui);
        storage::InstallProjectTextCodec();
        const QString file = tempRoot.path() + "/Дом.zorvan";
        test::BuildingFixture house;
        house.PrepareForCalculation();
        TProjectStorage(house.project.get(), false, nullptr).Save(file);
        window = std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());
        window->show();
        window->RunCommand([&] { window->Logic().OpenFileZorvan(file, window->Project()); });
        ASSERT_EQ(window->Project()->Этажи().size(), 2u);
        // The fixture's file lacks values that opening puts right; saved once, it is the
        // project's own, and undoing every change leaves the project unmodified.
        window->RunCommand([&] { window->Logic().SavActExecute(); });
        // Start-up without a settlement list says so; the tests look at what follows.
        ui->messages.clear();
    }
    // The window goes first, while the settings and the interaction it may still use are in place.
    // A fresh interaction then replaces the test's own before the base class cleans up.
    void TearDown() override
    {
        window.reset();
        SetUserInteraction(std::make_shared<ScriptedUserInteraction>());
        IsolatedEnvironment::TearDown();
    }
    // Looks the floor up anew at each call and expects a valid index. The tests likewise fetch
    // rooms and walls again after a command or an undo instead of holding on to old pointers.
    TEtaj* floor(int aIndex) const { return window->Project()->Этажи()[static_cast<size_t>(aIndex)]; }
    QStringList numbers(int aFloor) const
    {
        QStringList result;
        for (TPomeshenie* room : floor(aFloor)->Помещения())
            result << room->Nomer();
        return result;
    }
    // The commands depend on the selected element, so their enabled state is refreshed here;
    // trigger() would otherwise judge by the previous selection.
    void select(TZorvanint* aObject)
    {
        window->AllTreeView->setCurrentIndex(window->TreeModel()->IndexOf(aObject->Element));
        window->UpdateCommands();
    }
    // Runs a command as its menu item or key does.
    void trigger(const char* aName)
    {
        QAction* action = window->Action(QString::fromLatin1(aName));
        ASSERT_NE(action, nullptr) << aName;
        // trigger() on a disabled QAction silently does nothing, and the steps waiting for a
        // dialog would never run. The tooltip goes into the failure message.
        ASSERT_TRUE(action->isEnabled()) << aName << ": " << action->toolTip().toStdString();
        action->trigger();
    }
    QString undoCaption() const { return window->Action("acUndo")->text(); }

    std::shared_ptr<ScriptedUserInteraction> ui;
    std::unique_ptr<TZorvanMainForm> window;
};

TEST_F(ToolDialogsTest, RenumberingAFloorThroughTheDialogAndUndoingIt)
{
    select(floor(0));
    // Queued before the command is triggered, because the command blocks inside the dialog until
    // btnOk is clicked.
    OnDialog<TfrmNumPom>([](TfrmNumPom* aDialog) {
        aDialog->cmbTipNum->setCurrentIndex(0);
        aDialog->edtStartNum->setText("1");
        // The number is put together from the floor, the separator and the counter filled up to
        // three digits: floor 2, "-" and start 1 give "2-001", and the next rooms count on from
        // there.
        aDialog->cmbCountNum->setCurrentText("3");
        aDialog->slctrSep->setText("-");
        aDialog->chcNEtPom->setChecked(true);
        aDialog->edtNFloor->setText("2");
        aDialog->findChild<QPushButton*>("btnOk")->click();
    });
    trigger("actAutoN");
    EXPECT_EQ(numbers(0), QStringList({"2-001", "2-002", "2-003", "2-004"}));
    EXPECT_EQ(numbers(1), QStringList({"201"})) << "another floor was renumbered";
    EXPECT_TRUE(window->Logic().ChangAll);
    EXPECT_EQ(undoCaption(), "Отменить - Автоизменение нумерации помещений");

    trigger("acUndo");
    EXPECT_EQ(numbers(0), QStringList({"101", "102", "103", "104"}));
    // SetUp saved the project, so undoing the only change brings it back to unmodified.
    EXPECT_FALSE(window->Logic().ChangAll);
}

TEST_F(ToolDialogsTest, TemplateWithANameFilterChangesOnlyMatchingRooms)
{
    // Kept for comparison, so that the closed dialog is measured against the state before it.
    const bool modified = window->Logic().ChangAll;
    // Only a floor takes a template.
    select(floor(0)->Помещения()[0]);
    EXPECT_FALSE(window->Action("acReplForShabl")->isEnabled());
    select(floor(0));
    EXPECT_EQ(window->Action("acReplForShabl")->shortcut(), QKeySequence(Qt::Key_F6));

    // "Закрыть": nothing changes and no undo step is left behind.
    OnDialog<TfrmShablPom>([](TfrmShablPom* aDialog) {
        // A value is entered before closing, so a dialog that applied its fields on every way out
        // would be caught.
        aDialog->cdtTinRoom->setText("5");
        aDialog->findChild<QPushButton*>("btnClose")->click();
    });
    trigger("acReplForShabl");
    EXPECT_EQ(window->Logic().ChangAll, modified);
    EXPECT_FALSE(window->Action("acUndo")->isEnabled());

    OnDialog<TfrmShablPom>([](TfrmShablPom* aDialog) {
        // Typed key by key, so the input passes through the field as a user's would. The two
        // values use different decimal signs, and both must be read: "21.5" as 21.5 and "7,25" as
        // 7.25.
        QTest::keyClicks(aDialog->cdtTinRoom, "21.5");
        QTest::keyClicks(aDialog->cdtSPola, "7,25");
        // The list position is one higher than the stored type: entry 5 becomes TipN() 4, as
        // checked below.
        aDialog->cmb1->setCurrentIndex(5); // "Техническое"
        aDialog->edtFiltName->setText("КУХ");
        aDialog->chcForAll->setChecked(true);
        aDialog->findChild<QPushButton*>("btnOk")->click();
    });
    trigger("acReplForShabl");
    // The second room of the floor is the one the filter is meant to find; its neighbour and the
    // room upstairs must keep their 20 degrees.
    TPomeshenie* kitchen = floor(0)->Помещения()[1];
    EXPECT_DOUBLE_EQ(kitchen->Temper, 21.5);
    EXPECT_DOUBLE_EQ(kitchen->PloshPola, 7.25);
    EXPECT_EQ(kitchen->TipN(), 4);
    EXPECT_EQ(kitchen->TypeName(), "Техническое");
    EXPECT_DOUBLE_EQ(floor(0)->Помещения()[0]->Temper, 20) << "a room without the letters changed";
    EXPECT_DOUBLE_EQ(floor(1)->Помещения()[0]->Temper, 20);
    EXPECT_TRUE(window->Logic().ChangAll);
    EXPECT_EQ(undoCaption(), "Отменить - Изменение свойств помещений по шаблону");
    trigger("acUndo");
    // The room is fetched again after the undo, and 18 is the temperature it had before the
    // template.
    EXPECT_DOUBLE_EQ(floor(0)->Помещения()[1]->Temper, 18);
}

TEST_F(ToolDialogsTest, ParametersOkWritesIntoTheOneOptionsObjectCancelKeepsIt)
{
    // A reference to the object the program itself works with. Its address is compared after
    // saving, since a replaced object would leave other holders of the reference with old values.
    TZorvanSettings& options = window->Logic().Options();
    const bool modified = window->Logic().ChangAll;
    const bool before = options.УпрощенРасчётИнфильтр;
    // Finds a menu line by its exact caption, trailing space included, and clicks the middle of
    // it. The click goes to the viewport because an item view receives its mouse events there.
    const auto clickMenu = [](TParamFrm* aDialog, const QString& aCaption) {
        const auto items = aDialog->lstMenu->findItems(aCaption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << aCaption.toStdString();
        const QRect place = aDialog->lstMenu->visualItemRect(items[0]);
        QTest::mouseClick(aDialog->lstMenu->viewport(), Qt::LeftButton, {}, place.center());
    };

    // Cancel discards what was changed in the dialog.
    OnDialog<TParamFrm>([&](TParamFrm* aDialog) {
        // Opened through the ordinary command, the dialog starts on the calculation page.
        EXPECT_EQ(aDialog->CurrentPage(), TParamFrmPage::Calc);
        EXPECT_EQ(aDialog->lblTitle->text(), "Параметры  -  Расчет");
        aDialog->Checks["UprRaschInf"]->click();
        // The kitchen's rule: adding the given volume excludes comparing it.
        aDialog->Checks["KitchenVExInf"]->setChecked(true);
        // Set to off first, so that the click that follows always switches it on, whatever the
        // stored option was.
        aDialog->Checks["KitchenAddV"]->setChecked(false);
        aDialog->Checks["KitchenAddV"]->click();
        EXPECT_FALSE(aDialog->Checks["KitchenVExInf"]->isChecked());
        EXPECT_FALSE(aDialog->Checks["KitchenVExInf"]->isEnabled());
        // The toggled option is left changed in the dialog; the check after the command shows that
        // it did not reach the options.
        clickMenu(aDialog, "Не сохранять, закрыть ");
    });
    trigger("ParAct");
    EXPECT_EQ(options.УпрощенРасчётИнфильтр, before);

    // The proxy password is typed masked and kept in the secret store only.
    OnDialog<TParamFrm>([&](TParamFrm* aDialog) {
        // The dialog starts from the options again, so one click turns the value into !before,
        // provided the cancelled dialog really left nothing behind.
        aDialog->Checks["UprRaschInf"]->click();
        clickMenu(aDialog, "Соединение");
        EXPECT_EQ(aDialog->pgcPages->currentIndex(), static_cast<int>(TParamFrmPage::Connection));
        // The fields open in steps: the address is locked until the proxy is ticked, and the
        // password can be typed once authentication is ticked as well.
        EXPECT_FALSE(aDialog->edtAdrProxEdit->isEnabled());
        aDialog->chkYesProx->click();
        aDialog->chkAudPox->click();
        EXPECT_TRUE(aDialog->edtPasProxEdit->isEnabled());
        EXPECT_EQ(aDialog->edtPasProxEdit->echoMode(), QLineEdit::Password);
        aDialog->edtPasProxEdit->insert("тайна-42");
        clickMenu(aDialog, "Сохранить и закрыть");
    });
    trigger("ParAct");
    EXPECT_EQ(&window->Logic().Options(), &options);
    EXPECT_EQ(options.УпрощенРасчётИнфильтр, !before);
    // The password is looked for in three places: the program's settings return it, the secret
    // store holds it, and the plain-text setting must not exist at all.
    EXPECT_EQ(window->Logic().AppSettings().GetСоединениеПароль(), "тайна-42");
    EXPECT_EQ(SecretStore().Read(kProxyPasswordSecretKey), std::optional<QString>("тайна-42"));
    EXPECT_FALSE(settings::proxy::ПарольОткрытымТекстом.Find()) << "the password was stored in the clear";
    // Reading the options from the store again gives the saved value.
    TZorvanSettings reread;
    // Loaded into a new object, so the value must have been written to the store and not only into
    // the options in memory.
    window->Logic().Services().optionsStore->Load(reread.GetInterface(), QString());
    EXPECT_EQ(reread.УпрощенРасчётИнфильтр, !before);
    EXPECT_EQ(window->Logic().ChangAll, modified) << "changing options is no change of the project";
    EXPECT_FALSE(window->Action("acUndo")->isEnabled());
}

// A fresh install rounds results up to tens: the dialog shows that rounding, and saving
// it unchanged keeps it.
TEST_F(ToolDialogsTest, ParametersShowTheRoundingInForce)
{
    TZorvanSettings& options = window->Logic().Options();
    // The option is still unset here, so the text the dialog shows comes from the rounding in
    // force and not from a saved choice.
    ASSERT_TRUE(options.ОкруглениеРезультатов.isEmpty());
    OnDialog<TParamFrm>([&](TParamFrm* aDialog) {
        auto* rounding = aDialog->findChild<QComboBox*>("slcTunct");
        ASSERT_NE(rounding, nullptr);
        EXPECT_EQ(rounding->currentText(), "10 Вт.");
        // The calculation tabs are captioned in plain Russian.
        auto* tabs = aDialog->findChild<QTabWidget*>("pgcCalc");
        ASSERT_NE(tabs, nullptr);
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        // The join puts all the captions found into the failure message.
        EXPECT_TRUE(captions.contains("Остальные помещения")) << captions.join(" | ").toStdString();
        const auto items = aDialog->lstMenu->findItems("Сохранить и закрыть", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(
            aDialog->lstMenu->viewport(), Qt::LeftButton, {}, aDialog->lstMenu->visualItemRect(items[0]).center());
    });
    trigger("ParAct");
    // Saving without touching the list turns the unset option into an explicit "10 Вт.".
    EXPECT_EQ(options.ОкруглениеРезультатов, "10 Вт.");
}

TEST_F(ToolDialogsTest, OrientationToolIsAnUndoStepAndOutlivesCancel)
{
    TOgragdenie* wall = floor(0)->Помещения()[0]->Ограждения()[0];
    ASSERT_EQ(wall->Orintir(), "С");
    // The tool reports its result through a task dialog, so the answer has to be queued before the
    // button is clicked.
    ui->taskAnswers.push_back({kTaskDialogOk, -1});
    OnDialog<TParamFrm>([](TParamFrm* aDialog) {
        // Entry 4 is "Юг", and turning by it takes a wall that faces "С" to "Ю", half a circle
        // round.
        aDialog->cbbOrientation->setCurrentIndex(4); // "Юг"
        aDialog->btnTurn->click();
        // The dialog is cancelled after the turn. The tool acts on the project at once, so the
        // cancel drops only the dialog's own settings.
        aDialog->reject();
    });
    trigger("ParAct");
    // Fetched again through the project; the pointer from before the command is not relied on.
    wall = floor(0)->Помещения()[0]->Ограждения()[0];
    EXPECT_EQ(wall->Orintir(), "Ю");
    ASSERT_FALSE(ui->taskRequests.empty());
    EXPECT_TRUE(ui->taskRequests.back().content.startsWith("Произведено корректировок - "));
    EXPECT_TRUE(window->Logic().ChangAll);
    EXPECT_EQ(undoCaption(), "Отменить - Поворот ориентации");
    trigger("acUndo");
    EXPECT_EQ(floor(0)->Помещения()[0]->Ограждения()[0]->Orintir(), "С");
}

// The direction lists of the orientation tools select the direction typed, in the
// closed list and in the open one.
TEST_F(ToolDialogsTest, OrientationListsSelectTheDirectionTyped)
{
    OnDialog<TParamFrm>([](TParamFrm* aDialog) {
        // Full names, found by their short names too.
        QComboBox* turn = aDialog->cbbOrientation;
        struct Case {
            const char* typed;
            const char* expected;
        };
        // The short names have to win over mere beginnings: "Ю" must stop at "Юг" although
        // "Юго-Запад" starts with it too, and "СВ" is no beginning of "Северо-Восток" at all.
        // "Юго-В" shows that typing on through a full name works as well.
        for (const Case& c : {Case {"Ю", "Юг"}, Case {"ЮЗ", "Юго-Запад"}, Case {"С", "Север"},
                 Case {"СВ", "Северо-Восток"}, Case {"Юго-В", "Юго-Восток"}, Case {"З", "Запад"}}) {
            // An item view joins keys typed in quick succession into one search. Without the
            // reset, "ЮЗ" after "Ю" would be looked up as "ЮЮЗ".
            turn->view()->keyboardSearch(QString()); // a new search, as after a pause
            test::TypeKeys(turn, QString::fromUtf8(c.typed));
            EXPECT_EQ(turn->currentText(), QString::fromUtf8(c.expected)) << c.typed;
        }

        // The replacement grid: "С" on the row of Ю, "Ю" on the row of С.
        auto* south = aDialog->findChild<QComboBox*>("grdReOrient_4");
        auto* north = aDialog->findChild<QComboBox*>("grdReOrient_0");
        ASSERT_NE(south, nullptr);
        ASSERT_NE(north, nullptr);
        ASSERT_EQ(south->currentText(), "Ю");
        test::TypeKeys(south, "С");
        EXPECT_EQ(south->currentText(), "С");
        test::TypeKeys(north, "Ю");
        EXPECT_EQ(north->currentText(), "Ю");
        // "Ю" has just been typed into this list, so the search is reset here too before "ЮЗ".
        north->view()->keyboardSearch(QString());
        test::TypeKeys(north, "ЮЗ");
        EXPECT_EQ(north->currentText(), "ЮЗ");

        // In the open list the typed direction is highlighted and Enter takes it.
        auto* east = aDialog->findChild<QComboBox*>("grdReOrient_2");
        ASSERT_NE(east, nullptr);
        // While the list is open the keys go to its view and not to the closed box, which is why
        // both ways of typing are tried.
        east->showPopup();
        test::TypeKeys(east->view(), "Ю");
        EXPECT_EQ(east->view()->currentIndex().data().toString(), "Ю");
        // Typing in the open list only moves the highlight; the box takes the value on Enter.
        QTest::keyClick(east->view(), Qt::Key_Return);
        EXPECT_EQ(east->currentText(), "Ю");
        // Leaves by cancelling, since only the lists are of interest here.
        aDialog->reject();
    });
    trigger("ParAct");
}

TEST_F(ToolDialogsTest, UpdateCommandOpensTheUpdatePageWhoseCheckReportsOnce)
{
    OnDialog<TParamFrm>([this](TParamFrm* aDialog) {
        EXPECT_EQ(aDialog->CurrentPage(), TParamFrmPage::Update);
        EXPECT_EQ(aDialog->lblTitle->text(), "Параметры  -  Обновление");
        // No update folder is configured: the check says what is missing without asking
        // anyone, and never that the check is off beside a ticked check box.
        EXPECT_TRUE(aDialog->chkUpDateCheck->isChecked());
        EXPECT_TRUE(aDialog->edtUpdateFolder->text().isEmpty());
        // The number of questions so far, compared after the check: a check without a folder must
        // not ask one.
        const size_t dialogs = ui->taskRequests.size();
        aDialog->btnVerBut->click();
        QElapsedTimer timer;
        timer.start();
        // The button is locked while the check runs, so its return marks the end. Events are
        // processed meanwhile to let the result arrive, for 3 seconds at most.
        while (!aDialog->btnVerBut->isEnabled() && timer.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(aDialog->lblVersionInfo->text().startsWith("Не задан адрес папки обновлений"))
            << aDialog->lblVersionInfo->text().toStdString();
        EXPECT_FALSE(aDialog->lblVersionInfo->text().contains("отключена"));
        EXPECT_EQ(ui->taskRequests.size(), dialogs);

        // Both addresses are typed here; one that is not https keeps the dialog open.
        QTest::keyClicks(aDialog->edtUpdateFolder, "http://updates.example/webupdate/");
        QTest::keyClicks(aDialog->edtKlimatServer, "https://climate.example/klimatdata.dat");
        const size_t messages = ui->messages.size();
        // Called directly, and it must return without closing: result() keeps its initial value,
        // Rejected, and exactly one message names the scheme that is required.
        aDialog->accept();
        EXPECT_EQ(aDialog->result(), QDialog::Rejected) << "not closed";
        ASSERT_EQ(ui->messages.size(), messages + 1);
        EXPECT_TRUE(ui->messages.back().text.contains("https://")) << ui->messages.back().text.toStdString();
        // Only the folder is corrected. The climate address typed before the refused attempt must
        // still be in its field, as the second stored value shows.
        aDialog->edtUpdateFolder->setText("https://updates.example/webupdate/");
        aDialog->accept();
    });
    trigger("actUpdatePage");
    EXPECT_EQ(settings::program::АдресПапкиОбновлений.Read(), "https://updates.example/webupdate/");
    EXPECT_EQ(settings::program::АдресСервераКлиматологии.Read(), "https://climate.example/klimatdata.dat");
}

TEST_F(ToolDialogsTest, TemplateDesignerOpensTheUsersCopy)
{
    const QString shipped = ProgramBaseFolder();
    ASSERT_TRUE(QDir().mkpath(shipped));
    // The template is put into the shipped folder, while the user's folder holds none yet; the
    // picker is therefore expected to start in the shipped one.
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(ZORVAN_SOURCE_BASE_DIR) + "/Исходные данные.html", shipped + "/Исходные данные.html"));
    QUrl opened;
    TParamFrmContext context;
    context.userBaseFolder = TPathForZorvan::ПутькБазеПользоват();
    // Keeps the address instead of starting a program, and reports success.
    context.openUrl = [&](const QUrl& aUrl) {
        opened = aUrl;
        return true;
    };
    ScriptedFileDialogs picker;
    // The picker's answer is the shipped file, although the file to be opened in the end is the
    // user's copy of it.
    picker.openAnswers.push_back(shipped + "/Исходные данные.html");
    context.fileDialogs = &picker;
    // Built directly on its own context rather than through the main window, so the picker and the
    // opener are the ones set above.
    TParamFrm dialog(context);
    dialog.btnEditTemplate->click();
    ASSERT_EQ(picker.openRequests.size(), 1u);
    EXPECT_EQ(picker.openRequests[0].folder, shipped) << "an empty user folder starts in the shipped templates";
    const QString copy = context.userBaseFolder + "Исходные данные.html";
    // The opened address points into the user's folder: editing changes the copy and leaves the
    // shipped template as it was.
    EXPECT_EQ(opened, QUrl::fromLocalFile(copy));
    EXPECT_TRUE(QFile::exists(copy));
}

TEST_F(ToolDialogsTest, RoomBaseEditorOpensFromItsCommand)
{
    const QDir source(QStringLiteral(ZORVAN_SOURCE_BASE_DIR));
    const QString installed = tempRoot.path() + "/installed";
    ASSERT_TRUE(QDir().mkpath(installed));
    for (const QString& file : source.entryList({"*.xml"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(file), installed + "/" + file));
    bool shown = false;
    OnModal<TBazaPomFrm>([&](TBazaPomFrm* aEditor) {
        // Set from inside the dialog's steps, so it proves that the editor came up; without it a
        // command that did nothing would pass.
        shown = true;
        aEditor->btnCancel->click();
    });
    trigger("EdKomnAct");
    EXPECT_TRUE(shown);
    // An editor that could not load its data would be expected to say so; no message may appear.
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(ToolDialogsTest, SourceDataReportInThePreviewAndAsPdf)
{
    // Taken before both attempts, so the comparison after the preview covers the failed print as
    // well.
    const bool modified = window->Logic().ChangAll;
    // Without its template the command says which file is missing.
    window->Action("actPrintIshData")->trigger();
    // A missing template ends in one message and no preview, so no steps for a dialog are queued
    // for this attempt.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.startsWith("Файл не доступен: Исходные данные.html"));

    const QString shipped = ProgramBaseFolder();
    ASSERT_TRUE(QDir().mkpath(shipped));
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(ZORVAN_SOURCE_BASE_DIR) + "/Исходные данные.html", shipped + "/Исходные данные.html"));
    bool previewed = false;
    OnModal<ReportPreviewDialog>([&](ReportPreviewDialog* aPreview) {
        previewed = true;
        // Closes the preview at once; the content is checked further down, on a PDF.
        aPreview->reject();
    });
    trigger("actPrintIshData");
    EXPECT_TRUE(previewed);
    EXPECT_EQ(window->Logic().ChangAll, modified) << "printing changed the project";
    EXPECT_FALSE(window->Action("acUndo")->isEnabled());

    // Three floors, the third without rooms, rendered from the shipped template.
    test::BuildingFixture house;
    // Added before the preparation for calculation, so the floor without rooms goes through the
    // same steps as the others.
    house.project->ДобавитьЭтаж()->Comment = "Чердак";
    house.PrepareForCalculation();
    house.project->FullKlimData()->НаселенныйПункт = "Зорград";
    // The angle brackets and the ampersand have a meaning in the HTML template. They must be
    // escaped on the way in, so that the printed text shows the name exactly as it was typed.
    house.kitchen->Setname("Кухня <угловая> & Ко");
    house.project->FilePoject = "Дом Петровых";
    // Works on the fixture's own project and the source template folder, independent of the window
    // and of the template copied above.
    PreparedReport report = PrepareSourceDataReport(*house.project, {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)});
    ASSERT_EQ(report.outcome, ReportOutcome::Ready);
    const QString pdf = tempRoot.path() + "/source.pdf";
    ExportReportPdf(*report.document, pdf);
    QString error;
    // The text is empty when the PDF can't be read, and the reason is then in error.
    const auto text = test::PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    // The list takes something from each part of the report: headings, all three floors, room
    // names, climate data, a wall, and an opening with its size in decimal commas.
    for (const QString expected : {"Исходные данные", "Этаж № 1", "Этаж № 2", "Этаж № 3", "Чердак", "Жилая комната",
             "Кухня <угловая> & Ко", "Спальня", "Место застройки", "Зорград", "Отопительный период в сутках",
             "Стена наружная кирпичная", "в т.ч. Окно ПВХ двухкамерное", "1,50 × 1,50"})
        EXPECT_TRUE(text->contains(expected)) << "missing \"" << expected.toStdString() << "\" in\n"
                                              << text->toStdString();
    // The east wall of the living room has no opening: no empty opening line for it.
    EXPECT_FALSE(text->contains("в т.ч. С")) << text->toStdString();
    // An exact count catches both a lost opening and a line printed for a wall that has none.
    EXPECT_EQ(text->count("в т.ч."), 5) << "one line per opening of the house";
    // The object is named once, in the title block.
    EXPECT_TRUE(text->contains("Объект: Дом Петровых")) << text->toStdString();
    // The count covers the whole document, so a name repeated in a page header or footer would
    // fail here.
    EXPECT_EQ(text->count("Дом Петровых"), 1) << text->toStdString();
}

} // namespace
