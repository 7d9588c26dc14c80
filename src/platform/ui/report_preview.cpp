#include "platform/ui/report_preview.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMarginsF>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

#include "platform/ui/report_object_editors.h"
#include "platform/ui/widget_file_dialogs.h"
#include "platform/user_interaction.h"

namespace zorvan {

namespace {

// "Открытие отчёта...": the largest prepared reports take seconds to read; a progress
// window (no "Отмена": the reading is not split) keeps the program's windows painted and
// says what goes on. It is made at the first step and shows itself after half a second.
class ReadingProgress {
public:
    explicit ReadingProgress(QWidget* parent)
        : m_parent(parent)
    {
    }
    PreparedReportProgress Callback()
    {
        return [this](int permille) { Step(permille); };
    }

private:
    void Step(int permille)
    {
        // A report read at one go needs no window.
        if (!m_dialog && permille >= 1000)
            return;
        if (!m_dialog) {
            m_dialog
                = std::make_unique<QProgressDialog>(QStringLiteral("Открытие отчёта..."), QString(), 0, 1000, m_parent);
            m_dialog->setWindowTitle(QStringLiteral("Отчёт"));
            m_dialog->setWindowModality(Qt::WindowModal);
            m_dialog->setMinimumDuration(500);
        }
        m_dialog->setValue(permille);
    }

    QWidget* m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace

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

    AddCommands();
    if (QGraphicsView* view = PageView())
        view->viewport()->installEventFilter(this);
    if (auto* pages = findChild<QPrintPreviewWidget*>())
        connect(pages, &QPrintPreviewWidget::previewChanged, this, &ReportPreviewDialog::AttachPages);
}

ReportPreviewLogic::ExportProgress ReportPreviewDialog::ExportProgressWindow()
{
    // A long report takes seconds to write: a progress window, from when the file is
    // chosen, with "Отмена".
    return [this]() -> ReportLayoutProgress {
        auto window = std::make_shared<ReportProgressWindow>(this);
        ReportLayoutProgress callback = window->ExportCallback();
        return [window, callback](int percent) { return callback(percent); };
    };
}

void ReportPreviewDialog::AddCommands()
{
    auto* toolbar = findChild<QToolBar*>();
    auto* pages = findChild<QPrintPreviewWidget*>();
    if (!toolbar || !pages)
        return;
    toolbar->addSeparator();
    QAction* pdf = toolbar->addAction(QStringLiteral("PDF"));
    pdf->setToolTip(QStringLiteral("Экспорт отчёта в PDF"));
    connect(
        pdf, &QAction::triggered, this, [this] { m_logic.Export(ReportExportFormat::Pdf, ExportProgressWindow()); });
    QAction* odt = toolbar->addAction(QStringLiteral("ODT"));
    odt->setToolTip(QStringLiteral("Экспорт отчёта в ODT (OpenDocument)"));
    connect(odt, &QAction::triggered, this, [this] { m_logic.Export(ReportExportFormat::Odt); });

    toolbar->addSeparator();
    QAction* save = toolbar->addAction(QStringLiteral("Сохранить отчёт…"));
    save->setToolTip(QStringLiteral("Сохранить подготовленный отчёт с правками, чтобы открыть его позже"));
    connect(save, &QAction::triggered, this, [this] { SaveReport(); });
    QAction* open = toolbar->addAction(QStringLiteral("Открыть отчёт…"));
    open->setToolTip(QStringLiteral("Открыть сохранённый подготовленный отчёт"));
    connect(open, &QAction::triggered, this, [this] { OpenReport(); });

    toolbar->addSeparator();
    QAction* find = toolbar->addAction(QStringLiteral("Найти"));
    find->setToolTip(QStringLiteral("Найти текст в отчёте (Ctrl+F)"));
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, &ReportPreviewDialog::ShowFindBar);
    m_outlineAction = toolbar->addAction(QStringLiteral("Оглавление"));
    m_outlineAction->setToolTip(QStringLiteral("Показать или скрыть оглавление отчёта"));
    m_outlineAction->setCheckable(true);

