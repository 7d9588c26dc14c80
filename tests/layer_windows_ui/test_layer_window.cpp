// The enclosure-layer window and the floor window, driven as a user does.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <gtest/gtest.h>

#include "layer_windows/ui/floor_window.h"
#include "layer_windows/ui/layer_window.h"
#include "platform/file_dialogs.h"
#include "platform/text_format.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/user_interaction.h"
#include "storage/layers_file.h"
#include "storage/ui/qt_clipboard.h"
#include "support/building_fixture.h"
#include "support/scripted_dialogs.h"

using namespace zorvan;

namespace {

// Types aText into a grid cell through the delegate's own editor and ends the edit.
void TypeIntoCell(QTableView* aGrid, int aRow, int aColumn, const QString& aText)
{
    const QModelIndex index = aGrid->model()->index(aRow, aColumn);
    aGrid->setCurrentIndex(index);
    aGrid->edit(index);
    // The delegate's editor is the open child of the viewport.
    QWidget* editor = nullptr;
    for (QObject* child : aGrid->viewport()->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isVisible())
            editor = widget;
    ASSERT_NE(editor, nullptr);
    // The typed text into the editor, then Enter ends the edit through the delegate.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
        auto* line = spin->findChild<QLineEdit*>();
        line->setText(aText);
        spin->interpretText();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(aText);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(aText);
    }
    // What Enter does in the editor: the delegate commits the edit and closes it.
    emit aGrid->itemDelegate()->commitData(editor);
    emit aGrid->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}

// Types aText key by key into a grid cell as a user does: F2 opens the cell's own
// editor, its text is selected and typed over, Enter ends the edit.
void TypeKeysIntoCell(QTableView* aGrid, int aRow, int aColumn, const QString& aText)
{
    aGrid->setFocus();
    aGrid->setCurrentIndex(aGrid->model()->index(aRow, aColumn));
    QTest::keyClick(aGrid, Qt::Key_F2);
    QWidget* editor = nullptr;
    for (QObject* child : aGrid->viewport()->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isVisible())
            editor = widget;
    ASSERT_NE(editor, nullptr);
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        line = editor->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, aText);
    QTest::keyClick(line, Qt::Key_Return);
    // Enter commits on the next turn of the event loop; a refusal is told on the turn
    // after.
    QApplication::processEvents();
    QApplication::processEvents();
}

QString Cell(QTableView* aGrid, int aRow, int aColumn)
{
    return aGrid->model()->index(aRow, aColumn).data().toString();
}

