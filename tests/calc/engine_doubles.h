/*
 * Builds a small building in memory out of linked doubles and runs the calculation classes on it.
 * EngineWorld holds the project, climate, sections, options and recording sinks, and its helpers
 * hang floors on the project, rooms on floors, enclosures on rooms and openings on enclosures.
 * Ownership runs down that tree through shared_ptr, while the links back up are weak. One
 * enclosure can be calculated directly, or the whole tree can go through the driver; both routes
 * get the same sinks and settings. The doubles answer from their fields at the moment of the call,
 * so a case must be set up before the calculation starts.
 */
#pragma once
// Small stand-ins for the model's interfaces, so the heat-loss formulas can be
// checked on numbers worked out by hand, without the model's adapters. Each double
// holds plain public values; what the engine does not read returns zero or empty.
// The options are the model's own TZorvanSettings.

#include <QString>
#include <QStringList>

#include <any>
#include <memory>
#include <vector>

#include "calc/calc_driver.h"
#include "calc/results.h"
#include "model/doubles.h"
#include "model/model_interfaces.h"
#include "model/options.h"
#include "model/paths.h"
#include "model/project.h"

namespace zorvan::test {

// Five fields stand behind the getters that matter here; the other getters give zero, empty or
// null, except GetVisible, which is true.
class FakeKlimat : public IКлиматология {
public:
    // Differs from t5_098, so a result shows which of the two was read: at 20 degrees inside the
    // temperature difference is 46 with this one and 48 with the other.
    int t5_092 = -26;
    int t5_098 = -28;
    float wind = 5;
    int pressure = 1013;
    double tHeating = -3.1;

    // IТеплоОбъект
    void SetРезультаты(std::shared_ptr<IРезультаты>) override { }
    QString GetНаименование() override { return {}; }
    std::shared_ptr<IРезультаты> GetРезультаты() override { return nullptr; }
    std::any GetОбъект() override { return {}; }
    // IКлиматология
    QString GetНаселенныйПункт() override { return {}; }
    // Zero is a valid temperature, not a mark for "unset". A formula that starts reading a getter
    // like this one gets 0 degrees without any failure, so it needs a field behind it first.
    int GetТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098() override { return 0; }
    int GetТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092() override { return 0; }
    int GetТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098() override { return t5_098; }
    int GetТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092() override { return t5_092; }
    int GetТемператураВоздухаОбеспеченностью094() override { return 0; }
    int GetАбсолютнаяМинимальнаяТемператураВоздуха() override { return 0; }
    float GetСредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееХолодногоМесяца() override { return 0; }
    int GetПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0() override { return 0; }
    float GetСредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0() override { return 0; }
    int GetПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8() override { return 0; }
    float GetСредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8() override { return 0; }
    int GetПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10() override { return 0; }
    float GetСредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10() override { return 0; }
    int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееХолодногоМесяца() override { return 0; }
    int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца() override { return 0; }
    int GetКоличествоОсадковЗаНоябрьМарт() override { return 0; }
    QString GetПреобладающееНаправлениеВетраЗаДекабрьФевраль() override { return {}; }
    // The same field calcFencing passes on as an argument, so setting wind once serves both code
    // that asks the climate and code that is handed the speed.
    float GetМаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь() override { return wind; }
    float GetСредняяСкоростьВетраЗаПериодСоСреднейСуточнойТемпературойВоздухаМеньшеИлиРавно8() override { return 0; }
    int GetБарометрическоеДавление() override { return pressure; }
    float GetЛетоТемператураВоздухаОбеспеченностью095() override { return 0; }
    float GetЛетоТемператураВоздухаОбеспеченностью099() override { return 0; }
    float GetСредняяМаксимальнаяТемператураВоздухаНаиболееТеплогоМесяца() override { return 0; }
    int GetАбсолютнаяМаксимальнаяТемператураВоздуха() override { return 0; }
    float GetСредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееТеплогоМесяца() override { return 0; }
    int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееТеплогоМесяца() override { return 0; }
    int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца() override { return 0; }
    int GetКоличествоОсадковЗаАпрельОктябрь() override { return 0; }
    int GetСуточныйМаксимумОсадков() override { return 0; }
    QString GetПреобладающееНаправлениеВетраЗаИюньАвгуст() override { return {}; }
    double GetМинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль() override { return 0; }
    QString GetКоментарии() override { return {}; }
    bool GetVisible() override { return true; }
    float GetГодРасчТемпер() override { return 0; }
    int GetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex aKlObespechIndex) override
    {
        // Any index but klОбесп098 falls to t5_092 and is never rejected: with the defaults
        // klОбесп098 gives -28 and every other value -26.
        return aKlObespechIndex == TKlObespechIndex::klОбесп098 ? t5_098 : t5_092;
    }
    int GetПродолжительностьПериода(TKlTempProdolOtopPerIndex) override { return 0; }
    // The index is ignored, so each way of delimiting the heating period gets the same mean. The
    // matching duration above stays 0, which makes any product with it 0 whatever tHeating holds.
    // The getters for a single threshold, such as "below 8", do not read tHeating either.
    double GetТемператураОтопитПериода(TKlTempProdolOtopPerIndex) override { return tHeating; }
};

