#include "shell/ui/pages/general_data_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "model/project.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/grid_keys.h"
#include "platform/user_interaction.h"

using F = TGeneralDataPageLogic::TField;

namespace {

// The band at the top of the building characteristics. A press with Ctrl held raises a
// failure of the program's own making, so that the crash report can be tried on a
// working installation. The failure is raised from an event of its own, never from
// inside the mouse handling, so that the application's handler meets it as any other.
class TFailureTestBand : public QLabel {
public:
    static constexpr QEvent::Type kRaise = QEvent::Type(QEvent::User + 0x4E1);
    TFailureTestBand()
    {
        setObjectName(QStringLiteral("lblBuildingBand"));
        setFixedHeight(17);
        setMinimumWidth(320);
    }

protected:
    void mousePressEvent(QMouseEvent* aEvent) override
    {
        if (aEvent->modifiers() & Qt::ControlModifier)
            QCoreApplication::postEvent(this, new QEvent(kRaise));
        QLabel::mousePressEvent(aEvent);
    }
    bool event(QEvent* aEvent) override
    {
        if (aEvent->type() == kRaise)
            throw std::runtime_error("TEST Error Message");
        return QLabel::event(aEvent);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().topRight());
        gradient.setColorAt(0, palette().color(QPalette::Highlight));
        gradient.setColorAt(1, palette().color(QPalette::Window));
        painter.fillRect(rect(), gradient);
    }
};

// A value list whose choices may still wait for the settlement list: they are filled
// before the user opens it, steps through it or types into it.
class TChoicesComboBox : public QComboBox {
public:
    std::function<void()> beforeChoices;

protected:
    void showPopup() override
    {
        NeedChoices();
        QComboBox::showPopup();
    }
    void keyPressEvent(QKeyEvent* aEvent) override
    {
        NeedChoices();
        QComboBox::keyPressEvent(aEvent);
    }
    void wheelEvent(QWheelEvent* aEvent) override
    {
        NeedChoices();
        QComboBox::wheelEvent(aEvent);
    }

private:
    void NeedChoices()
    {
        if (beforeChoices)
            beforeChoices();
    }
};

// A caption that wraps onto several lines: the form gives a label the height of its
// one-line hint, which cut the tops and bottoms of a wrapped caption's glyphs ("Б" read
// as "Ь"). The label asks for the height its text needs at the width it was given.
class TWrappedCaption : public QLabel {
public:
    explicit TWrappedCaption(const QString& aText)
        : QLabel(aText)
    {
        setWordWrap(true);
    }

protected:
    void resizeEvent(QResizeEvent* aEvent) override
    {
        QLabel::resizeEvent(aEvent);
        const int needed = heightForWidth(width());
        if (needed > 0 && needed != minimumHeight())
            setMinimumHeight(needed);
    }
};

// Ctrl+Z in a field: while the field holds typing not yet taken into the project, the
// field undoes it; once its edit is committed (Enter or leaving the field), the key is
// the project's undo, so a user never undoes the text alone and leaves the project's
// step standing.
class TCommittedFieldUndo : public QObject {
public:
    using QObject::QObject;

    // Watches every text field and spin box under aPage, including their inner lines.
    void Watch(QWidget* aPage)
    {
        for (auto* spin : aPage->findChildren<QAbstractSpinBox*>()) {
            spin->installEventFilter(this);
            if (auto* line = spin->findChild<QLineEdit*>())
                connect(spin, &QAbstractSpinBox::editingFinished, line, [line] { line->setModified(false); });
        }
        for (auto* line : aPage->findChildren<QLineEdit*>()) {
            line->installEventFilter(this);
            // Connected after the page's own handlers: the edit is committed first.
            connect(line, &QLineEdit::editingFinished, line, [line] { line->setModified(false); });
        }
    }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() != QEvent::ShortcutOverride || !static_cast<QKeyEvent*>(aEvent)->matches(QKeySequence::Undo))
            return false;
        auto* line = qobject_cast<QLineEdit*>(aWatched);
        if (!line)
            line = aWatched->findChild<QLineEdit*>();
        if (line && line->isModified())
            return false; // the field's own typing
        aEvent->ignore(); // not claimed: the window's undo takes the key
        return true;
    }
};

} // namespace

// ---- Sections model -----------------------------------------------------------------

