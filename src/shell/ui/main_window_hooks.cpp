// The main window's hooks: the services its core calls for what only widgets do (dialogs,
// editors, the undo menu, the clipboard), the process-wide hooks it installs for its
// project, and what the pages' contexts call in the windows and the commands.
#include "shell/ui/main_window.h"

#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include "climate/settlement_list.h"
#include "climate/ui/climate_windows.h"
#include "layer_windows/ui/layer_window.h"
#include "layer_windows/ui/material_windows.h"
#include "model/exception.h"
#include "model/paths.h"
#include "model/project.h"
#include "passport_sp50/passport_factory.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widget_file_dialogs.h"
#include "shell/dravex_binding.h"
#include "shell/room_tools.h"
#include "shell/source_data_report.h"
#include "shell/ui/construction_choice_dialog.h"
#include "shell/ui/name_choice_dialog.h"
#include "shell/ui/pages/construction_table_widget.h"
#include "shell/ui/pages/floor_on_ground_panel_widget.h"
#include "shell/ui/pages/general_data_widget.h"
#include "shell/ui/pages/room_grid_page_widget.h"
#include "shell/ui/parameters_dialog.h"
#include "shell/ui/results_window.h"
#include "shell/ui/room_choice_dialog.h"
#include "shell/ui/room_numbering_dialog.h"
#include "shell/ui/room_template_dialog.h"
#include "shell/ui/window_base_dialog.h"
#include "storage/clipboard.h"
#include "storage/ui/qt_clipboard.h"
#include "storage/undo_stack.h"

namespace {

// The undo stack's menu as a drop-down menu of the undo button.
class TMenuUndoPopup : public IUndoPopupMenu {
public:
    explicit TMenuUndoPopup(QMenu* aMenu)
        : m_menu(aMenu)
    {
    }
    // Called after a step back chosen in the menu.
    std::function<void()> afterClick;
    int Count() const override { return static_cast<int>(m_menu->actions().size()); }
    void Insert(int aIndex, const QString& aCaption, int, std::function<void(int)> aOnClick) override
    {
        auto* action = new QAction(aCaption, m_menu);
        const QList<QAction*> actions = m_menu->actions();
        m_menu->insertAction(aIndex < actions.size() ? actions[aIndex] : nullptr, action);
        QMenu* menu = m_menu;
        QObject::connect(action, &QAction::triggered, action, [this, menu, action, aOnClick] {
            aOnClick(static_cast<int>(menu->actions().indexOf(action)));
            if (afterClick)
                afterClick();
        });
    }
    void Delete(int aIndex) override
    {
        const QList<QAction*> actions = m_menu->actions();
        if (aIndex >= 0 && aIndex < actions.size()) {
            m_menu->removeAction(actions[aIndex]);
            actions[aIndex]->deleteLater();
        }
    }
    void Clear() override { m_menu->clear(); }

private:
    QMenu* m_menu;
};

// The block-file dialogs of the clipboard object through the program's file dialogs.
class TBlockFileDialogs : public zorvan::storage::IBlockFileDialogs {
public:
    explicit TBlockFileDialogs(std::shared_ptr<zorvan::IFileDialogs> aDialogs)
        : m_dialogs(std::move(aDialogs))
    {
    }
    QString SaveFileName(const QString& aFolder, const QString& aFilter, const QString& aProposedName) override
    {
        return m_dialogs->SaveFileName(
            {QString(), aFilter, TClipBoardForZorvan::kBlockFileExt, aFolder, aProposedName});
    }
    QString OpenFileName(const QString& aFolder, const QString& aFilter) override
    {
        return m_dialogs->OpenFileName({QString(), aFilter, TClipBoardForZorvan::kBlockFileExt, aFolder, QString()});
    }

private:
    std::shared_ptr<zorvan::IFileDialogs> m_dialogs;
};

} // namespace

