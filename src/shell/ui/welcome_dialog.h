#pragma once
// The dialog shown when the program starts without a parameter: a new project, a
// project file to open, one of the recent files, or leaving.

#include <QDialog>
#include <QList>

#include <memory>

#include "shell/welcome_logic.h"

class QAbstractButton;
class QEvent;
class QVBoxLayout;

class THlpDlg : public QDialog {
    Q_OBJECT
public:
    // Without a list given, the recent files come from the user's settings.
    THlpDlg(IStartActions& aActions, zorvan::IFileDialogs& aDialogs,
        std::shared_ptr<IHistoryFilesList> aHistory = nullptr, QWidget* parent = nullptr);

    // Accepted once a choice has been carried out; rejected when left without one.
    void done(int r) override;

    THlpDlgLogic& Logic() { return m_logic; }
    QAbstractButton* btnNew = nullptr;
    QAbstractButton* btnOpen = nullptr;
    QAbstractButton* btnExit = nullptr;
    // One per recent file, in the order stored.
    QList<QAbstractButton*> RecentButtons;

protected:
    // The choices are walked with the arrows and taken with Enter, like a menu.
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    QAbstractButton* AddButton(QVBoxLayout* aLayout, const QString& aCaption, const QString& aHint, const QIcon& aIcon);
    void Choose(bool aClose);

    THlpDlgLogic m_logic;
};
