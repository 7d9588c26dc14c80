#include "shell/main_form_logic.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include "climate/settlement_list.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/options.h"
#include "model/paths.h"
#include "model/project.h"
#include "model/protocol.h"
#include "model/strategies.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/numeric.h"
#include "platform/program_name.h"
#include "platform/settings_keys.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"
#include "shell/app_settings.h"
#include "shell/crash_report.h"
#include "shell/recent_files.h"
#include "shell/size_check.h"
#include "storage/clipboard.h"
#include "storage/layers_file.h"
#include "storage/project_storage.h"
#include "storage/undo_stack.h"

namespace {

const QString kCaptionPattern = QStringLiteral("Zorvan - расчет потерь тепла зданием: %1");
const QString kDefaultStyle = QStringLiteral("Fusion");

// The date and time of a backup name: a fixed pattern with no character a file name
// may not hold, so every locale gives the same kind of name.
const QString kBackupStamp = QStringLiteral("dd_MM_yyyy HH_mm_ss");

// The name's extension begins with ".zorvan", in any letter case.
bool hasProjectExtension(const QString& aName)
{
    const QString suffix = QFileInfo(aName).suffix();
    return !suffix.isEmpty() && zorvan::StartsWithText(QLatin1Char('.') + suffix, TZorvanMainFormLogic::kProjectExt);
}

} // namespace

// The window as the undo stack sees it.
class TZorvanMainFormLogic::TFormAdapter : public IFormZorvan {
public:
    explicit TFormAdapter(TZorvanMainFormLogic& aLogic)
        : m_logic(aLogic)
    {
    }
    void RefreshFromProject() override
    {
        m_logic.refreshPages();
        m_logic.m_view.RefreshFromProject();
    }
    void SaveProject() override { m_logic.SavActExecute(); }
    void SaveProjectAs() override { m_logic.SavAsActExecute(); }
    QString GetActiveControl() override { return m_logic.m_view.GetActiveControl(); }

private:
    TZorvanMainFormLogic& m_logic;
};

TZorvanMainFormLogic::TZorvanMainFormLogic(IMainFormView& aView, TServices aServices)
    : m_view(aView)
    , m_services(std::move(aServices))
{
    if (!m_services.appSettings) {
        auto settings = std::make_shared<TAPPZorvanSettingsImpl>();
        TAPPZorvanSettingsStorage::OpenReg(*settings);
        m_services.appSettings = settings;
    }
    if (!m_services.history)
        m_services.history = MakeHistoryFilesList();
    if (!m_services.clipboard)
        m_services.clipboard = std::make_shared<zorvan::storage::TMemoryClipboard>();
    if (!m_services.optionsStore)
        m_services.optionsStore = std::make_shared<TRTZorvanSettingsStoreRegStrategy>();

    m_paths = std::make_unique<TPathForZorvan>();
    m_protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    m_messages = std::make_shared<TZorvanShowMessageHint>();
    m_options = std::make_unique<TZorvanSettings>(m_services.optionsStore);
    m_project = std::make_unique<TZorvan_Obj>(m_protocol, m_options->GetInterface());
    m_project->ZorvanShowMessage = m_messages;
    SetТекущийПроект(m_project.get());
    m_storage = std::make_shared<TProjectStorage>(m_project.get(), false, m_protocol);
    m_clipboard = std::make_unique<TClipBoardForZorvan>(
        m_project.get(), m_storage, m_services.clipboard, m_services.blockFileDialogs);
    // The settlement list is read when first used (or once the window has painted): the
    // window never waits for the file.
    TKlimatDataList::GetInstance().LoadOnFirstUse();
    m_undo = std::make_unique<TZorvanStateStack>(m_project.get(), m_services.undoMenu, nullptr);
    m_undo->UndoImageIndex = kUndoImageIndex;
    m_formZorvan = std::make_shared<TFormAdapter>(*this);
    m_undo->FormZorvan = m_formZorvan;

    TBuildingTreePageContext tree;
    static_cast<TMainFormPageContext&>(tree) = PageContext();
    tree.clipboard = m_clipboard.get();
    tree.systemClipboard = m_services.clipboard;
    tree.chooseRooms = m_services.chooseRooms;
    tree.chooseConstructions = m_services.chooseConstructions;
    tree.selected = [this](TZorvanint* aObject) { CalcSelectedRoom(aObject); };
    tree.clipboardChanged = [this] { ShowClipboardState(); };
    m_treePage = std::make_unique<TBuildingTreePageLogic>(m_view, std::move(tree));
    RegisterPage(*m_treePage);
    if (TEurekaModule* reports = CrashReportModule())
        reports->SetSources(m_project.get(), m_undo.get());
}

