/*
 * Keeps an enclosure's layers and calculation conditions, and computes a layer's thermal
 * resistance, vapour resistance and inertia on demand. The composition owns its layers through
 * unique_ptr, so the raw pointers it hands out survive reordering and growth of the list, but not
 * removal, Clear or Assign. The two resistance getters put their formula or error text into the
 * layer's single status string, so it has to be read before another getter replaces it. Reading
 * can change state: the α getters and ИмяОграждения store the default or translated value they
 * settle on, even in a const composition.
 */
#include "layers/layer_composition.h"

#include <algorithm>

#include "layers/norm_table.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::Format;

// ---- TLayer ----------------------------------------------------------------------

TLayer::TLayer(const TLayer* aSource)
{
    // Without a source the coefficient stays 0, which ТермическоеСопротивление takes as no
    // correction; joining a composition overwrites it.
    if (!aSource)
        return;
    Наименование = aSource->Наименование;
    Теплопроводность = aSource->Теплопроводность;
    ПредыдушТолщина = aSource->ПредыдушТолщина;
    Толщина = aSource->Толщина;
    КоэфОднородн = 1;
}

QString ЧислоФормулы(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.####"), aValue);
}

double TLayer::ТермическоеСопротивление()
{
    // A substituted conductivity or thickness stays at the head of the status, before
    // the formula that follows: the protocol must never show 0,02 or 500 mm as if the
    // user had entered them. The formula texts begin with two blanks.
    QString предупреждения;
    // The substitute is written into the layer, so the warning appears on the first call only;
    // later calls treat 0.02 as an ordinary value.
    if (Теплопроводность < 0.0001) {
        m_статус = Format(QStringLiteral("Не указан коэф. теплопроводности для слоя %s. Принят 0,02"), {Наименование});
        предупреждения = m_статус;
        Теплопроводность = 0.02f;
    }
    if (Толщина < 1) {
        m_статус = Format(QStringLiteral("Не указан толщина для слоя %s. Принято 500 мм"), {Наименование});
        предупреждения += (предупреждения.isEmpty() ? QString() : QStringLiteral(" ")) + m_статус;
        Толщина = 500;
    }
    // The conductivity field of an "(R)" layer already holds its resistance; the
    // homogeneity coefficient belongs to the material layers only.
    if (zorvan::ContainsText(Наименование, QStringLiteral("(R)"))) {
        m_статус = предупреждения
            + Format(QStringLiteral("  Термическое сопротивление, слой \"%s\", заданное сопротивление: %2.4F "
                                    "(Общее сопротивление: %2.4F)"),
                {Наименование, Теплопроводность, Теплопроводность});
        return Теплопроводность;
    }
    // The thickness is already at least 1 mm after the substitution above, so in practice the
    // conductivity decides whether this branch runs.
    if (Толщина > 0.01 && Теплопроводность > 0.001) {
        const double r = Толщина / Теплопроводность / 1000;
        m_статус = предупреждения
            + Format(QStringLiteral("  Термическое сопротивление, слой \"%s\": %s / %s / 1000 = %2.3f"),
                {Наименование, ЧислоФормулы(Толщина), ЧислоФормулы(zorvan::ShortestAsDouble(Теплопроводность)), r});
        // A coefficient of 0.01 or less means no correction. For example, 510 mm at λ = 0.7 gives
        // 510 / 0.7 / 1000 = 0.729; a coefficient of 0.9 turns that into 0.656, and this text
        // replaces the uncorrected formula in the status.
        if (КоэфОднородн > 0.01) {
            m_статус = предупреждения
                + Format(QStringLiteral("  Поправка на коэф. однордности, слой \"%s\": %2.3f * %s  = %2.3f"),
                    {Наименование, r, ЧислоФормулы(КоэфОднородн), r * КоэфОднородн});
            return r * КоэфОднородн;
        }
        return r;
    }
    // A conductivity between 0.0001 and 0.001 gives no resistance. The status must say
    // so: left alone it would still hold the text of an earlier getter, and the
    // protocol would print that formula for this layer.
    m_статус = Format(QStringLiteral("Ошибка: слой %s, теплопроводность = %2.f"), {Наименование, Теплопроводность});
    return 0;
}

// Unlike the thermal getter, this one substitutes nothing: a missing thickness or permeability
// leaves the layer unchanged and gives 0. When both are missing, the status names only the
// permeability, because its message is written last. For example, 120 mm at μ = 0.11 gives 1.0909.
double TLayer::СопротивлениеПаропроницанию()
{
    if (Толщина < 0.01)
        m_статус = Format(QStringLiteral("  Ошибка: слой %s, толщина = %2.f"), {Наименование, Толщина});
    if (КоэфПаропрониц < 0.001)
        m_статус
            = Format(QStringLiteral("  Ошибка: слой %s, коэф.паропроницания = %2.f"), {Наименование, КоэфПаропрониц});
    if (Толщина > 0.01 && КоэфПаропрониц > 0.001) {
        const double result = Толщина / КоэфПаропрониц / 1000;
        m_статус = Format(QStringLiteral("  Слой %s: %s / %s / 1000 = %2.4f"),
            {Наименование, ЧислоФормулы(Толщина), ЧислоФормулы(zorvan::ShortestAsDouble(КоэфПаропрониц)), result});
        return result;
    }
    return 0;
}

