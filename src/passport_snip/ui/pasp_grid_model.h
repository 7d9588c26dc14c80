#pragma once
// A passport grid as a table model: cells are drawn as HTML, edited as plain text, and
// what the user types goes back escaped. One model per grid, no widget per cell.

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

#include "passport_snip/energo_pasp.h"

class TPaspGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using TEditable = std::function<bool(int aCol, int aRow)>;
    TPaspGridModel(IEnergoPasGrid& aGrid, TEditable aEditable, QObject* aParent = nullptr);
    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    // The grid's cells changed behind the model.
    void Refresh();
    // The rows the model shows (the wizard's first grid changes its count).
    void SetRowLimit(int aRows);
    // Stores what the user typed in place of the model (a caller that keeps track of its
    // changes); without it the model escapes the text into the grid itself.
    std::function<void(int aCol, int aRow, const QString& aText)> Write;
    // Called after the user changed a cell.
    std::function<void(int aCol, int aRow, const QString& aText)> OnEdited;
    // Row hints.
    std::function<QString(int aRow)> Hint;

private:
    IEnergoPasGrid& m_grid;
    TEditable m_editable;
    int m_rowLimit = -1;
};

// Editors of value cells: a list where the row offers choices (editable when asked),
// a line otherwise.
class TPaspChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using TChoices = std::function<QStringList(int aCol, int aRow)>;
    using TFreeText = std::function<bool(int aCol, int aRow)>;
    TPaspChoiceDelegate(TChoices aChoices, TFreeText aFreeText, QObject* aParent = nullptr);
    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
    QWidget* createEditor(
        QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override;
    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override;

private:
    TChoices m_choices;
    TFreeText m_freeText;
    QStyledItemDelegate* m_html;
};
