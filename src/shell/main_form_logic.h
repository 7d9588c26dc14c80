#pragma once
// The main window without its widgets: the process-wide objects it creates and frees,
// the file commands (new, open, save, save as, the unsaved-changes question, timed
// backups, recent files), the caption and status texts, and the window preferences
// kept in the settings store. The window (ui/main_window) shows what this class says
// and forwards the user's commands to it; tests drive it directly.

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/constructions.h"
#include "model/model_interfaces.h"
#include "platform/file_dialogs.h"
#include "shell/pages/building_tree_page.h"
#include "shell/pages/main_form_page.h"

class IAPPZorvanSettings;
class TAutoNumPomData;
struct TParamFrmState;
enum class TParamFrmPage;
struct TShablPomData;
class IHistoryFilesList;
class IUndoPopupMenu;
class TClipBoardForZorvan;
class TElement;
class TZorvanint;
class TKlimatDataList;
class TPathForZorvan;
class TProjectStorage;
class TZorvanMultiProtocolStrategy;
class TZorvanSettings;
class TZorvanShowMessageHint;
class TZorvanStateStack;
class TZorvan_Obj;

namespace zorvan {
class IFileDialogs;
namespace storage {
class IBlockFileDialogs;
class IZorvanClipboard;
} // namespace storage
} // namespace zorvan

// What the window shows; the logic calls it, the widget implements it. The tree page's
// part (building, expanding the tree, the recent room types) comes with it.
class IMainFormView : public IBuildingTreeView {
public:
    // Fills the pages and the building tree from the project.
    virtual void RefreshFromProject() = 0;
    // Empties the tree and the grids for a new project.
    virtual void ResetForNewProject() = 0;
    // The window caption and the application title.
    virtual void SetCaption(const QString& aCaption) = 0;
    virtual void SetStatusText(int aPanel, const QString& aText) = 0;
    // Appends a line to the message line, showing it (and its splitter) when hidden.
    virtual void AppendMessageLine(const QString& aLine) = 0;
    // A line about an element of the building: choosing the line selects the element in
    // the tree. The element is only compared, never read, so a line may outlive it.
    virtual void AppendMessageLineFor(const QString& aLine, const TElement* aElement)
    {
        (void)aElement;
        AppendMessageLine(aLine);
    }
    // Many lines at once, each about its element (null: about none), as a calculation
    // reports them: shown as one change, so that the list is laid out and brought to its
    // last line once, not once for every line.
    struct TMessageLineText {
        QString text;
        const TElement* element = nullptr;
    };
    virtual void AppendMessageLines(const std::vector<TMessageLineText>& aLines)
    {
        for (const TMessageLineText& line : aLines)
            AppendMessageLineFor(line.text, line.element);
    }
    // Hides the message line and its splitter and empties it.
    virtual void ClearMessageLine() = 0;
    virtual void ShowBalloon(const QString& aTitle, const QString& aText) = 0;
    // Moves the focus away from the grids so that a cell being edited is committed.
    virtual void CommitPendingEdit() = 0;
    // Clears the modified-row marks of the room grid and the construction table.
    virtual void ClearModifiedMarks() = 0;
    virtual void FillRecentFilesMenu(const QStringList& aFiles) = 0;
    // The object name of the focused control; empty when none.
    virtual QString GetActiveControl() = 0;
    // The lists "Результаты" and "Протокол" of the one-room calculation (empty lists
    // empty them).
    virtual void ShowRoomCalculation(const QStringList& aResults, const QStringList& aProtocol) = 0;
};