// Only the number and the height carry information. Every setter drops its argument, SetНомер and
// SetВысота included, so a value stored in the section during a calculation is not there when it
// is read back.
class FakeSection : public IСекцияЗдания {
public:
    FakeSection(int aNomer, double aVysota)
        : nomer(aNomer)
        , vysota(aVysota)
    {
    }
    int nomer;
    double vysota;

    // IСекцияЗдания
    void SetНомер(int) override { }
    void SetВысота(double) override { }
    void SetПримечание(const QString&) override { }
    void SetПлощадьОконЛЛУ(double) override { }
    void SetПлощадьДверейЛЛУ(double) override { }
    void SetСреднВоздухПроницДверЛЛУ(double) override { }
    void SetСреднВоздухПроницОконЛЛУ(double) override { }
    void SetПлощадьОконОбщ(double) override { }
    void SetПлощадьДверейОбщ(double) override { }
    void SetСреднВоздухПроницДверОбщ(double) override { }
    void SetСреднВоздухПроницОконОбщ(double) override { }
    void SetПлощадьОконЖилвЛК(double) override { }
    void SetПлощадьДверейЖилвЛК(double) override { }
    void SetСреднВоздухПроницДверЖилвЛК(double) override { }
    void SetСреднВоздухПроницОконЖилвЛК(double) override { }
    void SetРазностьДавленийДвериЛЛУ(double) override { }
    void SetРазностьДавленийОкнаЛЛУ(double) override { }
    void SetСреднТемпОбщПом(double) override { }
    void SetСреднТемпЛЛУПом(double) override { }
    void SetСреднТемпЛестнКлетки(double) override { }
    void SetУдельныйВесВнутрВоздухаОбщПом(double) override { }
    void SetУдельныйВесВнутрВоздухаЛЛУПом(double) override { }
    void SetУдельныйВесВнутрВоздухаЛестнКлеткиЖил(double) override { }
    void SetРазностьДавленийДвериОбщ(double) override { }
    void SetРазностьДавленийОкнаОбщ(double) override { }
    void SetРазностьДавленийДвериЛестнКлеткиЖил(double) override { }
    void SetРазностьДавленийОкнаЛестнКлеткиЖил(double) override { }
    int GetНомер() override { return nomer; }
    double GetВысота() override { return vysota; }
    QString GetПримечание() override { return {}; }
    double GetРазностьДавленийДвериЛЛУ() override { return 0; }
    double GetРазностьДавленийОкнаЛЛУ() override { return 0; }
    double GetПлощадьОконЛЛУ() override { return 0; }
    double GetПлощадьДверейЛЛУ() override { return 0; }
    double GetСреднВоздухПроницДверЛЛУ() override { return 0; }
    double GetСреднВоздухПроницОконЛЛУ() override { return 0; }
    double GetПлощадьОконОбщ() override { return 0; }
    double GetПлощадьДверейОбщ() override { return 0; }
    double GetСреднВоздухПроницДверОбщ() override { return 0; }
    double GetСреднВоздухПроницОконОбщ() override { return 0; }
    double GetПлощадьОконЖилвЛК() override { return 0; }
    double GetПлощадьДверейЖилвЛК() override { return 0; }
    double GetСреднВоздухПроницДверЖилвЛК() override { return 0; }
    double GetСреднВоздухПроницОконЖилвЛК() override { return 0; }
    double GetСреднТемпОбщПом() override { return 0; }
    double GetСреднТемпЛЛУПом() override { return 0; }
    double GetСреднТемпЛестнКлетки() override { return 0; }
    double GetУдельныйВесВнутрВоздухаОбщПом() override { return 0; }
    double GetУдельныйВесВнутрВоздухаЛЛУПом() override { return 0; }
    double GetУдельныйВесВнутрВоздухаЛестнКлеткиЖил() override { return 0; }
    double GetРазностьДавленийДвериОбщ() override { return 0; }
    double GetРазностьДавленийОкнаОбщ() override { return 0; }
    double GetРазностьДавленийДвериЛестнКлеткиЖил() override { return 0; }
    double GetРазностьДавленийОкнаЛестнКлеткиЖил() override { return 0; }
};