    // F3 and Shift+F3 search again wherever the focus is in the window.
    auto* next = new QAction(this);
    next->setShortcut(QKeySequence(Qt::Key_F3));
    connect(next, &QAction::triggered, this, [this] { FindNext(true); });
    addAction(next);
    auto* previous = new QAction(this);
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(previous, &QAction::triggered, this, [this] { FindNext(false); });
    addAction(previous);

    // The find bar under the pages.
    m_findBar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_findBar);
    bar->setContentsMargins(6, 2, 6, 2);
    bar->addWidget(new QLabel(QStringLiteral("Найти:"), m_findBar));
    m_findText = new QLineEdit(m_findBar);
    m_findText->setClearButtonEnabled(true);
    m_findText->installEventFilter(this);
    bar->addWidget(m_findText, 1);
    auto* forward = new QPushButton(QStringLiteral("Далее"), m_findBar);
    forward->setToolTip(QStringLiteral("Следующее место (F3)"));
    auto* backward = new QPushButton(QStringLiteral("Назад"), m_findBar);
    backward->setToolTip(QStringLiteral("Предыдущее место (Shift+F3)"));
    forward->setAutoDefault(false);
    backward->setAutoDefault(false);
    bar->addWidget(forward);
    bar->addWidget(backward);
    m_findCase = new QCheckBox(QStringLiteral("С учётом регистра"), m_findBar);
    bar->addWidget(m_findCase);
    m_findStatus = new QLabel(m_findBar);
    m_findStatus->setTextFormat(Qt::PlainText);
    m_findStatus->setMinimumWidth(220);
    bar->addWidget(m_findStatus);
    auto* hide = new QToolButton(m_findBar);
    hide->setText(QStringLiteral("✕"));
    hide->setToolTip(QStringLiteral("Закрыть панель поиска (Esc)"));
    hide->setAutoRaise(true);
    bar->addWidget(hide);
    connect(forward, &QPushButton::clicked, this, [this] { FindNext(true); });
    connect(backward, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(m_findText, &QLineEdit::returnPressed, this, [this] { FindNext(true); });
    connect(m_findText, &QLineEdit::textEdited, this, [this] { m_findStatus->clear(); });
    connect(hide, &QToolButton::clicked, m_findBar, &QWidget::hide);
    m_findBar->hide();

    // The outline beside the pages.
    m_outline = new QTreeWidget(this);
    m_outline->setHeaderHidden(true);
    m_outline->setColumnCount(1);
    m_outline->setUniformRowHeights(true);
    m_outline->header()->setStretchLastSection(true);
    m_outline->hide();
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { GoToEntry(item); });
    connect(m_outline, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { GoToEntry(item); });
    connect(m_outlineAction, &QAction::toggled, m_outline, &QWidget::setVisible);

