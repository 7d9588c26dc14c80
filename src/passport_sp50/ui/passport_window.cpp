/*
 * Builds and drives the passport window: grids over m_grids on stacked pages, a tab set for the
 * protocol, and a side panel of commands that switch pages, print, reload or close. Values travel
 * from the record into m_grids, then through one model per grid into its view. Corrections stay in
 * m_grids until LoadGridToData writes them back, either for the closing command or as a callback
 * handed to the report run. The views and models are kept in lists indexed by grid id, so both
 * lists have to follow the numbering of TEnPaspGrids.
 */
#include "passport_sp50/ui/passport_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "model/paths.h"
#include "passport_sp50/passport_catalogues.h"
#include "passport_sp50/passport_factory.h"
#include "passport_sp50/passport_reports.h"
#include "passport_sp50/ui/grid_delegate.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/html_delegate.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/window_geometry.h"
#include "platform/user_interaction.h"

using namespace Qt::StringLiterals;
using TEditor = TEnPaspGrid::TEditor;

namespace {

// The constructor restores the geometry under this key and closeEvent saves it under the same one;
// a changed key would lose the users' saved position.
const QString kGeometryName = u"frmEnPasp"_s;
const QString kTitle = u"Энегропаспорт"_s;

// The value cells' editors by their kind, with the cell's bounds.
class TEnPaspGridDelegate : public TPassportGridDelegate<TEnPaspGridModel> {
public:
    using TPassportGridDelegate::TPassportGridDelegate;

    // The model names the editor kind of each cell through EditorRole, so the choice here depends
    // on the cell and not on its column. Memo and None cells end in the HTML delegate's own
    // editor.
    QWidget* createEditor(
        QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        using M = TEnPaspGridModel;
        switch (static_cast<TEditor>(aIndex.data(M::EditorRole).toInt())) {
        case TEditor::List: {
            auto* box = new QComboBox(aParent);
            box->addItems(aIndex.data(M::ItemsRole).toStringList());
            return box;
        }
        case TEditor::Date: {
            auto* edit = new QDateTimeEdit(aParent);
            edit->setCalendarPopup(true);
            // The same short locale format is used by setEditorData to parse the cell's text and
            // by SetOtherModelData to write it, so the three places have to change together.
            edit->setDisplayFormat(QLocale().dateTimeFormat(QLocale::ShortFormat));
            return edit;
        }
        case TEditor::Whole:
        case TEditor::Real:
            // Whole and Real share one editor; what separates them is the number of decimals, the
            // bounds and the step that the model supplies for the cell.
            return new TDecimalSpinBox(aIndex.data(M::MinimumRole).toDouble(), aIndex.data(M::MaximumRole).toDouble(),
                aIndex.data(M::DecimalsRole).toInt(), aIndex.data(M::StepRole).toDouble(), aParent);
        case TEditor::Memo:
        case TEditor::None: break;
        }
        return THtmlItemDelegate::createEditor(aParent, aOption, aIndex);
    }

    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        const QString text = aIndex.data(Qt::EditRole).toString();
        if (auto* box = qobject_cast<QComboBox*>(aEditor)) {
            // An exact, case-sensitive match is tried first, and IndexOfListItem only when that
            // fails. An index of -1 leaves the box with nothing selected.
            int found = box->findText(text);
            if (found < 0)
                found = IndexOfListItem(aIndex.data(TEnPaspGridModel::ItemsRole).toStringList(), text);
            box->setCurrentIndex(found);
        } else if (auto* edit = qobject_cast<QDateTimeEdit*>(aEditor)) {
            edit->setDateTime(QLocale().toDateTime(text, QLocale::ShortFormat));
        } else if (auto* spin = qobject_cast<TDecimalSpinBox*>(aEditor)) {
            // Text that is not a number leaves the spin box at its initial value.
            if (const std::optional<double> value = zorvan::ParseFloat(text))
                spin->setValue(*value);
        } else {
            THtmlItemDelegate::setEditorData(aEditor, aIndex);
        }
    }

