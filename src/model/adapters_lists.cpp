// Building sections, construction summaries for the passport and the collector of
// the passport's check of values already entered.
#include <utility>

#include "model/adapters.h"
#include "model/sections.h"
#include "platform/errors.h"
#include "platform/text_format.h"

// ---- TСекцияЗданияImpl -------------------------------------------------------------

TСекцияЗданияImpl::TСекцияЗданияImpl(TСекцияЗдания* aСекцияЗдания)
    : FСекцияЗдания(aСекцияЗдания, aСекцияЗдания->Life())
{
}

// Changes the number in the model section. TСекцияЗданияЛистImpl::GetСекцияПоНомеру compares live
// numbers, so later lookups through this object use the new one.
void TСекцияЗданияImpl::SetНомер(int aValue)
{
    FСекцияЗдания->Номер = aValue;
}

// Like the setters after it, stores the value as given, with no range check, and recalculates
// nothing here.
void TСекцияЗданияImpl::SetВысота(double aValue)
{
    FСекцияЗдания->Высота = aValue;
}

void TСекцияЗданияImpl::SetПримечание(const QString& aValue)
{
    FСекцияЗдания->Примечание = aValue;
}

// Window area, door area and the two mean air permeability values form a set that is repeated for
// the suffixes ЛЛУ, Общ and ЖилвЛК. Each setter touches one field, so a caller filling a set has
// to make all four calls.
void TСекцияЗданияImpl::SetПлощадьОконЛЛУ(double aValue)
{
    FСекцияЗдания->ПлощадьОконЛЛУ = aValue;
}

void TСекцияЗданияImpl::SetПлощадьДверейЛЛУ(double aValue)
{
    FСекцияЗдания->ПлощадьДверейЛЛУ = aValue;
}

void TСекцияЗданияImpl::SetСреднВоздухПроницДверЛЛУ(double aValue)
{
    FСекцияЗдания->СреднВоздухПроницДверЛЛУ = aValue;
}

void TСекцияЗданияImpl::SetСреднВоздухПроницОконЛЛУ(double aValue)
{
    FСекцияЗдания->СреднВоздухПроницОконЛЛУ = aValue;
}

void TСекцияЗданияImpl::SetПлощадьОконОбщ(double aValue)
{
    FСекцияЗдания->ПлощадьОконОбщ = aValue;
}

void TСекцияЗданияImpl::SetПлощадьДверейОбщ(double aValue)
{
    FСекцияЗдания->ПлощадьДверейОбщ = aValue;
}

void TСекцияЗданияImpl::SetСреднВоздухПроницДверОбщ(double aValue)
{
    FСекцияЗдания->СреднВоздухПроницДверОбщ = aValue;
}

void TСекцияЗданияImpl::SetСреднВоздухПроницОконОбщ(double aValue)
{
    FСекцияЗдания->СреднВоздухПроницОконОбщ = aValue;
}

void TСекцияЗданияImpl::SetПлощадьОконЖилвЛК(double aValue)
{
    FСекцияЗдания->ПлощадьОконЖилвЛК = aValue;
}

void TСекцияЗданияImpl::SetПлощадьДверейЖилвЛК(double aValue)
{
    FСекцияЗдания->ПлощадьДверейЖилвЛК = aValue;
}

void TСекцияЗданияImpl::SetСреднВоздухПроницДверЖилвЛК(double aValue)
{
    FСекцияЗдания->СреднВоздухПроницДверЖилвЛК = aValue;
}

void TСекцияЗданияImpl::SetСреднВоздухПроницОконЖилвЛК(double aValue)
{
    FСекцияЗдания->СреднВоздухПроницОконЖилвЛК = aValue;
}

// Pressure differences are kept separately for doors and windows. Setting one does not alter the
// other, nor the areas and permeabilities of the same group.
void TСекцияЗданияImpl::SetРазностьДавленийДвериЛЛУ(double aValue)
{
    FСекцияЗдания->РазностьДавленийДвериЛЛУ = aValue;
}

void TСекцияЗданияImpl::SetРазностьДавленийОкнаЛЛУ(double aValue)
{
    FСекцияЗдания->РазностьДавленийОкнаЛЛУ = aValue;
}

// Temperatures and the specific weights of inside air are independent fields: a new temperature
// does not update the matching weight, so a caller that derives one from the other must set both.
void TСекцияЗданияImpl::SetСреднТемпОбщПом(double aValue)
{
    FСекцияЗдания->СреднТемпОбщПом = aValue;
}

void TСекцияЗданияImpl::SetСреднТемпЛЛУПом(double aValue)
{
    FСекцияЗдания->СреднТемпЛЛУПом = aValue;
}

void TСекцияЗданияImpl::SetСреднТемпЛестнКлетки(double aValue)
{
    FСекцияЗдания->СреднТемпЛестнКлетки = aValue;
}

