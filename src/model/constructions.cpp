#include "model/constructions.h"

#include <cmath>

#include "platform/text_rules.h"

using zorvan::ContainsText;

TOgragKonstr::TOgragKonstr() : m_layers(std::make_unique<TLayersB>()) {}

TOgragKonstr::~TOgragKonstr() = default;

void TOgragKonstr::SetRo(double aValue)
{
    m_ro = aValue;
    enOgrItog.SummS_poln = 0;
    enOgrItog.SummS_ch = 0;
}

double TOgragKonstr::RoНормир()
{
    if (m_layers->Count() == 0)
        return m_ro;
    throw EZorvanException(QStringLiteral(
        "Нормируемое сопротивление теплопередаче по слоям конструкции в этой версии не рассчитывается."));
}

TOgragKonstr::TТипКонстр TOgragKonstr::ТипКонструкции() const
{
    for (const char* sub : {"СТЕН", "Перекр", "Покры", "ЗОНА", "СТЫК", "ПОЛ", "КРОВ"})
        if (ContainsText(Name, QString::fromUtf8(sub)))
            return TТипКонстр::кнстОграждение;
    for (const char* sub : {"Сплош", "ВОРОТ"})
        if (ContainsText(Name, QString::fromUtf8(sub)))
            return TТипКонстр::кнстПроемИОграждение;
    return TТипКонстр::кнстПроем;
}

bool TOgragKonstr::Внутрение() const
{
    return ContainsText(Name, QStringLiteral("ВНУТР"));
}

void TOgragKonstr::Assign(const TOgragKonstr& aSource)
{
    nOgr = -1;
    Name = aSource.Name;
    SetRo(aSource.m_ro);
    Ru = aSource.Ru;
    Dlina = aSource.Dlina;
    Visota = aSource.Visota;
    Comment = aSource.Comment;
    Tau = aSource.Tau;
    K = aSource.K;
    Vpr = aSource.Vpr;
    m_layers->Assign(*aSource.m_layers);
}

std::shared_ptr<IКонструкция> TOgragKonstr::GetInterface()
{
    throw EZorvanException(QStringLiteral("Конструкция: интерфейс для расчёта в этой версии недоступен."));
}

void TOgragKonstr::GetAiRo()
{
    if (enOgrItog.SummS_ch != 0 && m_ro != 0)
        enOgrItog.AiRo = enOgrItog.SummS_ch / m_ro;
}

// ---- TAllOgragKonstr -------------------------------------------------------------

TAllOgragKonstr::~TAllOgragKonstr()
{
    Clear();
}

TOgragKonstr* TAllOgragKonstr::Items(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return m_entries[static_cast<size_t>(aIndex)].second.get();
}

QString TAllOgragKonstr::Strings(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return {};
    return m_entries[static_cast<size_t>(aIndex)].first;
}

TOgragKonstr* TAllOgragKonstr::AddOgr(std::unique_ptr<TOgragKonstr> aObj)
{
    if (!aObj)
        return nullptr;
    if (aObj->nOgr == -1)
        aObj->nOgr = NOgrCount++;
    while (SeekOgrN(aObj->nOgr))
        aObj->nOgr = NOgrCount++;
    TOgragKonstr* result = aObj.get();
    m_entries.emplace_back(QString::number(result->nOgr), std::move(aObj));
    return result;
}

TOgragKonstr* TAllOgragKonstr::SeekOgrN(int n) const
{
    for (const auto& entry : m_entries)
        if (entry.second->nOgr == n)
            return entry.second.get();
    return nullptr;
}

TOgragKonstr* TAllOgragKonstr::SeekOgrRoRu(const QString& _Name, double _Ro, double _Ru) const
{
    for (const auto& entry : m_entries) {
        const TOgragKonstr& konstr = *entry.second;
        if (std::fabs(konstr.Ro() - _Ro) < 0.01 && std::fabs(konstr.Ru - _Ru) < 0.01
            && ContainsText(konstr.Name, _Name))
            return entry.second.get();
    }
    return nullptr;
}

void TAllOgragKonstr::Clear()
{
    while (!m_entries.empty())
        m_entries.pop_back();
}

bool TAllOgragKonstr::Remove(const TOgragKonstr* aObj)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->second.get() == aObj) {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}
