#include "platform/report/report_document.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QScreen>
#include <QTextDocumentWriter>
#include <QTextFrame>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/atomic_save.h"

namespace zorvan {

namespace {

// Larger image files are left out of a report rather than read.
constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

QString CanonicalFolder(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    if (!info.isDir())
        return {};
    return info.canonicalFilePath();
}

// What a denied or unreadable image shows: nothing (Qt would otherwise draw its own
// "missing file" sign).
QImage EmptyImage()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The resolution at which a document without a paint device lays itself out (the screen's
// logical resolution), so that point sizes come out at their size on paper.
qreal LayoutDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchX());
    return 100;
}

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

QString ReportTemplateFileName(const QString& reportName)
{
    return reportName + QStringLiteral(".html");
}

QString FindReportTemplate(const QString& reportName, const QStringList& folders)
{
    const QString fileName = ReportTemplateFileName(reportName);
    if (!IsPlainFileName(reportName) || !IsPlainFileName(fileName))
        return {};
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return {};
}

bool IsFileInsideFolders(const QString& path, const QStringList& folders)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    const QString file = info.canonicalFilePath();
    if (file.isEmpty())
        return false;
    for (const QString& folder : folders) {
        const QString canonical = CanonicalFolder(folder);
        if (canonical.isEmpty())
            continue;
        const QString prefix = canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
        if (file.startsWith(prefix))
            return true;
    }
    return false;
}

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

namespace {

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// Elements that never have content.
bool IsVoid(QStringView name)
{
    static const QStringList kVoid = {QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"),
        QStringLiteral("col"), QStringLiteral("embed"), QStringLiteral("hr"), QStringLiteral("img"),
        QStringLiteral("input"), QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"),
        QStringLiteral("source"), QStringLiteral("track"), QStringLiteral("wbr")};
    return kVoid.contains(name);
}

// The last open element among the names, or -1.
qsizetype LastOf(const QStringList& stack, std::initializer_list<const char16_t*> names)
{
    for (qsizetype i = stack.size() - 1; i >= 0; --i)
        for (const char16_t* name : names)
            if (stack[i] == QStringView(name))
                return i;
    return -1;
}

} // namespace

HtmlNesting MeasureHtmlNesting(QStringView html)
{
    HtmlNesting deepest;
    QStringList stack;
    int tables = 0;
    const auto truncate = [&](qsizetype size) {
        while (stack.size() > size) {
            if (stack.back() == u"table")
                --tables;
            stack.removeLast();
        }
    };
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype open = html.indexOf(u'<', i);
        if (open < 0)
            break;
        i = open + 1;
        if (html.sliced(open).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", open + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const bool closing = i < n && html[i] == u'/';
        if (closing)
            ++i;
        const qsizetype nameStart = i;
        while (i < n && IsNameChar(html[i]))
            ++i;
        if (i == nameStart || !html[nameStart].isLetter())
            continue; // "<!DOCTYPE", "<?xml", a lone "<" in text
        const QString name = html.sliced(nameStart, i - nameStart).toString().toLower();
        // The end of the tag, quotes of attribute values respected.
        QChar quote;
        bool selfClosed = false;
        for (; i < n; ++i) {
            const QChar c = html[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                selfClosed = i > 0 && html[i - 1] == u'/';
                ++i;
                break;
            }
        }
        if (closing) {
            // An end tag closes what it names, never across a table opened since: a
            // stray "</td>" inside a nested table leaves that table open.
            const qsizetype at = stack.lastIndexOf(name);
            const qsizetype table = stack.lastIndexOf(QStringLiteral("table"));
            if (at >= 0 && (name == u"table" || table < at))
                truncate(at);
            continue;
        }
        if (selfClosed || IsVoid(name))
            continue;
        // End tags HTML lets out: the next cell, row or item closes the one before.
        if (name == u"td" || name == u"th") {
            const qsizetype at = LastOf(stack, {u"tr", u"tbody", u"thead", u"tfoot", u"table"});
            if (at >= 0)
                truncate(at + 1);
        } else if (name == u"tr") {
            const qsizetype at = LastOf(stack, {u"tbody", u"thead", u"tfoot", u"table"});
            if (at >= 0)
                truncate(at + 1);
        } else if (name == u"tbody" || name == u"thead" || name == u"tfoot") {
            const qsizetype at = LastOf(stack, {u"table"});
            if (at >= 0)
                truncate(at + 1);
        } else if (name == u"li") {
            const qsizetype at = LastOf(stack, {u"ul", u"ol"});
            if (at >= 0)
                truncate(at + 1);
        } else if (name == u"dt" || name == u"dd") {
            const qsizetype at = LastOf(stack, {u"dl"});
            if (at >= 0)
                truncate(at + 1);
        } else if (name == u"option") {
            const qsizetype at = LastOf(stack, {u"select"});
            if (at >= 0)
                truncate(at + 1);
        }
        // A paragraph ends where a block starts, and where another paragraph starts.
        static const QStringList kBlocks = {QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("table"),
            QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("dl"), QStringLiteral("h1"),
            QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"),
            QStringLiteral("h6"), QStringLiteral("pre"), QStringLiteral("blockquote"), QStringLiteral("hr")};
        if (kBlocks.contains(name)) {
            const qsizetype paragraph = stack.lastIndexOf(QStringLiteral("p"));
            const qsizetype container = LastOf(stack, {u"td", u"th", u"li", u"div", u"blockquote", u"body"});
            if (paragraph >= 0 && paragraph > container)
                truncate(paragraph);
        }
        stack.append(name);
        if (name == u"table")
            ++tables;
        deepest.elements = std::max(deepest.elements, int(std::min<qsizetype>(stack.size(), INT_MAX)));
        deepest.tables = std::max(deepest.tables, tables);
    }
    return deepest;
}