TSectionsModel::TSectionsModel(TGeneralDataPageLogic& aLogic, QObject* aParent)
    : QAbstractTableModel(aParent)
    , m_logic(aLogic)
    , m_rows(aLogic.SectionCount())
{
}

int TSectionsModel::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : m_rows;
}

int TSectionsModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : 3;
}

QVariant TSectionsModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (aIndex.isValid() && (aRole == Qt::DisplayRole || aRole == Qt::EditRole))
        return m_logic.SectionText(aIndex.row(), aIndex.column());
    return QVariant();
}

bool TSectionsModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (!aIndex.isValid() || aRole != Qt::EditRole)
        return false;
    bool changed = false;
    zorvan::RunShowingFailure(
        [&] { changed = m_logic.SetSectionText(aIndex.row(), aIndex.column(), aValue.toString()); });
    return changed;
}

Qt::ItemFlags TSectionsModel::flags(const QModelIndex& aIndex) const
{
    return QAbstractTableModel::flags(aIndex) | Qt::ItemIsEditable;
}

QVariant TSectionsModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole)
        return TGeneralDataPageLogic::SectionTitles().value(aSection);
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}

void TSectionsModel::Refill()
{
    if (m_logic.SectionCount() != m_rows) {
        beginResetModel();
        m_rows = m_logic.SectionCount();
        endResetModel();
    } else if (m_rows > 0) {
        emit dataChanged(index(0, 0), index(m_rows - 1, 2));
    }
}

// ---- Widget -------------------------------------------------------------------------

TGeneralDataPageWidget::TGeneralDataPageWidget(TGeneralDataPageLogic& aPage, QWidget* aParent)
    : TMainFormPageWidget(aPage, aParent)
    , m_logic(aPage)
{
    auto* inner = new QWidget;
    auto* columns = new QHBoxLayout(inner);
    columns->addWidget(CreateClimate(), 1);
    columns->addWidget(CreateBuilding(), 1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The window frees the pages' logic before their widgets: neither side touches the
    // other once it is gone.
    m_logic.OnFilled = [self = QPointer(this)] {
        if (self)
            self->Filled();
    };
    UpdateClimateLinks();
    Filled();
    (new TCommittedFieldUndo(this))->Watch(this);
}

QWidget* TGeneralDataPageWidget::CreateClimate()
{
    auto* box = new QGroupBox(QStringLiteral("Климатические данные"));
    box->setObjectName(QStringLiteral("ParBox"));
    auto* form = new QFormLayout(box);
    QString heading;
    for (const auto& param : TGeneralDataPageLogic::ClimateParams()) {
        if (param.heading != heading) {
            heading = param.heading;
            auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(heading.toHtmlEscaped()));
            form->addRow(title);
        }
        QWidget* editor = nullptr;
        const QString link = param.link;
        if (param.kind == TGeneralDataPageLogic::TParamKind::List) {
            auto* combo = new TChoicesComboBox;
            combo->beforeChoices = [this, combo] {
                if (m_choicesWaiting.contains(combo))
                    LoadChoices();
            };
            connect(combo, &QComboBox::activated, this, [this, combo, link] {
                if (!m_filling)
                    ParamEdited(link, combo->currentText());
            });
            editor = combo;
        } else {
            auto* edit = new QLineEdit;
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, link] {
                if (!m_filling)
                    ParamEdited(link, edit->text());
            });
            editor = edit;
        }
        editor->setObjectName(link);
        m_params.insert(link, editor);
        const QString caption
            = param.unit.isEmpty() ? param.caption : param.caption + QStringLiteral(", ") + param.unit;
        auto* label = new TWrappedCaption(caption);
        label->setBuddy(editor);
        form->addRow(label, editor);
    }
    auto* links = new QHBoxLayout;
    btnKlimBase = new QPushButton(QStringLiteral("База климатологии…"));
    btnKlimBase->setObjectName(QStringLiteral("btnKlimBase"));
    btnKlimList = new QPushButton(QStringLiteral("Список населённых пунктов…"));
    btnKlimList->setObjectName(QStringLiteral("btnKlimList"));
    connect(btnKlimBase, &QPushButton::clicked, this,
        [this] { zorvan::RunShowingFailure([this] { m_logic.OpenClimateDatabase(); }); });
    connect(btnKlimList, &QPushButton::clicked, this,
        [this] { zorvan::RunShowingFailure([this] { m_logic.EditSettlementList(); }); });
    links->addWidget(btnKlimBase);
    links->addWidget(btnKlimList);
    form->addRow(links);
    return box;
}

