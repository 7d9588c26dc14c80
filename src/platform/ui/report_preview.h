#pragma once
// The print preview of a rendered report: pages as they will print, the printer
// dialog, and export to PDF or ODT from the preview's toolbar.

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

#include "platform/report/report_preview_logic.h"

class QProgressDialog;

namespace zorvan {

class ReportPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // Takes the report; `dialogs` asks for export file names and must outlive the window.
    ReportPreviewDialog(std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs, QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    ReportPreviewLogic& Logic() { return m_logic; }

    // Gives the preview most of the screen its parent is on (a window manager may not
    // honour "maximised") and shows the pages fitted to its width.
    void PlaceOver(QWidget* parent);

private:
    void PaintPages(QPrinter* printer);

    ReportPreviewLogic m_logic;
};

// Shows the report modally in the preview (the caller's window stays blocked until the
// preview is closed).
// `exportFolder`: where PDF and ODT exports are offered (the documents folder when empty).
void ShowReportPreview(std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs, QWidget* parent = nullptr,
    const QString& exportFolder = QString());

// A progress window for a long report: the returned callback shows the rows rendered so
// far (after half a second) and says stop when the user presses "Отмена". The window
// lives as long as this object.
class ReportProgressWindow {
public:
    explicit ReportProgressWindow(QWidget* parent = nullptr);
    ~ReportProgressWindow();
    ReportProgress Callback();

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace zorvan
