#include "platform/ui/report_preview.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

namespace zorvan {

ReportPreviewDialog::ReportPreviewDialog(
    std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs, QWidget* parent)
    : QPrintPreviewDialog(parent)
    , m_logic(std::move(document), dialogs)
{
    // The dialog's own printer, set up for the report: A4, margins, the title.
    QPrinter* base = printer();
    base->setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    base->setDocName(m_logic.Document().Title());
    base->setCreator(m_logic.Document().Author());

    setWindowTitle(m_logic.WindowTitle());
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreviewDialog::PaintPages);

    if (auto* toolbar = findChild<QToolBar*>()) {
        toolbar->addSeparator();
        QAction* pdf = toolbar->addAction(QStringLiteral("PDF"));
        pdf->setToolTip(QStringLiteral("Экспорт отчёта в PDF"));
        connect(pdf, &QAction::triggered, this, [this] { m_logic.Export(ReportExportFormat::Pdf); });
        QAction* odt = toolbar->addAction(QStringLiteral("ODT"));
        odt->setToolTip(QStringLiteral("Экспорт отчёта в ODT (OpenDocument)"));
        connect(odt, &QAction::triggered, this, [this] { m_logic.Export(ReportExportFormat::Odt); });
    }
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::PaintPages(QPrinter* printer)
{
    PrintReport(m_logic.Document(), printer);
}

void ReportPreviewDialog::PlaceOver(QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 900);
    const QSize size(area.width() * 9 / 10, area.height() * 9 / 10);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
    if (auto* view = findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
}

void ShowReportPreview(
    std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs, QWidget* parent, const QString& exportFolder)
{
    ReportPreviewDialog dialog(std::move(document), dialogs, parent);
    dialog.Logic().SetExportFolder(exportFolder);
    dialog.PlaceOver(parent);
    dialog.exec();
}

ReportProgressWindow::ReportProgressWindow(QWidget* parent)
    : m_dialog(std::make_unique<QProgressDialog>(
        QStringLiteral("Подготовка отчёта..."), QStringLiteral("Отмена"), 0, 0, parent))
{
    m_dialog->setWindowTitle(QStringLiteral("Отчёт"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(500);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
}

ReportProgressWindow::~ReportProgressWindow() = default;

ReportProgress ReportProgressWindow::Callback()
{
    QProgressDialog* dialog = m_dialog.get();
    return [dialog](int rowsDone) {
        // The count of rows is not known beforehand: a busy bar with the rows so far.
        // Repainting for every row would cost more than the rows themselves.
        if (rowsDone % 20 == 0) {
            dialog->setLabelText(QStringLiteral("Подготовка отчёта... строк: %1").arg(rowsDone));
            dialog->setValue(0);
            QCoreApplication::processEvents();
        }
        return !dialog->wasCanceled();
    };
}

} // namespace zorvan