    // Turns the editor's value back into cell text and hands it to Commit. An editor of a kind not
    // handled here, such as a combo box, returns before Commit and changes nothing.
    void SetOtherModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        QString text;
        if (auto* edit = qobject_cast<QDateTimeEdit*>(aEditor)) {
            text = QLocale().toString(edit->dateTime(), QLocale::ShortFormat);
        } else if (auto* spin = qobject_cast<TDecimalSpinBox*>(aEditor)) {
            // The mask asks for at least one digit before the separator and at most ten after it,
            // without trailing zeros: a half is written with one decimal, a whole number with
            // none.
            text = zorvan::FormatFloat(u"0.##########"_s, spin->value());
        } else if (auto* line = qobject_cast<QLineEdit*>(aEditor)) {
            text = line->text();
        } else {
            return;
        }
        Commit(aEditor, aModel, aIndex, text);
    }
};

// The protocol text with a context menu of its own words.
QPlainTextEdit* ProtocolEditor(const QStringList& aLines, QWidget* aParent)
{
    auto* edit = new QPlainTextEdit(aParent);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A protocol entry may itself hold several lines with Windows line ends. Entries "a\r\nb" and
    // "c" are joined and then reduced to "a\nb\nc", so the text has one kind of line end.
    edit->setPlainText(aLines.join(u'\n').replace(u"\r\n"_s, u"\n"_s));
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew at each request, so undo and redo are enabled by the document's state
    // at that moment. It can live on the stack because exec returns only after the menu has
    // closed.
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [edit](const QPoint& aAt) {
        QMenu menu(edit);
        menu.addAction(u"Отменить"_s, edit, &QPlainTextEdit::undo)->setEnabled(edit->document()->isUndoAvailable());
        menu.addAction(u"Вернуть"_s, edit, &QPlainTextEdit::redo)->setEnabled(edit->document()->isRedoAvailable());
        menu.addSeparator();
        menu.addAction(u"Копировать"_s, edit, &QPlainTextEdit::copy);
        menu.addAction(u"Вырезать"_s, edit, &QPlainTextEdit::cut);
        menu.addAction(u"Вставить"_s, edit, &QPlainTextEdit::paste);
        // The cursor is a copy, but it edits the same document, so the selection really goes;
        // without a selection nothing happens.
        menu.addAction(u"Удалить"_s, edit, [edit] { edit->textCursor().removeSelectedText(); });
        menu.addSeparator();
        menu.addAction(u"Выбрать все"_s, edit, &QPlainTextEdit::selectAll);
        menu.exec(edit->mapToGlobal(aAt));
    });
    return edit;
}

} // namespace