void TСекцияЗданияImpl::SetУдельныйВесВнутрВоздухаОбщПом(double aValue)
{
    FСекцияЗдания->УдельныйВесВнутрВоздухаОбщПом = aValue;
}

void TСекцияЗданияImpl::SetУдельныйВесВнутрВоздухаЛЛУПом(double aValue)
{
    FСекцияЗдания->УдельныйВесВнутрВоздухаЛЛУПом = aValue;
}

void TСекцияЗданияImpl::SetУдельныйВесВнутрВоздухаЛестнКлеткиЖил(double aValue)
{
    FСекцияЗдания->УдельныйВесВнутрВоздухаЛестнКлеткиЖил = aValue;
}

void TСекцияЗданияImpl::SetРазностьДавленийДвериОбщ(double aValue)
{
    FСекцияЗдания->РазностьДавленийДвериОбщ = aValue;
}

void TСекцияЗданияImpl::SetРазностьДавленийОкнаОбщ(double aValue)
{
    FСекцияЗдания->РазностьДавленийОкнаОбщ = aValue;
}

// The stairwell pair uses the suffix ЛестнКлеткиЖил, whereas the areas and permeabilities use
// ЖилвЛК; watch for this when matching fields by name.
void TСекцияЗданияImpl::SetРазностьДавленийДвериЛестнКлеткиЖил(double aValue)
{
    FСекцияЗдания->РазностьДавленийДвериЛестнКлеткиЖил = aValue;
}

void TСекцияЗданияImpl::SetРазностьДавленийОкнаЛестнКлеткиЖил(double aValue)
{
    FСекцияЗдания->РазностьДавленийОкнаЛестнКлеткиЖил = aValue;
}

// The getters read the model section on each call and keep no cached value, so changes made
// directly in the model show up at once.
int TСекцияЗданияImpl::GetНомер()
{
    return FСекцияЗдания->Номер;
}

double TСекцияЗданияImpl::GetВысота()
{
    return FСекцияЗдания->Высота;
}

QString TСекцияЗданияImpl::GetПримечание()
{
    return FСекцияЗдания->Примечание;
}

double TСекцияЗданияImpl::GetРазностьДавленийДвериЛЛУ()
{
    return FСекцияЗдания->РазностьДавленийДвериЛЛУ;
}

double TСекцияЗданияImpl::GetРазностьДавленийОкнаЛЛУ()
{
    return FСекцияЗдания->РазностьДавленийОкнаЛЛУ;
}

double TСекцияЗданияImpl::GetПлощадьОконЛЛУ()
{
    return FСекцияЗдания->ПлощадьОконЛЛУ;
}

double TСекцияЗданияImpl::GetПлощадьДверейЛЛУ()
{
    return FСекцияЗдания->ПлощадьДверейЛЛУ;
}

double TСекцияЗданияImpl::GetСреднВоздухПроницДверЛЛУ()
{
    return FСекцияЗдания->СреднВоздухПроницДверЛЛУ;
}

double TСекцияЗданияImpl::GetСреднВоздухПроницОконЛЛУ()
{
    return FСекцияЗдания->СреднВоздухПроницОконЛЛУ;
}

double TСекцияЗданияImpl::GetПлощадьОконОбщ()
{
    return FСекцияЗдания->ПлощадьОконОбщ;
}

double TСекцияЗданияImpl::GetПлощадьДверейОбщ()
{
    return FСекцияЗдания->ПлощадьДверейОбщ;
}

double TСекцияЗданияImpl::GetСреднВоздухПроницДверОбщ()
{
    return FСекцияЗдания->СреднВоздухПроницДверОбщ;
}

double TСекцияЗданияImpl::GetСреднВоздухПроницОконОбщ()
{
    return FСекцияЗдания->СреднВоздухПроницОконОбщ;
}

double TСекцияЗданияImpl::GetПлощадьОконЖилвЛК()
{
    return FСекцияЗдания->ПлощадьОконЖилвЛК;
}

double TСекцияЗданияImpl::GetПлощадьДверейЖилвЛК()
{
    return FСекцияЗдания->ПлощадьДверейЖилвЛК;
}

double TСекцияЗданияImpl::GetСреднВоздухПроницДверЖилвЛК()
{
    return FСекцияЗдания->СреднВоздухПроницДверЖилвЛК;
}

double TСекцияЗданияImpl::GetСреднВоздухПроницОконЖилвЛК()
{
    return FСекцияЗдания->СреднВоздухПроницОконЖилвЛК;
}

double TСекцияЗданияImpl::GetСреднТемпОбщПом()
{
    return FСекцияЗдания->СреднТемпОбщПом;
}

double TСекцияЗданияImpl::GetСреднТемпЛЛУПом()
{
    return FСекцияЗдания->СреднТемпЛЛУПом;
}

