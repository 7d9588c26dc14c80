// Rooms, enclosures and constructions as the calculations read them, and the
// repeat-free list of the constructions in use.
#include <any>
#include <cmath>
#include <utility>

#include "model/adapters.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "platform/errors.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::ContainsText;
using zorvan::TrimText;

// ---- TZorvanRoomIntf -------------------------------------------------------------

TZorvanRoomIntf::TZorvanRoomIntf(TPomeshenie* ARoom)
    : FRoom(ARoom, ARoom->Life())
{
    // FWalls is a snapshot taken here, so index access works right after construction. Enclosures
    // added to the room later stay out of it until ОбновитьСписокОграждений runs again.
    ОбновитьСписокОграждений();
}

void TZorvanRoomIntf::SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты)
{
    fРезультаты = std::move(aРезультаты);
}

QString TZorvanRoomIntf::GetНаименование()
{
    return {};
}

std::shared_ptr<IРезультаты> TZorvanRoomIntf::GetРезультаты()
{
    return fРезультаты;
}

std::any TZorvanRoomIntf::GetОбъект()
{
    return FRoom.get();
}

int TZorvanRoomIntf::GetНомерСекции()
{
    return FRoom->НомерСекции;
}

TТипНазначениеПомещения TZorvanRoomIntf::GetТипНазначениеПомещения()
{
    return FRoom->ТипНазначениеПомещения();
}

double TZorvanRoomIntf::GetPoteriAdditional()
{
    return FRoom->PoteriAdditional;
}

double TZorvanRoomIntf::GetTeplopostAdditional()
{
    return FRoom->TeplopostAdditional;
}

double TZorvanRoomIntf::GetPloshPola()
{
    return FRoom->PloshPola;
}

bool TZorvanRoomIntf::GetРезервБулево()
{
    return true;
}

bool TZorvanRoomIntf::GetUchetTeplopostPola()
{
    return FRoom->UchetTeplopostPola;
}

std::shared_ptr<IЭтаж> TZorvanRoomIntf::GetЭтаж()
{
    // A room may stand on no floor; callers then get nullptr and have to check for it.
    TEtaj* floor = FRoom->Etaj;
    return floor ? floor->GetInterface() : nullptr;
}

double TZorvanRoomIntf::GetРезервЧисло()
{
    return 0;
}

std::shared_ptr<IОграждение> TZorvanRoomIntf::GetОграждение(int aIndex)
{
    // An index outside the list, negative or too large, gives nullptr instead of an exception,
    // unlike GetПроем, which throws on a negative one.
    if (aIndex < 0 || aIndex >= static_cast<int>(FWalls.size()))
        return nullptr;
    return FWalls[static_cast<size_t>(aIndex)];
}

double TZorvanRoomIntf::GetKPrit()
{
    return FRoom->KPrit;
}

double TZorvanRoomIntf::GetKVit()
{
    return FRoom->KVit;
}

QString TZorvanRoomIntf::GetName()
{
    return FRoom->name();
}

QString TZorvanRoomIntf::GetNomer()
{
    return FRoom->Nomer();
}

double TZorvanRoomIntf::GetDavl()
{
    return FRoom->Davl;
}

double TZorvanRoomIntf::GetTemper()
{
    return FRoom->Temper;
}

int TZorvanRoomIntf::GetРезервЦелое()
{
    return 0;
}

QString TZorvanRoomIntf::GetTypeName()
{
    return FRoom->TypeName();
}

double TZorvanRoomIntf::GetObNeKomVozd()
{
    return FRoom->ObNeKomVozd;
}

int TZorvanRoomIntf::GetКоличествоОграждений()
{
    return static_cast<int>(FWalls.size());
}

void TZorvanRoomIntf::SetЭтаж(std::shared_ptr<IЭтаж> aValue)
{
    FFloor = aValue;
}

// Built aside and swapped in, so a room that is gone leaves the list as it was.
void TZorvanRoomIntf::ОбновитьСписокОграждений()
{
    std::vector<std::shared_ptr<IОграждение>> walls;
    for (TOgragdenie* enclosure : FRoom->Ограждения()) {
        // The refresh also puts the change marks of each enclosure back to a default TИзменения.
        // Whoever needs GetИзменилось has to read it before this runs.
        enclosure->Изменилось = TИзменения();
        walls.push_back(enclosure->GetInterface());
    }
    FWalls.swap(walls);
    // The stored count is derived from FWalls, so it is worked out again as soon as the list is
    // replaced; the return value is not needed here.
    GetКоличествоНаружныхСтен();
}

