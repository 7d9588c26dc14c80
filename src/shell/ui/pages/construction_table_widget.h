#pragma once
// "Характеристика ограждений": a QTableView over the construction table page's rows
// (TConstructionTablePageLogic) with its delegates: a text with an ellipsis for the
// name (rename from the name catalogue) and for the Ro of window-like names (the
// window base), number spins for the values, the remark suggestions as a drop-down.

#include <QAbstractTableModel>
#include <QList>

#include "shell/pages/construction_table_page.h"
#include "shell/ui/pages/page_widgets.h"

class QAction;
class QCheckBox;
class QTableView;
class QToolBar;

class TConstructionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TConstructionTableModel(TConstructionTablePageLogic& aLogic, QObject* aParent = nullptr);

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

    // The logic's rows changed: a new row count resets the model, otherwise every
    // cell is shown anew (an open editor stays).
    void Refill();
    TConstructionTablePageLogic& Logic() const { return m_logic; }

private:
    TConstructionTablePageLogic& m_logic;
    int m_rows = 0;
};

class TConstructionTablePageWidget : public TMainFormPageWidget {
    Q_OBJECT
public:
    TConstructionTablePageWidget(TConstructionTablePageLogic& aPage, QWidget* aParent = nullptr);

    // The table's commands on the page's toolbar (the window's actions).
    void AddCommands(const QList<QAction*>& aActions);

    QTableView* OgrStringGrid = nullptr;
    QCheckBox* chkAll = nullptr;
    QToolBar* ToolBar = nullptr;

    TConstructionTablePageLogic& Logic() const { return m_logic; }
    TConstructionTableModel* Model() const { return m_model; }

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    void Filled();
    // Widens the name column to its longest name, taking the room from "Примечание" (the
    // last column, which fills what is left) down to a quarter of the grid; never narrows.
    void FitNameColumn();

    TConstructionTablePageLogic& m_logic;
    TConstructionTableModel* m_model = nullptr;
};
