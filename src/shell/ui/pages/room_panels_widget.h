#pragma once
// The floor panel and the room panel above the room grid: thin widgets over
// TFloorPanelLogic and TRoomPanelLogic. A keystroke goes to the logic at once; leaving
// a field or Enter finishes its edit (one undo step).

#include <functional>

#include "shell/pages/room_panels.h"
#include "shell/ui/pages/page_widgets.h"

class QLineEdit;

// Runs a command as the window runs its commands (a failure is shown, the command
// states follow).
using TRunCommand = std::function<void(const std::function<void()>&)>;

class TFloorPanelWidget : public TMainFormPageWidget {
    Q_OBJECT
public:
    TFloorPanelWidget(TFloorPanelLogic& aLogic, TRunCommand aRun, QWidget* aParent = nullptr);
    // Shows what the logic holds, without firing the edit handlers.
    void Reload();

    QLineEdit* edNumber = nullptr;
    QLineEdit* edOtmetka = nullptr;
    QLineEdit* edHeight = nullptr;
    QLineEdit* edComment = nullptr;

private:
    TFloorPanelLogic& m_logic;
    TRunCommand m_run;
};

class TRoomPanelWidget : public TMainFormPageWidget {
    Q_OBJECT
public:
    TRoomPanelWidget(TRoomPanelLogic& aLogic, TRunCommand aRun, QWidget* aParent = nullptr);
    void Reload();

    QLineEdit* edNomer = nullptr;
    QLineEdit* edTemper = nullptr;
    QLineEdit* edPloshPola = nullptr;
    QLineEdit* edName = nullptr;

signals:
    // A value of the room changed (the information line follows).
    void edited();

private:
    TRoomPanelLogic& m_logic;
    TRunCommand m_run;
};
