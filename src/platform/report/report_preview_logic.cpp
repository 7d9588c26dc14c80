#include "platform/report/report_preview_logic.h"

#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/user_interaction.h"

namespace zorvan {

ReportPreviewLogic::ReportPreviewLogic(std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs)
    : m_document(std::move(document))
    , m_dialogs(dialogs)
{
    if (!m_document)
        throw Exception(QStringLiteral("Нет отчёта для просмотра."));
}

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
    request.filter = pdf ? QStringLiteral("Документ PDF|*.pdf") : QStringLiteral("Текст OpenDocument|*.odt");
    request.defaultSuffix = pdf ? QStringLiteral("pdf") : QStringLiteral("odt");
    request.folder = m_exportFolder.isEmpty() ? Folder(FolderKind::Documents) : m_exportFolder;

    QString name = m_document->Title().trimmed();
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*')
            || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char('|') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QStringLiteral("Отчёт");
    request.proposedName = name + QLatin1Char('.') + request.defaultSuffix;
    return request;
}

bool ReportPreviewLogic::Export(ReportExportFormat format)
{
    QString path = m_dialogs.SaveFileName(ExportRequest(format));
    if (path.isEmpty())
        return false;
    try {
        if (format == ReportExportFormat::Odt)
            ExportReportOdt(*m_document, path);
        else
            ExportReportPdf(*m_document, path);
    } catch (const Exception& error) {
        UserInteraction().MessageBox(
            QStringLiteral("Экспорт отчёта"), error.message(), MessageKind::Error, {MessageAnswer::Ok});
        return false;
    }
    return true;
}

} // namespace zorvan
