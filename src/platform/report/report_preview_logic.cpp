/*
 * Holds one report for a viewer, cuts it into pages for a given paintable area, and turns points
 * on a page into text positions and back. One set of pages is cached for the last area asked for;
 * painting, printing, hit testing and PDF export share it, and a different area lays the report
 * out again. An edit finds its target by position, asks a callback for the new content, replaces
 * it and ends in Changed, which brings search, outline and pages back in step. Saving or exporting
 * clears the unsaved flag that ConfirmLeave tests.
 */
#include "platform/report/report_preview_logic.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <cmath>

#include "platform/atomic_save.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/settings_values.h"
#include "platform/user_interaction.h"

namespace zorvan {

namespace {

std::function<QString()>& exportProjectFileSource()
{
    // A function-local static is built on first use, so the setter works even when called during
    // the static initialisation of another unit.
    static std::function<QString()> source;
    return source;
}

QString exportProjectFile()
{
    const std::function<QString()>& source = exportProjectFileSource();
    // Calling an empty std::function would throw. With no source set, the result is an empty
    // string, and the path functions fall back to their other folders.
    return source ? source() : QString();
}

// A name a file can have on any of the user's disks.
QString fileNameOf(QString name)
{
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*')
            || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char('|') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

} // namespace

// Stores a callback instead of a path: it is called anew for each dialog request, so a project
// saved under another name is picked up by the next export.
void SetExportProjectFile(std::function<QString()> projectFile)
{
    exportProjectFileSource() = std::move(projectFile);
}

// Picks the folder in order of preference: beside the project, then the last used folder, then
// Documents. For project "/work/house.v2.prj", report "Walls" and suffix "pdf" the result is
// "/work/house.v2 - Walls.pdf". A report already named "house.v2 - Walls" keeps its name, so the
// prefix is not doubled.
QString ReportExportPath(
    const QString& projectFile, const QString& reportName, const QString& suffix, const QString& lastFolder)
{
    QString report = reportName.trimmed();
    if (report.isEmpty())
        report = QStringLiteral("Отчёт");
    const QFileInfo project(projectFile.trimmed());
    QString folder;
    QString name = report;
    // A relative path would be resolved against the current directory of the process, so it counts
    // as no project. The folder has to exist, but the project file itself is not checked.
    if (!projectFile.trimmed().isEmpty() && project.isAbsolute() && project.absoluteDir().exists()) {
        folder = project.absolutePath();
        const QString projectName = project.completeBaseName();
        if (!projectName.isEmpty() && !report.startsWith(projectName + QStringLiteral(" - ")))
            name = projectName + QStringLiteral(" - ") + report;
    } else if (!lastFolder.trimmed().isEmpty() && QFileInfo(lastFolder).isAbsolute() && QDir(lastFolder).exists()) {
        folder = QDir(lastFolder).absolutePath();
    } else {
        folder = Folder(FolderKind::Documents);
    }
    // Just the name is cleaned, since the folder needs its separators: a report "A/B: plan"
    // becomes "A_B_ plan" and cannot point into a subfolder.
    return QDir(folder).filePath(fileNameOf(name) + QLatin1Char('.') + suffix);
}

// The dialogs are borrowed here, so the caller must keep them alive as long as this object. The
// document is owned, and m_search keeps working on it through a raw pointer.
ReportPreviewLogic::ReportPreviewLogic(std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs)
    : m_document(std::move(document))
    , m_dialogs(dialogs)
    , m_search(m_document.get())
{
    if (!m_document)
        throw Exception(QStringLiteral("Нет отчёта для просмотра."));
}

namespace {

// Makes the null check inside the initialiser list, where the reference member is bound; a check
// in the constructor body would come after the dereference.
IFileDialogs& Required(const std::unique_ptr<IFileDialogs>& dialogs)
{
    if (!dialogs)
        throw Exception(QStringLiteral("Нет окна выбора файла для экспорта отчёта."));
    return *dialogs;
}

} // namespace

// Owns the dialogs as well. Members are initialised in declaration order, so m_ownDialogs must
// stay declared before m_dialogs, which refers to the object it owns.
ReportPreviewLogic::ReportPreviewLogic(std::unique_ptr<ReportDocument> document, std::unique_ptr<IFileDialogs> dialogs)
    : m_document(std::move(document))
    , m_ownDialogs(std::move(dialogs))
    , m_dialogs(Required(m_ownDialogs))
    , m_search(m_document.get())
{
    if (!m_document)
        throw Exception(QStringLiteral("Нет отчёта для просмотра."));
}

ReportPreviewLogic::~ReportPreviewLogic() = default;

QString ReportPreviewLogic::WindowTitle() const
{
    const QString title = m_document->Title().trimmed();
    if (title.isEmpty())
        return QStringLiteral("Просмотр отчёта");
    return QStringLiteral("Просмотр отчёта: ") + title;
}

FileDialogRequest ReportPreviewLogic::ExportRequest(ReportExportFormat format) const
{
    const bool pdf = format == ReportExportFormat::Pdf;
    FileDialogRequest request;
    request.title = pdf ? QStringLiteral("Экспорт отчёта в PDF") : QStringLiteral("Экспорт отчёта в ODT");
    request.filter = FileFilter({pdf ? FileKind::Pdf : FileKind::Odt});
    request.defaultSuffix = pdf ? QStringLiteral("pdf") : QStringLiteral("odt");
    // One full path is built and then split, because the dialog takes the folder and the proposed
    // name separately.
    const QFileInfo place(ReportExportPath(exportProjectFile(), m_document->Title(), request.defaultSuffix,
        settings::program::ПапкаЭкспортаОтчётов.Read()));
    request.folder = place.path();
    request.proposedName = place.fileName();
    return request;
}

// Returns true once a file has been written. Cancelling the dialog, stopping the PDF export and a
// reported error all return false and leave both the remembered folder and the unsaved flag as
// they were.
bool ReportPreviewLogic::Export(ReportExportFormat format, const ExportProgress& progress)
{
    QString path = m_dialogs.SaveFileName(ExportRequest(format));
    if (path.isEmpty())
        return false;
    try {
        if (format == ReportExportFormat::Odt) {
            ExportReportOdt(*m_document, path);
        } else {
            // PDF pages are cut for the area of ReportPageLayout(), not for the one on screen. If
            // the two differ, the cached pages are replaced and the next paint lays the report out
            // again.
            ReportPages& pages = Pages(ReportPageLayout().paintRect(QPageLayout::Inch).size());
            // The progress factory is called at this point, after a file has been chosen, so
            // nothing is created for a cancelled dialog or an ODT export.
            if (!ExportReportPdf(*m_document, pages, path, progress ? progress() : ReportLayoutProgress()))
                return false;
        }
    } catch (const Exception& error) {
        UserInteraction().MessageBox(
            QStringLiteral("Экспорт отчёта"), error.message(), MessageKind::Error, {MessageAnswer::Ok});
        return false;
    }
    // The next export of a project never saved starts here.
    settings::program::ПапкаЭкспортаОтчётов.Write(QFileInfo(path).absolutePath());
    // m_modified stays set: it tells that the report was edited since it was shown, while this
    // flag tells that edits are not yet in any file.
    m_unsavedEdits = false;
    return true;
}

// Returns false when the layout yields no pages. The cache is then empty, so the next call starts
// afresh, whatever area m_pagesArea still holds.
bool ReportPreviewLogic::LayOut(const QSizeF& areaInch, const ReportLayoutProgress& progress)
{
    if (m_pages && m_pagesArea == areaInch)
        return true;
    // The layout works in place on the report the old pages were cut from, so they are dropped
    // before it starts.
    m_pages.reset();
    std::unique_ptr<ReportPages> pages = LayOutReportPagesInPlace(*m_document, areaInch, progress);
    if (!pages)
        return false;
    m_pages = std::move(pages);
    m_pagesArea = areaInch;
    return true;
}

// The reference holds until pages are needed for another area or another report is shown; don't
// keep it across such calls.
ReportPages& ReportPreviewLogic::Pages(const QSizeF& areaInch)
{
    LayOut(areaInch, {});
    return *m_pages;
}

void ReportPreviewLogic::Print(QPagedPaintDevice* device)
{
    Pages(device->pageLayout().paintRect(QPageLayout::Inch).size()).Print(device);
}

int ReportPreviewLogic::PageCount(const QSizeF& areaInch)
{
    return Pages(areaInch).pageCount();
}

void ReportPreviewLogic::PaintPage(QPainter* painter, const QSizeF& areaInch, int page, const QSizeF& size)
{
    Pages(areaInch).PaintPage(painter, page, size);
}

// Turns inches on a page into a point of the laid-out report. The scale is report units per inch:
// a page 720 units wide for an area of 7.5 inches gives 96, so the point (2, 1) becomes (192, 96)
// before CopyPoint moves it from the page into the whole report.
std::optional<QPointF> ReportPreviewLogic::ReportPointAt(const QSizeF& areaInch, int page, const QPointF& pointInch)
{
    if (page < 0 || areaInch.isEmpty() || pointInch.x() < 0 || pointInch.y() < 0 || pointInch.x() > areaInch.width()
        || pointInch.y() > areaInch.height())
        return std::nullopt;
    ReportPages& pages = Pages(areaInch);
    const qreal scale = pages.PageSize().width() / areaInch.width();
    return pages.CopyPoint(page, pointInch * scale);
}

// Returns the text position under a point, or -1 when the point misses the text.
int ReportPreviewLogic::PositionAt(const QSizeF& areaInch, int page, const QPointF& pointInch)
{
    const std::optional<QPointF> found = ReportPointAt(areaInch, page, pointInch);
    if (!found)
        return -1;
    const QPointF point = *found;
    QTextDocument& copy = Pages(areaInch).Document();
    QAbstractTextDocumentLayout* layout = copy.documentLayout();
    const int position = layout->hitTest(point, Qt::FuzzyHit);
    if (position < 0)
        return -1;
    // A fuzzy hit finds the nearest text anywhere; only a point on the paragraph or cell
    // line that holds it counts.
    const QTextBlock block = copy.findBlock(position);
    const QRectF blockRect = layout->blockBoundingRect(block);
    if (!blockRect.contains(point))
        return -1;
    const QTextLayout* lines = block.layout();
    // Lines are looked up by offset within the block, not by position in the document.
    const QTextLine line = lines ? lines->lineForTextPosition(position - block.position()) : QTextLine();
    if (line.isValid()) {
        // Line rectangles are relative to the block's own layout and have to be shifted into the
        // document. With the block at y 300, a layout starting at 0 and a line from 20 to 38, the
        // line covers 320 to 338, and a point at 345 is rejected.
        const QRectF lineRect = line.rect().translated(blockRect.topLeft() - lines->boundingRect().topLeft());
        // Just the height is compared, so a point to the right of a short line still counts as
        // long as it is inside the block.
        if (point.y() < lineRect.top() || point.y() > lineRect.bottom())
            return -1;
    }
    return position;
}

namespace {

// Where the character at `position` stands in the laid-out document, as tall as its line.
std::optional<QRectF> CharacterRect(QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const QTextLayout* lines = block.layout();
    if (!block.isValid() || !lines)
        return std::nullopt;
    const int offset = position - block.position();
    const QTextLine line = lines->lineForTextPosition(offset);
    if (!line.isValid())
        return std::nullopt;
    const QRectF blockRect = document.documentLayout()->blockBoundingRect(block);
    const QPointF origin = blockRect.topLeft() - lines->boundingRect().topLeft();
    // In right-to-left text the next cursor position lies to the left, so the edges are ordered
    // below: cursors at 52 and 45 give a rectangle from 45, 7 wide.
    const qreal left = line.cursorToX(offset);
    const qreal right = line.cursorToX(offset + 1);
    return QRectF(origin.x() + std::min(left, right), origin.y() + line.y(), std::abs(right - left), line.height());
}

} // namespace

// The way back from ReportPointAt: page number and point in inches for a text position. The scale
// is inverted, so with 720 units for 7.5 inches a point at 360 lands at 3.75.
std::optional<std::pair<int, QPointF>> ReportPreviewLogic::PagePointOf(const QSizeF& areaInch, int position)
{
    if (areaInch.isEmpty() || position < 0 || position >= m_document->characterCount())
        return std::nullopt;
    ReportPages& pages = Pages(areaInch);
    const std::optional<QRectF> character = CharacterRect(pages.Document(), position);
    if (!character)
        return std::nullopt;
    // A corner could fall right on the cut between two pages; the centre lies inside the
    // character.
    const QPointF point = character->center();
    const auto [page, onPage] = pages.PagePoint(point);
    const qreal scale = areaInch.width() / pages.PageSize().width();
    return std::make_pair(page, onPage * scale);
}

std::optional<ReportTextSpan> ReportPreviewLogic::EditableTextAt(int position) const
{
    return ReportTextSpanAt(*m_document, position);
}

// The span is taken before the question and applied after it, so the report must not change while
// ask runs. Changed is skipped when the user cancels or nothing was replaced.
bool ReportPreviewLogic::EditTextAt(int position, const AskText& ask)
{
    const std::optional<ReportTextSpan> span = EditableTextAt(position);
    if (!span)
        return false;
    const std::optional<QString> answer = ask(span->text);
    if (!answer || !ReplaceReportText(*m_document, *span, *answer))
        return false;
    Changed();
    return true;
}

// Must follow every change to the report's content. Search data and the outline refer to positions
// that an edit can shift, so they are dropped and built again on demand.
void ReportPreviewLogic::Changed()
{
    m_modified = true;
    m_unsavedEdits = true;
    m_search.Forget();
    m_outline.reset();
    m_document->setModified(true);
    // The pages are cut from the report itself, which laid out again only what changed.
    if (m_pages)
        m_pages->Refresh();
}

// Tries the most specific target first: picture, then rich text, then plain text. Text is the
// fallback and does not promise that the place can be edited; EditTextAt checks that itself and
// returns false if not.
ReportPreviewLogic::EditTarget ReportPreviewLogic::EditTargetAt(
    const QSizeF& areaInch, int page, const QPointF& pointInch)
{
    const std::optional<QPointF> point = ReportPointAt(areaInch, page, pointInch);
    if (!point)
        return {};
    QTextDocument& laidOut = Pages(areaInch).Document();
    // A picture is hit on itself: the nearest cursor position lies before or after it.
    const int near = laidOut.documentLayout()->hitTest(*point, Qt::FuzzyHit);
    // For a picture at position 12, a hit on its left half gives cursor 12 and on its right half
    // 13, so the position before the hit is tried as well.
    for (const int candidate : {near, near - 1}) {
        if (candidate < 0 || !ReportPictureAt(*m_document, candidate))
            continue;
        const std::optional<QRectF> rect = CharacterRect(laidOut, candidate);
        // The fuzzy hit may return a picture that is merely the nearest thing, so the point must
        // lie within it.
        if (rect && rect->contains(*point))
            return {EditTarget::Kind::Picture, candidate};
    }
    const int position = PositionAt(areaInch, page, pointInch);
    if (position < 0)
        return {};
    if (ReportRichTextAt(*m_document, position))
        return {EditTarget::Kind::RichText, position};
    return {EditTarget::Kind::Text, position};
}

bool ReportPreviewLogic::EditPictureAt(int position, const AskPicture& ask)
{
    const std::optional<ReportPicture> picture = ReportPictureAt(*m_document, position);
    if (!picture)
        return false;
    const std::optional<QImage> answer = ask(picture->image);
    if (!answer)
        return false;
    ReplaceReportPicture(*m_document, *picture, *answer);
    Changed();
    return true;
}

// Unlike EditTextAt, any answer counts as an edit, even one equal to the current text.
bool ReportPreviewLogic::EditRichTextAt(int position, const AskRichText& ask)
{
    const std::optional<ReportRichTextRegion> region = ReportRichTextAt(*m_document, position);
    if (!region)
        return false;
    const std::optional<QString> answer = ask(ReportRichTextOf(*m_document, *region));
    if (!answer)
        return false;
    ReplaceReportRichText(*m_document, *region, *answer);
    Changed();
    return true;
}

// Continues from the previous match. A failed search forgets that match, so the next one starts
// without a position.
std::optional<ReportPreviewLogic::Found> ReportPreviewLogic::Find(const QString& text, bool forward, bool caseSensitive)
{
    const std::optional<ReportTextSearch::Match> match
        = m_search.Find(text, m_found ? std::optional<int>(m_found->position) : std::nullopt, forward, caseSensitive);
    if (!match) {
        m_found.reset();
        return std::nullopt;
    }
    m_found = Found {match->position, match->length, match->wrapped};
    return m_found;
}

// Gives the rectangles, in inches on their pages, that cover a stretch of text. A range reaching
// past the end of the report yields none at all, while a single character without a laid-out line
// is just skipped.
std::vector<std::pair<int, QRectF>> ReportPreviewLogic::PageRectsOf(const QSizeF& areaInch, int position, int length)
{
    std::vector<std::pair<int, QRectF>> rects;
    if (areaInch.isEmpty() || position < 0 || length <= 0 || position + length > m_document->characterCount())
        return rects;
    ReportPages& pages = Pages(areaInch);
    const qreal scale = areaInch.width() / pages.PageSize().width();
    for (int at = position; at < position + length; ++at) {
        const std::optional<QRectF> character = CharacterRect(pages.Document(), at);
        if (!character)
            continue;
        const auto [page, onPage] = pages.PagePoint(character->center());
        // The rectangle is rebuilt around the converted centre. At 96 units per inch, a character
        // 12 wide and 19.2 tall centred at (1, 2) inches becomes 0.125 by 0.2, with its left at
        // 0.9375 and its top at 1.9.
        const QRectF rect(onPage.x() * scale - character->width() * scale / 2,
            onPage.y() * scale - character->height() * scale / 2, character->width() * scale,
            character->height() * scale);
        // Characters of one line make one rectangle.
        if (!rects.empty() && rects.back().first == page && std::abs(rects.back().second.top() - rect.top()) < 1e-6)
            rects.back().second = rects.back().second.united(rect);
        else
            rects.emplace_back(page, rect);
    }
    return rects;
}

// Built on first request and kept until an edit or another report. The reference points into that
// cache, so it must not be held across either.
const std::vector<ReportOutlineEntry>& ReportPreviewLogic::Outline()
{
    if (!m_outline)
        m_outline = ReportOutline(*m_document);
    return *m_outline;
}

// Falls back to the first page when the entry's position has no place in the layout.
int ReportPreviewLogic::PageOf(const QSizeF& areaInch, const ReportOutlineEntry& entry)
{
    const auto point = PagePointOf(areaInch, entry.position);
    return point ? point->first : 0;
}

FileDialogRequest ReportPreviewLogic::SaveRequest() const
{
    FileDialogRequest request;
    request.title = QStringLiteral("Сохранить отчёт");
    request.filter = FileFilter({FileKind::PreparedReport});
    request.defaultSuffix = QStringLiteral("zrp");
    const QFileInfo place(ReportExportPath(exportProjectFile(), m_document->Title(), request.defaultSuffix,
        settings::program::ПапкаЭкспортаОтчётов.Read()));
    request.folder = place.path();
    request.proposedName = place.fileName();
    return request;
}

bool ReportPreviewLogic::SaveReport(const QPageLayout& pageLayout)
{
    const QString path = m_dialogs.SaveFileName(SaveRequest());
    if (path.isEmpty())
        return false;
    try {
        SavePreparedReport(*m_document, pageLayout, path);
    } catch (const SaveError& error) {
        // The three-argument form of arg fills all places in one pass, so a file name containing
        // "%2" is not mistaken for a placeholder.
        UserInteraction().MessageBox(QStringLiteral("Сохранение отчёта"),
            QStringLiteral("Отчёт не сохранён в файл \"%1\": %2.%3")
                .arg(QFileInfo(path).fileName(), error.Reason(), error.KeptNote()),
            MessageKind::Error, {MessageAnswer::Ok});
        return false;
    }
    settings::program::ПапкаЭкспортаОтчётов.Write(QFileInfo(path).absolutePath());
    m_unsavedEdits = false;
    return true;
}

FileDialogRequest PreparedReportOpenRequest()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Открыть отчёт");
    request.filter = FileFilter({FileKind::PreparedReport, FileKind::AnyFile});
    request.folder = ReportPreviewLogic::PictureFolder();
    return request;
}

// Loads a report without touching the one on display. Cancelling and failing both return nothing,
// and a failure has already been reported to the user.
std::optional<PreparedReportContent> ReportPreviewLogic::AskReport(const PreparedReportProgress& progress)
{
    const QString path = m_dialogs.OpenFileName(PreparedReportOpenRequest());
    if (path.isEmpty())
        return std::nullopt;
    try {
        return LoadPreparedReport(path, progress);
    } catch (const PreparedReportError& error) {
        UserInteraction().MessageBox(
            QStringLiteral("Открытие отчёта"), error.message(), MessageKind::Error, {MessageAnswer::Ok});
        return std::nullopt;
    }
}

// Replaces the report and drops its edits without asking, so ConfirmLeave has to come first where
// they matter. A null report leaves the current one in place.
void ReportPreviewLogic::Show(std::unique_ptr<ReportDocument> report)
{
    if (!report)
        return;
    // The pages are cut from the report they belong to: they go first.
    m_pages.reset();
    m_pagesArea = QSizeF();
    m_document = std::move(report);
    m_modified = false;
    m_unsavedEdits = false;
    // The search points at the document just destroyed, so it is made anew; the last match and the
    // outline belong to the old text too.
    m_search = ReportTextSearch(m_document.get());
    m_found.reset();
    m_outline.reset();
}

// Returns true when the window may go. A save or export that is cancelled or fails returns false,
// so the edits stay on screen.
bool ReportPreviewLogic::ConfirmLeave(const QPageLayout& pageLayout, const ExportProgress& progress)
{
    if (!m_unsavedEdits)
        return true;
    TaskDialogRequest question;
    question.title = WindowTitle();
    question.instruction = QStringLiteral("Отчёт изменён в окне просмотра.");
    question.content = QStringLiteral(
        "Правки, сделанные здесь, есть только в этом окне: отчёт, построенный заново, их не содержит. Сохраните "
        "подготовленный отчёт, чтобы открыть его позже и продолжить правку, или экспортируйте его в PDF.");
    question.buttons
        = {QStringLiteral("Сохранить отчёт…"), QStringLiteral("Экспорт в PDF…"), QStringLiteral("Не сохранять")};
    question.icon = MessageKind::Question;
    // Results count from 100 in the order of the buttons above, so reordering them means
    // reordering these cases. Any other result, such as closing the dialog, keeps the window open.
    switch (UserInteraction().TaskDialog(question).result) {
    case 100: return SaveReport(pageLayout);
    case 101: return Export(ReportExportFormat::Pdf, progress);
    case 102: return true;
    default: return false;
    }
}

// Applies the same project test as ReportExportPath but does not consult the last export folder:
// without a usable project it goes straight to Documents.
QString ReportPreviewLogic::PictureFolder()
{
    const QFileInfo project(exportProjectFile().trimmed());
    if (!project.filePath().isEmpty() && project.isAbsolute() && project.absoluteDir().exists())
        return project.absolutePath();
    return Folder(FolderKind::Documents);
}

} // namespace zorvan
