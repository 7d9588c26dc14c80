#pragma once
// The reference tables the user edits (the room characteristics base, the window
// base; next the material and solar bases): data-packet tables read from the first
// base folder that has their file and written only to the user's base folder.
//
// TReferenceTable is one table with what every editor of it does: load, rows, change
// count, add a row, delete a row after asking, save. TReferenceBase is the set of
// tables one editor shows, loaded all or nothing, with the question asked before the
// editor closes with unsaved changes. Neither touches a widget; questions go through
// the process-wide user interaction.
//
// A file found in no base folder raises EZorvanException ("Нет переменной Path_Base,
// не удалось загрузить " + file name); a file that is no readable table, or lacks a
// required field, raises zorvan::DataPacketError naming the file.

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/data_packet.h"
#include "platform/user_interaction.h"

// What a reference table is.
struct TReferenceTableSpec {
    QString file; // its file name in the base folders ("Plast_L.xml")
    QString label; // how the list of unsaved changes names it
    // What the table is, for the refusal of a file without a required field
    // ("таблица базы окон").
    QString kindText;
    QStringList requiredFields;
    QString nameField; // the field that names a row in the delete question
    // Empty: new rows get no number; else new rows are numbered one above the highest
    // number of this field (unless the field numbers itself).
    QString numberField;
};

class TReferenceTable {
public:
    explicit TReferenceTable(TReferenceTableSpec aSpec);

    const TReferenceTableSpec& Spec() const { return m_spec; }

    // Reads a table from the first base folder that has its file and checks its
    // required fields; raises as described above.
    static zorvan::TDataPacket Read(const TReferenceTableSpec& aSpec);
    // Reads the table; on a failure the table is left as it was.
    void Load();

    zorvan::TDataPacket& Packet() { return m_packet; }
    const zorvan::TDataPacket& Packet() const { return m_packet; }
    int RowCount() const { return m_packet.RowCount(); }
    int ChangeCount() const { return m_packet.ChangeCount(); }

    // Appends a row, numbered as the spec says; gives its index.
    int AppendRow();
    // The question asked before deleting a row.
    QString DeleteQuestion(int aRow) const;
    // Asks DeleteQuestion and deletes the row on "Да"; false when the user declined or
    // there is no such row.
    bool DeleteRow(int aRow);

    // Writes the table to the user's base folder under its file name, which then
    // becomes the table's file. Raises DataPacketError when it cannot be written.
    void Save();

private:
    TReferenceTableSpec m_spec;
    zorvan::TDataPacket m_packet;
};

class TReferenceBase {
public:
    explicit TReferenceBase(const QList<TReferenceTableSpec>& aSpecs);

    // Reads every table; when one fails none changes and the failure is raised.
    void Load();

    int TableCount() const { return static_cast<int>(m_tables.size()); }
    // Raises ArgumentOutOfRange for a table that is not there.
    TReferenceTable& Table(int aTable);
    const TReferenceTable& Table(int aTable) const;

    int TotalChanges() const;
    // Writes every table with unsaved changes, in order. A table that cannot be
    // written raises DataPacketError; tables written before it stay written. Gives how
    // many files were written.
    int SaveChanged();

    // The question before closing an editor whose changes are dropped on closing: a
    // task dialog ("Да", "Нет") with the total and, in its details, the changed tables
    // by label in the order given (every table in its own order when empty).
    zorvan::TaskDialogRequest DiscardQuestion(const QList<int>& aOrder = {}) const;
    // Whether such an editor may close: at once without unsaved changes, otherwise only
    // when the user answers "Да" to DiscardQuestion.
    bool CanCloseDiscarding(const QList<int>& aOrder = {}) const;

    // The question before closing an editor that offers to save first; aWhere names
    // the base in the prepositional case ("базе окон"). Gives Yes (save, then close),
    // No (close without saving) or Cancel (stay); No without asking when nothing is
    // unsaved.
    zorvan::MessageAnswer AskSaveBeforeClose(const QString& aWhere) const;

private:
    std::vector<TReferenceTable> m_tables;
};