TZorvanMainFormLogic::~TZorvanMainFormLogic()
{
    if (TEurekaModule* reports = CrashReportModule())
        reports->SetSources(nullptr, nullptr);
    m_pages.clear();
    m_ownedPages.clear();
    m_treePage.reset();
    // Nothing may reach the project through the process-wide cell while it goes.
    if (ТекущийПроект() == m_project.get())
        SetТекущийПроект(nullptr);
    if (m_undo)
        m_undo->FormZorvan.reset();
    m_undo.reset();
    m_clipboard.reset();
    m_storage.reset();
    m_paths.reset();
    m_project.reset();
    m_options.reset();
}

// ---- Pages ---------------------------------------------------------------------------

TMainFormPageContext TZorvanMainFormLogic::PageContext()
{
    TMainFormPageContext context;
    context.project = m_project.get();
    context.projectChanging = [this](const QString& aLabel) { ProjectChanging(aLabel); };
    context.message
        = [this](const QString& aText, const QString& aTitle, bool aShow) { ShowSmartMessage(aText, aTitle, aShow); };
    context.repaired = [this](const TProjectRepair& aRepair) { RecordRepair(aRepair); };
    return context;
}

void TZorvanMainFormLogic::RegisterPage(IMainFormPage& aPage)
{
    for (const IMainFormPage* page : m_pages)
        if (page == &aPage || page->Name() == aPage.Name())
            throw EZorvanException(QStringLiteral("Страница \"%1\" уже добавлена в окно.").arg(aPage.Name()));
    m_pages.push_back(&aPage);
}

void TZorvanMainFormLogic::refreshPages()
{
    for (IMainFormPage* page : m_pages)
        page->Refresh();
}

void TZorvanMainFormLogic::clearPages()
{
    for (IMainFormPage* page : m_pages)
        page->Clear();
}

// ---- The modified flag -------------------------------------------------------------

void TZorvanMainFormLogic::ProjectChanging(const QString& aUndoLabel)
{
    m_undo->Push(aUndoLabel);
    ChangAll = true;
    noteChange();
    m_userChanged = true;
    ResultsOutdated();
}

void TZorvanMainFormLogic::ResultsOutdated()
{
    for (IMainFormPage* page : m_pages)
        page->ResultsOutdated();
}

void TZorvanMainFormLogic::Undo()
{
    m_undo->Undo();
    UndoSettled();
}

void TZorvanMainFormLogic::UndoSettled()
{
    // Going back is a change of what a backup would hold.
    noteChange();
    if (m_undo->Count() > 0)
        return;
    // The user's changes are undone; a repair or an import has no step and stays unsaved.
    m_userChanged = false;
    ChangAll = !m_repairs.empty() || !m_importedFrom.isEmpty();
}

void TZorvanMainFormLogic::RecordRepair(const TProjectRepair& aRepair)
{
    m_repairs.push_back(aRepair);
    ChangAll = true;
    noteChange();
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    m_view.AppendMessageLineFor(QStringLiteral("[%1]  %2").arg(time, RepairText(aRepair)), aRepair.element);
}

QString TZorvanMainFormLogic::RepairText(const TProjectRepair& aRepair)
{
    QString text = zorvan::Format("Исправлено «%s»: %s → %s", {aRepair.what, aRepair.before, aRepair.after});
    if (!aRepair.why.isEmpty())
        text += QStringLiteral(" (") + aRepair.why + QLatin1Char(')');
    return text + QLatin1Char('.');
}

