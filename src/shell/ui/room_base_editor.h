#pragma once
// The base editor "Zorvan.  Характеристика помещений": every section of the room
// characteristics base in its own grid, a record inspector with all fields of the
// current record, "Готово" (write the changed sections to the user's base folder)
// and "Отменить". The logic (loading, change counts, saving, the delete and close
// questions) is TBazaPomFrmLogic; each section's grid is a TReferenceTableEditor.

#include <QDialog>
#include <QList>

#include <memory>

#include "platform/data_packet_model.h"
#include "shell/room_base.h"
#include "shell/ui/reference_table_editor.h"

class QFormLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;

class TBazaPomFrm : public QDialog {
    Q_OBJECT
public:
    // Loads every section; raises like LoadRoomSection and is then not shown.
    explicit TBazaPomFrm(QWidget* parent = nullptr);
    ~TBazaPomFrm() override;

    TBazaPomFrmLogic& Logic() { return m_logic; }
    zorvan::TDataPacketModel* Model(int aSection) { return m_models[aSection]; }
    QTableView* Grid(int aSection) { return m_grids[aSection]; }
    int CurrentSection() const;
    void SetCurrentSection(int aSection);

    // "Готово": writes the changed sections and ends with OK. A section that cannot be
    // written is shown to the user and the window stays open.
    void Done();
    // Ends the dialog only when there is nothing unsaved or the user answers "Да".
    void reject() override;
    void done(int r) override;

    QListWidget* Sections = nullptr;
    QPushButton* btnDone = nullptr; // "Готово"
    QPushButton* btnCancel = nullptr; // "Отменить"
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    // The record inspector: one edit per field of the current record, in field order.
    QList<QLineEdit*> InspectorEdits;

private:
    void ShowRecord();
    void InspectorEdited(int aField);
    void AddRecord();
    void DeleteRecord();
    int CurrentRow() const;

    TBazaPomFrmLogic m_logic;
    QList<TReferenceTableEditor*> m_editors;
    QList<zorvan::TDataPacketModel*> m_models;
    QList<QTableView*> m_grids;
    QStackedWidget* m_stack = nullptr;
    QFormLayout* m_inspector = nullptr;
};
