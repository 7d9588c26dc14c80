/*
 * Shows a floor's layers in an editable grid, takes a normative value and displays three rich-text
 * results, with the composition and the calculation held in m_logic. Each toolbar command goes
 * through run, changes the layers or the normative value there, and then refreshes the screen.
 * LoadIshData refreshes both the grid and the texts, while fillGrid and showTexts refresh one of
 * them. The grid model serves rows it took at its last Reload, so code that changes the layers
 * outside the grid has to reload it before selecting a row.
 */
#include "layer_windows/ui/floor_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "layer_windows/ui/layer_window.h"
#include "layer_windows/ui/logic_grid.h"
#include "layer_windows/ui/material_windows.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/html_delegate.h"
#include "platform/ui/widget_file_dialogs.h"
#include "platform/user_interaction.h"
#include "storage/layers_file.h"

using namespace zorvan;

// The floor's layer grid: row 0 is the empty row, then one row per layer.
class TFloorGridModel : public TLogicGridModel<TfrmPolLogic> {
public:
    TFloorGridModel(TfrmPolLogic& aLogic, QObject* aParent)
        : TLogicGridModel(aLogic, aParent)
    {
        // The rows are filled here, before a view is attached, so the first rowCount the view asks
        // for is already right.
        Reload();
    }

    QVariant data(const QModelIndex& aIndex, int aRole) const override
    {
        if (!aIndex.isValid())
            return {};
        // value() yields an empty cell when the column lies beyond the row's cells, so a short row
        // is no error.
        if (aRole == Qt::DisplayRole || aRole == Qt::EditRole)
            return RowAt(aIndex.row()).value(aIndex.column());
        // Cells hold names typed by the user or taken from the material base; as plain text, a
        // name containing "<" is shown literally and not read as mark-up.
        if (aRole == THtmlItemDelegate::PlainTextRole)
            return true;
        return {};
    }
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole)
            return TfrmPolLogic::GridHeaders().value(aSection);
        return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
    }
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(aIndex);
        // The number column stays read-only even in rows that CanEdit accepts.
        if (aIndex.isValid() && TfrmPolLogic::CanEdit(aIndex.row()) && aIndex.column() != TfrmPolLogic::colNumber)
            f |= Qt::ItemIsEditable;
        return f;
    }
};

