#pragma once
// The window base ("База окон") without its window: two reference tables of
// light-opening fillings with their resistance and light data, openings in wooden or
// PVC frames and in aluminium frames. Both are read from the first base folder that
// has them and written only to the user's base folder.

#include <QList>
#include <QString>

#include <array>
#include <optional>

#include "model/reference_table.h"
#include "platform/data_packet.h"
#include "platform/data_packet_model.h"
#include "platform/user_interaction.h"

// One table of the base: its file and its caption.
struct TWindowBaseTable {
    const char* file;
    const char* caption;
};

inline constexpr int kWindowBaseTableCount = 2;
// Wooden or PVC frames first, aluminium frames second.
const std::array<TWindowBaseTable, kWindowBaseTableCount>& WindowBaseTables();

// Field names of a window base table.
namespace window_fields {
inline const QString Number = QStringLiteral("Number");
inline const QString Nname = QStringLiteral("Nname");
inline const QString R0 = QStringLiteral("R0");
inline const QString Tau = QStringLiteral("Tau");
inline const QString K = QStringLiteral("K");
inline const QString Vpr = QStringLiteral("Vpr");
} // namespace window_fields

// What the choice gives the construction table: the filling's name and its values
// (a null cell reads as 0).
struct TWindowBaseRow {
    QString Name;
    double R0 = 0;
    double Tau = 0;
    double K = 0;
    double Vpr = 0;
};

class TBase_OknFormLogic {
public:
    TBase_OknFormLogic();

    // Reads both tables. A file found in no base folder raises EZorvanException; one
    // that is no window base table raises zorvan::DataPacketError naming the file. On
    // a failure neither table changes.
    void Load();

    zorvan::TDataPacket& Table(int aTable);
    const zorvan::TDataPacket& Table(int aTable) const;
    TReferenceTable& ReferenceTable(int aTable) { return m_base.Table(aTable); }
    // The grid columns in their order with their titles.
    static QList<zorvan::TDataPacketModel::Column> Columns();

    int TotalChanges() const;
    // "Сохранить": writes every table with unsaved changes to the user's base folder
    // under its file name, then reads both tables again. A table that cannot be written
    // raises DataPacketError (a table written before it stays written) and nothing is
    // read again. Returns how many files were written.
    int Save();

    // A new row numbered one above the highest number of the table; gives its index.
    int AppendRow(int aTable);
    void RemoveRow(int aTable, int aRow);
    // "Удалить": asks "Удалить запись «name»?" and deletes the picked row of a table on
    // "Да"; false when nothing is picked or the user declined.
    bool DeletePickedRow(int aTable);
    // Before the window closes with unsaved changes: Yes (save first), No (close
    // without saving) or Cancel (stay open); No at once when nothing is unsaved.
    zorvan::MessageAnswer AskSaveBeforeClose() const;

    // The row the user picked, -1 for none. Picking a row in one table drops the pick
    // in the other, so the result is always the row picked last.
    void SetSelectedRow(int aTable, int aRow);
    int SelectedRow(int aTable) const;
    // The picked row of the first table, else that of the second; none when neither
    // table has one.
    std::optional<TWindowBaseRow> Result() const;

private:
    TReferenceBase m_base;
    std::array<int, kWindowBaseTableCount> m_selected {-1, -1};
};