// Sections in the order they were added. Position and section number are unrelated: section 1 may
// stand at any index, so the two lookups are not interchangeable.
class FakeSections : public IСекцияЗданияЛист {
public:
    std::vector<std::shared_ptr<IСекцияЗдания>> items;

    // IСекцияЗданияЛист
    int GetКоличество() override { return static_cast<int>(items.size()); }
    std::shared_ptr<IСекцияЗдания> GetСекция(int aIndex) override
    {
        // An index outside the list gives null instead of throwing. The sign is tested before the
        // cast, because -1 as size_t would become a huge index.
        return aIndex >= 0 && aIndex < static_cast<int>(items.size()) ? items[static_cast<size_t>(aIndex)] : nullptr;
    }
    std::shared_ptr<IСекцияЗдания> GetСекцияПоНомеру(int aНомер) override
    {
        std::shared_ptr<IСекцияЗдания> found;
        // The loop does not stop at the first match, so the last section added with a number wins:
        // for the numbers 1, 2, 1 a request for 1 returns the item at index 2. An unknown number
        // leaves found null. The items themselves must not be null, as each is asked for its
        // number.
        for (const auto& item : items)
            if (item->GetНомер() == aНомер)
                found = item;
        return found;
    }
    int Добавить(std::shared_ptr<IСекцияЗдания> aItem) override
    {
        items.push_back(aItem);
        // The index of the item just added, ready for GetСекция; the first call returns 0.
        return static_cast<int>(items.size()) - 1;
    }
};

// One construction may be shared by several enclosures. Its setters discard their arguments, so
// nothing a calculation writes through the interface, SetRo included, changes ro for the next
// enclosure.
class FakeKonstr : public IКонструкция {
public:
    QString name;
    QString comment;
    // Zero until set. EngineWorld::konstr fills ro and ru, but a FakeKonstr made by hand must get
    // a value before it meets a formula that divides by it.
    double ro = 0;
    double ru = 0;

