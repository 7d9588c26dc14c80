#pragma once
// What the report layer's files share and no caller sees: the tag scanner of the nesting
// guard that the long-table splitter reads tags with, the guard's refusal, and the marks a
// long table and a table with its own grid carry from the reading of a report to its
// pages and its export.

#include <QString>
#include <QStringView>
#include <QTextFormat>

#include <vector>

#include "platform/report/report_document.h"

class QTextDocument;
class QTextFrame;

namespace zorvan::report_internal {

// The resolution at which a document without a paint device lays itself out (the
// screen's logical resolution), so that point sizes come out at their size on paper
// (report_pages.cpp).
qreal LayoutDpi();

// Bounds every object of a parsed report to a page of the sheet every report prints on,
// before anything is laid out: a picture larger than the page is scaled down to it,
// proportions kept; a margin, padding, border, spacing or line taller than the page is
// refused with ReportTemplateError naming the template (report_sizes.cpp).
void BoundObjectSizes(ReportDocument& document, const QString& templatePath);

// The index of the ">" that ends a tag, searched from aFrom with the quotes of attribute
// values respected; aHtml.size() when the tag never ends (report_nesting.cpp).
qsizetype TagEnd(QStringView aHtml, qsizetype aFrom);

// Raises ReportTemplateError for HTML nested deeper than the bounds (report_nesting.cpp).
[[noreturn]] void RefuseNesting(const HtmlNesting& nesting, const QString& templatePath);

// The deepest nesting of tables in a parsed document (report_nesting.cpp).
int TableNesting(QTextFrame* root);

// A table read as the continuation of the one before it (report_tables.cpp): printed,
// the run is cut into pages as one table.
inline constexpr int kContinuedTable = QTextFormat::UserProperty + 1;

// A table with collapsed borders costs the engine a search of the table for every cell,
// many times over, to find the borders it shares with its neighbours: 80 % of the time
// of a long report. Such a table is laid out without borders, and the pages paint its
// grid themselves (ReportPages), one line between two cells, in the table's border
// colour and width, over the cells' padding: a cell's text keeps at least the width it
// had beside the collapsed border, so that no word breaks where it did not. What was
// taken off is kept, to be given back for an export that writes the tables themselves
// (ODT).
inline constexpr int kOwnGrid = QTextFormat::UserProperty + 2;
inline constexpr int kGridBorder = QTextFormat::UserProperty + 3;
inline constexpr int kGridPadding = QTextFormat::UserProperty + 4;
inline constexpr int kGridSpacing = QTextFormat::UserProperty + 5;

// An outline entry's characters carry its number (entries count from 1 in the order the
// template's expansion met them) and its level (report_outline.cpp).
inline constexpr int kOutlineEntry = QTextFormat::UserProperty + 6;
inline constexpr int kOutlineLevel = QTextFormat::UserProperty + 7;
// Takes the outline entries off the characters' titles into the properties above.
void TakeOutlineMarks(QTextDocument& document);

// The long tables and the own grids (report_tables.cpp).
void UseOwnGrids(QTextDocument& document);
void GiveBordersBack(QTextDocument& document);
QString SplitLongTables(const QString& html, std::vector<QString>& continued);
bool JoinContinuedTables(QTextDocument& document, const std::vector<QString>& continued);

} // namespace zorvan::report_internal
