/*
 * Edits the room characteristics base: a list on the left picks a section, a stacked page shows
 * that section's grid, and line edits below show the whole current record. Grid and line edits
 * write to the same section model, and a change of data or of the current row leads to ShowRecord,
 * which refills the line edits. Adding goes through the section's TReferenceTableEditor, deleting
 * and saving through m_logic. Both end buttons ask CanClose before reaching done, which stores the
 * geometry.
 */
#include "shell/ui/room_base_editor.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>
#include <utility>

#include "platform/errors.h"
#include "platform/program_name.h"
#include "platform/ui/window_geometry.h"
#include "platform/user_interaction.h"

using namespace zorvan;

namespace {

const QString kGeometryName = QStringLiteral("BazaPomFrm");

void ShowError(const QString& aText)
{
    UserInteraction().MessageBox(zorvan::kProgramName, aText, MessageKind::Error, {MessageAnswer::Ok});
}

// Spinners for numbers (the temperature from -99 to 99), a line edit limited to the
// field's width for texts. A null number left at the spinner's 0 stays null, so merely
// opening an editor counts no change.
class RoomFieldDelegate : public QStyledItemDelegate {
public:
    explicit RoomFieldDelegate(TDataPacketModel* aModel, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_model(aModel)
    {
    }

    // The field's kind picks the widget, and setEditorData and setModelData later recognise it by
    // its class alone. A new kind of editor therefore needs a branch in both of them.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const DataPacketField& field = Field(index);
        switch (field.kind) {
        case DataFieldKind::Integer: {
            auto* spin = new QSpinBox(parent);
            if (field.name == room_fields::Temperature)
                spin->setRange(-99, 99);
            else
                spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            return spin;
        }
        case DataFieldKind::Real: {
            auto* spin = new QDoubleSpinBox(parent);
            spin->setDecimals(3);
            spin->setRange(0, 1e6);
            return spin;
        }
        default: {
            auto* edit = new QLineEdit(parent);
            // A width of 0 sets no limit, which leaves the line edit's own default of 32767
            // characters.
            if (field.width > 0)
                edit->setMaxLength(field.width);
            return edit;
        }
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // A null value converts to 0, so in a spinner null and 0 look alike; setModelData has to
        // tell them apart from what the model holds.
        const QVariant value = index.data(Qt::EditRole);
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(value.toInt());
        else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
            spin->setValue(value.toDouble());
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(value.toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QVariant value;
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            value = spin->value();
        else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
            value = spin->value();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            value = edit->text();
        const QVariant present = index.data(Qt::EditRole);
        // With null stored, a spinner left at 0 returns here and the field stays null, while 5 is
        // written. With 3 stored, 0 is written too, because the present value is valid. Texts skip
        // this test by their type.
        if (!present.isValid() && value.typeId() != QMetaType::QString && value.toDouble() == 0)
            return;
        // setData reports only success or failure; the reason has to be fetched from the packet
        // model.
        if (!model->setData(index, value, Qt::EditRole))
            ShowError(m_model->LastError());
    }

private:
    // A grid column is not a field number, since the grid shows just the columns of GridColumns.
    // The lookup goes through m_model, so the delegate must be given the model its grid shows.
    const DataPacketField& Field(const QModelIndex& index) const
    {
        return m_model->Packet()->Field(m_model->FieldOfColumn(index.column()));
    }

    TDataPacketModel* m_model;
};

// One list serves every section. The name has to stay first, because the constructor stretches
// column 0.
QList<TDataPacketModel::Column> GridColumns()
{
    return {
        {room_fields::Name, QStringLiteral("<B>Наименование</B>"), {}},
        {room_fields::Temperature, QStringLiteral("<B>t</B>,°C"), {}},
        {room_fields::Pritok, QStringLiteral("Приток"), {}},
        {room_fields::Vyt, QStringLiteral("Вытяжка"), {}},
        {room_fields::Ed, QStringLiteral("Ед.из."), {}},
        {room_fields::Prim, QStringLiteral("Примечание"), {}},
    };
}

// The record inspector's label of a field: the base's Russian caption, the field's
// own name only for a field this program does not know.
QString FieldCaption(const QString& aField)
{
    // Keeps pointers to the field names and not copies. The captions are UTF-8 bytes, hence
    // fromUtf8 on return.
    static const std::pair<const QString*, const char*> kCaptions[] = {
        {&room_fields::N, "№"},
        {&room_fields::Name, "Наименование"},
        {&room_fields::Temperature, "Температура, °C"},
        {&room_fields::Pritok, "Приток"},
        {&room_fields::Vyt, "Вытяжка"},
        {&room_fields::Ed, "Ед. изм."},
        {&room_fields::Podrras, "Доп. код"},
        {&room_fields::Koled, "Доп. текст"},
        {&room_fields::Prim, "Примечание"},
    };
    for (const auto& [field, caption] : kCaptions)
        if (aField.compare(*field, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(caption);
    return aField;
}

QPushButton* Button(const QString& aCaption)
{
    auto* button = new QPushButton(aCaption);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed to
    // finish an inspector edit would then click one of them as well.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TBazaPomFrm::TBazaPomFrm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zorvan.  Характеристика помещений"));
    setSizeGripEnabled(true);
    resize(1100, 650);

    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal);
    layout->addWidget(splitter, 1);

    Sections = new QListWidget;
    Sections->setObjectName(QStringLiteral("Sections"));
    for (const TRoomSection& section : RoomSections())
        Sections->addItem(QString::fromUtf8(section.name));
    splitter->addWidget(Sections);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    rightLayout->addWidget(m_stack, 3);

    // The section number indexes m_editors, m_models, m_grids and the pages of the stack alike, so
    // all four are filled together and in the same order.
    for (int section = 0; section < kRoomSectionCount; ++section) {
        auto* editor = new TReferenceTableEditor(m_logic.Section(section), GridColumns());
        TDataPacketModel* model = editor->Model();
        QTableView* grid = editor->Grid();
        // A view does not own its delegate; the grid as parent is what frees it.
        grid->setItemDelegate(new RoomFieldDelegate(model, grid));
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        QFont bold = grid->horizontalHeader()->font();
        bold.setBold(true);
        grid->horizontalHeader()->setFont(bold);
        connect(editor, &TReferenceTableEditor::CurrentRowChanged, this, [this] { ShowRecord(); });
        // An edit made in a grid cell has to appear in the line edits below too, though the
        // current row has not changed.
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { ShowRecord(); });
        m_editors.append(editor);
        m_models.append(model);
        m_grids.append(grid);
        m_stack->addWidget(editor);
    }

    auto* records = new QHBoxLayout;
    btnAdd = Button(QStringLiteral("Добавить запись"));
    btnDelete = Button(QStringLiteral("Удалить запись"));
    records->addWidget(btnAdd);
    records->addWidget(btnDelete);
    records->addStretch();
    rightLayout->addLayout(records);
    connect(btnAdd, &QPushButton::clicked, this, &TBazaPomFrm::AddRecord);
    connect(btnDelete, &QPushButton::clicked, this, &TBazaPomFrm::DeleteRecord);

    // The record inspector: every field of the current record.
    auto* inspector = new QWidget;
    m_inspector = new QFormLayout(inspector);
    // The fields of section 0 lay out the inspector for all sections. An edit's number is thus a
    // field number in section 0, and ShowRecord and InspectorEdited find the field of another
    // section by name.
    const TDataPacket& first = m_logic.Table(0);
    for (int field = 0; field < first.FieldCount(); ++field) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("ed") + first.Field(field).name);
        InspectorEdits.append(edit);
        m_inspector->addRow(FieldCaption(first.Field(field).name), edit);
        // editingFinished comes on Enter and also when the edit loses focus, whether or not the
        // text was changed.
        connect(edit, &QLineEdit::editingFinished, this, [this, field] { InspectorEdited(field); });
    }
    rightLayout->addWidget(inspector, 2);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnDone = Button(QStringLiteral("Готово"));
    btnCancel = Button(QStringLiteral("Отменить"));
    buttons->addWidget(btnDone);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnDone, &QPushButton::clicked, this, &TBazaPomFrm::Done);
    connect(btnCancel, &QPushButton::clicked, this, &TBazaPomFrm::reject);

