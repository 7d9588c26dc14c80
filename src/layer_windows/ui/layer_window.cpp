/*
 * Edits the layers and design conditions of an enclosure, runs the thermal calculation in m_logic
 * and shows its results as labels, a protocol, a drawing and a chart. LoadIshData is the central
 * path: it fills the fields from the composition, reads them back, calculates, and refreshes
 * results and grid. Because it overwrites the fields, a command that changes the layers first
 * calls keepTypedConditions, so that typed values reach the composition. An edit made after a
 * calculation only marks the results stale until the next one. TLayersForWall::Execute runs the
 * window on a copy of the caller's layers and copies them back only when it is accepted.
 */
#include "layer_windows/ui/layer_window.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "layer_windows/layer_picture_paint.h"
#include "layer_windows/layer_report.h"
#include "layer_windows/ui/fact_window.h"
#include "layer_windows/ui/floor_window.h"
#include "layer_windows/ui/logic_grid.h"
#include "layer_windows/ui/material_windows.h"
#include "model/paths.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/numeric.h"
#include "platform/program_name.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/html_delegate.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widget_file_dialogs.h"
#include "platform/user_interaction.h"
#include "storage/layers_file.h"
#include "storage/ui/qt_clipboard.h"

using namespace zorvan;

// Turns the quoted colour names of the logic's texts into codes that Qt's rich text understands:
// color="clred" becomes color="#ff0000". The match includes the quotes and is case-sensitive, so
// the same word in running text, or "clRed", is left as it is.
QString QtRichTextColours(const QString& aText)
{
    QString text = aText;
    text.replace(QLatin1String("\"clred\""), QLatin1String("\"#ff0000\""));
    text.replace(QLatin1String("\"clgreen\""), QLatin1String("\"#008000\""));
    return text;
}

namespace {

const QString kNoClimate = QStringLiteral("Нарушение в климатических данных, уточните место застройки");
const QString kNoGapThickness = QStringLiteral("Не указана глубина (ширина) воздушной прослойки");

// A drop-down of numbers with their notes beside them: the number is the edit's text,
// the note is shown in the list's second column only.
void FillNumberChoice(QComboBox* aCombo, const TNumberChoice& aChoice, int aNoteWidth)
{
    auto* model = new QStandardItemModel(0, 2, aCombo);
    // The notes are read with value(i), so a list of notes shorter than the values gives blank
    // notes instead of an out-of-range access.
    for (qsizetype i = 0; i < aChoice.values.size(); ++i) {
        auto* value = new QStandardItem(aChoice.values[i]);
        auto* note = new QStandardItem(aChoice.notes.value(i));
        value->setToolTip(aChoice.notes.value(i));
        note->setToolTip(aChoice.notes.value(i));
        model->appendRow({value, note});
    }
    auto* view = new QTableView(aCombo);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(true);
    aCombo->setModel(model); // a former model of the combo's own goes with it
    aCombo->setView(view);
    aCombo->setModelColumn(0);
    // Widths are set only after setView, which connects the view to the model; before that the
    // view has no columns and the calls would have no effect.
    view->setColumnWidth(0, 60);
    view->setColumnWidth(1, aNoteWidth);
    view->resizeRowsToContents();
    view->setMinimumWidth(60 + aNoteWidth + 20);
    aCombo->setEditable(true);
    // A text that is not among the values gives index -1, which clears the edit; setEditText then
    // shows the text anyway. That is how a number of the user's own survives a refill. The combo
    // must already be editable, because setEditText does nothing without a line edit.
    aCombo->setCurrentIndex(static_cast<int>(aChoice.values.indexOf(aChoice.text)));
    aCombo->setEditText(aChoice.text);
}

// A caption that wraps to the width of a narrow panel.
QLabel* WrappedLabel(const QString& aText)
{
    auto* label = new QLabel(aText);
    label->setWordWrap(true);
    return label;
}

QLineEdit* NumberEdit(const char* aName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(aName));
    return edit;
}

// The additional data: each spin edit writes its field of the composition; the
// value is the one used when the composition has none. The winds and the July
// temperature have none of their own: they come from the site's climate record.
struct TSpin {
    // The spin box's object name. showConditions finds the box by it and uses the result
    // unchecked, so createAdditionalPanel must create a box for every entry of the table.
    const char* name;
    const char* caption;
    // A pointer to member, so one loop can bind every box to its own field of TLayersB without a
    // branch for each.
    double TLayersB::*field;
    // Zero means there is no usual value: showConditions then leaves a zero field alone. With a
    // non-zero value here a zero field counts as not given, so НорПопВоздПрон at 0 becomes 0.5.
    double initial;
    // Also chooses the step of the box: 0.1 when there are decimals, 1 when there are none.
    int decimals;
};
const TSpin kSpins[] = {
    {"spnScor", "Максимальная из средних скоростей ветра по румбам за январь, м/с :", &TLayersB::МаксСкорВетр, 0, 1},
    {"spnNormVozd", "Нормируемя поперечная воздухопроницаемость Gн, кг/(м2 ∙ ч):", &TLayersB::НорПопВоздПрон, 0.5, 2},
    {"spnMinVetr", "Минимальная из средних скоростей ветра по румбам за июль м/с :", &TLayersB::МинСкорВетр, 0, 1},
    {"spnKTeplchi", "Коэффициент теплоотдачи внутренней поверхности ограждающей конструкции, Вт/(м2 ∙ °С):",
        &TLayersB::КоэфТеплоотдВнутрПоверх, 8.7, 1},
    {"spnMaxRad", "Максимальное значение суммарной солнечной радиации (прямой и рассеянной), Вт/м2 :",
        &TLayersB::МаксСуммСолнРад, 743, 0},
    {"spnSredRad", "Среднее значение суммарной солнечной радиации (прямой и рассеянной), Вт/м2:",
        &TLayersB::СредЗначСуммСолнРад, 172, 0},
    {"spnKPogl", "Коэффициент поглощения солнечной радиации материалом наружной поверхности:",
        &TLayersB::КоэфПоглМатНарПов, 0.4, 2},
    {"spnMaxAmpl", "Максимальная амплитуда суточных колебаний температуры наружного воздуха в июле, °С :",
        &TLayersB::МаксАмплТемпНарВоз, 23.7, 1},
    {"spnSredTemp", "Cредняя месячная температура наружного воздуха за июль, °С:", &TLayersB::CредТемпИюль, 0, 1},
    {"spnPriras", "Предельно допустимое приращение расчётного массового отношения влаги в материале, % :",
        &TLayersB::ПредДопусПриращВлажн, 25, 0},
};
} // namespace

// ---- The layer grid ------------------------------------------------------------------

