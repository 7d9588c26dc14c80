// The air-exchange window: the floors fold, the numbers are typed into spin boxes,
// "Расчёт" fills the volumes and flows; its report prints the table; the main
// window's command opens it over the project.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTreeView>
#include <gtest/gtest.h>

#include "model/elements.h"
#include "model/project.h"
#include "platform/report/report_document.h"
#include "platform/ui/decimal_spin_box.h"
#include "report/report_files.h"
#include "shell/air_exchange_report.h"
#include "shell/app_settings.h"
#include "shell/ui/air_exchange_window.h"
#include "shell/ui/main_window.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

class AirExchangeWindowTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        kitchen = house.kitchen;
        house.floor1->Height = 3;
        kitchen->PloshPola = 20.5;
        kitchen->KPrit = 2;
        kitchen->KVit = 1.5;
        kitchen->Setname("Холл этажа");
        rows = AirExchangeRows(*house.project, {});
    }
    // The window's own table row of the kitchen.
    int kitchenRow() const
    {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            if (rows[static_cast<size_t>(row)].room == kitchen)
                return row;
        return -1;
    }

    test::BuildingFixture house;
    TPomeshenie* kitchen = nullptr;
    std::vector<TKratnRow> rows;
};

TEST_F(AirExchangeWindowTest, FloorsFoldAndTheCalculationFillsTheTable)
{
    const double floorHeight = house.floor1->Height;
    auto* window = TFormKr::Show(rows, AirExchangeCaption(*house.project), house.project->FilePoject);
    QTreeView* tree = window->Kratn;
    TKratnModel& model = window->Model();
    ASSERT_EQ(model.rowCount(), 3); // two floors and the building's totals
    EXPECT_FALSE(tree->isFirstColumnSpanned(2, QModelIndex()));
    for (int floor = 0; floor < 2; ++floor) {
        EXPECT_TRUE(tree->isFirstColumnSpanned(floor, QModelIndex()));
        EXPECT_TRUE(tree->isExpanded(model.index(floor, 0)));
    }
    window->findChild<QAction*>("actCollapse")->trigger();
    EXPECT_FALSE(tree->isExpanded(model.index(0, 0)));
    window->findChild<QAction*>("actExpand")->trigger();
    EXPECT_TRUE(tree->isExpanded(model.index(1, 0)));

    // A height typed into the spin box, left open while "Расчёт" is pressed.
    const QModelIndex height = model.IndexOf(kitchenRow(), TKratnTable::colHeight);
    tree->setCurrentIndex(height);
    tree->edit(height);
    auto* spin = tree->findChild<TDecimalSpinBox*>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->maximum(), TKratnTable::kMaximum);
    spin->setValue(2.0);
    window->findChild<QAction*>("actRasch")->trigger();
    EXPECT_EQ(model.Table().Cell(kitchenRow(), TKratnTable::colHeight), "2,0");
    EXPECT_EQ(model.Table().Cell(kitchenRow(), TKratnTable::colVolume), "41");
    EXPECT_EQ(model.Table().Cell(kitchenRow(), TKratnTable::colSupply), "82");
    // The building's supply is the sum of its rooms' as shown.
    const TKratnTable& table = model.Table();
    int supply = 0;
    for (int row = 0; row < table.RowCount(); ++row)
        if (table.Row(row).IsRoom())
            supply += table.Cell(row, TKratnTable::colSupply).toInt();
    EXPECT_EQ(table.Cell(table.RowCount() - 1, TKratnTable::colSupply), QString::number(supply));
    // The window works on its table only.
    EXPECT_EQ(house.floor1->Height, floorHeight);
    window->close();
}

TEST_F(AirExchangeWindowTest, TheReportPrintsTheRoomsAndTheirFlows)
{
    TKratnTable table(rows);
    table.Calculate();
    const TAirExchangeReportInfo info {"ООО Теплострой", "/проекты/Дом.zorvan", QDate(2024, 5, 6), "/проекты/", ""};
    PreparedReport prepared = PrepareAirExchangeReport(table, info, {ZORVAN_SOURCE_BASE_DIR});
    ASSERT_EQ(prepared.outcome, ReportOutcome::Ready);
    const QString pdf = tempRoot.path() + "/Воздухообмен.pdf";
    ExportReportPdf(*prepared.document, pdf);
    QString error;
    const std::optional<QString> text = test::PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    // Cells may wrap in their narrow columns: each value is looked for on its own.
    for (const char* expected : {"ООО Теплострой", "/проекты/Дом.zorvan", "06.05.2024", "Приток", "Холл", "20,5",
             " 62 ", " 124 ", " 93 ", "Спальня"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(expected))) << expected << "\n" << text->toStdString();
    EXPECT_FALSE(text->contains("этаж №")) << "floor headers stay out of the report";
    // The titles break only between words.
    for (const char* word : {"Наименование", "помещения", "Кратность", "Вытяжк", "Вытяжка"})
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QString::fromUtf8(word))).match(*text).hasMatch())
            << word << "\n"
            << text->toStdString();

    // Without its template there is nothing to show.
    EXPECT_EQ(PrepareAirExchangeReport(table, info, {tempRoot.path()}).outcome, ReportOutcome::TemplateNotFound);
}

TEST_F(AirExchangeWindowTest, TheMainWindowsCommandShowsTheTable)
{
    storage::InstallProjectTextCodec();
    InstallAirExchangeWindow();
    const QString folder = tempRoot.path() + "/projects/";
    ASSERT_TRUE(QDir().mkpath(folder));
    TProjectStorage(house.project.get(), false, nullptr).Save(folder + "Дом.zorvan");
    TZorvanMainForm main(std::make_shared<TAPPZorvanSettingsImpl>());
    main.Logic().ПодготовитьФормуПослеСоздания(folder + "Дом", main.Project());
    main.RunCommand([&] { main.Logic().OpenFileZorvan(folder + "Дом.zorvan", main.Project()); });
    main.UpdateCommands();
    ASSERT_TRUE(main.Action("RaschVozAct")->isEnabled());
    main.Action("RaschVozAct")->trigger();

    TFormKr* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<TFormKr*>(widget); candidate && candidate->isVisible())
            window = candidate;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Zorvan. Расчет воздухообмена. Объект: " + main.Project()->FilePoject);
    EXPECT_EQ(window->Model().rowCount(), 3);
    // Two headers, five rooms, two floor totals and the building's.
    EXPECT_EQ(window->Model().Table().RowCount(), 10);
    window->close();
    SetAirExchangeWindow({});
}

} // namespace
