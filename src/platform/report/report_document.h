#pragma once
// Reports by name: finding the template in the base folders, rendering it over a
// source into a QTextDocument, and exporting the document to PDF or ODT. Printing and
// the preview window are in platform/ui/report_preview.h.
//
// The rendered document loads no resource from the network or from an arbitrary path:
// an <img> shows only a plain local file that lies inside one of the folders the
// caller allowed (the base folders); anything else is left out.

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/report/report_source.h"
#include "platform/report/report_template.h"

namespace zorvan {

// The file name of a report's template: the report name + ".html" ("Результаты.html").
QString ReportTemplateFileName(const QString& reportName);

// The full path of the report's template in the first of `folders` (in the caller's
// order: the user's base folder, the installed one, the program's "Base") that holds it
// as a plain file; an empty text when none does. A name that is not a plain file name
// (separators, "..", empty) is found nowhere.
QString FindReportTemplate(const QString& reportName, const QStringList& folders);

// True when `path` names an existing plain file (symbolic links resolved) inside one of
// `folders` (each resolved the same way; a file in a subfolder counts).
bool IsFileInsideFolders(const QString& path, const QStringList& folders);

// A rendered report. Its resources are limited as described above.
class ReportDocument : public QTextDocument {
    Q_OBJECT
public:
    // `resourceFolders`: where an <img> may come from.
    explicit ReportDocument(const QStringList& resourceFolders, QObject* parent = nullptr);

    // Metadata carried into the exports and shown by the preview.
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    QString Author() const { return m_author; }
    void SetAuthor(const QString& author) { m_author = author; }
    QDateTime Created() const { return m_created; }
    void SetCreated(const QDateTime& created) { m_created = created; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QImage LoadImage(const QUrl& name) const;

    QStringList m_resourceFolders;
    QString m_title;
    QString m_author;
    QDateTime m_created;
};

// How deep elements may nest in a report's HTML before it is laid out: the layout's time
// doubles with each table inside a table, and a few thousand nested elements overflow
// its stack. Far beyond any template we or a user write.
constexpr int kReportMaxTableNesting = 8;
constexpr int kReportMaxNesting = 100;

// The deepest nesting of elements in an HTML text, end tags that HTML lets out (cells,
// rows, list items, paragraphs) closed where the next one starts, as the layout reads
// them; and the deepest nesting of tables.
struct HtmlNesting {
    int elements = 0;
    int tables = 0;
};
HtmlNesting MeasureHtmlNesting(QStringView html);

// Raises ReportTemplateError, naming the template (or the report when none is given),
// when the HTML nests deeper than the bounds above. A cheap look at the text before it
// is parsed; the document's own tables are counted again once parsed.
void CheckReportNesting(QStringView html, const QString& templatePath);

// Renders ready HTML into a document with A4-friendly defaults (font, margins). Raises
// ReportTemplateError, naming templatePath when given, for HTML nested deeper than the
// bounds above: checked on the text, then on the tables of the parsed document, whose
// parser may read tags otherwise; either way before anything is laid out.
std::unique_ptr<ReportDocument> MakeReportDocument(
    const QString& html, const QStringList& resourceFolders, const QString& templatePath = QString());

struct ReportRequest {
    QString reportName; // "Результаты": the template is reportName + ".html"
    QStringList folders; // template lookup order; also where images may come from
    QString title; // the report's title (document title, PDF title)
    QString author; // the producing program, written as the PDF's creator
};

// The request for the report `reportName` titled `title`: its template looked for in
// `folders`, signed by `author`.
ReportRequest MakeReportRequest(
    const QString& reportName, const QString& title, const QStringList& folders, const QString& author);

enum class ReportOutcome {
    Ready, // `document` holds the report
    TemplateNotFound, // no folder holds the template; the caller decides what to show
    Cancelled, // the progress callback said stop
};

struct PreparedReport {
    ReportOutcome outcome = ReportOutcome::TemplateNotFound;
    QString templatePath; // the template used, when found
    std::unique_ptr<ReportDocument> document;
};

// Finds, reads and renders a report. Throws ReportTemplateError with a Russian message
// when the template is faulty or does not fit the source.
PreparedReport PrepareReport(const ReportRequest& request, ReportSource& source, const ReportProgress& progress = {});

// The report cut into pages of a printable area. A copy of the report (or the report
// itself, LayOutReportPagesInPlace) is laid out once at the area's width as one long
// page; each printed page shows a stretch of it, cut only between the lines of a
// paragraph or between the rows of a table, never inside a row, and a page that goes
// on with a table starts with the table's header rows (<thead>). Positions in the copy
// are the report's own; points are in the copy's units (LayOutReportPages' resolution),
// pages count from 0.
// The ruling of a table whose grid is painted by its pages, in the copy's units: the
// lines where cells meet and the table's top and left edge in `color`, its bottom and
// right edge in `edgeColor`.
struct TableGrid {
    qreal top = 0;
    qreal bottom = 0;
    QColor color;
    QColor edgeColor;
    qreal width = 1;
    std::vector<QLineF> lines;
    std::vector<QLineF> edges;
};

class ReportPages {
public:
    // A stretch of the copy, from `top` to `bottom`, shown on a page from `pageTop` down.
    struct Slice {
        qreal top = 0;
        qreal bottom = 0;
        qreal pageTop = 0;
    };

