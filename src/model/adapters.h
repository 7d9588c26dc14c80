/*
 * Puts the building model behind abstract interfaces, so that calculations read it through
 * interface calls. Control enters at the project adapter, which hands out floors; a floor holds
 * its room adapters, a room its enclosures and an enclosure its openings, all by shared_ptr. The
 * links upward are weak or absent, so this chain forms no ownership cycle. Beside it stand lists
 * and summaries that own what they hold. Lists taken at creation do not follow the model by
 * themselves: after the model changes, refresh them or request a new adapter.
 */
#pragma once
// The adapters that hand the model out as the interfaces the calculations and the
// passports read. An adapter holds its model object by plain pointer through
// TModelRef: the object owns (or at least outlives in normal use) the adapter, and an
// adapter whose object is gone raises EZorvanException instead of reading freed memory.
//
// Who makes them: the project makes its adapter once; a room and an enclosure make
// theirs once and refresh them; a floor, a construction, a section, the section list
// and a summary make a new adapter on every request.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "model/constructions.h"
#include "model/lifetime.h"
#include "model/model_interfaces.h"

// Names are enough for these classes, because the declarations below use them only through
// pointers and TModelRef. TМодифКонструция and TFullKlimData differ: one is a field by value and
// the other is dereferenced in inline bodies, so their full definitions must arrive through the
// includes.
class TZorvan;
class TEtaj;
class TPomeshenie;
class TOgragdenie;
class TСекцияЗдания;
class TСекцияЗданияЛист;

// ---- Project and floor -------------------------------------------------------------

class TПроектZorvan : public IПроект {
public:
    // Explicit, so a bare TZorvan* never turns into an adapter silently, for instance when passed
    // where an adapter is expected.
    explicit TПроектZorvan(TZorvan* aZorvan);

    void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) override;
    QString GetНаименование() override;
    std::shared_ptr<IРезультаты> GetРезультаты() override;
    // Holds TZorvan*.
    std::any GetОбъект() override;

    int GetКоличествоЭтажей() override;
    // The floor adapter is new on each request, and a result is stored in the adapter. A result
    // set on the floor from one call is therefore not found on the floor from the next: keep the
    // pointer while working with a floor.
    std::shared_ptr<IЭтаж> GetЭтаж(int aIndex) override;
    QString GetFilePoject() override;
    double GetВысотаДоВытяжнойШахтыМаксимальная() override;
    std::shared_ptr<IВсеКонструкции> GetКонструкции() override;
    // Fetch the list once before a loop over the sections. Calling this in the loop condition
    // would build all the section adapters again on each pass, and a section added to one returned
    // list does not appear in the next.
    std::shared_ptr<IСекцияЗданияЛист> GetСекцияЗданияЛист() override;
    QString GetОписаниеСекций() override;
    void РасчётРабочихПлощадейКонструкции() override;
    double Округлить(double aValue) override;
    QString GetОкрулятьСтрока() override;
    double GetВысотаЗданияСтроительная() override;
    bool GetТиповойПроект() override;
    double GetОтметкаПола1этажа() override;
    // Holding the returned pointer keeps the climate adapter alive, not the project behind it: a
    // read after the project is gone raises.
    std::shared_ptr<IКлиматология> GetКлиматология() override;
    int GetНормыСтраны() override;
    double GetТемпХолоднПятидневки() override;
    double GetS_1m_pola() override;
    double GetKVlianVstrPot() override;
    QString GetFolderPoject() override;
    std::shared_ptr<IМодифКонструцияЛист> GetВсеКонстрСортПоRo() override;
    std::shared_ptr<IМодифКонструцияЛист> GetВсеКонстрСортПоИмени() override;
    TСводкиКонструкций GetСводкиКонструкций() override;
    // Joins the area calculation and the summaries in one call, so the constructions gathered for
    // the areas can be passed on to сводкиКонструкций and the project need not be walked a second
    // time.
    TСводкиКонструкций РасчётРабочихПлощадейИСводки(bool aПоRo, bool aПоИмени) override;
    QString GetАдресЗастройки() override;
    int GetКоличествоНадземныхЭтажей() override;
    double GetСредняяТемпОтопитПериода() override;
    int GetПродолжитОтопитПериода() override;
    double GetСредняяТемпХолодПятиДневки() override;