    // IТеплоОбъект
    void SetРезультаты(std::shared_ptr<IРезультаты>) override { }
    QString GetНаименование() override { return {}; }
    std::shared_ptr<IРезультаты> GetРезультаты() override { return nullptr; }
    std::any GetОбъект() override { return {}; }
    // IКонструкция
    QString GetComment() override { return comment; }
    QString GetName() override { return name; }
    int GetnOgr() override { return 0; }
    double GetRo() override { return ro; }
    double GetRu() override { return ru; }
    double GetTau() override { return 0; }
    // Not tied to ro or ru: whatever they hold, this stays 0, and so does any product taken with
    // it.
    double GetK() override { return 0; }
    bool GetИспользуется() override { return false; }
    double GetПлощадьРабочая() override { return 0; }
    double GetПлощадьФактическая() override { return 0; }
    void SetRo(double) override { }
    void SetПлощадьФактическая(double) override { }
    void SetПлощадьРабочая(double) override { }
    void SetПлощадьЛКиЛЛУ(double) override { }
    double GetRoНормир() override { return 0; }
    double GetRoФакт() override { return 0; }
    QString GetОбозначениеRo() override { return {}; }
    QString GetОбозначениеA() override { return {}; }
    void SetRoНормир(double) override { }
    void SetRoФакт(double) override { }
    void SetОбозначениеRo(const QString&) override { }
    void SetОбозначениеA(const QString&) override { }
    double GetNТехничПомещЛЛУ() override { return 0; }
    double GetNПодвальнойЧасти() override { return 0; }
    double GetNОсновнойЧастиЗдания() override { return 0; }
    double GetПлощадьОсновнойЧастиЗдания() override { return 0; }
    double GetПлощадьТехничПомещЛЛУ() override { return 0; }
    double GetПлощадьЛКиЛЛУ() override { return 0; }
    double GetПлощадьПодвальнойЧасти() override { return 0; }
    // This and the two methods below add no term and write nothing to the protocol they are
    // handed; their sum is 0.
    double nAdivRoТехничПомещЛЛУ(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double nAdivRoПодвальнойЧасти(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double nAdivRoОсновнойЧасти(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    bool GetВнутрение() override { return false; }
    void SetNТехничПомещЛЛУ(double) override { }
    void SetNПодвальнойЧасти(double) override { }
    void SetNОсновнойЧастиЗдания(double) override { }
    void SetПлощадьОсновнойЧастиЗдания(double) override { }
    void SetПлощадьТехничПомещЛЛУ(double) override { }
    void SetПлощадьПодвальнойЧасти(double) override { }
};

class FakeRoom;

// Serves both as an enclosure of a room and as an opening in another enclosure; what tells them
// apart is the list that holds the object, the room's fencings or the owner's openings. Unlike the
// construction and section doubles, it keeps the result, orientation and shaft height written
// through the interface.
class FakeFencing : public IОграждение {
public:
    std::shared_ptr<IКонструкция> konstr;
    double popKoef = 0;
    // Owned here and not listed in the room. An opening has this list too, normally empty.
    std::vector<std::shared_ptr<IОграждение>> openings;
    QString orintir;
    double a = 0;
    double b = 0;
    // Weak because the room owns its enclosures: a shared_ptr back would close a cycle and neither
    // object would be freed. Once the room is gone, GetПомещение returns null.
    std::weak_ptr<IПомещение> room;
    double shaftHeight = 0;
    // Null until SetРезультаты stores an object; a later call replaces it, so a test sees the last
    // one.
    std::shared_ptr<IРезультаты> result;

    // IТеплоОбъект
    void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) override { result = std::move(aРезультаты); }
    QString GetНаименование() override { return {}; }
    std::shared_ptr<IРезультаты> GetРезультаты() override { return result; }
    std::any GetОбъект() override { return {}; }
    // IОграждение
    std::shared_ptr<IКонструкция> GetКонструкция() override { return konstr; }
    double GetPopKoef() override { return popKoef; }
    int GetКоличествоПроемов() override { return static_cast<int>(openings.size()); }
    std::shared_ptr<IОграждение> GetПроем(int aIndex) override
    {
        // An index past the last opening gives null. A negative one turns into a huge size_t, and
        // at() throws std::out_of_range.
        return aIndex < static_cast<int>(openings.size()) ? openings.at(static_cast<size_t>(aIndex)) : nullptr;
    }
    int GetnOgr() override { return 0; }
    QString GetOrintir() override { return orintir; }
    double GetRazmerA() override { return a; }
    double GetRazmerB() override { return b; }
    std::shared_ptr<IПомещение> GetПомещение() override { return room.lock(); }
    TИзменения GetИзменилось() override { return {}; }
    // The four predicates here answer false whatever the construction is. A branch that depends on
    // one of them being true is not reached with this double; testing it needs a field behind the
    // predicate.
    bool IsНаружное() override { return false; }
    bool IsОстекление() override { return false; }
    bool IsПерекрытие() override { return false; }
    bool IsПокрытие() override { return false; }
    double GetВысотаДоВытяжнШахтыСекции() override { return shaftHeight; }
    // Really stored, so a height put in during a calculation is seen by later steps and by the
    // test.
    void SetВысотаДоВытяжнШахтыСекции(double aValue) override { shaftHeight = aValue; }
    void SetnOgr(int) override { }
    void SetOrintir(const QString& aValue) override { orintir = aValue; }
    void ОбновитьСписокПроемов() override { }
    void Зарезервировано() override { }
};

// The defaults describe a room at 20 degrees in section 1 with one external wall and no area,
// ventilation or extra gains and losses, so a case has to set only what it is about.
class FakeRoom : public IПомещение {
public:
    QString name;
    QString nomer;
    QString typeName;
    double temper = 20;
    double davl = 0;
    double ploshPola = 0;
    double obNeKomVozd = 0;
    double kPrit = 0;
    double kVit = 0;
    // Each of kPrit and kVit has a unit of its own, and the two can be set differently. The unit
    // counts only where GetВентилируемыйОбъём passes it on; GetKPrit and GetKVit return the bare
    // number.
    TЕдиницаВоздуха edPrit = TЕдиницаВоздуха::ВЧас;
    TЕдиницаВоздуха edVit = TЕдиницаВоздуха::ВЧас;
    double teplopostAdditional = 0;
    double poteriAdditional = 0;
    bool uchetTeplopostPola = false;
    // A section number, not an index. A new EngineWorld has an empty section list, so looking this
    // number up there gives null until a section is added.
    int section = 1;
    // Set by hand, not counted from fencings: a room given two outside walls still reports 1 until
    // the test changes this.
    int externalWalls = 1;
    // Raised by each GetЭтаж call, even one that returns null, so a test can check how often the
    // engine goes back to the floor.
    int floorRequests = 0;
    // The floor owns the room, so this link is weak. Holding only the room does not keep the
    // floor: when the floor is freed, GetЭтаж returns null.
    std::weak_ptr<IЭтаж> floor;
    std::vector<std::shared_ptr<IОграждение>> fencings;
    std::shared_ptr<IРезультаты> result;
    // A null pointer of a definite type, not an empty any. std::any_cast<TZorvanint*> by value
    // succeeds on it and yields nullptr, whereas on the empty any the other doubles return it
    // would throw std::bad_any_cast.
    std::any object = static_cast<TZorvanint*>(nullptr);

    // IТеплоОбъект
    void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) override { result = std::move(aРезультаты); }
    QString GetНаименование() override { return {}; }
    std::shared_ptr<IРезультаты> GetРезультаты() override { return result; }
    std::any GetОбъект() override { return object; }
    // IПомещение
    int GetНомерСекции() override { return section; }
    TТипНазначениеПомещения GetТипНазначениеПомещения() override { return {}; }
    double GetPoteriAdditional() override { return poteriAdditional; }
    double GetTeplopostAdditional() override { return teplopostAdditional; }
    double GetPloshPola() override { return ploshPola; }
    bool GetРезервБулево() override { return true; }
    bool GetUchetTeplopostPola() override { return uchetTeplopostPola; }
    std::shared_ptr<IЭтаж> GetЭтаж() override
    {
        ++floorRequests;
        return floor.lock();
    }
    double GetРезервЧисло() override { return 0; }
    std::shared_ptr<IОграждение> GetОграждение(int aIndex) override
    {
        // With two enclosures the indexes 0 and 1 are answered, while -1 and 2 give null.
        return aIndex >= 0 && aIndex < static_cast<int>(fencings.size()) ? fencings[static_cast<size_t>(aIndex)]
                                                                         : nullptr;
    }
    double GetKPrit() override { return kPrit; }
    double GetKVit() override { return kVit; }
    QString GetName() override { return name; }
    QString GetNomer() override { return nomer; }
    double GetDavl() override { return davl; }
    double GetTemper() override { return temper; }
    int GetРезервЦелое() override { return 0; }
    QString GetTypeName() override { return typeName; }
    double GetObNeKomVozd() override { return obNeKomVozd; }
    int GetКоличествоОграждений() override { return static_cast<int>(fencings.size()); }
    void SetЭтаж(std::shared_ptr<IЭтаж>) override { }
    void ОбновитьСписокОграждений() override { }
    int GetКоличествоНаружныхСтен() override { return externalWalls; }
    TВентилируемыйОбъём GetВентилируемыйОбъём() override
    {
        // Worked out from the fields on every call, not kept as a number, so a change of the
        // volume, a factor, its unit or the floor area shows at once. Each factor is followed by
        // its own unit; as edPrit and edVit share a type, swapping them would still compile.
        return ВентилируемыйОбъём(obNeKomVozd, kPrit, edPrit, kVit, edVit, ploshPola);
    }
};

// Owns its rooms but sums nothing over them: with a room of 20 m² on it, ПлощадьПомещений is still
// 0. Totals by floor therefore cannot be checked with this double as it stands.
class FakeFloor : public IЭтаж {
public:
    QString number;
    double otmetka = 0;
    QString comment;
    std::vector<std::shared_ptr<IПомещение>> rooms;
    std::shared_ptr<IРезультаты> result;

