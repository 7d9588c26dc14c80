#pragma once
// The welcome dialog without its window: the recent files it offers and what each of
// its buttons does. The program supplies the actions that create the main window.

#include <QString>
#include <QStringList>

#include <memory>

#include "shell/recent_files.h"

namespace zorvan {
class IFileDialogs;
}

// What the welcome dialog asks the program to do.
class IStartActions {
public:
    virtual ~IStartActions() = default;
    // A new project with the main window.
    virtual void СоздатьФайлИФорму() = 0;
    // The main window over the project loaded from `aFileName`.
    virtual void ОткрытьФайлИФорму(const QString& aFileName) = 0;
    // The main window over a file of the recent list; raises EZorvanException when the
    // file is no longer there.
    virtual void OpenRecentFile(const QString& aFileName) = 0;
};

class THlpDlgLogic {
public:
    // Loads the recent files at once. The actions and the dialogs must outlive the
    // logic.
    THlpDlgLogic(std::shared_ptr<IHistoryFilesList> aHistory, IStartActions& aActions, zorvan::IFileDialogs& aDialogs);

    // The recent files in the order stored, newest first.
    const QStringList& RecentFiles() const { return m_recent; }
    // What a recent file's button reads: the file's name first, its folder after
    // ("Дом.zorvan — /home/ivanov/Проекты"), so a narrow window cuts the folder, not the name.
    static QString RecentCaption(const QString& aFileName);

    // Each command answers whether the dialog closes. A command whose action fails
    // shows the failure to the user and keeps the dialog open for another choice.
    bool NewProject();
    // Asks for a project file; a cancelled choice keeps the dialog open.
    bool OpenExisting();
    bool OpenRecent(const QString& aFileName);
    // Leaves without a choice.
    bool Exit() { return true; }

private:
    template <typename Action> bool Run(Action&& aAction);

    std::shared_ptr<IHistoryFilesList> m_history;
    IStartActions& m_actions;
    zorvan::IFileDialogs& m_dialogs;
    QStringList m_recent;
};
