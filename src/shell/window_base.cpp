#include "shell/window_base.h"

#include "model/exception.h"
#include "model/paths.h"
#include "platform/folders.h"

using namespace zorvan;

namespace {

// A table lacking one of these is some other table.
const QString* const kRequiredFields[]
    = {&window_fields::Nname, &window_fields::R0, &window_fields::Tau, &window_fields::K, &window_fields::Vpr};

void CheckTable(int aTable)
{
    if (aTable < 0 || aTable >= kWindowBaseTableCount)
        throw ArgumentOutOfRange(QStringLiteral("Нет таблицы базы окон №%1").arg(aTable + 1));
}

TDataPacket LoadTable(int aTable)
{
    const QString fileName = TPathForZorvan::GetFile(QString::fromUtf8(WindowBaseTables()[aTable].file));
    TDataPacket table;
    table.LoadFromFile(fileName);
    for (const QString* field : kRequiredFields) {
        if (table.FieldIndex(*field) < 0) {
            throw DataPacketError(
                QStringLiteral("Файл «%1»: в таблице нет поля «%2»; это не таблица базы окон").arg(fileName, *field));
        }
    }
    return table;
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

void TBase_OknFormLogic::Load()
{
    std::array<TDataPacket, kWindowBaseTableCount> tables;
    for (int t = 0; t < kWindowBaseTableCount; ++t)
        tables[t] = LoadTable(t);
    m_tables = std::move(tables);
    m_selected = {-1, -1};
}

TDataPacket& TBase_OknFormLogic::Table(int aTable)
{
    CheckTable(aTable);
    return m_tables[aTable];
}

const TDataPacket& TBase_OknFormLogic::Table(int aTable) const
{
    CheckTable(aTable);
    return m_tables[aTable];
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
    int total = 0;
    for (const TDataPacket& table : m_tables)
        total += table.ChangeCount();
    return total;
}

int TBase_OknFormLogic::Save()
{
    int written = 0;
    for (int t = 0; t < kWindowBaseTableCount; ++t) {
        if (m_tables[t].ChangeCount() == 0)
            continue;
        m_tables[t].SaveToFile(
            JoinPath(TPathForZorvan::ПутькБазеПользоват(), QString::fromUtf8(WindowBaseTables()[t].file)));
        ++written;
    }
    Load();
    return written;
}

int TBase_OknFormLogic::AppendRow(int aTable)
{
    TDataPacket& table = Table(aTable);
    const int numberField = table.FieldIndex(window_fields::Number);
    qlonglong highest = 0;
    if (numberField >= 0) {
        for (int r = 0; r < table.RowCount(); ++r)
            highest = qMax(highest, table.Value(r, numberField).toLongLong());
    }
    const int row = table.AppendRow();
    if (numberField >= 0 && !table.Field(numberField).autoInc)
        table.SetValue(row, numberField, highest + 1);
    return row;
}

void TBase_OknFormLogic::RemoveRow(int aTable, int aRow)
{
    TDataPacket& table = Table(aTable);
    if (aRow < 0 || aRow >= table.RowCount())
        return;
    table.RemoveRow(aRow);
    int& selected = m_selected[aTable];
    if (selected == aRow)
        selected = -1;
    else if (selected > aRow)
        --selected;
}

void TBase_OknFormLogic::SetSelectedRow(int aTable, int aRow)
{
    CheckTable(aTable);
    if (aRow < 0 || aRow >= m_tables[aTable].RowCount()) {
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
        if (row < 0 || row >= m_tables[t].RowCount())
            continue;
        const TDataPacket& table = m_tables[t];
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