// Leaves the homogeneity coefficient out and writes a status only on error; after a success the
// status still holds the text of an earlier getter.
double TLayer::Din()
{
    if (Теплопроводность < 0.001)
        m_статус = Format(QStringLiteral("Ошибка: слой %s, теплопроводность = %2.f"), {Наименование, Теплопроводность});
    if (Теплопроводность > 0.001)
        return КоэфТеплоусв * Толщина / Теплопроводность / 1000;
    return 0;
}

bool TLayer::ПлоскМаксималУвлажнения() const
{
    // Only the room-side boundary is compared, and strictly, so equal temperatures, such as the
    // initial zeros, give false. Both values must be stored in the layer beforehand.
    return ТемпПлоскМаксУвлаж < ТемпНаПоверОтПомещ;
}

// ---- TLayersB --------------------------------------------------------------------

TLayersB::TLayersB(TСтатусРасчётаProc aСтатусРасчёта)
    : m_статусРасчёта(std::move(aСтатусРасчёта))
{
}

TLayersB::~TLayersB() = default;

double TLayersB::АлфаВнутр() const
{
    if (m_алфаВнутр == 0)
        m_алфаВнутр = 8.7;
    return m_алфаВнутр;
}

double TLayersB::АлфаНар() const
{
    if (m_алфаНар == 0)
        m_алфаНар = 23;
    return m_алфаНар;
}

QString TLayersB::ИмяОграждения() const
{
    // Once a name has been kept, later changes to ОгрДляКоэфNСтр have no effect until
    // SetИмяОграждения stores an empty name.
    QString имя = m_имяОграждения.isEmpty() ? ОгрДляКоэфNСтр : m_имяОграждения;
    const TНормДанныеОгражденияЛист& таблица = TНормДанныеОгражденияЛист::Instance();
    const QStringList имена = таблица.Items();
    const bool известное
        = std::any_of(имена.begin(), имена.end(), [&имя](const QString& aИмя) { return zorvan::SameText(aИмя, имя); });
    if (!известное)
        имя = таблица.НайтиНовоеИмя(имя);
    if (имя.isEmpty())
        имя = QStringLiteral("Стена наружная");
    m_имяОграждения = имя;
    return имя;
}

void TLayersB::SetКоэфОднородн(double aValue)
{
    // The value is also remembered for layers added later, which take it from here.
    m_коэфОднородн = aValue;
    for (const auto& слой : m_items)
        слой->КоэфОднородн = aValue;
}

bool TLayersB::ЕстьСмежноеПомещ() const
{
    return zorvan::ContainsStr(ИмяОграждения(), QStringLiteral("утеплен"));
}

double TLayersB::ТемпВнешняя() const
{
    // The choice rests on the enclosure name, so asking for this temperature also resolves and
    // stores that name.
    return ЕстьСмежноеПомещ() ? ТемперСмежного : ТемперНар;
}

double TLayersB::ТемпНаПоверОтПомещ() const
{
    return m_items.empty() ? 0 : m_items.front()->ТемпНаПоверОтПомещ;
}

double TLayersB::ТемпНаПоверНаруж() const
{
    return m_items.empty() ? 0 : m_items.back()->ТемпНаПоверОтУлицы;
}

TLayer* TLayersB::Items(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(aIndex)].get();
}

int TLayersB::IndexOf(const TLayer* aLayer) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<size_t>(i)].get() == aLayer)
            return i;
    return -1;
}

bool TLayersB::Move(int aFrom, int aTo)
{
    if (aFrom < 0 || aFrom >= Count() || aTo < 0 || aTo >= Count())
        return false;
    // Erasing first makes aTo the layer's final index: in A B C D, Move(0, 2) gives B C A D. With
    // aTo at the last index, the insertion point is the end of the shortened list.
    auto слой = std::move(m_items[static_cast<size_t>(aFrom)]);
    m_items.erase(m_items.begin() + aFrom);
    m_items.insert(m_items.begin() + aTo, std::move(слой));
    return true;
}