    // The toolkit's preview keeps its pages as the central widget of a main window inside
    // the dialog: they go into a splitter beside the outline, the find bar under them.
    if (auto* window = qobject_cast<QMainWindow*>(pages->parentWidget()); window && window->centralWidget() == pages) {
        window->takeCentralWidget();
        auto* central = new QWidget(window);
        auto* column = new QVBoxLayout(central);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* splitter = new QSplitter(Qt::Horizontal, central);
        splitter->setChildrenCollapsible(false);
        m_outline->setParent(splitter);
        splitter->addWidget(m_outline);
        splitter->addWidget(pages);
        splitter->setStretchFactor(0, 0);
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({260, 1000});
        column->addWidget(splitter, 1);
        m_findBar->setParent(central);
        column->addWidget(m_findBar);
        window->setCentralWidget(central);
        m_findBar->hide();
        m_outline->hide();
    }
    FillOutline();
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
    // No shape: the toolkit's preview takes every item it finds in sight for one of its
    // pages (its page counter reads a page number from each), so what is painted over a
    // page must never be found; a click finds the page itself.
    QPainterPath shape() const override { return {}; }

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
    // The pages were made again: the highlight goes on the new ones.
    ShowFound(false);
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
    if (watched == m_findText && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_findBar->hide();
        if (QGraphicsView* view = PageView())
            view->setFocus();
        return true;
    }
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
    FillOutline();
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

void ReportPreviewDialog::reject()
{
    if (!m_logic.ConfirmLeave(printer()->pageLayout(), ExportProgressWindow()))
        return;
    QPrintPreviewDialog::reject();
}

QSizeF ReportPreviewDialog::AreaInch() const
{
    return const_cast<ReportPreviewDialog*>(this)->printer()->pageLayout().paintRect(QPageLayout::Inch).size();
}

namespace {

// The highlight of the text found, over the page's text.
class FoundTextItem : public QGraphicsRectItem {
public:
    FoundTextItem(const QRectF& rect, QGraphicsItem* paper)
        : QGraphicsRectItem(rect, paper)
    {
        setPen(Qt::NoPen);
        setBrush(QColor(255, 200, 0, 110));
        setZValue(1);
    }
    enum { Type = UserType + 0x7A1 };
    int type() const override { return Type; }
    // Never found by the view, as the page's text (ReportPageItem).
    QPainterPath shape() const override { return {}; }
};

} // namespace

void ReportPreviewDialog::ShowFindBar()
{
    if (!m_findBar)
        return;
    m_findBar->show();
    m_findText->setFocus(Qt::ShortcutFocusReason);
    m_findText->selectAll();
}

bool ReportPreviewDialog::FindNext(bool forward)
{
    if (!m_findBar)
        return false;
    if (!m_findBar->isVisible() || m_findText->text().isEmpty()) {
        ShowFindBar();
        if (m_findText->text().isEmpty())
            return false;
    }
    const std::optional<ReportPreviewLogic::Found> found
        = m_logic.Find(m_findText->text(), forward, m_findCase->isChecked());
    QPalette palette = m_findStatus->palette();
    if (!found) {
        m_findStatus->setText(QStringLiteral("Не найдено"));
        palette.setColor(QPalette::WindowText, QColor(180, 0, 0));
    } else {
        m_findStatus->setText(!found->wrapped ? QString()
                : forward ? QStringLiteral("Поиск продолжен с начала отчёта")
                          : QStringLiteral("Поиск продолжен с конца отчёта"));
        palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    }
    m_findStatus->setPalette(palette);
    ShowFound(true);
    return found.has_value();
}

void ReportPreviewDialog::ShowFound(bool scroll)
{
    const QList<QGraphicsItem*> papers = Papers();
    for (QGraphicsItem* paper : papers)
        for (QGraphicsItem* child : paper->childItems())
            if (child->type() == FoundTextItem::Type)
                delete child;
    const std::optional<ReportPreviewLogic::Found> found = m_logic.LastFound();
    if (!found || papers.isEmpty())
        return;
    QPrinter* paper = printer();
    const int resolution = paper->resolution();
    const QPointF origin = paper->pageLayout().paintRectPixels(resolution).topLeft();
    QGraphicsItem* first = nullptr;
    int firstPage = -1;
    for (const auto& [page, rect] : m_logic.PageRectsOf(AreaInch(), found->position, found->length)) {
        if (page < 0 || page >= papers.size())
            continue;
        const QRectF onPaper(origin + rect.topLeft() * resolution, rect.size() * resolution);
        auto* item = new FoundTextItem(onPaper.adjusted(-2, -2, 2, 2), papers[page]);
        if (!first) {
            first = item;
            firstPage = page;
        }
    }
    if (!scroll || !first)
        return;
    if (auto* pages = findChild<QPrintPreviewWidget*>())
        pages->setCurrentPage(firstPage + 1);
    if (QGraphicsView* view = PageView())
        view->ensureVisible(first, 80, 80);
}

void ReportPreviewDialog::FillOutline()
{
    if (!m_outline)
        return;
    m_outline->clear();
    const std::vector<ReportOutlineEntry>& entries = m_logic.Outline();
    // Each entry under the last one of a lower level before it.
    std::vector<QTreeWidgetItem*> parents;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ReportOutlineEntry& entry = entries[i];
        while (!parents.empty() && parents.back()->data(0, Qt::UserRole + 1).toInt() >= entry.level)
            parents.pop_back();
        auto* item = parents.empty() ? new QTreeWidgetItem(m_outline) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.text);
        item->setToolTip(0, entry.text);
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        item->setData(0, Qt::UserRole + 1, entry.level);
        parents.push_back(item);
    }
    m_outline->expandToDepth(0);
    m_outlineAction->setEnabled(!entries.empty());
    if (entries.empty())
        m_outlineAction->setChecked(false);
}