class TZorvanMainFormLogic {
public:
    // The services the window hands in; tests give doubles. A null member takes the
    // process-wide or the default implementation where one exists.
    struct TServices {
        std::shared_ptr<IAPPZorvanSettings> appSettings;
        std::shared_ptr<IHistoryFilesList> history;
        std::shared_ptr<zorvan::IFileDialogs> fileDialogs;
        std::shared_ptr<zorvan::storage::IZorvanClipboard> clipboard;
        std::shared_ptr<zorvan::storage::IBlockFileDialogs> blockFileDialogs;
        std::shared_ptr<IUndoPopupMenu> undoMenu;
        std::shared_ptr<IZorvanSettingsStore> optionsStore;
        // The new-object name dialog of the shared library: the chosen path, an empty
        // text when the user cancelled, nothing when the dialog is not available.
        std::function<std::optional<QString>(const QString&)> newObjectName;
        // The room choice: appends one line "name;temperature;supply;exhaust;" per
        // chosen room type; false when cancelled (handed to the tree page).
        std::function<bool(QStringList&)> chooseRooms;
        // The construction choice of the catalogue for the kind wanted: each chosen
        // construction as often as it is to be added; false when cancelled.
        std::function<bool(std::vector<TOgragKonstr*>&, TAllOgragKonstr*, TOgragKonstr::TТипКонстр)>
            chooseConstructions;
        // The room renumbering dialog over its choices; true on "Готово". Empty: the
        // command "Нумерация" is disabled.
        std::function<bool(TAutoNumPomData&)> roomNumbering;
        // The room template dialog; true on "Готово" with the fields filled. Empty: the
        // command "Изменить" is disabled.
        std::function<bool(TShablPomData&)> roomTemplate;
        // The parameters dialog over its state, opened on a page; true on "Сохранить и
        // закрыть". Its tools call the given projectChanging before they change the
        // building. Empty: "Параметры" is disabled.
        std::function<bool(TParamFrmState&, TParamFrmPage, const std::function<void(const QString&)>&)> parameters;
        // The source-data report in the print preview. Empty: the command is disabled.
        std::function<void()> printSourceData;
        // "Открыть отчёт…": asks for a prepared-report file and shows it in a preview of its
        // own, without the project. Empty: the command is disabled.
        std::function<void()> openPreparedReport;
        // The heat-engineering calculation of a new composition (the start menu's free calculation) and
        // the material base editor. Empty: their commands are disabled.
        std::function<void()> freeLayerCalculation;
        std::function<void()> materialBaseEditor;
        // The time backups are scheduled by; the wall clock when empty.
        std::function<QDateTime()> clock;
        // The results window over the result of a whole-project calculation. Empty: the
        // result is only kept in the project.
        std::function<void(std::shared_ptr<IОбшиеРезультатыЗдание>)> showResults;
    };

    static constexpr int kUndoCapacity = 30;
    static constexpr int kUndoImageIndex = 1;
    static constexpr int kDefaultTreePanelWidth = 230;
    // How often the window's timer asks whether a backup is due.
    static constexpr int kBackupCheckMs = 1000;
    static inline const QString kProjectExt = QStringLiteral(".zorvan");
    static inline const QString kNewProjectName = QStringLiteral("Новый проект");
    static inline const QString kHistoryFolder = QStringLiteral("__history");
    static inline const QString kOpenFilter
        = zorvan::FileFilter({zorvan::FileKind::Project, zorvan::FileKind::ExchangeFile, zorvan::FileKind::ProText});
    static inline const QString kSaveFilter
        = zorvan::FileFilter({zorvan::FileKind::Project, zorvan::FileKind::AnyFile});
    static inline const QString kDefaultExt = QStringLiteral("*.zorvan");
    static inline const QString kOpenTitle = QStringLiteral("Открыть объект Zorvan");
    static inline const QString kSaveTitle = QStringLiteral("Сохранить объект Zorvan");
    // Status bar panels.
    enum TPanel { pnUpdate = 0, pnVersion = 1, pnTime = 2, pnClipboard = 3, pnAuthor = 4, pnStatus = 5 };

    // Creates the process-wide objects in their order: sinks, options, project (made
    // the process-wide project), storage and clipboard, settlement list, undo stack.
    TZorvanMainFormLogic(IMainFormView& aView, TServices aServices);
    // Frees them in the reverse order; the process-wide project is cleared first.
    ~TZorvanMainFormLogic();
    TZorvanMainFormLogic(const TZorvanMainFormLogic&) = delete;
    TZorvanMainFormLogic& operator=(const TZorvanMainFormLogic&) = delete;

    // ---- The objects ----
    TZorvan_Obj* Project() const { return m_project.get(); }
    TZorvanSettings& Options() const { return *m_options; }
    TProjectStorage& ProjectStorage() const { return *m_storage; }
    TClipBoardForZorvan& ClipBoardForZorvan() const { return *m_clipboard; }
    TZorvanStateStack& ZorvanStateStack() const { return *m_undo; }
    TPathForZorvan& FPaths() const { return *m_paths; }
    std::shared_ptr<TZorvanMultiProtocolStrategy> Protocol() const { return m_protocol; }
    std::shared_ptr<TZorvanShowMessageHint> Messages() const { return m_messages; }
    IAPPZorvanSettings& AppSettings() const { return *m_services.appSettings; }
    const TServices& Services() const { return m_services; }
    // The window as the undo stack sees it; valid as long as this object.
    std::shared_ptr<IFormZorvan> FormZorvan() const { return m_formZorvan; }

