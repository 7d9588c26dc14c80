#pragma once
// The results window of a whole-project calculation: the totals and the details of
// the heat losses in two grids, the calculation's messages, the reports and the
// protocol. Everything it shows comes from TfrmRezLogic; the window is modeless,
// read only, frees itself when closed, and several may be open at once.

#include <QMainWindow>
#include <QWidget>

#include <functional>
#include <memory>

#include "model/model_interfaces.h"
#include "platform/report/report_document.h"
#include "platform/ui/span_grid_view.h"
#include "shell/results_logic.h"
#include "shell/results_reports.h"

class QListWidget;
class QSplitter;
class QTabWidget;
class QTableView;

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
    TSpanGridView* grdRezItog = nullptr;
    TSpanGridView* grdRezPordr = nullptr;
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
