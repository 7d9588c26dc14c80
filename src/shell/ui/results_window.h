#pragma once
// The results window of a whole-project calculation: the totals and the details of
// the heat losses in two grids, the calculation's messages, the reports and the
// protocol. Everything it shows comes from TfrmRezLogic; the window is modeless,
// read only, frees itself when closed, and several may be open at once.

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

#include "model/model_interfaces.h"
#include "platform/report/report_document.h"
#include "shell/results_logic.h"
#include "shell/results_reports.h"

class QListWidget;
class QSplitter;
class QTabWidget;
class QTableView;

// The rows firstRow .. firstRow + rowCount - 1 of a grid as a table. Column 0 of a
// node row shows whether the node is collapsed.
class TRezGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The cell draws a black full border (a node row) instead of the light grey one.
    static constexpr int NodeBorderRole = Qt::UserRole + 0x4811;

    TRezGridModel(const TRezGrid& aGrid, int aFirstRow, int aRowCount, QObject* aParent = nullptr);

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;

    int GridRow(int aModelRow) const { return aModelRow + m_first; }
    void SetCollapsed(int aGridRow, bool aCollapsed);
    bool IsCollapsed(int aGridRow) const { return m_collapsed.contains(aGridRow); }

private:
    const TRezGrid& m_grid;
    int m_first;
    int m_count;
    QSet<int> m_nodeRows; // grid rows that start a node
    QSet<int> m_collapsed;
};

// One grid: its header rows stay in place above the scrolling body.
class TRezGridView : public QWidget {
    Q_OBJECT
public:
    // aWidths: the column widths in pixels; aHeaderHeight: the height of each header row.
    TRezGridView(const TRezGrid& aGrid, const QList<int>& aWidths, int aHeaderHeight, QWidget* aParent = nullptr);

    QTableView* Header() const { return m_header; }
    QTableView* Body() const { return m_body; }
    TRezGridModel* BodyModel() const { return m_bodyModel; }
    const TRezGrid& Grid() const { return m_grid; }

    // Collapses or expands the node that starts at a grid row; nothing for another row.
    void SetNodeCollapsed(int aGridRow, bool aCollapsed);
    bool IsNodeCollapsed(int aGridRow) const { return m_bodyModel->IsCollapsed(aGridRow); }
    // Whether the body shows a grid row (false for header rows and collapsed ones).
    bool IsRowShown(int aGridRow) const;

private:
    void ToggleNodeAt(const QModelIndex& aIndex);

    const TRezGrid& m_grid;
    QTableView* m_header = nullptr;
    QTableView* m_body = nullptr;
    TRezGridModel* m_headerModel = nullptr;
    TRezGridModel* m_bodyModel = nullptr;
};

class TfrmRez : public QMainWindow {
    Q_OBJECT
public:
    // Owns its logic; frees itself when closed.
    explicit TfrmRez(std::unique_ptr<TfrmRezLogic> aLogic, QWidget* aParent = nullptr);
    ~TfrmRez() override;

    // Opens a window over the result and shows it without waiting; nothing for no
    // result or a building without floors.
    static TfrmRez* ShowZorvanResult(std::shared_ptr<IОбшиеРезультатыЗдание> aResult);

    const TfrmRezLogic& Logic() const { return *m_logic; }
    TRezGridView* grdRezItog = nullptr;
    TRezGridView* grdRezPordr = nullptr;
    QTabWidget* PageControl = nullptr;
    QListWidget* lstProtocol = nullptr;
    QSplitter* Splitter = nullptr;

    // The commands of the actions: a report by its number (0..3), the protocol window.
    void PrintReport(int aNumber);
    void ShowProtocol();

protected:
    void changeEvent(QEvent* aEvent) override;
    void showEvent(QShowEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;

private:
    void CreateActions();
    // The message list and its splitter show only while the list has lines.
    void UpdateMessageList();
    // Runs a command, showing its failure to the user.
    void Run(const std::function<void()>& aCommand);

    std::unique_ptr<TfrmRezLogic> m_logic;
};

// Makes the results of whole-project calculations open TfrmRez (the program calls
// this at start-up).
void InstallResultsWindow();