void ReportPreviewDialog::GoToEntry(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const std::vector<ReportOutlineEntry>& entries = m_logic.Outline();
    const int index = item->data(0, Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return;
    const QSizeF area = AreaInch();
    const auto point = m_logic.PagePointOf(area, entries[static_cast<std::size_t>(index)].position);
    auto* pages = findChild<QPrintPreviewWidget*>();
    if (!point || !pages)
        return;
    pages->setCurrentPage(point->first + 1);
    // The heading at the top of the view, wherever it stands on its page.
    const QList<QGraphicsItem*> papers = Papers();
    QGraphicsView* view = PageView();
    if (view && point->first < papers.size()) {
        QPrinter* paper = printer();
        const int resolution = paper->resolution();
        const QPointF local
            = QPointF(paper->pageLayout().paintRectPixels(resolution).topLeft()) + point->second * resolution;
        const QPointF scene = papers[point->first]->mapToScene(local);
        view->ensureVisible(QRectF(scene.x(), scene.y() - 20, 1, view->viewport()->height() / 2.0), 0, 0);
    }
}

bool ReportPreviewDialog::SaveReport()
{
    return m_logic.SaveReport(printer()->pageLayout());
}

bool ReportPreviewDialog::OpenReport()
{
    if (!m_logic.ConfirmLeave(printer()->pageLayout(), ExportProgressWindow()))
        return false;
    ReadingProgress reading(this);
    std::optional<PreparedReportContent> content = m_logic.AskReport(reading.Callback());
    if (!content)
        return false;
    QPrinter* base = printer();
    base->setPageLayout(content->pageLayout);
    base->setDocName(content->document->Title());
    base->setCreator(content->document->Author());
    m_logic.Show(std::move(content->document));
    setWindowTitle(m_logic.WindowTitle());
    LayOutPages(this);
    if (m_findStatus)
        m_findStatus->clear();
    FillOutline();
    if (auto* pages = findChild<QPrintPreviewWidget*>())
        pages->updatePreview();
    return true;
}

ReportPreviewDialog* OpenPreparedReportPreview(const QString& path, QWidget* parent)
{
    PreparedReportContent content;
    try {
        ReadingProgress reading(parent);
        content = LoadPreparedReport(path, reading.Callback());
    } catch (const PreparedReportError& error) {
        UserInteraction().MessageBox(
            QStringLiteral("Открытие отчёта"), error.message(), MessageKind::Error, {MessageAnswer::Ok});
        return nullptr;
    }
    auto* dialog = new ReportPreviewDialog(std::move(content.document), nullptr, parent);
    dialog->printer()->setPageLayout(content.pageLayout);
    if (!dialog->LayOutPages(parent)) {
        delete dialog;
        return nullptr;
    }
    dialog->setModal(false);
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->PlaceOver(parent);
    dialog->show();
    return dialog;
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
