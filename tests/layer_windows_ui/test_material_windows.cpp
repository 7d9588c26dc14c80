// The material selection window and the material base editor, driven as a user does.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>

#include "layer_windows/ui/material_windows.h"
#include "platform/data_packet.h"
#include "platform/data_packet_model.h"
#include "platform/folders.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/user_interaction.h"
#include "shell_ui/modal.h"
#include "support/scripted_dialogs.h"

using namespace zorvan;

namespace {

class MaterialWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no window is opened on paths
        // built from an invalid root.
        ASSERT_TRUE(root.isValid());
        SetFolderOverride(FolderKind::Documents, root.path() + QStringLiteral("/documents"));
        SetFolderOverride(FolderKind::InstalledData, root.path() + QStringLiteral("/installed"));
        SetFolderOverride(FolderKind::Program, root.path() + QStringLiteral("/program"));
        // The fixture keeps a share of the object it installs, so a test can queue answers while a
        // window is open and count the questions afterwards. Being new for each test, it starts
        // with both queues empty.
        ui = std::make_shared<ScriptedUserInteraction>();
        SetUserInteraction(ui);
        TDataPacket table = materials::EmptyTable();
        // The brick rows are split by the concrete row and come first in the file. The tests
        // expect the concrete group at index 0 and both bricks under one group at index 1, so a
        // list that merely followed file order would fail them.
        const std::pair<const char*, const char*> rows[] = {
            {"Кирпичная кладка", "Кирпич глиняный"},
            {"Бетоны", "Железобетон"},
            {"Кирпичная кладка", "Кирпич силикатный"},
        };
        // Conductivity A grows by 0.25 per row and B is A plus 0.1, which gives 0.5/0.6, 0.75/0.85
        // and 1.0/1.1. No value repeats, so a returned Lamda identifies both the row and the
        // condition it came from.
        double lambda = 0.5;
        for (const auto& [group, name] : rows) {
            const int row = table.AppendRow();
            table.SetValue(row, QStringLiteral("Klasifikaciay"), QString::fromUtf8(group));
            table.SetValue(row, QStringLiteral("Materials"), QString::fromUtf8(name));
            table.SetValue(row, QStringLiteral("Teploprovodnost A"), lambda);
            table.SetValue(row, QStringLiteral("Teploprovodnost B"), lambda + 0.1);
            lambda += 0.25;
        }
        // The temporary directory starts out empty, so the folder has to exist before the table is
        // saved into it.
        QDir().mkpath(root.path() + QStringLiteral("/installed"));
        table.SaveToFile(root.path() + QStringLiteral("/installed/newteplmaterial.xml"));
    }
    void TearDown() override
    {
        // Runs before the root member is destroyed, so the overrides are gone by the time the
        // directory they point to is deleted.
        ClearFolderOverrides();
        SetUserInteraction(std::make_shared<ScriptedUserInteraction>());
    }

    // The shipped base in place of the small one.
    void installShippedBase()
    {
        const QString target = root.path() + QStringLiteral("/installed/newteplmaterial.xml");
        // QFile::copy does not overwrite an existing file. Without this removal the small base
        // written by SetUp would make the copy fail.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/newteplmaterial.xml"), target));
    }

    QTemporaryDir root;
    std::shared_ptr<ScriptedUserInteraction> ui;
};

// The text a row shows: a spanned row draws its first visible column over the whole row.
QString ShownText(const QTreeWidget* aList, const QTreeWidgetItem* aItem)
{
    // Walks the columns in visual order, since moved sections would make logical order differ from
    // what is on screen. With the tick column visible, a material row yields that column's empty
    // text; with it hidden, the name.
    const QHeaderView* header = aList->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return aItem->text(logical);
    }
    return {};
}