void TZorvanMainFormLogic::forgetChanges()
{
    m_userChanged = false;
    m_repairs.clear();
    m_importedFrom.clear();
}

QString TZorvanMainFormLogic::modifiedReason() const
{
    QStringList reasons;
    if (!m_importedFrom.isEmpty())
        reasons << zorvan::Format("Проект импортирован из «%s» и ещё не сохранён как проект Zorvan.", {m_importedFrom});
    if (!m_repairs.empty()) {
        // A long list is cut short: the message line holds every repair.
        constexpr size_t kShown = 5;
        QStringList lines;
        for (size_t i = 0; i < m_repairs.size() && i < kShown; ++i)
            lines << QStringLiteral("– ") + RepairText(m_repairs[i]);
        if (m_repairs.size() > kShown)
            lines << zorvan::Format("– и ещё %s (см. строку сообщений).", {QString::number(m_repairs.size() - kShown)});
        reasons << QStringLiteral("При открытии в проекте исправлены значения:\n") + lines.join(QLatin1Char('\n'));
    }
    return reasons.join(QLatin1Char('\n'));
}

bool TZorvanMainFormLogic::acUndoUpdate(QString& aCaption) const
{
    if (const TProjectState* last = m_undo->LastState()) {
        aCaption = QStringLiteral("Отменить - ") + last->Name;
        return true;
    }
    aCaption = QStringLiteral("Отменить");
    return false;
}

// ---- File commands -----------------------------------------------------------------

bool TZorvanMainFormLogic::QuerySaveModified()
{
    if (!ChangAll)
        return true;
    zorvan::TaskDialogRequest request;
    request.title = zorvan::kProgramName;
    request.instruction = QStringLiteral("ВНИМАНИЕ! ");
    // The second word begins with a Latin "C", as users have always seen it.
    request.content = QStringLiteral("Исходные данные объекта были изменены. Cохранить сделанные изменения ?");
    // A project the user did not change tells why it is unsaved all the same; one the
    // user changed tells it besides.
    if (const QString reason = modifiedReason(); !reason.isEmpty()) {
        if (m_userChanged)
            request.footer = reason;
        else
            request.content = reason + QStringLiteral("\nСохранить проект?");
    }
    request.buttons = {QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"),
        QStringLiteral("Продолжить работу с \"") + m_project->FilePoject + QStringLiteral("\"")};
    request.commandLinks = true;
    request.cancellable = false;
    request.icon = zorvan::MessageKind::Information;
    switch (zorvan::UserInteraction().TaskDialog(request).result) {
    case 100:
        // A failed save raises, a cancelled file dialog stays with the project: either way
        // the command that asked goes no further and nothing is lost.
        if (!SavActExecute())
            return false;
        ChangAll = false;
        m_view.ClearModifiedMarks();
        return true;
    case 101: m_view.ClearModifiedMarks(); return true;
    default:
        // 102, and any answer that is no choice, keeps the project.
        return false;
    }
}

void TZorvanMainFormLogic::NewActExecute()
{
    if (ChangAll && !QuerySaveModified())
        return;
    const QString start = m_paths->Path_Object();
    std::optional<QString> name;
    if (m_services.newObjectName)
        name = m_services.newObjectName(start);
    if (!name) {
        // Without the name dialog the new project takes the default name in the folder
        // the dialog would have offered.
        name = zorvan::JoinPath(start, kNewProjectName);
    }
    if (name->isEmpty())
        return;
    ПодготовитьФормуПослеСоздания(*name, m_project.get());
}