TfrmEnPasp::TfrmEnPasp(QWidget* aOwner, const QString& aBaseFolder)
    : QWidget(aOwner, Qt::Window)
    , fPath(aBaseFolder)
{
    if (!fPath.isEmpty() && !fPath.endsWith(u'/') && !fPath.endsWith(u'\\'))
        fPath += u'/';
    // Closing deletes the object, so the window must be created with new, and a pointer kept by a
    // caller is invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Энергопаспорт"_s);
    resize(1003, 630);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* band = new QFrame(this);
    band->setFixedHeight(50);
    band->setAutoFillBackground(true);
    band->setStyleSheet(u"background-color: #2b579a;"_s);
    auto* bandLayout = new QHBoxLayout(band);
    auto* menuButton = new QToolButton(band);
    menuButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarUnshadeButton));
    menuButton->setToolTip(u"Панель команд"_s);
    menuButton->setAutoRaise(true);
    m_title = new QLabel(kTitle, band);
    m_title->setStyleSheet(u"color: white; font-family: 'Segoe UI'; font-size: 16pt; font-weight: bold;"_s);
    bandLayout->addWidget(menuButton);
    bandLayout->addWidget(m_title, 1);
    // Appendix D at a click, the further appendices from its menu; the items share one
    // handler and tell themselves apart by their tag.
    m_appendix = new QToolButton(band);
    m_appendix->setObjectName(u"btnAppendix"_s);
    m_appendix->setText(u"Приложение Д СП"_s);
    m_appendix->setToolTip(u"Предварительный просмотр Приложения Д СП"_s);
    m_appendix->setPopupMode(QToolButton::MenuButtonPopup);
    m_appendix->setStyleSheet(u"color: white;"_s);
    m_appendixMenu = new QMenu(m_appendix);
    // The tag doubles as the appendix number in the caption: tag 1 gives the title page, tag 2
    // gives "Приложение 2", and so on up to 24.
    for (int tag = 1; tag <= 24; ++tag) {
        QAction* item = m_appendixMenu->addAction(tag == 1 ? u"Титульный лист"_s : u"Приложение %1"_s.arg(tag));
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, item] {
            const zorvan::DialogOwnerScope owner(this);
            AppendixItemClick(item->data().toInt());
        });
    }
    m_appendix->setMenu(m_appendixMenu);
    connect(m_appendix, &QToolButton::clicked, this, [this] {
        const zorvan::DialogOwnerScope owner(this);
        PrintReport(kEnPaspAppendixDReport);
    });
    bandLayout->addWidget(m_appendix);
    root->addWidget(band);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    root->addLayout(body, 1);
    m_panel = new QFrame(this);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    body->addWidget(m_panel);
    m_pages = new QStackedWidget(this);
    body->addWidget(m_pages, 1);

    // The grids.
    auto* delegate = new TEnPaspGridDelegate(this);
    // Column titles ("Обозначение параметра") are longer than their columns: they wrap
    // between words and their rows grow to show them whole.
    delegate->SetWordWrap(true);
    // The position in m_views and m_models must equal the grid id. ApplyLayout looks the view up
    // by that id, so it can run only after the view has been appended.
    for (int id = 0; id < TEnPaspGrids::kGridCount; ++id) {
        auto* view = new QTableView(this);
        view->setObjectName(m_grids.Grid(id).name);
        auto* model = new TEnPaspGridModel(m_grids.Grid(id), view);
        view->setModel(model);
        view->setItemDelegate(delegate);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        // A text edited over several lines takes the height it needs.
        connect(model, &QAbstractItemModel::dataChanged, view, [view] { view->resizeRowsToContents(); });
        // A wider or narrower column wraps its texts anew.
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, view, [view] { view->resizeRowsToContents(); });
        m_views << view;
        m_models << model;
        ApplyLayout(id);
    }
    // Makes one page out of grids that already exist. A single grid becomes the page itself, while
    // several are stacked in a vertical splitter so that the user can share the height between
    // them. The views move from the window to their new parent here.
    const auto page = [&](const char* aName, QList<int> aGrids) {
        QWidget* widget = nullptr;
        if (aGrids.size() == 1) {
            widget = m_views[aGrids[0]];
        } else {
            auto* splitter = new QSplitter(Qt::Vertical);
            for (const int id : aGrids)
                splitter->addWidget(m_views[id]);
            widget = splitter;
        }
        widget->setProperty("page", QString::fromLatin1(aName));
        m_pages->addWidget(widget);
        return widget;
    };
    // This page is kept as a member because it is the start page and the one shown after a reload.
    // The other grid pages are needed only by their own commands, which capture the pointer.
    m_tsOD = page("tsOD", {TEnPaspGrids::grdObshDan, TEnPaspGrids::grdRasUsl});
    QWidget* tsPokGeom = page("tsPokGeom", {TEnPaspGrids::grdGeomPokaz});
    QWidget* tsPokTepl = page("tsPokTepl", {TEnPaspGrids::grdPokTepl, TEnPaspGrids::grdPokazVspom});
    QWidget* tsUdelHar = page("tsUdelHar", {TEnPaspGrids::grdUdelHar, TEnPaspGrids::grdKof});
    QWidget* tsPokaz = page("tsPokaz", {TEnPaspGrids::grdKomplPokaz, TEnPaspGrids::grdEnNagrZdan});
    m_protocol = new QTabWidget(this);
    m_protocol->setObjectName(u"pgcProtocol"_s);
    m_protocol->setProperty("page", u"tsProt"_s);
    m_pages->addWidget(m_protocol);

    // The side commands.
    const auto command = [&](const char* aName, const QString& aCaption, const QString& aHint,
                             QStyle::StandardPixmap aIcon, auto aSlot) {
        auto* action = new QAction(style()->standardIcon(aIcon), aCaption, this);
        action->setObjectName(QString::fromLatin1(aName));
        // Without a hint the caption serves as the tooltip, as for the protocol command.
        action->setToolTip(aHint.isEmpty() ? aCaption : aHint);
        // What the command asks or tells is shown over this window.
        connect(action, &QAction::triggered, this, [this, aSlot] {
            const zorvan::DialogOwnerScope owner(this);
            aSlot();
        });
        auto* button = new QToolButton(m_panel);
        button->setDefaultAction(action);
        button->setFixedHeight(40);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        panelLayout->addWidget(button);
        m_buttons << button;
        return action;
    };
    // The slot looks its action up by name when clicked, since the action does not exist yet while
    // the slot is being built.
    command("actOD", u"Общие данные"_s, u"Общие данные"_s, QStyle::SP_FileDialogInfoView,
        [this] { ShowPage(m_tsOD, Action(u"actOD"_s)); });
    command("actPokazGeom", u"Показатели геометрические"_s, u"Показатели геометрические"_s,
        QStyle::SP_FileDialogDetailedView, [this, tsPokGeom] { ShowPage(tsPokGeom, Action(u"actPokazGeom"_s)); });
    command("actPokazTe", u"Показатели теплотех. и вспомогательные"_s,
        u"Показатели теплотехнические и вспомогательные"_s, QStyle::SP_FileDialogListView,
        [this, tsPokTepl] { ShowPage(tsPokTepl, Action(u"actPokazTe"_s)); });
    command("actUdelHar", u"Удельные характ. и Коэффициенты"_s, u"Удельные характеристики и Коэффициенты"_s,
        QStyle::SP_FileDialogContentsView, [this, tsUdelHar] { ShowPage(tsUdelHar, Action(u"actUdelHar"_s)); });
    command("actPokaz", u"Показатели"_s, u"Комплексные показатели расхода тепловой энергии"_s, QStyle::SP_FileIcon,
        [this, tsPokaz] { ShowPage(tsPokaz, Action(u"actPokaz"_s)); });
    command("actProt", u"Протокол"_s, {}, QStyle::SP_FileDialogStart,
        [this] { ShowPage(m_protocol, Action(u"actProt"_s)); });
    command("actPrint", u"Печать ПЗ и приложения Д"_s, u"Предварительный просмотр ПЗ и Приложения Д СП"_s,
        QStyle::SP_FileDialogNewFolder, [this] { PrintReport(kEnPaspNoteReport); });
    // Refills the grids from the record, so corrections not yet written are dropped. Those already
    // written back, for example for a report, are part of the record and stay.
    command("actReLoad", u"Восстановить"_s, u"Восстановить значения"_s, QStyle::SP_BrowserReload, [this] {
        LoadDataToGrid(fДанныеЭнергоПаспорта);
        ShowPage(m_tsOD, nullptr);
    });
    // The window closes only when the write succeeds; after a value that does not convert it stays
    // open with the corrections still in the grids.
    command("actClose", u"Закрыть"_s, u"Закрыть окно"_s, QStyle::SP_DialogCloseButton, [this] {
        if (LoadGridToData(fДанныеЭнергоПаспорта))
            close();
    });
    panelLayout->addStretch(1);
    connect(menuButton, &QToolButton::clicked, this, [this] { SetPanelOpen(!m_panelOpen); });
    // Has to follow the commands: it sets the style of the buttons gathered in m_buttons, and a
    // button added later would miss it.
    SetPanelOpen(true);
    m_pages->setCurrentWidget(m_tsOD);

    // Comes after the default resize in the constructor, which would otherwise override the
    // restored size.
    RestoreWindowGeometry(this, kGeometryName);
}