// What of a window a user cannot read at its size without dragging or scrolling: a
// shown widget cut by what holds it, a caption or a value narrower than its text, a
// grid header narrower than its caption, a grid cell narrower than its value, a grid
// wider than its view, a tool bar command pushed into the overflow menu.
QStringList CutTexts(QWidget* aWindow)
{
    QStringList cut;
    const auto name = [](const QWidget* aWidget, const QString& aText) {
        return QString::fromLatin1(aWidget->metaObject()->className()) + QStringLiteral(" «") + aText
            + QStringLiteral("»");
    };
    for (QWidget* widget : aWindow->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        // Cells of an item view scroll by design; their editors are not checked here.
        if (qobject_cast<QAbstractItemView*>(widget->parentWidget() ? widget->parentWidget()->parentWidget() : nullptr))
            continue;
        // Cut by a holder: the part of it that is seen, clipped by every widget above it.
        // A page that scrolls up and down may hide its lower part, never a side.
        QRect seen = widget->rect();
        bool scrollsUpDown = false;
        for (QWidget* holder = widget->parentWidget(); holder && holder != aWindow->parentWidget();
             holder = holder->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(holder->parentWidget());
            if (area && holder == area->viewport() && area->verticalScrollBar()->isVisible())
                scrollsUpDown = true;
            const QRect room(widget->mapFrom(holder, QPoint(0, 0)), holder->size());
            seen &= scrollsUpDown ? QRect(room.left(), seen.top(), room.width(), seen.height()) : room;
        }
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            text = box->title();
        if (widget->rect().isEmpty()) {
            // A caption with no room at all.
            if (!text.isEmpty())
                cut << name(widget, text) + QStringLiteral(" has no room");
            continue;
        }
        if (seen != widget->rect() && !qobject_cast<QScrollBar*>(widget))
            cut << name(widget, text)
                    + QStringLiteral(" is cut by what holds it: %1 of %2×%3 seen")
                          .arg(QStringLiteral("%1×%2").arg(seen.width()).arg(seen.height()))
                          .arg(widget->width())
                          .arg(widget->height());
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            if (label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                  : label->width() < label->sizeHint().width())
                cut << name(widget, text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty()) {
            if (button->width() < button->sizeHint().width())
                cut << name(widget, text);
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            if (box->width() < box->minimumSizeHint().width())
                cut << name(widget, text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (edit->width() < edit->fontMetrics().horizontalAdvance(edit->text()) + 10)
                cut << name(widget, edit->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable()) {
            if (combo->width() < combo->fontMetrics().horizontalAdvance(combo->currentText()) + 30)
                cut << name(widget, combo->currentText());
        } else if (auto* bar = qobject_cast<QToolBar*>(widget)) {
            for (QAction* action : bar->actions()) {
                QWidget* shown = bar->widgetForAction(action);
                if (!action->text().isEmpty() && (!shown || !shown->isVisible()))
                    cut << name(widget, action->text()) + QStringLiteral(" is in the overflow");
            }
        } else if (auto* grid = qobject_cast<QTableView*>(widget)) {
            QHeaderView* header = grid->horizontalHeader();
            int total = 0;
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                total += header->sectionSize(c);
                const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
                if (header->sectionSize(c) < header->sectionSizeHint(c))
                    cut << name(widget, caption) + QStringLiteral(" header");
                if (header->sectionSize(c) < static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c))
                    cut << name(widget, caption) + QStringLiteral(" values");
            }
            if (total > grid->viewport()->width())
                cut << name(widget, QString()) + QStringLiteral(" wider than its view");
        }
    }
    return cut;
}

class LayerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        zorvan::test::FillMoscowClimate(klimat);
        ui = std::make_shared<ScriptedUserInteraction>();
        SetUserInteraction(ui);
        dialogs = std::make_shared<ScriptedFileDialogs>();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override { SetUserInteraction(std::make_shared<ScriptedUserInteraction>()); }

    std::unique_ptr<TSlForm> OpenWall()
    {
        auto form = std::make_unique<TSlForm>(&klimat, nullptr, dialogs);
        form->Layers().Add(QStringLiteral("Штукатурка"), 0.81f, 20);
        form->Layers().Add(QStringLiteral("Кирпич"), 0.81f, 380);
        form->Layers().Add(QStringLiteral("Пенополистирол"), 0.041f, 50);
        form->LoadIshData();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    QTemporaryDir dir;
    TFullKlimData klimat;
    std::shared_ptr<ScriptedUserInteraction> ui;
    std::shared_ptr<ScriptedFileDialogs> dialogs;
};