void TZorvanMainFormLogic::ПодготовитьФормуПослеСоздания(const QString& aFileName, TZorvan_Obj* aProject)
{
    const QFileInfo info(aFileName);
    QString folder = info.path();
    // A bare name belongs in the user's project folder, never in the current one.
    if (folder.isEmpty() || folder == QLatin1String(".") || info.isRelative())
        folder = TPathForZorvan::ПутькПользоватФайлам();
    folder = zorvan::WithTrailingSeparator(folder);

    aProject->Clear();
    aProject->FilePoject = info.fileName().isEmpty() ? kNewProjectName : info.fileName();
    aProject->FolderPoject = folder;
    m_paths->SetPath_Object(folder);
    // The previous building must not come back through undo, and an empty project has
    // nothing to lose.
    m_undo->Clear();
    ChangAll = false;
    forgetChanges();
    // Not saved yet: the first save asks for the file.
    m_projectFiles.clear();
    m_recentEntry.clear();
    resetBackups();

    clearPages();
    m_view.ResetForNewProject();
    m_view.SetCaption(Caption());
    m_view.ClearMessageLine();
    // Nothing of the previous project stays in the window: its author and date, its
    // room's results and the protocol of its calculation.
    m_view.SetStatusText(pnAuthor, QString());
    m_view.ShowRoomCalculation({}, {});
    m_protocol->Clear();
    if (TEurekaModule* reports = CrashReportModule())
        reports->ProjectPrepared(aProject->FilePoject);
}

void TZorvanMainFormLogic::OpenActExecute()
{
    if (!QuerySaveModified())
        return;
    zorvan::FileDialogRequest request;
    request.title = kOpenTitle;
    request.filter = kOpenFilter;
    request.defaultSuffix = kDefaultExt;
    request.folder = m_paths->Path_Object();
    const QString file = m_services.fileDialogs ? m_services.fileDialogs->OpenFileName(request) : QString();
    if (file.isEmpty())
        return;
    OpenFileZorvan(file, m_project.get(), false);
    m_paths->SetPath_Object(zorvan::WithTrailingSeparator(QFileInfo(file).absolutePath()));
}

void TZorvanMainFormLogic::OpenFileZorvan(const QString& aFileName, TZorvan_Obj* aProject, bool aAsk, bool aShowResult)
{
    if (aAsk && !QuerySaveModified())
        return;
    const auto sink = std::make_shared<TZorvanSingletonProtocolStrategy>();
    const auto report = [&] {
        const QString text = sink->GetList().join(QLatin1Char('\n'));
        if (!text.isEmpty())
            aProject->ShowMessage(text, nullptr, aShowResult);
    };
    TProjectFileFormat format = TProjectFileFormat::Current;
    try {
        format = TProjectStorage::ЗагрузитьФайл(aFileName, aProject, sink);
    } catch (...) {
        report();
        throw;
    }
    report();
    forgetChanges();
    if (aProject == m_project.get()) {
        if (format == TProjectFileFormat::Current) {
            bindToFile(aFileName, true);
        } else {
            // An import is a new project: it owns no file yet, so its first save asks for
            // one instead of writing the project format over the file it came from.
            m_projectFiles.clear();
            m_importedFrom = QFileInfo(aFileName).fileName();
        }
    }
    AddToRecentFiles(aFileName);
    if (aProject == m_project.get())
        m_recentEntry = aFileName;
    AfterProjectLoaded(aProject);
    if (TEurekaModule* reports = CrashReportModule(); reports && aProject == m_project.get())
        reports->ProjectOpened(aFileName);
}

void TZorvanMainFormLogic::OpenFileMenuClick(const QString& aPath)
{
    if (!QFileInfo(aPath).isFile())
        throw EZorvanException(QStringLiteral("Файл не доступен: ") + aPath);
    OpenFileZorvan(aPath, m_project.get());
}