    // ---- The modified flag ----
    bool ChangAll = false;
    // Before a command changes the project: a labelled undo snapshot, and the project
    // counts as modified; the pages' results are outdated (ResultsOutdated).
    void ProjectChanging(const QString& aUndoLabel);
    // Every page hears that the results it shows may no longer answer to the project
    // or its options (IMainFormPage::ResultsOutdated).
    void ResultsOutdated();
    // Undoes the newest change; with no snapshot left the project is unmodified again
    // unless it was repaired on opening or imported.
    void Undo();
    // After the undo menu went back several steps: with no snapshot left the project is
    // unmodified again unless it was repaired on opening or imported.
    void UndoSettled();
    // A value put right while the project is shown: the project counts as modified
    // (no undo step), and the message line says what changed, from what to what; the
    // line leads to the element. The unsaved-changes question names the repairs.
    void RecordRepair(const TProjectRepair& aRepair);
    // The repairs since the project was opened or last saved.
    const std::vector<TProjectRepair>& Repairs() const { return m_repairs; }
    // The message line of a repair (without its time): "Исправлено «what»: before → after
    // (why)."
    static QString RepairText(const TProjectRepair& aRepair);
    // The file an imported project was read from (an older or foreign format), its name
    // only; empty for a project opened from or saved to a project file, or a new one.
    const QString& ImportedFrom() const { return m_importedFrom; }

    // ---- File commands ----
    // The unsaved-changes question; false when the user stays with the project.
    bool QuerySaveModified();
    void NewActExecute();
    void ПодготовитьФормуПослеСоздания(const QString& aFileName, TZorvan_Obj* aProject);
    void OpenActExecute();
    void ReOpenActExecute() { OpenActExecute(); }
    // Loads a file into the project and refreshes the window. A file that cannot be read
    // raises EZorvanException and leaves the project, its name and the undo stack as they
    // were. A file of an older or foreign format is imported: a new project, modified,
    // whose caption says "Импортирован из <file>" and whose first save asks for a name.
    // aAsk: ask the unsaved-changes question first (false when the caller has).
    // aShowResult: the storage's report also as a balloon (a file named on the command
    // line, whose opening the user did not watch).
    void OpenFileZorvan(const QString& aFileName, TZorvan_Obj* aProject, bool aAsk = true, bool aShowResult = false);
    // A recent file: raises "Файл не доступен: " + path when it no longer exists.
    void OpenFileMenuClick(const QString& aPath);
    void AfterProjectLoaded(TZorvan_Obj* aProject);
    void ОбновитьДанныеНаФорме(TZorvan_Obj* aProject);
    // Saves under the project's name. A project never saved or opened goes through
    // "Сохранить как", and so does a save that would replace a file this project was
    // neither opened from nor saved to since the program started. True when written.
    bool SavActExecute();
    // True when written; false when the user cancelled the file dialog.
    bool SavAsActExecute();
    // The closing question: true when the window may close.
    bool FormCloseQuery(bool aShowing);

    // ---- Backups ----
    // The services' clock.
    QDateTime Now() const;
    // Whether a backup is due at aNow: backups are on, the project changed since its
    // last backup, and the interval has passed since that backup - or, when no backup was
    // made yet for this project or the interval ran out with nothing changed, since the
    // first change after it. The window's activations do not move this.
    bool BackupDue(const QDateTime& aNow) const;
    // The window's timer: writes a backup when one is due.
    void BackupTimerTick();
    // Writes a backup copy of the project into "__history" of its folder. A copy that
    // cannot be written is tried again an interval later.
    void tmSaveCopyTimer(const QDateTime& aNow = QDateTime::currentDateTime());
    static int BackupIntervalMs(const QString& aText);
    // "Дом_03_03_2025 14_05_09.zorvan" for the project "Дом" or "Дом.zorvan".
    static QString BackupFileName(const QString& aFilePoject, const QDateTime& aWhen);
    bool BackupEnabled() const;
    int BackupInterval() const;

    // ---- Recent files ----
    void AddToRecentFiles(const QString& aFileName);
    void ЗаполнитьМенюИсторииОткрытыхФайлов();

    // ---- Texts ----
    QString Caption() const;
    // The file the open project was read from or saved to, where "Сохранить" writes it;
    // empty for a project never saved. Reports are exported next to it.
    QString ProjectFile() const;
    void ShowSmartMessage(const QString& aDescription, const QString& aTitle, bool aShow);
    // Refreshes the clipboard panel (ClipboardStatusText).
    void ShowClipboardState();
    // The clipboard panel's text: the line that came with one of the program's own blocks
    // (a floor, room, enclosure or enclosure composition), its first line only;
    // "В буфере - пусто" for anything else, so that text copied in another program
    // never shows.
    static QString ClipboardStatusText(const zorvan::storage::IZorvanClipboard& aClipboard);

