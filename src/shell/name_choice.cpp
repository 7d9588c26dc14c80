/*
 * Builds the choice list from a catalogue and keeps what the user ticks and selects in it. Loading
 * copies the wanted groups into m_groups, and SetTicked and SetSelected then mark rows by group
 * and row index. Ticks live in the rows themselves, while the selection is a separate set of index
 * pairs, so both are reset together on each load.
 */
#include "shell/name_choice.h"

#include "platform/text_rules.h"

void TForm_KonstrLogic::ListLoad(const QStringList& aKinds)
{
    // Cleared before the catalogue is read, so an exception on reading cannot leave old rows or
    // index pairs behind.
    m_groups.clear();
    m_selected.clear();
    TГруппыИменКонстр catalogue;
    TStorageNameKonstr::ЗагрузитьКаталог(&catalogue);
    ListLoad(catalogue, aKinds);
}

void TForm_KonstrLogic::ListLoad(const TГруппыИменКонстр& aCatalogue, const QStringList& aKinds)
{
    m_groups.clear();
    m_selected.clear();
    for (const auto& source : aCatalogue) {
        if (!source)
            continue;
        // With an empty aKinds nothing is wanted and the list stays empty.
        bool wanted = false;
        for (const QString& kind : aKinds)
            wanted = wanted || zorvan::SameText(source->sType, kind);
        if (!wanted)
            continue;
        TГруппа group;
        group.Caption = source->Name;
        group.Kind = source->sType;
        for (const QString& name : source->Items)
            group.Rows.push_back(TСтрока {name, false});
        m_groups.push_back(std::move(group));
    }
}

QStringList TForm_KonstrLogic::ColumnTitles()
{
    return {QStringLiteral("ТИП"), QString(), QStringLiteral("Наименование")};
}

bool TForm_KonstrLogic::Valid(int aGroup, int aRow) const
{
    // The group index is tested first because the row test indexes m_groups with it.
    return aGroup >= 0 && aGroup < static_cast<int>(m_groups.size()) && aRow >= 0
        && aRow < static_cast<int>(m_groups[static_cast<size_t>(aGroup)].Rows.size());
}

void TForm_KonstrLogic::SetTicked(int aGroup, int aRow, bool aTicked)
{
    if (Valid(aGroup, aRow))
        m_groups[static_cast<size_t>(aGroup)].Rows[static_cast<size_t>(aRow)].Отмечена = aTicked;
}

void TForm_KonstrLogic::SetSelected(int aGroup, int aRow, bool aSelected)
{
    if (!Valid(aGroup, aRow))
        return;
    if (aSelected)
        m_selected.insert({aGroup, aRow});
    else
        m_selected.erase({aGroup, aRow});
}

QString TForm_KonstrLogic::ВыделенноеНаименование() const
{
    if (m_selected.empty())
        return QString();
    // The set orders pairs by group, then row: {0, 3} comes before {1, 0}.
    const auto [group, row] = *m_selected.begin();
    return m_groups[static_cast<size_t>(group)].Rows[static_cast<size_t>(row)].Name;
}

QStringList TForm_KonstrLogic::СписокОтмеченныхНаименований() const
{
    QStringList names;
    for (const TГруппа& group : m_groups) {
        for (const TСтрока& row : group.Rows) {
            if (row.Отмечена)
                names << row.Name;
        }
    }
    return names;
}
