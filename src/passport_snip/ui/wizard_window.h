#pragma once
// The passport wizard's window: five steps, the two input grids, the calendar and the
// solar radiation of the settlement. Not modal; freed when it closes.

#include <QDialog>

#include <functional>
#include <memory>

#include "passport_snip/wizard.h"

class QAction;
class QCalendarWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QTableView;
class QToolBar;
class QVBoxLayout;
class TPaspGridModel;
class TSolarModel;

class TEnergoVibForm : public QDialog {
    Q_OBJECT
public:
    TEnergoVibForm(
        TZorvan_Enrgo_Pasp* aPasp, std::function<void(const QString&)> aProjectChanging, QWidget* aParent = nullptr);
    ~TEnergoVibForm() override;

    TEnergoVibFormLogic& Logic() { return m_logic; }
    // Prepares the wizard and shows it; raises EZorvanException when it cannot open.
    void Start();
    // A click on a step (0..4); the last step calculates and closes the wizard.
    void StepClick(int aStep);

    QListWidget* Steps() const { return m_steps; }
    QStackedWidget* Pages() const { return m_pages; }
    QTableView* Grid1() const { return m_grid1; }
    QTableView* Grid2() const { return m_grid2; }
    QTableView* SolarGrid() const { return m_solarGrid; }
    QTableView* KindGrid() const { return m_kindGrid; }
    QTableView* GlazingGrid() const { return m_glazingGrid; }
    QCalendarWidget* Calendar() const { return m_calendar; }
    // The first page's tree of rooms left out of the calculation.
    QTreeWidget* ExcludeTree() const { return m_tree; }
    // The site's design values on the first page (TEnergoVibFormLogic::TClimateField).
    QLineEdit* ClimateEdit(int aField) const;
    // The solar page's "Вставить запись" and "Удалить запись".
    QAction* SolarInsertAction() const { return m_solarInsert; }
    QAction* SolarDeleteAction() const { return m_solarDelete; }

signals:
    // The last step ran: the passport window shows the result.
    void Calculated();

protected:
    void closeEvent(QCloseEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    // The window is built page by page, in the order the user walks it.
    QToolBar* buildToolbar();
    void buildSteps();
    QWidget* buildRoomsPage();
    QVBoxLayout* buildExcludeColumn(QWidget* aPage);
    QGroupBox* buildClimateBox(QWidget* aPage);
    QWidget* buildInputPage();
    QWidget* buildConstructionsPage();
    QWidget* buildSolarPage();
    void buildGlazingGrid(QWidget* aPage, QVBoxLayout* aLayout);

    void refresh();
    void refreshSteps(int aCurrent);
    void loadTree();
    void treeItemChanged(QTreeWidgetItem* aItem);
    void startCalculator();
    void askNa();

    TEnergoVibFormLogic m_logic;
    QListWidget* m_steps = nullptr;
    QStackedWidget* m_pages = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QTreeWidget* m_tree = nullptr;
    bool m_loadingTree = false;
    int m_page = 0;
    QTableView* m_grid1 = nullptr;
    QTableView* m_grid2 = nullptr;
    QTableView* m_solarGrid = nullptr;
    QTableView* m_kindGrid = nullptr;
    QTableView* m_glazingGrid = nullptr;
    TPaspGridModel* m_glazingModel = nullptr;
    QLineEdit* m_climateEdits[TEnergoVibFormLogic::kClimateFields] = {};
    QLabel* m_climateNote = nullptr;
    QAction* m_solarInsert = nullptr;
    QAction* m_solarDelete = nullptr;
    TPaspGridModel* m_kindModel = nullptr;
    TPaspGridModel* m_model1 = nullptr;
    TPaspGridModel* m_model2 = nullptr;
    TSolarModel* m_solarModel = nullptr;
};