void TZorvanMainFormLogic::AfterProjectLoaded(TZorvan_Obj* aProject)
{
    // The lines of the previous project go before the repairs of this one are told.
    m_view.ClearMessageLine();
    m_undo->Clear();
    // Before anything is repaired: a repair marks the project modified, and that mark
    // must stay. An import is unsaved from the start.
    m_userChanged = false;
    m_repairs.clear();
    ChangAll = !m_importedFrom.isEmpty();
    resetBackups();
    if (!m_importedFrom.isEmpty())
        noteChange();
    if (!m_importedFrom.isEmpty())
        ShowSmartMessage(
            zorvan::Format("Импортирован из «%s»: это новый проект, при сохранении задайте ему имя.", {m_importedFrom}),
            zorvan::kProgramName, false);
    // Floors stored without a height get the one their marks give.
    std::vector<TEtaj*> unset;
    for (TEtaj* floor : aProject->Этажи())
        if (zorvan::IsZero(floor->Height))
            unset.push_back(floor);
    aProject->ПосчитатьВысотуЭтажа();
    if (aProject == m_project.get())
        for (TEtaj* floor : unset)
            if (!zorvan::IsZero(floor->Height))
                RecordRepair(
                    {QStringLiteral("Высота этажа ") + QString::number(floor->Number()) + QStringLiteral(", м"),
                        QStringLiteral("не задана"), zorvan::FormatFloat(QStringLiteral("0.##"), floor->Height),
                        QStringLiteral("рассчитана по отметкам этажей и строительной высоте здания"), floor->Element});
    // A size below zero is kept as the file holds it, for the user to mend; it is said
    // here, leading to its element, and the calculation refuses it until then.
    if (aProject == m_project.get()) {
        const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        for (const TSizeFinding& finding : NegativeSizes(*aProject))
            m_view.AppendMessageLineFor(
                QStringLiteral("[%1]  %2").arg(time, finding.text), finding.object ? finding.object->Element : nullptr);
    }
    m_paths->SetPath_Object(aProject->FolderPoject);
    ОбновитьДанныеНаФорме(aProject);
}

void TZorvanMainFormLogic::ОбновитьДанныеНаФорме(TZorvan_Obj* aProject)
{
    if (!aProject->Author.isEmpty()) {
        m_view.SetStatusText(pnAuthor,
            zorvan::Format("Автор: %s дата изменения: %s",
                {aProject->Author, aProject->EditingTime.date().toString(QStringLiteral("dd.MM.yyyy"))}));
    } else {
        m_view.SetStatusText(pnAuthor, QString());
        m_view.SetStatusText(pnClipboard, QStringLiteral("В буфере пусто"));
    }
    m_view.SetCaption(Caption());
    refreshPages();
    m_view.RefreshFromProject();
}

QString TZorvanMainFormLogic::ProjectFile() const
{
    if (m_projectFiles.isEmpty() || !m_project)
        return QString();
    QString name = m_project->FilePoject;
    if (!hasProjectExtension(name))
        name += kProjectExt;
    return zorvan::TrimText(m_paths->Path_Object() + name);
}

bool TZorvanMainFormLogic::SavActExecute()
{
    if (!m_project)
        throw EZorvanException(QStringLiteral("Ошибка! Разрушение ядра, перезапустите программу."));
    // A new project has only a proposed name: saving it under that name without asking
    // would silently replace whatever file already has it (an earlier new project).
    if (m_projectFiles.isEmpty())
        return saveAs(m_project->FilePoject);
    QString name = m_project->FilePoject;
    if (!hasProjectExtension(name))
        name += kProjectExt;
    const QString target = zorvan::TrimText(m_paths->Path_Object() + name);
    if (QFileInfo::exists(target) && !m_projectFiles.contains(QFileInfo(target).absoluteFilePath()))
        return saveAs(m_project->FilePoject);
    saveUnderProjectName();
    return true;
}