QWidget* TGeneralDataPageWidget::CreateBuilding()
{
    auto* box = new QGroupBox(QStringLiteral("Характеристика здания"));
    auto* form = new QFormLayout(box);
    form->addRow(new TFailureTestBand);
    const auto spin = [this, form](F aField, const QString& aCaption, double aStep) {
        const auto& info = TGeneralDataPageLogic::Info(aField);
        // The spin shows any value the project holds; the logic refuses what is out of
        // the field's range and the spin returns to the project's value. Its text is the
        // one the logic's ShownText gives (the source-data report prints that).
        auto* editor = new TDecimalSpinBox(
            std::min(info.minimum, 0.0), 999999999, TGeneralDataPageLogic::Decimals(aField), aStep);
        editor->setObjectName(info.control);
        connect(
            editor, &QDoubleSpinBox::valueChanged, this, [this, aField](double aValue) { SetValue(aField, aValue); });
        form->addRow(aCaption, editor);
        return editor;
    };
    VisZdan = spin(F::VisZdan, TGeneralDataPageLogic::Caption(F::VisZdan), 0.5);
    VisCher = spin(F::VisCher, TGeneralDataPageLogic::Caption(F::VisCher), 0.5);
    Pol = spin(F::Pol, TGeneralDataPageLogic::Caption(F::Pol), 0.5);
    edtS_1m_pola = spin(F::S_1m_pola, TGeneralDataPageLogic::Caption(F::S_1m_pola), 0.5);

    edtHeightPer = new QSpinBox;
    edtHeightPer->setObjectName(QStringLiteral("edtHeightPer"));
    edtHeightPer->setRange(0, 100000000);
    edtHeightPer->setSingleStep(10);
    edtHeightPer->setKeyboardTracking(false);
    connect(edtHeightPer, &QSpinBox::valueChanged, this, [this](int aValue) { SetValue(F::HeightPer, aValue); });
    form->addRow(TGeneralDataPageLogic::Caption(F::HeightPer), edtHeightPer);

    TipovPr = new QCheckBox(QStringLiteral("Типовой проект"));
    TipovPr->setObjectName(QStringLiteral("TipovPr"));
    connect(TipovPr, &QCheckBox::toggled, this, [this](bool aOn) { SetValue(F::TipovPr, aOn); });
    form->addRow(TipovPr);

    cbbSNiP = new QComboBox;
    cbbSNiP->setObjectName(QStringLiteral("cbbSNiP"));
    cbbSNiP->addItems(TGeneralDataPageLogic::NormsCaptions());
    connect(cbbSNiP, &QComboBox::currentIndexChanged, this, [this](int aIndex) { SetValue(F::SNiP, aIndex); });
    form->addRow(TGeneralDataPageLogic::Caption(F::SNiP), cbbSNiP);

    edtAdress = new QLineEdit;
    edtAdress->setObjectName(QStringLiteral("edtAdress"));
    connect(edtAdress, &QLineEdit::editingFinished, this, [this] { SetValue(F::Adress, edtAdress->text()); });
    form->addRow(TGeneralDataPageLogic::Caption(F::Adress), edtAdress);

    TipMestnBtn = new QToolButton;
    TipMestnBtn->setObjectName(QStringLiteral("TipMestnBtn"));
    TipMestnBtn->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(TipMestnBtn);
    const QStringList terrains = TGeneralDataPageLogic::TerrainCaptions();
    for (int i = 0; i < terrains.size(); ++i)
        connect(menu->addAction(terrains[i]), &QAction::triggered, this, [this, i] { SetValue(F::TipMestn, i + 1); });
    TipMestnBtn->setMenu(menu);
    form->addRow(QStringLiteral("Тип местности"), TipMestnBtn);

    SectionBar = new QToolBar;
    SectionBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    form->addRow(SectionBar);
    grdSekcZdania = new QTableView;
    grdSekcZdania->setObjectName(QStringLiteral("grdSekcZdania"));
    m_sections = new TSectionsModel(m_logic, this);
    grdSekcZdania->setModel(m_sections);
    grdSekcZdania->verticalHeader()->hide();
    grdSekcZdania->horizontalHeader()->setStretchLastSection(true);
    grdSekcZdania->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grdSekcZdania->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& aCurrent) { m_logic.SetCurrentSection(aCurrent.isValid() ? aCurrent.row() : -1); });
    form->addRow(grdSekcZdania);
    SetGridContextMenu(grdSekcZdania, QStringLiteral("grdSekcZdaniaMenu"), {}, true);
    return box;
}

