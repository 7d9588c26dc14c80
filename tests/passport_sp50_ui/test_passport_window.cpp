// The passport window driven as a user drives it: a value typed into a grid, the side
// commands, "Закрыть" and the frame, and the protocol pages.
#include <QAbstractItemDelegate>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "model/passport_data.h"
#include "model/protocol.h"
#include "passport_sp50/passport_factory.h"
#include "passport_sp50/ui/passport_window.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

class PassportWindowTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        // Two fields and one protocol page are filled and no calculation runs, so the tests below
        // see only these known values: 5027.4, "А++" and a single page of totals.
        IsolatedEnvironment::SetUp();
        record = std::make_shared<TZorvanEnData>();
        record->GetFieldValue(TValueIndex::enГСОП)->SetDouble(5027.4);
        record->GetFieldValue(TValueIndex::enКлассЭнергоСбер)->SetString(U("А++"));
        protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
        protocol->GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип::тпрИтог)->AddToProtocol(U("<B>Итог</B>"));
    }

    // Closing a window only posts its deletion, and processEvents alone does not deliver a
    // deferred delete posted at the same event loop level. The explicit sendPostedEvents does, so
    // a QPointer to a closed window reads null straight after this call.
    static void Flush()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a value cell as F2 does, types over it and presses Enter.
    static void TypeInto(QTableView* aGrid, int aRow, int aColumn, const QString& aText)
    {
        // The order matters: F2 edits the current cell, so focus and current index come first. The
        // editor is then looked up as a spin box under the viewport, so a cell with another kind
        // of editor fails at the ASSERT. That ASSERT leaves only this helper, and the calling test
        // runs on.
        const QModelIndex index = aGrid->model()->index(aRow, aColumn);
        aGrid->setFocus();
        aGrid->setCurrentIndex(index);
        QTest::keyClick(aGrid, Qt::Key_F2);
        auto* spin = aGrid->viewport()->findChild<QAbstractSpinBox*>();
        ASSERT_NE(spin, nullptr);
        // Without the selection the typed digits would join the old value instead of replacing it.
        spin->selectAll();
        QTest::keyClicks(spin, aText);
        QTest::keyClick(spin, Qt::Key_Return);
        // Qt's item delegates commit on Enter through a queued call, so the model holds the new
        // value only after events have run.
        Flush();
    }

    std::shared_ptr<TZorvanEnData> record;
    std::shared_ptr<TZorvanMultiProtocolStrategy> protocol;
};

TEST_F(PassportWindowTest, EachCallOpensANewModelessWindowFreedWhenClosed)
{
    QPointer<TfrmEnPasp> first = TfrmEnPasp::ShowEnPasp(record, protocol, {});
    // A null protocol is accepted: the window opens with no protocol pages, while the first one
    // gets a tab for its one filled page.
    QPointer<TfrmEnPasp> second = TfrmEnPasp::ShowEnPasp(record, nullptr, {});
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    ASSERT_EQ(first->ProtocolPages()->count(), 1);
    EXPECT_EQ(first->ProtocolPages()->tabText(0), U("Итоги"));
    EXPECT_EQ(second->ProtocolPages()->count(), 0);
    second->close();
    Flush();
    EXPECT_TRUE(second.isNull());
    first->close();
    Flush();
    EXPECT_TRUE(first.isNull());
}

TEST_F(PassportWindowTest, CloseCommandWritesEditsTheFrameDoesNot)
{
    QPointer<TfrmEnPasp> window = TfrmEnPasp::ShowEnPasp(record, protocol, {});
    QTableView* rasUsl = window->GridView(TEnPaspGrids::grdRasUsl);
    // Row 6, column 4 is the cell of enГСОП: the restore test reads 5027 there.
    TypeInto(rasUsl, 6, 4, U("4000"));
    EXPECT_EQ(rasUsl->model()->index(6, 4).data(Qt::EditRole).toString(), U("4000"));
    window->close(); // the frame: nothing written
    Flush();
    // The grid's model had already taken 4000, so this shows that edits stay in the grids until
    // the close command copies them to the record.
    EXPECT_DOUBLE_EQ(record->GetFieldValue(TValueIndex::enГСОП)->AsDouble(), 5027.4);

    window = TfrmEnPasp::ShowEnPasp(record, protocol, {});
    QAbstractItemModel* kompl = window->GridView(TEnPaspGrids::grdKomplPokaz)->model();
    ASSERT_TRUE(kompl->setData(kompl->index(5, 3), U("B+")));
    window->Action(U("actClose"))->trigger();
    Flush();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(record->GetFieldValue(TValueIndex::enКлассЭнергоСбер)->AsString(), U("B+"));
    // The grid shows this field rounded, as 5027. The record still holding 5027.4 proves that the
    // close command does not write the shown text of an unedited cell back over the exact value.
    EXPECT_DOUBLE_EQ(record->GetFieldValue(TValueIndex::enГСОП)->AsDouble(), 5027.4);
}