TfrmEnPasp::~TfrmEnPasp() = default;

// The window has no owner and is filled before it is shown. The returned pointer is valid only
// until the user closes the window.
TfrmEnPasp* TfrmEnPasp::ShowEnPasp(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord,
    const std::shared_ptr<IZorvanGetProtocol>& aProtocol, const QString& aBaseFolder)
{
    auto* window = new TfrmEnPasp(nullptr, aBaseFolder);
    window->LoadDataToGrid(aRecord);
    window->LoadProtokol(aProtocol);
    window->show();
    return window;
}

// Gives null for an unknown name, which ShowPage accepts.
QAction* TfrmEnPasp::Action(const QString& aName) const
{
    return findChild<QAction*>(aName);
}

void TfrmEnPasp::ShowPage(QWidget* aPage, QAction* aAction)
{
    m_pages->setCurrentWidget(aPage);
    // Without an action the page changes but the title keeps its present text.
    if (aAction)
        m_title->setText(kTitle + u"  -  "_s + aAction->text());
}

void TfrmEnPasp::SetPanelOpen(bool aOpen)
{
    m_panelOpen = aOpen;
    for (QToolButton* button : m_buttons)
        button->setToolButtonStyle(aOpen ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // The width is fixed in both states, 230 pixels with captions and 44 for the icons alone, so
    // the pages take up the difference.
    m_panel->setFixedWidth(aOpen ? 230 : 44);
}

void TfrmEnPasp::ApplyLayout(int aId)
{
    const TEnPaspGrid& grid = m_grids.Grid(aId);
    QTableView* view = m_views[aId];
    // The layout is applied again after each load, so spans of the earlier contents have to go
    // before the new ones are set.
    view->clearSpans();
    for (const TEnPaspGrid::TSpan& span : grid.spans)
        view->setSpan(span.row, span.column, span.rowCount, span.columnCount);
    // The widest column (the captions) takes what the window has beyond the other columns.
    const auto widest = std::max_element(grid.widths.cbegin(), grid.widths.cend()) - grid.widths.cbegin();
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        view->horizontalHeader()->setSectionResizeMode(
            c, c == widest ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (c != widest)
            view->setColumnWidth(c, grid.widths[c]);
    }
    view->horizontalHeader()->setMinimumSectionSize(1);
    // Comes last, because the height of a wrapped text depends on the final column widths.
    view->resizeRowsToContents();
}

// The order matters: m_grids is refilled first, then each model reloads, and only then is the
// layout rebuilt from the new spans and widths. The record is kept for the later write, reload and
// print.
void TfrmEnPasp::LoadDataToGrid(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord)
{
    fДанныеЭнергоПаспорта = aRecord;
    m_grids.LoadDataToGrid(aRecord);
    for (int id = 0; id < TEnPaspGrids::kGridCount; ++id) {
        m_models[id]->Reload();
        ApplyLayout(id);
    }
}

bool TfrmEnPasp::LoadGridToData(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord)
{
    fДанныеЭнергоПаспорта = aRecord;
    // With no record there is nothing to write, and true lets the closing command go on.
    if (!aRecord)
        return true;
    // The record belongs to the project: a correction is a change that can be undone.
    if (m_grids.IsChanged())
        EnPaspChanging(aRecord);
    const QString error = m_grids.LoadGridToData(*aRecord);
    if (!error.isEmpty()) {
        ShowPassportError(error);
        return false;
    }
    return true;
}

void TfrmEnPasp::LoadProtokol(const std::shared_ptr<IZorvanGetProtocol>& aProtocol)
{
    // Taking a tab out does not delete its page, so the page is deleted by hand. The remaining
    // tabs move up, which is why index 0 is used until none is left.
    while (m_protocol->count() > 0) {
        QWidget* page = m_protocol->widget(0);
        m_protocol->removeTab(0);
        delete page;
    }
    for (const TEnPaspGrids::TProtocolPage& page : TEnPaspGrids::ProtocolPages(aProtocol))
        m_protocol->addTab(ProtocolEditor(page.lines, m_protocol), page.title);
}

void TfrmEnPasp::PrintReport(const QString& aReportName)
{
    std::unique_ptr<zorvan::ReportDocument> document;
    // The run receives LoadGridToData as a callback, so it can have the corrections written to the
    // record and learn from the result whether that succeeded. If the run breaks off, document
    // stays null and no preview opens.
    zorvan::RunShowingFailure([&] {
        document = RunEnPaspReport(aReportName, fДанныеЭнергоПаспорта, TPathForZorvan().BaseFolders(),
            [this] { return LoadGridToData(fДанныеЭнергоПаспорта); });
    });
    if (!document)
        return;
    // Ownership of the document passes to the replacement preview, or else to the standard one.
    if (m_preview) {
        m_preview(std::move(document));
        return;
    }
    zorvan::OpenReportPreview(std::move(document), this);
}

void TfrmEnPasp::AppendixItemClick(int aTag)
{
    // Tag 24 has only a message and never reaches the report lookup. For other tags an empty
    // report name means that nothing is printed.
    if (aTag == 24) {
        zorvan::UserInteraction().MessageBox(zorvan::kProgramName, kEnPaspAppendix24Message,
            zorvan::MessageKind::Information, {zorvan::MessageAnswer::Ok});
        return;
    }
    const QString report = EnPaspAppendixReport(aTag);
    if (!report.isEmpty())
        PrintReport(report);
}

void TfrmEnPasp::closeEvent(QCloseEvent* aEvent)
{
    // Runs for the closing command and for the frame alike. Several open windows share one key, so
    // the last one closed decides the geometry saved.
    SaveWindowGeometry(this, kGeometryName);
    QWidget::closeEvent(aEvent);
}
