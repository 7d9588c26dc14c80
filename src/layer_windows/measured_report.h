#pragma once
// The report of the measured parameters: the two tables of the window as the cross
// tables "cross1" (Col0..Col9, the measurements) and "cross2" (Col0..Col6, the results),
// each with its titles as the first row (mark-up removed), and the one-row data set
// "frxAppData" (Company, Object, Date, Time, VerData, Path, Logo).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/report/report_document.h"
#include "platform/report/report_source.h"

class TMainFact;

inline const QString kMeasuredReportName = QStringLiteral("Замеры ограждений");

struct TMeasuredReportInfo {
    QString company;
    QString object; // the enclosure the layer window calculates
    QDateTime printed;
    QDate programDate;
    QString path; // the folder of the project
    QString logo;
};
// The company and logo of the settings, the program's date and now.
TMeasuredReportInfo MeasuredReportInfo(const QString& aObject, const QString& aPath);

void FillMeasuredReport(const TMainFact& aFact, const TMeasuredReportInfo& aInfo, zorvan::ReportSource& aSource);

// Renders the report from "Замеры ограждений.html" of the base folders (aFolders; empty:
// the user's, the installed and the program's "Base"); TemplateNotFound when none
// holds it.
zorvan::PreparedReport PrepareMeasuredReport(
    const TMainFact& aFact, const TMeasuredReportInfo& aInfo, const QStringList& aFolders = {});
