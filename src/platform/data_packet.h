#pragma once
// A reference table kept as an XML data packet: the table format of the room
// characteristics base, the window base and the other tables the user edits.
//
// The file:
//
//   <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
//   <DATAPACKET Version="2.0">
//     <METADATA>
//       <FIELDS>
//         <FIELD attrname="N" fieldtype="i4" readonly="true" SUBTYPE="Autoinc"/>
//         <FIELD attrname="Name" fieldtype="string" WIDTH="255"/>
//         <FIELD attrname="Pritok" fieldtype="r8"/>
//       </FIELDS>
//       <PARAMS AUTOINCVALUE="3"/>
//     </METADATA>
//     <ROWDATA>
//       <ROW N="1" Name="Кухня" Pritok="60"/>
//       <ROW N="2" Name="Ванная"/>              <!-- Pritok is null -->
//     </ROWDATA>
//   </DATAPACKET>
//
// - Field types ("fieldtype", compared without regard to case):
//     whole numbers  "i1", "i2", "i4", "i8", "ui1", "ui2", "ui4"   -> qlonglong
//                    (each checked against its range)
//     reals          "r8", "r4", "fixed", "fixedFMT"                -> double
//     texts          "string", "string.uni"                         -> QString
//     Boolean        "boolean" ("true"/"false", also 1/0)           -> bool
//     date           "date" ("yyyyMMdd")                            -> QDate
//     time           "time" ("hh:mm:ss" with optional "zzz")       -> QTime
//     date and time  "dateTime" ("yyyyMMddThh:mm:ss", opt. "zzz")   -> QDateTime
//   Any other type (binary, nested tables) refuses the whole file.
// - "WIDTH" on a text field is its greatest length in characters; a text field
//   without WIDTH has no limit. A text longer than its WIDTH refuses the file on
//   reading and refuses the value on writing: a text is never cut silently.
// - The record-number field is marked SUBTYPE="Autoinc" (readonly="true" comes with
//   it). Its value is given by AppendRow, is never written by SetValue, and the
//   next value is kept in PARAMS AUTOINCVALUE.
// - Any other FIELD attribute and every PARAMS attribute is kept and written back.
// - A ROW attribute for a field that does not exist is ignored (so are the change-log
//   marks "RowState" of other writers: files are always written merged); a field
//   without its attribute is null (an invalid QVariant). An empty attribute of a text
//   field is the empty text, of any other type it is null. An attribute repeated in
//   one element counts once, the first one.
//
// Only the XML form is read: a packet in the binary form is refused with a message
// that says so. Reading checks everything against what was declared; any fault raises
// DataPacketError with a Russian message that names the place. Writing goes through a
// temporary file that replaces the old one only when complete; a file that cannot be
// written raises DataPacketError and leaves the old file as it was.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

#include "platform/errors.h"

namespace zorvan {

// A file that is no readable data packet, a value that does not fit its field, or a
// file that could not be written.
class DataPacketError : public Exception {
public:
    using Exception::Exception;
};

enum class DataFieldKind { Integer, Real, Text, Boolean, Date, Time, DateTime };

struct DataPacketField {
    QString name; // "attrname"
    QString type; // "fieldtype" as written ("i4", "string.uni", ...)
    DataFieldKind kind = DataFieldKind::Text;
    int width = 0; // texts: greatest length, 0 = no limit
    bool autoInc = false;
    bool readOnly = false;
    // Further attributes of the FIELD element, kept in their order.
    QList<std::pair<QString, QString>> extra;
};

class TDataPacket {
public:
    TDataPacket() = default;

    // ---- the field list (building a new table) ----
    // Adds a field; raises DataPacketError for an unknown type, a repeated name or a
    // negative width. Only allowed while the table has no rows.
    void AddField(const QString& name, const QString& type, int width = 0);
    // The record-number field: "i4", SUBTYPE="Autoinc", read-only.
    void AddAutoIncField(const QString& name);

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    const DataPacketField& Field(int index) const;
    const QList<DataPacketField>& Fields() const { return m_fields; }
    // Index of the field with that name (exact case), -1 when there is none.
    int FieldIndex(const QString& name) const;

    // ---- the rows ----
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // The value of a cell; an invalid QVariant for null. Raises ArgumentOutOfRange
    // for a row or field outside the table.
    QVariant Value(int row, int field) const;
    QVariant Value(int row, const QString& fieldName) const;
    // Writes a cell. The value is converted to the field's type (a text is parsed
    // with "," or "." for reals; an invalid QVariant or an empty non-text makes the
    // cell null). Raises DataPacketError when the value does not convert, is out of
    // the type's range, is longer than WIDTH, or the field is the auto-increment
    // one. A value equal to the present one changes nothing and counts no change;
    // so does an empty text written over a null text cell (it stays null).
    void SetValue(int row, int field, const QVariant& value);
    void SetValue(int row, const QString& fieldName, const QVariant& value);
    // The cell as the file writes it ("" for null; reals with ".").
    QString Text(int row, int field) const;
    // A new row with every field null except the auto-increment one, which gets the
    // next number; returns its index.
    int AppendRow();
    void RemoveRow(int row);

    // ---- unsaved changes ----
    // Each SetValue that changes a cell, each AppendRow and each RemoveRow counts
    // one; loading and saving set it to 0.
    int ChangeCount() const { return m_changeCount; }

    // ---- reading and writing ----
    // Replace the whole table (fields, rows, parameters) with what the bytes or the
    // file hold. On a fault the table is left as it was and DataPacketError says why.
    void LoadFromBytes(const QByteArray& bytes);
    void LoadFromFile(const QString& fileName);
    // The table as a data packet (UTF-8, with declaration).
    QByteArray SaveToBytes() const;
    // Writes through a temporary file; on success FileName() becomes fileName and
    // the change count 0.
    void SaveToFile(const QString& fileName);
    // The file last read or written; empty for a table built in memory.
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }

    // "Version" of the root element ("2.0" for a new table and a file without one).
    const QString& Version() const { return m_version; }
    // The PARAMS attributes other than AUTOINCVALUE, in their order.
    const QList<std::pair<QString, QString>>& Params() const { return m_params; }
    // The number the next appended row receives in the auto-increment field.
    qlonglong NextAutoIncValue() const { return m_nextAutoInc; }

    // Same fields and same cell values (file names and change counts aside).
    bool SameContent(const TDataPacket& other) const;

private:
    void CheckCell(int row, int field) const;
    int AutoIncField() const;

    QList<DataPacketField> m_fields;
    QList<QList<QVariant>> m_rows;
    QList<std::pair<QString, QString>> m_params;
    QString m_version = QStringLiteral("2.0");
    qlonglong m_nextAutoInc = 1;
    int m_changeCount = 0;
    QString m_fileName;
};

} // namespace zorvan
