/*
 * Turns the air-exchange table and a few document details into a finished report. The details are
 * gathered first into a plain struct, then table and details become two data sets of one report
 * source, which is rendered last. Nothing here recalculates the table, so the flows print as they
 * stand at the call.
 */
#include "shell/air_exchange_report.h"

#include <QFileInfo>

#include <memory>

#include "model/paths.h"
#include "platform/settings_values.h"
#include "shell/air_exchange.h"
#include "shell/results_reports.h"

using namespace Qt::StringLiterals;

TAirExchangeReportInfo AirExchangeReportInfo(const QString& aProjectFile, const QString& aPath)
{
    TAirExchangeReportInfo info;
    info.company = zorvan::settings::family::Компания.Read();
    // The report names the project by its file's name: the folders it lies in are the
    // user's own business, not the document's.
    info.object = QFileInfo(aProjectFile).fileName();
    // The date is the program file's last modification; if that file can't be found, it is a null
    // date.
    info.programDate = QFileInfo(CurrentProgramFile().path).lastModified().date();
    info.path = aPath;
    info.logo = TPathForZorvan().LogoFile();
    return info;
}

void FillAirExchangeReport(
    const TKratnTable& aTable, const TAirExchangeReportInfo& aInfo, zorvan::ReportSource& aSource)
{
    QStringList columns;
    // Runs from 1 to 9, giving Col1 to Col9 in the order of the cells CrossRows returns; column 0
    // gets no field.
    for (int column = TKratnTable::colNomer; column < TKratnTable::kColumnCount; ++column)
        columns << u"Col%1"_s.arg(column);
    auto cross = std::make_shared<zorvan::ReportTableDataSet>(u"cross1"_s, columns);
    for (const QStringList& row : aTable.CrossRows()) {
        QVariantList values;
        // Cells go in as text, so the report keeps the table's own rounding and units.
        for (const QString& cell : row)
            values << cell;
        cross->AddRow(values);
    }
    aSource.AddDataSet(cross);

    auto app = std::make_shared<zorvan::ReportTableDataSet>(
        u"frxAppData"_s, QStringList {u"Company"_s, u"Object"_s, u"VerData"_s, u"Path"_s, u"Logo"_s});
    // Values must keep the order of the field names above.
    app->AddRow({aInfo.company, aInfo.object, aInfo.programDate, aInfo.path, aInfo.logo});
    aSource.AddDataSet(app);
}

zorvan::PreparedReport PrepareAirExchangeReport(
    const TKratnTable& aTable, const TAirExchangeReportInfo& aInfo, const QStringList& aFolders)
{
    zorvan::ReportSource source;
    FillAirExchangeReport(aTable, aInfo, source);
    return zorvan::PrepareReport(zorvan::MakeReportRequest(kAirExchangeReportName, kAirExchangeReportName,
                                     TPathForZorvan::TemplateFolders(aFolders), TAppVer::ReportAuthor()),
        source);
}
