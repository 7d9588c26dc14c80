// The project and its floors as the calculations and passports read them.
#include <algorithm>
#include <any>
#include <utility>

#include "model/adapters.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "model/sections.h"
#include "platform/errors.h"
#include "platform/text_format.h"

// ---- TПроектZorvan ---------------------------------------------------------------

TПроектZorvan::TПроектZorvan(TZorvan* aZorvan)
    : fZorvan(aZorvan, aZorvan->Life())
{
}

// Ownership is shared: the pointer is taken by value and moved in. Passing null drops the stored
// results, and GetРезультаты then returns null.
void TПроектZorvan::SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты)
{
    fРезультаты = std::move(aРезультаты);
}

// The adapter supplies no name of its own. Callers get an empty string whatever the project
// contains.
QString TПроектZorvan::GetНаименование()
{
    return {};
}

std::shared_ptr<IРезультаты> TПроектZorvan::GetРезультаты()
{
    return fРезультаты;
}

// The any carries a raw pointer without ownership. A reader has to any_cast to exactly that
// pointer type, as сводкиКонструкций does with TOgragKonstr*; a cast to a base type would throw.
std::any TПроектZorvan::GetОбъект()
{
    return fZorvan.get();
}

int TПроектZorvan::GetКоличествоЭтажей()
{
    return fZorvan->Floors()->СписокCount();
}

std::shared_ptr<IЭтаж> TПроектZorvan::GetЭтаж(int aIndex)
{
    return fZorvan->GetEtaj(aIndex);
}

QString TПроектZorvan::GetFilePoject()
{
    return fZorvan->FilePoject;
}

double TПроектZorvan::GetВысотаДоВытяжнойШахтыМаксимальная()
{
    return fZorvan->ВысотаДоВытяжнойШахтыМаксимальная;
}

std::shared_ptr<IВсеКонструкции> TПроектZorvan::GetКонструкции()
{
    return fZorvan->Конструкции();
}

std::shared_ptr<IСекцияЗданияЛист> TПроектZorvan::GetСекцияЗданияЛист()
{
    return fZorvan->СекцияЗданияЛист()->GetInterface();
}

// Each section with the position (from 1) of the last floor that holds one of its
// rooms, floors below -1.5 m counted as positions but not looked into:
// "Секция 1 этажей  3; Секция 2 этажей  3; ".
QString TПроектZorvan::GetОписаниеСекций()
{
    // Entries stay in the order in which sections are first met while walking the floors, so the
    // text is not sorted by section number.
    std::vector<std::pair<QString, int>> sections; // number text, floor position
    // Counts from 0 here; the 1 is added only when the text is built.
    int position = 0;
    for (const auto& node : fZorvan->Floors()->Children()) {
        const TEtaj* floor = AsEtaj(node.get());
        // Nodes that are not floors are skipped before the counter moves, so they do not shift the
        // positions of the floors after them.
        if (!floor)
            continue;
        // The comparison is strict: at exactly -1.5 the rooms are ignored, yet the floor still
        // takes a position. A section whose rooms all lie at or below that level does not appear
        // in the result.
        if (floor->Otmetka() > -1.5) {
            for (const TPomeshenie* room : floor->Помещения()) {
                const QString number = QString::number(room->НомерСекции);
                auto it = std::find_if(
                    sections.begin(), sections.end(), [&number](const auto& entry) { return entry.first == number; });
                // A later floor overwrites the stored position. Positions only grow during the
                // walk, so the last write is the highest floor. With floors at -2.8, 0.0 and 3.0
                // and section 1 on all three, the value goes 1, then 2, and is printed as 3.
                if (it == sections.end())
                    sections.emplace_back(number, position);
                else
                    it->second = position;
            }
        }
        // Must run for low floors as well, so it stands outside the elevation test; moving it
        // inside would renumber every floor above a basement.
        ++position;
    }
    QString result;
    // The %3d pads the number to three characters, so 3 is printed with two leading spaces and 12
    // with one. Every entry ends with "; ", including the last.
    for (const auto& [number, floorPosition] : sections)
        result += zorvan::Format("Секция %s этажей%3d; ", {number, floorPosition + 1});
    return result;
}

// Runs the calculation without collecting the constructions it meets. РасчётРабочихПлощадейИСводки
// is the variant that also builds summaries.
void TПроектZorvan::РасчётРабочихПлощадейКонструкции()
{
    fZorvan->РасчётРабочихПлощадейКонструкции();
}