TZorvanMainFormLogic::TServices TZorvanMainForm::Services(std::shared_ptr<IAPPZorvanSettings> aAppSettings)
{
    TZorvanMainFormLogic::TServices services;
    services.appSettings = std::move(aAppSettings);
    services.fileDialogs = m_fileDialogs;
    services.clipboard = std::make_shared<zorvan::storage::TQtClipboard>();
    services.blockFileDialogs = std::make_shared<TBlockFileDialogs>(m_fileDialogs);
    auto undoMenu = std::make_shared<TMenuUndoPopup>(m_undoMenu);
    undoMenu->afterClick = [this] {
        if (m_logic)
            m_logic->UndoSettled();
        UpdateCommands();
    };
    services.undoMenu = undoMenu;
    services.newObjectName = [](const QString& aStart) -> std::optional<QString> {
        // Without the library the window makes the project under the default name.
        if (!QFileInfo(TLibraryDravex::LibraryPath()).isFile())
            return std::nullopt;
        return TLibraryDravex::ИмяНовогоОбъекта(aStart);
    };
    services.chooseRooms = [this](QStringList& aLines) { return ChooseRooms(aLines, this); };
    services.roomNumbering = [this](TAutoNumPomData& aData) { return TfrmNumPom::Выполнить(aData, this); };
    services.roomTemplate = [this](TShablPomData& aData) { return TfrmShablPom::Выполнить(aData, this); };
    services.parameters = [this](TParamFrmState& aState, TParamFrmPage aPage,
                              const std::function<void(const QString&)>& aProjectChanging) {
        TParamFrmContext context;
        context.project = Project();
        context.projectChanging = aProjectChanging;
        context.fileDialogs = m_fileDialogs.get();
        context.userBaseFolder = TPathForZorvan::ПутькБазеПользоват();
        return TParamFrm::Выполнить(aState, aPage, std::move(context), this);
    };
    services.printSourceData = [this] {
        zorvan::PreparedReport prepared = PrepareSourceDataReport(*Project());
        if (prepared.outcome != zorvan::ReportOutcome::Ready || !prepared.document)
            throw EZorvanException(QStringLiteral("Файл не доступен: ") + kSourceDataReportName
                + QStringLiteral(".html. Установите программу заново или положите шаблон в папку базы."));
        zorvan::ShowReportPreview(std::move(prepared.document), *m_fileDialogs, this);
    };
    // A prepared report stands on its own: its preview lives beside the window, whatever
    // project is open or opened later.
    services.openPreparedReport = [this] {
        const QString path = m_fileDialogs->OpenFileName(zorvan::PreparedReportOpenRequest());
        if (!path.isEmpty())
            zorvan::OpenPreparedReportPreview(path, this);
    };
    // A free calculation: a new composition that goes nowhere when the window closes.
    services.freeLayerCalculation = [this] {
        TLayersB layers;
        TLayrsResult result;
        TLayersForWall opener(this);
        opener.Shifr = Project()->FilePoject;
        opener.ProjectData = LayerProjectData(*Project(), nullptr);
        opener.Execute(
            layers, *Project()->FullKlimData(), ProjectStartFolder(Logic().ProjectFile()), QString(), result);
    };
    services.materialBaseEditor = [this] { ShowMaterialBaseEditor(this); };
    services.showResults
        = [](std::shared_ptr<IОбшиеРезультатыЗдание> aResult) { TfrmRez::ShowZorvanResult(std::move(aResult)); };
    services.chooseConstructions
        = [this](std::vector<TOgragKonstr*>& aList, TAllOgragKonstr* aCatalogue, TOgragKonstr::TТипКонстр aKind) {
              return ПолучитьСписокКонструкции(aList, aCatalogue, aKind, this);
          };
    return services;
}

void TZorvanMainForm::InstallProjectHooks()
{
    // Corrections in a passport window of this project's record are one undo step each.
    SetEnPaspChanging([logic = m_logic.get()](const std::shared_ptr<IДанЭнергоПаспорта>& aRecord) {
        if (logic->Project() && logic->Project()->ДанныеЭнергоПаспорта == aRecord)
            logic->ProjectChanging(QStringLiteral("Энергопаспорт"));
    });
    // Every report's export is offered next to this window's project.
    zorvan::SetExportProjectFile([logic = m_logic.get()] { return logic->ProjectFile(); });
}

