#pragma once
// The one main window of the program. Its logic, and the process-wide objects it
// owns, live in TZorvanMainFormLogic; this class lays out the widgets, makes the
// command set and shows what the logic says.

#include <QMainWindow>
#include <QMap>

#include <functional>
#include <memory>

#include "shell/command_registry.h"
#include "shell/main_form_commands.h"
#include "shell/main_form_logic.h"

class IAPPZorvanSettings;
class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeView;
class TBuildingTreeModel;
class TConstructionTablePageLogic;
class TConstructionTablePageWidget;
class TGeneralDataPageWidget;
class TRoomGridPageWidget;
class WidgetFileDialogs;
struct TConstructionTablePageContext;
struct TFloorOnGroundContext;
struct TGeneralDataPageContext;
struct TRoomGridPageContext;

class TZorvanMainForm : public QMainWindow, public IMainFormView, public IMainFormCommandHost {
    Q_OBJECT
public:
    explicit TZorvanMainForm(std::shared_ptr<IAPPZorvanSettings> aAppSettings, QWidget* parent = nullptr);
    ~TZorvanMainForm() override;

    TZorvanMainFormLogic& Logic() { return *m_logic; }
    TZorvan_Obj* Project() const { return m_logic->Project(); }
    // The action of the command table by its name; nullptr for an unknown name.
    QAction* Action(const QString& aName) const { return m_actions.value(aName); }

    // Runs a command as the application's handler would: a failure is shown to the user
    // and the window goes on.
    void RunCommand(const std::function<void()>& aCommand);

    // ---- IMainFormView ----
    void RefreshFromProject() override;
    void ResetForNewProject() override;
    void SetCaption(const QString& aCaption) override;
    void SetStatusText(int aPanel, const QString& aText) override;
    void AppendMessageLine(const QString& aLine) override;
    void AppendMessageLineFor(const QString& aLine, const TElement* aElement) override;
    void AppendMessageLines(const std::vector<TMessageLineText>& aLines) override;
    void ClearMessageLine() override;
    void ShowBalloon(const QString& aTitle, const QString& aText) override;
    void CommitPendingEdit() override;
    void ClearModifiedMarks() override;
    void FillRecentFilesMenu(const QStringList& aFiles) override;
    QString GetActiveControl() override;
    void BuildTree(TElement* aSelect) override;
    void FillRecentRoomTypesMenu(const QStringList& aTypes) override;
    void ExpandTree(bool aExpand) override;
    void ShowRoomCalculation(const QStringList& aResults, const QStringList& aProtocol) override;

    // ---- IMainFormCommandHost ----
    void CloseWindow() override;
    void ShowFindDialog() override;
    void ShowProtocol() override;
    void ShowRoomBaseEditor() override;
    int SelectedNodeCount() const override;
    QString SelectedCaption() const override;
    void ShowPage(const QString& aCaption) override;

    TBuildingTreeModel* TreeModel() const { return m_treeModel; }
    TRoomGridPageWidget* RoomGrid() const { return m_roomGrid; }
    const TCommandRegistry& Commands() const { return m_commands; }
    // Gives every action the state, caption and hint the registry says now. Called
    // after every command and whenever the clipboard changes; never on a timer.
    void UpdateCommands();

    // The update check's status text (status panel 0).
    void SetUpdateStatus(const QString& aText);

    QTabWidget* pgcMainList = nullptr;
    QTreeView* AllTreeView = nullptr;
    QListWidget* lstProtocol = nullptr;
    QComboBox* cbbVclStyles = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The role of a message line's element (its address) in the message line.
    static constexpr int kMessageElementRole = Qt::UserRole + 1;
    void SelectMessageElement(const QListWidgetItem* aItem);
    void RestoreFocus(const QString& aControlName);
    void CreateActions();
    void CreateLayout();
    QWidget* CreateRoomPage();
    QWidget* CreateConstructionPage();
    void EnsureConstructionPage();
    // The hooks (main_window_hooks.cpp): the core's services, the process-wide hooks
    // for this window's project, and the pages' contexts.
    TZorvanMainFormLogic::TServices Services(std::shared_ptr<IAPPZorvanSettings> aAppSettings);
    void InstallProjectHooks();
    void RemoveProjectHooks();
    TMainFormPageContext PageContextWithCommands();
    TGeneralDataPageContext GeneralPageContext();
    TConstructionTablePageContext ConstructionPageContext();
    TFloorOnGroundContext FloorOnGroundContext();
    TRoomGridPageContext RoomGridContext();
    void CreateMessageLineAndStatusBar();
    void ConnectCommands();
    void FormActivate();
    void FormClose();
    void ChooseStyle(const QString& aStyle);
    void TreeClick();
    void AfterFirstPaint();

    // The one-room calculation's lists "Результаты" and "Протокол", and the timer of the
    // backups.
    QListWidget* hmlbRez = nullptr;
    QListWidget* hmlbRem = nullptr;
    QTimer* tmSaveCopy = nullptr;
    std::unique_ptr<TZorvanMainFormLogic> m_logic;
    TCommandRegistry m_commands;
    std::shared_ptr<WidgetFileDialogs> m_fileDialogs;
    QMap<QString, QAction*> m_actions;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_undoMenu = nullptr;
    QMenu* m_addRoomMenu = nullptr;
    QList<QAction*> m_recentRoomActions;
    TBuildingTreeModel* m_treeModel = nullptr;
    TRoomGridPageWidget* m_roomGrid = nullptr;
    TGeneralDataPageWidget* m_general = nullptr;
    TConstructionTablePageLogic* m_constructionLogic = nullptr;
    QWidget* m_constructionHolder = nullptr;
    TConstructionTablePageWidget* m_constructionPage = nullptr;
    QDialog* m_findDialog = nullptr;
    QSplitter* m_roomSplitter = nullptr;
    QSplitter* m_messageSplitter = nullptr;
    QWidget* m_calcButton = nullptr;
    QList<QLabel*> m_panels;
    QTimer* m_clock = nullptr;
    bool m_closed = false;
    bool m_painted = false;
};
