#pragma once
// What the report preview window does besides showing pages: its caption and the export
// of the shown report to PDF or ODT. Widget-free, so tests drive it with scripted file
// dialogs; the window (platform/ui/report_preview.h) only forwards its buttons here.

#include <QString>

#include <memory>

#include "platform/file_dialogs.h"
#include "platform/report/report_document.h"

namespace zorvan {

class ReportPreviewLogic {
public:
    // `dialogs` must outlive the logic.
    ReportPreviewLogic(std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs);

    ReportDocument& Document() { return *m_document; }
    const ReportDocument& Document() const { return *m_document; }

    // "Просмотр отчёта: <title>", or "Просмотр отчёта" for a report without a title.
    QString WindowTitle() const;

    // The save dialog offered for an export: filter, suffix, the documents folder and a
    // file name made from the title (characters a file name cannot hold become "_").
    FileDialogRequest ExportRequest(ReportExportFormat format) const;
    // The folder exports are offered in (the project's); empty: the documents folder.
    void SetExportFolder(const QString& folder) { m_exportFolder = folder; }

    // Asks for a file name and writes the report there. False when the user cancelled or
    // the file could not be written (then the user is told why through UserInteraction()).
    bool Export(ReportExportFormat format);

private:
    std::unique_ptr<ReportDocument> m_document;
    IFileDialogs& m_dialogs;
    QString m_exportFolder;
};

} // namespace zorvan