void TGeneralDataPageWidget::AddSectionCommands(const QList<QAction*>& aActions)
{
    for (QAction* action : aActions)
        if (action)
            SectionBar->addAction(action);
    AddGridCommands(grdSekcZdania->findChild<QMenu*>(QStringLiteral("grdSekcZdaniaMenu")), aActions);
}

void TGeneralDataPageWidget::UpdateClimateLinks()
{
    btnKlimBase->setEnabled(m_logic.ClimateDatabaseAvailable());
    btnKlimBase->setToolTip(
        m_logic.ClimateDatabaseAvailable() ? QString() : TGeneralDataPageLogic::ClimateDatabaseHint());
    btnKlimList->setEnabled(m_logic.SettlementListAvailable());
    btnKlimList->setToolTip(
        m_logic.SettlementListAvailable() ? QString() : TGeneralDataPageLogic::SettlementListHint());
}

void TGeneralDataPageWidget::ParamEdited(const QString& aLink, const QString& aText)
{
    if (!zorvan::RunShowingFailure([&] { m_logic.SetParam(aLink, aText); }))
        Filled();
    else if (m_logic.ParamChoice(aLink) != aText)
        Filled(); // a refused or normalised value shows what the project holds
}

void TGeneralDataPageWidget::SetValue(F aField, const QVariant& aValue)
{
    if (m_filling)
        return;
    bool changed = false;
    zorvan::RunShowingFailure([&] { changed = m_logic.SetValue(aField, aValue); });
    if (!changed)
        Filled();
}

// The link's value among its choices; a list whose choices wait for the settlement
// list shows the value alone until LoadChoices.
void TGeneralDataPageWidget::FillChoices(QComboBox* aCombo, const QString& aLink)
{
    const QString value = m_logic.ParamChoice(aLink);
    aCombo->clear();
    if (m_logic.ParamChoicesReady(aLink)) {
        aCombo->addItems(m_logic.ParamChoices(aLink));
        m_choicesWaiting.remove(aCombo);
    } else {
        m_choicesWaiting.insert(aCombo);
    }
    if (aCombo->findText(value) < 0)
        aCombo->addItem(value);
    aCombo->setCurrentText(value);
}

void TGeneralDataPageWidget::LoadChoices()
{
    if (m_choicesWaiting.isEmpty())
        return;
    zorvan::RunShowingFailure([this] { m_logic.LoadSettlements(); });
    const bool filling = m_filling;
    m_filling = true;
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        if (auto* combo = qobject_cast<QComboBox*>(it.value()); combo && m_choicesWaiting.contains(combo))
            FillChoices(combo, it.key());
    m_filling = filling;
}

void TGeneralDataPageWidget::Filled()
{
    if (m_filling)
        return;
    m_filling = true;
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
        if (auto* combo = qobject_cast<QComboBox*>(it.value()))
            FillChoices(combo, it.key());
        else if (auto* edit = qobject_cast<QLineEdit*>(it.value()))
            edit->setText(m_logic.ParamValue(it.key()));
    }
    VisZdan->setValue(m_logic.Value(F::VisZdan).toDouble());
    VisCher->setValue(m_logic.Value(F::VisCher).toDouble());
    Pol->setValue(m_logic.Value(F::Pol).toDouble());
    edtS_1m_pola->setValue(m_logic.Value(F::S_1m_pola).toDouble());
    edtHeightPer->setValue(m_logic.Value(F::HeightPer).toInt());
    TipovPr->setChecked(m_logic.Value(F::TipovPr).toBool());
    cbbSNiP->setCurrentIndex(m_logic.Value(F::SNiP).toInt());
    edtAdress->setText(m_logic.Value(F::Adress).toString());
    const int terrain = m_logic.Value(F::TipMestn).toInt();
    TipMestnBtn->setText(TGeneralDataPageLogic::TerrainCaptions().value(terrain - 1));
    m_sections->Refill();
    m_filling = false;
}
