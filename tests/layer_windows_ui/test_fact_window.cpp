// The window of the measured parameters, opened from the layer window as a user does,
// and its report.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "layer_windows/measured_fact.h"
#include "layer_windows/measured_report.h"
#include "layer_windows/ui/fact_window.h"
#include "layer_windows/ui/layer_window.h"
#include "platform/report/report_document.h"
#include "platform/ui/report_preview.h"
#include "platform/user_interaction.h"
#include "report/report_files.h"
#include "shell_ui/modal.h"
#include "support/scripted_dialogs.h"

using namespace zorvan;
using T = TFactTable;

namespace {

// Opens the cell's editor as a double click does, puts aText in it (for the drop-down:
// picks the entry aText names when there is one) and ends the edit with Enter.
void TypeIntoCell(QTableView* aTable, int aRow, int aColumn, const QString& aText)
{
    const QModelIndex index = aTable->model()->index(aRow, aColumn);
    aTable->setCurrentIndex(index);
    aTable->edit(index);
    QWidget* editor = aTable->indexWidget(index);
    ASSERT_NE(editor, nullptr) << aRow << "," << aColumn;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int entry = combo->findText(aText);
        if (entry >= 0)
            combo->setCurrentIndex(entry);
        else
            combo->setEditText(aText);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
        QLineEdit* line = spin->findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClicks(line, aText);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(aText); // key clicks know Latin letters only
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

QString Cell(QTableView* aTable, int aRow, int aColumn)
{
    return aTable->model()->index(aRow, aColumn).data(Qt::EditRole).toString();
}

class FactWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        klimat.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -25;
        klimat.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = -29;
        klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 205;
        klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;
        ui = std::make_shared<ScriptedUserInteraction>();
        SetUserInteraction(ui);
        form = std::make_unique<TSlForm>(&klimat);
        form->Layers().Add(QStringLiteral("Кирпич"), 0.81f, 380);
        form->Layers().Add(QStringLiteral("Пенополистирол"), 0.041f, 50);
        form->LoadIshData();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        SetUserInteraction(std::make_shared<ScriptedUserInteraction>());
    }

    TFullKlimData klimat;
    std::shared_ptr<ScriptedUserInteraction> ui;
    std::unique_ptr<TSlForm> form;
};

// The worked case of the calculation's tests, typed into the editors: tв = 20, tн = −10,
// τв = 17, τн = −8, wind 4 m/s, C = 5,25 inside (picked from the list) and 5,37 outside
// (typed with a point). By hand: αв = 7,165818, αн = 22,178295, RфВ = 1,395514,
// RфН = 0,676337, Rф = 1,210874.
TEST_F(FactWindow, MeasurementsTypedIntoTheTableGiveTheResults)
{
    QAction* command = form->Command(QStringLiteral("actAddFact"));
    ASSERT_TRUE(command->isEnabled());
    bool checked = false;
    test::OnModal<TFactfrm>([&](TFactfrm* window) {
        EXPECT_EQ(window->windowTitle(), "Замеры. Определение фактических термических параметров ограждений. ");
        QStringList captions;
        for (const char* name : {"InstRasch", "InstPerenos", "InstAdd", "InstDel", "InstPrint", "InstExit"})
            captions << window->Command(QString::fromLatin1(name))->text();
        EXPECT_EQ(
            captions, (QStringList {"Расчет", "Перенести", "Добавить запись", "Удалить запись ", "Печать", "Выход"}));
        QTableView* fakt = window->TabFakt();
        QTableView* rez = window->TabRez();
        EXPECT_EQ(fakt->rowHeight(0), 70);
        EXPECT_TRUE(Cell(fakt, 0, T::fcName).startsWith("Наименование<br>"));
        // The first record comes from the layer window's composition.
        ASSERT_EQ(fakt->model()->rowCount(), 2);
        EXPECT_EQ(Cell(fakt, 1, T::fcTols), "430");

        TypeIntoCell(fakt, 1, T::fcName, QStringLiteral("Стена по оси А"));
        TypeIntoCell(fakt, 1, T::fcTVnOkr, "20");
        TypeIntoCell(fakt, 1, T::fcTNarOkr, "-10");
        TypeIntoCell(fakt, 1, T::fcTVn, "17");
        TypeIntoCell(fakt, 1, T::fcTNar, "-8,0");
        TypeIntoCell(fakt, 1, T::fcVeter, "4");
        TypeIntoCell(fakt, 1, T::fcCIzlVn, "5,25");
        TypeIntoCell(fakt, 1, T::fcCIzlNar, "5.37");
        EXPECT_EQ(Cell(fakt, 1, T::fcTNar), "-8");
        EXPECT_EQ(Cell(fakt, 1, T::fcCIzlNar), "5,37");
        // A value outside the editor's range stops at its end.
        TypeIntoCell(fakt, 1, T::fcTols, "2500");
        EXPECT_EQ(Cell(fakt, 1, T::fcTols), "1900");

        window->Command("InstRasch")->trigger();
        const QStringList expected = {"1", "7,17", "22,18", "1,4", "0,68", "1,211", "22,18"};
        for (int c = 0; c < T::rcCount; ++c)
            EXPECT_EQ(Cell(rez, 1, c), expected[c]) << c;
        EXPECT_TRUE(ui->messages.empty());

        // A second record repeats the first without its results; deleting it leaves one.
        window->Command("InstAdd")->trigger();
        ASSERT_EQ(fakt->model()->rowCount(), 3);
        EXPECT_EQ(Cell(fakt, 2, T::fcName), "Стена по оси А");
        EXPECT_EQ(Cell(rez, 2, T::rcRfakt), "0");
        EXPECT_EQ(fakt->currentIndex().row(), 2);
        EXPECT_EQ(rez->currentIndex().row(), 2);
        window->Command("InstDel")->trigger();
        EXPECT_EQ(fakt->model()->rowCount(), 2);

        // "Печать" previews the report.
        test::OnModal<ReportPreviewDialog>([](ReportPreviewDialog* preview) {
            EXPECT_TRUE(preview->Logic().Document().toPlainText().contains("Стена по оси А"));
            preview->reject();
        });
        window->Command("InstPrint")->trigger();
        EXPECT_TRUE(ui->messages.empty());

        window->Command("InstExit")->trigger();
        checked = true;
    });
    command->trigger();
    EXPECT_TRUE(checked);
    // "Выход" leaves the composition as it was.
    EXPECT_EQ(form->Layers().Count(), 2);
}

