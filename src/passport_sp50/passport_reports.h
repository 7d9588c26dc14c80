#pragma once
// The printed forms of the passport window: the explanatory note with the passport,
// appendix D, the title page and the user's own appendices. Each is a report template
// of the base folders filled through five data sets over the passport record:
//
//  - "frxPZ": one row with the record's values by the names of TValueIndex without
//    "en" (texts as texts, the rest as numbers), "ДатаЗаполнения" (the short date of
//    the system), the settlement and its solar values, and the 29 composed "Строка…"
//    formula texts; names compare exactly, those beginning with "Строка" without
//    regard to case;
//  - "UDSВсеКонструкции": one row per construction of the catalogue, with its share of
//    the catalogue's sum of n·A/R;
//  - "UDSКонструкцииСортПоИмени", "UDSКонструкцииСортПоRo": the construction summaries
//    as texts (a value that reads "0" is empty);
//  - "ДанныеПоСекции": declared, no rows.
//
// Every value is worked out once when the source is made, so a report of a large
// building costs one walk over its catalogue and sections. Nothing here shows a widget;
// the one message (no summaries yet) goes through the platform's user interaction.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "model/passport_data.h"
#include "platform/report/report_document.h"
#include "platform/report/report_source.h"

// The report names (the template of a report is its name + ".html").
inline const QString kEnPaspNoteReport = QStringLiteral("Энергетический паспорт здания с пояснительной запиской");
inline const QString kEnPaspAppendixDReport = QStringLiteral("Приложение Д СП");
inline const QString kEnPaspTitleReport = QStringLiteral("Титульный лист");

// What the window shows for the item "Приложение 24" instead of a report.
inline const QString kEnPaspAppendix24Message = QStringLiteral(
    "Это приложение реализовано в прошлой версии программы. Для доступа к этой функции выберите в Параметрах, в "
    "разделе \"Энергопаспорт\" готовить ЭП по СНиПу");

// The message when the record has no construction summaries (no calculation yet).
inline const QString kEnPaspNoSummariesMessage
    = QStringLiteral("Недостаточно данных для создания отчета. Запустите Мастер Энергопаспорта");

// The report of an item of the appendix menu by its tag: 1 "Титульный лист", 2..23
// "Приложение <tag>"; empty for 24 (no report) and any other tag.
QString EnPaspAppendixReport(int aTag);

// The five data sets over the record, every value worked out now.
zorvan::ReportSource EnPaspReportSource(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord);

// The message of a template found in none of the folders: "Файл не доступен: " with the
// first folder (where a user's template goes) and the file name, then what to do.
QString EnPaspMissingTemplateMessage(const QString& aReportName, const QStringList& aFolders);

// One report run of the window. Finds the template (none: EZorvanException with the
// missing-template message, nothing written back); calls aWriteBack (the window writes
// its grids into the record; false ends the run, the window has told the user why);
// refuses with kEnPaspNoSummariesMessage when the record has no summaries sorted by
// name; else renders the report. nullptr when the run ended without a report.
// ReportTemplateError (a faulty template) passes to the caller.
std::unique_ptr<zorvan::ReportDocument> RunEnPaspReport(const QString& aReportName,
    const std::shared_ptr<IДанЭнергоПаспорта>& aRecord, const QStringList& aFolders,
    const std::function<bool()>& aWriteBack);