private:
    // The summaries of the project's constructions in use, grouped by Ro (or by name).
    // Either list may be left out (nullptr). The constructions in use are walked for
    // unless a walk just gathered them (aВИспользовании).
    void сводкиКонструкций(std::shared_ptr<IМодифКонструцияЛист>* aПоRo,
        std::shared_ptr<IМодифКонструцияЛист>* aПоИмени, const std::vector<TOgragKonstr*>* aВИспользовании = nullptr);

    // A checked reference without ownership: destroying the adapter leaves the project alone.
    TModelRef<TZorvan> fZorvan;
    // Empty until a result is set, so a reader must be ready for nullptr. Ownership is shared with
    // whoever supplied the result.
    std::shared_ptr<IРезультаты> fРезультаты;
};

// A floor seen at one moment. Suppose it had 5 rooms when the adapter was made and gains one
// afterwards: GetКоличествоПомещений gives 6, yet GetПомещение(5) raises, because the stored list
// still ends at index 4. Do not change the rooms while looping over them by this count.
class TFloorIntf : public IЭтаж {
public:
    // Takes the rooms' interfaces as they are now; a nullptr floor gives an empty list.
    explicit TFloorIntf(TEtaj* AFloor);
    // The same, aКомнате called with each room's interface as it is taken.
    TFloorIntf(TEtaj* AFloor, const std::function<void(const std::shared_ptr<IПомещение>&)>& aКомнате);