// 1 for the first enclosure with an orientation, plus 1 for every later pair whose
// orientations differ: "С", "С", "В" gives 3. The calculation only asks for more than 1.
int TZorvanRoomIntf::GetКоличествоНаружныхСтен()
{
    // A null entry is read as an enclosure without orientation, so the loops below need no null
    // test of their own.
    const auto orientation
        = [](const std::shared_ptr<IОграждение>& aWall) { return aWall ? aWall->GetOrintir() : QString(); };
    int count = 0;
    for (size_t a = 0; a < FWalls.size(); ++a) {
        const QString own = orientation(FWalls[a]);
        // TrimText serves the blank test only, so an orientation made of spaces counts as none;
        // the comparison below takes the strings as written.
        if (TrimText(own).isEmpty())
            continue;
        // The first oriented enclosure brings the count to 1 and later ones add nothing by
        // themselves: three times "С" stays at 1.
        if (count == 0)
            count = 1;
        // Starting at a compares the enclosure with itself once, which adds nothing, and visits
        // each pair once. The result is not the number of distinct orientations: "С", "В", "Ю"
        // gives 1 + 2 + 1 = 4.
        for (size_t b = a; b < FWalls.size(); ++b) {
            const QString other = orientation(FWalls[b]);
            if (!TrimText(other).isEmpty() && other != own)
                ++count;
        }
    }
    FКоличествоНаружныхСтен = count;
    return count;
}

TВентилируемыйОбъём TZorvanRoomIntf::GetВентилируемыйОбъём()
{
    // The room's fields are read at the moment of the call, so the result follows edits to the
    // room without any refresh.
    return ВентилируемыйОбъём(
        FRoom->ObNeKomVozd, FRoom->KPrit, FRoom->EdPrit, FRoom->KVit, FRoom->EdVit, FRoom->PloshPola);
}

// ---- TZorvanFencingIntf ----------------------------------------------------------

TZorvanFencingIntf::TZorvanFencingIntf(TOgragdenie* aOgragdenie)
    : fOgragdenie(aOgragdenie, aOgragdenie->Life())
{
    // Takes the openings as a snapshot, as the room adapter does with its enclosures;
    // ОбновитьСписокПроемов has to be called again after openings are added or removed.
    ОбновитьСписокПроемов();
}

void TZorvanFencingIntf::SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты)
{
    fРезультаты = std::move(aРезультаты);
}

QString TZorvanFencingIntf::GetНаименование()
{
    return {};
}

std::shared_ptr<IРезультаты> TZorvanFencingIntf::GetРезультаты()
{
    return fРезультаты;
}

std::any TZorvanFencingIntf::GetОбъект()
{
    return fOgragdenie.get();
}

std::shared_ptr<IКонструкция> TZorvanFencingIntf::GetКонструкция()
{
    // An enclosure without a construction gives nullptr here, and the name tests and IsНаружное
    // below answer false for it.
    TOgragKonstr* konstr = fOgragdenie->OgragKonstr();
    return konstr ? konstr->GetInterface() : nullptr;
}

double TZorvanFencingIntf::GetPopKoef()
{
    return fOgragdenie->PopKoef;
}

int TZorvanFencingIntf::GetКоличествоПроемов()
{
    return static_cast<int>(FInnerWalls.size());
}

std::shared_ptr<IОграждение> TZorvanFencingIntf::GetПроем(int aIndex)
{
    // Only a negative index is treated as an error. With two openings, -1 throws while 2 returns
    // nullptr, so a caller can step upwards until it meets nullptr.
    if (aIndex < 0)
        throw zorvan::ArgumentOutOfRange(QStringLiteral("Индекс за пределами списка (%1)").arg(aIndex));
    if (aIndex >= static_cast<int>(FInnerWalls.size()))
        return nullptr;
    return FInnerWalls[static_cast<size_t>(aIndex)];
}

int TZorvanFencingIntf::GetnOgr()
{
    return fOgragdenie->nOgr();
}

QString TZorvanFencingIntf::GetOrintir()
{
    return fOgragdenie->Orintir();
}

double TZorvanFencingIntf::GetRazmerA()
{
    return fOgragdenie->RazmerA;
}

double TZorvanFencingIntf::GetRazmerB()
{
    return fOgragdenie->RazmerB;
}

