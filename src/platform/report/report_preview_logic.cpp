#include "platform/report/report_preview_logic.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <cmath>

#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/settings_values.h"
#include "platform/user_interaction.h"

namespace zorvan {

namespace {

std::function<QString()>& exportProjectFileSource()
{
    static std::function<QString()> source;
    return source;
}

QString exportProjectFile()
{
    const std::function<QString()>& source = exportProjectFileSource();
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

void SetExportProjectFile(std::function<QString()> projectFile)
{
    exportProjectFileSource() = std::move(projectFile);
}

QString ReportExportPath(
    const QString& projectFile, const QString& reportName, const QString& suffix, const QString& lastFolder)
{
    QString report = reportName.trimmed();
    if (report.isEmpty())
        report = QStringLiteral("Отчёт");
    const QFileInfo project(projectFile.trimmed());
    QString folder;
    QString name = report;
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
    return QDir(folder).filePath(fileNameOf(name) + QLatin1Char('.') + suffix);
}

ReportPreviewLogic::ReportPreviewLogic(std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs)
    : m_document(std::move(document))
    , m_dialogs(dialogs)
{
    if (!m_document)
        throw Exception(QStringLiteral("Нет отчёта для просмотра."));
}

namespace {

IFileDialogs& Required(const std::unique_ptr<IFileDialogs>& dialogs)
{
    if (!dialogs)
        throw Exception(QStringLiteral("Нет окна выбора файла для экспорта отчёта."));
    return *dialogs;
}

} // namespace

ReportPreviewLogic::ReportPreviewLogic(std::unique_ptr<ReportDocument> document, std::unique_ptr<IFileDialogs> dialogs)
    : m_document(std::move(document))
    , m_ownDialogs(std::move(dialogs))
    , m_dialogs(Required(m_ownDialogs))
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
    const QFileInfo place(ReportExportPath(exportProjectFile(), m_document->Title(), request.defaultSuffix,
        settings::program::ПапкаЭкспортаОтчётов.Read()));
    request.folder = place.path();
    request.proposedName = place.fileName();
    return request;
}

bool ReportPreviewLogic::Export(ReportExportFormat format, const ExportProgress& progress)
{
    QString path = m_dialogs.SaveFileName(ExportRequest(format));
    if (path.isEmpty())
        return false;
    try {
        if (format == ReportExportFormat::Odt) {
            ExportReportOdt(*m_document, path);
        } else {
            ReportPages& pages = Pages(ReportPageLayout().paintRect(QPageLayout::Inch).size());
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
    return true;
}

bool ReportPreviewLogic::LayOut(const QSizeF& areaInch, const ReportLayoutProgress& progress)
{
    if (m_pages && m_pagesArea == areaInch)
        return true;
    m_pages.reset();
    std::unique_ptr<ReportPages> pages = LayOutReportPagesInPlace(*m_document, areaInch, progress);
    if (!pages)
        return false;
    m_pages = std::move(pages);
    m_pagesArea = areaInch;
    return true;
}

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

std::optional<QPointF> ReportPreviewLogic::ReportPointAt(const QSizeF& areaInch, int page, const QPointF& pointInch)
{
    if (page < 0 || areaInch.isEmpty() || pointInch.x() < 0 || pointInch.y() < 0 || pointInch.x() > areaInch.width()
        || pointInch.y() > areaInch.height())
        return std::nullopt;
    ReportPages& pages = Pages(areaInch);
    const qreal scale = pages.PageSize().width() / areaInch.width();
    return pages.CopyPoint(page, pointInch * scale);
}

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
    const QTextLine line = lines ? lines->lineForTextPosition(position - block.position()) : QTextLine();
    if (line.isValid()) {
        const QRectF lineRect = line.rect().translated(blockRect.topLeft() - lines->boundingRect().topLeft());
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
    const qreal left = line.cursorToX(offset);
    const qreal right = line.cursorToX(offset + 1);
    return QRectF(origin.x() + std::min(left, right), origin.y() + line.y(), std::abs(right - left), line.height());
}

} // namespace

std::optional<std::pair<int, QPointF>> ReportPreviewLogic::PagePointOf(const QSizeF& areaInch, int position)
{
    if (areaInch.isEmpty() || position < 0 || position >= m_document->characterCount())
        return std::nullopt;
    ReportPages& pages = Pages(areaInch);
    const std::optional<QRectF> character = CharacterRect(pages.Document(), position);
    if (!character)
        return std::nullopt;
    const QPointF point = character->center();
    const auto [page, onPage] = pages.PagePoint(point);
    const qreal scale = areaInch.width() / pages.PageSize().width();
    return std::make_pair(page, onPage * scale);
}

std::optional<ReportTextSpan> ReportPreviewLogic::EditableTextAt(int position) const
{
    return ReportTextSpanAt(*m_document, position);
}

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

void ReportPreviewLogic::Changed()
{
    m_modified = true;
    m_document->setModified(true);
    // The pages are cut from the report itself, which laid out again only what changed.
    if (m_pages)
        m_pages->Refresh();
}

ReportPreviewLogic::EditTarget ReportPreviewLogic::EditTargetAt(
    const QSizeF& areaInch, int page, const QPointF& pointInch)
{
    const std::optional<QPointF> point = ReportPointAt(areaInch, page, pointInch);
    if (!point)
        return {};
    QTextDocument& laidOut = Pages(areaInch).Document();
    // A picture is hit on itself: the nearest cursor position lies before or after it.
    const int near = laidOut.documentLayout()->hitTest(*point, Qt::FuzzyHit);
    for (const int candidate : {near, near - 1}) {
        if (candidate < 0 || !ReportPictureAt(*m_document, candidate))
            continue;
        const std::optional<QRectF> rect = CharacterRect(laidOut, candidate);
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

QString ReportPreviewLogic::PictureFolder()
{
    const QFileInfo project(exportProjectFile().trimmed());
    if (!project.filePath().isEmpty() && project.isAbsolute() && project.absoluteDir().exists())
        return project.absolutePath();
    return Folder(FolderKind::Documents);
}

} // namespace zorvan
