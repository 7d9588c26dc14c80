#pragma once
// The room choice dialog "Помещения": room types of every section of the room
// characteristics base in one grouped list with tick boxes and a text filter.
// The logic (filling, ticks, result lines) is TPomFrmLogic.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "shell/room_base.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TPomFrm : public QDialog {
    Q_OBJECT
public:
    // Fills the list without a filter; raises like LoadRoomSection (a missing or
    // unreadable section file), and the dialog is then not shown.
    explicit TPomFrm(QWidget* parent = nullptr);
    ~TPomFrm() override;

    TPomFrmLogic& Logic() { return m_logic; }

    // Fills the list with the filter edit's text / clears the edit and fills the list
    // without a filter. A section file that became unreadable is shown to the user
    // and leaves the list empty.
    void ApplyFilter();
    void ClearFilter();
    // Opens the base editor modally; when it ends with OK the list is filled again
    // without a filter (ticks are lost).
    void EditBase();

    // Shows the dialog; with OK appends the lines of all ticked rows to `aLines`
    // (group by group) and returns true.
    static bool Execute(QStringList& aLines, QWidget* parent = nullptr);
    // Shows the dialog; with OK the first ticked row's line, otherwise empty.
    static QString GetNewForReplace(QWidget* parent = nullptr);

    QLineEdit* edFilter = nullptr;
    QTreeWidget* List = nullptr;
    QPushButton* btnCollapse = nullptr; // "Свернуть все"
    QPushButton* btnExpand = nullptr; // "Развернуть все"
    QPushButton* btnOk = nullptr; // "Готов"
    QPushButton* btnClose = nullptr; // "Закрыть"
    QPushButton* btnEdit = nullptr; // "Редактировать"

protected:
    void done(int r) override;
    // Enter in the list ends the choice like "Готов" (in the filter it filters).
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Fill(const QString& aFilter);
    void ShowGroups();
    void ItemChanged(QTreeWidgetItem* aItem, int aColumn);

    TPomFrmLogic m_logic;
    bool m_showing = false;
};

// For the main window: the room choice for new rooms (TPomFrm::Execute) and for
// replacing a room's type (TPomFrm::GetNewForReplace). Both raise EZorvanException or
// zorvan::DataPacketError when a section file is missing or unreadable.
bool ChooseRooms(QStringList& aLines, QWidget* parent);
QString ChooseRoomForReplace(QWidget* parent);