std::shared_ptr<IПомещение> TZorvanFencingIntf::GetПомещение()
{
    TPomeshenie* room = fOgragdenie->Pomeshenie;
    return room ? room->GetInterface() : nullptr;
}

// Reads the marks from the model enclosure itself, so they are shared by everything that looks at
// that enclosure and are cleared when its room rebuilds its list.
TИзменения TZorvanFencingIntf::GetИзменилось()
{
    return fOgragdenie->Изменилось;
}

// External: the construction is over a passage ("ПРОЕЗД" in its name or comment) or
// called external in its comment ("НАР"), or else the enclosure has an orientation.
bool TZorvanFencingIntf::IsНаружное()
{
    TOgragdenie* enclosure = fOgragdenie.get();
    const TOgragKonstr* konstr = enclosure->OgragKonstr();
    // Without a construction the answer is false even when the enclosure has an orientation.
    if (!konstr)
        return false;
    // The text marks are tested before the orientation, so a construction with "НАР" in its
    // comment is external even if the orientation is blank. "НАР" is not looked for in the name,
    // where it would not have any effect.
    if (ContainsText(konstr->Name, QStringLiteral("ПРОЕЗД")) || ContainsText(konstr->Comment, QStringLiteral("ПРОЕЗД"))
        || ContainsText(konstr->Comment, QStringLiteral("НАР")))
        return true;
    return !TrimText(enclosure->Orintir()).isEmpty();
}

// Shared by the three kind tests below. It looks for a fragment of the construction's name, so a
// stem such as "ОСТЕК" covers "ОСТЕКЛЕНИЕ" too. aSub must be UTF-8, since it is decoded as such.
bool TZorvanFencingIntf::имяКонструкцииСодержит(const char* aSub)
{
    const TOgragKonstr* konstr = fOgragdenie->OgragKonstr();
    return konstr && ContainsText(konstr->Name, QString::fromUtf8(aSub));
}

// The kind is not stored anywhere but read from the name on each call, so renaming a construction
// can change the answer. The three tests are independent, and one name can satisfy more than one
// of them.
bool TZorvanFencingIntf::IsОстекление()
{
    return имяКонструкцииСодержит("ОСТЕК");
}

bool TZorvanFencingIntf::IsПерекрытие()
{
    return имяКонструкцииСодержит("ПЕРЕК");
}

bool TZorvanFencingIntf::IsПокрытие()
{
    return имяКонструкцииСодержит("ПОКР");
}

// This height is kept in the adapter and not in the model enclosure, so it lasts only as long as
// this adapter object.
double TZorvanFencingIntf::GetВысотаДоВытяжнШахтыСекции()
{
    return FВысотаДоВытяжнШахтыСекции;
}

void TZorvanFencingIntf::SetВысотаДоВытяжнШахтыСекции(double aValue)
{
    FВысотаДоВытяжнШахтыСекции = aValue;
}

void TZorvanFencingIntf::SetnOgr(int aValue)
{
    fOgragdenie->SetnOgr(aValue);
}

void TZorvanFencingIntf::SetOrintir(const QString& aValue)
{
    fOgragdenie->SetOrintir(aValue);
}

// Builds the new list aside and swaps it in, so an exception on the way leaves the old list whole.
// Unlike the room's refresh, it leaves the change marks of the openings alone.
void TZorvanFencingIntf::ОбновитьСписокПроемов()
{
    std::vector<std::shared_ptr<IОграждение>> openings;
    for (TOgragdenie* opening : fOgragdenie->Проемы())
        openings.push_back(opening->GetInterface());
    FInnerWalls.swap(openings);
}

void TZorvanFencingIntf::Зарезервировано()
{
}

// ---- TZorvanKonstrIntf -----------------------------------------------------------

TZorvanKonstrIntf::TZorvanKonstrIntf(TOgragKonstr* aOgragKonstr)
    : FOgragKonstr(aOgragKonstr, aOgragKonstr->Life())
{
}

// A construction adapter keeps no results: what is passed in is dropped, and GetРезультаты gives
// nullptr whatever was set before.
void TZorvanKonstrIntf::SetРезультаты(std::shared_ptr<IРезультаты>)
{
}

QString TZorvanKonstrIntf::GetНаименование()
{
    return {};
}

std::shared_ptr<IРезультаты> TZorvanKonstrIntf::GetРезультаты()
{
    return nullptr;
}

