/*
 * Turns the measurement and result tables of a TMainFact into report data sets and renders the
 * report from them. MeasuredReportInfo gathers the heading values, FillMeasuredReport puts them
 * beside the two tables, and PrepareMeasuredReport fills a source this way before rendering it.
 * Cell texts go in as the tables hold them: nothing is calculated or read back into the records on
 * the way.
 */
#include "layer_windows/measured_report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

#include "layer_windows/measured_fact.h"
#include "model/paths.h"
#include "platform/folders.h"
#include "platform/settings_values.h"

using namespace Qt::StringLiterals;

namespace {

// A title without its mark-up: line breaks stay line breaks.
QString PlainTitle(QString aText)
{
    // Breaks have to be converted before the general tag removal, which would otherwise swallow
    // them and join the lines: "a<br/>b" would become "ab".
    aText.replace(QRegularExpression(u"<br\\s*/?>"_s, QRegularExpression::CaseInsensitiveOption), u"\n"_s);
    aText.remove(QRegularExpression(u"<[^>]*>"_s));
    return aText.trimmed();
}

std::shared_ptr<zorvan::ReportTableDataSet> Cross(const QString& aName, const TFactTable& aTable)
{
    QStringList columns;
    // The names come from the column index, so inserting a column into the table renames each one
    // after it for the template.
    for (int column = 0; column < aTable.columnCount(); ++column)
        columns << u"Col%1"_s.arg(column);
    auto cross = std::make_shared<zorvan::ReportTableDataSet>(aName, columns);
    for (int row = 0; row < aTable.rowCount(); ++row) {
        QVariantList values;
        for (int column = 0; column < aTable.columnCount(); ++column) {
            // Only the titles carry mark-up; the user's names print as typed.
            const QString cell = aTable.Cell(row, column);
            values << (row == 0 ? PlainTitle(cell) : cell);
        }
        cross->AddRow(values);
    }
    return cross;
}

} // namespace

TMeasuredReportInfo MeasuredReportInfo(const QString& aObject, const QString& aPath)
{
    TMeasuredReportInfo info;
    info.company = zorvan::settings::family::Компания.Read();
    info.object = aObject;
    info.printed = QDateTime::currentDateTime();
    // The program date is the modification date of the executable file, not a constant built into
    // the code.
    info.programDate = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    info.path = aPath;
    info.logo = TPathForZorvan().LogoFile();
    return info;
}

void FillMeasuredReport(const TMainFact& aFact, const TMeasuredReportInfo& aInfo, zorvan::ReportSource& aSource)
{
    aSource.AddDataSet(Cross(u"cross1"_s, aFact.TabFakt()));
    aSource.AddDataSet(Cross(u"cross2"_s, aFact.TabRez()));
    auto app = std::make_shared<zorvan::ReportTableDataSet>(u"frxAppData"_s,
        QStringList {u"Company"_s, u"Object"_s, u"Date"_s, u"Time"_s, u"VerData"_s, u"Path"_s, u"Logo"_s});
    // The values stand in the same order as the column names above; a change to one list needs the
    // same change in the other.
    app->AddRow({aInfo.company, aInfo.object, aInfo.printed.date().toString(u"dd.MM.yyyy"_s),
        aInfo.printed.time().toString(u"HH:mm:ss"_s), aInfo.programDate.toString(u"dd.MM.yyyy"_s), aInfo.path,
        aInfo.logo});
    aSource.AddDataSet(app);
}

zorvan::PreparedReport PrepareMeasuredReport(
    const TMainFact& aFact, const TMeasuredReportInfo& aInfo, const QStringList& aFolders)
{
    zorvan::ReportSource source;
    FillMeasuredReport(aFact, aInfo, source);
    zorvan::PreparedReport prepared
        = zorvan::PrepareReport(zorvan::MakeReportRequest(kMeasuredReportName, kMeasuredReportName,
                                    TPathForZorvan::TemplateFolders(aFolders), TAppVer::ReportAuthor()),
            source);
    // The document is null when nothing was rendered. Its creation time is the moment already
    // printed as Date and Time.
    if (prepared.document)
        prepared.document->SetCreated(aInfo.printed);
    return prepared;
}