    connect(Sections, &QListWidget::currentRowChanged, this, [this](int aRow) {
        if (aRow >= 0)
            m_stack->setCurrentIndex(aRow);
        ShowRecord();
    });
    // Kept until everything is built: it fires the handler above, whose ShowRecord needs the
    // models and the inspector's edits.
    Sections->setCurrentRow(0);
    RestoreWindowGeometry(this, kGeometryName);
}

TBazaPomFrm::~TBazaPomFrm() = default;

int TBazaPomFrm::CurrentSection() const
{
    return m_stack->currentIndex();
}

void TBazaPomFrm::SetCurrentSection(int aSection)
{
    // Goes through the list, whose signal then switches the page and refreshes the record, so that
    // the three cannot disagree.
    Sections->setCurrentRow(aSection);
}

// Gives the grid's row, unlike TReferenceTableEditor::CurrentRow, which gives the packet row.
// ShowRecord and InspectorEdited translate it with PacketRow where they need the record.
int TBazaPomFrm::CurrentRow() const
{
    const QTableView* grid = m_grids[CurrentSection()];
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
}

void TBazaPomFrm::ShowRecord()
{
    const int section = CurrentSection();
    if (section < 0 || section >= m_models.size())
        return;
    TDataPacketModel* model = m_models[section];
    const TDataPacket& table = m_logic.Table(section);
    const int packetRow = model->PacketRow(CurrentRow());
    for (int i = 0; i < InspectorEdits.size(); ++i) {
        QLineEdit* edit = InspectorEdits[i];
        const int field = table.FieldIndex(m_logic.Table(0).Field(i).name);
        // An edit is blank and disabled when there is no current record or when this section lacks
        // the field.
        const bool shown = packetRow >= 0 && field >= 0;
        // setText does not raise editingFinished, so refilling the edits does not lead back into
        // InspectorEdited.
        edit->setText(shown ? model->DisplayText(packetRow, field) : QString());
        edit->setEnabled(shown);
        edit->setReadOnly(!shown || table.Field(field).autoInc || table.Field(field).readOnly);
        edit->setMaxLength(shown && table.Field(field).width > 0 ? table.Field(field).width : 32767);
    }
}

