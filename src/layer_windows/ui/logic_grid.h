#pragma once
// What the layer windows' grids share between Qt's view and the window's logic: the
// grid over the rows the logic gives, and the text an editor holds.

#include <QAbstractSpinBox>
#include <QAbstractTableModel>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/program_name.h"
#include "platform/user_interaction.h"

// A grid over the rows of a window's logic (GridRows(), the titles of GridHeaders()): a
// typed cell goes to the logic's SetCell and its row is read back; nothing is
// recalculated. What SetCell refuses goes to the refusal handler. The window's grid
// says what a cell shows and which cells are edited.
template <class TLogic> class TLogicGridModel : public QAbstractTableModel {
public:
    using TRow = typename std::decay_t<decltype(std::declval<const TLogic&>().GridRows())>::value_type;

    TLogicGridModel(TLogic& aLogic, QObject* aParent)
        : QAbstractTableModel(aParent)
        , m_logic(aLogic)
    {
    }

    void Reload()
    {
        beginResetModel();
        m_rows = m_logic.GridRows();
        endResetModel();
    }
    const std::vector<TRow>& Rows() const { return m_rows; }
    // Told the message of a typed value the logic refused (its cell keeps the old one).
    void SetRefusalHandler(std::function<void(const QString&)> aHandler) { m_refused = std::move(aHandler); }

    int rowCount(const QModelIndex& aParent = {}) const override
    {
        return aParent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& aParent = {}) const override
    {
        return aParent.isValid() ? 0 : static_cast<int>(TLogic::GridHeaders().size());
    }
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) override
    {
        if (aRole != Qt::EditRole || !(flags(aIndex) & Qt::ItemIsEditable))
            return false;
        const QString refused = m_logic.SetCell(aIndex.row(), aIndex.column(), aValue.toString());
        m_rows = m_logic.GridRows();
        emit dataChanged(index(aIndex.row(), 0), index(aIndex.row(), columnCount() - 1));
        if (!refused.isEmpty() && m_refused)
            m_refused(refused);
        return refused.isEmpty();
    }

protected:
    const TRow& RowAt(int aRow) const { return m_rows[static_cast<std::size_t>(aRow)]; }

    TLogic& m_logic;
    std::vector<TRow> m_rows;
    std::function<void(const QString&)> m_refused;
};

// Shows a typed value's refusal once the edit that made it is over (a message box
// opened while the grid commits its editor would take the editor's focus mid-commit).
inline void ShowRefusalAfterEdit(QObject* aContext, const QString& aText)
{
    QTimer::singleShot(0, aContext, [aText] {
        zorvan::UserInteraction().MessageBox(
            zorvan::kProgramName, aText, zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
    });
}

// The text a grid's editor holds as the user typed it (a drop-down's, a spin box's as
// shown, a line's); nothing for another editor.
inline std::optional<QString> EditorText(const QWidget* aEditor)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(aEditor))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(aEditor))
        return spin->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(aEditor))
        return edit->text();
    return std::nullopt;
}
