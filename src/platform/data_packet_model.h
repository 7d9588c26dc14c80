#pragma once
// A table model over a data packet for the grids of the reference-table editors.
//
// The caller chooses which fields are shown, in which order and under which captions.
// Cells show numbers the way the program prints them ("," as decimal separator, a
// FormatFloat pattern per real column); the edit role gives the typed value (an int
// for whole numbers, a double for reals, an invalid QVariant for a null number) so
// editors can be spinners. Writing a cell converts the value to the field's type; a
// text that does not convert, a value out of range or a text longer than the field's
// WIDTH is refused (setData returns false and LastError() says why) and the table is
// left unchanged.
//
// A filter keeps only the rows whose text in one column contains the filter text,
// both in lower case (all letters, Cyrillic included). Rows keep the table's order.
// The model does not own the packet; every change of the packet must go through the
// model (or be followed by Reload()).

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/data_packet.h"

namespace zorvan {

class TDataPacketModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field; // "attrname" of the field shown
        QString caption; // header text (may be a small HTML fragment; see HeaderText)
        QString realPattern; // FormatFloat pattern for reals ("0.##"); empty: shortest form
    };

    explicit TDataPacketModel(QObject* parent = nullptr);

    // Shows `packet` (not owned; nullptr shows nothing) with these columns. Raises
    // DataPacketError when a column names a field the packet lacks. Clears the filter.
    void SetPacket(TDataPacket* packet, const QList<Column>& columns);
    TDataPacket* Packet() const { return m_packet; }
    const QList<Column>& Columns() const { return m_columns; }
    // The packet's field index shown in a column.
    int FieldOfColumn(int column) const;

    // Keeps only rows whose text in `column` contains `text` (lower case compare);
    // an empty text shows every row.
    void SetFilter(int column, const QString& text);
    const QString& FilterText() const { return m_filterText; }
    // The packet row of a model row, and back (-1 when filtered out).
    int PacketRow(int modelRow) const;
    int ModelRow(int packetRow) const;

    // Writes one field of a model row, whether shown in a column or not (the record
    // inspector); same conversion and refusal as setData. Returns false when refused.
    bool SetFieldValue(int modelRow, int field, const QVariant& value);
    // Appends a record (numbered when the packet has an auto-increment field) and
    // shows it even when the filter would hide it; returns its model row.
    int AppendRecord();
    bool RemoveRecord(int modelRow);
    // Rebuilds the rows after the packet was changed or loaded outside the model.
    void Reload();

    // Why the last write was refused; empty after a write that succeeded.
    const QString& LastError() const { return m_lastError; }

    // A cell as the grid shows it.
    QString DisplayText(int packetRow, int field, const QString& realPattern = {}) const;
    // A caption without its mark-up ("<B>t</B>,°C" -> "t,°C").
    static QString HeaderText(const QString& caption);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Display role: the caption without mark-up; Qt::UserRole: the caption as given.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool IsCell(const QModelIndex& index) const;
    void RebuildRows();
    bool Passes(int packetRow) const;

    TDataPacket* m_packet = nullptr;
    QList<Column> m_columns;
    QList<int> m_fieldOfColumn;
    QList<int> m_rows; // packet rows shown, in order
    int m_filterColumn = -1;
    QString m_filterText;
    QString m_lastError;
};

} // namespace zorvan