double TСекцияЗданияImpl::GetСреднТемпЛестнКлетки()
{
    return FСекцияЗдания->СреднТемпЛестнКлетки;
}

double TСекцияЗданияImpl::GetУдельныйВесВнутрВоздухаОбщПом()
{
    return FСекцияЗдания->УдельныйВесВнутрВоздухаОбщПом;
}

double TСекцияЗданияImpl::GetУдельныйВесВнутрВоздухаЛЛУПом()
{
    return FСекцияЗдания->УдельныйВесВнутрВоздухаЛЛУПом;
}

double TСекцияЗданияImpl::GetУдельныйВесВнутрВоздухаЛестнКлеткиЖил()
{
    return FСекцияЗдания->УдельныйВесВнутрВоздухаЛестнКлеткиЖил;
}

double TСекцияЗданияImpl::GetРазностьДавленийДвериОбщ()
{
    return FСекцияЗдания->РазностьДавленийДвериОбщ;
}

double TСекцияЗданияImpl::GetРазностьДавленийОкнаОбщ()
{
    return FСекцияЗдания->РазностьДавленийОкнаОбщ;
}

double TСекцияЗданияImpl::GetРазностьДавленийДвериЛестнКлеткиЖил()
{
    return FСекцияЗдания->РазностьДавленийДвериЛестнКлеткиЖил;
}

double TСекцияЗданияImpl::GetРазностьДавленийОкнаЛестнКлеткиЖил()
{
    return FСекцияЗдания->РазностьДавленийОкнаЛестнКлеткиЖил;
}

// ---- TСекцияЗданияЛистImpl -------------------------------------------------------

TСекцияЗданияЛистImpl::TСекцияЗданияЛистImpl(const TСекцияЗданияЛист* aСекцияЗданияЛист)
{
    // A null source is accepted and gives an empty list, to which sections can still be added with
    // Добавить.
    if (!aСекцияЗданияЛист)
        return;
    // Interfaces are collected once, in the order of the source list. Sections added to the source
    // later do not appear here.
    for (const auto& section : aСекцияЗданияЛист->Лист)
        FСекцияЗданияЛист.push_back(section->GetInterface());
}

int TСекцияЗданияЛистImpl::GetКоличество()
{
    return static_cast<int>(FСекцияЗданияЛист.size());
}

// An index outside the list gives null instead of an exception, unlike
// TМодифКонструцияЛистIntf::GetЭлемент, so callers have to test the result.
std::shared_ptr<IСекцияЗдания> TСекцияЗданияЛистImpl::GetСекция(int aIndex)
{
    if (aIndex < 0 || aIndex >= GetКоличество())
        return nullptr;
    return FСекцияЗданияЛист[static_cast<size_t>(aIndex)];
}

std::shared_ptr<IСекцияЗдания> TСекцияЗданияЛистImpl::GetСекцияПоНомеру(int aНомер)
{
    // Stays null when no section has the number. The loop does not stop at a match, so with
    // duplicates the last one wins: for numbers 1, 2, 2 a search for 2 returns the section at
    // index 2.
    std::shared_ptr<IСекцияЗдания> result;
    // Добавить accepts null pointers, so every entry is tested before its number is read.
    for (const auto& section : FСекцияЗданияЛист)
        if (section && section->GetНомер() == aНомер)
            result = section;
    return result;
}

// Appends to this adapter's own list and returns the zero-based index of the new entry: adding to
// a list of two returns 2. Neither null nor a repeated section number is rejected.
int TСекцияЗданияЛистImpl::Добавить(std::shared_ptr<IСекцияЗдания> aItem)
{
    FСекцияЗданияЛист.push_back(std::move(aItem));
    return GetКоличество() - 1;
}

// ---- TМодифКонструцияIntf --------------------------------------------------------

TМодифКонструцияIntf::TМодифКонструцияIntf(const TМодифКонструция& A)
    : FМодифКонструция(A)
{
}

// The adapter holds its own copy of the summary made in the constructor, so the getters do not
// follow later changes to the source object.
QString TМодифКонструцияIntf::GetНаименование()
{
    return FМодифКонструция.Наименование;
}

QString TМодифКонструцияIntf::GetКоментарий()
{
    return FМодифКонструция.Коментарий;
}

QString TМодифКонструцияIntf::GetОбозначение()
{
    return FМодифКонструция.Обозначение;
}

double TМодифКонструцияIntf::GetRo()
{
    return FМодифКонструция.Ro;
}

double TМодифКонструцияIntf::GetRu()
{
    return FМодифКонструция.Ru;
}

double TМодифКонструцияIntf::GetПлощадьРабочая()
{
    return FМодифКонструция.ПлощадьРабочая;
}

double TМодифКонструцияIntf::GetПлощадьФактическая()
{
    return FМодифКонструция.ПлощадьФактическая;
}

