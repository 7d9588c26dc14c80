#pragma once
// Shared by the benchmarks of the results reports: the generated building calculated
// once, a results report prepared from it with the shipped template, and the sizes run
// (each of the four reports at 240 and 2,400 rooms). The including program defines
// ZORVAN_SOURCE_BASE_DIR, the source tree's Base folder.

#include <benchmark/benchmark.h>

#include <QStringList>

#include <memory>
#include <stdexcept>

#include "calc/calc_driver.h"
#include "platform/report/report_document.h"
#include "shell/results_logic.h"
#include "shell/results_reports.h"
#include "support/synthetic_project.h"

struct ResultsBuilding {
    zorvan::test::SyntheticProject project;
    std::shared_ptr<IОбшиеРезультатыЗдание> result;

    ResultsBuilding(int aFloors, int aRoomsPerFloor)
        : project(aFloors, aRoomsPerFloor)
    {
        TCalcZorvan::CalcZorvanProject(*project.project, nullptr, project.settings, result);
    }
};

// Report 0 is the details, 1 the results, 2 and 3 the results by the other forms.
inline std::unique_ptr<zorvan::ReportDocument> PrepareResultsReport(const ResultsBuilding& aBuilding, int aReport)
{
    zorvan::ReportSource source = TRezReportData::Make(aBuilding.result, {})->Source();
    zorvan::ReportRequest request;
    request.reportName = TfrmRezLogic::Report(aReport).templateName;
    request.folders = QStringList {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)};
    request.title = QStringLiteral("Дом");
    zorvan::PreparedReport prepared = zorvan::PrepareReport(request, source);
    if (!prepared.document)
        throw std::runtime_error("no template");
    return std::move(prepared.document);
}

// Arguments: the report, the floors and the rooms per floor.
inline void ResultsReportSizes(benchmark::internal::Benchmark* aBench)
{
    for (int report = 0; report < 4; ++report) {
        aBench->Args({report, 20, 12});
        aBench->Args({report, 20, 120});
    }
    aBench->Unit(benchmark::kMillisecond);
}
