#pragma once
// The window "База окон": the two tables of light-opening fillings, edited in grids
// and saved to the user's base folder; the row picked is what the construction table
// takes over.

#include <QDialog>

#include <array>
#include <optional>

#include "shell/ui/reference_table_editor.h"
#include "shell/window_base.h"

class QPushButton;
class QTableView;

class TBase_OknForm : public QDialog {
    Q_OBJECT
public:
    // Reads both tables; raises EZorvanException or zorvan::DataPacketError (and so
    // does not open) when one cannot be read.
    explicit TBase_OknForm(QWidget* parent = nullptr);

    // Closing with unsaved changes asks whether to save them first.
    void done(int r) override;

    TBase_OknFormLogic& Logic() { return m_logic; }
    std::array<QTableView*, kWindowBaseTableCount> Grids {};
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // "Сохранить"; false when a table could not be written (the user has been told).
    bool SaveTables();

private:
    void CurrentChanged(int aTable);
    void AddRow();
    void DeleteRow();
    void FitRows();
    int ActiveTable() const;
    void ShowError(const QString& aText);

    TBase_OknFormLogic m_logic;
    std::array<TReferenceTableEditor*, kWindowBaseTableCount> m_editors {};
    std::array<zorvan::TDataPacketModel*, kWindowBaseTableCount> m_models {};
    int m_activeTable = 0;
    bool m_syncing = false;
};

// Shows the window base; the row picked when the window ends with "Готово" (or a
// double click in the first table), none when it was cancelled or nothing was picked.
// Raises like TBase_OknForm when a table cannot be read.
std::optional<TWindowBaseRow> ChooseWindowFromBase(QWidget* parent = nullptr);
