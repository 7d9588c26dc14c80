/*
 * Shows the measurement table above the result table in a modal dialog and runs the toolbar
 * commands on the TMainFact behind them. Each view reads its table through a proxy that adds the
 * look of the titles, while a delegate picks the editor by column. The commands, apart from the
 * exit, go through run, which commits an open editor, calls the command and then selects the
 * current record again. That record's row is stored in the tables rather than in the views.
 * Execute is the entry: it prepares the data with a first record and blocks until the dialog
 * closes.
 */
#include "layer_windows/ui/fact_window.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "layer_windows/measured_report.h"
#include "layer_windows/ui/logic_grid.h"
#include "model/exception.h"
#include "platform/text_format.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/html_delegate.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widget_file_dialogs.h"
#include "platform/user_interaction.h"

using namespace zorvan;

namespace {

constexpr int kTitleRowHeight = 70;

// What the HTML delegate needs beside the table's texts: the titles are centred mark-up
// on the header's colour, every other cell is plain text as typed.
class TFactProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& aIndex, int aRole) const override
    {
        const bool title = aIndex.isValid() && aIndex.row() == 0;
        switch (aRole) {
        // Plain text for the record rows keeps a typed name such as "a<b" from being read as
        // mark-up.
        case THtmlItemDelegate::PlainTextRole: return !title;
        case Qt::DisplayRole:
            // Only the displayed text gets the centring paragraph; the other roles, the edit text
            // among them, pass through unchanged.
            if (title)
                return QStringLiteral("<p align=\"center\">%1</p>")
                    .arg(QIdentityProxyModel::data(aIndex, aRole).toString());
            break;
        case Qt::BackgroundRole:
            if (title || aIndex.column() == 0)
                return QApplication::palette().button();
            break;
        default: break;
        }
        return QIdentityProxyModel::data(aIndex, aRole);
    }
};

// The editors of the columns: the name as text, the numbers in spin boxes with their
// column's range and decimals, the radiation coefficients from their drop-down.
class TFactDelegate : public THtmlItemDelegate {
public:
    TFactDelegate(TFactTable::TKind aKind, QObject* aParent)
        : THtmlItemDelegate(aParent)
        , m_kind(aKind)
    {
        SetWordWrap(true);
    }

    QWidget* createEditor(
        QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        const TFactTable::TEditor editor = TFactTable::Editor(m_kind, aIndex.column());
        switch (editor.type) {
        case TFactTable::TEditor::Number: {
            auto* spin = new TDecimalSpinBox(editor.minimum, editor.maximum, editor.decimals, editor.step, aParent);
            spin->setObjectName(QStringLiteral("NumberEditor"));
            return spin;
        }
        case TFactTable::TEditor::Radiation: return radiationEditor(aParent);
        case TFactTable::TEditor::Text: {
            auto* edit = new QLineEdit(aParent);
            edit->setObjectName(QStringLiteral("NameEditor"));
            return edit;
        }
        default: return THtmlItemDelegate::createEditor(aParent, aOption, aIndex);
        }
    }

    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        const QString text = aIndex.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(aEditor)) {
            // Filling the combo selects its first entry, so the selection is dropped first. This
            // also empties the edit field, which is why the cell's text is set afterwards; it may
            // be a coefficient that is not in the list.
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
        } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(aEditor)) {
            // Text that is no number starts the editor at 0. An empty cell is then cleared, after
            // setValue, so that it opens blank and does not look like a measured zero.
            spin->setValue(ParseFloat(text).value_or(0));
            if (text.trimmed().isEmpty())
                spin->clear();
        } else if (auto* edit = qobject_cast<QLineEdit*>(aEditor)) {
            edit->setText(text);
        }
    }

    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        // Without a text from the editor the base class does the transfer. An unchanged text is
        // not written at all, so merely opening and leaving a cell starts no check in the model
        // and no message.
        const std::optional<QString> text = EditorText(aEditor);
        if (!text)
            THtmlItemDelegate::setModelData(aEditor, aModel, aIndex);
        else if (*text != aIndex.data(Qt::EditRole).toString())
            aModel->setData(aIndex, *text, Qt::EditRole);
    }