namespace {

// A long caption on two lines, broken at the blank nearest its middle, so the grid's
// columns stay narrow enough for all of them to be seen at once.
QString TwoLines(const QString& aCaption)
{
    // Captions of up to 16 characters stay on one line.
    constexpr int kLongCaption = 16;
    if (aCaption.size() <= kLongCaption)
        return aCaption;
    const qsizetype middle = aCaption.size() / 2;
    qsizetype best = -1;
    // Keeps the blank with the smallest distance to the middle; on a tie the earlier one stays,
    // since the comparison is strict. "Толщина слоя ограждения" has 23 characters and its middle
    // at 11; the blanks at 7 and 12 are 4 and 1 away, so it breaks at 12 into "Толщина слоя" and
    // "ограждения".
    for (qsizetype i = 0; i < aCaption.size(); ++i) {
        if (aCaption[i] == QLatin1Char(' ') && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    }
    // A single long word has no blank to break at and keeps its one line.
    if (best < 0)
        return aCaption;
    // The newline takes the place of the blank, so neither line begins or ends with it.
    return aCaption.left(best) + QLatin1Char('\n') + aCaption.mid(best + 1);
}

// A page that scrolls when its room is made smaller than it needs.
QScrollArea* Scrolling(QWidget* aPage)
{
    auto* area = new QScrollArea;
    area->setWidget(aPage);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

class TSlGridModel : public TLogicGridModel<TSlFormLogic> {
public:
    using TLogicGridModel::TLogicGridModel;

    // Accepts any number, including the -1 of an invalid index, so callers can pass the current
    // row without checking the selection. Grid row 0 is a surface row, so layer i stands in row i
    // + 1.
    bool IsLayer(int aRow) const { return aRow >= 0 && aRow < rowCount() && RowAt(aRow).kind == TSlGridRow::Layer; }

    QVariant data(const QModelIndex& aIndex, int aRole) const override
    {
        if (!aIndex.isValid())
            return {};
        const TSlGridRow& row = RowAt(aIndex.row());
        // Whatever is not a layer is drawn as a surface row: its text is red and its value in the
        // conductivity column is bold.
        const bool surface = row.kind != TSlGridRow::Layer;
        switch (aRole) {
        case Qt::DisplayRole:
        case Qt::EditRole: return row.cells.value(aIndex.column());
        case THtmlItemDelegate::PlainTextRole:
            // The layer names are the user's text; the surface rows carry mark-up.
            return !surface;
        case Qt::ForegroundRole:
            if (surface)
                return QColor(Qt::red);
            return {};
        case Qt::FontRole:
            if (surface && aIndex.column() == TSlFormLogic::colLambda) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        // Only the thickness cell has a tooltip, and only when the logic supplied a note for that
        // row.
        case Qt::ToolTipRole:
            if (aIndex.column() == TSlFormLogic::colThickness && !row.thicknessNote.isEmpty())
                return row.thicknessNote;
            return {};
        default: return {};
        }
    }
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        if (aOrientation == Qt::Horizontal) {
            if (aRole == Qt::DisplayRole)
                return TwoLines(TSlFormLogic::GridHeaders().value(aSection));
            if (aRole == Qt::TextAlignmentRole && aSection == TSlFormLogic::colTemperature)
                return int(Qt::AlignCenter);
        }
        // Row headers fall through to Qt's default numbering, which starts at 1. The header is
        // visible because rows are dragged by it.
        return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
    }
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(aIndex);
        // Whether a cell can be edited depends on the kind of its row as well as its column, so
        // CanEdit gets the whole row list.
        if (aIndex.isValid() && TSlFormLogic::CanEdit(m_rows, aIndex.row(), aIndex.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }
};

namespace {

// The grid's editors: the α drop-downs in the surface rows, the name with its material
// button, spin editors for thickness and conductivity, plain edits elsewhere.
class TSlGridDelegate : public THtmlItemDelegate {
public:
    TSlGridDelegate(TSlForm* aForm, TSlGridModel* aModel)
        : THtmlItemDelegate(aForm)
        , m_form(aForm)
        , m_model(aModel)
    {
    }

    QWidget* createEditor(
        QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        const int row = aIndex.row();
        const int column = aIndex.column();
        // A surface row gets the drop-down whatever its column; flags() has already limited which
        // of its cells can be opened. Row 0 offers the inner coefficients, any other surface row
        // the outer ones.
        if (!m_model->IsLayer(row)) {
            auto* combo = new QComboBox(aParent);
            combo->setObjectName(QStringLiteral("AlphaEditor"));
            combo->setToolTip(QStringLiteral("Коэффициент теплоотдачи поверхности"));
            const bool inner = row == 0;
            FillNumberChoice(combo, inner ? TSlFormLogic::InnerAlphaChoice() : TSlFormLogic::OuterAlphaChoice(), 270);
            return combo;
        }
        switch (column) {
        case TSlFormLogic::colName: {
            auto* edit = new QLineEdit(aParent);
            edit->setObjectName(QStringLiteral("NameEditor"));
            QAction* replace = edit->addAction(
                edit->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
            replace->setObjectName(QStringLiteral("ReplaceMaterial"));
            replace->setToolTip(QStringLiteral("Заменить материал слоя из базы материалов"));
            // The window can be destroyed between the click and the deferred call, so the pointer
            // is a guarded one. The row is captured as a number because the model index does not
            // outlast the refill of the grid.
            QPointer<TSlForm> form = m_form;
            connect(replace, &QAction::triggered, edit, [form, row] {
                // The replacement refills the grid, which closes this editor: it runs
                // once the editor's own event is over.
                QTimer::singleShot(0, form, [form, row] {
                    if (form)
                        form->ReplaceMaterial(row);
                });
            });
            return edit;
        }
        case TSlFormLogic::colThickness: {
            auto* spin = new QSpinBox(aParent);
            spin->setObjectName(QStringLiteral("ThicknessEditor"));
            // Whole numbers from 1 up, so a layer cannot be given zero thickness through this
            // editor. The arrows move by 20: from 100 to 120.
            spin->setRange(1, 9999999);
            spin->setSingleStep(20);
            return spin;
        }
        case TSlFormLogic::colLambda: {
            auto* spin = new TDecimalSpinBox(0.01, 9999999, 3, 0.01, aParent);
            spin->setObjectName(QStringLiteral("LambdaEditor"));
            return spin;
        }
        default: return THtmlItemDelegate::createEditor(aParent, aOption, aIndex);
        }
    }

    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        const QString text = aIndex.data(Qt::EditRole).toString();
        // The editor's type decides how the cell's text is loaded, and the order of the casts is
        // free of overlap: QSpinBox and QDoubleSpinBox are unrelated siblings, and neither is a
        // QLineEdit. Text that does not parse falls back to the lower limit of the spin editor, 1
        // for thickness and 0.01 for conductivity.
        if (auto* combo = qobject_cast<QComboBox*>(aEditor)) {
            // A number not in the list gives index -1, which empties the edit, so the cell's own
            // text is written after it.
            combo->setCurrentIndex(combo->findText(text));
            combo->setEditText(text);
        } else if (auto* spin = qobject_cast<QSpinBox*>(aEditor)) {
            spin->setValue(static_cast<int>(ParseFloat(text).value_or(1)));
        } else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(aEditor)) {
            decimal->setValue(ParseFloat(text).value_or(0.01));
        } else if (auto* edit = qobject_cast<QLineEdit*>(aEditor)) {
            edit->setText(text);
        } else {
            THtmlItemDelegate::setEditorData(aEditor, aIndex);
        }
    }

    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        // The model receives text from every editor that EditorText can read, in the same form the
        // cells are displayed in; the base delegate handles the rest.
        if (const std::optional<QString> text = EditorText(aEditor))
            aModel->setData(aIndex, *text, Qt::EditRole);
        else
            THtmlItemDelegate::setModelData(aEditor, aModel, aIndex);
    }

private:
    TSlForm* m_form;
    TSlGridModel* m_model;
};

} // namespace

// ---- The window ----------------------------------------------------------------------

TSlForm::TSlForm(const TFullKlimData* aKlimat, QWidget* aParent, std::shared_ptr<IFileDialogs> aDialogs,
    std::shared_ptr<storage::IZorvanClipboard> aClipboard)
    : QDialog(aParent)
    , m_logic(aKlimat)
    , m_dialogs(aDialogs ? std::move(aDialogs) : std::make_shared<WidgetFileDialogs>(this))
    , m_clipboard(aClipboard ? std::move(aClipboard) : std::make_shared<storage::TQtClipboard>())
{
    // Widgets are made first and joined to the window through layouts later, and nothing is
    // calculated here. The caller sets the layers and then calls LoadIshData to fill the window.
    setObjectName(QStringLiteral("SlForm"));
    setWindowTitle(QStringLiteral("Zorvan. Теплотехнический расчет конструкции"));
    // Fits a 1280×800 screen less its panel and the window's title.
    resize(1180, 740);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    auto* layerBar = new QToolBar(this);
    layerBar->setObjectName(QStringLiteral("LayerBar"));
    // Creates a command whose object name is its key for Command(). The handler copies the member
    // pointer and goes through run, so commands are started in one place. A null aRun gives a
    // disabled action.
    const auto addCommand = [this](QToolBar* aBar, const QString& aName, const QString& aCaption, const QString& aHint,
                                void (TSlForm::*aRun)()) {
        QAction* action = aBar->addAction(aCaption);
        action->setObjectName(aName);
        action->setToolTip(aHint.isEmpty() ? aCaption : aHint);
        if (aRun)
            connect(action, &QAction::triggered, this, [this, aRun] { run([this, aRun] { (this->*aRun)(); }); });
        else
            action->setEnabled(false);
    };
    addCommand(bar, QStringLiteral("actApply"), QStringLiteral("Применить"), {}, &TSlForm::apply);
    addCommand(bar, QStringLiteral("actCalc"), QStringLiteral("Расчёт"), {}, &TSlForm::calculate);
    addCommand(bar, QStringLiteral("actSave"), QStringLiteral("Сохранить"), {}, &TSlForm::save);
    addCommand(bar, QStringLiteral("actOpen"), QStringLiteral("Открыть"), {}, &TSlForm::open);
    {
        // "Печать" prints the drawing; its menu offers the chart ("(схематично)") and the
        // drawing. Which one a command prints follows from its caption.
        QAction* print = bar->addAction(QStringLiteral("Печать"));
        print->setObjectName(QStringLiteral("actPrint"));
        print->setToolTip(QStringLiteral("Печать отчёта теплотехнического расчёта"));
        m_printMenu = new QMenu(this);
        m_printMenu->setObjectName(QStringLiteral("PrintMenu"));
        QAction* chart = m_printMenu->addAction(QStringLiteral("График падения t (схематично)"));
        chart->setObjectName(QStringLiteral("actPrint_Draw"));
        QAction* drawing = m_printMenu->addAction(QStringLiteral("Рисунок слоёв и падение t"));
        drawing->setObjectName(QStringLiteral("actPrint_Chart"));
        m_printMenu->setDefaultAction(chart);
        print->setMenu(m_printMenu);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(print)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
        // The three print commands share one handler and pass themselves along, since print()
        // reads from the command's caption which picture is wanted.
        for (QAction* command : {print, chart, drawing})
            connect(command, &QAction::triggered, this,
                [this, command] { run([this, command] { this->print(command); }); });
    }
    addCommand(bar, QStringLiteral("actFloor"), QStringLiteral("Теплоусвоение полов"), {}, &TSlForm::openFloorWindow);
    addCommand(bar, QStringLiteral("actIsolation"), QStringLiteral("Изоляция"), {}, &TSlForm::insulation);
    addCommand(bar, QStringLiteral("actCopy"), QStringLiteral("Копировать"),
        QStringLiteral("Копировать все данные в буфер обмена"), &TSlForm::copy);
    addCommand(bar, QStringLiteral("actPaste"), QStringLiteral("Вставить"),
        QStringLiteral("Вставить данные из буфера обмена"), &TSlForm::paste);
    // Closing rejects the dialog, so TLayersForWall::Execute leaves the caller's layers and result
    // untouched; actApply is the way to hand them back.
    addCommand(bar, QStringLiteral("actClose"), QStringLiteral("Закрыть"), {}, &TSlForm::reject);
    addCommand(layerBar, QStringLiteral("actAddLayer"), QStringLiteral("Добавить"), QStringLiteral("Добавить"),
        &TSlForm::addLayers);
    addCommand(layerBar, QStringLiteral("actDeleteLayer"), QStringLiteral("Удалить"),
        QStringLiteral("Удалить выделенную"), &TSlForm::deleteLayer);
    addCommand(layerBar, QStringLiteral("actInsertLayer"), QStringLiteral("Вставить"), QStringLiteral("Вставить выше"),
        &TSlForm::insertLayer);
    addCommand(layerBar, QStringLiteral("actCalcLayers"), QStringLiteral("Расчёт"), {}, &TSlForm::calculate);
    addCommand(layerBar, QStringLiteral("actAddFact"), QStringLiteral("Добавить факт."),
        QStringLiteral("Инструментальные замеры ограждений"), &TSlForm::addFact);

    // The grid.
    m_model = new TSlGridModel(m_logic, this);
    m_model->SetRefusalHandler([this](const QString& aText) { ShowRefusalAfterEdit(this, aText); });
    // A committed grid edit changes the composition but does not calculate, so the results shown
    // no longer belong to it.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { markResultsStale(); });
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("slGrid"));
    m_grid->setModel(m_model);
    // The delegate keeps the model as well as the window, because it needs IsLayer to choose an
    // editor.
    m_grid->setItemDelegate(new TSlGridDelegate(this, m_model));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The columns are sized to their captions and values when the grid is filled; the
    // name takes what they leave (fitGridColumns). Each stays resizable by the user.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    // Layer rows move by dragging their row header; the surface rows stay.
    QHeaderView* rowHeader = m_grid->verticalHeader();
    rowHeader->setSectionsMovable(true);
    // aFrom and aTo are visual positions. They can serve as model rows because the header's order
    // is restored after each drag, which keeps visual and logical positions equal between drags.
    connect(rowHeader, &QHeaderView::sectionMoved, this, [this](int, int aFrom, int aTo) {
        // The header's own order is put back at once: the model is reordered instead.
        QTimer::singleShot(0, this, [this, aFrom, aTo] {
            QHeaderView* header = m_grid->verticalHeader();
            // Without blocking, each moveSection below would emit sectionMoved again and queue
            // another reordering.
            const bool blocked = header->blockSignals(true);
            // Puts section n back at position n, from the top. If row 1 of five is dragged to 3,
            // the header reads 0, 2, 3, 1, 4; at position 1 the loop fetches section 1 back from
            // 3, which gives 0, 1, 2, 3, 4, and the remaining moves change nothing.
            for (int visual = 0; visual < header->count(); ++visual)
                header->moveSection(header->visualIndex(visual), visual);
            header->blockSignals(blocked);
            // A drag that starts or ends on a surface row is dropped here, after the header is
            // back in order, so the composition does not change.
            if (!m_model->IsLayer(aFrom) || !m_model->IsLayer(aTo))
                return;
            run([this, aFrom, aTo] {
                keepTypedConditions();
                if (m_logic.MoveRow(aFrom, aTo)) {
                    LoadIshData();
                    selectRow(aTo);
                }
            });
        });
    });
    m_fakt = new QLabel;
    m_fakt->setObjectName(QStringLiteral("lblFakt"));
    auto* gridPanel = new QWidget;
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(layerBar);
    gridLayout->addWidget(m_fakt);
    gridLayout->addWidget(m_grid, 1);

    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pgcData"));
    pages->addTab(Scrolling(createConditionsPage()), QStringLiteral("Исходные данные"));
    pages->addTab(Scrolling(createResultsPage()), QStringLiteral("Результаты расчета"));
    // The view calls this function whenever it needs a new picture, so it reads the current
    // layers, palette and font each time instead of keeping copies. The picture gets the window's
    // background colour here; print() uses white.
    m_drawing = new TLayerPictureView([this](QSize aSize) {
        return MakeLayerDrawingImage(&Layers(), aSize, palette().color(QPalette::Window), LayerPictureFont(font()));
    });
    m_drawing->setObjectName(QStringLiteral("imgSloi"));
    pages->addTab(m_drawing, QStringLiteral("График падения t"));
    m_chart = new TLayerPictureView([this](QSize aSize) {
        return MakeLayerChartImage(ПостроитьГрафик(Layers()), aSize, LayerPictureFont(font()));
    });
    m_chart->setObjectName(QStringLiteral("chtGrT"));
    pages->addTab(m_chart, kLayerChartTitle);