TfrmPol::TfrmPol(QWidget* aParent, std::shared_ptr<IFileDialogs> aDialogs)
    : QDialog(aParent)
    , m_dialogs(aDialogs ? std::move(aDialogs) : std::make_shared<WidgetFileDialogs>(this))
{
    setObjectName(QStringLiteral("frmPol"));
    setWindowTitle(QStringLiteral("Zorvan. Расчёт теплоусвоения поверхности полов"));
    resize(760, 460);

    auto* bar = new QToolBar(this);
    // Builds one toolbar action. The object name is the key by which Command finds it, so renaming
    // one breaks the lookup. The action's own handler copies aRun and captures no local of the
    // constructor, because it runs long after the constructor has returned. A command given
    // without a function appears disabled.
    const auto addCommand
        = [&](const QString& aName, const QString& aCaption, const QString& aHint, std::function<void()> aRun) {
              auto* action = bar->addAction(aCaption);
              action->setObjectName(aName);
              action->setToolTip(aHint.isEmpty() ? aCaption : aHint);
              if (aRun)
                  connect(action, &QAction::triggered, this, [this, aRun] { run(aRun); });
              else
                  action->setEnabled(false);
              return action;
          };
    addCommand(QStringLiteral("actSave"), QStringLiteral("Сохранить"), {},
        [this] { TStorageSloiData(&m_logic.Layers(), m_dialogs.get()).SaveWithDialog(StartFolder()); });
    addCommand(QStringLiteral("actOpen"), QStringLiteral("Открыть"), {}, [this] {
        // The verdict stays that of the last calculation until "Расчёт".
        if (TStorageSloiData(&m_logic.Layers(), m_dialogs.get()).LoadWithDialog(StartFolder()))
            fillGrid();
    });
    // The typed normative value goes into the logic before РасчётY, so the calculation and the
    // verdict work from the same number as the field.
    addCommand(QStringLiteral("actCalc"), QStringLiteral("Расчёт"), {}, [this] {
        m_logic.Normative = m_normative->value();
        m_logic.РасчётY();
        showTexts();
    });
    addCommand(QStringLiteral("actClose"), QStringLiteral("Закрыть"), {}, [this] { close(); });
    bar->addSeparator();
    addCommand(QStringLiteral("actAddEmpty"), QStringLiteral("Добавить пустое поле"), {}, [this] {
        const int row = std::max(selectedRow(), 0);
        m_logic.Layers().ВставитьСлой(row);
        LoadIshData();
        selectRow(row);
    });
    addCommand(QStringLiteral("actAddBase"), QStringLiteral("Добавить из базы"), {}, [this] {
        // The dialog may return several materials or none. Each one becomes a new layer with its
        // name, conductivity and heat absorption; its other fields stay as ДобавитьНовыйСлой left
        // them.
        const std::vector<TSelectMaterial> chosen = TMatrVib(this).AddDialog();
        for (const TSelectMaterial& material : chosen) {
            TLayer* layer = m_logic.Layers().ДобавитьНовыйСлой();
            layer->Наименование = material.Name;
            layer->Теплопроводность = static_cast<float>(material.Lamda);
            layer->КоэфТеплоусв = material.Teplous;
        }
        LoadIshData();
        selectRow(m_logic.Layers().Count() - 1);
        m_grid->resizeRowsToContents();
    });
    addCommand(QStringLiteral("actDelete"), QStringLiteral("Удалить поле"), {}, [this] {
        const int row = selectedRow();
        const TLayer* layer = m_logic.Layers().Items(row);
        if (!layer)
            return;
        m_logic.Layers().УдалитьСлой(layer);
        LoadIshData();
        selectRow(std::min(row, m_logic.Layers().Count() - 1));
    });
    for (QAction* action : bar->actions())
        if (action->objectName() == QLatin1String("actAddEmpty") || action->objectName() == QLatin1String("actAddBase")
            || action->objectName() == QLatin1String("actDelete"))
            action->setToolTip(action->text());

    m_model = new TFloorGridModel(m_logic, this);
    m_model->SetRefusalHandler([this](const QString& aText) { ShowRefusalAfterEdit(this, aText); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("strGrid"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new THtmlItemDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 20);
    m_grid->setColumnWidth(1, 220);

    auto* data = new QHBoxLayout;
    auto* caption
        = new QLabel(QStringLiteral("Нормируемое значение \nтеплоусвоения поверхности\n полов Вт/(м2 ∙ °С) :"));
    // Limits 0 to 1000, one decimal, step 0.1. The field starts from the logic's value, since
    // showTexts copies the field back into the logic and would otherwise overwrite that value with
    // zero.
    m_normative = new TDecimalSpinBox(0, 1000, 1, 0.1, this);
    m_normative->setObjectName(QStringLiteral("spnNormPol"));
    m_normative->setValue(m_logic.Normative);
    caption->setBuddy(m_normative);
    data->addWidget(caption);
    data->addWidget(m_normative);
    data->addStretch();

    const auto richLabel = [this](const char* aName) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(aName));
        label->setTextFormat(Qt::RichText);
        return label;
    };
    m_normativeText = richLabel("lblNormative");
    m_calculatedText = richLabel("lblCalculated");
    m_verdictText = richLabel("lblVerdict");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_grid, 1);
    layout->addLayout(data);
    layout->addWidget(m_normativeText);
    layout->addWidget(m_calculatedText);
    layout->addWidget(m_verdictText);
    // Comes last because it uses the model, the normative field and the three labels, which are
    // null until created above.
    LoadIshData();
}

TfrmPol::~TfrmPol() = default;

QString TfrmPol::StartFolder() const
{
    // A path of blanks counts as empty, so "  " also leads to the documents folder.
    return Path_Object.trimmed().isEmpty() ? zorvan::Folder(zorvan::FolderKind::Documents) : Path_Object;
}

QAction* TfrmPol::Command(const QString& aName) const
{
    return findChild<QAction*>(aName);
}

void TfrmPol::LoadIshData()
{
    fillGrid();
    showTexts();
}

void TfrmPol::fillGrid()
{
    m_model->Reload();
}

// The field is the master of the normative value: it is written to the logic first, and the three
// texts are composed from it afterwards. Their colour names are translated because QLabel's rich
// text does not know them.
void TfrmPol::showTexts()
{
    m_logic.Normative = m_normative->value();
    m_normativeText->setText(QtRichTextColours(m_logic.NormativeText()));
    m_calculatedText->setText(QtRichTextColours(m_logic.CalculatedText()));
    m_verdictText->setText(QtRichTextColours(m_logic.VerdictText()));
}

void TfrmPol::run(const std::function<void()>& aCommand)
{
    RunShowingFailure(aCommand);
}

// Returns -1 when the grid has no current row; callers have to deal with that themselves.
int TfrmPol::selectedRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A row outside the grid is ignored, so callers may pass Count() - 1 for an empty composition,
// which is -1.
void TfrmPol::selectRow(int aRow)
{
    if (aRow >= 0 && aRow < m_model->rowCount())
        m_grid->selectRow(aRow);
}
