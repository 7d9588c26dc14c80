/*
 * Presents one data packet to Qt views as a flat table through two lookup lists: m_rows turns a
 * model row into a packet row, and m_fieldOfColumn turns a column into a field index. The packet
 * keeps and converts the values and throws when it refuses one; setData, SetFieldValue and
 * AppendRecord catch that and keep the message in m_lastError. The filter acts only when m_rows is
 * rebuilt, by SetPacket, SetFilter or Reload, so an edit or an append does not hide a row.
 */
#include "platform/data_packet_model.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <limits>

#include "platform/text_format.h"

namespace zorvan {

TDataPacketModel::TDataPacketModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// Guards data, setData and flags: once it returns true, m_packet is not null and the row and
// column can index m_rows, m_columns and m_fieldOfColumn without another check.
bool TDataPacketModel::IsCell(const QModelIndex& index) const
{
    // Views ask about invalid indexes routinely; that is no fault worth a warning.
    return m_packet && index.isValid() && index.model() == this && !index.parent().isValid() && index.row() < rowCount()
        && index.column() < columnCount();
}

void TDataPacketModel::SetPacket(TDataPacket* packet, const QList<Column>& columns)
{
    // Names are resolved into a local list before anything is reset, so an unknown field throws
    // while the model still has its former packet, columns and filter.
    QList<int> fieldOfColumn;
    if (packet) {
        for (const Column& column : columns) {
            const int field = packet->FieldIndex(column.field);
            if (field < 0)
                throw DataPacketError(QStringLiteral("В таблице нет поля «%1»").arg(column.field));
            fieldOfColumn.append(field);
        }
    }
    beginResetModel();
    m_packet = packet;
    m_columns = packet ? columns : QList<Column>();
    m_fieldOfColumn = fieldOfColumn;
    // The filter has to be cleared before RebuildRows, which reads it; an old column number could
    // point at a different field in the new list.
    m_filterColumn = -1;
    m_filterText.clear();
    m_lastError.clear();
    RebuildRows();
    endResetModel();
}

int TDataPacketModel::FieldOfColumn(int column) const
{
    return column >= 0 && column < m_fieldOfColumn.size() ? m_fieldOfColumn[column] : -1;
}

void TDataPacketModel::SetFilter(int column, const QString& text)
{
    beginResetModel();
    m_filterColumn = text.isEmpty() ? -1 : column;
    m_filterText = text.isEmpty() ? QString() : text;
    RebuildRows();
    endResetModel();
}

int TDataPacketModel::PacketRow(int modelRow) const
{
    return modelRow >= 0 && modelRow < m_rows.size() ? m_rows[modelRow] : -1;
}

// Searches m_rows from the start, so the cost grows with the rows shown; indexOf itself gives -1
// for a row that is filtered out.
int TDataPacketModel::ModelRow(int packetRow) const
{
    return static_cast<int>(m_rows.indexOf(packetRow));
}

void TDataPacketModel::Reload()
{
    beginResetModel();
    RebuildRows();
    endResetModel();
}

// Walks the packet in ascending order, which keeps m_rows sorted. It emits no signals, so its
// callers wrap it in a model reset.
void TDataPacketModel::RebuildRows()
{
    m_rows.clear();
    if (!m_packet)
        return;
    for (int row = 0; row < m_packet->RowCount(); ++row) {
        if (Passes(row))
            m_rows.append(row);
    }
}

bool TDataPacketModel::Passes(int packetRow) const
{
    const int field = FieldOfColumn(m_filterColumn);
    if (m_filterText.isEmpty() || field < 0)
        return true;
    // Compares with the text the grid shows, using that column's own pattern: a real 0.5 without a
    // pattern reads "0,5", so the filter "0,5" finds it and "0.5" does not.
    const QString text = DisplayText(packetRow, field, m_columns[m_filterColumn].realPattern);
    return text.toLower().contains(m_filterText.toLower());
}

QString TDataPacketModel::DisplayText(int packetRow, int field, const QString& realPattern) const
{
    if (!m_packet)
        return {};
    const QVariant value = m_packet->Value(packetRow, field);
    if (!value.isValid())
        return {};
    switch (m_packet->Field(field).kind) {
    case DataFieldKind::Text: return value.toString();
    case DataFieldKind::Integer: return QString::number(value.toLongLong());
    case DataFieldKind::Real:
        if (!realPattern.isEmpty())
            return FormatFloat(realPattern, value.toDouble());
        // The shortest form has just enough digits to read back as the same double: 0.1 gives
        // "0.1", then "0,1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
            .replace(QLatin1Char('.'), QLatin1Char(','));
    case DataFieldKind::Boolean: return value.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
    case DataFieldKind::Date: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case DataFieldKind::Time: return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case DataFieldKind::DateTime: return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    return {};
}

QString TDataPacketModel::HeaderText(const QString& caption)
{
    // A bracket without its partner is no tag, so "t < 5" stays whole.
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    QString text = caption;
    return text.remove(tag);
}

// The field may have no column of its own, so after a write the signal covers the whole row
// instead of looking for the changed cell; with no columns there is no index to send.
bool TDataPacketModel::SetFieldValue(int modelRow, int field, const QVariant& value)
{
    const int packetRow = PacketRow(modelRow);
    if (!m_packet || packetRow < 0 || field < 0 || field >= m_packet->FieldCount()) {
        m_lastError = QStringLiteral("Нет такой ячейки таблицы");
        return false;
    }
    try {
        m_packet->SetValue(packetRow, field, value);
    } catch (const Exception& error) {
        m_lastError = error.message();
        return false;
    }
    m_lastError.clear();
    // A record stays in view after an edit even when it no longer passes the filter:
    // rows do not vanish under the user's hands.
    if (!m_columns.isEmpty())
        emit dataChanged(index(modelRow, 0), index(modelRow, columnCount() - 1));
    return true;
}

int TDataPacketModel::AppendRecord()
{
    if (!m_packet)
        return -1;
    // Taken before the append, the row count is the index the new record will have. It is larger
    // than every entry of m_rows, so adding it at the end keeps the order.
    const int packetRow = m_packet->RowCount();
    const int modelRow = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), modelRow, modelRow);
    try {
        m_packet->AppendRow();
    } catch (const Exception& error) {
        m_lastError = error.message();
        endInsertRows();
        return -1;
    }
    m_rows.append(packetRow);
    endInsertRows();
    m_lastError.clear();
    return modelRow;
}