// Replaces the filter text and confirms it with Enter. An empty text brings back the whole list.
void TypeFilter(TMatrVibFrm* aWindow, const QString& aText)
{
    aWindow->FilterEdit()->clear();
    aWindow->FilterEdit()->insert(aText); // QTest types Latin letters only
    QTest::keyClick(aWindow->FilterEdit(), Qt::Key_Return);
}

TEST_F(MaterialWindows, EnterFiltersAndTicksOfEarlierSearchesAreTakenToo)
{
    std::vector<TSelectMaterial> chosen;
    // The handler is registered before AddDialog is called, because that call returns only when
    // the window has closed. A failed ASSERT inside the handler leaves just the handler, not the
    // whole test.
    test::OnModal<TMatrVibFrm>([](TMatrVibFrm* window) {
        TypeFilter(window, QStringLiteral("кирп"));
        // Enter filtered and closed nothing.
        ASSERT_TRUE(window->isVisible());
        // The condition stays unset until button A or B is used, so Enter in the filter must not
        // count as pressing one of them.
        EXPECT_FALSE(window->Condition().has_value());
        QTreeWidget* list = window->List();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        ASSERT_EQ(list->topLevelItem(0)->childCount(), 2);
        list->topLevelItem(0)->child(1)->setCheckState(TMatrVibLogic::colCheck, Qt::Checked); // силикатный

        TypeFilter(window, QStringLiteral("бетон"));
        ASSERT_TRUE(window->isVisible());
        ASSERT_EQ(list->topLevelItemCount(), 1);
        // Index 0 was the brick group under the previous filter and is the concrete group now, so
        // items are looked up again after each filtering instead of being kept.
        list->topLevelItem(0)->child(0)->setCheckState(TMatrVibLogic::colCheck, Qt::Checked);

        // Back to the whole list: the first tick is still there.
        TypeFilter(window, QString());
        ASSERT_EQ(list->topLevelItemCount(), 2);
        QTreeWidgetItem* bricks = list->topLevelItem(1);
        EXPECT_EQ(bricks->child(0)->checkState(TMatrVibLogic::colCheck), Qt::Unchecked);
        EXPECT_EQ(bricks->child(1)->checkState(TMatrVibLogic::colCheck), Qt::Checked);

        // A tick hidden by the filter is taken as well.
        TypeFilter(window, QStringLiteral("глин"));
        QTest::mouseClick(window->ButtonA(), Qt::LeftButton);
    });
    chosen = TMatrVib().AddDialog();
    ASSERT_EQ(chosen.size(), 2u);
    // The result follows the order of the list, not of the ticking: concrete comes first although
    // it was ticked second.
    EXPECT_EQ(chosen[0].Name, QStringLiteral("Железобетон"));
    EXPECT_EQ(chosen[1].Name, QStringLiteral("Кирпич силикатный"));
}

