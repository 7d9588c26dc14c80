/*
 * Shows a table of air-exchange rows as an editable tree in a window of its own, with tool bar
 * commands for calculation, report and folding. The constructor puts the rows into a model; the
 * delegate writes edited numbers back to it, and Calculate and Print work on that model, not on
 * the cells. InstallAirExchangeWindow hands the program a callback that opens the window, so the
 * caller needs no knowledge of the class.
 */
#include "shell/ui/air_exchange_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QToolBar>
#include <QTreeView>

#include "layer_windows/layer_window_logic.h"
#include "platform/text_format.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/html_delegate.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widget_file_dialogs.h"
#include "platform/ui/window_geometry.h"
#include "platform/user_interaction.h"
#include "shell/air_exchange_report.h"

using namespace Qt::StringLiterals;

// The model and the delegate each declare this role number. The build stops if they drift apart,
// since the delegate would then ask the model for a different role.
static_assert(TKratnModel::PlainTextRole == THtmlItemDelegate::PlainTextRole);

namespace {

// The constructor and closeEvent must use the same name, or the saved geometry is not found again.
const QString kGeometryName = u"FormKr"_s;

// Draws the floor headers' mark-up and edits the numbers with a spin box.
class TKratnDelegate : public THtmlItemDelegate {
public:
    using THtmlItemDelegate::THtmlItemDelegate;

    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new TDecimalSpinBox(TKratnTable::kMinimum, TKratnTable::kMaximum, 1, 0.1, aParent);
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        // Text for which ParseFloat gives no value starts the editor at 0.
        if (auto* spin = qobject_cast<TDecimalSpinBox*>(aEditor))
            spin->setValue(zorvan::ParseFloat(aIndex.data(Qt::EditRole).toString()).value_or(0));
    }
    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        if (auto* spin = qobject_cast<TDecimalSpinBox*>(aEditor)) {
            // Typed text may not have become the value yet; parsing it first makes value() return
            // what the user sees.
            spin->interpretText();
            aModel->setData(aIndex, spin->value());
        }
    }
};

} // namespace

TFormKr::TFormKr(const std::vector<TKratnRow>& aRows, const QString& aProjectFile, const TKratnModel::TWriter& aWriter,
    QWidget* aParent)
    : QMainWindow(aParent)
    , path(FPaths.Path_Object())
    , m_projectFile(aProjectFile)
{
    setObjectName(u"FormKr"_s);
    // Closing deletes the window, so it must be created with new, and the pointer Show returns is
    // dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_model = new TKratnModel(TKratnTable(aRows), this);
    m_model->SetWriter(aWriter);
    Kratn = new QTreeView(this);
    Kratn->setObjectName(u"Kratn"_s);
    Kratn->setModel(m_model);
    // The view does not own its delegate; the tree as parent frees it.
    Kratn->setItemDelegate(new TKratnDelegate(Kratn));
    Kratn->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    Kratn->setSelectionBehavior(QAbstractItemView::SelectItems);
    Kratn->setAlternatingRowColors(true);
    // Mark-up can make one row taller than another, so the view has to measure rows separately.
    Kratn->setUniformRowHeights(false);
    Kratn->header()->setSectionResizeMode(QHeaderView::Interactive);
    Kratn->header()->setStretchLastSection(false);
    Kratn->setColumnWidth(TKratnTable::colNode, 40);
    Kratn->setColumnWidth(TKratnTable::colNomer, 60);
    Kratn->setColumnWidth(TKratnTable::colName, 260);
    for (int column = TKratnTable::colHeight; column < TKratnTable::kColumnCount; ++column)
        Kratn->setColumnWidth(column, 110);
    setCentralWidget(Kratn);
    // Spans are kept by the view for the rows of its model, so this comes after setModel.
    SpanHeaders();
    Kratn->expandAll();

    CreateActions();
    resize(1100, 600);
    // Applied after the default size, so a stored geometry wins over 1100 by 600.
    RestoreWindowGeometry(this, kGeometryName);
}