QString TZorvanMainFormLogic::saveUnderProjectName()
{
    QString name = m_project->FilePoject;
    if (!hasProjectExtension(name))
        name += kProjectExt;
    m_view.CommitPendingEdit();
    const QString folder = m_paths->Path_Object();
    const QString target = zorvan::TrimText(folder + name);
    m_storage->Save(target);
    bindToFile(target, false);
    // The file it went to heads the list. An imported file gives its place up (it is never
    // read again in the project's stead); a project file saved under another name stays
    // listed below the new one, as it stays on the disk.
    if (target != m_recentEntry) {
        if (m_importedFrom.isEmpty())
            m_services.history->Add(target, kHistoryFilesMaxIndex);
        else
            m_services.history->Replace(m_recentEntry, target, kHistoryFilesMaxIndex);
        m_recentEntry = target;
        ЗаполнитьМенюИсторииОткрытыхФайлов();
    }
    ShowSmartMessage(QStringLiteral("Успешно сохранено - ") + folder + name, zorvan::kProgramName, true);
    // Saved: nothing is left unsaved, and the project is no import any longer.
    ChangAll = false;
    forgetChanges();
    m_view.SetCaption(Caption());
    return target;
}

void TZorvanMainFormLogic::bindToFile(const QString& aFileName, bool aFirst)
{
    if (aFirst)
        m_projectFiles.clear();
    if (!aFileName.isEmpty())
        m_projectFiles.insert(QFileInfo(aFileName).absoluteFilePath());
}

bool TZorvanMainFormLogic::SavAsActExecute()
{
    return saveAs(m_project->FilePoject + QStringLiteral("_копия"));
}

bool TZorvanMainFormLogic::saveAs(const QString& aProposedName)
{
    m_view.CommitPendingEdit();
    zorvan::FileDialogRequest request;
    request.title = kSaveTitle;
    request.filter = kSaveFilter;
    request.defaultSuffix = kDefaultExt;
    request.folder = m_paths->Path_Object();
    request.proposedName = aProposedName;
    // The dialog asks before it lets the user pick an existing file.
    const QString file = m_services.fileDialogs ? m_services.fileDialogs->SaveFileName(request) : QString();
    if (file.isEmpty())
        return false;
    const QFileInfo info(file);
    const QString folder = zorvan::WithTrailingSeparator(info.absolutePath());
    const QString oldName = m_project->FilePoject;
    const QString oldFolder = m_project->FolderPoject;
    const QString oldPath = m_paths->Path_Object();
    m_paths->SetPath_Object(folder);
    m_project->FolderPoject = folder;
    m_project->FilePoject = info.completeBaseName();
    m_view.SetCaption(Caption());
    try {
        saveUnderProjectName();
    } catch (...) {
        // Nothing was written: the project keeps the name and folder it is saved under.
        m_project->FilePoject = oldName;
        m_project->FolderPoject = oldFolder;
        m_paths->SetPath_Object(oldPath);
        m_view.SetCaption(Caption());
        throw;
    }
    // The results calculated under the old name and folder are this file's now: the
    // reports of a results window still open name the project and its folder as saved.
    // A result made under another name (a project open before this one) keeps its own.
    if (const auto result
        = std::dynamic_pointer_cast<IОбшиеРезультатыЗдание>(m_project->GetInterface()->GetРезультаты());
        result && result->GetФайлПроекта() == oldName && result->GetFolderPoject() == oldFolder) {
        result->SetФайлПроекта(m_project->FilePoject);
        result->SetFolderPoject(m_project->FolderPoject);
    }
    ChangAll = false;
    return true;
}

bool TZorvanMainFormLogic::FormCloseQuery(bool aShowing)
{
    if (!aShowing)
        return true;
    m_view.CommitPendingEdit();
    return QuerySaveModified();
}

// ---- Backups -----------------------------------------------------------------------

int TZorvanMainFormLogic::BackupIntervalMs(const QString& aText)
{
    static const std::pair<const char*, int> kIntervals[] = {
        {"5 минут", 300000},
        {"10 минут", 600000},
        {"20 минут", 1200000},
        {"30 минут", 1800000},
        {"1 час", 3600000},
        {"1.5 часа", 5400000},
        {"2 часа", 7200000},
    };
    for (const auto& [text, ms] : kIntervals)
        if (zorvan::ContainsText(aText, QString::fromUtf8(text)))
            return ms;
    return 600000;
}

