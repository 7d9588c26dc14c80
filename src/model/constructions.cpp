/*
 * Turns the free-text names and remarks of building constructions into passport categories, weighs
 * their areas into a coefficient n, and keeps the catalogue that owns and numbers them.
 * Classification works by searching for word stems, so the order of the tests decides texts that
 * hold several stems. For the passport tables, Заполнить makes one item per construction, merges
 * equal items into two lists, then sorts and numbers each. The category and the areas of an item
 * come from the construction's working areas, so those must be set beforehand. SetRo zeroes a
 * construction's area totals, so resistances, floor zones included, have to be settled before
 * areas are summed.
 */
#include "model/constructions.h"

#include "layers/enclosure_heat_calc.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "model/adapters.h"
#include "platform/errors.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::ContainsText;

namespace {

// Equal within a relative tolerance, so a resistance read back from a file still
// counts as the same value.
bool sameValue(double a, double b)
{
    // Two zeros are equal because the test then reads 0 <= 0, which a strict < would reject; zero
    // and a nonzero value do not match.
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// The passport category of a construction text; aЛЛУ says that the construction
// is used in stair and lift nodes. A text that fits no category gives an empty text.
QString категорияТекста(const QString& aText, bool aЛЛУ)
{
    const auto has = [&aText](const char* sub) { return ContainsText(aText, QString::fromUtf8(sub)); };
    // A door with neither stem goes on to the later tests, so "Балконная дверь" reaches the window
    // category through БАЛКОН.
    if ((has("ВХОД") || has("НАР")) && has("ДВЕР"))
        return QStringLiteral("входных дверей");
    if (has("ВОРОТ"))
        return QStringLiteral("входных дверей");
    // ПОКР wins even beside ЧЕРД, while a КРОВЛ text that mentions an attic is left for the attic
    // test below.
    if (has("ПОКР") || (has("КРОВЛ") && !has("ЧЕРД")))
        return QStringLiteral("покрытий");
    // A join of wall panels or of a slab with the wall is a linear part of the walls.
    if (has("СТЫК"))
        return QStringLiteral("стен наружных");
    if (has("ФОНАР") || has("ЗЕНИТ"))
        return QStringLiteral("фонарей");
    // Walls are held back from the floor, attic and plinth tests, which would otherwise claim them
    // by their place: "Стена чердака наружная" passes those tests and ends as "стен наружных".
    const bool стена = has("СТЕН");
    // A floor over a basement, an underground or a passage is the slab it stands on.
    if (!стена && has("ПОЛ ") && !has("ГРУНТ")) {
        if (has("ПОДВ") || has("ПОДПОЛ") || has("ТЕХПОД"))
            return QStringLiteral("перекрытий над техническими подпольями");
        if (has("ПРОЕЗД") || has("ЭРКЕР"))
            return QStringLiteral("перекрытий над проездами или под эркерами");
    }
    // Windows and doors of an attic are let through to their own categories further down.
    if (has("ЧЕРД") && !стена && !has("ОКН") && !has("ДВЕР")) {
        if (has("ТЕПЛ"))
            return QStringLiteral("перекрытий теплых чердаков");
        return QStringLiteral("чердачных перекрытий");
    }
    // A slab that names neither a space below nor a passage gets the bare "перекрытий", which
    // КатегорияИзвестна does not count as a known category.
    if (has("ПЕРЕК") || (has("ЦОКОЛЬН") && !стена)) {
        if (has("ТЕХ") || has("ПОДПОЛ") || has("ПОДВ") || has("ЦОКОЛЬН"))
            return QStringLiteral("перекрытий над техническими подпольями");
        if (has("ПРОЕЗД") || has("ЭРКЕР"))
            return QStringLiteral("перекрытий над проездами или под эркерами");
        return QStringLiteral("перекрытий");
    }
    if ((has("ОКН") || has("ОКОН") || has("ОСТЕК") || has("БАЛКОН")) && !aЛЛУ)
        return QStringLiteral("окон и балконных дверей");
    // БАЛКОН by itself does not lead here; in a stair and lift node the text must also name a
    // window or glazing.
    if ((has("ОКН") || has("ОКОН") || has("ОСТЕК")) && aЛЛУ)
        return QStringLiteral("окон лестнично-лифтовых узлов");
    if (стена && has("НАР"))
        return QStringLiteral("стен наружных");
    if (стена && has("ВНУТР"))
        return QStringLiteral("стен внутренних");
    // A basement's or plinth's wall above the ground faces the outdoor air.
    if (стена && (has("ПОДВАЛ") || has("ЦОКОЛ")))
        return QStringLiteral("стен наружных");
    // Reached only by texts without a window or glazing stem when outside stair and lift nodes, so
    // "Витражное остекление" is already filed under windows there.
    if (has("ВИТРАЖ"))
        return QStringLiteral("витражей");
    if (has("ЗОНА") || has("ГРУНТ"))
        return QStringLiteral("пола по грунту");
    // The empty text is the signal on which категория moves from the remark to the name, and from
    // the name to the plain label.
    return QString();
}

// The category of a construction: its remark's when the remark names one, else its
// name's; a construction that names none keeps its remark (or name) as the label.
QString категория(const QString& aName, const QString& aComment, bool aЛЛУ)
{
    if (QString byRemark = категорияТекста(aComment, aЛЛУ); !byRemark.isEmpty())
        return byRemark;
    if (QString byName = категорияТекста(aName, aЛЛУ); !byName.isEmpty())
        return byName;
    return aComment.isEmpty() ? aName : aComment;
}

using TСортКонструкция = TСортКонструкцииЛист::TСортКонструкция;

// The text that decides whether two items are one group: the comment, or the
// name when there is no comment; letter case counts.
const QString& текстГруппы(const TСортКонструкция& aItem)
{
    // Returns a reference into aItem, so the result may be used only while that item exists.
    return aItem.Коментарий.isEmpty() ? aItem.Наименование : aItem.Коментарий;
}

// Merges aItem into the first item that aSame accepts, or appends it. Only the two areas are added
// up: name, resistances and remark stay those of the first member, so areas of 30 and 20 give one
// item of 50 with the first one's Ro.
void сгруппировать(std::vector<TСортКонструкция>& aList, const TСортКонструкция& aItem,
    const std::function<bool(const TСортКонструкция&, const TСортКонструкция&)>& aSame)
{
    for (TСортКонструкция& existing : aList) {
        if (aSame(existing, aItem)) {
            existing.ПлощадьРабочая += aItem.ПлощадьРабочая;
            existing.ПлощадьЛЛУ += aItem.ПлощадьЛЛУ;
            return;
        }
    }
    aList.push_back(aItem);
}

// The stable sort keeps items of one category in order of first use, so the numbers given
// afterwards follow that order too.
void упорядочить(std::vector<TСортКонструкция>& aList)
{
    std::stable_sort(aList.begin(), aList.end(), [](const TСортКонструкция& a, const TСортКонструкция& b) {
        return zorvan::UpperCase(a.Наименование) < zorvan::UpperCase(b.Наименование);
    });
}

// Designations by kind, each kind counted on its own: ок1, ст1, дв1, цок1. An item
// without a name keeps its designation; one of no kind gets none.
void пронумеровать(std::vector<TСортКонструкция>& aList)
{
    int окна = 0, стены = 0, двери = 0, цоколи = 0;
    for (TСортКонструкция& item : aList) {
        const QString& name = item.Наименование;
        if (name.isEmpty())
            continue;
        // Windows must be tested before doors, because the category "окон и балконных дверей"
        // holds both stems. КРЫТ catches "покрытий" and the "перекрытий" categories alike, so they
        // share the цок count, while "витражей" or "пола по грунту" matches nothing and is
        // cleared.
        if (zorvan::ContainsAnyText(name, {"ОКН", "ОКОН"}))
            item.Обозначение = zorvan::Format("ок%d", {++окна});
        else if (ContainsText(name, QStringLiteral("СТЕН")))
            item.Обозначение = zorvan::Format("ст%d", {++стены});
        else if (ContainsText(name, QStringLiteral("ДВЕР")))
            item.Обозначение = zorvan::Format("дв%d", {++двери});
        else if (zorvan::ContainsAnyText(name, {"ЦОК", "КРЫТ", "КРОВ"}))
            item.Обозначение = zorvan::Format("цок%d", {++цоколи});
        else
            item.Обозначение.clear();
    }
}

} // namespace

// The layer object exists from the start, which RoНормир and Assign rely on when they dereference
// m_layers without a check.
TOgragKonstr::TOgragKonstr()
    : m_layers(std::make_unique<TLayersB>())
{
}

TOgragKonstr::~TOgragKonstr() = default;

// The totals are dropped even when aValue equals the present resistance, so a call after the areas
// were summed means summing them again before GetAiRo.
void TOgragKonstr::SetRo(double aValue)
{
    m_ro = aValue;
    enOgrItog.SummS_poln = 0;
    enOgrItog.SummS_ch = 0;
}

double TOgragKonstr::RoНормир()
{
    // Without layers there is nothing to calculate from, so the construction's own Ro is returned
    // and the stored normative value is neither read nor changed.
    if (m_layers->Count() == 0)
        return m_ro;
    const double normative = TТеплоРасчетОграждения::ПосчитатьНормирСопротив(*m_layers);
    // A result of 0.01 or less counts as no result: the value from an earlier call or from
    // SetRoНормир stays and is returned.
    if (normative > 0.01)
        m_roНормир = normative;
    return m_roНормир;
}

TOgragKonstr::TТипКонстр TOgragKonstr::ТипКонструкции() const
{
    // Enclosure stems go first, so a name holding both СТЕН and ВОРОТ is an enclosure. A name that
    // fits neither list, an empty one included, is taken as an opening; кнстНеопределено is not
    // returned.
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

namespace {

// Whether a text names a slab the norm keeps in the envelope; nullopt when the text
// names no kind of construction at all.
std::optional<bool> оболочкаПоТексту(const QString& aText)
{
    if (zorvan::TrimText(aText).isEmpty())
        return std::nullopt;
    // Walls and openings are ruled out before the place is looked at, so "Стена подвала" gives
    // false although it holds ПОДВ.
    if (zorvan::ContainsAnyText(aText, {"СТЕН", "ОКН", "ОКОН", "ДВЕР", "ВОРОТ", "ОСТЕК", "ВИТР", "ФОНАР", "ЗЕНИТ"}))
        return false;
    // Has to precede the next list, since ПОДПОЛ contains ПОЛ and "Перекрытие над подвалом"
    // contains ПЕРЕК; both would give false there.
    if (zorvan::ContainsAnyText(aText, {"ЧЕРД", "ПОДВ", "ПОДПОЛ", "ТЕХПОД", "ЦОКОЛЬН"}))
        return true;
    if (zorvan::ContainsAnyText(aText, {"ПЕРЕК", "ПОКР", "КРОВ", "ПОЛ", "ЗОНА", "ПРОЕЗД", "ЭРКЕР"}))
        return false;
    return std::nullopt;
}

} // namespace

bool TOgragKonstr::ОболочкаПоВиду(const QString& aName, const QString& aComment)
{
    // The condition tests whether the remark gave an answer, not whether the answer is true. A
    // remark "Стена" therefore settles the matter as false even if the name is "Чердачное
    // перекрытие".
    if (const std::optional<bool> byRemark = оболочкаПоТексту(aComment))
        return *byRemark;
    return оболочкаПоТексту(aName).value_or(false);
}

QString TOgragKonstr::КатегорияПаспорта() const
{
    // Windows are those of the stair and lift nodes only when every one of them is there.
    const bool вЛЛУ = ПлощадьЛКиЛЛУ > 0 && ПлощадьЛКиЛЛУ >= ПлощадьРабочая - 1e-9;
    // With 12 of 12 m² in stair and lift nodes a window gets their category; with 8 of 12 it stays
    // an ordinary window. The 1e-9 margin absorbs rounding in the summed areas, and a zero node
    // area, as before any walk, counts as ordinary.
    return категория(Name, Comment, вЛЛУ);
}

bool TOgragKonstr::КатегорияИзвестна(const QString& aКатегория)
{
    // A slab of no further kind ("перекрытий") has no line of the passport's areas.
    static const QStringList kKinds
        = {QStringLiteral("входных дверей"), QStringLiteral("покрытий"), QStringLiteral("перекрытий теплых чердаков"),
            QStringLiteral("чердачных перекрытий"), QStringLiteral("перекрытий над техническими подпольями"),
            QStringLiteral("перекрытий над проездами или под эркерами"), QStringLiteral("окон и балконных дверей"),
            QStringLiteral("окон лестнично-лифтовых узлов"), QStringLiteral("стен наружных"),
            QStringLiteral("стен внутренних"), QStringLiteral("витражей"), QStringLiteral("фонарей"),
            QStringLiteral("пола по грунту")};
    // The match is exact, so these texts must stay identical to those категорияТекста returns; a
    // new category has to be added in both places.
    return kKinds.contains(aКатегория);
}

bool TOgragKonstr::ОболочкаПоВиду() const
{
    return ОболочкаПоВиду(Name, Comment);
}

void TКоэфNСуммы::Добавить(double aPopKoef, double aA)
{
    // The coefficient is kept in single precision; what was typed is its shortest form.
    const float p = static_cast<float>(aPopKoef);
    площадь += aA;
    // For example, 10 m² with 0.4 adds 4 to nA, while 5 m² with 16 is read as facing 16 degrees
    // and adds 5 to площадьТ and 80 to At.
    if (p < 0 || p > 1) {
        площадьТ += aA;
        At += aA * zorvan::ShortestAsDouble(p);
    } else {
        nA += aA * (p == 0 ? 1.0 : zorvan::ShortestAsDouble(p));
    }
}

// Since only plain sums are kept, merging two parts gives the same as adding their areas one by
// one, apart from rounding.
void TКоэфNСуммы::Добавить(const TКоэфNСуммы& aOther)
{
    площадь += aOther.площадь;
    nA += aOther.nA;
    площадьТ += aOther.площадьТ;
    At += aOther.At;
}

double TКоэфNСуммы::N(double aTв, double aTн) const
{
    if (!(площадь > 0))
        return 1;
    // A local copy, so that the temperature share added below does not enter the stored sum and
    // repeated calls with other temperatures stay independent.
    double nA = this->nA;
    // With nA 4 over 10 m², 5 m² at 16 degrees, aTв 20 and aTн -20, the share is (20·5 − 80)/40 =
    // 0.5, and n is 4.5/15 = 0.3. The difference check keeps equal temperatures from dividing by
    // zero.
    if (площадьТ > 0 && std::fabs(aTв - aTн) > 1e-9)
        nA += std::max(0.0, (aTв * площадьТ - At) / (aTв - aTн));
    else
        nA += площадьТ; // no temperatures to compare: as outdoors
    return nA / площадь;
}

double TКоэфNСуммы::ТемператураЗаПлощадями(double aTв, double aTот) const
{
    if (!(площадь > 0))
        return 0;
    // Areas with a typed n enter as area·aTв less nA times the temperature difference. For 10 m²
    // with nA 4, 5 m² at 16 degrees, aTв 20 and aTот -20 this is (80 + 200 − 160)/15 = 8, and (20
    // − 8)/40 gives back n = 0.3.
    return (At + (площадь - площадьТ) * aTв - nA * (aTв - aTот)) / площадь;
}

void TOgragKonstr::Assign(const TOgragKonstr& aSource)
{
    // The number is not copied, because it identifies one catalogue entry; -1 makes AddOgr draw a
    // new one.
    nOgr = -1;
    Name = aSource.Name;
    // Going through SetRo also zeroes the target's area totals, which belonged to its former
    // resistance. The working areas, RoФакт and the stored normative resistance are not touched by
    // this method.
    SetRo(aSource.m_ro);
    Ru = aSource.Ru;
    Dlina = aSource.Dlina;
    Visota = aSource.Visota;
    Comment = aSource.Comment;
    Tau = aSource.Tau;
    K = aSource.K;
    Vpr = aSource.Vpr;
    // Copies into the existing layer object instead of replacing it, so a pointer obtained from
    // FLayers stays valid.
    m_layers->Assign(*aSource.m_layers);
}

std::shared_ptr<IКонструкция> TOgragKonstr::GetInterface()
{
    // The adapter is given a bare pointer to this construction. Storing the new one releases the
    // construction's hold on the previous adapter, which then lives on only while someone else
    // holds it.
    m_adapter = std::make_shared<TZorvanKonstrIntf>(this);
    return m_adapter;
}

void TOgragKonstr::GetAiRo()
{
    // With a zero area or a zero resistance the earlier AiRo is kept, which also avoids dividing
    // by zero; an area of 30 with Ro 2.5 gives 12.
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
    // A preset number is kept if it is free, and NOgrCount does not move for it.
    if (aObj->nOgr == -1)
        aObj->nOgr = NOgrCount++;
    // The counter can therefore run into a number already present. With NOgrCount 3 and number 3
    // taken, a new object draws 3, then 4, and the counter ends at 5. A preset number that is
    // taken is replaced too, so callers should read nOgr from the result.
    while (SeekOgrN(aObj->nOgr))
        aObj->nOgr = NOgrCount++;
    // The catalogue owns the object from here on; the returned pointer survives growth of the
    // list, which moves only the owning pointers, and ends with Remove or Clear.
    TOgragKonstr* result = aObj.get();
    // The text is made once the number is final; a later change of nOgr would not reach it.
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
        // The tolerance is absolute and _Name need only be a part of the construction's name, so
        // several entries may fit; the first in catalogue order is returned.
        if (std::fabs(konstr.Ro() - _Ro) < 0.01 && std::fabs(konstr.Ru - _Ru) < 0.01
            && ContainsText(konstr.Name, _Name))
            return entry.second.get();
    }
    return nullptr;
}

void TAllOgragKonstr::Clear()
{
    // Removing from the back one at a time fixes the order of destruction, which
    // std::vector::clear does not promise.
    while (!m_entries.empty())
        m_entries.pop_back();
}

bool TAllOgragKonstr::Remove(const TOgragKonstr* aObj)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // Only the address is compared. After a true result aObj points to a destroyed object, and
        // the entries behind it have moved down by one index.
        if (it->second.get() == aObj) {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

// ---- TМодифКонструция ------------------------------------------------------------

void TМодифКонструция::Assign(const TМодифКонструция& aSource)
{
    Ro = aSource.Ro;
    Ru = aSource.Ru;
    RoФакт = aSource.RoФакт;
    RoНормир = aSource.RoНормир;
    Коментарий = aSource.Коментарий;
    Наименование = aSource.Наименование;
    ПлощадьРабочая = aSource.ПлощадьРабочая;
    Обозначение = aSource.Обозначение;
}

std::shared_ptr<IМодифКонструция> TМодифКонструция::GetInterface() const
{
    return std::make_shared<TМодифКонструцияIntf>(*this);
}

double TСортКонструкцииЛист::TСортКонструкция::ПлощадьНеЛЛУ() const
{
    // Without a working area the result is 0, so a lone stair and lift area cannot turn it
    // negative; 50 with 12 in the nodes gives 38.
    return ПлощадьРабочая > 0 ? ПлощадьРабочая - ПлощадьЛЛУ : 0;
}

bool TСортКонструкцииЛист::TСортКонструкция::ЭтоОкно() const
{
    // Both texts are searched, because Наименование may hold a category while Коментарий keeps the
    // construction's own remark.
    return zorvan::ContainsAnyText(Наименование, {"ОКН", "ОКОН", "ОСТЕК"})
        || zorvan::ContainsAnyText(Коментарий, {"ОКН", "ОСТЕК"});
}

void TСортКонструкцииЛист::TСортКонструкция::Assign(const TМодифКонструция& aSource)
{
    TМодифКонструция::Assign(aSource);
    // The pointer form of dynamic_cast gives null for a source of another type, and ПлощадьЛЛУ
    // then keeps its present value.
    if (const auto* source = dynamic_cast<const TСортКонструкция*>(&aSource))
        ПлощадьЛЛУ = source->ПлощадьЛЛУ;
}

// ---- TСортКонструкцииЛист ------------------------------------------------------

TСортКонструкцииЛист::TСортКонструкцииЛист(const std::vector<TOgragKonstr*>& aКонструкции)
{
    Заполнить(aКонструкции);
}

// The parameter is not const because RoНормир may store a freshly calculated value in the
// construction.
TСортКонструкцииЛист::TСортКонструкция TСортКонструкцииЛист::ЭлементКонструкции(TOgragKonstr& aKonstr)
{
    TСортКонструкция item;
    item.Коментарий = aKonstr.Comment;
    item.Наименование = aKonstr.КатегорияПаспорта();
    item.Ro = aKonstr.Ro();
    item.Ru = aKonstr.Ru;
    item.RoНормир = aKonstr.RoНормир();
    item.RoФакт = aKonstr.RoФакт;
    item.ПлощадьРабочая = aKonstr.ПлощадьРабочая;
    item.ПлощадьЛЛУ = aKonstr.ПлощадьЛКиЛЛУ;
    return item;
}

void TСортКонструкцииЛист::Заполнить(const std::vector<TOgragKonstr*>& aКонструкции)
{
    m_листRo.clear();
    m_листИмя.clear();
    // The finer rule of the two: walls with one remark but Ro 3.2 and 3.5 and areas 30 and 20 stay
    // two lines here, while the rule by text alone joins them into one line of 50 showing Ro 3.2.
    const auto sameRo = [](const TСортКонструкция& a, const TСортКонструкция& b) {
        return текстГруппы(a) == текстГруппы(b) && sameValue(a.Ro, b.Ro) && sameValue(a.Ru, b.Ru);
    };
    const auto sameИмя
        = [](const TСортКонструкция& a, const TСортКонструкция& b) { return текстГруппы(a) == текстГруппы(b); };
    for (TOgragKonstr* konstr : aКонструкции) {
        if (!konstr || konstr->ВнеОболочки())
            continue;
        const TСортКонструкция item = ЭлементКонструкции(*konstr);
        // Both lists take the same item, so their areas add up to the same totals however
        // differently they are grouped.
        сгруппировать(m_листRo, item, sameRo);
        сгруппировать(m_листИмя, item, sameИмя);
    }
    // Numbering follows sorting so that designations rise down the finished table; each list
    // counts from 1, so ст2 in one need not be ст2 in the other.
    for (auto* list : {&m_листRo, &m_листИмя}) {
        упорядочить(*list);
        пронумеровать(*list);
    }
}

const TСортКонструкцииЛист::TСортКонструкция& TСортКонструкцииЛист::GetItems(int Index) const
{
    // The check comes before the cast, which would turn a negative index into a huge one. The
    // returned reference holds until the list is filled again.
    if (Index < 0 || Index >= КоличествоRo())
        throw zorvan::Exception(QStringLiteral("TСортКонструкцииЛист.ЛистRo: Не верный индекс."));
    return m_листRo[static_cast<size_t>(Index)];
}

const TСортКонструкцииЛист::TСортКонструкция& TСортКонструкцииЛист::GetItemsИмя(int Index) const
{
    if (Index < 0 || Index >= КоличествоИмя())
        throw zorvan::Exception(QStringLiteral("TСортКонструкцииЛист.ЛистИмя: Не верный индекс."));
    return m_листИмя[static_cast<size_t>(Index)];
}

namespace {

// The zone resistance of the heating norms for a floor on the ground that a
// construction of this name gets; nothing for a name without a zone. With several
// zones the last one wins.
std::optional<double> floorZoneResistance(const QString& aName)
{
    std::optional<double> found;
    // The loop has no early exit, which is what lets the last zone win. Index 0 stands for "ЗОНА
    // 1", so a name with "ЗОНА 2" gets 4.3.
    for (std::size_t zone = 0; zone < kFloorZoneResistance.size(); ++zone)
        if (zorvan::ContainsText(aName, QStringLiteral("ЗОНА %1").arg(zone + 1)))
            found = kFloorZoneResistance[zone];
    return found;
}

} // namespace

void TAllOgragKonstr::ApplyFloorZoneResistances()
{
    for (const auto& entry : m_entries) {
        TOgragKonstr* konstr = entry.second.get();
        if (!konstr)
            continue;
        // SetRo also zeroes the area totals of each zone construction, even one that already has
        // the right resistance, so this belongs before the areas are summed.
        if (const std::optional<double> ro = floorZoneResistance(konstr->Name))
            konstr->SetRo(*ro);
    }
}

bool TAllOgragKonstr::FloorZoneResistancesDiffer() const
{
    for (const auto& entry : m_entries) {
        const TOgragKonstr* konstr = entry.second.get();
        if (!konstr)
            continue;
        // An exact comparison is enough, since ApplyFloorZoneResistances stores these same
        // constants unchanged; right after it this method returns false.
        if (const std::optional<double> ro = floorZoneResistance(konstr->Name); ro && *ro != konstr->Ro())
            return true;
    }
    return false;
}