double TПроектZorvan::Округлить(double aValue)
{
    // The rounding function is chosen by the project and may be unset; in that case the value is
    // returned unchanged.
    const TMyTrunc rounding = fZorvan->Округлять;
    return rounding ? rounding(aValue) : aValue;
}

QString TПроектZorvan::GetОкрулятьСтрока()
{
    return fZorvan->FОкрулятьСтрока;
}

double TПроектZorvan::GetВысотаЗданияСтроительная()
{
    return fZorvan->ВысотаЗданияСтроительная();
}

bool TПроектZorvan::GetТиповойПроект()
{
    return fZorvan->ТиповойПроект;
}

double TПроектZorvan::GetОтметкаПола1этажа()
{
    return fZorvan->ОтметкаПола1этажа;
}

std::shared_ptr<IКлиматология> TПроектZorvan::GetКлиматология()
{
    return fZorvan->GetСlimatology();
}

int TПроектZorvan::GetНормыСтраны()
{
    return fZorvan->НормыСтраны;
}

// The project's ОбеспеченностьIndx picks which of the climate record's values is returned, so the
// result changes with that setting.
double TПроектZorvan::GetТемпХолоднПятидневки()
{
    return fZorvan->FullKlimData()->ТемператураВоздухаНаиболееХолоднойПятидневки(fZorvan->ОбеспеченностьIndx);
}

double TПроектZorvan::GetS_1m_pola()
{
    return fZorvan->S_1m_pola;
}

double TПроектZorvan::GetKVlianVstrPot()
{
    return fZorvan->KVlianVstrPot();
}

QString TПроектZorvan::GetFolderPoject()
{
    return fZorvan->FolderPoject;
}

// Shared builder behind the summary getters. A null output pointer means that list is not wanted
// and is not built. A null aВИспользовании takes all constructions of the project, while a
// non-null one restricts the summaries to the given constructions.
void TПроектZorvan::сводкиКонструкций(std::shared_ptr<IМодифКонструцияЛист>* aПоRo,
    std::shared_ptr<IМодифКонструцияЛист>* aПоИмени, const std::vector<TOgragKonstr*>* aВИспользовании)
{
    const std::shared_ptr<IВсеКонструкции> all
        = aВИспользовании ? fZorvan->Конструкции(*aВИспользовании) : fZorvan->Конструкции();
    // The sorter works on model objects, so each one is unwrapped from its interface. The any_cast
    // throws std::bad_any_cast if GetОбъект holds anything other than a TOgragKonstr*. These
    // pointers do not own the constructions.
    std::vector<TOgragKonstr*> konstrs;
    konstrs.reserve(static_cast<size_t>(all->GetКоличество()));
    for (int i = 0; i < all->GetКоличество(); ++i)
        konstrs.push_back(std::any_cast<TOgragKonstr*>(all->GetКонструкция(i)->GetОбъект()));

    // One sorted object serves both outputs, so asking for both lists gathers and sorts the
    // constructions once.
    const TСортКонструкцииЛист sorted(konstrs);
    if (aПоRo) {
        auto result = std::make_shared<TМодифКонструцияЛистIntf>();
        for (int i = 0; i < sorted.КоличествоRo(); ++i)
            result->Добавить(sorted.GetItems(i).GetInterface());
        *aПоRo = result;
    }
    // The order by name has its own count and accessor. КоличествоRo must not be used as the bound
    // here, since the two counts are obtained separately.
    if (aПоИмени) {
        auto result = std::make_shared<TМодифКонструцияЛистIntf>();
        for (int i = 0; i < sorted.КоличествоИмя(); ++i)
            result->Добавить(sorted.GetItemsИмя(i).GetInterface());
        *aПоИмени = result;
    }
}

std::shared_ptr<IМодифКонструцияЛист> TПроектZorvan::GetВсеКонстрСортПоRo()
{
    std::shared_ptr<IМодифКонструцияЛист> result;
    сводкиКонструкций(&result, nullptr);
    return result;
}

std::shared_ptr<IМодифКонструцияЛист> TПроектZorvan::GetВсеКонстрСортПоИмени()
{
    std::shared_ptr<IМодифКонструцияЛист> result;
    сводкиКонструкций(nullptr, &result);
    return result;
}

IПроект::TСводкиКонструкций TПроектZorvan::GetСводкиКонструкций()
{
    // Both lists come from a single pass, which costs less than calling the two separate getters
    // one after the other.
    TСводкиКонструкций result;
    сводкиКонструкций(&result.поRo, &result.поИмени);
    return result;
}