private:
    static QWidget* radiationEditor(QWidget* aParent)
    {
        auto* combo = new QComboBox(aParent);
        combo->setObjectName(QStringLiteral("RadiationEditor"));
        combo->setEditable(true);
        // The combo is the parent of the model and of the view, so both go away with the editor.
        auto* model = new QStandardItemModel(0, 2, combo);
        for (const TFactTable::TRadiationChoice& choice : TFactTable::RadiationChoices()) {
            auto* value = new QStandardItem(choice.value);
            auto* surface = new QStandardItem(choice.surface);
            value->setToolTip(choice.surface);
            surface->setToolTip(choice.surface);
            model->appendRow({value, surface});
        }
        model->setHeaderData(0, Qt::Horizontal, QStringLiteral(" Коэффициент излучения С"));
        model->setHeaderData(0, Qt::Horizontal, QColor(Qt::red), Qt::ForegroundRole);
        auto* view = new QTableView(combo);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setWordWrap(true);
        // The view gets its columns only through the combo's model, so the column width is set
        // after both calls. Model column 0 makes the coefficient, not the surface, the text that
        // lands in the edit field.
        combo->setModel(model);
        combo->setView(view);
        combo->setModelColumn(0);
        view->verticalHeader()->setDefaultSectionSize(50);
        view->setColumnWidth(0, 160);
        view->setMinimumSize(160 + 160, 150);
        return combo;
    }

    TFactTable::TKind m_kind;
};

} // namespace

// The form keeps a reference to aFact, which must outlive it. Without aDialogs it makes its own
// file dialogs with itself as parent.
TFactfrm::TFactfrm(TMainFact& aFact, QWidget* aParent, std::shared_ptr<IFileDialogs> aDialogs)
    : QDialog(aParent)
    , m_fact(aFact)
    , m_dialogs(aDialogs ? std::move(aDialogs) : std::make_shared<WidgetFileDialogs>(this))
{
    setObjectName(QStringLiteral("Factfrm"));
    setWindowTitle(QStringLiteral("Замеры. Определение фактических термических параметров ограждений. "));
    resize(742, 455);

    auto* bar = new QToolBar(QStringLiteral("Ограждения"), this);
    bar->setObjectName(QStringLiteral("ToolBarOgr"));
    // The object name given here is the key by which Command finds the action later.
    const auto command = [this, bar](const char* aName, const QString& aCaption, void (TFactfrm::*aRun)()) {
        QAction* action = bar->addAction(aCaption);
        action->setObjectName(QString::fromLatin1(aName));
        connect(action, &QAction::triggered, this, [this, aRun] { run(aRun); });
    };
    command("InstRasch", QStringLiteral("Расчет"), &TFactfrm::rasch);
    command("InstPerenos", QStringLiteral("Перенести"), &TFactfrm::perenos);
    command("InstAdd", QStringLiteral("Добавить запись"), &TFactfrm::add);
    command("InstDel", QStringLiteral("Удалить запись "), &TFactfrm::del);
    command("InstPrint", QStringLiteral("Печать"), &TFactfrm::print);
    QAction* exit = bar->addAction(QStringLiteral("Выход"));
    exit->setObjectName(QStringLiteral("InstExit"));
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    // makeTable also sets the proxy passed to it and gives the view its model. The selection model
    // connected below exists only after that, and giving the view another model would lose the
    // connection.
    m_tabFakt = makeTable(m_fact.TabFakt(), m_proxyFakt);
    m_tabFakt->setObjectName(QStringLiteral("TabFakt"));
    m_tabRez = makeTable(m_fact.TabRez(), m_proxyRez);
    m_tabRez->setObjectName(QStringLiteral("TabRez"));
    // The results follow the measurement row the user stands on.
    connect(m_tabFakt->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& aCurrent) {
            // The title row and an invalid index leave the stored row alone, so it stays on the
            // last record chosen.
            if (!aCurrent.isValid() || aCurrent.row() < 1)
                return;
            m_fact.TabFakt().SetCurrentRow(aCurrent.row());
            m_fact.TabRez().SetCurrentRow(aCurrent.row());
            // The result table keeps its column and changes only the row: from row 1, column 4 it
            // goes to row 3, column 4 when measurement row 3 is chosen. The link runs one way;
            // choosing a result row does not move the measurements.
            const QModelIndex rez = m_tabRez->currentIndex();
            m_tabRez->setCurrentIndex(m_proxyRez->index(aCurrent.row(), rez.isValid() ? rez.column() : 1));
        });

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->addWidget(m_tabFakt);
    splitter->addWidget(m_tabRez);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);
}

TFactfrm::~TFactfrm() = default;