    auto* side = new QToolBox;
    side->setObjectName(QStringLiteral("SidePanels"));
    side->addItem(createAirGapPanel(), QStringLiteral("Воздушная прослойка"));
    side->addItem(createAdditionalPanel(), QStringLiteral("Доп. данные"));

    // The side panel is as wide as the air gap's captions and choices; the additional
    // data wrap their captions to that width and scroll when they are higher.
    side->setMinimumWidth(side->widget(0)->sizeHint().width() + side->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
        + 2 * side->frameWidth() + 8);
    m_side = side;

    m_protocol = new QListWidget;
    m_protocol->setObjectName(QStringLiteral("lstPrtokol"));
    m_protocol->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_protocol->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* lower = new QSplitter(Qt::Horizontal);
    lower->setObjectName(QStringLiteral("LowerSplitter"));
    lower->addWidget(pages);
    lower->addWidget(side);
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 0);
    lower->setChildrenCollapsible(false);
    auto* main = new QSplitter(Qt::Vertical);
    main->setObjectName(QStringLiteral("MainSplitter"));
    main->addWidget(gridPanel);
    main->addWidget(lower);
    main->addWidget(m_protocol);
    main->setStretchFactor(0, 1);
    main->setStretchFactor(1, 0);
    main->setStretchFactor(2, 1);
    main->setChildrenCollapsible(false);
    m_pages = pages;
    m_lower = lower;
    m_main = main;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    // This makes the splitter and everything inside it descendants of the window. Lookups through
    // findChild and findChildren, such as the button loop below, reach those widgets only from
    // here on.
    layout->addWidget(main, 1);

    // Enter in a field commits the value; it must not press a button of the window
    // (the homogeneity button would open its menu).
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Read once for this window; print() takes the company and the logo from these members and not
    // from the settings.
    CompanyName = settings::family::Компания.Read();
    LogoFile = TPathForZorvan().LogoFile();

    // Other programs can change the clipboard at any time, so the paste command follows its
    // signal. A clipboard object passed to the constructor need not raise that signal, which is
    // why copy() updates the command itself.
    if (auto* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { updatePasteCommand(); });
    updatePasteCommand();
    // The gap's radio buttons and thickness were set before their signals were connected, so the
    // resistance text and the enabled state need this first pass.
    airGapChanged();
}