void TBazaPomFrm::InspectorEdited(int aField)
{
    const int section = CurrentSection();
    const int row = CurrentRow();
    QLineEdit* edit = InspectorEdits[aField];
    if (row < 0 || edit->isReadOnly())
        return;
    TDataPacketModel* model = m_models[section];
    const int field = m_logic.Table(section).FieldIndex(m_logic.Table(0).Field(aField).name);
    if (field < 0)
        return;
    // Leaving an edit untouched also ends up here; without this comparison it would be written as
    // a change.
    if (edit->text() == model->DisplayText(model->PacketRow(row), field))
        return;
    const QString refusal = RoomValueRefusal(m_logic.Table(section).Field(field).name, edit->text());
    if (!refusal.isEmpty())
        ShowError(refusal);
    else if (!model->SetFieldValue(row, field, edit->text()))
        ShowError(model->LastError());
    // Runs after a refusal too, which puts the stored value back in place of the rejected text.
    ShowRecord();
}

void TBazaPomFrm::AddRecord()
{
    m_editors[CurrentSection()]->AddRow();
}

void TBazaPomFrm::DeleteRecord()
{
    const int section = CurrentSection();
    // The editor gives the packet row, which is what the logic deletes by; this class's own
    // CurrentRow would give the grid row.
    const int row = m_editors[section]->CurrentRow();
    if (row < 0 || !m_logic.DeleteRow(section, row))
        return;
    // The deletion went past the editor, so its model must be reloaded here. Reload emits no
    // CurrentRowChanged, hence the ShowRecord that follows.
    m_editors[section]->Reload();
    ShowRecord();
}

void TBazaPomFrm::Done()
{
    // A cell still being edited belongs to what is saved.
    btnDone->setFocus();
    // Caught here because this runs as a slot of the button. After a failure the function returns
    // before done, so the dialog stays open for another try.
    try {
        m_logic.SaveChanged();
    } catch (const Exception& error) {
        ShowError(error.message());
        return;
    }
    if (m_logic.CanClose())
        done(QDialog::Accepted);
}

// Escape and the window's close button reach this as well as "Отменить", so they all pass the same
// question. When CanClose refuses, nothing is called and the dialog stays.
void TBazaPomFrm::reject()
{
    if (m_logic.CanClose())
        done(QDialog::Rejected);
}

void TBazaPomFrm::done(int r)
{
    // Accepting and rejecting both come through here, so the geometry is kept either way.
    SaveWindowGeometry(this, kGeometryName);
    QDialog::done(r);
}
