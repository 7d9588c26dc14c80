// The report written to PDF or OpenDocument text, the file replaced only when the whole
// export succeeded.
#include "platform/report/report_document.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <memory>

#include "platform/atomic_save.h"
#include "platform/report/report_document_internal.h"

namespace zorvan {

using namespace report_internal;

namespace {

[[noreturn]] void ThrowWriteError(const QString& path, const QString& reason)
{
    throw Exception(QStringLiteral("Не удалось сохранить отчёт в файл \"%1\": %2").arg(path, reason));
}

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

bool WritePdf(const ReportDocument& document, const ReportPages* pages, const QString& path,
    const std::function<bool(int percent)>& progress = {})
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(ReportPageLayout());
        writer.setTitle(document.Title());
        writer.setCreator(document.Author());
        if (pages && pages->AreaInch() == writer.pageLayout().paintRect(QPageLayout::Inch).size()) {
            if (!pages->Print(&writer, progress))
                return false;
        } else {
            PrintReport(document, &writer);
        }
    }
    if (bytes.isEmpty())
        ThrowWriteError(path, QStringLiteral("документ PDF не создан"));
    SaveBytes(path, bytes);
    return true;
}

} // namespace

void ExportReportPdf(const ReportDocument& document, const QString& path)
{
    WritePdf(document, nullptr, path);
}

bool ExportReportPdf(const ReportDocument& document, const ReportPages& pages, const QString& path,
    const std::function<bool(int percent)>& progress)
{
    return WritePdf(document, &pages, path, progress);
}

void ExportReportOdt(const ReportDocument& document, const QString& path)
{
    // The tables whose grid the pages paint go into the file with their borders, on a
    // copy whose images come through the report's restricted loader.
    std::unique_ptr<QTextDocument> copy;
    const auto ownGrid = [](QTextFrame* frame) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        return table && table->format().boolProperty(kOwnGrid);
    };
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    if (std::any_of(frames.begin(), frames.end(), ownGrid)) {
        copy.reset(document.clone(const_cast<ReportDocument*>(&document)));
        GiveBordersBack(*copy);
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, "odf");
        if (!writer.write(copy ? copy.get() : &document))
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