    void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) override;
    QString GetНаименование() override;
    std::shared_ptr<IРезультаты> GetРезультаты() override;
    // Holds TEtaj*.
    std::any GetОбъект() override;

    // Counted on the floor now, while GetПомещение reads the list taken at creation.
    int GetКоличествоПомещений() override;
    // The floor number is a text, so it cannot serve as an index for GetЭтаж.
    QString GetНомерЭтажа() override;
    // Raises zorvan::ArgumentOutOfRange outside the list taken at creation.
    std::shared_ptr<IПомещение> GetПомещение(int aIndex) override;
    double GetOtmetka() override;
    QString GetComment() override;
    double GetHeight() override;
    double ОбъёмЖилыхПомещ() override;
    double ОбъёмОбществПомещ() override;
    double ОбъёмЛЛУПомещ() override;
    double ПлощадьПолаЖилыхПомещ() override;
    double ПлощадьПолаОбществПомещ() override;
    double ПлощадьПолаЛЛУ() override;
    double ПлощВходДверей(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double ПлощВитражей() override;
    double ПлощПокрытий() override;
    double ПлощадьПерекрытияНадПодваломЭтажа(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double ПлощадьПерекрытияНадПроездамиЭтажа(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double ПлощадьОкон(const QString& aОриент) override;
    // An empty optional and an empty hash are different answers: the first carries no hash at all.
    // Check that there is a value before reading it, and look a side up with a default, since a
    // side without an entry is possible.
    std::optional<QHash<QString, double>> ПлощадиОконПоСторонам() override;
    double ОтапливПлощадьПомещений() override;
    double ПлощадьПомещений() override;
    double ПлощадьСтенЖилПом(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double ПлощадьСтенЭтажа(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double ПлощадьЭксплуатируемойКровли(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double ПлощадьСовмещКровли(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double ПлощадьСтенЛЛУ(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double ПлощадьСтенОбществПом(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double ПлощЗенитнФонар() override;
    // The adapter has no height field of its own, so a height that is to outlast the call has to
    // go to the floor itself, where other adapters of the same floor read it too.
    void SetHeight(double aValue) override;

private:
    // One entry point for the floor's figures, with aType choosing which is worked out. The
    // protocol defaults to nullptr for the methods that take none, so it must be tested before
    // anything is written to it.
    double расчет(TТипРасчета aType, const std::shared_ptr<IZorvanAddToProtocol>& aПротокол = nullptr);

    // Strong references: the room adapters live at least as long as this floor adapter. That does
    // not keep the rooms themselves alive, so a listed adapter can still raise when its room has
    // been deleted.
    std::vector<std::shared_ptr<IПомещение>> FRooms;
    // May stand for no floor at all, since the constructor accepts nullptr. Code that reads the
    // floor has to allow for that case as well as for a floor deleted later.
    TModelRef<TEtaj> FFloor;
    std::shared_ptr<IРезультаты> fРезультаты;
};

// ---- Room, enclosure, construction ----------------------------------------------------

class TZorvanRoomIntf : public IПомещение {
public:
    // The room keeps this adapter and reuses it, so what is stored here lasts from one request to
    // the next, unlike in a floor adapter.
    explicit TZorvanRoomIntf(TPomeshenie* ARoom);

    void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) override;
    QString GetНаименование() override;
    std::shared_ptr<IРезультаты> GetРезультаты() override;
    // Holds TPomeshenie*.
    std::any GetОбъект() override;

    int GetНомерСекции() override;
    TТипНазначениеПомещения GetТипНазначениеПомещения() override;
    double GetPoteriAdditional() override;
    double GetTeplopostAdditional() override;
    double GetPloshPola() override;
    bool GetРезервБулево() override;
    bool GetUchetTeplopostPola() override;
    std::shared_ptr<IЭтаж> GetЭтаж() override;
    double GetРезервЧисло() override;
    // nullptr outside the list.
    std::shared_ptr<IОграждение> GetОграждение(int aIndex) override;
    double GetKPrit() override;
    double GetKVit() override;
    QString GetName() override;
    QString GetNomer() override;
    double GetDavl() override;
    double GetTemper() override;
    int GetРезервЦелое() override;
    QString GetTypeName() override;
    double GetObNeKomVozd() override;
    int GetКоличествоОграждений() override;
    // The field for the floor is weak, so passing a floor here does not keep its adapter alive.
    // The caller must hold it for as long as it is needed. A shared_ptr field instead would close
    // the ring floor, room list, room, floor, and none of them would ever be freed.
    void SetЭтаж(std::shared_ptr<IЭтаж> aValue) override;
    // Needed because the adapter is reused: enclosures added to or removed from the room after the
    // last refresh are not reflected in FWalls until this is called. Indexes and counts read
    // before the call should not be used after it.
    void ОбновитьСписокОграждений() override;
    int GetКоличествоНаружныхСтен() override;
    TВентилируемыйОбъём GetВентилируемыйОбъём() override;

private:
    // Kept weakly: the floor's adapter holds this one in its room list, and nothing
    // reads the floor back through this reference.
    std::weak_ptr<IЭтаж> FFloor;
    TModelRef<TPomeshenie> FRoom;
    // Holds the enclosure adapters strongly. They have no field pointing back to the room, so no
    // cycle arises.
    std::vector<std::shared_ptr<IОграждение>> FWalls;
    // Stays with the room's one adapter, so a result left by an earlier calculation is still here
    // until it is replaced.
    std::shared_ptr<IРезультаты> fРезультаты;
    // A stored number, 0 in a new adapter. Changing FWalls does not change it by itself, so the
    // two have to be brought up to date together.
    int FКоличествоНаружныхСтен = 0;
};

// Serves walls and their openings alike, since an opening is itself an IОграждение. For a wall
// with two windows the valid indexes of GetПроем are 0 and 1; index 2 gives nullptr, which can end
// a loop, while -1 raises.
class TZorvanFencingIntf : public IОграждение {
public:
    explicit TZorvanFencingIntf(TOgragdenie* aOgragdenie);

    void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) override;
    QString GetНаименование() override;
    std::shared_ptr<IРезультаты> GetРезультаты() override;
    // Holds TOgragdenie*.
    std::any GetОбъект() override;

    // nullptr when the enclosure has no construction.
    std::shared_ptr<IКонструкция> GetКонструкция() override;
    double GetPopKoef() override;
    int GetКоличествоПроемов() override;
    // nullptr from the count on; a negative index raises zorvan::ArgumentOutOfRange.
    std::shared_ptr<IОграждение> GetПроем(int aIndex) override;
    int GetnOgr() override;
    QString GetOrintir() override;
    double GetRazmerA() override;
    double GetRazmerB() override;
    // No field here holds the room, so the answer has to be reached through the enclosure. Adding
    // a shared_ptr to the room for speed would form a cycle with the room's FWalls.
    std::shared_ptr<IПомещение> GetПомещение() override;
    TИзменения GetИзменилось() override;
    bool IsНаружное() override;
    bool IsОстекление() override;
    bool IsПерекрытие() override;
    bool IsПокрытие() override;
    double GetВысотаДоВытяжнШахтыСекции() override;
    void SetВысотаДоВытяжнШахтыСекции(double aValue) override;
    void SetnOgr(int aValue) override;
    void SetOrintir(const QString& aValue) override;
    // The openings are a stored list like the room's enclosures: after an opening is added or
    // removed, call this before reading counts or indexes again.
    void ОбновитьСписокПроемов() override;
    void Зарезервировано() override;

private:
    // The upper-cased name of the construction holds aSub; false without construction.
    bool имяКонструкцииСодержит(const char* aSub);

    TModelRef<TOgragdenie> fOgragdenie;
    // Adapters of the openings, owned here. One still held by a caller survives a refresh of this
    // list, but may then belong to an opening that has been deleted.
    std::vector<std::shared_ptr<IОграждение>> FInnerWalls;
    std::shared_ptr<IРезультаты> fРезультаты;
    // Belongs to the adapter and starts at 0, so 0 can simply mean that no height has been set
    // yet.
    double FВысотаДоВытяжнШахтыСекции = 0;
};

// A thin view of one construction, made anew for each request. Its numbers come from the
// construction, but the two designations are fields of the adapter, so they last only as long as
// this object.
class TZorvanKonstrIntf : public IКонструкция {
public:
    explicit TZorvanKonstrIntf(TOgragKonstr* aOgragKonstr);

    // A construction carries no result: the result is ignored and never given.
    void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) override;
    QString GetНаименование() override;
    std::shared_ptr<IРезультаты> GetРезультаты() override;
    // Holds TOgragKonstr*.
    std::any GetОбъект() override;

    QString GetComment() override;
    QString GetName() override;
    int GetnOgr() override;
    double GetRo() override;
    double GetRu() override;
    double GetTau() override;
    double GetK() override;
    bool GetИспользуется() override;
    double GetПлощадьРабочая() override;
    double GetПлощадьФактическая() override;
    // The adapter has no numeric field. A number set here or by the setters below can outlast the
    // call only in the construction, where other adapters of it will read the changed value.
    void SetRo(double aValue) override;
    void SetПлощадьФактическая(double aValue) override;
    void SetПлощадьРабочая(double aValue) override;
    void SetПлощадьЛКиЛЛУ(double aValue) override;
    double GetRoНормир() override;
    double GetRoФакт() override;
    QString GetОбозначениеRo() override;
    QString GetОбозначениеA() override;
    void SetRoНормир(double aValue) override;
    void SetRoФакт(double aValue) override;
    void SetОбозначениеRo(const QString& aValue) override;
    void SetОбозначениеA(const QString& aValue) override;
    double GetNТехничПомещЛЛУ() override;
    double GetNПодвальнойЧасти() override;
    double GetNОсновнойЧастиЗдания() override;
    double GetПлощадьОсновнойЧастиЗдания() override;
    double GetПлощадьТехничПомещЛЛУ() override;
    double GetПлощадьЛКиЛЛУ() override;
    double GetПлощадьПодвальнойЧасти() override;
    // The three nAdivRo methods share the private helper below. With n = 1, A = 50 and Ro = 2.5 it
    // gives 1 * 50 / 2.5 = 20 and writes a protocol line. With A = 0.2 and Ro = 4 the result 0.05
    // is still returned and counts in a sum, but no line is written, so the protocol may show less
    // than the total.
    double nAdivRoТехничПомещЛЛУ(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double nAdivRoПодвальнойЧасти(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    double nAdivRoОсновнойЧасти(std::shared_ptr<IZorvanAddToProtocol> aПротокол) override;
    bool GetВнутрение() override;
    void SetNТехничПомещЛЛУ(double aValue) override;
    void SetNПодвальнойЧасти(double aValue) override;
    void SetNОсновнойЧастиЗдания(double aValue) override;
    void SetПлощадьОсновнойЧастиЗдания(double aValue) override;
    void SetПлощадьТехничПомещЛЛУ(double aValue) override;
    void SetПлощадьПодвальнойЧасти(double aValue) override;

private:
    // n * A / Ro of one part of the building; 0 for Ro up to 0.01 or A up to 0.1.
    // aПротокол (may be nullptr) gets aСтрока filled in when the result is above 0.1.
    double nAdivRo(double aN, double aA, const char* aСтрока, const std::shared_ptr<IZorvanAddToProtocol>& aПротокол);

    TModelRef<TOgragKonstr> FOgragKonstr;
    // Two adapters over the same construction each have their own designations, empty at first.
    // Set and read them through the same adapter.
    QString FОбозначениеRo;
    QString FОбозначениеA;
};

// A list gathered by its user, not a view of the model: it starts empty and has no TModelRef of
// its own. The constructions put in it are still tied to the model through their own adapters.
class TВсеКонструкцииIntf : public IВсеКонструкции {
public:
    TВсеКонструкцииIntf() = default;

    void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) override;
    QString GetНаименование() override;
    std::shared_ptr<IРезультаты> GetРезультаты() override;
    // Holds const std::vector<std::shared_ptr<IКонструкция>>*, the list itself.
    std::any GetОбъект() override;

    // Can be smaller than the number of calls to Добавить, because equal constructions share one
    // place. Two with the same name and Ru, and Ro of 3.200 and 3.205, differ by 0.005 and count
    // once. When an equal one was found, continue with the construction at the returned index,
    // since aItem itself was not listed.
    int GetКоличество() override;
    // nullptr outside the list.
    std::shared_ptr<IКонструкция> GetКонструкция(int aIndex) override;
    // The index of the listed construction equal to aItem (same upper-cased name, Ro
    // and Ru within 0.01), appending aItem when there is none; -1 for nullptr.
    int Добавить(std::shared_ptr<IКонструкция> aItem) override;
    double СуммаnAdivRo() override;
    // The coefficients are factors in n * A / Ro, so set them before asking for СуммаnAdivRo. A
    // sum returned earlier is a plain number and does not change with them.
    void УстановитьКоэфN(double aT1, double aT2, double aT3, double aT4) override;

private:
    // GetОбъект gives out a pointer to this very vector. The pointer is valid only while this
    // object lives, and an iterator or element reference taken through it can be invalidated by
    // the next Добавить.
    std::vector<std::shared_ptr<IКонструкция>> FЛистКонструкций;
};

// ---- Sections, summaries, passport check ---------------------------------------------

class TСекцияЗданияImpl : public IСекцияЗдания {
public:
    // Although a new adapter is made for each request, values set through one are not lost with
    // it: the section reference is its only field, so there is nowhere else to keep them. Two
    // adapters over the same section work on the same data.
    explicit TСекцияЗданияImpl(TСекцияЗдания* aСекцияЗдания);

    void SetНомер(int aValue) override;
    void SetВысота(double aValue) override;
    void SetПримечание(const QString& aValue) override;
    void SetПлощадьОконЛЛУ(double aValue) override;
    void SetПлощадьДверейЛЛУ(double aValue) override;
    void SetСреднВоздухПроницДверЛЛУ(double aValue) override;
    void SetСреднВоздухПроницОконЛЛУ(double aValue) override;
    void SetПлощадьОконОбщ(double aValue) override;
    void SetПлощадьДверейОбщ(double aValue) override;
    void SetСреднВоздухПроницДверОбщ(double aValue) override;
    void SetСреднВоздухПроницОконОбщ(double aValue) override;
    void SetПлощадьОконЖилвЛК(double aValue) override;
    void SetПлощадьДверейЖилвЛК(double aValue) override;
    void SetСреднВоздухПроницДверЖилвЛК(double aValue) override;
    void SetСреднВоздухПроницОконЖилвЛК(double aValue) override;
    void SetРазностьДавленийДвериЛЛУ(double aValue) override;
    void SetРазностьДавленийОкнаЛЛУ(double aValue) override;
    void SetСреднТемпОбщПом(double aValue) override;
    void SetСреднТемпЛЛУПом(double aValue) override;
    void SetСреднТемпЛестнКлетки(double aValue) override;
    void SetУдельныйВесВнутрВоздухаОбщПом(double aValue) override;
    void SetУдельныйВесВнутрВоздухаЛЛУПом(double aValue) override;
    void SetУдельныйВесВнутрВоздухаЛестнКлеткиЖил(double aValue) override;
    void SetРазностьДавленийДвериОбщ(double aValue) override;
    void SetРазностьДавленийОкнаОбщ(double aValue) override;
    void SetРазностьДавленийДвериЛестнКлеткиЖил(double aValue) override;
    void SetРазностьДавленийОкнаЛестнКлеткиЖил(double aValue) override;
    int GetНомер() override;
    double GetВысота() override;
    QString GetПримечание() override;
    double GetРазностьДавленийДвериЛЛУ() override;
    double GetРазностьДавленийОкнаЛЛУ() override;
    double GetПлощадьОконЛЛУ() override;
    double GetПлощадьДверейЛЛУ() override;
    double GetСреднВоздухПроницДверЛЛУ() override;
    double GetСреднВоздухПроницОконЛЛУ() override;
    double GetПлощадьОконОбщ() override;
    double GetПлощадьДверейОбщ() override;
    double GetСреднВоздухПроницДверОбщ() override;
    double GetСреднВоздухПроницОконОбщ() override;
    double GetПлощадьОконЖилвЛК() override;
    double GetПлощадьДверейЖилвЛК() override;
    double GetСреднВоздухПроницДверЖилвЛК() override;
    double GetСреднВоздухПроницОконЖилвЛК() override;
    double GetСреднТемпОбщПом() override;
    double GetСреднТемпЛЛУПом() override;
    double GetСреднТемпЛестнКлетки() override;
    double GetУдельныйВесВнутрВоздухаОбщПом() override;
    double GetУдельныйВесВнутрВоздухаЛЛУПом() override;
    double GetУдельныйВесВнутрВоздухаЛестнКлеткиЖил() override;
    double GetРазностьДавленийДвериОбщ() override;
    double GetРазностьДавленийОкнаОбщ() override;
    double GetРазностьДавленийДвериЛестнКлеткиЖил() override;
    double GetРазностьДавленийОкнаЛестнКлеткиЖил() override;

private:
    TModelRef<TСекцияЗдания> FСекцияЗдания;
};

// The list is fixed when it is made. A section later added to the building does not appear, though
// changed values of a listed section do, because its adapter reads the section itself.
class TСекцияЗданияЛистImpl : public IСекцияЗданияЛист {
public:
    // The interfaces of the sections of aСекцияЗданияЛист, in order; empty for nullptr.
    explicit TСекцияЗданияЛистImpl(const TСекцияЗданияЛист* aСекцияЗданияЛист);

    int GetКоличество() override;
    // nullptr outside the list.
    std::shared_ptr<IСекцияЗдания> GetСекция(int aIndex) override;
    // The last section in list order with that number; nullptr when none.
    std::shared_ptr<IСекцияЗдания> GetСекцияПоНомеру(int aНомер) override;
    // Extends this list alone. The constructor takes the model's list as const and no reference to
    // it is kept, so the building does not gain a section.
    int Добавить(std::shared_ptr<IСекцияЗдания> aItem) override;

private:
    std::vector<std::shared_ptr<IСекцияЗдания>> FСекцияЗданияЛист;
};

// A summary detached from the model. Its setters change just the copy, and reading it stays
// possible after the constructions it was made from are gone, so it needs no lifetime check.
class TМодифКонструцияIntf : public IМодифКонструция {
public:
    // Works on its own copy of every value of A; A is never touched again.
    explicit TМодифКонструцияIntf(const TМодифКонструция& A);

    QString GetНаименование() override;
    QString GetКоментарий() override;
    QString GetОбозначение() override;
    double GetRo() override;
    double GetRu() override;
    double GetПлощадьРабочая() override;
    double GetПлощадьФактическая() override;
    double GetRoНормир() override;
    double GetRoФакт() override;
    void SetRoФакт(double aValue) override;
    void SetRoНормир(double aValue) override;
    void SetНаименование(const QString& aValue) override;
    void SetRo(double aValue) override;
    void SetRu(double aValue) override;
    void SetКоментарий(const QString& aValue) override;
    void SetПлощадьРабочая(double aValue) override;
    void SetПлощадьФактическая(double aValue) override;
    void SetОбозначение(const QString& aValue) override;
    // Copies the nine values of aSource (nothing for nullptr).
    void Assign(std::shared_ptr<IМодифКонструция> aSource) override;

private:
    TМодифКонструция FМодифКонструция;
};

// Holds summaries by shared_ptr, so an element changed through a pointer kept elsewhere is changed
// in the list too.
class TМодифКонструцияЛистIntf : public IМодифКонструцияЛист {
public:
    TМодифКонструцияЛистIntf() = default;

    int GetКоличество() override;
    std::shared_ptr<IМодифКонструция> GetЭлемент(int aIndex) override;
    int Добавить(std::shared_ptr<IМодифКонструция> aItem) override;

private:
    std::vector<std::shared_ptr<IМодифКонструция>> FМодифКонструцияЛист;
};

// Collects text lines in order and depends on no model object, so it can be read after the project
// is closed.
class TПроверкаИмеющихсяДанныхВПаспорте : public IПроверкаИмеющихсяДанныхВПаспорте {
public:
    TПроверкаИмеющихсяДанныхВПаспорте() = default;

    // Returned by reference: the list must not be used after this object is gone. Copy it to keep
    // a state that later calls to Добавить do not alter.
    const QStringList& GetСписок() override;
    int Добавить(const QString& aText) override;

private:
    QStringList FList;
};

// The project's climate record seen through IКлиматология; holds the record by plain
// reference. The project makes one over its own record on first request and keeps it.
class TZorvanKlimat : public IКлиматология {
public:
    // The record's lifetime is passed separately from its pointer. aLife must belong to the object
    // that owns the record, otherwise the check in TModelRef would watch the wrong object and miss
    // the record's end.
    TZorvanKlimat(TFullKlimData* aFullKlimData, const TModelLife& aLife)
        : FFullKlimData(aFullKlimData, aLife)
    {
    }

    // The climate takes part in no calculation of its own, so a result passed here is dropped and
    // GetРезультаты gives nullptr even straight after a set.
    void SetРезультаты(std::shared_ptr<IРезультаты>) override { }
    QString GetНаименование() override { return {}; }
    std::shared_ptr<IРезультаты> GetРезультаты() override { return nullptr; }
    // std::any_cast matches the stored type exactly, so a reader must ask for the same pointer
    // type; asking for a pointer to const fails.
    std::any GetОбъект() override { return FFullKlimData.get(); }

    // This getter and those below read the record at the moment of the call. A different town
    // loaded into the same record shows up at once, with no refresh.
    QString GetНаселенныйПункт() override { return r().НаселенныйПункт; }
    int GetТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098() override
    {
        return r().ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098;
    }
    int GetТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092() override
    {
        return r().ТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092;
    }
    int GetТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098() override
    {
        return r().ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098;
    }
    int GetТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092() override
    {
        return r().ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092;
    }
    int GetТемператураВоздухаОбеспеченностью094() override { return r().ТемператураВоздухаОбеспеченностью094; }
    int GetАбсолютнаяМинимальнаяТемператураВоздуха() override { return r().АбсолютнаяМинимальнаяТемператураВоздуха; }
    float GetСредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееХолодногоМесяца() override
    {
        return r().СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееХолодногоМесяца;
    }
    int GetПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0() override
    {
        return r().ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0;
    }
    float GetСредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0() override
    {
        return r().СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0;
    }
    int GetПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8() override
    {
        return r().ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8;
    }
    float GetСредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8() override
    {
        return r().СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8;
    }
    int GetПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10() override
    {
        return r().ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10;
    }
    float GetСредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10() override
    {
        return r().СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10;
    }
    int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееХолодногоМесяца() override
    {
        return r().СредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееХолодногоМесяца;
    }
    int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца() override
    {
        return r().СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца;
    }
    int GetКоличествоОсадковЗаНоябрьМарт() override { return r().КоличествоОсадковЗаНоябрьМарт; }
    QString GetПреобладающееНаправлениеВетраЗаДекабрьФевраль() override
    {
        return r().ПреобладающееНаправлениеВетраЗаДекабрьФевраль;
    }
    float GetМаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь() override
    {
        return r().МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь;
    }
    float GetСредняяСкоростьВетраЗаПериодСоСреднейСуточнойТемпературойВоздухаМеньшеИлиРавно8() override
    {
        return r().СредняяСкоростьВетраЗаПериодСоСреднейСуточнойТемпературойВоздухаМеньшеИлиРавно8;
    }
    int GetБарометрическоеДавление() override { return r().БарометрическоеДавление; }
    float GetЛетоТемператураВоздухаОбеспеченностью095() override
    {
        return r().ЛетоТемператураВоздухаОбеспеченностью095;
    }
    float GetЛетоТемператураВоздухаОбеспеченностью099() override
    {
        return r().ЛетоТемператураВоздухаОбеспеченностью099;
    }
    float GetСредняяМаксимальнаяТемператураВоздухаНаиболееТеплогоМесяца() override
    {
        return r().СредняяМаксимальнаяТемператураВоздухаНаиболееТеплогоМесяца;
    }
    int GetАбсолютнаяМаксимальнаяТемператураВоздуха() override { return r().АбсолютнаяМаксимальнаяТемператураВоздуха; }
    float GetСредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееТеплогоМесяца() override
    {
        return r().СредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееТеплогоМесяца;
    }
    int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееТеплогоМесяца() override
    {
        return r().СредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееТеплогоМесяца;
    }
    int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца() override
    {
        return r().СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца;
    }
    int GetКоличествоОсадковЗаАпрельОктябрь() override { return r().КоличествоОсадковЗаАпрельОктябрь; }
    int GetСуточныйМаксимумОсадков() override { return r().СуточныйМаксимумОсадков; }
    QString GetПреобладающееНаправлениеВетраЗаИюньАвгуст() override
    {
        return r().ПреобладающееНаправлениеВетраЗаИюньАвгуст;
    }
    // A double, while the January wind speed above is a float. Compare such values with a
    // tolerance: 3.6 held as float widens to about 3.5999999 and does not equal the double 3.6.
    double GetМинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль() override
    {
        return r().МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль;
    }
    QString GetКоментарии() override { return r().Коментарии; }
    // Constant, whatever visibility the record itself has. A record filled from this adapter by
    // LoadFromIntf therefore comes out visible.
    bool GetVisible() override { return true; }
    float GetГодРасчТемпер() override
    {
        // The one annual figure taken from the record's indexed values instead of a named field.
        // The interface returns float, so the double is rounded to about seven significant digits.
        return static_cast<float>(r().Год().Value(TKlValueIndex::klРасчТемпер).DoubleVal());
    }
    int GetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex aIndex) override
    {
        // The index is passed on unchanged, so the record alone decides which value each one
        // selects and what an unexpected one gives. The same holds for the two indexed methods
        // below.
        return r().ТемператураВоздухаНаиболееХолоднойПятидневки(aIndex);
    }
    int GetПродолжительностьПериода(TKlTempProdolOtopPerIndex aIndex) override
    {
        return r().ПродолжительностьПериода(aIndex);
    }
    double GetТемператураОтопитПериода(TKlTempProdolOtopPerIndex aIndex) override
    {
        return r().ТемператураОтопитПериода(aIndex);
    }

private:
    // Single way to the record for the getters above, so that each read passes the lifetime check.
    // Do not keep the returned reference between calls: a kept one would skip the check. The
    // method is const yet gives a modifiable record, since constness of the adapter does not
    // extend to what it refers to.
    TFullKlimData& r() const { return *FFullKlimData.get(); }
    TModelRef<TFullKlimData> FFullKlimData;
};

// Fills aRecord's values, comment and visibility from aIntf (not the monthly values).
void LoadFromIntf(TFullKlimData& aRecord, IКлиматология& aIntf);