TFormKr::~TFormKr() = default;

TFormKr* TFormKr::Show(const std::vector<TKratnRow>& aRows, const QString& aCaption, const QString& aProjectFile,
    const TKratnModel::TWriter& aWriter)
{
    auto* window = new TFormKr(aRows, aProjectFile, aWriter);
    window->setWindowTitle(aCaption);
    window->show();
    return window;
}

void TFormKr::CreateActions()
{
    QToolBar* toolBar = addToolBar(u"Панель инструментов"_s);
    toolBar->setObjectName(u"ToolBar1"_s);
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto add
        = [&](const char* aName, const QString& aCaption, const QString& aHint, const std::function<void()>& aRun) {
              auto* action = new QAction(aCaption, this);
              action->setObjectName(QString::fromLatin1(aName));
              action->setToolTip(aHint);
              action->setStatusTip(aHint);
              // The function is captured by value because the parameter ends with this call while
              // the action lives on. A failure is shown to the user instead of escaping into the
              // event loop.
              connect(action, &QAction::triggered, this, [aRun] { zorvan::RunShowingFailure(aRun); });
              toolBar->addAction(action);
          };
    add("actRasch", u"Расчёт"_s, u"Выполнить расчёт"_s, [this] { Calculate(); });
    add("actPrint", u"Печать"_s, u"Печать"_s, [this] { Print(); });
    toolBar->addSeparator();
    add("actCollapse", u"Свернуть все"_s, u"Свернуть все"_s, [this] { ExpandAll(false); });
    add("actExpand", u"Развернуть все"_s, u"Развернуть все"_s, [this] { ExpandAll(true); });
    toolBar->addSeparator();
    add("actClose", u"Закрыть"_s, u"Закрыть"_s, [this] { close(); });
}

void TFormKr::SpanHeaders()
{
    // rowCount() without a parent counts the top-level rows only; the rooms below them are not
    // touched.
    for (int row = 0; row < m_model->rowCount(); ++row)
        Kratn->setFirstColumnSpanned(
            row, QModelIndex(), m_model->index(row, 0).data(TKratnModel::HeaderRowRole).toBool());
}

void TFormKr::Calculate()
{
    // A cell still being typed into counts: leaving it commits the editor.
    const QModelIndex current = Kratn->currentIndex();
    Kratn->setCurrentIndex(QModelIndex());
    // Setting the same index twice would change nothing, so the current cell is cleared first and
    // then put back.
    Kratn->setCurrentIndex(current);
    m_model->Calculate();
}

void TFormKr::Print()
{
    // Takes the table as it stands; printing does not run the calculation first.
    zorvan::PreparedReport prepared
        = PrepareAirExchangeReport(m_model->Table(), AirExchangeReportInfo(m_projectFile, path));
    // Without its template there is no report to show.
    if (prepared.outcome != zorvan::ReportOutcome::Ready || !prepared.document)
        return;
    WidgetFileDialogs dialogs(this);
    zorvan::ShowReportPreview(std::move(prepared.document), dialogs, this);
}

void TFormKr::ExpandAll(bool aExpand)
{
    if (aExpand)
        Kratn->expandAll();
    else
        Kratn->collapseAll();
}

void TFormKr::closeEvent(QCloseEvent* aEvent)
{
    SaveWindowGeometry(this, kGeometryName);
    QMainWindow::closeEvent(aEvent);
}

void InstallAirExchangeWindow()
{
    // The returned pointer is dropped on purpose: the window frees itself on closing.
    SetAirExchangeWindow(
        [](const std::vector<TKratnRow>& aRows, const QString& aCaption, const QString& aProjectFile,
            const TKratnModel::TWriter& aWriter) { TFormKr::Show(aRows, aCaption, aProjectFile, aWriter); });
}