// "Перенести" with "Да": the window closes and the layer window shows the measured
// enclosure as its only layer.
TEST_F(FactWindow, TransferReplacesTheLayersOfTheLayerWindow)
{
    test::OnModal<TFactfrm>([&](TFactfrm* window) {
        QTableView* fakt = window->TabFakt();
        TypeIntoCell(fakt, 1, T::fcName, QStringLiteral("Стена замер"));
        TypeIntoCell(fakt, 1, T::fcTVnOkr, "21");
        TypeIntoCell(fakt, 1, T::fcTNarOkr, "-10");
        TypeIntoCell(fakt, 1, T::fcTVn, "17");
        TypeIntoCell(fakt, 1, T::fcTNar, "-8");
        ui->taskAnswers = {TaskDialogAnswer {100, -1}};
        window->Command("InstPerenos")->trigger();
        EXPECT_FALSE(window->isVisible());
    });
    form->Command(QStringLiteral("actAddFact"))->trigger();
    ASSERT_EQ(form->Layers().Count(), 1);
    EXPECT_EQ(form->Layers().Items(0)->Наименование, "Стена замер");
    // Shown at once: the grid holds the two surfaces and the one layer.
    EXPECT_EQ(form->Grid()->model()->rowCount(), 3);
    EXPECT_EQ(form->Grid()->model()->index(1, TSlFormLogic::colName).data().toString(), "Стена замер");
    EXPECT_DOUBLE_EQ(form->Layers().ТемперВнутр, 21);
}

TEST(FactReport, RendersBothTablesAndTheTitleBlockIntoAPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TLayersB sloi;
    sloi.Add(QStringLiteral("Кирпич"), 0.81f, 510);
    TMainFact fact(&sloi);
    fact.AddOgr();
    ASSERT_TRUE(fact.TabFakt().Edit(1, T::fcName, QStringLiteral("Стена <b>по оси</b> А")));
    fact.Rach();
    TMeasuredReportInfo info;
    info.company = QStringLiteral("ООО «Теплопроект»");
    info.object = QStringLiteral("Стена наружная кирпичная");
    info.printed = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    info.path = dir.path();
    const PreparedReport prepared = PrepareMeasuredReport(fact, info, {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)});
    ASSERT_EQ(prepared.outcome, ReportOutcome::Ready);
    const QString pdf = dir.filePath("замеры.pdf");
    ExportReportPdf(*prepared.document, pdf);
    QString error;
    const std::optional<QString> text = test::PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    for (const char* expected : {"Стена <b>по оси</b> А", "ООО «Теплопроект»", "Стена наружная кирпичная",
             "Организация:", "05.03.2024", "14:30:00", "Наименование ограждения", "Учётный конструк"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(expected))) << expected << "\n" << text->toStdString();
    // Every column fits the page: the two emission coefficients of the first table were
    // printed past its right edge and lost.
    EXPECT_EQ(text->count(QStringLiteral("излучения")), 2) << text->toStdString();
    EXPECT_EQ(text->count(QStringLiteral("Вт/(M2")), 6) << "the six columns of the second table";
    EXPECT_TRUE(text->contains(QStringLiteral("Версия программы от")));
    EXPECT_FALSE(text->contains(QStringLiteral(".exe")));
}

} // namespace