TSlForm::~TSlForm()
{
    // Going, the window takes the focus from its field: nothing is read back then.
    m_humidity->lineEdit()->disconnect(this);
}

QString TSlForm::StartFolder() const
{
    return Path_Object.trimmed().isEmpty() ? Folder(FolderKind::Documents) : Path_Object;
}

QAction* TSlForm::Command(const QString& aName) const
{
    return findChild<QAction*>(aName);
}

// Returns null for an unknown name. The names are those given in createResultsPage.
QLabel* TSlForm::ResultLabel(const QString& aName) const
{
    return findChild<QLabel*>(aName);
}

QWidget* TSlForm::createConditionsPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setVerticalSpacing(4);
    m_height = NumberEdit("edHeight");
    m_humidity = new QComboBox;
    m_humidity->setObjectName(QStringLiteral("cbVlaj"));
    m_humidity->setEditable(true);
    // The list is only a help, 10, 15 and so on to 100; the field is editable, and other values
    // are checked when they are taken.
    for (int h = 10; h <= 100; h += 5)
        m_humidity->addItem(QString::number(h));
    m_buildingType = new QComboBox;
    m_buildingType->setObjectName(QStringLiteral("cbTipRoom"));
    m_buildingType->addItems(TSlFormLogic::BuildingTypes());
    m_enclosure = new QComboBox;
    m_enclosure->setObjectName(QStringLiteral("cbWall"));
    m_enclosure->addItems(TSlFormLogic::EnclosureKinds());
    // The longest kinds would widen the page beyond the window: the list shows them whole.
    for (QComboBox* combo : {m_buildingType, m_enclosure}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(30);
    }
    m_outside = new QComboBox;
    m_outside->setObjectName(QStringLiteral("cbTempOut"));
    m_outside->setEditable(true);
    m_room = NumberEdit("edTempRoom");
    m_adjacent = NumberEdit("edTempSmej");
    m_periodLength = new QComboBox;
    m_periodLength->setObjectName(QStringLiteral("cbOtPer"));
    m_periodLength->setEditable(true);
    m_periodTemperature = new QComboBox;
    m_periodTemperature->setObjectName(QStringLiteral("cbTempOtPer"));
    m_periodTemperature->setEditable(true);
    // The period's length and its mean temperature are chosen together; activated comes
    // from the user only, so the second choice does not trigger the first again.
    connect(m_periodLength, &QComboBox::activated, this,
        [this](int aIndex) { m_periodTemperature->setCurrentIndex(aIndex); });
    connect(m_periodTemperature, &QComboBox::activated, this,
        [this](int aIndex) { m_periodLength->setCurrentIndex(aIndex); });
    m_homogeneity = NumberEdit("edKoefOdnor");
    m_homogeneityButton = new QPushButton(QStringLiteral("…"));
    m_homogeneityButton->setObjectName(QStringLiteral("btnKoefOdnor"));
    auto* menu = new QMenu(m_homogeneityButton);
    menu->setObjectName(QStringLiteral("HomogeneityMenu"));
    for (const QString& entry : TSlFormLogic::HomogeneityMenu())
        menu->addAction(entry, this, [this, entry] { m_homogeneity->setText(TSlFormLogic::HomogeneityOf(entry)); });
    m_homogeneityButton->setMenu(menu);
    auto* homogeneity = new QHBoxLayout;
    homogeneity->addWidget(m_homogeneity, 1);
    homogeneity->addWidget(m_homogeneityButton);

    m_roomNote = new QLabel;
    m_roomNote->setObjectName(QStringLiteral("lblRoomNote"));
    m_roomNote->setTextFormat(Qt::PlainText);
    m_roomNote->setWordWrap(true);
    m_roomNote->hide();
    form->addRow(m_roomNote);
    form->addRow(QStringLiteral("Высота здания, м :"), m_height);
    form->addRow(QStringLiteral("Относительная влажность, %"), m_humidity);
    form->addRow(QStringLiteral("Тип помещения:"), m_buildingType);
    form->addRow(QStringLiteral("Ограждение:"), m_enclosure);
    form->addRow(QStringLiteral("Температура наружнего воздуха,°C (tн)"), m_outside);
    form->addRow(QStringLiteral("Температура воздуха в помещении, °C (tв)"), m_room);
    form->addRow(QStringLiteral("Температура воздуха в смежном помещении,°C (tc)"), m_adjacent);
    form->addRow(QStringLiteral("Отопительный период, сут."), m_periodLength);
    form->addRow(QStringLiteral("Средняя температура отопительного периода, °C"), m_periodTemperature);
    form->addRow(QStringLiteral("Коэффициент теплотехнической однородности конструкции "), homogeneity);
    // A condition edited after the calculation leaves its results behind.
    for (QLineEdit* edit : {m_height, m_room, m_adjacent, m_homogeneity})
        connect(edit, &QLineEdit::textEdited, this, [this] { markResultsStale(); });
    // currentTextChanged also fires while showConditions fills the fields. LoadIshData calls
    // showResults afterwards, which clears the mark, so a refill does not leave fresh results
    // greyed.
    for (QComboBox* combo : {m_humidity, m_buildingType, m_enclosure, m_outside, m_periodLength, m_periodTemperature})
        connect(combo, &QComboBox::currentTextChanged, this, [this] { markResultsStale(); });
    // A humidity outside 0 to 100 % is refused as soon as it is typed (not when the field
    // loses the focus to a closing window).
    connect(m_humidity->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (isVisible())
            keepTypedConditions();
    });
    return page;
}

