/*
 * Shows a passport grid in a Qt view and carries edits back to it. The model reads cells straight
 * from the grid, so changes made elsewhere need Refresh before a view notices them. The delegate
 * draws cells through an HTML delegate and opens a list or a line editor; its result returns
 * through setData, which either hands it to Write or escapes it into the grid. OnEdited follows
 * once the views have been told.
 */
#include "passport_snip/ui/pasp_grid_model.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/text_rules.h"
#include "platform/ui/html_delegate.h"

// The grid is held by reference and must outlive the model. aEditable must be callable, because
// flags and setData call it without a check.
TPaspGridModel::TPaspGridModel(IEnergoPasGrid& aGrid, TEditable aEditable, QObject* aParent)
    : QAbstractTableModel(aParent)
    , m_grid(aGrid)
    , m_editable(std::move(aEditable))
{
}

int TPaspGridModel::rowCount(const QModelIndex& aParent) const
{
    // A negative limit means the grid's own row count. A table has no child rows, hence 0 under a
    // valid parent.
    return aParent.isValid() ? 0 : (m_rowLimit >= 0 ? m_rowLimit : m_grid.RowCount());
}

int TPaspGridModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : m_grid.ColCount();
}

QVariant TPaspGridModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid())
        return {};
    const QString cell = m_grid.Cell(aIndex.column(), aIndex.row());
    switch (aRole) {
    case Qt::DisplayRole: return cell;
    case Qt::EditRole: {
        // The editor gets plain text: tags go first, while real angle brackets are still entities.
        // &amp; is decoded last; done earlier, "&amp;lt;" would become "&lt;" and then "<" instead
        // of the "&lt;" the user typed.
        QString text = TZorvan_Enrgo_Pasp::GetClearHtml(cell);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return text;
    }
    case Qt::ToolTipRole: return Hint ? Hint(aIndex.row()) : QVariant();
    default: return {};
    }
}

bool TPaspGridModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (!aIndex.isValid() || aRole != Qt::EditRole || !m_editable(aIndex.column(), aIndex.row()))
        return false;
    const QString text = aValue.toString();
    // Write receives the raw text, so escaping is then up to its owner.
    if (Write)
        Write(aIndex.column(), aIndex.row(), text);
    else
        m_grid.SetCell(aIndex.column(), aIndex.row(), zorvan::HtmlEscape(text));
    emit dataChanged(aIndex, aIndex);
    if (OnEdited)
        OnEdited(aIndex.column(), aIndex.row(), text);
    return true;
}

Qt::ItemFlags TPaspGridModel::flags(const QModelIndex& aIndex) const
{
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (aIndex.isValid() && m_editable(aIndex.column(), aIndex.row()))
        result |= Qt::ItemIsEditable;
    return result;
}

void TPaspGridModel::Refresh()
{
    // An empty reset makes attached views read everything again; it also drops their selection and
    // current cell.
    beginResetModel();
    endResetModel();
}

void TPaspGridModel::SetRowLimit(int aRows)
{
    // Leaving early spares the views a reset when nothing changes.
    if (aRows == m_rowLimit)
        return;
    beginResetModel();
    m_rowLimit = aRows;
    endResetModel();
}

// Either function may be empty: no aChoices means line editors throughout, no aFreeText means
// fixed lists. The HTML delegate is a child object and is freed with this one.
TPaspChoiceDelegate::TPaspChoiceDelegate(TChoices aChoices, TFreeText aFreeText, QObject* aParent)
    : QStyledItemDelegate(aParent)
    , m_choices(std::move(aChoices))
    , m_freeText(std::move(aFreeText))
    , m_html(new THtmlItemDelegate(this))
{
    static_cast<THtmlItemDelegate*>(m_html)->SetWordWrap(true);
}

void TPaspChoiceDelegate::paint(
    QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const
{
    m_html->paint(aPainter, aOption, aIndex);
}

QSize TPaspChoiceDelegate::sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const
{
    return m_html->sizeHint(aOption, aIndex);
}

QWidget* TPaspChoiceDelegate::createEditor(
    QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const
{
    const QStringList choices = m_choices ? m_choices(aIndex.column(), aIndex.row()) : QStringList();
    if (choices.isEmpty())
        return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
    auto* combo = new QComboBox(aParent);
    combo->addItems(choices);
    combo->setEditable(m_freeText && m_freeText(aIndex.column(), aIndex.row()));
    // A choice made is a value given: the cell takes it at once.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        // The signals are not const but createEditor is, hence the cast. The commit has to precede
        // the close, which disposes of the combo.
        emit const_cast<TPaspChoiceDelegate*>(this)->commitData(combo);
        emit const_cast<TPaspChoiceDelegate*>(this)->closeEditor(combo);
    });
    return combo;
}

void TPaspChoiceDelegate::setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const
{
    if (auto* combo = qobject_cast<QComboBox*>(aEditor)) {
        const QString text = aIndex.data(Qt::EditRole).toString();
        // Looks up the plain edit text, since the choices carry no markup.
        const int index = combo->findText(text);
        if (index >= 0)
            combo->setCurrentIndex(index);
        else if (combo->isEditable())
            combo->setEditText(text);
        // A value typed into the cell replaces the shown one, as in every other grid.
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(aEditor, aIndex);
}

void TPaspChoiceDelegate::setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const
{
    if (auto* combo = qobject_cast<QComboBox*>(aEditor)) {
        // Goes through the model's setData, so its editability check and Write apply to list
        // choices too.
        aModel->setData(aIndex, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(aEditor, aModel, aIndex);
}
