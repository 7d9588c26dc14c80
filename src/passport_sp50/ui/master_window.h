#pragma once
// The passport wizard: the parameter grid of the passport record (step 1 the general
// values, step 2 the geometry), the solar radiation base (step 3) and the finish
// (step 4), which refuses to end while the heated volume or the compactness is below
// 0.1. Nothing reaches the passport record or its solar values before the wizard ends
// with OK; edits of the solar base are written when the user saves them or at the
// finish, never on cancel.

#include <QDialog>
#include <QList>

#include <memory>

#include "model/passport_data.h"
#include "passport_sp50/master_grid.h"
#include "passport_sp50/solar_base.h"

class QLabel;
class QStackedWidget;
class QTableView;
class QToolButton;
class QAction;
class IZorvanAddToProtocol;

class TfrmMasterEnPasp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMasterEnPasp(QWidget* aParent = nullptr);
    ~TfrmMasterEnPasp() override;

    // Shows the wizard over aRecord and writes the values back when it ends with OK
    // (then true). A missing or unreadable solar base raises before the window shows.
    // The protocol sink is not used.
    static bool ShowMaster(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord,
        const std::shared_ptr<IZorvanAddToProtocol>& aProtocol, const QString& aBaseFolder, QWidget* aParent = nullptr);

    // Fills the grid and the solar page from the record; raises as ShowMaster does.
    void Prepare(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord, const QString& aBaseFolder);
    // Writes the changed values and the ticked settlement into the record; false, with
    // the reason shown, when a value does not fit (then nothing is written).
    bool WriteBack();

    // Steps 1 to 4 as the step bar does.
    void SelectStep(int aStep);
    int CurrentStep() const { return m_step; }
    int CurrentPage() const;

    QTableView* ParameterGrid() const { return m_grid; }
    QTableView* SolarGrid() const { return m_sunGrid; }
    // The solar page's prompt for a settlement added without values.
    QLabel* SolarPrompt() const { return m_sunPrompt; }
    QToolButton* StepButton(int aStep) const { return m_stepButtons.value(aStep - 1); }
    QAction* NavigatorAction(const QString& aName) const;
    TMasterEnPaspGrid& GridData() { return m_gridData; }
    TSolarBase& SolarBase() { return m_solar; }

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    void BuildParameterPage(QWidget* aPage);
    void BuildSolarPage(QWidget* aPage);
    void ShowGroup(int aHeading, bool aExpanded);
    void GoToRow(int aRow, int aTopRow);
    void UpdateNavigator();
    bool SaveSolarBase();

    std::shared_ptr<IДанЭнергоПаспорта> m_record;
    // The record's solar values while the wizard runs; they reach the record on OK.
    std::shared_ptr<IСолнечРад> m_solarRecord;
    TMasterEnPaspGrid m_gridData;
    TMasterEnPaspGridModel* m_gridModel = nullptr;
    TSolarBase m_solar;
    TSolarBaseModel* m_sunModel = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTableView* m_grid = nullptr;
    QTableView* m_sunGrid = nullptr;
    QLabel* m_sunPrompt = nullptr;
    QList<QToolButton*> m_stepButtons;
    QList<QAction*> m_navigator;
    QList<bool> m_expanded;
    int m_step = 1;
};