QString TZorvanMainFormLogic::BackupFileName(const QString& aFilePoject, const QDateTime& aWhen)
{
    QString base = aFilePoject;
    if (hasProjectExtension(base))
        base = QFileInfo(base).completeBaseName();
    return base + QLatin1Char('_') + aWhen.toString(kBackupStamp) + kProjectExt;
}

bool TZorvanMainFormLogic::BackupEnabled() const
{
    return m_services.appSettings->GetДелатьРезервнКопии();
}

int TZorvanMainFormLogic::BackupInterval() const
{
    return BackupIntervalMs(m_services.appSettings->GetВремяДелатьРезервнКопии());
}

QDateTime TZorvanMainFormLogic::Now() const
{
    return m_services.clock ? m_services.clock() : QDateTime::currentDateTime();
}

void TZorvanMainFormLogic::noteChange()
{
    if (!m_changedSince)
        m_changedSince = Now();
}

void TZorvanMainFormLogic::resetBackups()
{
    m_lastBackup.reset();
    m_changedSince.reset();
}

bool TZorvanMainFormLogic::BackupDue(const QDateTime& aNow) const
{
    if (!m_changedSince || !BackupEnabled())
        return false;
    const qint64 interval = BackupInterval();
    QDateTime from = *m_changedSince;
    if (m_lastBackup && from < m_lastBackup->addMSecs(interval))
        from = *m_lastBackup;
    return from.msecsTo(aNow) >= interval;
}

void TZorvanMainFormLogic::BackupTimerTick()
{
    const QDateTime now = Now();
    // A clock set back must not hold the backups off until it has caught up again.
    if (m_lastBackup && *m_lastBackup > now)
        m_lastBackup = now;
    if (m_changedSince && *m_changedSince > now)
        m_changedSince = now;
    if (BackupDue(now))
        tmSaveCopyTimer(now);
}

void TZorvanMainFormLogic::tmSaveCopyTimer(const QDateTime& aNow)
{
    if (!m_project)
        return;
    // Tried now: a copy that cannot be written is tried again an interval later, not at
    // every tick.
    m_lastBackup = aNow;
    // A project without a folder has no place for its backups; the current folder of
    // the process is never it.
    if (m_project->FolderPoject.isEmpty() || QFileInfo(m_project->FolderPoject).isRelative())
        return;
    const QString folder = zorvan::WithTrailingSeparator(zorvan::JoinPath(m_project->FolderPoject, kHistoryFolder));
    const QString name = BackupFileName(m_project->FilePoject, aNow);
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        // Told once per folder in a run: the next tries an interval later say nothing new.
        if (m_backupFolderRefused != folder) {
            m_backupFolderRefused = folder;
            ShowSmartMessage(QStringLiteral("Резервная копия не создана: не удалось создать папку %1. Проверьте, что "
                                            "в папке проекта можно создавать папки и что имя %2 не занято файлом, или "
                                            "отключите резервные копии в параметрах программы.")
                                 .arg(folder, kHistoryFolder),
                zorvan::kProgramName, true);
        }
        return;
    }
    const QString path = zorvan::TrimText(folder + name);
    // The backup must not change what the project is saved as.
    const QString author = m_project->Author;
    bool written = false;
    try {
        m_storage->Save(path);
        written = QFileInfo(path).isFile();
    } catch (const zorvan::Exception&) {
        written = false;
    }
    m_project->Author = author;
    if (written) {
        m_changedSince.reset();
        ShowSmartMessage(
            QStringLiteral("Успешно создана резервная копия ") + folder + name, zorvan::kProgramName, false);
    } else {
        ShowSmartMessage(QStringLiteral("Резервная копия не создана ") + folder + name, zorvan::kProgramName, false);
    }
}

// ---- Recent files ------------------------------------------------------------------

void TZorvanMainFormLogic::AddToRecentFiles(const QString& aFileName)
{
    m_services.history->Add(aFileName, kHistoryFilesMaxIndex);
    ЗаполнитьМенюИсторииОткрытыхФайлов();
}