TEST_F(LayerWindow, TypedThicknessCountsOnlyAfterCalculate)
{
    auto form = OpenWall();
    QTableView* grid = form->Grid();
    ASSERT_EQ(grid->model()->rowCount(), 5); // two surfaces, three layers
    EXPECT_EQ(Cell(grid, 0, TSlFormLogic::colLambda), "8,7");
    EXPECT_EQ(Cell(grid, 4, TSlFormLogic::colLambda), "23");
    const QString before = form->ResultLabel("lblRf")->text();
    EXPECT_TRUE(before.startsWith("Rфакт., "));

    // 100 mm of foam instead of 50: shown at once, counted at "Расчёт".
    QLabel* stale = form->findChild<QLabel*>("lblStale");
    ASSERT_NE(stale, nullptr);
    EXPECT_FALSE(form->ResultsStale());
    EXPECT_TRUE(stale->isHidden());
    TypeIntoCell(grid, 3, TSlFormLogic::colThickness, "100");
    EXPECT_EQ(Cell(grid, 3, TSlFormLogic::colThickness), "100");
    EXPECT_DOUBLE_EQ(form->Layers().Items(2)->Толщина, 100);
    EXPECT_EQ(form->ResultLabel("lblRf")->text(), before);
    // The results of before the edit stay readable but marked as not current.
    EXPECT_TRUE(form->ResultsStale());
    EXPECT_FALSE(stale->isHidden());
    EXPECT_EQ(form->ResultLabel("lblRf")->styleSheet(), "color: #808080");
    // The conductivity spin editor takes "," as typed.
    TypeIntoCell(grid, 2, TSlFormLogic::colLambda, "0,7");
    EXPECT_FLOAT_EQ(form->Layers().Items(1)->Теплопроводность, 0.7f);
    // The inner α drop-down: the number is the text, the note lives apart.
    TypeIntoCell(grid, 0, TSlFormLogic::colLambda, "7,6");
    EXPECT_DOUBLE_EQ(form->Layers().АлфаВнутр(), 7.6);

    form->Command("actCalc")->trigger();
    EXPECT_FALSE(form->ResultsStale());
    EXPECT_TRUE(stale->isHidden());
    EXPECT_TRUE(form->ResultLabel("lblRf")->styleSheet().isEmpty());
    // A condition typed after the calculation leaves its results behind too.
    QLineEdit* room = form->findChild<QLineEdit*>("edTempRoom");
    QTest::keyClick(room, Qt::Key_Backspace);
    QTest::keyClicks(room, "1");
    EXPECT_TRUE(form->ResultsStale());
    form->Command("actCalc")->trigger();
    EXPECT_FALSE(form->ResultsStale());
    // Results the window never works out are not shown at all.
    for (const char* gone : {"lblNormAmpl", "lblRaschAmpl", "lblTrebParop"})
        EXPECT_EQ(form->ResultLabel(gone), nullptr) << gone;
    const double r = 1 / 7.6 + 0.02 / 0.81 + 0.38 / 0.7 + 0.1 / 0.041 + 1 / 23.0;
    EXPECT_NEAR(form->RezData().ФактТермичСопрСтены, r, 1e-4);
    EXPECT_EQ(form->ResultLabel("lblRf")->text(), Format(QStringLiteral("Rфакт., %4.2f (м2*°С)/Вт"), {r}));
    EXPECT_TRUE(form->findChild<QLabel*>("lblFakt")->text().contains(Format(QStringLiteral("%4.2f"), {r})));
    EXPECT_TRUE(form->ResultLabel("lblTros")->styleSheet().isEmpty()); // a warm wall: no condensation
    EXPECT_GT(form->Protocol()->count(), 0);

    // Printing and the measurements are both there.
    EXPECT_TRUE(form->Command("actPrint")->isEnabled());
    EXPECT_TRUE(form->Command("actAddFact")->isEnabled());
}

// A condition typed into its field and then a command that refills the fields from the
// composition (a layer added through the material dialog, removed, inserted, an air gap):
// what was typed is taken first, never put back to the composition's old value.
TEST_F(LayerWindow, TypedConditionsSurviveCommandsThatRefillTheFields)
{
    const struct {
        const char* command; // an action, or the air gap's button
        int layersAfter;
    } cases[] = {
        {"actAddLayer", 3}, // the material dialog closed without a choice
        {"actDeleteLayer", 2},
        {"actInsertLayer", 4},
        {"btnInsertGap", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        auto form = OpenWall();
        form->Grid()->setCurrentIndex(form->Grid()->model()->index(2, 0));
        QLineEdit* room = form->findChild<QLineEdit*>("edTempRoom");
        QLineEdit* adjacent = form->findChild<QLineEdit*>("edTempSmej");
        ASSERT_NE(room, nullptr);
        ASSERT_NE(adjacent, nullptr);
        room->selectAll();
        QTest::keyClicks(room, "21,5");
        adjacent->selectAll();
        QTest::keyClicks(adjacent, "7");
        // Any dialog the command opens is closed as a user would close it unchosen.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&form] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && dialog != form.get())
                dialog->reject();
        });
        closer.start(20);
        if (QAction* action = form->Command(QString::fromLatin1(c.command)))
            action->trigger();
        else
            QTest::mouseClick(form->findChild<QPushButton*>(QString::fromLatin1(c.command)), Qt::LeftButton);
        closer.stop();
        EXPECT_EQ(form->Layers().Count(), c.layersAfter);
        EXPECT_EQ(room->text(), "21,5");
        EXPECT_DOUBLE_EQ(form->Layers().ТемперВнутр, 21.5);
        EXPECT_EQ(adjacent->text(), "7");
        EXPECT_DOUBLE_EQ(form->Layers().ТемперСмежного, 7);
    }
}