QWidget* TSlForm::createResultsPage()
{
    auto* page = new QWidget;
    m_resultsPage = page;
    auto* layout = new QVBoxLayout(page);
    m_stale = new QLabel(QStringLiteral("Результаты относятся к данным до изменения: нажмите «Расчёт»"));
    m_stale->setObjectName(QStringLiteral("lblStale"));
    m_stale->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    m_stale->setWordWrap(true);
    m_stale->hide();
    layout->addWidget(m_stale);
    // These names are the keys showResults uses to find the labels. A name changed in one list
    // only leaves its label empty without any error, since showResults skips a label it cannot
    // find.
    for (const char* name : {"lblRf", "lblEnroRtr", "lblSanGigRtr", "lblRtr", "lblGSOP", "lblKoefN", "lblNormPerep",
             "lblTros", "lbltVP", "lblTUgl", "lblQ", "lblSumRashVozd", "lblTrebRashVozd", "lblRaschParop"}) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
    return page;
}

QWidget* TSlForm::createAirGapPanel()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* orientation = new QGroupBox(QStringLiteral("Ориентация"));
    orientation->setObjectName(QStringLiteral("grpOrient"));
    m_gapHorizontal = new QRadioButton(QStringLiteral("Горизонтально"));
    m_gapVertical = new QRadioButton(QStringLiteral("Вертикально"));
    m_gapHorizontal->setChecked(true);
    auto* o = new QVBoxLayout(orientation);
    o->addWidget(m_gapHorizontal);
    o->addWidget(m_gapVertical);
    auto* flow = new QGroupBox(QStringLiteral("Тепловой поток"));
    flow->setObjectName(QStringLiteral("grpPotok"));
    m_gapUpward = new QRadioButton(QStringLiteral("Снизу вверх"));
    m_gapDownward = new QRadioButton(QStringLiteral("Сверху вниз"));
    m_gapUpward->setChecked(true);
    auto* f = new QVBoxLayout(flow);
    f->addWidget(m_gapUpward);
    f->addWidget(m_gapDownward);
    auto* temperature = new QGroupBox(QStringLiteral("Температура"));
    temperature->setObjectName(QStringLiteral("grpTemp"));
    m_gapPositive = new QRadioButton(QStringLiteral("Положительная"));
    m_gapNegative = new QRadioButton(QStringLiteral("Отрицательная"));
    m_gapPositive->setChecked(true);
    auto* t = new QVBoxLayout(temperature);
    t->addWidget(m_gapPositive);
    t->addWidget(m_gapNegative);
    m_gapThickness = new QSpinBox;
    m_gapThickness->setObjectName(QStringLiteral("vzdProslTolSpin"));
    m_gapThickness->setRange(0, 9999);
    m_gapThickness->setValue(10);
    // The value is reported when the entry is finished, not at each key. Otherwise typing 20 would
    // report 2 first, and airGapChanged would replace it at once for being under 5.
    m_gapThickness->setKeyboardTracking(false);
    m_gapResistance = new QLabel;
    m_gapResistance->setObjectName(QStringLiteral("HTMLabel2"));
    m_gapInsert = new QPushButton(QStringLiteral("Вставить в таблицу"));
    m_gapInsert->setObjectName(QStringLiteral("btnInsertGap"));
    auto* thickness = new QFormLayout;
    thickness->addRow(QStringLiteral("Толщина, мм"), m_gapThickness);
    thickness->addRow(QStringLiteral("R, (м2*°С)/Вт"), m_gapResistance);
    layout->addWidget(orientation);
    layout->addWidget(flow);
    layout->addWidget(temperature);
    layout->addLayout(thickness);
    layout->addWidget(m_gapInsert);
    layout->addStretch();
    for (QRadioButton* radio :
        {m_gapHorizontal, m_gapVertical, m_gapUpward, m_gapDownward, m_gapPositive, m_gapNegative})
        connect(radio, &QRadioButton::toggled, this, [this] { airGapChanged(); });
    connect(m_gapThickness, &QSpinBox::valueChanged, this, [this] { airGapChanged(); });
    connect(m_gapInsert, &QPushButton::clicked, this, [this] {
        run([this] {
            keepTypedConditions();
            // The resistance is passed as the text shown in the panel, so the label has to be
            // current; airGapChanged keeps it so. When the logic refuses the gap, the fields and
            // the grid are not refilled.
            if (!m_logic.InsertAirGap(m_gapThickness->value(), m_gapResistance->text())) {
                UserInteraction().BalloonHint(zorvan::kProgramName, kNoGapThickness);
                return;
            }
            LoadIshData();
        });
    });
    return panel;
}

QWidget* TSlForm::createAdditionalPanel()
{
    // Each caption above its value, wrapped to the panel's width.
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    const auto addRow = [column](const QString& aCaption, QWidget* aValue) {
        column->addWidget(WrappedLabel(aCaption));
        column->addWidget(aValue);
        column->addSpacing(4);
    };
    for (const TSpin& spec : kSpins) {
        // The limits are wide enough for negative values, which a temperature may need. The box
        // starts at 0, and showConditions puts in the composition's value.
        auto* spin = new TDecimalSpinBox(-9999999, 9999999, spec.decimals, spec.decimals ? 0.1 : 1, panel);
        spin->setObjectName(QString::fromLatin1(spec.name));
        // The member pointer is copied for the handler, so it does not depend on the loop
        // variable.
        const auto field = spec.field;
        // A changed value goes straight into the composition, unlike the conditions page, whose
        // fields wait for takeConditions.
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, field](double aValue) {
            Layers().*field = aValue;
            markResultsStale();
        });
        addRow(QString::fromUtf8(spec.caption), spin);
    }
    // Two values of the moistened layer that only the report shows.
    auto* density = new TDecimalSpinBox(0, 9999999, 0, 1, panel);
    density->setObjectName(QStringLiteral("spnPlot"));
    density->setValue(100);
    addRow(QStringLiteral("Плотность материала увлажняемого слоя, кг/м^3 :"), density);
    auto* thickness = new TDecimalSpinBox(0, 9999999, 0, 1, panel);
    thickness->setObjectName(QStringLiteral("spnTols"));
    thickness->setValue(16);
    addRow(QStringLiteral("Толщина увлажняемого слоя ограждающей конструкции, мм :"), thickness);
    column->addStretch();
    return panel;
}

