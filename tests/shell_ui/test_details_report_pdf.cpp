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

class DetailsReportPdf : public IsolatedEnvironment { };

// A room with infiltration and ventilation prints both lines of its remark, and the
// page holds as many of each line as the calculation gave the rooms.
TEST_F(DetailsReportPdf, PrintsTheInfiltrationAndTheVentilationLines)
{
    RealisticBuilding building(RealisticBuilding::ShippedSettlementList(), QStringLiteral("Тверь"));
    // The options as shipped and the catalogue's air of living rooms: their remark opens
    // with the long note on ventilation left out, then the ventilation and infiltration lines.
    building.options.ЖилСравПотери = false;
    building.options.КухСравПотери = false;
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

} // namespace
