/*
 * Backs the welcome dialog: it reads the recent files once, on construction, captions them and
 * turns button presses into calls on the supplied start actions. The commands that start an action
 * go through Run, whose result becomes their answer, so a failure is dealt with in
 * RunShowingFailure and not in the window. OpenExisting first asks for a file and starts nothing
 * when none is chosen.
 */
#include "shell/welcome_logic.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

#include "model/paths.h"
#include "platform/errors.h"
#include "platform/file_dialogs.h"
#include "platform/user_interaction.h"
#include "shell/main_form_logic.h"

THlpDlgLogic::THlpDlgLogic(
    std::shared_ptr<IHistoryFilesList> aHistory, IStartActions& aActions, zorvan::IFileDialogs& aDialogs)
    : m_history(std::move(aHistory))
    , m_actions(aActions)
    , m_dialogs(aDialogs)
{
    // Without a history object the list simply stays empty.
    if (m_history)
        m_history->Load(m_recent, kHistoryFilesMaxIndex);
}

template <typename Action> bool THlpDlgLogic::Run(Action&& aAction)
{
    return zorvan::RunShowingFailure(aAction);
}

QString THlpDlgLogic::RecentCaption(const QString& aFileName)
{
    const QFileInfo file(aFileName);
    const QString folder = QDir::toNativeSeparators(file.path());
    // A bare "Дом.zorvan" has the folder ".", and a path ending in a separator has no file name;
    // both are shown as given.
    if (file.fileName().isEmpty() || folder.isEmpty() || folder == QStringLiteral("."))
        return aFileName;
    return file.fileName() + QStringLiteral(" — ") + folder;
}

bool THlpDlgLogic::NewProject()
{
    return Run([this] { m_actions.СоздатьФайлИФорму(); });
}

bool THlpDlgLogic::OpenExisting()
{
    zorvan::FileDialogRequest request;
    request.title = QStringLiteral("Открыть объект Zorvan");
    request.filter = TZorvanMainFormLogic::kOpenFilter;
    request.defaultSuffix = QStringLiteral("*.zorvan");
    request.folder = TPathForZorvan::ПутькПользоватФайлам();
    const QString file = m_dialogs.OpenFileName(request);
    if (file.isEmpty())
        return false;
    return Run([this, &file] { m_actions.ОткрытьФайлИФорму(file); });
}

bool THlpDlgLogic::OpenRecent(const QString& aFileName)
{
    return Run([this, &aFileName] { m_actions.OpenRecentFile(aFileName); });
}