// УстановитьКоэфN unpacks this value as TOgragKonstr*. std::any_cast wants the exact type, so
// wrapping a const or a smart pointer here would make that method take the construction for one
// outside the model.
std::any TZorvanKonstrIntf::GetОбъект()
{
    return FOgragKonstr.get();
}

QString TZorvanKonstrIntf::GetComment()
{
    return FOgragKonstr->Comment;
}

QString TZorvanKonstrIntf::GetName()
{
    return FOgragKonstr->Name;
}

int TZorvanKonstrIntf::GetnOgr()
{
    return FOgragKonstr->nOgr;
}

double TZorvanKonstrIntf::GetRo()
{
    return FOgragKonstr->Ro();
}

double TZorvanKonstrIntf::GetRu()
{
    return FOgragKonstr->Ru;
}

double TZorvanKonstrIntf::GetTau()
{
    return FOgragKonstr->Tau;
}

double TZorvanKonstrIntf::GetK()
{
    return FOgragKonstr->K;
}

bool TZorvanKonstrIntf::GetИспользуется()
{
    return FOgragKonstr->Используется;
}

double TZorvanKonstrIntf::GetПлощадьРабочая()
{
    return FOgragKonstr->ПлощадьРабочая;
}

double TZorvanKonstrIntf::GetПлощадьФактическая()
{
    return FOgragKonstr->ПлощадьФактическая;
}

void TZorvanKonstrIntf::SetRo(double aValue)
{
    FOgragKonstr->SetRo(aValue);
}

void TZorvanKonstrIntf::SetПлощадьФактическая(double aValue)
{
    FOgragKonstr->ПлощадьФактическая = aValue;
}

void TZorvanKonstrIntf::SetПлощадьРабочая(double aValue)
{
    FOgragKonstr->ПлощадьРабочая = aValue;
}

void TZorvanKonstrIntf::SetПлощадьЛКиЛЛУ(double aValue)
{
    FOgragKonstr->ПлощадьЛКиЛЛУ = aValue;
}

double TZorvanKonstrIntf::GetRoНормир()
{
    return FOgragKonstr->RoНормир();
}

double TZorvanKonstrIntf::GetRoФакт()
{
    return FOgragKonstr->RoФакт;
}

// The two designations, for Ro and for A, live in the adapter, while the numbers they go with are
// read from the model construction.
QString TZorvanKonstrIntf::GetОбозначениеRo()
{
    return FОбозначениеRo;
}

QString TZorvanKonstrIntf::GetОбозначениеA()
{
    return FОбозначениеA;
}

void TZorvanKonstrIntf::SetRoНормир(double aValue)
{
    FOgragKonstr->SetRoНормир(aValue);
}

void TZorvanKonstrIntf::SetRoФакт(double aValue)
{
    FOgragKonstr->RoФакт = aValue;
}

void TZorvanKonstrIntf::SetОбозначениеRo(const QString& aValue)
{
    FОбозначениеRo = aValue;
}

void TZorvanKonstrIntf::SetОбозначениеA(const QString& aValue)
{
    FОбозначениеA = aValue;
}

double TZorvanKonstrIntf::GetNТехничПомещЛЛУ()
{
    return FOgragKonstr->NТехничПомещЛЛУ;
}

double TZorvanKonstrIntf::GetNПодвальнойЧасти()
{
    return FOgragKonstr->NПодвальнойЧасти;
}

double TZorvanKonstrIntf::GetNОсновнойЧастиЗдания()
{
    return FOgragKonstr->NОсновнойЧастиЗдания;
}

double TZorvanKonstrIntf::GetПлощадьОсновнойЧастиЗдания()
{
    return FOgragKonstr->ПлощадьОсновнойЧастиЗдания;
}

double TZorvanKonstrIntf::GetПлощадьТехничПомещЛЛУ()
{
    return FOgragKonstr->ПлощадьТехничПомещЛЛУ;
}

double TZorvanKonstrIntf::GetПлощадьЛКиЛЛУ()
{
    return FOgragKonstr->ПлощадьЛКиЛЛУ;
}

double TZorvanKonstrIntf::GetПлощадьПодвальнойЧасти()
{
    return FOgragKonstr->ПлощадьПодвальнойЧасти;
}