    // ---- Undo ----
    // Enabled when the stack holds a snapshot; the caption "Отменить - " + its label.
    // Reads only.
    bool acUndoUpdate(QString& aCaption) const;

    // ---- The pages ----
    // The building tree page: the selection and the commands that edit the building.
    TBuildingTreePageLogic& TreePage() const { return *m_treePage; }
    // Every page and panel of the window in the order of registration, the tree first.
    const std::vector<IMainFormPage*>& Pages() const { return m_pages; }
    // Adds a page the window made; the core refreshes and clears it with the others.
    // A second page of the same name raises EZorvanException.
    void RegisterPage(IMainFormPage& aPage);
    // Takes a page into the core's keeping and registers it.
    template <class TPage> TPage& AddPage(std::unique_ptr<TPage> aPage)
    {
        TPage& page = *aPage;
        RegisterPage(page);
        m_ownedPages.push_back(std::move(aPage));
        return page;
    }
    // The context a page gets: the project, projectChanging and the message line.
    TMainFormPageContext PageContext();

    // ---- Heat-loss calculation ----
    // The undo step of what a whole-project run puts right before it calculates.
    static inline const QString kCalculationCorrectionsLabel
        = QStringLiteral("Исправление исходных данных перед расчётом теплопотерь");
    // The whole project, ending in the results window. A climate record that is not
    // plausible stops it; the catalogue's floor zones get their fixed resistances and
    // wrong building heights are put right (one undo step, the pages refreshed).
    void actRashTeplopotExecute();
    // The one room on a worker thread while the main thread waits; anything but a room
    // only empties the lists. The tree page calls it when its selection moves.
    void CalcSelectedRoom(TZorvanint* aObject);
    // The lines the room's result gives for the "Результаты" list.
    static QStringList RoomResultLines(const std::shared_ptr<IОбшиеРезультатыПом>& aResult);

    // ---- Preferences kept in the settings store ----
    // The style to use at start: the stored one when it is available, else "Fusion",
    // else the first available one.
    static QString LoadStyleApp(const QStringList& aAvailable);
    static void SaveStyleName(const QString& aStyle);
    // What the style box shows for a style of the toolkit: a Russian caption, never the
    // toolkit's own name ("Fusion"); the name stays what is stored.
    static QString StyleCaption(const QString& aStyle);
    static int TreePanelWidth();
    static void SaveTreePanelWidth(int aWidth);

private:
    class TFormAdapter;
    void refreshPages();
    void clearPages();
    bool saveAs(const QString& aProposedName);
    // Returns the path written.
    QString saveUnderProjectName();
    void bindToFile(const QString& aFileName, bool aFirst);
    // A change the next backup must hold.
    void noteChange();
    // A project just made or read: nothing to back up yet.
    void resetBackups();
    // Forgets why the project counted as modified (a new, opened or saved project).
    void forgetChanges();
    // Why the project counts as modified besides the user's own changes: the import and
    // the repairs; empty when only the user changed it.
    QString modifiedReason() const;

    IMainFormView& m_view;
    TServices m_services;
    // Declared in the order of creation, so destruction runs in reverse.
    std::shared_ptr<TZorvanMultiProtocolStrategy> m_protocol;
    std::shared_ptr<TZorvanShowMessageHint> m_messages;
    std::unique_ptr<TZorvanSettings> m_options;
    std::unique_ptr<TZorvan_Obj> m_project;
    std::unique_ptr<TPathForZorvan> m_paths;
    std::shared_ptr<TProjectStorage> m_storage;
    std::unique_ptr<TClipBoardForZorvan> m_clipboard;
    std::unique_ptr<TZorvanStateStack> m_undo;
    std::shared_ptr<IFormZorvan> m_formZorvan;
    std::unique_ptr<TBuildingTreePageLogic> m_treePage;
    std::vector<IMainFormPage*> m_pages;
    std::vector<std::unique_ptr<IMainFormPage>> m_ownedPages;
    // The files the open project was read from or written to since the program started
    // (absolute, cleaned); empty for a project never saved.
    QSet<QString> m_projectFiles;
    // The entry of the recent files the project stands under: the file it was opened from
    // or written to last; empty for a project never saved or opened.
    QString m_recentEntry;
    // The last backup written or tried, and the first change not in a backup since.
    std::optional<QDateTime> m_lastBackup;
    std::optional<QDateTime> m_changedSince;
    // Why the project is modified: the user's own changes since it was opened or saved,
    // the repairs made when it was shown, the file it was imported from.
    bool m_userChanged = false;
    std::vector<TProjectRepair> m_repairs;
    QString m_importedFrom;
    // The backup folder whose making failed, told once.
    QString m_backupFolderRefused;
};
