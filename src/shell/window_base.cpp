/*
 * Keeps the two window tables in one reference base and remembers which row the user picked.
 * Loading, saving and change counting are passed to the base, while this code checks table indexes
 * and keeps the picks in step with the rows. A pick is a plain row index, so it has to be reset or
 * shifted whenever rows are read again or removed. Result turns the current pick into values for
 * the caller.
 */
#include "shell/window_base.h"

#include "model/exception.h"
#include "model/paths.h"
#include "platform/folders.h"

using namespace zorvan;

namespace {

void CheckTable(int aTable)
{
    // Indexes start at 0 but the message counts from 1: index 2 is reported as table №3.
    if (aTable < 0 || aTable >= kWindowBaseTableCount)
        throw ArgumentOutOfRange(QStringLiteral("Нет таблицы базы окон №%1").arg(aTable + 1));
}

QList<TReferenceTableSpec> WindowBaseSpecs()
{
    QList<TReferenceTableSpec> specs;
    for (const TWindowBaseTable& table : WindowBaseTables()) {
        TReferenceTableSpec spec;
        spec.file = QString::fromUtf8(table.file);
        spec.label = QString::fromUtf8(table.caption);
        spec.kindText = QStringLiteral("таблица базы окон");
        // A table lacking one of these is some other table.
        spec.requiredFields
            = {window_fields::Nname, window_fields::R0, window_fields::Tau, window_fields::K, window_fields::Vpr};
        spec.nameField = window_fields::Nname;
        spec.numberField = window_fields::Number;
        specs.append(spec);
    }
    return specs;
}

double RealOf(const TDataPacket& aTable, int aRow, const QString& aField)
{
    const QVariant value = aTable.Value(aRow, aField);
    return value.isValid() ? value.toDouble() : 0.0;
}

} // namespace

const std::array<TWindowBaseTable, kWindowBaseTableCount>& WindowBaseTables()
{
    static const std::array<TWindowBaseTable, kWindowBaseTableCount> tables = {{
        {"Plast_L.xml", "в деревянных или ПХВ переплетах"},
        {"Allum_L.xml", "в алюминиевых переплетах"},
    }};
    return tables;
}

TBase_OknFormLogic::TBase_OknFormLogic()
    : m_base(WindowBaseSpecs())
{
}

void TBase_OknFormLogic::Load()
{
    m_base.Load();
    // The old picks index rows that have just been replaced. When the load above throws, this line
    // is not reached and the picks stay with the unchanged tables.
    m_selected = {-1, -1};
}

TDataPacket& TBase_OknFormLogic::Table(int aTable)
{
    CheckTable(aTable);
    return m_base.Table(aTable).Packet();
}

const TDataPacket& TBase_OknFormLogic::Table(int aTable) const
{
    CheckTable(aTable);
    return m_base.Table(aTable).Packet();
}

QList<TDataPacketModel::Column> TBase_OknFormLogic::Columns()
{
    return {
        {window_fields::Number, QStringLiteral("№"), QString()},
        {window_fields::Nname, QStringLiteral("Заполнение светового проема"), QString()},
        {window_fields::R0, QStringLiteral("R0"), QString()},
        {window_fields::Tau, QStringLiteral("Tau"), QString()},
        {window_fields::K, QStringLiteral("K"), QString()},
        {window_fields::Vpr, QStringLiteral("Воздухопроницаемость Gн, кг/(м2 ×ч)"), QString()},
    };
}

int TBase_OknFormLogic::TotalChanges() const
{
    return m_base.TotalChanges();
}

int TBase_OknFormLogic::Save()
{
    const int written = m_base.SaveChanged();
    // Reading again also clears both picks, so a caller that needs the picked row must take it
    // before saving.
    Load();
    return written;
}

int TBase_OknFormLogic::AppendRow(int aTable)
{
    CheckTable(aTable);
    return m_base.Table(aTable).AppendRow();
}

void TBase_OknFormLogic::RemoveRow(int aTable, int aRow)
{
    TDataPacket& table = Table(aTable);
    if (aRow < 0 || aRow >= table.RowCount())
        return;
    table.RemoveRow(aRow);
    // The pick must follow its row. With row 5 picked, removing row 2 moves the pick to 4,
    // removing row 5 clears it, and removing row 7 leaves it alone.
    int& selected = m_selected[aTable];
    if (selected == aRow)
        selected = -1;
    else if (selected > aRow)
        --selected;
}

bool TBase_OknFormLogic::DeletePickedRow(int aTable)
{
    CheckTable(aTable);
    const int row = m_selected[aTable];
    if (row < 0 || !m_base.Table(aTable).DeleteRow(row))
        return false;
    m_selected[aTable] = -1;
    return true;
}

MessageAnswer TBase_OknFormLogic::AskSaveBeforeClose() const
{
    return m_base.AskSaveBeforeClose(QStringLiteral("базе окон"));
}

void TBase_OknFormLogic::SetSelectedRow(int aTable, int aRow)
{
    CheckTable(aTable);
    // A row outside the table clears this table's pick only; a pick in the other table survives.
    if (aRow < 0 || aRow >= Table(aTable).RowCount()) {
        m_selected[aTable] = -1;
        return;
    }
    m_selected = {-1, -1};
    m_selected[aTable] = aRow;
}

int TBase_OknFormLogic::SelectedRow(int aTable) const
{
    CheckTable(aTable);
    return m_selected[aTable];
}

std::optional<TWindowBaseRow> TBase_OknFormLogic::Result() const
{
    for (int t = 0; t < kWindowBaseTableCount; ++t) {
        const int row = m_selected[t];
        const TDataPacket& table = Table(t);
        // The row is checked against the table again because Table() hands out the packet for
        // editing, and rows removed there do not adjust the picks.
        if (row < 0 || row >= table.RowCount())
            continue;
        TWindowBaseRow result;
        result.Name = table.Value(row, window_fields::Nname).toString();
        result.R0 = RealOf(table, row, window_fields::R0);
        result.Tau = RealOf(table, row, window_fields::Tau);
        result.K = RealOf(table, row, window_fields::K);
        result.Vpr = RealOf(table, row, window_fields::Vpr);
        return result;
    }
    return std::nullopt;
}