bool TDataPacketModel::RemoveRecord(int modelRow)
{
    const int packetRow = PacketRow(modelRow);
    if (!m_packet || packetRow < 0)
        return false;
    beginRemoveRows(QModelIndex(), modelRow, modelRow);
    m_packet->RemoveRow(packetRow);
    m_rows.removeAt(modelRow);
    // Packet rows after the removed one move up by one. With m_rows 0, 2, 5, removing model row 1
    // takes out packet row 2 and leaves 0, 5, which must become 0, 4.
    for (int& row : m_rows) {
        if (row > packetRow)
            --row;
    }
    endRemoveRows();
    return true;
}

int TDataPacketModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TDataPacketModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TDataPacketModel::data(const QModelIndex& index, int role) const
{
    if (!IsCell(index))
        return {};
    const int packetRow = m_rows[index.row()];
    const int field = m_fieldOfColumn[index.column()];
    if (role == Qt::DisplayRole)
        return DisplayText(packetRow, field, m_columns[index.column()].realPattern);
    if (role == Qt::EditRole) {
        const QVariant value = m_packet->Value(packetRow, field);
        const DataFieldKind kind = m_packet->Field(field).kind;
        if (kind == DataFieldKind::Text)
            return value.toString();
        if (!value.isValid())
            return {}; // null: an editor starts empty instead of inventing a 0
        if (kind == DataFieldKind::Integer) {
            const qlonglong n = value.toLongLong();
            // Qt's standard editor factory makes a spin box for an int but not for a qlonglong, so
            // a value that fits is narrowed; 3000000000 does not fit and stays a qlonglong.
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return static_cast<int>(n);
            return n;
        }
        if (kind == DataFieldKind::Real)
            return value.toDouble();
        return value;
    }
    if (role == Qt::TextAlignmentRole) {
        const DataFieldKind kind = m_packet->Field(field).kind;
        if (kind == DataFieldKind::Integer || kind == DataFieldKind::Real)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

bool TDataPacketModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !IsCell(index))
        return false;
    const int packetRow = PacketRow(index.row());
    const int field = m_fieldOfColumn[index.column()];
    try {
        m_packet->SetValue(packetRow, field, value);
    } catch (const Exception& error) {
        m_lastError = error.message();
        return false;
    }
    m_lastError.clear();
    // Every column showing the same field changes with it.
    for (int column = 0; column < columnCount(); ++column) {
        if (m_fieldOfColumn[column] == field)
            emit dataChanged(this->index(index.row(), column), this->index(index.row(), column));
    }
    return true;
}

Qt::ItemFlags TDataPacketModel::flags(const QModelIndex& index) const
{
    if (!IsCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const DataPacketField& field = m_packet->Field(m_fieldOfColumn[index.column()]);
    if (!field.autoInc && !field.readOnly)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant TDataPacketModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Numbers the rows shown, not the packet rows, so a filtered table still counts 1, 2, 3
        // without gaps.
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
            return section + 1;
        return {};
    }
    if (section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return HeaderText(m_columns[section].caption);
    if (role == Qt::UserRole)
        return m_columns[section].caption;
    return {};
}

} // namespace zorvan
