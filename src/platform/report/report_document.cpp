// The report document: its restricted resources, the reading of its HTML (nesting guard,
// long tables) and the run that finds, expands and reads a report.
#include "platform/report/report_document.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QTextFrame>

#include <vector>

#include "platform/report/report_document_internal.h"

namespace zorvan {

using namespace report_internal;

namespace {

// Larger image files are left out of a report rather than read.
constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

// What a denied or unreadable image shows: nothing (Qt would otherwise draw its own
// "missing file" sign).
QImage EmptyImage()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

ReportDocument::ReportDocument(const QStringList& resourceFolders, QObject* parent)
    : QTextDocument(parent)
    , m_resourceFolders(resourceFolders)
    , m_created(QDateTime::currentDateTime())
{
}

void ReportDocument::SetTitle(const QString& title)
{
    m_title = title;
    setMetaInformation(QTextDocument::DocumentTitle, title);
}

QVariant ReportDocument::loadResource(int type, const QUrl& name)
{
    // Style sheets, HTML and everything else from outside: never. A template carries its
    // styles inline.
    if (type != QTextDocument::ImageResource)
        return {};
    // Kept with the document, so a layout pass or a print copy does not read it again.
    const QImage image = LoadImage(name);
    addResource(type, name, image);
    return image;
}

QImage ReportDocument::LoadImage(const QUrl& name) const
{
    // Inline images ("data:") carry their bytes in the template itself.
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        const QString text = name.toString(QUrl::FullyEncoded);
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma > 0 && text.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
            const QByteArray bytes = QByteArray::fromBase64(text.mid(comma + 1).toLatin1());
            QImage image;
            if (bytes.size() <= kMaxImageBytes && image.loadFromData(bytes))
                return image;
        }
        return EmptyImage();
    }

    QString path;
    if (name.isLocalFile())
        path = name.toLocalFile();
    else if (name.scheme().isEmpty())
        path = name.path();
    if (path.isEmpty())
        return EmptyImage(); // the network, resources of the program, other schemes

    QString found;
    if (QFileInfo(path).isAbsolute()) {
        if (IsFileInsideFolders(path, m_resourceFolders))
            found = path;
    } else {
        // A relative name is looked up like a template: the first folder that has it.
        for (const QString& folder : m_resourceFolders) {
            const QString candidate = QDir(folder).filePath(path);
            if (IsFileInsideFolders(candidate, m_resourceFolders)) {
                found = candidate;
                break;
            }
        }
    }
    if (found.isEmpty() || QFileInfo(found).size() > kMaxImageBytes)
        return EmptyImage();
    QImageReader reader(found);
    const QImage image = reader.read();
    return image.isNull() ? EmptyImage() : image;
}

std::unique_ptr<ReportDocument> MakeReportDocument(
    const QString& html, const QStringList& resourceFolders, const QString& templatePath)
{
    CheckReportNesting(html, templatePath);
    auto document = std::make_unique<ReportDocument>(resourceFolders);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.0);
    document->setDefaultFont(font);
    std::vector<QString> continued;
    const QString split = SplitLongTables(html, continued);
    const bool isSplit = split.size() != html.size();
    document->setHtml(isSplit ? split : html);
    // Parsing lays nothing out; the layout's time doubles with each table in a table.
    const int tables = TableNesting(document->rootFrame());
    if (tables > kReportMaxTableNesting)
        RefuseNesting({0, tables}, templatePath);
    // Nor is an object taller than a page laid out.
    BoundObjectSizes(*document, templatePath);
    UseOwnGrids(*document);
    if (isSplit && !JoinContinuedTables(*document, continued)) {
        document->setHtml(html);
        BoundObjectSizes(*document, templatePath);
        UseOwnGrids(*document);
    }
    if (html.contains(QLatin1String("zorvan:outline:")))
        TakeOutlineMarks(*document);
    return document;
}

ReportRequest MakeReportRequest(
    const QString& reportName, const QString& title, const QStringList& folders, const QString& author)
{
    return {reportName, folders, title, author};
}

PreparedReport PrepareReport(const ReportRequest& request, ReportSource& source, const ReportProgress& progress)
{
    PreparedReport result;
    result.templatePath = FindReportTemplate(request.reportName, request.folders);
    if (result.templatePath.isEmpty()) {
        result.outcome = ReportOutcome::TemplateNotFound;
        return result;
    }
    const ReportTemplate reportTemplate = ReportTemplate::Load(result.templatePath);
    const auto html = reportTemplate.Expand(source, progress);
    if (!html) {
        result.outcome = ReportOutcome::Cancelled;
        return result;
    }
    // Laid out only when its nesting is within bounds; the message names the template.
    result.document = MakeReportDocument(*html, request.folders, result.templatePath);
    result.document->SetTitle(request.title);
    result.document->SetAuthor(request.author);
    result.document->SetCreated(QDateTime::currentDateTime());
    result.outcome = ReportOutcome::Ready;
    return result;
}

} // namespace zorvan