namespace {

[[noreturn]] void RefuseNesting(const HtmlNesting& nesting, const QString& templatePath)
{
    const QString what
        = templatePath.isEmpty() ? QStringLiteral("Отчёт") : QStringLiteral("Шаблон отчёта \"%1\"").arg(templatePath);
    const QString depth = nesting.tables > kReportMaxTableNesting
        ? QStringLiteral("таблицы вложены друг в друга %1 раз, допустимо не больше %2")
              .arg(nesting.tables)
              .arg(kReportMaxTableNesting)
        : QStringLiteral("элементы вложены друг в друга %1 раз, допустимо не больше %2")
              .arg(nesting.elements)
              .arg(kReportMaxNesting);
    throw ReportTemplateError(
        QStringLiteral("%1 не выводится: %2. Уберите лишнюю вложенность из шаблона или удалите его "
                       "копию из своей папки Base, чтобы программа взяла шаблон из поставки.")
            .arg(what, depth));
}

// The deepest nesting of tables in a parsed document, walked without recursion. Every
// frame counts: the parser makes a table without cells a plain frame, laid out alike.
int TableNesting(QTextFrame* root)
{
    int deepest = 0;
    std::vector<std::pair<QTextFrame*, int>> open {{root, 0}};
    while (!open.empty()) {
        const auto [frame, tables] = open.back();
        open.pop_back();
        deepest = std::max(deepest, tables);
        for (QTextFrame* child : frame->childFrames())
            open.emplace_back(child, tables + 1);
    }
    return deepest;
}

} // namespace

void CheckReportNesting(QStringView html, const QString& templatePath)
{
    const HtmlNesting nesting = MeasureHtmlNesting(html);
    if (nesting.tables > kReportMaxTableNesting || nesting.elements > kReportMaxNesting)
        RefuseNesting(nesting, templatePath);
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
    document->setHtml(html);
    // Parsing lays nothing out; the layout's time doubles with each table in a table.
    const int tables = TableNesting(document->rootFrame());
    if (tables > kReportMaxTableNesting)
        RefuseNesting({0, tables}, templatePath);
    return document;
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

namespace {

[[noreturn]] void ThrowWriteError(const QString& path, const QString& reason)
{
    throw Exception(QStringLiteral("Не удалось сохранить отчёт в файл \"%1\": %2").arg(path, reason));
}

} // namespace

namespace {

// The writers close the device they were given, which a QSaveFile does not allow: they
// write into memory, and the file is replaced with the whole result at once.
void SaveBytes(const QString& path, const QByteArray& bytes)
{
    try {
        SaveFileAtomically(path, bytes);
    } catch (const SaveError& error) {
        ThrowWriteError(path, error.Reason() + QLatin1Char('.') + error.KeptNote());
    }
}

} // namespace

void PrintReport(const ReportDocument& document, QPagedPaintDevice* device)
{
    // A document without a page size would be printed with 2 cm margins and page numbers
    // of Qt's own choosing; a copy laid out on pages of the printable area is printed as
    // it is, scaled from screen to device resolution. The copy's parent is the report, so
    // its images still come through the report's restricted loader.
    LayOutReportPages(document, device->pageLayout().paintRect(QPageLayout::Inch).size())->print(device);
}

std::unique_ptr<QTextDocument> LayOutReportPages(const ReportDocument& document, const QSizeF& areaInch)
{
    std::unique_ptr<QTextDocument> copy(document.clone(const_cast<ReportDocument*>(&document)));
    const qreal dpi = LayoutDpi();
    copy->setDocumentMargin(0);
    copy->setPageSize(QSizeF(areaInch.width() * dpi, areaInch.height() * dpi));
    return copy;
}

void ExportReportPdf(const ReportDocument& document, const QString& path)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(document.Title());
        writer.setCreator(document.Author());
        PrintReport(document, &writer);
    }
    if (bytes.isEmpty())
        ThrowWriteError(path, QStringLiteral("документ PDF не создан"));
    SaveBytes(path, bytes);
}

void ExportReportOdt(const ReportDocument& document, const QString& path)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, "odf");
        if (!writer.write(&document))
            ThrowWriteError(path, QStringLiteral("документ OpenDocument не создан"));
    }
    SaveBytes(path, bytes);
}

ReportExportFormat ReportExportFormatFor(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("odt"), Qt::CaseInsensitive) == 0)
        return ReportExportFormat::Odt;
    return ReportExportFormat::Pdf;
}

void ExportReport(const ReportDocument& document, const QString& path)
{
    if (ReportExportFormatFor(path) == ReportExportFormat::Odt)
        ExportReportOdt(document, path);
    else
        ExportReportPdf(document, path);
}

} // namespace zorvan