void TLayersB::Clear()
{
    m_items.clear();
    МаксСкорВетр = 0;
    ВысотЗдания = 0;
    НорПопВоздПрон = 0;
    МинСкорВетр = 0;
    КоэфТеплоотдВнутрПоверх = 0;
    МаксСуммСолнРад = 0;
    СредЗначСуммСолнРад = 0;
    КоэфПоглМатНарПов = 0;
    МаксАмплТемпНарВоз = 0;
    CредТемпИюль = 0;
    ТипПомещДляВлажн.clear();
    ТипЗданияСтр.clear();
    ОгрДляКоэфNСтр.clear();
    ОтноситВлажнПомещ = 0;
    m_алфаВнутр = 0;
    m_алфаНар = 0;
    // The temperatures become 0 here, not the 18 and 5 of a new composition, while the zeroed α
    // values read as their defaults again.
    ТемперВнутр = 0;
    ТемперНар = 0;
    ТемпОтопитПериод = 0;
    ОтопитПериод = 0;
    ТемперСмежного = 0;
    ПредДопусПриращВлажн = 0;
}

TLayer* TLayersB::Append(std::unique_ptr<TLayer> aLayer)
{
    // Replaces the coefficient of 1 that a copied layer brings, so that the whole list shares one
    // value. aLayer must not be null.
    aLayer->КоэфОднородн = m_коэфОднородн;
    m_items.push_back(std::move(aLayer));
    return m_items.back().get();
}

TLayer* TLayersB::ДобавитьНовыйСлой()
{
    auto слой = std::make_unique<TLayer>();
    слой->Наименование = QStringLiteral("Новый слой");
    // Both starting values lie above the substitution limits, so a new layer yields 50 / 0.01 /
    // 1000 = 5 before correction, without a warning.
    слой->Теплопроводность = 0.01f;
    слой->Толщина = 50;
    return Append(std::move(слой));
}

TLayer* TLayersB::ВставитьСлой(int aIndex)
{
    auto слой = std::make_unique<TLayer>();
    слой->Наименование = Format(QStringLiteral("новый слой %d"), {Count() + 1});
    слой->Теплопроводность = 0.01f;
    слой->Толщина = 50;
    // This method bypasses Append, so it has to set the shared coefficient itself.
    слой->КоэфОднородн = m_коэфОднородн;
    // The upper limit is the last existing index, so in a non-empty list the new layer lands
    // before the last one at the furthest: with three layers, index 5 becomes 2. The inner max
    // keeps the limit from falling below 0 in an empty list, which std::clamp requires.
    const int индекс = std::clamp(aIndex, 0, std::max(Count() - 1, 0));
    TLayer* result = слой.get();
    m_items.insert(m_items.begin() + индекс, std::move(слой));
    return result;
}

TLayer* TLayersB::Add(const TLayer& Value)
{
    return Append(std::make_unique<TLayer>(&Value));
}

TLayer* TLayersB::Add(const QString& aName, float aLamda, float aTols)
{
    auto слой = std::make_unique<TLayer>();
    слой->Наименование = aName;
    слой->Теплопроводность = aLamda;
    слой->Толщина = aTols;
    return Append(std::move(слой));
}

bool TLayersB::УдалитьСлой(const TLayer* aLayer)
{
    const int индекс = aLayer ? IndexOf(aLayer) : -1;
    if (индекс < 0)
        return false;
    // Destroys the layer, so aLayer and other pointers to it dangle afterwards.
    m_items.erase(m_items.begin() + индекс);
    return true;
}

void TLayersB::Assign(const TLayersB* Sourse)
{
    if (Sourse)
        Assign(*Sourse);
}

void TLayersB::Assign(const TLayersB& Sourse)
{
    // Copying a composition onto itself would empty its layer list before reading it.
    if (&Sourse == this)
        return;
    ТипПомещДляВлажн = Sourse.ТипПомещДляВлажн;
    ОтноситВлажнПомещ = Sourse.ОтноситВлажнПомещ;
    ТипЗданияСтр = Sourse.ТипЗданияСтр;
    ОгрДляКоэфNСтр = Sourse.ОгрДляКоэфNСтр;
    // Reading through the getters hands over resolved values instead of an empty name or zeros,
    // and stores them in the source as well.
    m_имяОграждения = Sourse.ИмяОграждения();
    m_алфаВнутр = Sourse.АлфаВнутр();
    m_алфаНар = Sourse.АлфаНар();
    ТемперВнутр = Sourse.ТемперВнутр;
    ТемперНар = Sourse.ТемперНар;
    ТемпОтопитПериод = Sourse.ТемпОтопитПериод;
    ОтопитПериод = Sourse.ОтопитПериод;
    ТемперСмежного = Sourse.ТемперСмежного;
    // Set before the copying loop, because Append stamps this coefficient on each copy.
    SetКоэфОднородн(Sourse.КоэфОднородн());
    m_items.clear();
    for (const auto& слой : Sourse.m_items)
        Add(*слой);
}

// ---- TLayrsResult ----------------------------------------------------------------

double TLayrsResult::ТермичСопротРасчётн() const
{
    return std::max(ТермСопротТребСанГиг, ТермСопротТребЭнергоЭф);
}

void TLayrsResult::Clear()
{
    *this = TLayrsResult();
}

void TLayrsResult::Assign(const TLayrsResult& aLayrsResult)
{
    *this = aLayrsResult;
}