// ---- Filling and reading -------------------------------------------------------------

void TSlForm::LoadIshData()
{
    // The fields are read back right after they are filled, so the calculation uses exactly what
    // they display, including anything the logic chose for display, and passes the same checks as
    // typed input. showResults must follow Рассчитать because it takes the labels and the protocol
    // from the logic. The grid comes last and shows the state after the calculation.
    run([this] {
        showConditions(m_logic.ЗаполнитьИсходныеДанные());
        takeConditions();
        m_logic.Рассчитать();
        showResults();
        fillGrid();
    });
}

void TSlForm::showConditions(const TSlConditions& aConditions)
{
    // Kept as the base for readConditions, which replaces only the parts that have a field on the
    // page.
    m_shown = aConditions;
    // From here on the fields hold real values, and keepTypedConditions may read them.
    m_conditionsShown = true;
    if (aConditions.climateWarning)
        UserInteraction().BalloonHint(zorvan::kProgramName, kNoClimate);
    m_height->setText(aConditions.height);
    m_humidity->setCurrentIndex(m_humidity->findText(aConditions.humidity));
    m_humidity->setEditText(aConditions.humidity);
    // This combo is not editable: a type missing from its list gives index -1, an empty selection,
    // and readConditions then returns an empty text for it. The enclosure below behaves the same.
    m_buildingType->setCurrentIndex(m_buildingType->findText(aConditions.buildingType));
    m_enclosure->setCurrentIndex(m_enclosure->findText(aConditions.enclosure));
    FillNumberChoice(m_outside, aConditions.outside, 270);
    FillNumberChoice(m_periodLength, aConditions.periodLength, 200);
    FillNumberChoice(m_periodTemperature, aConditions.periodTemperature, 200);
    m_room->setText(aConditions.room);
    m_roomNote->setText(aConditions.roomNote);
    m_roomNote->setVisible(!aConditions.roomNote.isEmpty());
    m_adjacent->setText(aConditions.adjacent);
    m_homogeneity->setText(aConditions.homogeneity);
    // The additional data: the composition's values, the usual ones where it has none,
    // so what is shown is what the calculation uses.
    for (const TSpin& spec : kSpins) {
        auto* spin = findChild<QDoubleSpinBox*>(QString::fromLatin1(spec.name));
        // A reference, so the usual value is stored in the composition itself and not merely
        // displayed.
        double& value = Layers().*spec.field;
        if (IsZero(value) && !IsZero(spec.initial))
            value = spec.initial;
        // The box rounds to its decimals: a field of 8.74 is shown as 8.7. With signals on, its
        // handler would write the 8.7 back over the field and mark the results stale.
        const bool blocked = spin->blockSignals(true);
        spin->setValue(value);
        spin->blockSignals(blocked);
    }
}

// Moves the conditions from the fields into the composition. The logic returns one text per
// refused value. On a refusal the humidity field is put back to the value the composition holds,
// so the next reading does not meet the same refused text again.
void TSlForm::takeConditions()
{
    const QStringList refused = m_logic.СчитатьИсходныеДанные(readConditions());
    if (refused.isEmpty())
        return;
    // The field shows the value kept before the user is told.
    m_humidity->setEditText(FormatFloat(QStringLiteral("0.#"), Layers().ОтноситВлажнПомещ));
    for (const QString& text : refused)
        UserInteraction().MessageBox(zorvan::kProgramName, text, MessageKind::Warning, {MessageAnswer::Ok});
}

// Before the first showConditions the fields are blank, and reading them would overwrite the
// composition's conditions with empty values. Commands that end in LoadIshData call this first,
// since the refill would otherwise discard what was typed but not yet taken.
void TSlForm::keepTypedConditions()
{
    if (m_conditionsShown)
        takeConditions();
}

TSlConditions TSlForm::readConditions() const
{
    // Starts from the conditions last shown, so the parts without a field, such as the lists of
    // choices and the room note, pass through unchanged. For the number choices only the text is
    // replaced.
    TSlConditions c = m_shown;
    c.height = m_height->text();
    c.humidity = m_humidity->currentText();
    c.buildingType = m_buildingType->currentText();
    c.enclosure = m_enclosure->currentText();
    c.outside.text = m_outside->currentText();
    c.room = m_room->text();
    c.adjacent = m_adjacent->text();
    c.periodLength.text = m_periodLength->currentText();
    c.periodTemperature.text = m_periodTemperature->currentText();
    c.homogeneity = m_homogeneity->text();
    return c;
}

void TSlForm::showResults()
{
    const TSlResultLabels l = m_logic.Labels();
    // The table holds pointers into l, so l has to be a named local that lives until the loop is
    // done.
    const std::pair<const char*, const QString*> texts[] = {{"lblRf", &l.Rf}, {"lblEnroRtr", &l.EnroRtr},
        {"lblSanGigRtr", &l.SanGigRtr}, {"lblRtr", &l.Rtr}, {"lblGSOP", &l.GSOP}, {"lblKoefN", &l.KoefN},
        {"lblNormPerep", &l.NormPerep}, {"lblTros", &l.Tros}, {"lbltVP", &l.tVP}, {"lblTUgl", &l.TUgl}, {"lblQ", &l.Q},
        {"lblSumRashVozd", &l.SumRashVozd}, {"lblTrebRashVozd", &l.TrebRashVozd}, {"lblRaschParop", &l.RaschParop}};
    for (const auto& [name, text] : texts)
        if (QLabel* label = ResultLabel(QString::fromLatin1(name)))
            label->setText(*text);
    m_fakt->setText(l.Fakt);
    // Must be set before setResultsStale below, which reads it to colour the dew point label.
    m_dewPointRed = l.dewPointRed;
    m_protocol->clear();
    m_protocol->addItems(m_logic.Protocol());
    refreshPictures();
    setResultsStale(false);
}

// Called at each keystroke in a field; the check keeps the labels from being restyled when they
// are already grey.
void TSlForm::markResultsStale()
{
    if (!m_resultsStale)
        setResultsStale(true);
}

void TSlForm::setResultsStale(bool aStale)
{
    m_resultsStale = aStale;
    m_stale->setVisible(aStale);
    // The results of before an edit stay readable but greyed, with the note above them.
    const QString style = aStale ? QStringLiteral("color: #808080") : QString();
    // For fresh results with m_dewPointRed set, lblTros is red and the other labels have no style.
    // Once they are stale, lblTros turns grey like the rest. The note itself is skipped and keeps
    // its own red style.
    for (QLabel* label : m_resultsPage->findChildren<QLabel*>())
        if (label != m_stale)
            // The dew point above the corner temperature: condensation in the corner.
            label->setStyleSheet(label->objectName() == QLatin1String("lblTros") && !aStale && m_dewPointRed
                    ? QStringLiteral("color: #ff0000")
                    : style);
    // This label sits above the grid, outside the results page, so the loop does not reach it.
    m_fakt->setStyleSheet(style);
}

void TSlForm::refreshPictures()
{
    // Both views paint a stored picture, and an ordinary repaint would show the old one after the
    // layers changed.
    m_drawing->Refresh();
    m_chart->Refresh();
}

void TSlForm::fillGrid()
{
    m_model->Reload();
    fitGridColumns();
}

