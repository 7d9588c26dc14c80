#include "platform/ui/report_preview.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMarginsF>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <memory>

#include "platform/ui/report_object_editors.h"
#include "platform/ui/widget_file_dialogs.h"

namespace zorvan {

ReportPreviewDialog::ReportPreviewDialog(
    std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs, QWidget* parent)
    : QPrintPreviewDialog(parent)
    , m_logic(std::move(document), dialogs)
{
    Prepare();
}

ReportPreviewDialog::ReportPreviewDialog(
    std::unique_ptr<ReportDocument> document, std::unique_ptr<IFileDialogs> dialogs, QWidget* parent)
    : QPrintPreviewDialog(parent)
    , m_logic(std::move(document), dialogs ? std::move(dialogs) : std::make_unique<WidgetFileDialogs>(this))
{
    Prepare();
}

void ReportPreviewDialog::Prepare()
{
    // The dialog's own printer, set up for the report: A4, margins, the title.
    QPrinter* base = printer();
    base->setPageLayout(ReportPageLayout());
    base->setDocName(m_logic.Document().Title());
    base->setCreator(m_logic.Document().Author());

    setWindowTitle(m_logic.WindowTitle());
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreviewDialog::PaintPages);

    if (auto* toolbar = findChild<QToolBar*>()) {
        toolbar->addSeparator();
        QAction* pdf = toolbar->addAction(QStringLiteral("PDF"));
        pdf->setToolTip(QStringLiteral("Экспорт отчёта в PDF"));
        connect(pdf, &QAction::triggered, this, [this] {
            // A long report takes seconds to write: a progress window, from when the
            // file is chosen, with "Отмена".
            m_logic.Export(ReportExportFormat::Pdf, [this]() -> ReportLayoutProgress {
                auto window = std::make_shared<ReportProgressWindow>(this);
                ReportLayoutProgress callback = window->ExportCallback();
                return [window, callback](int percent) { return callback(percent); };
            });
        });
        QAction* odt = toolbar->addAction(QStringLiteral("ODT"));
        odt->setToolTip(QStringLiteral("Экспорт отчёта в ODT (OpenDocument)"));
        connect(odt, &QAction::triggered, this, [this] { m_logic.Export(ReportExportFormat::Odt); });
    }
    if (QGraphicsView* view = PageView())
        view->viewport()->installEventFilter(this);
    if (auto* pages = findChild<QPrintPreviewWidget*>())
        connect(pages, &QPrintPreviewWidget::previewChanged, this, &ReportPreviewDialog::AttachPages);
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

namespace {

// The text of a page of the preview: the preview's own page holds only the paper, and
// this item on it paints the report's page when it comes into sight, kept as a picture
// of the screen until the zoom changes. A long report shows at once and is painted
// again after an edit only where it is seen.
class ReportPageItem : public QGraphicsItem {
public:
    ReportPageItem(ReportPreviewLogic& logic, const QPrinter& printer, int page, QGraphicsItem* paper)
        : QGraphicsItem(paper)
        , m_logic(logic)
        , m_page(page)
        , m_areaInch(printer.pageLayout().paintRect(QPageLayout::Inch).size())
        , m_area(printer.pageLayout().paintRectPixels(printer.resolution()))
    {
        setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    }

    QRectF boundingRect() const override { return m_area; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->save();
        painter->setClipRect(m_area, Qt::IntersectClip);
        painter->translate(m_area.topLeft());
        m_logic.PaintPage(painter, m_areaInch, m_page, m_area.size());
        painter->restore();
    }

private:
    ReportPreviewLogic& m_logic;
    int m_page;
    QSizeF m_areaInch;
    QRectF m_area;
};

} // namespace

void ReportPreviewDialog::PaintPages(QPrinter* printer)
{
    // Printing paints every page; the preview's pages take only their number here and
    // are painted by their items (AttachPages) when seen. The preview records what is
    // painted on its printer as pictures, which printing never does.
    QPaintEngine* engine = printer->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Picture) {
        m_logic.Print(printer);
        return;
    }
    QPainter painter(printer);
    const int count = m_logic.PageCount(printer->pageLayout().paintRect(QPageLayout::Inch).size());
    for (int page = 1; page < count; ++page)
        printer->newPage();
}

QList<QGraphicsItem*> ReportPreviewDialog::Papers() const
{
    // The view holds one item per page, added in page order; what is painted on a page
    // is a child of it.
    QList<QGraphicsItem*> papers;
    QGraphicsView* view = PageView();
    if (!view || !view->scene())
        return papers;
    for (QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder))
        if (!item->parentItem())
            papers.push_back(item);
    return papers;
}

void ReportPreviewDialog::AttachPages()
{
    const QList<QGraphicsItem*> papers = Papers();
    for (int page = 0; page < papers.size(); ++page) {
        const QList<QGraphicsItem*> children = papers[page]->childItems();
        const bool attached = std::any_of(children.begin(), children.end(),
            [](QGraphicsItem* child) { return dynamic_cast<ReportPageItem*>(child) != nullptr; });
        if (!attached)
            new ReportPageItem(m_logic, *printer(), page, papers[page]);
    }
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

QGraphicsView* ReportPreviewDialog::PageView() const
{
    auto* pages = findChild<QPrintPreviewWidget*>();
    return pages ? pages->findChild<QGraphicsView*>() : nullptr;
}

bool ReportPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QGraphicsView* view = PageView();
        if (view && watched == view->viewport() && mouse->button() == Qt::LeftButton) {
            EditAt(mouse->position().toPoint());
            return true;
        }
    }
    return QPrintPreviewDialog::eventFilter(watched, event);
}