void TZorvanMainFormLogic::ЗаполнитьМенюИсторииОткрытыхФайлов()
{
    QStringList files;
    m_services.history->Load(files, kHistoryFilesMaxIndex);
    m_view.FillRecentFilesMenu(files);
}

// ---- Texts -------------------------------------------------------------------------

QString TZorvanMainFormLogic::Caption() const
{
    if (!m_importedFrom.isEmpty())
        return kCaptionPattern.arg(
            m_project->FilePoject + QStringLiteral(" (Импортирован из ") + m_importedFrom + QLatin1Char(')'));
    return kCaptionPattern.arg(m_project->FilePoject);
}

void TZorvanMainFormLogic::ShowSmartMessage(const QString& aDescription, const QString& aTitle, bool aShow)
{
    if (aDescription.isEmpty())
        return;
    // Local time of day without a time-zone name.
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    m_view.AppendMessageLine(QStringLiteral("[%1]  %2").arg(time, aDescription));
    if (aShow)
        m_view.ShowBalloon(aTitle, aDescription);
}

void TZorvanMainFormLogic::ShowClipboardState()
{
    m_view.SetStatusText(pnClipboard, ClipboardStatusText(*m_services.clipboard));
}

QString TZorvanMainFormLogic::ClipboardStatusText(const zorvan::storage::IZorvanClipboard& aClipboard)
{
    const QString empty = QStringLiteral("В буфере - пусто");
    // Only the program's own blocks are described: any other text on the clipboard (a
    // password copied elsewhere, a page of a document) is none of the window's business.
    const QString formats[] = {TClipBoardForZorvan::kFormatEtaj, TClipBoardForZorvan::kFormatPomeshenie,
        TClipBoardForZorvan::kFormatOgragdenie, TStorageSloiData::kClipboardFormat};
    bool ours = false;
    try {
        for (const QString& format : formats)
            ours = ours || aClipboard.HasFormat(format);
    } catch (const std::exception&) {
        return empty;
    }
    if (!ours)
        return empty;
    // One line: the status bar must not grow with what it shows.
    static const QRegularExpression kLineBreak(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    for (const QString& line : aClipboard.Text().split(kLineBreak, Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    return empty;
}

// ---- Preferences -------------------------------------------------------------------

QString TZorvanMainFormLogic::LoadStyleApp(const QStringList& aAvailable)
{
    // A missing, empty or damaged value leaves the default.
    QString wanted = zorvan::settings::program::СтильОкна.Read();
    if (wanted.isEmpty())
        wanted = kDefaultStyle;
    for (const QString& style : aAvailable)
        if (style.compare(wanted, Qt::CaseInsensitive) == 0)
            return style;
    for (const QString& style : aAvailable)
        if (style.compare(kDefaultStyle, Qt::CaseInsensitive) == 0)
            return style;
    return aAvailable.isEmpty() ? QString() : aAvailable.first();
}

QString TZorvanMainFormLogic::StyleCaption(const QString& aStyle)
{
    static const std::pair<const char*, const char*> kCaptions[] = {
        {"Fusion", "Современное"},
        {"Windows", "Классическое"},
        {"WindowsVista", "Классическое объёмное"},
        {"macOS", "Системное"},
        {"gtk2", "Системное"},
        {"GTK+", "Системное"},
    };
    for (const auto& [name, caption] : kCaptions)
        if (aStyle.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(caption);
    return QStringLiteral("Дополнительное");
}

void TZorvanMainFormLogic::SaveStyleName(const QString& aStyle)
{
    zorvan::settings::program::СтильОкна.Write(aStyle);
}

int TZorvanMainFormLogic::TreePanelWidth()
{
    const QString text = zorvan::settings::program::ШиринаПанелиДерева.Read();
    bool ok = false;
    const int width = text.trimmed().toInt(&ok);
    return ok && width > 0 ? width : kDefaultTreePanelWidth;
}

void TZorvanMainFormLogic::SaveTreePanelWidth(int aWidth)
{
    zorvan::settings::program::ШиринаПанелиДерева.Write(QString::number(aWidth));
}