TEST_F(MaterialWindows, GroupRowsShowTheirCaptionsAndTheNameColumnIsWide)
{
    installShippedBase();
    const QSet<QString> groups = {
        QStringLiteral("Теплоизоляционные материалы. Полимерные"),
        QStringLiteral("Теплоизоляционные материалы. Перлитовые и прочие"),
        QStringLiteral("Теплоизоляционные материалы. Минераловолокнистые (каменная вата)"),
        QStringLiteral("Теплоизоляционные материалы. Стекловолокнистые"),
        QStringLiteral("Плиты и панели. ДВП, ДСП, фибролит, камышит, торф"),
        QStringLiteral("Плиты и панели. Гипсовые"),
        QStringLiteral("Теплоизоляционные засыпки"),
        QStringLiteral("Бетоны. На пористых заполнителях"),
        QStringLiteral("Бетоны. Полистиролбетон"),
        QStringLiteral("Бетоны. Ячеистые (газо-, пенобетон)"),
        QStringLiteral("Кирпичная кладка и природный камень. Кирпичная кладка"),
        QStringLiteral("Дерево и изделия из древесины"),
        QStringLiteral("Бетоны. Тяжёлые"),
        QStringLiteral("Растворы"),
        QStringLiteral("Кирпичная кладка и природный камень. Облицовка природным камнем"),
        QStringLiteral("Плиты и панели. Асбестоцементные"),
        QStringLiteral("Гидроизоляция, кровельные и отделочные"),
        QStringLiteral("Металлы, стекло"),
    };
    // With the tick column (adding layers) and without it (replacing a material).
    for (const bool checks : {true, false}) {
        SCOPED_TRACE(checks ? "with ticks" : "without ticks");
        // The window is built directly here, without TMatrVib, so the data has to be loaded
        // explicitly.
        TMatrVibFrm window(checks);
        window.LoadData();
        window.show();
        // Section sizes and the viewport width are read below, and they are only meaningful once
        // the window has been laid out on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTreeWidget* list = window.List();
        QSet<QString> shown;
        for (int g = 0; g < list->topLevelItemCount(); ++g)
            shown.insert(ShownText(list, list->topLevelItem(g)));
        // The set alone would hide a caption that appears twice, so the number of rows is checked
        // as well.
        EXPECT_EQ(list->topLevelItemCount(), 18);
        EXPECT_EQ(shown, groups);
        // A material row shows its tick box, or its name when there is none.
        const QTreeWidgetItem* first = list->topLevelItem(0)->child(0);
        EXPECT_EQ(ShownText(list, first).isEmpty(), checks);

        // The name column takes what the numbers leave, stays resizable, and every
        // number column shows its whole caption.
        QHeaderView* header = list->header();
        const int name = TMatrVibLogic::colName;
        // Interactive lets the user drag the section. In Stretch mode Qt would fix the size
        // itself, and the resize at the end of this loop would have no effect.
        EXPECT_EQ(header->sectionResizeMode(name), QHeaderView::Interactive);
        EXPECT_GE(header->sectionSize(name), 320);
        int total = 0;
        for (int c = 0; c < TMatrVibLogic::colCount; ++c)
            total += list->isColumnHidden(c) ? 0 : header->sectionSize(c);
        // The visible sections together must fit the viewport, so the wide name column does not
        // push the numbers into horizontal scrolling.
        EXPECT_LE(total, list->viewport()->width());
        const QStringList captions = TMatrVibLogic::Headers();
        for (int c = TMatrVibLogic::colDensity; c < TMatrVibLogic::colCount; ++c)
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(captions[c]))
                << captions[c].toStdString();
        header->resizeSection(name, 600);
        EXPECT_EQ(header->sectionSize(name), 600);
    }
}

