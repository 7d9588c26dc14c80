#pragma once
// The air-exchange report ("Воздухообмен"): the window's table as the cross table
// "cross1" (fields "Col1".."Col9": the titles row, then the rooms; floor headers left
// out) and the one-row data set "frxAppData" ("Company", "Object", "VerData", "Path",
// "Logo"). It prints what the window's table holds, never the project.

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/report/report_document.h"
#include "platform/report/report_source.h"

class TKratnTable;

inline const QString kAirExchangeReportName = QStringLiteral("Воздухообмен");

struct TAirExchangeReportInfo {
    QString company;
    QString object; // the project's file name, without its folder
    QDate programDate;
    QString path; // the folder of the projects
    QString logo;
};
// The company and logo of the settings and the program's date, for the project's file
// and the projects' folder the window took.
TAirExchangeReportInfo AirExchangeReportInfo(const QString& aProjectFile, const QString& aPath);

void FillAirExchangeReport(
    const TKratnTable& aTable, const TAirExchangeReportInfo& aInfo, zorvan::ReportSource& aSource);

// Renders the report from "Воздухообмен.html" of the base folders (aFolders; empty: the
// user's, the installed and the program's "Base"); TemplateNotFound when none holds it.
zorvan::PreparedReport PrepareAirExchangeReport(
    const TKratnTable& aTable, const TAirExchangeReportInfo& aInfo, const QStringList& aFolders = {});
