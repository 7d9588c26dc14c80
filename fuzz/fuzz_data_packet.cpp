// Reference tables arrive as XML data packets that users copy between machines and
// other programs write: the reader must take any bytes without crashing, refuse what it
// cannot read with a message, and whatever it read must be written and read back
// unchanged, byte for byte on the second write.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/data_packet.h"
#include "platform/data_packet_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    zorvan::TDataPacket table;
    try {
        table.LoadFromBytes(bytes);
    } catch (const zorvan::DataPacketError& error) {
        if (error.message().isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }

    // Every cell can be shown in a grid and filtered on.
    zorvan::TDataPacketModel model;
    QList<zorvan::TDataPacketModel::Column> columns;
    for (const auto& field : table.Fields())
        columns.append({field.name, field.name, QStringLiteral("0.##")});
    model.SetPacket(&table, columns);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            model.index(row, column).data(Qt::DisplayRole);
            model.index(row, column).data(Qt::EditRole);
        }
    }
    if (model.columnCount() > 0)
        model.SetFilter(0, QStringLiteral("а"));

    const QByteArray written = table.SaveToBytes();
    zorvan::TDataPacket reread;
    try {
        reread.LoadFromBytes(written);
    } catch (const zorvan::DataPacketError&) {
        std::abort(); // what the program writes it must read
    }
    if (!reread.SameContent(table) || reread.SaveToBytes() != written)
        std::abort();

    // A new record numbers on from what was read.
    if (table.FieldCount() > 0) {
        try {
            table.AppendRow();
        } catch (const zorvan::DataPacketError&) {
            // numbers used up: refused with a message, never wrapped around
        }
    }
    return 0;
}
