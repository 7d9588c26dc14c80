#pragma once
// The report of the enclosure-layer window ("Теплотехнический расчет конструкции"): the
// one-row data sets "frxСлои" (the conditions and the header) and "frxСлоиРез" (the
// results) and "frxСлоиЛист" (one row per layer), with the field texts the window prints.
// Numbers in the formats with "<B>" and "<sup>" are ready mark-up
// (zorvan::ReportMarkup); the user's texts (names, organisation, object) are plain
// values, which the report escapes. The picture (the chart or the drawing) is the field
// "frxСлои.Рисунок", an image address a template puts in <img src>.

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include "layers/enclosure_heat_calc.h"
#include "platform/report/report_document.h"
#include "platform/report/report_source.h"

inline const QString kLayerReportName = QStringLiteral("Теплотехнический расчет конструкции");

// The size the report's picture is made at (logical pixels; the shipped template shows it
// at this size).
inline constexpr int kLayerReportPictureWidth = 640;
inline constexpr int kLayerReportPictureHeight = 320;

struct TLayerReportInfo {
    QString company; // FCompanyName
    QString object; // FShifr, the project's file
    QString logo; // FLogoFile
    QDate programDate; // the program file's date; invalid: unknown
    QString nameWall; // FNameWall, the construction's name
};
// The company and logo of the settings and the program's date, for a project file and a
// construction.
TLayerReportInfo LayerReportInfo(const QString& aShifr, const QString& aNameWall);

// The enclosure a report is about: "<construction> (тип: <kind>)", or the kind alone when
// the window calculates no construction of the project (a free calculation).
QString LayerEnclosureTitle(const QString& aNameWall, const TLayersB& aLayers);

// The data sets of a composition and its result, with the picture (a null image: none).
void FillLayerReport(const TLayersB& aLayers, const TLayrsResult& aResult, const TLayerReportInfo& aInfo,
    const QImage& aPicture, zorvan::ReportSource& aSource);

// "Ошибка загрузки файла - <folder>Теплотехнический расчет конструкции.html Шаблон не
// доступен.": what the user is told when no folder holds the template. aFolder: the
// installed base folder (the program's "Base" when none is set).
QString LayerReportMissingMessage(const QString& aFolder);
QString LayerReportInstalledFolder();

// Renders the report from the template in aFolders (empty: TPathForZorvan::BaseFolders());
// TemplateNotFound when none holds it.
zorvan::PreparedReport PrepareLayerReport(const TLayersB& aLayers, const TLayrsResult& aResult,
    const TLayerReportInfo& aInfo, const QImage& aPicture, const QStringList& aFolders = {});