TEST_F(LayerWindow, EnterInAFieldPressesNoButton)
{
    auto form = OpenWall();
    QMenu* menu = form->HomogeneityButton()->menu();
    ASSERT_NE(menu, nullptr);
    bool menuShown = false;
    QObject::connect(menu, &QMenu::aboutToShow, [&] {
        menuShown = true;
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    QLineEdit* room = form->findChild<QLineEdit*>("edTempRoom");
    ASSERT_NE(room, nullptr);
    room->setFocus();
    room->selectAll();
    QTest::keyClicks(room, "20");
    QTest::keyClick(room, Qt::Key_Return);
    QTest::keyClick(room, Qt::Key_Enter);
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(room->text(), "20");
}

TEST_F(LayerWindow, DewPointAboveCornerIsRed)
{
    auto form = std::make_unique<TSlForm>(&klimat, nullptr, dialogs);
    form->Layers().Add(QStringLiteral("Стекло"), 0.76f, 4);
    form->Layers().ОтноситВлажнПомещ = 90;
    form->LoadIshData();
    EXPECT_EQ(form->ResultLabel("lblTros")->styleSheet(), "color: #ff0000");
}

TEST_F(LayerWindow, DraggedRowMovesTheLayerSurfacesStay)
{
    auto form = OpenWall();
    QHeaderView* header = form->Grid()->verticalHeader();
    // The foam (row 3) dragged above the plaster (row 1).
    header->moveSection(3, 1);
    QTest::qWait(20);
    EXPECT_EQ(form->Layers().Items(0)->Наименование, "Пенополистирол");
    EXPECT_EQ(Cell(form->Grid(), 1, TSlFormLogic::colName), "Пенополистирол");
    EXPECT_EQ(header->visualIndex(3), 3); // the header's own order is back
    // A surface row does not move.
    header->moveSection(0, 2);
    QTest::qWait(20);
    EXPECT_EQ(form->Layers().Items(1)->Наименование, "Штукатурка");
    EXPECT_EQ(Cell(form->Grid(), 0, TSlFormLogic::colLambda), "8,7");
}

TEST_F(LayerWindow, SaveAndOpenAComposition)
{
    const QString file = dir.filePath("стена.zorvanogr");
    {
        auto form = OpenWall();
        form->Homogeneity()->setText("0,75");
        dialogs->saveAnswers.push_back(file);
        form->Command("actSave")->trigger();
        ASSERT_TRUE(QFileInfo::exists(file));
    }
    auto form = std::make_unique<TSlForm>(&klimat, nullptr, dialogs);
    form->LoadIshData();
    EXPECT_EQ(form->Grid()->model()->rowCount(), 2);
    dialogs->openAnswers.push_back(file);
    form->Command("actOpen")->trigger();
    ASSERT_EQ(form->Layers().Count(), 3);
    EXPECT_EQ(form->Homogeneity()->text(), "0,75");
    EXPECT_EQ(Cell(form->Grid(), 2, TSlFormLogic::colName), "Кирпич");
    EXPECT_GT(form->RezData().ФактТермичСопрСтены, 0);

    // A damaged file is told and changes nothing.
    const QString bad = dir.filePath("плохой.zorvanogr");
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a composition");
    out.close();
    dialogs->openAnswers.push_back(bad);
    form->Command("actOpen")->trigger();
    EXPECT_EQ(form->Layers().Count(), 3);
    EXPECT_FALSE(ui->messages.empty());
}

// A number below zero typed into a layer's cell is refused where it is typed, with the
// number fields' message: the cell and the composition keep the value before, so the
// composition saved afterwards opens again (its reader refuses such values). Other
// numbers are taken as before.
TEST_F(LayerWindow, ANegativeLayerValueTypedIntoTheGridIsRefused)
{
    auto form = OpenWall();
    form->Command("actFloor")->trigger();
    TfrmPol* floor = form->FloorWindow();
    ASSERT_NE(floor, nullptr);
    floor->Command("actAddEmpty")->trigger();
    TypeIntoCell(floor->Grid(), 0, TfrmPolLogic::colName, "Линолеум");
    TypeKeysIntoCell(floor->Grid(), 0, TfrmPolLogic::colThickness, "5");
    TypeKeysIntoCell(floor->Grid(), 0, TfrmPolLogic::colLambda, "0,38");
    TypeKeysIntoCell(floor->Grid(), 0, TfrmPolLogic::colAbsorption, "8,56");
    ASSERT_TRUE(ui->messages.empty());

    const struct {
        bool floor; // the floor window's grid, else the wall's
        int row;
        int column;
        const char* typed;
        const char* message; // empty: taken
        const char* shown; // the cell afterwards
    } cases[] = {
        {true, 0, TfrmPolLogic::colThickness, "-40",
            "Толщина слоя «Линолеум», мм: «-40» — меньше нуля, оставлено прежнее значение. Введите число 0 или больше, "
            "например 40.",
            "5"},
        {true, 0, TfrmPolLogic::colLambda, "-0,5",
            "Теплопроводность слоя «Линолеум»: «-0,5» — меньше нуля, оставлено прежнее значение. Введите число 0 или "
            "больше, например 0,76.",
            "0,38"},
        {true, 0, TfrmPolLogic::colAbsorption, "-1",
            "Коэффициент теплоусвоения слоя «Линолеум»: «-1» — меньше нуля, оставлено прежнее значение. Введите число "
            "0 или больше, например 9,6.",
            "8,56"},
        {true, 0, TfrmPolLogic::colThickness, "0", "", "0"},
        {false, 2, TSlFormLogic::colVapour, "-0.11",
            "Паропроницаемость слоя «Кирпич»: «-0.11» — меньше нуля, оставлено прежнее значение. Введите число 0 или "
            "больше, например 0,11.",
            "0,11"},
        {false, 2, TSlFormLogic::colAbsorption, "-9",
            "Коэффициент теплоусвоения слоя «Кирпич»: «-9» — меньше нуля, оставлено прежнее значение. Введите число 0 "
            "или больше, например 9,2.",
            "9,2"},
        {false, 0, TSlFormLogic::colLambda, "-8",
            "Коэффициент теплоотдачи внутренней поверхности: «-8» — меньше нуля, оставлено прежнее значение. Введите "
            "число 0 или больше, например 8,7.",
            "8,7"},
        {false, 2, TSlFormLogic::colVapour, "0,15", "", "0,15"},
    };
    // The wall's brick gets its μ and s first, so a refusal has a value to keep.
    TypeKeysIntoCell(form->Grid(), 2, TSlFormLogic::colVapour, "0,11");
    TypeKeysIntoCell(form->Grid(), 2, TSlFormLogic::colAbsorption, "9,2");
    ASSERT_TRUE(ui->messages.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTableView* grid = c.floor ? floor->Grid() : form->Grid();
        const QString before = Cell(grid, c.row, c.column);
        ui->messages.clear();
        TypeKeysIntoCell(grid, c.row, c.column, QString::fromUtf8(c.typed));
        const QString message = QString::fromUtf8(c.message);
        const QString shown = QString::fromUtf8(c.shown);
        if (message.isEmpty()) {
            EXPECT_TRUE(ui->messages.empty());
        } else {
            ASSERT_EQ(ui->messages.size(), 1u);
            EXPECT_EQ(ui->messages[0].text, message);
            EXPECT_EQ(ui->messages[0].kind, MessageKind::Warning);
            EXPECT_EQ(Cell(grid, c.row, c.column), before);
        }
        EXPECT_EQ(Cell(grid, c.row, c.column), shown);
    }
    EXPECT_DOUBLE_EQ(floor->Logic().Layers().Items(0)->Толщина, 0);
    EXPECT_FLOAT_EQ(floor->Logic().Layers().Items(0)->Теплопроводность, 0.38f);
    EXPECT_DOUBLE_EQ(form->Layers().АлфаВнутр(), 8.7);

    // What the windows hold is saved and opens again.
    const QString wallFile = dir.filePath("стена.zorvanogr");
    dialogs->saveAnswers.push_back(wallFile);
    form->Command("actSave")->trigger();
    const QString floorFile = dir.filePath("пол.zorvanogr");
    dialogs->saveAnswers.push_back(floorFile);
    floor->Command("actSave")->trigger();
    for (const QString& file : {wallFile, floorFile}) {
        TLayersB reopened;
        EXPECT_NO_THROW(TStorageSloiData(&reopened).LoadFromFile(file)) << file.toStdString();
        EXPECT_GT(reopened.Count(), 0);
    }
}

// A relative humidity is 0 to 100 %: a number outside is refused when the field is left
// or a command reads the conditions, the field shows the value kept and the calculation
// uses it; 0 and 100 are taken.
TEST_F(LayerWindow, AHumidityOutsideZeroToHundredIsRefused)
{
    auto form = OpenWall();
    auto* humidity = form->findChild<QComboBox*>("cbVlaj");
    ASSERT_NE(humidity, nullptr);
    ASSERT_EQ(humidity->currentText(), "55");
    const struct {
        const char* typed;
        bool enter; // Enter in the field; otherwise "Расчёт" straight after typing
        const char* message; // empty: taken
        double kept;
    } cases[] = {
        {"150", true,
            "Относительная влажность, %: «150» — больше 100, оставлено прежнее значение. Введите число от 0 до 100, "
            "например 55.",
            55},
        {"-5", false,
            "Относительная влажность, %: «-5» — меньше нуля, оставлено прежнее значение. Введите число от 0 до 100, "
            "например 55.",
            55},
        {"100", true, "", 100},
        {"100,5", false,
            "Относительная влажность, %: «100,5» — больше 100, оставлено прежнее значение. Введите число от 0 до 100, "
            "например 55.",
            100},
        {"0", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui->messages.clear();
        humidity->setFocus();
        humidity->lineEdit()->selectAll();
        QTest::keyClicks(humidity->lineEdit(), QString::fromUtf8(c.typed));
        if (c.enter)
            QTest::keyClick(humidity->lineEdit(), Qt::Key_Return);
        else
            form->Command("actCalc")->trigger();
        const QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(ui->messages.empty());
        } else {
            ASSERT_EQ(ui->messages.size(), 1u);
            EXPECT_EQ(ui->messages[0].text, message);
        }
        EXPECT_DOUBLE_EQ(form->Layers().ОтноситВлажнПомещ, c.kept);
        EXPECT_EQ(humidity->currentText(), FormatFloat("0.#", c.kept));
    }
    const QString file = dir.filePath("стена.zorvanogr");
    dialogs->saveAnswers.push_back(file);
    form->Command("actSave")->trigger();
    TLayersB reopened;
    EXPECT_NO_THROW(TStorageSloiData(&reopened).LoadFromFile(file));
}

TEST_F(LayerWindow, CopyAndPasteBetweenTwoWindows)
{
    auto source = OpenWall();
    auto target = std::make_unique<TSlForm>(&klimat, nullptr, dialogs);
    target->LoadIshData();

    // A clipboard without a layer block: pasting is off and would change nothing.
    QGuiApplication::clipboard()->setText("просто текст");
    EXPECT_FALSE(target->Command("actPaste")->isEnabled());

    source->Command("actCopy")->trigger();
    EXPECT_TRUE(target->Command("actPaste")->isEnabled());
    // "Отменить" keeps the layers; "Да" replaces them.
    ui->taskAnswers.push_back({kTaskDialogCancel, -1});
    target->Command("actPaste")->trigger();
    EXPECT_EQ(target->Layers().Count(), 0);
    ASSERT_EQ(ui->taskRequests.size(), 1u);
    EXPECT_EQ(ui->taskRequests[0].title, "Внимание!!!");
    EXPECT_EQ(ui->taskRequests[0].instruction, "Заменить имеющиеся данные данными из буфера обмена? ");
    ui->taskAnswers.push_back({100, -1});
    target->Command("actPaste")->trigger();
    ASSERT_EQ(target->Layers().Count(), 3);
    EXPECT_EQ(Cell(target->Grid(), 3, TSlFormLogic::colName), "Пенополистирол");
    EXPECT_NEAR(target->RezData().ФактТермичСопрСтены, source->RezData().ФактТермичСопрСтены, 1e-9);
}

TEST_F(LayerWindow, HomogeneityMenuAirGapAndInsulation)
{
    auto form = OpenWall();
    QMenu* menu = form->HomogeneityButton()->menu();
    ASSERT_NE(menu, nullptr);
    menu->actions().at(2)->trigger(); // "(0,75) Из легкобетонных панелей с термовкладышами"
    EXPECT_EQ(form->Homogeneity()->text(), "0,75");

    // A gap of 3 mm is taken as 10 before its resistance is shown.
    form->AirGapThickness()->setValue(3);
    EXPECT_EQ(form->AirGapThickness()->value(), 10);
    EXPECT_EQ(form->AirGapResistance()->text(),
        TSlFormLogic::AirGapText(TSlFormLogic::AirGapResistance(10, true, true, true)));
    QTest::mouseClick(form->AirGapInsert(), Qt::LeftButton);
    ASSERT_EQ(form->Layers().Count(), 4);
    EXPECT_EQ(form->Layers().Items(3)->Наименование, "(R) Воздушная прослойка");

    form->Homogeneity()->setText("1");
    form->Command("actIsolation")->trigger();
    EXPECT_GT(form->Layers().Items(2)->Толщина, 50);
    EXPECT_TRUE(form->Grid()
                    ->model()
                    ->index(3, TSlFormLogic::colThickness)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith("Ранее заданная толщина = "));
}

TEST_F(LayerWindow, ExecuteHandsBackOnlyOnApply)
{
    TLayersB layers;
    layers.Add(QStringLiteral("Кирпич"), 0.81f, 380);
    TLayrsResult result;
    int setCalls = 0;
    TLayersForWall opener;
    opener.OnSetLayersData = [&](TLayersB&) { ++setCalls; };
    // "Закрыть": the caller's composition and result stay as they were.
    opener.OnShowing = [](TSlForm& aForm) {
        QTimer::singleShot(0, &aForm, [&aForm] {
            TypeIntoCell(aForm.Grid(), 1, TSlFormLogic::colThickness, "510");
            aForm.Command("actClose")->trigger();
        });
    };
    EXPECT_FALSE(opener.Execute(layers, klimat, dir.path(), "Стена", result));
    EXPECT_DOUBLE_EQ(layers.Items(0)->Толщина, 380);
    EXPECT_DOUBLE_EQ(result.ФактТермичСопрСтены, 0);
    EXPECT_EQ(setCalls, 1);
    // "Применить" without "Расчёт": the result is that of what is shown.
    opener.OnShowing = [](TSlForm& aForm) {
        QTimer::singleShot(0, &aForm, [&aForm] {
            TypeIntoCell(aForm.Grid(), 1, TSlFormLogic::colThickness, "510");
            aForm.Command("actApply")->trigger();
        });
    };
    EXPECT_TRUE(opener.Execute(layers, klimat, dir.path(), "Стена", result));
    EXPECT_DOUBLE_EQ(layers.Items(0)->Толщина, 510);

    // Opened from a project: its height and the rooms' temperature, with the line that
    // says where tв comes from.
    TSlProjectData project;
    project.buildingHeight = 8.5;
    project.roomTemperature = 20;
    project.roomNote = QStringLiteral("tв = 20 °С — наибольшая из температур помещений проекта (помещений: 3)");
    opener.ProjectData = project;
    QString height, room, note;
    opener.OnShowing = [&](TSlForm& aForm) {
        height = aForm.findChild<QLineEdit*>("edHeight")->text();
        room = aForm.findChild<QLineEdit*>("edTempRoom")->text();
        note = aForm.RoomNote()->isHidden() ? QString() : aForm.RoomNote()->text();
        QTimer::singleShot(0, &aForm, [&aForm] { aForm.Command("actClose")->trigger(); });
    };
    EXPECT_FALSE(opener.Execute(layers, klimat, dir.path(), "Стена", result));
    EXPECT_EQ(height, "8,5");
    EXPECT_EQ(room, "20");
    EXPECT_EQ(note, project.roomNote);
    EXPECT_NEAR(result.ФактТермичСопрСтены, 1 / 8.7 + 0.51 / 0.81 + 1 / 23.0, 1e-4);
    EXPECT_EQ(setCalls, 3); // every opening above, whatever the user chose
}

TEST_F(LayerWindow, FloorWindowComputesYFromItsGrid)
{
    auto form = OpenWall();
    form->Command("actFloor")->trigger();
    TfrmPol* floor = form->FloorWindow();
    ASSERT_NE(floor, nullptr);
    EXPECT_TRUE(floor->isVisible());
    floor->Command("actAddEmpty")->trigger();
    floor->Command("actAddEmpty")->trigger();
    QTableView* grid = floor->Grid();
    // No blank row above the layers, and no verdict for a floor not yet calculated.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_TRUE(floor->VerdictLabel()->text().isEmpty());
    EXPECT_EQ(floor->Command("actPrint"), nullptr); // no command that does nothing
    // Surface 5 mm, λ 0,38, s 8,56; then 40 mm, λ 0,76, s 9,6: Y = 18,41.
    TypeIntoCell(grid, 0, TfrmPolLogic::colThickness, "5");
    TypeIntoCell(grid, 0, TfrmPolLogic::colLambda, "0,38");
    TypeIntoCell(grid, 0, TfrmPolLogic::colAbsorption, "8,56");
    TypeIntoCell(grid, 1, TfrmPolLogic::colThickness, "40");
    TypeIntoCell(grid, 1, TfrmPolLogic::colLambda, "0.76");
    TypeIntoCell(grid, 1, TfrmPolLogic::colAbsorption, "9,6");
    floor->Command("actCalc")->trigger();
    EXPECT_NEAR(floor->Logic().Y(), 18.41, 0.01);
    EXPECT_TRUE(floor->CalculatedLabel()->text().contains("18,41"));
    // 12 is below 18,41: the floor fails; colours are ones rich text knows.
    EXPECT_TRUE(floor->VerdictLabel()->text().contains("не удовлетворяет требованиям"));
    EXPECT_TRUE(floor->VerdictLabel()->text().contains("#ff0000"));
    EXPECT_FALSE(floor->VerdictLabel()->text().contains("clred"));
    floor->NormativeEdit()->setValue(20);
    floor->Command("actCalc")->trigger();
    EXPECT_TRUE(floor->VerdictLabel()->text().contains("#008000"));

    // Saved and opened through the composition file.
    const QString file = dir.filePath("пол.zorvanogr");
    dialogs->saveAnswers.push_back(file);
    floor->Command("actSave")->trigger();
    floor->Command("actDelete")->trigger();
    dialogs->openAnswers.push_back(file);
    floor->Command("actOpen")->trigger();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(Cell(grid, 1, TfrmPolLogic::colThickness), "40");
    EXPECT_EQ(Cell(grid, 1, TfrmPolLogic::colLambda), "0,76");
}

TEST_F(LayerWindow, EverythingReadableAtTheDefaultAndMaximisedSizes)
{
    auto form = OpenWall();
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("pgcData"));
    auto* side = form->findChild<QToolBox*>(QStringLiteral("SidePanels"));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(side, nullptr);
    // The default size fits a 1280×800 screen; then maximised on 1280×800 and on
    // 1920×1080 (less a panel).
    const QSize defaultSize = form->size();
    EXPECT_LE(defaultSize.width(), 1280);
    EXPECT_LE(defaultSize.height(), 740);
    for (const QSize size : {defaultSize, QSize(1280, 740), QSize(1920, 1020)}) {
        form->resize(size);
        QApplication::processEvents();
        for (int page : {0, 1}) {
            for (int panel = 0; panel < side->count(); ++panel) {
                pages->setCurrentIndex(page);
                side->setCurrentIndex(panel);
                QApplication::processEvents();
                const QStringList cut = CutTexts(form.get());
                EXPECT_TRUE(cut.isEmpty())
                    << size.width() << "×" << size.height() << ", page " << page << ", panel " << panel << ":\n"
                    << cut.join(QLatin1Char('\n')).toStdString();
            }
        }
        // The protocol shows a good part of itself, scrolls, and takes more room when
        // its splitter is moved.
        QListWidget* protocol = form->Protocol();
        EXPECT_GE(protocol->viewport()->height(), 8 * protocol->fontMetrics().lineSpacing()) << size.width();
        auto* splitter = qobject_cast<QSplitter*>(protocol->parentWidget());
        ASSERT_NE(splitter, nullptr);
        const QList<int> sizes = splitter->sizes();
        splitter->setSizes({1, 1, splitter->height()});
        QApplication::processEvents();
        EXPECT_GE(protocol->height(), splitter->height() / 2) << size.width();
        EXPECT_NE(protocol->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_NE(protocol->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        splitter->setSizes(sizes);
    }
}

} // namespace
