/*
 * Holds the list behind a choice of constructions: which catalogue entries fit, which are ticked
 * and how often, and which row is current. Заполнить must run first, since it builds the rows the
 * setters and results work on. The rows point at the catalogue's own constructions and own none of
 * them. The mode changes the titles, captions and hints here; the caller picks the result that
 * suits it, ВыбранныеКонструкции or ТекущаяКонструкция.
 */
#include "shell/construction_choice.h"

#include <algorithm>

#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"

TAddReplOgrFrmLogic::TAddReplOgrFrmLogic(TAllOgragKonstr* aCatalogue, TТипКонстр aKind, TРежим aMode)
    : m_catalogue(aCatalogue)
    , m_kind(aKind)
    , m_mode(aMode)
{
}

bool TAddReplOgrFrmLogic::Подходит(const TOgragKonstr& aKonstr, TТипКонстр aKind)
{
    // The test works from both sides: a request for the combined kind takes everything, and a
    // construction of the combined kind fits every request.
    if (aKind == TТипКонстр::кнстПроемИОграждение)
        return true;
    const TТипКонстр kind = aKonstr.ТипКонструкции();
    return kind == aKind || kind == TТипКонстр::кнстПроемИОграждение;
}

QString TAddReplOgrFrmLogic::ТекстСтроки(const TOgragKonstr& aKonstr)
{
    // One zero dimension is enough to leave the size out, so a length of 3 with a height of 0
    // shows no size.
    if (aKonstr.Dlina == 0 || aKonstr.Visota == 0)
        return zorvan::Format(
            QStringLiteral("(%d) %s (Ro %1.2f Ru %1.2f)"), {aKonstr.nOgr, aKonstr.Name, aKonstr.Ro(), aKonstr.Ru});
    return zorvan::Format(QStringLiteral("(%d) %s (Ro %1.2f Ru %1.2f) %3.2f x %3.2f"),
        {aKonstr.nOgr, aKonstr.Name, aKonstr.Ro(), aKonstr.Ru, aKonstr.Dlina, aKonstr.Visota});
}

QString TAddReplOgrFrmLogic::EmptyMessage(TТипКонстр aKind)
{
    if (aKind == TТипКонстр::кнстПроем)
        return QStringLiteral("В таблице \"Характеристика ограждений\" нет Проемов для добавления к ограждению, "
                              "добавьте Проемы (Окна, Двери ...).");
    return QStringLiteral(
        "В таблице \"Характеристика ограждений\" нет Ограждений для добавления к помещению, добавьте Ограждения.");
}

bool TAddReplOgrFrmLogic::Заполнить()
{
    // Refilling drops earlier ticks and counts, and the current row goes back to none until a row
    // is found.
    m_rows.clear();
    m_current = -1;
    const int count = m_catalogue ? m_catalogue->Count() : 0;
    for (int i = 0; i < count; ++i) {
        TOgragKonstr* konstr = m_catalogue->Items(i);
        if (!konstr || !Подходит(*konstr, m_kind))
            continue;
        TСтрока row;
        row.Konstr = konstr;
        row.Text = ТекстСтроки(*konstr);
        m_rows.push_back(row);
    }
    if (m_rows.empty()) {
        zorvan::UserInteraction().MessageBox(
            zorvan::kProgramName, EmptyMessage(m_kind), zorvan::MessageKind::Information, {zorvan::MessageAnswer::Ok});
        return false;
    }
    m_current = 0;
    return true;
}

QStringList TAddReplOgrFrmLogic::ColumnTitles() const
{
    if (m_mode == TРежим::Добавление)
        return {QString(), QStringLiteral("Наименование"), QStringLiteral("Кол-во")};
    switch (m_kind) {
    case TТипКонстр::кнстПроем: return {QString(), QStringLiteral("Проемы: окна, двери...")};
    case TТипКонстр::кнстОграждение: return {QString(), QStringLiteral("Ограждения: стены, полы...")};
    default: return {QString(), QStringLiteral("Ограждения и Проемы...")};
    }
}

QString TAddReplOgrFrmLogic::OkCaption() const
{
    return m_mode == TРежим::Добавление ? QStringLiteral("Добавить") : QStringLiteral("Заменить");
}

QString TAddReplOgrFrmLogic::OkHint() const
{
    return m_mode == TРежим::Добавление
        ? QStringLiteral("Закрыть форму и добавить отмеченные ограждения к выбранному помещению")
        : QString();
}

QString TAddReplOgrFrmLogic::CloseHint() const
{
    return m_mode == TРежим::Добавление ? QStringLiteral("Закрыть форму без добавления отмеченных ограждений")
                                        : QString();
}

void TAddReplOgrFrmLogic::SetCurrentRow(int aRow)
{
    // An index outside the list is ignored, so the current row stays where it was and cannot
    // become -1 from here.
    if (aRow >= 0 && aRow < static_cast<int>(m_rows.size()))
        m_current = aRow;
}

void TAddReplOgrFrmLogic::SetTicked(int aRow, bool aTicked)
{
    if (aRow < 0 || aRow >= static_cast<int>(m_rows.size()))
        return;
    m_rows[static_cast<size_t>(aRow)].Отмечена = aTicked;
    m_current = aRow;
}

void TAddReplOgrFrmLogic::SetCount(int aRow, int aCount)
{
    if (aRow < 0 || aRow >= static_cast<int>(m_rows.size()))
        return;
    // A count of 0 becomes 1 and 150 becomes 99. The tick is left alone, so a count set on an
    // unticked row has no effect on the result.
    m_rows[static_cast<size_t>(aRow)].Количество = std::clamp(aCount, kMinCount, kMaxCount);
}

std::vector<TOgragKonstr*> TAddReplOgrFrmLogic::ВыбранныеКонструкции() const
{
    std::vector<TOgragKonstr*> result;
    for (const TСтрока& row : m_rows) {
        // Ticked rows A with 3 and B with 2 give A, A, A, B, B: five pointers to two
        // constructions.
        if (row.Отмечена)
            result.insert(result.end(), static_cast<size_t>(row.Количество), row.Konstr);
    }
    // SetTicked moves the current row even when it clears a box, so ticking and then unticking the
    // sole ticked row still yields that row's construction here.
    if (result.empty()) {
        if (TOgragKonstr* current = ТекущаяКонструкция())
            result.push_back(current);
    }
    return result;
}

TOgragKonstr* TAddReplOgrFrmLogic::ТекущаяКонструкция() const
{
    if (m_current < 0 || m_current >= static_cast<int>(m_rows.size()))
        return nullptr;
    return m_rows[static_cast<size_t>(m_current)].Konstr;
}
