#pragma once
// What the report preview window does besides showing pages: its caption, the export
// of the shown report to PDF or ODT, the texts changed in place before printing, finding
// a text, the outline, and saving and opening the report as prepared (report_file.h).
// Widget-free, so tests drive it with scripted file dialogs and answers; the window
// (platform/ui/report_preview.h) only forwards its buttons and clicks here.

#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "platform/file_dialogs.h"
#include "platform/report/report_document.h"
#include "platform/report/report_file.h"
#include "platform/report/report_find.h"
#include "platform/report/report_object_edit.h"
#include "platform/report/report_outline.h"
#include "platform/report/report_text_edit.h"

namespace zorvan {

// ---- Where exports are offered ----
// The file the program's open project was last opened from or saved to; empty for a
// project never saved. The main window installs it (nullptr removes it); without it every
// export is one of an unsaved project.
void SetExportProjectFile(std::function<QString()> projectFile);
// The file an export of a report is offered as, the one rule of every export of the
// program: for a saved project its folder and "<project> - <report>.<suffix>" (a report
// named after the project already, "Дом - Результаты", is not named twice); for a
// project never saved (`projectFile` empty, or its folder gone) `lastFolder` (the last
// export's) while it exists, else the documents folder, and "<report>.<suffix>".
// Characters a file name cannot hold become "_"; a report without a name is "Отчёт".
QString ReportExportPath(
    const QString& projectFile, const QString& reportName, const QString& suffix, const QString& lastFolder);
// The open dialog offered for a prepared report (the preview's and the main window's
// "Открыть отчёт…"): its filter, starting in the saved project's folder, else the
// documents folder.
FileDialogRequest PreparedReportOpenRequest();

class ReportPreviewLogic {
public:
    // `dialogs` must outlive the logic.
    ReportPreviewLogic(std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs);
    // The logic keeps `dialogs` itself (a window that outlives the code that opened it);
    // they must be given.
    ReportPreviewLogic(std::unique_ptr<ReportDocument> document, std::unique_ptr<IFileDialogs> dialogs);
    ~ReportPreviewLogic();

    ReportDocument& Document() { return *m_document; }
    const ReportDocument& Document() const { return *m_document; }
    // The file dialogs of the exports, and of the picture editor.
    IFileDialogs& Dialogs() { return m_dialogs; }

    // "Просмотр отчёта: <title>", or "Просмотр отчёта" for a report without a title.
    QString WindowTitle() const;

    // The save dialog offered for an export: filter, suffix, and the folder and name of
    // ReportExportPath for the document's title (its report name).
    FileDialogRequest ExportRequest(ReportExportFormat format) const;

    // Asks for a file name and writes the report there, remembering its folder as the last
    // export's. False when the user cancelled or the file could not be written (then the
    // user is told why through UserInteraction()). For a PDF, `progress` (when given)
    // makes, once the name is chosen, what is told the share of the pages written; when
    // that says stop, nothing is written and the answer is false.
    using ExportProgress = std::function<ReportLayoutProgress()>;
    bool Export(ReportExportFormat format, const ExportProgress& progress = {});

    // Where a point of a printed page falls in the report, the pages laid out as
    // PrintReport lays them out on a printable area of `areaInch`: `page` counts from 0,
    // `pointInch` is measured in inches from the printable area's top left corner. The
    // position of the character under the point, or -1 when no text is there (outside the
    // area, beyond the last page, in the blank space beside the text).
    int PositionAt(const QSizeF& areaInch, int page, const QPointF& pointInch);
    // The other way round: the page (from 0) and the point on it, in inches from the
    // printable area's top left corner, of the middle of the character at `position`.
    std::optional<std::pair<int, QPointF>> PagePointOf(const QSizeF& areaInch, int position);

    // Lays the report out on pages of a printable area of `areaInch` unless it is already,
    // telling `progress` how far it has come. False when `progress` said stop (nothing is
    // kept then).
    bool LayOut(const QSizeF& areaInch, const ReportLayoutProgress& progress);

    // Paints the report's pages on the preview's printer or another device, laid out once
    // for each printable area and kept (an export to PDF prints the same pages).
    void Print(QPagedPaintDevice* device);
    // The pages on a printable area of `areaInch`, and one of them painted from the
    // painter's origin over `size` (the area in the painter's units): the preview paints
    // only the pages in sight.
    int PageCount(const QSizeF& areaInch);
    void PaintPage(QPainter* painter, const QSizeF& areaInch, int page, const QSizeF& size);

    // The text to change at `position` (nullopt: no text there).
    std::optional<ReportTextSpan> EditableTextAt(int position) const;
    // Asks `ask` for the new wording of the text at `position`, offering its present one,
    // and puts the answer in the report (ReplaceReportText); `ask` gives nullopt when the
    // user cancelled. What prints and exports from then on is the changed report; the
    // data the report was made from never changes. True when the report changed.
    using AskText = std::function<std::optional<QString>(const QString& present)>;
    bool EditTextAt(int position, const AskText& ask);