void TZorvanMainForm::RemoveProjectHooks()
{
    SetEnPaspChanging(nullptr); // the logic goes with this window
    zorvan::SetExportProjectFile(nullptr);
}

// The core's page context for a page whose edits are no commands (typed into its
// editors): after each change the commands (undo above all) show the new state.
TMainFormPageContext TZorvanMainForm::PageContextWithCommands()
{
    TMainFormPageContext context = m_logic->PageContext();
    context.projectChanging = [this, changing = context.projectChanging](const QString& aLabel) {
        changing(aLabel);
        QTimer::singleShot(0, this, [this] { UpdateCommands(); });
    };
    return context;
}

// "Общие данные": the climate windows and the settlement list.
TGeneralDataPageContext TZorvanMainForm::GeneralPageContext()
{
    TGeneralDataPageContext generalContext;
    static_cast<TMainFormPageContext&>(generalContext) = PageContextWithCommands();
    generalContext.settlements = &TKlimatDataList::GetInstance();
    // The climate windows run as commands: a database that cannot be read is told, not thrown.
    generalContext.openClimateDatabase = [this] {
        bool picked = false;
        RunCommand([&] {
            picked = PickFromClimateDatabase(this, *Project()->FullKlimData(),
                [this] { m_logic->ProjectChanging(QStringLiteral("Изменение - климатических данных")); });
        });
        return picked;
    };
    generalContext.editSettlementList = [this] {
        bool edited = false;
        RunCommand([&] { edited = EditSettlementList(this); });
        return edited;
    };
    return generalContext;
}

// "Характеристика ограждений": the name catalogue, the window base and the layer window.
TConstructionTablePageContext TZorvanMainForm::ConstructionPageContext()
{
    TConstructionTablePageContext context;
    static_cast<TMainFormPageContext&>(context) = PageContextWithCommands();
    context.appSettings = &m_logic->AppSettings();
    context.chooseNames = [this](QStringList& aNames, const QStringList& aKinds, bool aOneName) {
        if (!aOneName)
            return ПолучитьСписокОтмеченныНаименований(&aNames, aKinds, this);
        const QString name = ПолучитьВыделенНаименований(aKinds, this);
        if (name.isEmpty())
            return false;
        aNames << name;
        return true;
    };
    context.chooseWindow = [this] { return ChooseWindowFromBase(this); };
    context.calculateLayers = [this](TLayersB& aCopy, const TOgragKonstr& aKonstr) -> std::optional<double> {
        TLayrsResult result;
        TLayersForWall opener(this);
        opener.Shifr = Project()->FilePoject;
        opener.ProjectData = LayerProjectData(*Project(), &aKonstr);
        if (!opener.Execute(
                aCopy, *Project()->FullKlimData(), ProjectStartFolder(Logic().ProjectFile()), aKonstr.Name, result))
            return std::nullopt;
        return result.ФактТермичСопрСтены;
    };
    context.buildingChanged = [this] { m_logic->TreePage().BuildTree(m_logic->TreePage().fSelElementTree); };
    return context;
}

TFloorOnGroundContext TZorvanMainForm::FloorOnGroundContext()
{
    TFloorOnGroundContext ground;
    static_cast<TMainFormPageContext&>(ground) = m_logic->PageContext();
    // Rebuilding the tree selects the node again, which shows it anew.
    ground.buildTree = [this](TElement* aSelect) { m_logic->TreePage().BuildTree(aSelect); };
    return ground;
}

TRoomGridPageContext TZorvanMainForm::RoomGridContext()
{
    TRoomGridPageContext grid;
    static_cast<TMainFormPageContext&>(grid) = m_logic->PageContext();
    grid.chooseRoomForReplace = [this] { return ChooseRoomForReplace(this); };
    grid.chooseConstructionForReplace = [this](TAllOgragKonstr* aCatalogue, TOgragKonstr::TТипКонстр aKind) {
        return ПолучитьКонструкциюДляЗамены(aCatalogue, aKind, this);
    };
    grid.calculateRoom = [this](TPomeshenie* aRoom) { m_logic->CalcSelectedRoom(aRoom); };
    return grid;
}
