// Printing a wall of the shared fixture project from the main window: the construction
// table opens the layer window, whose print commands hand over the report with the
// picture their caption asks for.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <gtest/gtest.h>

#include "layer_windows/layer_picture_paint.h"
#include "layer_windows/layer_report.h"
#include "layer_windows/ui/layer_window.h"
#include "model/constructions.h"
#include "model/project.h"
#include "platform/report/report_document.h"
#include "platform/zlib_stream.h"
#include "shell/app_settings.h"
#include "shell/ui/main_window.h"
#include "shell/ui/pages/construction_table_widget.h"
#include "shell_ui/modal.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"
#include "support/temp_env.h"

using namespace zorvan;
using T = TConstructionTablePageLogic;

namespace {

class LayerPrintingTest : public test::IsolatedEnvironment { };

// Opens a compressed copy of the fixture project, selects a suitable construction row, and lets a
// callback drive the modal layer window while the calculation command is still running. The
// callback only records what each print command delivers; the checks run after the window has
// closed.
TEST_F(LayerPrintingTest, AWallOfTheFixtureProjectPrintsTheChosenPicture)
{
    storage::InstallProjectTextCodec();
    SetFolderOverride(FolderKind::InstalledData, ZORVAN_SOURCE_BASE_DIR);
    const QString folder = tempRoot.path() + "/projects/";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile fixture(ZORVAN_TEST_FIXTURES_DIR "/project_golden.xml");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QFile file(folder + "Образец.zorvan");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ZlibCompress(fixture.readAll()));
    // Closed by hand because the QFile stays in scope to the end of the test: bytes still in its
    // buffer might not be on disk when the window opens the project below.
    file.close();

    TZorvanMainForm window(std::make_shared<TAPPZorvanSettingsImpl>());
    window.show();
    window.RunCommand([&] { window.Logic().OpenFileZorvan(folder + "Образец.zorvan", window.Project(), false); });
    // Taken after opening, since opening may itself mark the project as changed; the end of the
    // test compares with this state instead of expecting false.
    const bool modified = window.Logic().ChangAll;
    const int undoSteps = window.Logic().ZorvanStateStack().Count();
    auto* table = window.findChild<TConstructionTablePageWidget*>();
    ASSERT_NE(table, nullptr);
    TAllOgragKonstr* catalogue = window.Project()->AllOgragKonstr();
    int row = 0;
    // The count is tested first so that Items is not asked for a row past the end. Rows with a
    // refusal text or fewer than two layers are passed over; if none qualifies, row ends equal to
    // Count and the assertion below stops the test.
    while (row < catalogue->Count()
        && (!T::ОтказРасчетаТеплотех(catalogue->Items(row)).isEmpty() || catalogue->Items(row)->FLayers()->Count() < 2))
        ++row;
    ASSERT_LT(row, catalogue->Count()) << "the fixture has a wall with its layers";
    const QString wall = catalogue->Items(row)->Name;
    table->OgrStringGrid->setCurrentIndex(table->OgrStringGrid->model()->index(row, T::colName));

    struct Printed {
        bool chart;
        QImage picture;
        QImage expected;
        QString text;
    };
    std::vector<Printed> printed;
    QString shifr;
    // Registered before the action is triggered, because the trigger does not return until the
    // modal window closes. The locals captured by reference outlive that call.
    test::OnModal<TSlForm>([&](TSlForm* aForm) {
        shifr = aForm->Shifr;
        // The handler owns the document and frees it on return, so the plain text is copied out.
        // The expected picture is also drawn here, while the form's layers, font and chart choice
        // are still at hand.
        aForm->OnReportPreview = [&printed, aForm](std::unique_ptr<ReportDocument> aDocument, const QImage& aPicture) {
            const QSize size(kLayerReportPictureWidth, kLayerReportPictureHeight);
            const QFont font = LayerPictureFont(aForm->font());
            const QImage expected = aForm->ПечататьГрафик()
                ? MakeLayerChartImage(ПостроитьГрафик(aForm->Layers()), size, font, 2)
                : MakeLayerDrawingImage(&aForm->Layers(), size, Qt::white, font, 2);
            printed.push_back({aForm->ПечататьГрафик(), aPicture, expected, aDocument->toPlainText()});
        };
        // The order fixes the indexes checked below: printed[0] comes from actPrint_Draw,
        // printed[1] from actPrint_Chart, printed[2] from actPrint. The first two names run
        // opposite to the result: actPrint_Draw gives the chart, actPrint_Chart the drawing.
        for (const char* command : {"actPrint_Draw", "actPrint_Chart", "actPrint"})
            aForm->Command(command)->trigger();
        // Ends the modal loop, letting the trigger below return.
        aForm->Command("actClose")->trigger();
    });
    window.Action("actCalcTeplteh")->trigger();

    EXPECT_EQ(shifr, window.Project()->FilePoject);
    EXPECT_FALSE(shifr.isEmpty());
    // Fatal on a mismatch, as the lines below index three entries.
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_TRUE(printed[0].chart); // "(схематично)": the chart
    EXPECT_FALSE(printed[1].chart);
    EXPECT_FALSE(printed[2].chart); // "Печать": the drawing
    // Guards against both commands handing over the same image.
    EXPECT_NE(printed[0].picture, printed[1].picture);
    for (const Printed& p : printed) {
        EXPECT_EQ(p.picture, p.expected);
        EXPECT_TRUE(p.text.contains("Кирпич керамический")) << p.text.toStdString();
        EXPECT_TRUE(p.text.contains("Минвата"));
        EXPECT_TRUE(p.text.contains(wall));
        EXPECT_TRUE(p.text.contains(shifr)) << shifr.toStdString();
    }
    // Printing changes nothing in the project.
    EXPECT_EQ(window.Logic().ChangAll, modified);
    EXPECT_EQ(window.Logic().ZorvanStateStack().Count(), undoSteps);
}

} // namespace
