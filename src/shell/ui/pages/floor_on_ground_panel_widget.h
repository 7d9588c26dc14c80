#pragma once
// The floor-on-ground panel under the room grid (`advpPolAuto`): the floor sizes, the
// five layouts as small pictures, the insulation and the construction, the zone grid
// `ZonGrid` and the buttons "Расчет" and "Добавить"; a thin widget over
// TFloorOnGroundPanelLogic. It folds to its title.

#include "shell/pages/floor_on_ground_panel.h"
#include "shell/ui/pages/room_panels_widget.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class TDecimalSpinBox;

class TFloorOnGroundPanelWidget : public TMainFormPageWidget {
    Q_OBJECT
public:
    TFloorOnGroundPanelWidget(TFloorOnGroundPanelLogic& aLogic, TRunCommand aRun, QWidget* aParent = nullptr);

    // Shows what the logic holds, without firing the change handlers.
    void Reload();
    bool Expanded() const;

    QGroupBox* advpPolAuto = nullptr;
    TDecimalSpinBox* aEdit = nullptr;
    TDecimalSpinBox* bEdit = nullptr;
    QListWidget* HTMListBox1 = nullptr;
    QCheckBox* YtSloi = nullptr;
    TDecimalSpinBox* betaEdit = nullptr;
    TDecimalSpinBox* LamdaEdit = nullptr;
    QRadioButton* rbGround = nullptr;
    QRadioButton* rbJoists = nullptr;
    QTableWidget* ZonGrid = nullptr;
    QPushButton* btnCalc = nullptr;
    QPushButton* btnAdd = nullptr;

private:
    void controlsChanged();
    void cellChanged(QTableWidgetItem* aItem);
    void fillGrid();

    TFloorOnGroundPanelLogic& m_logic;
    TRunCommand m_run;
    QWidget* m_body = nullptr;
    bool m_loading = false;
};
