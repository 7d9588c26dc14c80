/*
 * Turns specs into in-memory tables, fills them from files, edits them and writes the changed ones
 * back. Each spec handed to TReferenceBase becomes one table at the same index, and that index
 * identifies it from then on. Loading goes through TReferenceTable::Read, which checks a packet
 * before it replaces the one held; edits then change that packet in memory only. The packets'
 * change counts decide which files SaveChanged writes and whether a closing editor has to ask.
 */
#include "model/reference_table.h"

#include "model/exception.h"
#include "model/paths.h"
#include "platform/folders.h"
#include "platform/program_name.h"

using namespace zorvan;

// ---- one table ----

TReferenceTable::TReferenceTable(TReferenceTableSpec aSpec)
    : m_spec(std::move(aSpec))
{
}

TDataPacket TReferenceTable::Read(const TReferenceTableSpec& aSpec)
{
    const QString fileName = TPathForZorvan::GetFile(aSpec.file);
    TDataPacket table;
    table.LoadFromFile(fileName);
    // The editors and the choices need these fields; a table without them is some other table.
    for (const QString& field : aSpec.requiredFields) {
        if (table.FieldIndex(field) < 0) {
            throw DataPacketError(
                QStringLiteral("Файл «%1»: в таблице нет поля «%2»; это не %3").arg(fileName, field, aSpec.kindText));
        }
    }
    return table;
}

void TReferenceTable::Load()
{
    // Read either returns a checked packet or raises before the assignment, so m_packet keeps its
    // old rows on failure.
    m_packet = Read(m_spec);
}

int TReferenceTable::AppendRow()
{
    // -1 switches numbering off, whether the spec names no number field or the table has none by
    // that name.
    const int numberField = m_spec.numberField.isEmpty() ? -1 : m_packet.FieldIndex(m_spec.numberField);
    // Starting from 0 gives the first row of an empty table number 1; with 3, 7 and 5 present the
    // new row gets 8. The scan runs before the append, so the new row takes no part in it.
    qlonglong highest = 0;
    if (numberField >= 0) {
        for (int r = 0; r < m_packet.RowCount(); ++r)
            highest = qMax(highest, m_packet.Value(r, numberField).toLongLong());
    }
    const int row = m_packet.AppendRow();
    if (numberField >= 0 && !m_packet.Field(numberField).autoInc)
        m_packet.SetValue(row, numberField, highest + 1);
    return row;
}

QString TReferenceTable::DeleteQuestion(int aRow) const
{
    const QString name = aRow >= 0 && aRow < m_packet.RowCount() && m_packet.FieldIndex(m_spec.nameField) >= 0
        ? m_packet.Value(aRow, m_spec.nameField).toString()
        : QString();
    return QStringLiteral("Удалить запись «%1»?").arg(name);
}

bool TReferenceTable::DeleteRow(int aRow)
{
    // Checked before asking, so an index outside the table brings up no question.
    if (aRow < 0 || aRow >= m_packet.RowCount())
        return false;
    if (UserInteraction().MessageBox(
            zorvan::kProgramName, DeleteQuestion(aRow), MessageKind::Question, {MessageAnswer::Yes, MessageAnswer::No})
        != MessageAnswer::Yes)
        return false;
    m_packet.RemoveRow(aRow);
    return true;
}

void TReferenceTable::Save()
{
    m_packet.SaveToFile(JoinPath(TPathForZorvan::ПутькБазеПользоват(), m_spec.file));
}

// ---- the tables of one editor ----

TReferenceBase::TReferenceBase(const QList<TReferenceTableSpec>& aSpecs)
{
    m_tables.reserve(aSpecs.size());
    for (const TReferenceTableSpec& spec : aSpecs)
        m_tables.emplace_back(spec);
}

void TReferenceBase::Load()
{
    // All files are read into a separate list first: an exception from the third leaves even the
    // first two tables as they were.
    std::vector<TDataPacket> packets;
    packets.reserve(m_tables.size());
    for (const TReferenceTable& table : m_tables)
        packets.push_back(TReferenceTable::Read(table.Spec()));
    for (std::size_t t = 0; t < m_tables.size(); ++t)
        m_tables[t].Packet() = std::move(packets[t]);
}

TReferenceTable& TReferenceBase::Table(int aTable)
{
    // The index counts from 0 but the message from 1: asking for index 3 of three tables reports
    // №4.
    if (aTable < 0 || aTable >= TableCount())
        throw ArgumentOutOfRange(QStringLiteral("Нет таблицы справочника №%1").arg(aTable + 1));
    return m_tables[static_cast<std::size_t>(aTable)];
}

const TReferenceTable& TReferenceBase::Table(int aTable) const
{
    return const_cast<TReferenceBase*>(this)->Table(aTable);
}

int TReferenceBase::TotalChanges() const
{
    int total = 0;
    for (const TReferenceTable& table : m_tables)
        total += table.ChangeCount();
    return total;
}

int TReferenceBase::SaveChanged()
{
    int written = 0;
    for (TReferenceTable& table : m_tables) {
        // Skipping unchanged tables keeps them from being copied into the user's folder.
        if (table.ChangeCount() == 0)
            continue;
        table.Save();
        ++written;
    }
    return written;
}

TaskDialogRequest TReferenceBase::DiscardQuestion(const QList<int>& aOrder) const
{
    TaskDialogRequest request;
    request.title = zorvan::kProgramName;
    request.instruction = QStringLiteral("ВНИМАНИЕ! ");
    request.content = QStringLiteral("Изменения не будут сохранены. Завершить работу с базой?");
    request.footer = QString::number(TotalChanges()) + QStringLiteral(" изменение(й), будут потеряны, см. Подробности");
    QList<int> order = aOrder;
    if (order.isEmpty()) {
        for (int t = 0; t < TableCount(); ++t)
            order.append(t);
    }
    QString details = QStringLiteral("Изменены разделы:\n");
    for (const int t : order) {
        // The footer's total covers every table, while a table left out of aOrder gets no line
        // here; an index out of range raises from Table.
        const int count = Table(t).ChangeCount();
        if (count == 0)
            continue;
        details += Table(t).Spec().label + QString::number(count) + QStringLiteral(" изм.\n");
    }
    request.expandedText = details;
    // CanCloseDiscarding reads the first button as consent, so the order matters.
    request.buttons = {QStringLiteral("Да"), QStringLiteral("Нет")};
    request.icon = MessageKind::Warning;
    return request;
}

bool TReferenceBase::CanCloseDiscarding(const QList<int>& aOrder) const
{
    if (TotalChanges() == 0)
        return true;
    // "Да" is the first button.
    return UserInteraction().TaskDialog(DiscardQuestion(aOrder)).result == 100;
}

MessageAnswer TReferenceBase::AskSaveBeforeClose(const QString& aWhere) const
{
    const int changes = TotalChanges();
    if (changes == 0)
        return MessageAnswer::No;
    return UserInteraction().MessageBox(zorvan::kProgramName,
        QStringLiteral("В %1 есть несохранённые изменения (%2). Сохранить их?").arg(aWhere).arg(changes),
        MessageKind::Question, {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel});
}