void TSlForm::fitGridColumns()
{
    // Sizes the other columns to their contents and gives the name column the remainder. With a
    // viewport of 900, others of 600 and a name that needs 220, the name gets 300. With a viewport
    // of 700 only 100 would be left, so the name keeps its 220 and the grid scrolls sideways.
    QHeaderView* header = m_grid->horizontalHeader();
    int others = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (c == TSlFormLogic::colName)
            continue;
        m_grid->resizeColumnToContents(c);
        others += header->sectionSize(c);
    }
    const int name = std::max(header->sectionSizeHint(TSlFormLogic::colName),
        static_cast<QAbstractItemView*>(m_grid)->sizeHintForColumn(TSlFormLogic::colName));
    header->resizeSection(TSlFormLogic::colName, std::max(name, m_grid->viewport()->width() - others));
}

void TSlForm::showEvent(QShowEvent* aEvent)
{
    QDialog::showEvent(aEvent);
    // The heights are divided only at the first showing, so splitter positions the user has moved
    // are kept when the window is hidden and shown again.
    if (m_laidOut)
        return;
    m_laidOut = true;
    // The grid shows its rows (at least five), the pages and the side panel all they
    // hold, and the protocol what is left, never less than six of its lines.
    const int rows = std::max(5, m_model->rowCount());
    // Adds the column header, the rows and the frame; the last difference is what the layer
    // toolbar and the label take up in the same panel. A grid of 4 rows is counted as 5.
    const int gridHeight = m_grid->horizontalHeader()->sizeHint().height()
        + rows * m_grid->verticalHeader()->defaultSectionSize() + 2 * m_grid->frameWidth()
        + m_grid->parentWidget()->height() - m_grid->height();
    int lowerHeight = 0;
    const int pageWidth = m_lower->width() - m_side->minimumWidth() - m_lower->handleWidth() - 8;
    // Only the scrollable pages ask for a height. The picture tabs are not scroll areas and draw
    // themselves at whatever size they get. Pages with wrapped labels are measured at the width
    // they will have, since a narrower page is a higher one.
    for (int i = 0; i < m_pages->count(); ++i) {
        auto* area = qobject_cast<QScrollArea*>(m_pages->widget(i));
        if (!area || !area->widget())
            continue;
        QWidget* page = area->widget();
        lowerHeight = std::max(
            lowerHeight, page->hasHeightForWidth() ? page->heightForWidth(pageWidth) : page->sizeHint().height());
    }
    // The tabs and the frame around the page.
    lowerHeight += m_pages->height() - m_pages->currentWidget()->height();
    const int protocolMin = 6 * m_protocol->fontMetrics().lineSpacing() + 2 * m_protocol->frameWidth() + 4;
    const int total = m_main->height() - 2 * m_main->handleWidth();
    // With 640 to share, a grid of 220, pages of 300 and a minimum of 110, the protocol gets the
    // remaining 120. With pages of 360 only 60 would remain, so it takes its 110 and the grid
    // shrinks to 640 - 110 - 360 = 170.
    const int protocol = std::max(protocolMin, total - gridHeight - lowerHeight);
    m_main->setSizes({std::max(1, total - protocol - lowerHeight), lowerHeight, protocol});
    const int sideWidth = m_side->minimumWidth();
    m_lower->setSizes({std::max(1, m_lower->width() - sideWidth - m_lower->handleWidth()), sideWidth});
    // The grid has its final width only after both splitters are set, so the name column is fitted
    // again.
    fitGridColumns();
}

void TSlForm::resizeEvent(QResizeEvent* aEvent)
{
    QDialog::resizeEvent(aEvent);
    // Before the first showing the widths are still provisional, and showEvent does the fitting
    // itself.
    if (m_laidOut)
        fitGridColumns();
}

void TSlForm::run(const std::function<void()>& aCommand)
{
    RunShowingFailure(aCommand);
}

void TSlForm::selectRow(int aRow)
{
    // A row outside the grid is ignored and the selection stays. The name column becomes the
    // current cell.
    if (aRow >= 0 && aRow < m_model->rowCount())
        m_grid->setCurrentIndex(m_model->index(aRow, TSlFormLogic::colName));
}

void TSlForm::airGapChanged()
{
    if (m_gapThickness->value() < 5) {
        m_gapThickness->setValue(TSlFormLogic::AirGapThickness(m_gapThickness->value()));
        return; // the change of value comes back here
    }
    // For a vertical gap the direction of flow offers no choice: upward is checked and both
    // buttons are disabled. Checking it re-enters this method through toggled; the nested pass
    // computes from the same final state, so the text comes out the same.
    const bool horizontal = m_gapHorizontal->isChecked();
    if (!horizontal && !m_gapUpward->isChecked())
        m_gapUpward->setChecked(true);
    m_gapUpward->setEnabled(horizontal);
    m_gapDownward->setEnabled(horizontal);
    m_gapResistance->setText(TSlFormLogic::AirGapText(TSlFormLogic::AirGapResistance(
        m_gapThickness->value(), horizontal, m_gapPositive->isChecked(), m_gapUpward->isChecked())));
}

void TSlForm::updatePasteCommand()
{
    if (QAction* paste = Command(QStringLiteral("actPaste")))
        paste->setEnabled(storage::ЕстьСоставВБуфере(*m_clipboard));
}

// ---- Commands ------------------------------------------------------------------------

void TSlForm::ReplaceMaterial(int aRow)
{
    // The call arrives deferred from the name editor, and the grid may have changed in between, so
    // the row is checked again.
    if (!m_model->IsLayer(aRow))
        return;
    run([this, aRow] {
        keepTypedConditions();
        // Closing the dialog without a choice leaves the layer as it was.
        m_logic.ReplaceMaterial(aRow, TMatrVib(this).ReplDialog());
        LoadIshData();
        selectRow(aRow);
    });
}

void TSlForm::apply()
{
    // The result handed back is that of the layers and conditions shown now, not of
    // the last "Расчёт".
    takeConditions();
    m_logic.Рассчитать();
    accept();
}

void TSlForm::calculate()
{
    takeConditions();
    m_logic.Рассчитать();
    showResults();
    fillGrid();
}

void TSlForm::save()
{
    // Typed conditions are taken first, so the file holds what the window shows.
    takeConditions();
    TStorageSloiData(&Layers(), m_dialogs.get()).SaveWithDialog(StartFolder());
}

void TSlForm::open()
{
    // A load that returns false leaves the fields and the results as they are. Nothing is kept
    // from the fields before a successful one, because the refill shows the loaded composition.
    if (TStorageSloiData(&Layers(), m_dialogs.get()).LoadWithDialog(StartFolder()))
        LoadIshData();
}

void TSlForm::insulation()
{
    m_logic.Изоляция(readConditions());
    showResults();
    fillGrid();
}

void TSlForm::copy()
{
    // As with saving, what goes to the clipboard includes the values just typed.
    takeConditions();
    storage::КопироватьВБуфер(Layers(), *m_clipboard);
    updatePasteCommand();
}

void TSlForm::paste()
{
    // The command can still be triggered after the clipboard has lost its layers, so the user is
    // not asked about an empty replacement.
    if (!storage::ЕстьСоставВБуфере(*m_clipboard))
        return;
    TaskDialogRequest request;
    request.title = QStringLiteral("Внимание!!!");
    request.instruction = QStringLiteral("Заменить имеющиеся данные данными из буфера обмена? ");
    request.buttons = {QStringLiteral("Да"), QStringLiteral("Отменить")};
    request.icon = MessageKind::Warning;
    // Any result other than 100 leaves the composition alone.
    if (UserInteraction().TaskDialog(request).result != 100)
        return;
    // The clipboard may have changed while the question was open, so the window is refilled only
    // if the paste reports success.
    if (storage::ВставитьИзБуфера(Layers(), *m_clipboard))
        LoadIshData();
}

