// The printed details report of a calculated block of flats: every line of a room's
// remark reaches the page, read back from the PDF.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "calc/calc_driver.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/paths.h"
#include "platform/report/report_document.h"
#include "platform/text_rules.h"
#include "report/report_files.h"
#include "shell/results_logic.h"
#include "shell/results_reports.h"
#include "support/realistic_building.h"
#include "support/temp_env.h"

namespace {

using namespace zorvan;
using namespace zorvan::test;

// Where the block stands and whether living rooms and kitchens add their given air to
// the infiltration (off as shipped: the living rooms' remark then opens with the note
// on ventilation left out).
struct DetailsCase {
    const char* settlement;
    bool addAir;
};

class DetailsReportPdf : public IsolatedEnvironment, public ::testing::WithParamInterface<DetailsCase> { };

// A room with infiltration and ventilation prints both lines of its remark, and the
// page holds as many of each line as the calculation gave the rooms.
TEST_P(DetailsReportPdf, PrintsTheInfiltrationAndTheVentilationLines)
{
    const DetailsCase& c = GetParam();
    RealisticBuilding building(RealisticBuilding::ShippedSettlementList(), QString::fromUtf8(c.settlement));
    // The catalogue's air of living rooms.
    building.options.ЖилСравПотери = false;
    building.options.КухСравПотери = false;
    building.options.ЖилДобПотериЗадОбъема = c.addAir;
    building.options.КухДобПотериЗадОбъема = c.addAir;
    TZorvan_Obj& project = *building.project;
    for (TEtaj* floor : project.Этажи())
        for (TPomeshenie* room : floor->Помещения())
            if (room->name() == QStringLiteral("Жилая комната")) {
                room->ObNeKomVozd = 0;
                room->KPrit = 3;
                room->EdPrit = room->EdVit = TЕдиницаВоздуха::М3ВЧасНаМ2;
            }
    project.AllOgragKonstr()->ApplyFloorZoneResistances();
    project.ПроверитьВысоты();
    project.ПосчитатьВысотуЭтажа();
    std::shared_ptr<IОбшиеРезультатыЗдание> result;
    TCalcZorvan::CalcZorvanProject(project, nullptr, building.settings, result);
    ASSERT_TRUE(result);

    // The remark lines as the calculation wrote them, one room after another.
    int infiltration = 0;
    int ventilation = 0;
    int both = 0;
    QStringList lines;
    for (int f = 0; f < result->Count(); ++f) {
        const std::shared_ptr<IОбшиеРезультатыЭтаж> floor = result->Items(f);
        for (int r = 0; r < floor->Count(); ++r) {
            const std::shared_ptr<IОбшиеРезультатыПом> room = floor->Items(r);
            const QStringList remark = УбратьHTMLТеги(room->GetКоментарииРасчёта()).split(QStringLiteral("\r\n"));
            const bool inf = remark.filter(QStringLiteral("Инфильтрация :")).size() == 1;
            const bool vent = remark.filter(QStringLiteral("Вентиляция :")).size() == 1;
            infiltration += inf;
            ventilation += vent;
            both += inf && vent;
            for (const QString& line : remark)
                if (line.startsWith(QStringLiteral("Инфильтрация :"))
                    || line.startsWith(QStringLiteral("Вентиляция :")))
                    lines << line.simplified();
        }
    }
    ASSERT_GT(both, 10) << "the block has rooms with both lines";

    const TRezReport details = TfrmRezLogic::Report(0);
    ReportSource source = TRezReportData::Make(result, {})->Source();
    PreparedReport report = PrepareReport(MakeReportRequest(details.templateName, QStringLiteral("Дом"),
                                              {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)}, QStringLiteral("Zorvan")),
        source, {});
    ASSERT_EQ(report.outcome, ReportOutcome::Ready);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("details.pdf"));
    const QSizeF area = ReportPageLayout().paintRect(QPageLayout::Inch).size();
    std::unique_ptr<ReportPages> pages = LayOutReportPagesInPlace(*report.document, area);
    ASSERT_TRUE(pages);
    ASSERT_TRUE(ExportReportPdf(*report.document, *pages, pdf));
    QString error;
    const std::optional<QString> text = PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();

    EXPECT_EQ(text->count(QStringLiteral("Инфильтрация :")), infiltration);
    EXPECT_EQ(text->count(QStringLiteral("Вентиляция :")), ventilation);
    // Each line whole, in the order the rooms give them.
    qsizetype at = 0;
    for (const QString& line : lines) {
        const qsizetype found = text->indexOf(line, at);
        ASSERT_GE(found, 0) << "missing after " << at << ": " << line.toStdString();
        at = found + line.size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, DetailsReportPdf, ::testing::Values(DetailsCase {"Тверь", false}, DetailsCase {"Новосибирск", true}));

} // namespace