// Computes n * A / Ro for one part of the building and, when given a protocol, writes the line for
// it. With n = 1, A = 50 and Ro = 2.5 the result is 20. The three public variants below differ
// only in the n and area they pass and in the text.
double TZorvanKonstrIntf::nAdivRo(
    double aN, double aA, const char* aСтрока, const std::shared_ptr<IZorvanAddToProtocol>& aПротокол)
{
    const TOgragKonstr* konstr = FOgragKonstr.get();
    const double ro = konstr->Ro();
    // A near-zero Ro would blow up the quotient, and an area up to 0.1 is treated as absent; both
    // give 0 and leave no line in the protocol.
    if (ro <= 0.01 || aA <= 0.1)
        return 0;
    const double result = aA * aN / ro;
    // A small result is still returned and summed, just not reported: n = 1, A = 0.2, Ro = 4 gives
    // 0.05 without a line. The argument order must match the text, one %s for the name and then
    // four numbers: n, A, Ro and the result.
    if (aПротокол && result > 0.1)
        aПротокол->AddToProtocol(zorvan::Format(QString::fromUtf8(aСтрока), {konstr->Name, aN, aA, ro, result}));
    return result;
}

double TZorvanKonstrIntf::nAdivRoТехничПомещЛЛУ(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    // The part's own n and area go in as a pair, while Ro is common to all parts of the
    // construction. A null protocol is allowed and means a silent calculation.
    return nAdivRo(FOgragKonstr->NТехничПомещЛЛУ, FOgragKonstr->ПлощадьТехничПомещЛЛУ,
        "n*(Aф/Ro) Фрагмент теплозащ. оболочки %s в помещениях ЛЛУ: %2.2f * %2.2f / %2.2f = %2.2f", aПротокол);
}

double TZorvanKonstrIntf::nAdivRoПодвальнойЧасти(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return nAdivRo(FOgragKonstr->NПодвальнойЧасти, FOgragKonstr->ПлощадьПодвальнойЧасти,
        "n*(Aф/Ro) Фрагмент теплозащ. оболочки %s в подвальной части здания: %2.2f * %2.2f / %2.2f = %2.2f", aПротокол);
}

double TZorvanKonstrIntf::nAdivRoОсновнойЧасти(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return nAdivRo(FOgragKonstr->NОсновнойЧастиЗдания, FOgragKonstr->ПлощадьОсновнойЧастиЗдания,
        "n*(Aф/Ro) Фрагмент теплозащ. оболочки %s в основной части здания: %2.2f * %2.2f / %2.2f = %2.2f", aПротокол);
}

// True when the model places the construction outside the envelope. СуммаnAdivRo then leaves it
// out, and УстановитьКоэфN keeps its basement and technical-room coefficients at 0.
bool TZorvanKonstrIntf::GetВнутрение()
{
    return FOgragKonstr->ВнеОболочки();
}

void TZorvanKonstrIntf::SetNТехничПомещЛЛУ(double aValue)
{
    FOgragKonstr->NТехничПомещЛЛУ = aValue;
}

void TZorvanKonstrIntf::SetNПодвальнойЧасти(double aValue)
{
    FOgragKonstr->NПодвальнойЧасти = aValue;
}

void TZorvanKonstrIntf::SetNОсновнойЧастиЗдания(double aValue)
{
    FOgragKonstr->NОсновнойЧастиЗдания = aValue;
}

void TZorvanKonstrIntf::SetПлощадьОсновнойЧастиЗдания(double aValue)
{
    FOgragKonstr->ПлощадьОсновнойЧастиЗдания = aValue;
}

void TZorvanKonstrIntf::SetПлощадьТехничПомещЛЛУ(double aValue)
{
    FOgragKonstr->ПлощадьТехничПомещЛЛУ = aValue;
}

void TZorvanKonstrIntf::SetПлощадьПодвальнойЧасти(double aValue)
{
    FOgragKonstr->ПлощадьПодвальнойЧасти = aValue;
}

// ---- TВсеКонструкцииIntf ---------------------------------------------------------

void TВсеКонструкцииIntf::SetРезультаты(std::shared_ptr<IРезультаты>)
{
}

QString TВсеКонструкцииIntf::GetНаименование()
{
    return QStringLiteral("TВсеКонструкцииIntf - нет GetElementId");
}

std::shared_ptr<IРезультаты> TВсеКонструкцииIntf::GetРезультаты()
{
    return nullptr;
}

std::any TВсеКонструкцииIntf::GetОбъект()
{
    // The cast fixes the type held in the any: a pointer to a const vector, which the receiver has
    // to name exactly. It points at this object's own list, so it must not outlive the object, and
    // const keeps additions going through Добавить.
    return static_cast<const std::vector<std::shared_ptr<IКонструкция>>*>(&FЛистКонструкций);
}

