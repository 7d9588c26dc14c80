// The exports of the shared library. Each runs one dialog or one operation on the
// host's thread with the host's QApplication, catches whatever goes wrong inside (a C
// caller cannot take a C++ exception) and leaves nothing of the library alive when it
// returns but the settlement list the caller asked for, so the host may unload the
// library right after any call.

#include "dravex/dravex_exports.h"

#include "climate/settlement_list.h"
#include "climate/ui/climate_windows.h"
#include "dravex/about_logic.h"
#include "dravex/buffer_text.h"
#include "dravex/name_dialog_logic.h"
#include "dravex/replace_logic.h"
#include "dravex/ui/about_box.h"
#include "dravex/ui/name_dialog.h"
#include "dravex/ui/replace_dialog.h"
#include "platform/ui/widget_user_interaction.h"
#include "platform/user_interaction.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <memory>

namespace {

const QString kNewName = QStringLiteral("Новый");

// The library's own copy of the platform layer tells the user through widgets; its
// parent is the host's window during an export and none between exports.
std::shared_ptr<WidgetUserInteraction> g_ui;
// The settlement list, from the first call that needs it until it is released.
std::unique_ptr<TKlimatDataList> g_list;

// True when dialogs can be shown: a QApplication exists and this is its thread.
bool CanShowDialogs()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
}

// The host's window as the owner of the library's windows for one export: set at the
// start, and at the end (also after an exception) the pending events are handled and the
// owner is cleared.
class TOwnerScope {
public:
    explicit TOwnerScope(std::uintptr_t aOwner)
    {
        if (!g_ui) {
            g_ui = std::make_shared<WidgetUserInteraction>();
            zorvan::SetUserInteraction(g_ui);
        }
        if (aOwner != 0)
            m_owner = QWidget::find(static_cast<WId>(aOwner));
        g_ui->setParent(m_owner);
    }
    ~TOwnerScope()
    {
        try {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        } catch (...) {
        }
        g_ui->setParent(nullptr);
    }
    TOwnerScope(const TOwnerScope&) = delete;
    TOwnerScope& operator=(const TOwnerScope&) = delete;

    QWidget* Owner() const { return m_owner; }

private:
    QWidget* m_owner = nullptr;
};

TKlimatDataList& LoadedList()
{
    if (!g_list) {
        g_list = std::make_unique<TKlimatDataList>();
        g_list->LibraryVariant = true;
    }
    g_list->Load();
    return *g_list;
}

} // namespace

extern "C" {

DRAVEX_API bool NameObj(char** aName, char** aPrompt, bool, uint32_t, uint32_t, uintptr_t aOwner)
{
    try {
        if (aName == nullptr || *aName == nullptr || !CanShowDialogs())
            return false;
        const TOwnerScope owner(aOwner);
        const QString start = dravex::ReadBufferText(*aName, DRAVEX_NAME_BUFFER_SIZE);
        const QString prompt
            = aPrompt != nullptr ? dravex::ReadBufferText(*aPrompt, DRAVEX_PROMPT_BUFFER_SIZE) : QString();

        dravex::TNameDlgLogic logic(QCoreApplication::applicationFilePath());
        TNameDlg dialog(logic, owner.Owner());
        dialog.Preset(prompt, logic.StartFolder(start), kNewName);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QString folder = dialog.Folder();
        const QString name = dialog.Name();
        dravex::WriteBufferText(*aName, DRAVEX_NAME_BUFFER_SIZE, dravex::TNameDlgLogic::JoinedPath(folder, name));
        logic.StorePathObject(folder);
        dravex::TNameDlgLogic::AddToHistory(name);
        return true;
    } catch (...) {
        return false;
    }
}

DRAVEX_API bool About(const char* aInfo, const char* aProduct, const char* aYears, uintptr_t aOwner)
{
    try {
        if (!CanShowDialogs())
            return true;
        const TOwnerScope owner(aOwner);
        const QString host = QCoreApplication::applicationFilePath();
        const QString version = QCoreApplication::applicationVersion();
        const QString build
            = version.isEmpty() ? QString() : QFileInfo(host).fileName() + QStringLiteral(" сборка ") + version;
        const dravex::TAboutContent content
            = dravex::MakeAboutContent(dravex::ReadBufferText(aInfo, DRAVEX_ABOUT_BUFFER_SIZE),
                dravex::ReadBufferText(aProduct, DRAVEX_ABOUT_BUFFER_SIZE),
                dravex::ReadBufferText(aYears, DRAVEX_ABOUT_BUFFER_SIZE), build);
        TAboutBox1 box(content, owner.Owner());
        box.exec();
    } catch (...) {
    }
    return true;
}

DRAVEX_API bool Repls(char** aFind, char** aRepl, bool* aAll)
{
    try {
        if (aFind == nullptr || *aFind == nullptr || aRepl == nullptr || *aRepl == nullptr || aAll == nullptr
            || !CanShowDialogs())
            return false;
        const TOwnerScope owner(0);
        dravex::TRepl repl;
        repl.FFind = dravex::ReadBufferText(*aFind, DRAVEX_REPLS_BUFFER_SIZE);
        const bool replace = DoRepls(repl, nullptr);
        dravex::WriteBufferText(*aFind, DRAVEX_REPLS_BUFFER_SIZE, repl.FFind);
        dravex::WriteBufferText(*aRepl, DRAVEX_REPLS_BUFFER_SIZE, repl.FRepl);
        *aAll = repl.FAll;
        return replace;
    } catch (...) {
        return false;
    }
}

DRAVEX_API DravexKlimatList* KlimatDataList(void)
{
    try {
        if (!CanShowDialogs())
            return nullptr;
        const TOwnerScope owner(0);
        return reinterpret_cast<DravexKlimatList*>(&LoadedList());
    } catch (...) {
        return nullptr;
    }
}

DRAVEX_API bool GetKlimatDataList(DravexKlimatListSink* aList)
{
    try {
        if (aList == nullptr || aList->receive == nullptr || !CanShowDialogs())
            return false;
        QByteArray text;
        bool complete = false;
        {
            const TOwnerScope owner(0);
            TKlimatDataList& list = LoadedList();
            complete = !list.LoadedPartially() && list.LastError().isEmpty();
            text = list.SaveToXMLBytes();
            g_list.reset();
        }
        aList->receive(aList->context, text.constData(), static_cast<size_t>(text.size()));
        return complete;
    } catch (...) {
        g_list.reset();
        return false;
    }
}

DRAVEX_API bool Klim(void)
{
    try {
        if (!CanShowDialogs())
            return false;
        const TOwnerScope owner(0);
        // The library's own copy of the climate windows, in the library's variant.
        InstallClimateWindows(TKlimatEditorVariant::Library);
        const bool saved = LoadedList().Editing();
        g_list.reset();
        return saved;
    } catch (...) {
        g_list.reset();
        return false;
    }
}

} // extern "C"