// The walk that sums the working areas meets every construction in use: the summaries
// are made from what it met instead of walking the building again.
IПроект::TСводкиКонструкций TПроектZorvan::РасчётРабочихПлощадейИСводки(bool aПоRo, bool aПоИмени)
{
    TСводкиКонструкций result;
    // The areas are calculated even when no summary is requested; both pointers in the result then
    // stay empty.
    if (!aПоRo && !aПоИмени) {
        fZorvan->РасчётРабочихПлощадейКонструкции();
        return result;
    }
    std::vector<TOgragKonstr*> inUse;
    // This call has to come before the summaries, because it fills inUse, which the next call
    // reads.
    fZorvan->РасчётРабочихПлощадейКонструкции(&inUse);
    // The address of inUse is passed even if the list is empty, so a building with no
    // constructions in use is not mistaken for a request for all constructions.
    сводкиКонструкций(aПоRo ? &result.поRo : nullptr, aПоИмени ? &result.поИмени : nullptr, &inUse);
    return result;
}

QString TПроектZorvan::GetАдресЗастройки()
{
    return fZorvan->АдресЗастройки;
}

// Distinct floor numbers whose first floor lies above -0.5 m.
int TПроектZorvan::GetКоличествоНадземныхЭтажей()
{
    int count = 0;
    // Several floors can share a number, and the list keeps each number from being considered
    // twice. Numbers 1, 2, 2 at 0.0, 3.0 and 3.3 give a count of 2.
    QStringList seen;
    for (const auto& node : fZorvan->Floors()->Children()) {
        const TEtaj* floor = AsEtaj(node.get());
        if (!floor)
            continue;
        const QString number = QString::number(floor->Number());
        if (seen.contains(number))
            continue;
        if (floor->Otmetka() > -0.5)
            ++count;
        // The number is recorded whether or not the floor was counted. If number 1 is first met at
        // -0.6 and again at 0.0, the second floor does not add to the count.
        seen << number;
    }
    return count;
}

double TПроектZorvan::GetСредняяТемпОтопитПериода()
{
    return fZorvan->FullKlimData()->ТемператураОтопитПериода(fZorvan->ТемператураОтопительПериодаIndx);
}

// Uses the same index as GetСредняяТемпОтопитПериода, so duration and mean temperature refer to
// the same choice of heating period.
int TПроектZorvan::GetПродолжитОтопитПериода()
{
    return fZorvan->FullKlimData()->ПродолжительностьПериода(fZorvan->ТемператураОтопительПериодаIndx);
}

double TПроектZorvan::GetСредняяТемпХолодПятиДневки()
{
    return GetТемпХолоднПятидневки();
}

// ---- TFloorIntf ------------------------------------------------------------------

TFloorIntf::TFloorIntf(TEtaj* AFloor)
    : TFloorIntf(AFloor, nullptr)
{
}

// Wraps one floor and collects its room interfaces in the floor's order. A null floor leaves the
// room list empty. The optional callback receives each room right after it is stored, so a caller
// can handle rooms without a second loop.
TFloorIntf::TFloorIntf(TEtaj* AFloor, const std::function<void(const std::shared_ptr<IПомещение>&)>& aКомнате)
{
    if (!AFloor)
        return;
    FFloor = TModelRef<TEtaj>(AFloor, AFloor->Life());
    for (TPomeshenie* room : AFloor->Помещения()) {
        // The list is filled only here, so a room added to the floor afterwards is not reachable
        // through GetПомещение.
        FRooms.push_back(room->GetInterface());
        if (aКомнате)
            aКомнате(FRooms.back());
    }
}

void TFloorIntf::SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты)
{
    fРезультаты = std::move(aРезультаты);
}

QString TFloorIntf::GetНаименование()
{
    return {};
}

std::shared_ptr<IРезультаты> TFloorIntf::GetРезультаты()
{
    return fРезультаты;
}

std::any TFloorIntf::GetОбъект()
{
    return FFloor.get();
}

int TFloorIntf::GetКоличествоПомещений()
{
    return static_cast<int>(FFloor->Помещения().size());
}

QString TFloorIntf::GetНомерЭтажа()
{
    return QString::number(FFloor->Number());
}

std::shared_ptr<IПомещение> TFloorIntf::GetПомещение(int aIndex)
{
    // Valid indexes run from 0 to the list size minus 1. Anything else throws, and for an empty
    // list that includes 0.
    if (aIndex < 0 || aIndex >= static_cast<int>(FRooms.size()))
        throw zorvan::ArgumentOutOfRange(QStringLiteral("Индекс за пределами списка (%1)").arg(aIndex));
    return FRooms[static_cast<size_t>(aIndex)];
}