int TВсеКонструкцииIntf::GetКоличество()
{
    return static_cast<int>(FЛистКонструкций.size());
}

std::shared_ptr<IКонструкция> TВсеКонструкцииIntf::GetКонструкция(int aIndex)
{
    // A bad index gives nullptr, not an exception.
    if (aIndex < 0 || aIndex >= GetКоличество())
        return nullptr;
    return FЛистКонструкций[static_cast<size_t>(aIndex)];
}

// Returns the position of the construction in the list: that of an equal one already there, or the
// new last place; -1 for null. When an equal one is found the list keeps the earlier object, so
// callers should go on with the one at the returned index.
int TВсеКонструкцииIntf::Добавить(std::shared_ptr<IКонструкция> aItem)
{
    if (!aItem)
        return -1;
    const QString name = zorvan::UpperCase(aItem->GetName());
    const double ro = aItem->GetRo();
    const double ru = aItem->GetRu();
    for (size_t i = 0; i < FЛистКонструкций.size(); ++i) {
        IКонструкция& listed = *FЛистКонструкций[i];
        // Equal means the same name regardless of case, with Ro and Ru each less than 0.01 apart.
        // The comparison is with the listed entry, not with those folded into it: after 3.200, a
        // Ro of 3.208 is folded in, but 3.216 becomes a new entry.
        if (zorvan::UpperCase(listed.GetName()) == name && std::fabs(listed.GetRo() - ro) < 0.01
            && std::fabs(listed.GetRu() - ru) < 0.01)
            return static_cast<int>(i);
    }
    // aItem is empty after the move, which is why its name, Ro and Ru were read beforehand.
    FЛистКонструкций.push_back(std::move(aItem));
    return GetКоличество() - 1;
}

// Uses the coefficients as they stand, so УстановитьКоэфN has to run first when the temperatures
// change. For one construction with Ro = 2, a main part of n = 1 and 100 in area and a basement of
// n = 0.6 and 20, the sum is 50 + 6 = 56.
double TВсеКонструкцииIntf::СуммаnAdivRo()
{
    double sum = 0;
    for (const auto& konstr : FЛистКонструкций) {
        if (konstr->GetВнутрение())
            continue;
        // Null protocols keep the summing silent, so asking for the total does not write the lines
        // of each construction again.
        sum += konstr->nAdivRoТехничПомещЛЛУ(nullptr) + konstr->nAdivRoПодвальнойЧасти(nullptr)
            + konstr->nAdivRoОсновнойЧасти(nullptr);
    }
    return sum;
}

// aT1..aT4 are the temperatures the passport passes in; with aT2 equal to aT4 the
// basement and technical-room coefficients stay 0 rather than divide by zero. The main
// part's n is what the model's enclosures say lies behind them (TКоэфNСуммы), 1 for a
// construction the model does not hold.
void TВсеКонструкцииIntf::УстановитьКоэфN(double aT1, double aT2, double aT3, double aT4)
{
    for (const auto& konstr : FЛистКонструкций) {
        // Both are cleared before the test below can skip the construction; otherwise values from
        // an earlier call with other temperatures would remain.
        konstr->SetNТехничПомещЛЛУ(0);
        konstr->SetNПодвальнойЧасти(0);
        const std::any object = konstr->GetОбъект();
        // The pointer form of any_cast gives nullptr on another type instead of throwing. It
        // points into object, so that local has to live until the next line is done.
        TOgragKonstr* const* model = std::any_cast<TOgragKonstr*>(&object);
        // Set ahead of the skip, so constructions outside the envelope get a main-part n as well.
        konstr->SetNОсновнойЧастиЗдания(model && *model ? (*model)->NСуммыОсновной.N(aT2, aT4) : 1);
        if (konstr->GetВнутрение() || zorvan::IsZero(aT2 - aT4))
            continue;
        // With aT1 = 5, aT2 = 20, aT3 = 16 and aT4 = -20 the technical rooms get 36 / 40 = 0.9 and
        // the basement 15 / 40 = 0.375.
        konstr->SetNТехничПомещЛЛУ((aT3 - aT4) / (aT2 - aT4));
        konstr->SetNПодвальнойЧасти((aT2 - aT1) / (aT2 - aT4));
    }
}
