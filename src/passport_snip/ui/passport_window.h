#pragma once
// The SNiP passport window: the passport in five grids on three pages and the
// calculation protocol on a fourth, with the wizard, the merge into the project's
// passport, a fresh passport and the old passport files. Not modal; freed on close.

#include <QMainWindow>
#include <QPointer>

#include <functional>

#include "passport_snip/passport_window_logic.h"

class QListView;
class QStringListModel;
class QTabWidget;
class QTableView;
class TEnergoVibForm;
class TPaspGridModel;

class TEnergoPasForm : public QMainWindow {
    Q_OBJECT
public:
    TEnergoPasForm(TZorvan* aProject, std::function<void(const QString&)> aProjectChanging, QWidget* aParent = nullptr);

    TEnergoPasFormLogic& Logic() { return m_logic; }
    // Starts the wizard on this window's passport, offering the stored wizard data of
    // aOffered; the window shows itself after the wizard's last step. Raises
    // EZorvanException when the wizard cannot open.
    TEnergoVibForm* StartMaster(const TZorvan_Enrgo_Pasp* aOffered);
    TEnergoVibForm* Wizard() const { return m_wizard; }
    // The open passport window of a project, nullptr when there is none.
    static TEnergoPasForm* ForProject(const TZorvan* aProject);

    QTabWidget* Pages() const { return m_tabs; }
    QTableView* GridView(TEnergoPasFormLogic::TGrid aGrid) const { return m_views[aGrid]; }
    QListView* Protocol() const { return m_protocol; }
    QAction* SaveAction() const { return m_save; }
    QAction* HelpAction() const { return m_help; }

    // Every grid and the protocol from the passport again.
    void RefreshAll();
    void SetGroupsCollapsed(bool aCollapsed);

protected:
    // With changes not merged into the project the user is asked first (see
    // TEnergoPasFormLogic::CloseQuery); a typed value still in its editor counts.
    void closeEvent(QCloseEvent* aEvent) override;

private:
    void buildGrids();
    // The text of a cell still being typed goes into the grid.
    void commitOpenEditors();
    void saveEn();
    void saveAsEn();
    void newPassport();
    void openOld();
    void copyProtocol();
    void showHelp();
    void printReport(const QString& aReportName);

    TEnergoPasFormLogic m_logic;
    std::function<void(const QString&)> m_projectChanging;
    TZorvan* m_project;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_views[TEnergoPasFormLogic::gCount] = {};
    TPaspGridModel* m_models[TEnergoPasFormLogic::gCount] = {};
    QListView* m_protocol = nullptr;
    QStringListModel* m_protocolModel = nullptr;
    QAction* m_save = nullptr;
    QAction* m_help = nullptr;
    QPointer<TEnergoVibForm> m_wizard;
};

// Opens the SNiP passport of a project (the passport factory's SNiP variant calls
// this). With aRunWizard the wizard runs first and the window shows after its last
// step; without, the window shows a copy of the project's passport at once.
// aProjectChanging runs before the project is changed (undo snapshot, modified flag).
// Failures are shown to the user; the result is nullptr then.
TEnergoPasForm* OpenSnipPassport(
    QWidget* aParent, TZorvan* aProject, std::function<void(const QString&)> aProjectChanging, bool aRunWizard);