    // What a double click at a point of a page (as PositionAt) edits: a picture the
    // template marks (the point on the picture itself), a text in a region of rich text
    // the template marks, another text, or nothing.
    struct EditTarget {
        enum class Kind { None, Text, Picture, RichText };
        Kind kind = Kind::None;
        int position = -1;
    };
    EditTarget EditTargetAt(const QSizeF& areaInch, int page, const QPointF& pointInch);

    // Asks `ask` for the picture to put in place of the one at `position`, offering a copy
    // of it; `ask` gives nullopt when the user cancelled, a null image when the picture was
    // cleared. The new picture takes the old one's size on the page. True when the report
    // changed.
    using AskPicture = std::function<std::optional<QImage>(const QImage& present)>;
    bool EditPictureAt(int position, const AskPicture& ask);
    // Asks `ask` for the new text of the region of rich text at `position`, offering its
    // text with its formats as an HTML document (ReportRichTextOf); nullopt when the user
    // cancelled. True when the report changed.
    using AskRichText = std::function<std::optional<QString>(const QString& present)>;
    bool EditRichTextAt(int position, const AskRichText& ask);

    // True once an edit changed the report (it then differs from what its data give).
    bool Modified() const { return m_modified; }
    // True when the report was changed since it was last saved as a prepared report or
    // exported: closing the preview would lose those changes.
    bool UnsavedEdits() const { return m_unsavedEdits; }

    // ---- Find ----
    // A stretch of the report's text: `position` of its first character, `length`.
    struct Found {
        int position = 0;
        int length = 0;
        bool wrapped = false; // the search went past the end (or the start) to find it
    };
    // The next place of `text` after the one found last (forward) or before it, going on
    // from the other end when there is none; from the start (or the end) when nothing was
    // found yet. Case is ignored unless `caseSensitive`; a no-break space and a line break
    // inside a paragraph count as a space. nullopt when the report holds no such text.
    std::optional<Found> Find(const QString& text, bool forward, bool caseSensitive);
    // The place found last, if any.
    std::optional<Found> LastFound() const { return m_found; }
    // Where a stretch of text prints: the pages (from 0) and the rectangles on them, in
    // inches from the printable area's top left corner, one per line it takes.
    std::vector<std::pair<int, QRectF>> PageRectsOf(const QSizeF& areaInch, int position, int length);

    // ---- Outline ----
    // The entries the template marks (ReportOutline), kept until the report changes.
    const std::vector<ReportOutlineEntry>& Outline();
    // The page (from 0) an entry prints on.
    int PageOf(const QSizeF& areaInch, const ReportOutlineEntry& entry);

    // ---- The prepared report ----
    // The save dialog offered for the prepared report: its filter, and the folder and name
    // of ReportExportPath.
    FileDialogRequest SaveRequest() const;
    // Asks for a file name and saves the report as prepared with `pageLayout` (the
    // preview's page setup). False when the user cancelled or the file could not be
    // written (then the user is told why, the old file untouched).
    bool SaveReport(const QPageLayout& pageLayout);
    // Asks for a prepared-report file, starting in the project's folder, and reads it.
    // nullopt when the user cancelled or the file was refused (the user was told why); the
    // shown report is untouched then. The caller shows the report with Show().
    // `progress` is told how far the reading has come.
    std::optional<PreparedReportContent> AskReport(const PreparedReportProgress& progress = {});
    // Shows `report` in place of the present one, not modified.
    void Show(std::unique_ptr<ReportDocument> report);
    // Before the report is closed or replaced: when it has unsaved edits, asks whether to
    // save it as prepared, export it to PDF or drop the edits. True when the preview may
    // go on (nothing to keep, kept, or dropped on purpose); false when the user stays.
    bool ConfirmLeave(const QPageLayout& pageLayout, const ExportProgress& progress = {});

    // Where the picture editor's file dialog starts: the saved project's folder, else the
    // documents folder.
    static QString PictureFolder();

private:
    ReportPages& Pages(const QSizeF& areaInch);
    // The point of the laid-out report under a point of a page; nullopt off the report.
    std::optional<QPointF> ReportPointAt(const QSizeF& areaInch, int page, const QPointF& pointInch);
    // The report changed: its pages are cut again (only what changed was laid out again).
    void Changed();

    std::unique_ptr<ReportDocument> m_document;
    std::unique_ptr<IFileDialogs> m_ownDialogs;
    IFileDialogs& m_dialogs;
    // The report laid out on pages, for painting, exporting and finding what a click hit;
    // made again for another page size, cut again after an edit.
    std::unique_ptr<ReportPages> m_pages;
    QSizeF m_pagesArea;
    bool m_modified = false;
    bool m_unsavedEdits = false;
    ReportTextSearch m_search;
    std::optional<Found> m_found;
    std::optional<std::vector<ReportOutlineEntry>> m_outline;
};

} // namespace zorvan