bool ReportPreviewDialog::EditAt(const QPoint& viewportPoint)
{
    QGraphicsView* view = PageView();
    if (!view || !view->scene())
        return false;
    QGraphicsItem* item = view->itemAt(viewportPoint);
    if (!item)
        return false;
    // The page under the text painted on it.
    item = item->topLevelItem();
    const int page = static_cast<int>(Papers().indexOf(item));
    if (page < 0)
        return false;
    // An item shows its page at the printer's resolution, the paper's corner at its
    // origin and the printed picture from the printable area's corner.
    QPrinter* paper = printer();
    const int resolution = paper->resolution();
    if (resolution <= 0)
        return false;
    const QPageLayout layout = paper->pageLayout();
    const QPointF local = item->mapFromScene(view->mapToScene(viewportPoint));
    const QPointF pointInch = (local - QPointF(layout.paintRectPixels(resolution).topLeft())) / resolution;
    const ReportPreviewLogic::EditTarget target
        = m_logic.EditTargetAt(layout.paintRect(QPageLayout::Inch).size(), page, pointInch);
    bool changed = false;
    switch (target.kind) {
    case ReportPreviewLogic::EditTarget::Kind::None: return false;
    case ReportPreviewLogic::EditTarget::Kind::Text:
        changed = m_logic.EditTextAt(target.position, [this](const QString& present) { return AskText(present); });
        break;
    case ReportPreviewLogic::EditTarget::Kind::Picture:
        changed = m_logic.EditPictureAt(target.position, [this](const QImage& present) -> std::optional<QImage> {
            ReportPictureEditor editor(present, m_logic.Dialogs(), ReportPreviewLogic::PictureFolder(), this);
            if (editor.exec() != QDialog::Accepted)
                return std::nullopt;
            return editor.Logic().Picture();
        });
        break;
    case ReportPreviewLogic::EditTarget::Kind::RichText:
        changed = m_logic.EditRichTextAt(target.position, [this](const QString& present) -> std::optional<QString> {
            ReportRichTextEditor editor(present, m_logic.Document().defaultFont(), this);
            if (editor.exec() != QDialog::Accepted)
                return std::nullopt;
            return editor.Logic().Text();
        });
        break;
    }
    if (!changed)
        return false;
    if (auto* pages = findChild<QPrintPreviewWidget*>())
        pages->updatePreview();
    return true;
}

std::optional<QString> ReportPreviewDialog::AskText(const QString& present)
{
    QInputDialog box(this);
    box.setWindowTitle(QStringLiteral("Редактирование"));
    box.setLabelText(QStringLiteral("Редактировать выделенную ячейку:"));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(present);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

bool ReportPreviewDialog::LayOutPages(QWidget* progressParent)
{
    ReportProgressWindow progress(progressParent);
    return m_logic.LayOut(printer()->pageLayout().paintRect(QPageLayout::Inch).size(), progress.LayoutCallback());
}

void ShowReportPreview(std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs, QWidget* parent)
{
    ReportPreviewDialog dialog(std::move(document), dialogs, parent);
    if (!dialog.LayOutPages(parent))
        return;
    dialog.PlaceOver(parent);
    dialog.exec();
}

void ReportPreviewDialog::accept()
{
    // Printed: nothing to do, the preview stays as it is.
}

ReportPreviewDialog* OpenReportPreview(
    std::unique_ptr<ReportDocument> document, QWidget* parent, std::unique_ptr<IFileDialogs> dialogs)
{
    auto* dialog = new ReportPreviewDialog(std::move(document), std::move(dialogs), parent);
    if (!dialog->LayOutPages(parent)) {
        delete dialog;
        return nullptr;
    }
    dialog->setModal(false);
    // However it ends (the close button, Esc), the window goes with the report.
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->PlaceOver(parent);
    dialog->show();
    return dialog;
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

ReportLayoutProgress ReportProgressWindow::ExportCallback()
{
    ReportLayoutProgress callback = LayoutCallback();
    m_dialog->setLabelText(QStringLiteral("Экспорт отчёта в PDF..."));
    return callback;
}

ReportLayoutProgress ReportProgressWindow::LayoutCallback()
{
    QProgressDialog* dialog = m_dialog.get();
    dialog->setRange(0, 100);
    dialog->setLabelText(QStringLiteral("Разметка страниц отчёта..."));
    // Nothing else of the program is used while the pages are laid out: a window left
    // open beside the one that asked (a passport window) could close it, and the report
    // with it, under the layout.
    dialog->setWindowModality(Qt::ApplicationModal);
    return [dialog](int percent) {
        dialog->setValue(percent);
        // Once shown, the window keeps the rest waiting; before that no input is taken.
        QCoreApplication::processEvents(
            dialog->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !dialog->wasCanceled();
    };
}

} // namespace zorvan