    // IТеплоОбъект
    void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) override { result = std::move(aРезультаты); }
    QString GetНаименование() override { return {}; }
    std::shared_ptr<IРезультаты> GetРезультаты() override { return result; }
    std::any GetОбъект() override { return {}; }
    // IЭтаж
    int GetКоличествоПомещений() override { return static_cast<int>(rooms.size()); }
    QString GetНомерЭтажа() override { return number; }
    // A wrong index throws std::out_of_range, unlike FakeRoom::GetОграждение, which gives null. A
    // loop that runs past GetКоличествоПомещений fails the test at that point.
    std::shared_ptr<IПомещение> GetПомещение(int aIndex) override { return rooms.at(static_cast<size_t>(aIndex)); }
    double GetOtmetka() override { return otmetka; }
    QString GetComment() override { return comment; }
    // Stays 0 even after SetHeight, which drops its argument.
    double GetHeight() override { return 0; }
    double ОбъёмЖилыхПомещ() override { return 0; }
    double ОбъёмОбществПомещ() override { return 0; }
    double ОбъёмЛЛУПомещ() override { return 0; }
    double ПлощадьПолаЖилыхПомещ() override { return 0; }
    double ПлощадьПолаОбществПомещ() override { return 0; }
    double ПлощадьПолаЛЛУ() override { return 0; }
    double ПлощВходДверей(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double ПлощВитражей() override { return 0; }
    double ПлощПокрытий() override { return 0; }
    double ПлощадьПерекрытияНадПодваломЭтажа(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double ПлощадьПерекрытияНадПроездамиЭтажа(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double ПлощадьОкон(const QString&) override { return 0; }
    double ОтапливПлощадьПомещений() override { return 0; }
    double ПлощадьПомещений() override { return 0; }
    double ПлощадьСтенЖилПом(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double ПлощадьСтенЭтажа(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double ПлощадьЭксплуатируемойКровли(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double ПлощадьСовмещКровли(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double ПлощадьСтенЛЛУ(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double ПлощадьСтенОбществПом(std::shared_ptr<IZorvanAddToProtocol>) override { return 0; }
    double ПлощЗенитнФонар() override { return 0; }
    void SetHeight(double) override { }
};

// The root of the building. Made on its own it has no climate and no section list; EngineWorld
// puts in its own.
class FakeProject : public IПроект {
public:
    bool typical = false;
    // Given, not derived from the floors: adding a floor with a higher otmetka changes neither
    // this nor buildingHeight.
    double shaftMax = 12;
    double buildingHeight = 9;
    double kVlian = 0.5;
    // Behind both GetТемпХолоднПятидневки and GetСредняяТемпХолодПятиДневки. It starts equal to
    // FakeKlimat::t5_092 but is not linked to it: a case with -30 outside must set both if the
    // formulas may ask either the project or the climate.
    double tnDesign = -26;
    // Likewise separate from FakeKlimat::tHeating, though both start at -3.1.
    double tHeatingMean = -3.1;
    int normy = 0;
    double s1m = 0;
    // The function Округлить calls, without a test for null, so it must stay set. roundingText is
    // only the wording, and the options hold a wording of their own. Nothing links the three: a
    // test that switches the rounding sets each one it relies on.
    TMyTrunc rounding = &ОкруглитьВверхДоДесятков;
    QString roundingText = QStringLiteral("10 Вт.");
    QString file;
    QString folder;
    QString address;
    // Counts the calls of GetСекцияЗданияЛист, which shows a test whether the list is fetched once
    // or again and again.
    int sectionListRequests = 0;
    std::shared_ptr<IКлиматология> climate;
    std::shared_ptr<IСекцияЗданияЛист> sections;
    std::vector<std::shared_ptr<IЭтаж>> floors;
    std::shared_ptr<IРезультаты> result;

    // IТеплоОбъект
    void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) override { result = std::move(aРезультаты); }
    QString GetНаименование() override { return {}; }
    std::shared_ptr<IРезультаты> GetРезультаты() override { return result; }
    std::any GetОбъект() override { return {}; }
    // IПроект
    int GetКоличествоЭтажей() override { return static_cast<int>(floors.size()); }
    // Throws std::out_of_range for an index outside the floors, so FakeEtajList, which forwards
    // here, does the same.
    std::shared_ptr<IЭтаж> GetЭтаж(int aIndex) override { return floors.at(static_cast<size_t>(aIndex)); }
    QString GetFilePoject() override { return file; }
    double GetВысотаДоВытяжнойШахтыМаксимальная() override { return shaftMax; }
    // Null, as are the two sorted construction lists further down; code that walks the
    // constructions of the building needs a real list here first.
    std::shared_ptr<IВсеКонструкции> GetКонструкции() override { return nullptr; }
    std::shared_ptr<IСекцияЗданияЛист> GetСекцияЗданияЛист() override
    {
        ++sectionListRequests;
        return sections;
    }
    QString GetОписаниеСекций() override { return {}; }
    void РасчётРабочихПлощадейКонструкции() override { }
    double Округлить(double aValue) override { return rounding(aValue); }
    QString GetОкрулятьСтрока() override { return roundingText; }
    double GetВысотаЗданияСтроительная() override { return buildingHeight; }
    bool GetТиповойПроект() override { return typical; }
    double GetОтметкаПола1этажа() override { return 0; }
    std::shared_ptr<IКлиматология> GetКлиматология() override { return climate; }
    int GetНормыСтраны() override { return normy; }
    double GetТемпХолоднПятидневки() override { return tnDesign; }
    double GetS_1m_pola() override { return s1m; }
    double GetKVlianVstrPot() override { return kVlian; }
    QString GetFolderPoject() override { return folder; }
    std::shared_ptr<IМодифКонструцияЛист> GetВсеКонстрСортПоRo() override { return nullptr; }
    std::shared_ptr<IМодифКонструцияЛист> GetВсеКонстрСортПоИмени() override { return nullptr; }
    QString GetАдресЗастройки() override { return address; }
    int GetКоличествоНадземныхЭтажей() override { return 0; }
    double GetСредняяТемпОтопитПериода() override { return tHeatingMean; }
    int GetПродолжитОтопитПериода() override { return 0; }
    double GetСредняяТемпХолодПятиДневки() override { return tnDesign; }
};

// A view of the project's floors, not a copy: a floor added after the list was made is counted
// too. The shared_ptr keeps the project alive for as long as the list is held.
class FakeEtajList : public IEtajList {
public:
    explicit FakeEtajList(std::shared_ptr<FakeProject> aProject)
        : project(std::move(aProject))
    {
    }
    std::shared_ptr<FakeProject> project;
    int GetCount() override { return project->GetКоличествоЭтажей(); }
    std::shared_ptr<IЭтаж> GetEtaj(int aIndex) override { return project->GetЭтаж(aIndex); }
};

// A project of doubles with its climate, sections, options and sinks, and helpers
// to add floors, rooms, constructions, enclosures and openings. The options start
// as the settings store's defaults: density from the mean of inside and outside air
// by the barometric formula, window sill 0.85 m, ventilation multiplier 1.
class EngineWorld {
public:
    EngineWorld()
    {
        options.КоэфТеплоПотокаОбъмВозд = 1.0;
        options.ВысотаОтПолаДоОкна = 0.85;
        options.ОкруглениеРезультатов = QStringLiteral("10 Вт.");
        // Asked for only after the defaults above are written, so the settings carry them from the
        // start.
        settings = options.GetInterface();
        // The project shares the world's objects. Changing climate->wind is seen by both, but
        // assigning a new object to the world's climate leaves the project on the old one, while
        // calcFencing would read the wind from the new one.
        project->climate = climate;
        project->sections = sections;
    }

    std::shared_ptr<FakeFloor> floor(const char* number, double otmetka)
    {
        auto result = std::make_shared<FakeFloor>();
        result->number = QString::fromUtf8(number);
        result->otmetka = otmetka;
        // Floors are numbered by the order of the calls; otmetka is not sorted on, so the first
        // floor added is index 0 even if it lies highest.
        project->floors.push_back(result);
        return result;
    }

    // Links both ways: the floor's list owns the room, and the room points back weakly. The world
    // itself is not involved, so the room takes part in calcBuilding only if its floor was made by
    // floor() on that world or added to the project by hand.
    static std::shared_ptr<FakeRoom> room(
        const std::shared_ptr<FakeFloor>& aFloor, const char* nomer, const char* name, double temper, double area)
    {
        auto result = std::make_shared<FakeRoom>();
        result->nomer = QString::fromUtf8(nomer);
        result->name = QString::fromUtf8(name);
        result->temper = temper;
        result->ploshPola = area;
        result->floor = aFloor;
        aFloor->rooms.push_back(result);
        return result;
    }

    // The construction is registered nowhere. It lives through the enclosures and openings it is
    // passed to, and one object may serve many of them.
    static std::shared_ptr<FakeKonstr> konstr(const char* name, double ro, double ru)
    {
        auto result = std::make_shared<FakeKonstr>();
        result->name = QString::fromUtf8(name);
        result->ro = ro;
        result->ru = ru;
        return result;
    }

    // The sizes are stored as given and popKoef stays 0; a case that needs it sets it on the
    // returned object. Enclosures keep the order in which they were added.
    static std::shared_ptr<FakeFencing> fencing(const std::shared_ptr<FakeRoom>& aRoom,
        const std::shared_ptr<IКонструкция>& aKonstr, double a, double b, const char* orintir)
    {
        auto result = std::make_shared<FakeFencing>();
        result->konstr = aKonstr;
        result->a = a;
        result->b = b;
        result->orintir = QString::fromUtf8(orintir);
        result->room = aRoom;
        aRoom->fencings.push_back(result);
        return result;
    }

    // Goes into the owner's openings and not into the room's fencings: a wall with one window is
    // one enclosure with one opening, and GetКоличествоОграждений stays 1. The owner's a and b are
    // left as they are, with no area taken off.
    static std::shared_ptr<FakeFencing> opening(const std::shared_ptr<FakeFencing>& aOwner,
        const std::shared_ptr<IКонструкция>& aKonstr, double a, double b, const char* orintir)
    {
        auto result = std::make_shared<FakeFencing>();
        result->konstr = aKonstr;
        result->a = a;
        result->b = b;
        result->orintir = QString::fromUtf8(orintir);
        // Copies the owner's link as it is now, so the owner must already have its room. Moving
        // the owner to another room later does not move its openings.
        result->room = aOwner->room;
        aOwner->openings.push_back(result);
        return result;
    }

    // A calculation object wired to this world's sinks, project and options.
    template <class T> std::unique_ptr<T> wired()
    {
        // T must be default-constructible and have the four members assigned below. Every call
        // makes a fresh calculator, but all of them share the sinks, so a test that runs two
        // calculations must allow for both when it looks there.
        auto calc = std::make_unique<T>();
        calc->ZorvanProtocolStrategy = protocol;
        calc->ZorvanShowMessage = messages;
        calc->ZorvanOd = project;
        calc->ZorvanSettings = settings;
        return calc;
    }

    // One enclosure calculated on its own, with the climate's wind speed.
    std::shared_ptr<IРезТрансмПотерьОгражд> calcFencing(const std::shared_ptr<IОграждение>& aFencing)
    {
        auto result = std::make_shared<TFencingRez>();
        // The calculator is a temporary that ends with this statement; the figures outlive it in
        // result, which was made beforehand. Nothing is stored in the enclosure by this helper
        // itself.
        wired<TFencingCalc>()->Calc(aFencing, result, climate->wind);
        return result;
    }

    // The whole building through the driver, as the project object would hand it.
    std::shared_ptr<IОбшиеРезультатыЗдание> calcBuilding()
    {
        TZorvanCalcProjectSource source;
        source.Проект = project;
        source.Этажи = std::make_shared<FakeEtajList>(project);
        source.Протокол = protocol;
        source.Сообщения = messages;
        // Starts null and is left to the driver, unlike in calcFencing, where the result object is
        // made here. A test should check the returned pointer before reading figures from it.
        std::shared_ptr<IОбшиеРезультатыЗдание> result;
        TCalcZorvan::CalcZorvanBuilding(source, nullptr, settings, result);
        return result;
    }

    std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
    std::shared_ptr<FakeKlimat> climate = std::make_shared<FakeKlimat>();
    std::shared_ptr<FakeSections> sections = std::make_shared<FakeSections>();
    TZorvanSettings options;
    std::shared_ptr<IZorvanSettings> settings;
    std::shared_ptr<RecordingProtocol> protocol = std::make_shared<RecordingProtocol>();
    std::shared_ptr<RecordingMessages> messages = std::make_shared<RecordingMessages>();
};

} // namespace zorvan::test