double TFloorIntf::GetOtmetka()
{
    return FFloor->Otmetka();
}

QString TFloorIntf::GetComment()
{
    return FFloor->Comment;
}

double TFloorIntf::GetHeight()
{
    return FFloor->Height;
}

double TFloorIntf::ОбъёмЖилыхПомещ()
{
    return FFloor->ОбъёмЖилыхПомещ(0);
}

double TFloorIntf::ОбъёмОбществПомещ()
{
    return FFloor->ОбъёмОбществПомещ(0);
}

double TFloorIntf::ОбъёмЛЛУПомещ()
{
    return FFloor->ОбъёмЛЛУПомещ(0);
}

// Common path for the area methods below: each picks an aType and the floor does the work. Without
// a protocol the shared pointer is empty, so the floor receives a null pointer. The floor gets a
// raw pointer; the caller's shared pointer keeps the protocol alive during the call.
double TFloorIntf::расчет(TТипРасчета aType, const std::shared_ptr<IZorvanAddToProtocol>& aПротокол)
{
    return FFloor->Расчет(aType, aПротокол.get());
}

double TFloorIntf::ПлощадьПолаЖилыхПомещ()
{
    return расчет(TТипРасчета::трПлощадьПолЖилыхПомещ);
}

double TFloorIntf::ПлощадьПолаОбществПомещ()
{
    return расчет(TТипРасчета::трПлощадьПолОбществПомещ);
}

double TFloorIntf::ПлощадьПолаЛЛУ()
{
    return расчет(TТипРасчета::трПлощадьПолаЛЛУ);
}

double TFloorIntf::ПлощВходДверей(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return расчет(TТипРасчета::трПлощВходДверей, aПротокол);
}

double TFloorIntf::ПлощВитражей()
{
    return расчет(TТипРасчета::трПлощВитражей);
}

double TFloorIntf::ПлощПокрытий()
{
    return расчет(TТипРасчета::трПлощПокрытий);
}

double TFloorIntf::ПлощадьПерекрытияНадПодваломЭтажа(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return расчет(TТипРасчета::трПлощадьПерекрытияНадПодваломЭтажа, aПротокол);
}

double TFloorIntf::ПлощадьПерекрытияНадПроездамиЭтажа(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return расчет(TТипРасчета::трПлощадьПерекрытияНадПроездамиЭтажа, aПротокол);
}

double TFloorIntf::ПлощадьОкон(const QString& aОриент)
{
    return FFloor->ПлощадьОкон(aОриент);
}

// The result is optional, so callers must check that it holds a value before reading the areas.
std::optional<QHash<QString, double>> TFloorIntf::ПлощадиОконПоСторонам()
{
    return FFloor->ПлощадиОконПоСторонам();
}

double TFloorIntf::ОтапливПлощадьПомещений()
{
    return расчет(TТипРасчета::трОтапливПлощадьПомещений);
}

double TFloorIntf::ПлощадьПомещений()
{
    return расчет(TТипРасчета::трПлощадьПомещений);
}

double TFloorIntf::ПлощадьСтенЖилПом(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return расчет(TТипРасчета::трПлощадьСтенЖилПом, aПротокол);
}

double TFloorIntf::ПлощадьСтенЭтажа(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return расчет(TТипРасчета::трПлощадьСтенЭтажа, aПротокол);
}

double TFloorIntf::ПлощадьЭксплуатируемойКровли(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return расчет(TТипРасчета::трПлощадьЭксплуатируемойКровли, aПротокол);
}

double TFloorIntf::ПлощадьСовмещКровли(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return расчет(TТипРасчета::трПлощадьСовмещКровли, aПротокол);
}

double TFloorIntf::ПлощадьСтенЛЛУ(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return расчет(TТипРасчета::трПлощадьСтенЛЛУ, aПротокол);
}

double TFloorIntf::ПлощадьСтенОбществПом(std::shared_ptr<IZorvanAddToProtocol> aПротокол)
{
    return расчет(TТипРасчета::трПлощадьСтенОбществПом, aПротокол);
}

double TFloorIntf::ПлощЗенитнФонар()
{
    return расчет(TТипРасчета::трПлощЗенитнФонар);
}

// Writes to the model floor itself, not to a copy in the adapter, so GetHeight and other users of
// the same floor see the new value.
void TFloorIntf::SetHeight(double aValue)
{
    FFloor->Height = aValue;
}