TEST_F(MaterialWindows, EditorHeaderHasItsBandsAndShowsEveryCaptionWhole)
{
    test::OnModal<TTeplHarMatFrm>([](TTeplHarMatFrm* window) {
        TBandedHeaderView* header = window->Header();
        ASSERT_EQ(window->Grid()->horizontalHeader(), header);
        EXPECT_EQ(header->Levels(), 3);
        // Position of a caption in the banded header: first and count are in columns, level and
        // levels in header rows from the top. For example 2, 1, 1, 2 is a caption over column 2
        // alone that starts in the second row and reaches down to the third, while 5, 7, 0, 1 is a
        // band over columns 5 to 11 in the top row only.
        struct Expected {
            const char* caption;
            int first, count, level, levels;
        };
        const Expected expected[] = {
            {"Классифицировать  как...", 0, 1, 0, 3},
            {"Материал", 1, 1, 0, 3},
            {"Характеристики материалов в сухом состоянии", 2, 3, 0, 1},
            {"плотность, кг/м3", 2, 1, 1, 2},
            {"Расчетные коэффициенты (при условиях эксплуатации по СНиП 23-02)", 5, 7, 0, 1},
            {"массового отношения влаги в материале, %", 5, 2, 1, 1},
            {"теплоусвоения (при периоде 24 ч), Вт/(м2 х°С)", 9, 2, 1, 1},
            {"паропроницаемости, мг/(м х ч х Па)", 11, 1, 1, 2},
            {"Коэффициенты теплопроводности при температурах, Вт/(м х°С)", 12, 2, 0, 1},
            {"25 °С", 13, 1, 1, 2},
        };
        // A local copy keeps begin() and end() in the same container and the found iterator valid
        // for the checks below.
        const auto cells = header->Cells();
        for (const Expected& e : expected) {
            const QString caption = QString::fromUtf8(e.caption);
            const auto cell = std::find_if(cells.begin(), cells.end(),
                [&](const TBandedHeaderView::TCell& c) { return TDataPacketModel::HeaderText(c.caption) == caption; });
            // Has to be fatal, since the lines below dereference the iterator.
            ASSERT_NE(cell, cells.end()) << e.caption;
            EXPECT_EQ(cell->first, e.first) << e.caption;
            EXPECT_EQ(cell->count, e.count) << e.caption;
            EXPECT_EQ(cell->level, e.level) << e.caption;
            EXPECT_EQ(cell->levels, e.levels) << e.caption;
        }
        // Conditions A and B under each of the three pairs.
        EXPECT_EQ(std::count_if(cells.begin(), cells.end(),
                      [](const TBandedHeaderView::TCell& c) { return c.caption == QStringLiteral("А"); }),
            3);
        // Every caption fits its cell, and the cells fit the header shown.
        for (const auto& cell : cells) {
            const QRect rect = header->CellRect(cell);
            EXPECT_GE(rect.height(), header->CaptionHeight(cell)) << cell.caption.toStdString();
            EXPECT_LE(header->CaptionWidth(cell), rect.width()) << cell.caption.toStdString();
            EXPECT_LE(rect.bottom(), header->height()) << cell.caption.toStdString();
        }
        // Nothing was edited, so Cancel closes the window without a question and Execute reports
        // false.
        QTest::mouseClick(window->ButtonCancel(), Qt::LeftButton);
    });
    EXPECT_FALSE(TTeplHarMat().Execute());
}

TEST_F(MaterialWindows, FilterTickTwoAndApplyA)
{
    std::vector<TSelectMaterial> chosen;
    test::OnModal<TMatrVibFrm>([](TMatrVibFrm* window) {
        // Upper case against names written in mixed case: the filter has to ignore case for
        // Cyrillic too. The field is still empty here, so there is nothing to clear.
        window->FilterEdit()->insert(QStringLiteral("КИРП")); // QTest types Latin letters only
        QTest::keyClick(window->FilterEdit(), Qt::Key_Return);
        QTreeWidget* list = window->List();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        QTreeWidgetItem* group = list->topLevelItem(0);
        ASSERT_EQ(group->childCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QTreeWidgetItem* item = group->child(i);
            const QRect box = list->visualItemRect(item);
            // Aims ten pixels into the tick column, at the middle of the row. The state is checked
            // after the click and set directly only if the click missed, so a tick that did land
            // is not toggled back.
            const int checkX = list->header()->sectionPosition(TMatrVibLogic::colCheck) + 10;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(checkX, box.center().y()));
            if (item->checkState(TMatrVibLogic::colCheck) != Qt::Checked)
                item->setCheckState(TMatrVibLogic::colCheck, Qt::Checked); // style without a hit box
        }
        QTest::mouseClick(window->ButtonA(), Qt::LeftButton);
    });
    chosen = TMatrVib().AddDialog();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].Name, QStringLiteral("Кирпич глиняный"));
    // Button A takes the A column: 0.5 from the first row of the base and 1.0 from the third.
    EXPECT_DOUBLE_EQ(chosen[0].Lamda, 0.5);
    EXPECT_EQ(chosen[1].Name, QStringLiteral("Кирпич силикатный"));
    EXPECT_DOUBLE_EQ(chosen[1].Lamda, 1.0);
}