TEST_F(PassportWindowTest, RestoreRefillsAndShowsGeneralData)
{
    QPointer<TfrmEnPasp> window = TfrmEnPasp::ShowEnPasp(record, protocol, {});
    // Moves off the general data page first; otherwise the page check after the restore would pass
    // even if the command switched nothing.
    window->Action(U("actPokaz"))->trigger();
    EXPECT_EQ(window->Pages()->currentWidget()->property("page").toString(), U("tsPokaz"));
    QTableView* rasUsl = window->GridView(TEnPaspGrids::grdRasUsl);
    TypeInto(rasUsl, 6, 4, U("4000"));
    window->Action(U("actReLoad"))->trigger();
    // The typed 4000 is gone and the record's 5027.4 is shown again without decimals.
    EXPECT_EQ(rasUsl->model()->index(6, 4).data(Qt::EditRole).toString(), U("5027"));
    EXPECT_EQ(window->Pages()->currentWidget()->property("page").toString(), U("tsOD"));
    // Refilling the grids must not count as an edit, or a later close command would report a
    // change of the project.
    EXPECT_FALSE(window->Grids().IsChanged());
    window->close();
    Flush();
}

TEST_F(PassportWindowTest, OnlyACloseWithEditsIsAChangeOfTheProject)
{
    int changes = 0;
    // The callback is held outside the window and refers to this test's counter by reference, so
    // it is reset to null below before the counter goes out of scope.
    SetEnPaspChanging([&](const std::shared_ptr<IДанЭнергоПаспорта>& aRecord) {
        EXPECT_EQ(aRecord, record);
        // Told before anything is written.
        EXPECT_EQ(record->GetFieldValue(TValueIndex::enКлассЭнергоСбер)->AsString(), U("А++"));
        ++changes;
    });
    QPointer<TfrmEnPasp> window = TfrmEnPasp::ShowEnPasp(record, protocol, {});
    window->Action(U("actClose"))->trigger();
    Flush();
    // The close command ran, but with no edits there is nothing to announce.
    EXPECT_EQ(changes, 0);
    window = TfrmEnPasp::ShowEnPasp(record, protocol, {});
    QAbstractItemModel* kompl = window->GridView(TEnPaspGrids::grdKomplPokaz)->model();
    ASSERT_TRUE(kompl->setData(kompl->index(5, 3), U("B")));
    window->Action(U("actClose"))->trigger();
    Flush();
    SetEnPaspChanging(nullptr);
    // One edited close gives one call; the unedited close before it added none.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(record->GetFieldValue(TValueIndex::enКлассЭнергоСбер)->AsString(), U("B"));
}

// What the passport window's commands tell is shown over the passport window, not over
// the main window (which would come up over it).
TEST_F(PassportWindowTest, ItsMessagesAreShownOverItself)
{
    QPointer<TfrmEnPasp> window = TfrmEnPasp::ShowEnPasp(record, protocol, {});
    // Drops whatever opening the window may have reported, so the counts below start at the first
    // command.
    ui->messages.clear();
    // Index 23 is the last of the menu's 24 items, appendix 24, which answers with a message
    // instead of a report.
    window->AppendixMenu()->actions().value(23)->trigger();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].owner, window.data());

    // A side command whose report cannot run tells so over the window too.
    window->Action(U("actPrint"))->trigger();
    // The fixture installs no templates and calculates nothing, so printing ends in a second
    // message.
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[1].owner, window.data()) << ui->messages[1].text.toStdString();
    EXPECT_EQ(DialogOwner(), nullptr) << "the scope ends with the command";
    window->close();
    Flush();
}

} // namespace

// The column titles wrap whole in their columns and the grids take the window's width.
TEST_F(PassportWindowTest, GridTitlesWrapWholeAndGridsTakeTheWidth)
{
    QPointer<TfrmEnPasp> window = TfrmEnPasp::ShowEnPasp(record, protocol, {});
    window->resize(1400, 700);
    Flush();
    QTableView* rasUsl = window->GridView(TEnPaspGrids::grdRasUsl);
    int total = 0;
    for (int c = 0; c < rasUsl->model()->columnCount(); ++c)
        total += rasUsl->columnWidth(c);
    // The columns together must fill the viewport; two pixels are allowed for rounding.
    EXPECT_GE(total, rasUsl->viewport()->width() - 2);
    for (int c = 2; c < rasUsl->model()->columnCount(); ++c) {
        // The titles are ordinary cells in row 1 of the model, not a header view, so their size
        // comes from the cell's delegate.
        const QModelIndex title = rasUsl->model()->index(1, c);
        SCOPED_TRACE(title.data().toString().toStdString());
        QStyleOptionViewItem option;
        option.initFrom(rasUsl);
        option.font = rasUsl->font();
        // The rectangle carries the real column width for the text to wrap in. Its height of 1 is
        // only a placeholder, since the height is what the hint is asked for.
        option.rect = QRect(0, 0, rasUsl->columnWidth(c), 1);
        const QSize needed = rasUsl->itemDelegateForIndex(title)->sizeHint(option, title);
        // The delegate's hint adds 8 pixels of padding to the text's own width.
        EXPECT_LE(needed.width() - 8, rasUsl->columnWidth(c));
        // A row lower than the hint would cut off the last wrapped lines of the title.
        EXPECT_GE(rasUsl->visualRect(title).height(), needed.height());
    }
    window->close();
    Flush();
}