void TSlForm::addLayers()
{
    // Taken before the dialog opens, because the refill at the end happens even when no material
    // was chosen.
    keepTypedConditions();
    const std::vector<TSelectMaterial> chosen = TMatrVib(this).AddDialog();
    for (const TSelectMaterial& material : chosen) {
        // The material supplies the name and four properties, three of them narrowed to float.
        // Thickness is not among them and stays as the new layer has it.
        TLayer* layer = Layers().ДобавитьНовыйСлой();
        layer->Наименование = material.Name;
        layer->Теплопроводность = static_cast<float>(material.Lamda);
        layer->Воздухопроницаемость = static_cast<float>(material.Vozduhopronic);
        layer->КоэфПаропрониц = static_cast<float>(material.Paropronic);
        layer->КоэфТеплоусв = material.Teplous;
    }
    LoadIshData();
    // Layer i stands in row i + 1, so Count() is the row of the last layer: with 3 layers that is
    // row 3.
    selectRow(Layers().Count());
    m_grid->resizeRowsToContents();
}

void TSlForm::deleteLayer()
{
    const int row = m_grid->currentIndex().row();
    // Covers both a grid with no current row, where row is -1, and a surface row.
    if (!m_model->IsLayer(row))
        return;
    keepTypedConditions();
    // Row 1 is layer 0, hence the shift by one.
    Layers().УдалитьСлой(Layers().Items(row - 1));
    LoadIshData();
    // The row number is kept, so the selection passes to whatever moved up into the place of the
    // deleted layer.
    selectRow(std::min(row, m_model->rowCount() - 1));
}

void TSlForm::insertLayer()
{
    // With no selection (-1) or the first surface row (0) the new layer goes to the top. From row
    // 3 it goes in at position 2 and itself becomes row 3, which is then selected.
    const int row = std::max(m_grid->currentIndex().row(), 1);
    keepTypedConditions();
    Layers().ВставитьСлой(row - 1);
    LoadIshData();
    selectRow(row);
}

void TSlForm::openFloorWindow()
{
    // The floor window is created once and then reused, so its layers and normative value last as
    // long as this window. It is shown modeless and shares the file dialogs; its folder is the one
    // in force at the first opening.
    if (!m_floor) {
        m_floor = new TfrmPol(this, m_dialogs);
        m_floor->Path_Object = StartFolder();
    }
    m_floor->show();
    m_floor->raise();
}

void TSlForm::addFact()
{
    // The first measurement starts from the conditions as shown.
    takeConditions();
    // The measurements work directly on this window's layers. The callback refills the fields and
    // the grid when they have been changed there.
    TFactfrm::Execute(
        Layers(), [this] { LoadIshData(); }, LayerEnclosureTitle(NameWall, Layers()), StartFolder(), this);
}

void TSlForm::print(const QAction* aCommand)
{
    // Only the chart's caption contains "схема", inside "(схематично)". The drawing's caption and
    // the plain "Печать" do not, so both print the drawing. The object names run the other way:
    // actPrint_Draw is the chart and actPrint_Chart the drawing, and the default entry below is
    // set accordingly.
    FПечататьГрафик = ContainsText(aCommand->text(), QStringLiteral("схема"));
    m_printMenu->setDefaultAction(
        Command(FПечататьГрафик ? QStringLiteral("actPrint_Draw") : QStringLiteral("actPrint_Chart")));
    // The report is made from a fresh calculation of the fields as they stand, so printing also
    // renews the results on screen.
    calculate();
    // The picture is made at the size the template shows it, twice as fine for paper.
    const QSize size(kLayerReportPictureWidth, kLayerReportPictureHeight);
    const QFont font = LayerPictureFont(this->font());
    const QImage picture = FПечататьГрафик ? MakeLayerChartImage(ПостроитьГрафик(Layers()), size, font, 2)
                                           : MakeLayerDrawingImage(&Layers(), size, Qt::white, font, 2);
    TLayerReportInfo info = LayerReportInfo(Shifr, NameWall);
    info.company = CompanyName;
    info.logo = LogoFile;
    PreparedReport prepared = PrepareLayerReport(Layers(), RezData(), info, picture);
    // Both the outcome and the document are checked, because the document is moved from below and
    // has to exist.
    if (prepared.outcome != ReportOutcome::Ready || !prepared.document) {
        UserInteraction().MessageBox(zorvan::kProgramName, LayerReportMissingMessage(LayerReportInstalledFolder()),
            MessageKind::Error, {MessageAnswer::Ok});
        return;
    }
    // When this callback is set it receives the document and the picture, and no preview window
    // opens.
    if (OnReportPreview) {
        OnReportPreview(std::move(prepared.document), picture);
        return;
    }
    ShowReportPreview(std::move(prepared.document), *m_dialogs, this);
}

// ---- The pictures --------------------------------------------------------------------

TLayerPictureView::TLayerPictureView(TMaker aMaker, QWidget* aParent)
    : QWidget(aParent)
    , m_maker(std::move(aMaker))
{
    // A view squeezed by its tab still asks the maker for a picture of usable size.
    setMinimumSize(200, 120);
}

void TLayerPictureView::Refresh()
{
    // The picture is made once per change of data or size and kept, so painting is a plain copy
    // and does not repeat the drawing work.
    m_picture = m_maker(size());
    update();
}

void TLayerPictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

void TLayerPictureView::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    // The stored picture has the old size; painting it would crop it or leave a blank margin.
    Refresh();
}

// ---- The opener ----------------------------------------------------------------------

bool TLayersForWall::Execute(TLayersB& aLayers, const TFullKlimData& aKlimClass, const QString& aPath_Object,
    const QString& aNameWall, TLayrsResult& aLayrsResult)
{
    // A copy of the climate record belonging to this call. It is declared outside the inner block,
    // so it outlives the window that was given its address.
    TFullKlimData klimat;
    klimat.Assign(aKlimClass);
    bool accepted = false;
    {
        TSlForm form(&klimat, m_parent);
        form.Path_Object = aPath_Object;
        form.NameWall = aNameWall;
        form.Shifr = Shifr;
        // The getter, when set, takes precedence over aLayers. It may return null, and the window
        // then starts with its own empty composition.
        const TLayersB* source = OnGetLayersData ? OnGetLayersData() : &aLayers;
        if (source)
            form.Layers().Assign(*source);
        // Given before LoadIshData, which already calculates.
        if (ProjectData)
            form.Logic().SetProjectData(*ProjectData);
        form.LoadIshData();
        // Called with the window filled but not yet modal, the last point at which a caller can
        // adjust it.
        if (OnShowing)
            OnShowing(form);
        if (form.exec() == QDialog::Accepted) {
            // The layers and their result are handed over together, after apply() has
            // recalculated, so they belong to each other.
            aLayers.Assign(form.Layers());
            aLayrsResult.Assign(form.RezData());
            accepted = true;
        }
    }
    // Called after a cancel as well, with aLayers then unchanged. The window is already destroyed
    // at this point, because the inner block has ended.
    if (OnSetLayersData)
        OnSetLayersData(aLayers);
    return accepted;
}