double TМодифКонструцияIntf::GetRoНормир()
{
    return FМодифКонструция.RoНормир;
}

double TМодифКонструцияIntf::GetRoФакт()
{
    return FМодифКонструция.RoФакт;
}

// The setters change only the adapter's copy; the TМодифКонструция it was built from keeps its
// values.
void TМодифКонструцияIntf::SetRoФакт(double aValue)
{
    FМодифКонструция.RoФакт = aValue;
}

void TМодифКонструцияIntf::SetRoНормир(double aValue)
{
    FМодифКонструция.RoНормир = aValue;
}

void TМодифКонструцияIntf::SetНаименование(const QString& aValue)
{
    FМодифКонструция.Наименование = aValue;
}

// Ro, RoФакт and RoНормир are separate fields, and changing one leaves the other two as they were.
void TМодифКонструцияIntf::SetRo(double aValue)
{
    FМодифКонструция.Ro = aValue;
}

void TМодифКонструцияIntf::SetRu(double aValue)
{
    FМодифКонструция.Ru = aValue;
}

void TМодифКонструцияIntf::SetКоментарий(const QString& aValue)
{
    FМодифКонструция.Коментарий = aValue;
}

// The working and the actual area are likewise stored independently, with no check of one against
// the other.
void TМодифКонструцияIntf::SetПлощадьРабочая(double aValue)
{
    FМодифКонструция.ПлощадьРабочая = aValue;
}

void TМодифКонструцияIntf::SetПлощадьФактическая(double aValue)
{
    FМодифКонструция.ПлощадьФактическая = aValue;
}

void TМодифКонструцияIntf::SetОбозначение(const QString& aValue)
{
    FМодифКонструция.Обозначение = aValue;
}

// Copies through the interface getters, so any implementation of IМодифКонструция can be the
// source. A null source leaves the current values untouched.
void TМодифКонструцияIntf::Assign(std::shared_ptr<IМодифКонструция> aSource)
{
    if (!aSource)
        return;
    // Read everything first, so assigning a summary from itself changes nothing.
    TМодифКонструция copy;
    // The copy starts from defaults and replaces the whole summary at the end. A field added to
    // TМодифКонструция must therefore be read here too, or Assign will reset it to its default.
    copy.Ro = aSource->GetRo();
    copy.Ru = aSource->GetRu();
    copy.RoФакт = aSource->GetRoФакт();
    copy.RoНормир = aSource->GetRoНормир();
    copy.Наименование = aSource->GetНаименование();
    copy.Коментарий = aSource->GetКоментарий();
    copy.ПлощадьРабочая = aSource->GetПлощадьРабочая();
    copy.ПлощадьФактическая = aSource->GetПлощадьФактическая();
    copy.Обозначение = aSource->GetОбозначение();
    // The member is replaced only after all getters have returned, so an exception from one of
    // them leaves the old summary intact.
    FМодифКонструция = copy;
}

// ---- TМодифКонструцияЛистIntf ----------------------------------------------------

int TМодифКонструцияЛистIntf::GetКоличество()
{
    return static_cast<int>(FМодифКонструцияЛист.size());
}

std::shared_ptr<IМодифКонструция> TМодифКонструцияЛистIntf::GetЭлемент(int aIndex)
{
    // Valid indexes are 0 to the count minus 1; an empty list rejects 0 as well. The offending
    // index goes into the message, so a request for 5 ends in "(5)".
    if (aIndex < 0 || aIndex >= GetКоличество())
        throw zorvan::Exception(zorvan::Format("МодифКонструцияЛист: обращение вне диапазона (%d)", {aIndex}));
    return FМодифКонструцияЛист[static_cast<size_t>(aIndex)];
}

// Returns the index that GetЭлемент accepts for the new entry: 0 for the first, 1 for the second.
// The pointer is stored unchecked, so adding null makes GetЭлемент return null for that index.
int TМодифКонструцияЛистIntf::Добавить(std::shared_ptr<IМодифКонструция> aItem)
{
    FМодифКонструцияЛист.push_back(std::move(aItem));
    return GetКоличество() - 1;
}

// ---- TПроверкаИмеющихсяДанныхВПаспорте -------------------------------------------

const QStringList& TПроверкаИмеющихсяДанныхВПаспорте::GetСписок()
{
    // Returns a reference to the internal list, not a copy. Texts added later are visible through
    // it, and it must not be used after the collector is destroyed; take a copy to keep a fixed
    // state.
    return FList;
}

// Texts are kept in the order of the calls, with duplicates and empty strings included. The result
// is the zero-based index of the added text, so the first call on an empty list returns 0.
int TПроверкаИмеющихсяДанныхВПаспорте::Добавить(const QString& aText)
{
    FList.append(aText);
    return static_cast<int>(FList.size()) - 1;
}