TEST_F(MaterialWindows, ReplacementClosedWithoutChoiceGivesNothing)
{
    test::OnModal<TMatrVibFrm>([](TMatrVibFrm* window) { window->reject(); });
    EXPECT_FALSE(TMatrVib().ReplDialog().has_value());

    test::OnModal<TMatrVibFrm>([](TMatrVibFrm* window) {
        QTreeWidgetItem* concrete = window->List()->topLevelItem(0)->child(0);
        // Replacing works on the current row, not on ticks, so selecting the item is enough.
        window->List()->setCurrentItem(concrete);
        QTest::mouseClick(window->ButtonB(), Qt::LeftButton);
    });
    const auto replaced = TMatrVib().ReplDialog();
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->Name, QStringLiteral("Железобетон"));
    // Button B takes the B column of the concrete row, 0.75 + 0.1.
    EXPECT_DOUBLE_EQ(replaced->Lamda, 0.85);
}

TEST_F(MaterialWindows, EditorKeepsAnEditAfterReadyAndAsksBeforeDropping)
{
    // Types a value into the conductivity A cell of the first row the way a user would, leaving
    // the change committed and the cell editor destroyed.
    const auto typeLambda = [](TTeplHarMatFrm* window, const QString& aText) {
        QTableView* grid = window->Grid();
        const int column = static_cast<int>(TTeplHarMatLogic::Columns().indexOf(QStringLiteral("Teploprovodnost A")));
        const QModelIndex cell = window->Model()->index(0, column);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        // The spin box exists only while the cell is being edited, so it is looked up after F2. An
        // editor left over from an earlier edit could be found instead, which is why the helper
        // ends by deleting it.
        auto* editor = grid->findChild<TDecimalSpinBox*>();
        ASSERT_NE(editor, nullptr);
        // With the old number selected, the typed text replaces it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, aText);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits Enter through the event loop and deletes its editor later.
        QApplication::processEvents();
        // processEvents alone does not reliably carry out deleteLater, so the deferred deletions
        // are delivered explicitly, after the commit that requests them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    test::OnModal<TTeplHarMatFrm>([&](TTeplHarMatFrm* window) {
        // Typed with a point here and with a comma in the second session. Both must be accepted,
        // and the reopened grid shows the value with a comma.
        typeLambda(window, QStringLiteral("0.33"));
        EXPECT_EQ(window->Logic().ChangeCount(), 1);
        QTest::mouseClick(window->ButtonReady(), Qt::LeftButton);
    });
    EXPECT_TRUE(TTeplHarMat().Execute());

    // Reopened: the edit is there, read from the user's base folder.
    test::OnModal<TTeplHarMatFrm>([&](TTeplHarMatFrm* window) {
        EXPECT_TRUE(window->Logic().FileName().startsWith(root.path() + QStringLiteral("/documents")));
        const int column = static_cast<int>(TTeplHarMatLogic::Columns().indexOf(QStringLiteral("Teploprovodnost A")));
        EXPECT_EQ(window->Model()->index(0, column).data().toString(), QStringLiteral("0,33"));
        typeLambda(window, QStringLiteral("0,4"));
        // The answer is queued before close(), because the question is asked during that call. The
        // change survives a "no", so the Cancel below asks again and takes the next answer.
        ui->taskAnswers.push_back({101, -1}); // "Нет": stay
        window->close();
        EXPECT_TRUE(window->isVisible());
        ui->taskAnswers.push_back({100, -1}); // "Да": drop the change
        QTest::mouseClick(window->ButtonCancel(), Qt::LeftButton);
    });
    EXPECT_FALSE(TTeplHarMat().Execute());
    // One question for close() and one for Cancel. The first session, which ended with Ready, must
    // not have asked anything.
    EXPECT_EQ(ui->taskRequests.size(), 2u);
}

} // namespace