QTableView* TFactfrm::makeTable(TFactTable& aTable, QIdentityProxyModel*& aProxy)
{
    // The dialog owns the proxy, but the table stays with the TMainFact.
    aProxy = new TFactProxy(this);
    aProxy->setSourceModel(&aTable);
    auto* view = new QTableView;
    view->setModel(aProxy);
    view->setItemDelegate(new TFactDelegate(aTable.Kind(), view));
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    const std::vector<int> widths = TFactTable::ColumnWidths(aTable.Kind());
    for (std::size_t c = 0; c < widths.size(); ++c)
        view->setColumnWidth(static_cast<int>(c), widths[c]);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setRowHeight(0, kTitleRowHeight);
    // A model reset can discard row heights, so the title row gets its height again. The
    // connection is made after setModel, so the view has handled the reset by then.
    connect(aProxy, &QAbstractItemModel::modelReset, view, [view] { view->setRowHeight(0, kTitleRowHeight); });
    return view;
}

QAction* TFactfrm::Command(const QString& aName) const
{
    // Gives nullptr when no action has this name.
    return findChild<QAction*>(aName);
}

void TFactfrm::commitEditors()
{
    // A click on the toolbar does not take the focus from an open cell editor, so its text would
    // not yet be in the table. Committing must precede closing, since closing gives the editor up.
    for (QTableView* view : {m_tabFakt, m_tabRez}) {
        if (QWidget* editor = view->indexWidget(view->currentIndex())) {
            emit view->itemDelegate()->commitData(editor);
            emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

void TFactfrm::showCurrentRow()
{
    const int row = m_fact.TabFakt().CurrentRow();
    if (row < 1)
        return;
    // This selection triggers the handler that moves the results along and keeps their column; the
    // next line then puts them on the first result column.
    m_tabFakt->setCurrentIndex(m_proxyFakt->index(row, TFactTable::fcName));
    m_tabRez->setCurrentIndex(m_proxyRez->index(row, TFactTable::rcKvn));
}

void TFactfrm::run(void (TFactfrm::*aCommand)())
{
    RunShowingFailure([this, aCommand] {
        commitEditors();
        (this->*aCommand)();
    });
    // A successful transfer has already closed the dialog, and then there is no selection to
    // restore.
    if (isVisible())
        showCurrentRow();
}

void TFactfrm::rasch()
{
    m_fact.Рассчитать();
}

void TFactfrm::perenos()
{
    const TMainFact::TИтогПереноса outcome = m_fact.Перенести();
    // The remaining outcomes, no records, refused or cancelled, leave the dialog open for further
    // work.
    if (outcome == TMainFact::TИтогПереноса::Заменено || outcome == TMainFact::TИтогПереноса::Добавлено)
        accept();
}

void TFactfrm::add()
{
    m_fact.AddOgr();
    // Row 0 is the title, so the count is also the row of the record just appended: with three
    // records before, the new one is in row 4.
    m_fact.TabFakt().SetCurrentRow(m_fact.Count());
}

void TFactfrm::del()
{
    // Table row 3 is record 2. The title row gives -1 and no current cell gives -2; DelOrg rejects
    // both as outside the list.
    m_fact.DelOrg(m_tabFakt->currentIndex().row() - 1);
}

void TFactfrm::print()
{
    // Printing does not calculate first: the report shows the results now in the table, even if
    // measurements were edited since.
    PreparedReport prepared = PrepareMeasuredReport(m_fact, MeasuredReportInfo(NameWall, Path_Object));
    if (prepared.outcome != ReportOutcome::Ready || !prepared.document)
        throw EZorvanException(QStringLiteral("Файл не доступен: ") + kMeasuredReportName
            + QStringLiteral(".html. Установите программу заново или положите шаблон в папку базы."));
    ShowReportPreview(std::move(prepared.document), *m_dialogs, this);
}

void TFactfrm::Execute(TLayersB& aSloi, const std::function<void()>& aLoadIshData, const QString& aNameWall,
    const QString& aPath_Object, QWidget* aParent)
{
    // The data is declared before the form, so the form and its proxies are destroyed while the
    // tables still exist.
    TMainFact fact(&aSloi);
    fact.SlForm = aLoadIshData;
    TFactfrm form(fact, aParent);
    form.NameWall = aNameWall;
    form.Path_Object = aPath_Object;
    // The record is added here and not through add, so row 1 has to be made current and selected
    // by hand before the dialog opens.
    fact.AddOgr();
    fact.TabFakt().SetCurrentRow(1);
    form.showCurrentRow();
    form.exec();
}