    // `areaInch`: the printable area the copy was laid out for (AreaInch).
    ReportPages(std::unique_ptr<QTextDocument> copy, qreal pageHeight, const QSizeF& areaInch);

    // Lays out no copy: the pages are cut from `document` as it is laid out (the caller
    // keeps it alive and sets its width).
    ReportPages(QTextDocument& document, qreal pageHeight, const QSizeF& areaInch);

    QTextDocument& Document() const { return *m_document; }
    QSizeF AreaInch() const { return m_areaInch; }
    // Cuts the copy into pages again after its text was changed (ReplaceReportText on
    // Document()): the copy lays out again only what changed.
    void Refresh();
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // The printable area in the copy's units.
    QSizeF PageSize() const;
    const std::vector<Slice>& Slices(int page) const { return m_pages.at(page); }

    // Where a point of a page lies in the copy; nullopt outside every stretch of it.
    std::optional<QPointF> CopyPoint(int page, const QPointF& pagePoint) const;
    // The page and the point on it that show a point of the copy (a header repeated on
    // later pages counts where it first prints).
    std::pair<int, QPointF> PagePoint(const QPointF& copyPoint) const;

    // Paints one page on `painter` from its origin over `size` (the printable area in the
    // painter's units). A page out of range paints nothing.
    void PaintPage(QPainter* painter, int page, const QSizeF& size) const;
    // Paints the pages on a printer or PDF writer, each filling the device's printable
    // area, with no margins or page numbers of their own. With `progress`, it is told
    // the share of the pages painted after each; false when it said stop.
    bool Print(QPagedPaintDevice* device, const std::function<bool(int percent)>& progress = {}) const;

private:
    void Cut();
    // Paints the lines of the grids that reach the stretch of the copy from `top` to
    // `bottom` (the painter set up for that stretch).
    void PaintGrids(QPainter* painter, qreal top, qreal bottom) const;

    std::unique_ptr<QTextDocument> m_copy; // empty when the pages are cut from the report itself
    QTextDocument* m_document;
    qreal m_pageHeight;
    QSizeF m_areaInch;
    std::vector<std::vector<Slice>> m_pages;
    // The lines of the tables laid out without their collapsed borders, painted over
    // them: one entry per table, in their order down the copy.
    std::vector<TableGrid> m_grids;
};

// Paints the report on a printer or PDF writer page after page as LayOutReportPages cuts
// it for the device's printable area. The preview and the PDF export both print here.
void PrintReport(const ReportDocument& document, QPagedPaintDevice* device);

// The report cut into pages of a printable area of `areaInch` (inches). The copy's
// parent is the report (its images come through the report's restricted loader).
std::unique_ptr<ReportPages> LayOutReportPages(const ReportDocument& document, const QSizeF& areaInch);
// How far the layout of a long report has come, in percent; false says stop.
using ReportLayoutProgress = std::function<bool(int percent)>;

// The same, the report itself laid out at the area's width, no copy made: for the preview,
// which owns its report, so that an edit of the report is an edit of its pages. The
// pages live no longer than the report. With `progress`, the report is laid out a
// hundredth at a time and `progress` is told after each; nullptr when it said stop.
std::unique_ptr<ReportPages> LayOutReportPagesInPlace(
    ReportDocument& document, const QSizeF& areaInch, const ReportLayoutProgress& progress = {});

// The sheet every report prints on: A4 portrait with 15 mm margins (the preview's printer
// and the PDF export).
QPageLayout ReportPageLayout();

// Writes the document as PDF (ReportPageLayout) or as OpenDocument text. The
// file is replaced only when the whole export succeeded. Throws zorvan::Exception with
// a Russian message when the file cannot be written.
void ExportReportPdf(const ReportDocument& document, const QString& path);
// The same, printing `pages` (the document's, as the preview shows them) when they were
// laid out for the PDF's printable area, so that the report is not laid out again.
// `progress` is told the share of the pages written; when it says stop, nothing is
// written (the file stays as it was) and the answer is false.
bool ExportReportPdf(const ReportDocument& document, const ReportPages& pages, const QString& path,
    const std::function<bool(int percent)>& progress = {});
void ExportReportOdt(const ReportDocument& document, const QString& path);

enum class ReportExportFormat { Pdf, Odt };
// The format a file name asks for by its suffix (".pdf", ".odt", any case); PDF when
// the suffix is neither.
ReportExportFormat ReportExportFormatFor(const QString& path);
void ExportReport(const ReportDocument& document, const QString& path);

} // namespace zorvan
