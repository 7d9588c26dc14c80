/*
 * Abstract classes set the boundary between the building model and the code around it, so each
 * side can be built knowing only the other's operations. Reading runs downwards: a project gives
 * floors, a floor gives rooms, a room gives enclosures, and an enclosure gives its openings, each
 * level by a count and an index. Results mirror that shape in a tree of their own, built with
 * NewItem and AddItem and hung on the model objects through SetРезультаты. Options, protocol
 * sinks, messages and progress display enter as separate interfaces. Nearly all operations are
 * pure; the few with bodies build their answer from the pure ones or report that there is none.
 */
#pragma once
// The interfaces through which the model talks to its sinks, its options and the
// windows, and through which the calculations and passports read the model.
// Interfaces are handed out as std::shared_ptr. Operations are declared in the
// order other code relies on.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <any>
#include <memory>
#include <optional>

#include "climate/climate_record.h"
#include "model/enumerations.h"
#include "model/room_air.h"

// Forward declarations are enough here, because the two types appear only behind a pointer or a
// std::shared_ptr in a signature. Code that looks inside them has to include their full
// definitions.
class TProtocolLines;
class TZorvanint;

// ---- Protocol ------------------------------------------------------------------

class IZorvanAddToProtocol {
public:
    // Virtual, so that deleting an implementation through a pointer to this interface also runs
    // the destructor of the derived class. The other root interfaces here have one for the same
    // reason.
    virtual ~IZorvanAddToProtocol() = default;
    // Writes one line; gives the index the line got in the list that received it.
    virtual int AddToProtocol(const QString& aStr) = 0;
    // The sink of one protocol kind, or nullptr where the implementation has none.
    virtual std::shared_ptr<IZorvanAddToProtocol> GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип aProtocol) = 0;
    virtual void Clear() = 0;
};

// The reading side of a protocol is not derived from the writing side, so code that gets only this
// interface cannot add or clear lines directly. A sink that offers both has to inherit both
// classes.
class IZorvanGetProtocol {
public:
    // GetList gives a reference into the sink, so its contents can change as soon as another line
    // is added. A reader that must keep a fixed state of the protocol takes GetLines or copies the
    // list.
    virtual ~IZorvanGetProtocol() = default;
    // The lines collected so far; the list stays the sink's.
    virtual const QStringList& GetList() = 0;
    // The same lines as they are now, read by index (model/protocol.h); by default a
    // copy of GetList.
    virtual std::shared_ptr<const TProtocolLines> GetLines();
    // It has the same name and parameters as the operation in IZorvanAddToProtocol. In a class
    // that inherits both interfaces a single override therefore serves both.
    virtual std::shared_ptr<IZorvanAddToProtocol> GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип aProtocol) = 0;
};

// ---- Messages beside the building tree -----------------------------------------

struct TZorvanMessageLine {
    // The struct is a plain aggregate: TZorvanMessageLine{text} leaves object null, which is how a
    // line about no particular element looks. Test the pointer before following it.
    QString text;
    TZorvanint* object = nullptr; // the element the message is about; not owned
};

// Showing and recording are separate: with aVisible false there is no balloon, but the line is
// still appended. The list therefore grows with each call until CleanList is used. Its lines point
// at elements without owning them, so a line must not be followed once its element has been
// destroyed.
class IZorvanShowMessage {
public:
    virtual ~IZorvanShowMessage() = default;
    // Shows aStr in a balloon when aVisible; always appends a line to the list.
    virtual void ZorvanShowMessage(const QString& aStr, TZorvanint* aObj, bool aVisible) = 0;
    virtual void CleanList() = 0;
    // This is a reference to the live list. A loop over it must not call ZorvanShowMessage or
    // CleanList, because changing the list invalidates the loop's iterators; copy it first if the
    // body can report messages.
    virtual const QList<TZorvanMessageLine>& ListMessages() const = 0;
};

// ---- Calculation options -------------------------------------------------------

class IТемпДляРасчетаПлотностиStrategy {
public:
    virtual ~IТемпДляРасчетаПлотностиStrategy() = default;
    // Only the inside temperature arrives with the call. The outside and heating-period
    // temperatures are given earlier, to IZorvanSettings::GetТемпДляРасчетаПлотности, which hands
    // out the strategy; so a strategy obtained for one pair of them must not be reused for
    // another.
    virtual double Температура(double aТемпВнутр) = 0;
    virtual QString Обозначение() = 0;
};

// The density rule receives the temperature rule as an argument instead of containing one. The two
// choices can then be combined freely: two temperature rules and three density rules need five
// classes, not six combined ones.
class IРасчетаПлотностиStrategy {
public:
    virtual ~IРасчетаПлотностиStrategy() = default;
    // aТемпВнутр travels beside aТемп because the temperature rule needs it as its own argument.
    // aДавление is a whole number, like the climate's GetБарометрическоеДавление, while a room's
    // GetDavl is a double: passing 99.7 straight in cuts it to 99, so round first where that
    // matters.
    virtual double Плотность(std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> aТемп, int aДавление, double aТемпВнутр)
        = 0;
    virtual QString GetКоментарии() = 0;
};

// Twenty readers face eighteen setters. The two readers without a setter,
// GetТемпДляРасчетаПлотности and GetРасчетаПлотности, hand out strategy objects rather than stored
// values. A new stored option needs a reader and a setter here, and handling in both Load and Save
// of IZorvanSettingsStore, or it will not survive being saved and loaded.
class IZorvanSettings {
public:
    virtual ~IZorvanSettings() = default;
    // Readers 1..20.
    virtual bool GetКухДобПотериЗадОбъема() = 0;
    virtual bool GetКухСравПотери() = 0;
    virtual bool GetЖилДобПотериЗадОбъема() = 0;
    virtual bool GetЖилСравПотери() = 0;
    virtual bool GetПотериОъемСПола() = 0;
    virtual bool GetДобПотОбъемКПотПола() = 0;
    virtual bool GetДобПотОбъемКПотИнф() = 0;
    virtual bool GetСравнВентИнфилтр() = 0;
    virtual bool GetДобОбъемКТрансПот() = 0;
    virtual bool GetУпрощенРасчётИнфильтр() = 0;
    virtual double GetКоэфТеплоПотокаОбъмВозд() = 0;
    virtual bool GetСчитатьОбъемВозСПола() = 0;
    virtual bool GetСравнПотОбъемВозСПолаИнфильтр() = 0;
    virtual QString GetОкруглениеРезультатов() = 0;
    // An int and not a bool, as is GetСчитатьПлотностьВоздуха, so the option can have more than
    // two states. Testing it as a plain true or false would merge all the non-zero ones.
    virtual int GetСчитатьПотериВентилПоТв() = 0;
    // Both temperatures have to be supplied here, since the returned strategy is later asked with
    // the inside temperature alone. They are two doubles side by side, so swapping them compiles
    // without a warning: the outside one comes first, then the heating-period one.
    virtual std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> GetТемпДляРасчетаПлотности(
        double aТемпНаруж, double aТемпОтопПериод)
        = 0;
    virtual std::shared_ptr<IРасчетаПлотностиStrategy> GetРасчетаПлотности() = 0;
    virtual bool GetСчитатьВысотуДоВерха() = 0;
    virtual double GetВысотаОтПолаДоОкна() = 0;
    virtual int GetСчитатьПлотностьВоздуха() = 0;
    // Setters 21..38.
    virtual void SetСчитатьПлотностьВоздуха(int aValue) = 0;
    virtual void SetСчитатьВысотуДоВерха(bool aValue) = 0;
    virtual void SetКухДобПотериЗадОбъема(bool aValue) = 0;
    virtual void SetКухСравПотери(bool aValue) = 0;
    virtual void SetЖилДобПотериЗадОбъема(bool aValue) = 0;
    virtual void SetЖилСравПотери(bool aValue) = 0;
    virtual void SetПотериОъемСПола(bool aValue) = 0;
    virtual void SetДобПотОбъемКПотПола(bool aValue) = 0;
    virtual void SetДобПотОбъемКПотИнф(bool aValue) = 0;
    virtual void SetСравнВентИнфилтр(bool aValue) = 0;
    virtual void SetДобОбъемКТрансПот(bool aValue) = 0;
    virtual void SetУпрощенРасчётИнфильтр(bool aValue) = 0;
    virtual void SetКоэфТеплоПотокаОбъмВозд(double aValue) = 0;
    virtual void SetСчитатьОбъемВозСПола(bool aValue) = 0;
    virtual void SetСравнПотОбъемВозСПолаИнфильтр(bool aValue) = 0;
    virtual void SetОкруглениеРезультатов(const QString& aValue) = 0;
    virtual void SetСчитатьПотериВентилПоТв(int aValue) = 0;
    virtual void SetВысотаОтПолаДоОкна(double aValue) = 0;
};

// The place that holds the options (registry or INI file).
class IZorvanSettingsStore {
public:
    virtual ~IZorvanSettingsStore() = default;
    // Nothing is returned, so what is read can reach the caller only through the setters of
    // aSettings. The object must exist before the call; Load has no way to hand back a new one.
    virtual void Load(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey) = 0;
    virtual void Save(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey) = 0;
};

// ---- Calculation results -----------------------------------------------------------

class IКлиматология;

// Marker base of the result interfaces.
class IBrantelData {
public:
    // The virtual destructor also makes the type polymorphic. That is what lets
    // std::dynamic_pointer_cast go from this empty base to a concrete result interface.
    virtual ~IBrantelData() = default;
};

class IРезультаты : public IBrantelData {
public:
    // The parameter is the general result type, while the Items operations below return the exact
    // child type. The compiler therefore does not stop a caller from adding a room result straight
    // to a building; keeping the levels right (floors in a building, rooms in a floor, enclosures
    // in a room) is up to the caller and the implementation.
    virtual void AddItem(std::shared_ptr<IРезультаты> aItem) = 0;
};

// The common part of room, floor and building results (heats in W).
class IОбшиеРезультатыПотерьТепла : public IРезультаты {
public:
    virtual double GetДопПотери() = 0;
    virtual double GetРасчПотери() = 0;
    virtual QString GetНомер() = 0;
    // It has no setter, unlike the neighbouring heats, so an implementation has to work it out
    // itself. The value is in whole watts, while the gains from the floor and the given gains are
    // doubles; a total rebuilt from those can differ by the rounding.
    virtual int GetТеплопоступления() = 0;
    virtual double GetТеплопоступленияПол() = 0;
    virtual double GetТеплопоступленияЗаданные() = 0;
    virtual double GetТеплопотериЗаданные() = 0;
    virtual int GetНагрузкаСО() = 0;
    virtual double GetИнфильтрация() = 0;
    virtual double GetПотериБезИнфильтрации() = 0;
    // Count sits in the common base, but Items does not, because each level returns a different
    // child type. Code that holds only this base can learn how many children there are, yet must
    // cast to the room, floor or building interface to reach them.
    virtual int Count() = 0;
    virtual QString GetКоментарии() = 0;
    virtual double GetДопРасчПотери() = 0;
    virtual void SetДопПотери(double aValue) = 0;
    virtual void SetРасчПотери(double aValue) = 0;
    virtual void SetНомер(const QString& aValue) = 0;
    virtual void SetТеплопоступленияПол(double aValue) = 0;
    virtual void SetТеплопоступленияЗаданные(double aValue) = 0;
    virtual void SetТеплопотериЗаданные(double aValue) = 0;
    // The load is a whole number of watts. A double passed here is cut and not rounded: 1234.9
    // arrives as 1234, so the caller applies its rounding rule before the call.
    virtual void SetНагрузкаСО(int aValue) = 0;
    virtual void SetИнфильтрация(double aValue) = 0;
    virtual void SetПотериБезИнфильтрации(double aValue) = 0;
    virtual void SetКоментарии(const QString& aValue) = 0;
    virtual void SetДопРасчПотери(double aValue) = 0;
};

// The result of one enclosure or opening.
class IРезТрансмПотерьОгражд : public IРезультаты {
public:
    virtual QString GetНаименование() = 0;
    virtual double GetRo() = 0;
    virtual double GetRu() = 0;
    virtual double GetРасчПлощадь() = 0;
    virtual QString GetОриентация() = 0;
    virtual double GetПоправка() = 0;
    virtual double GetРазмерА() = 0;
    virtual double GetРазмерБ() = 0;
    virtual double GetРсчётнаяВысота() = 0;
    virtual double GetНадбавки() = 0;
    virtual double GetИнфильтрация() = 0;
    virtual double GetНадбавка4м() = 0;
    virtual double GetПотериБезИнфильтрации() = 0;
    virtual int Count() = 0;
    // An enclosure result holds results of its own type, which is how openings hang under the wall
    // they belong to. A wall with two windows is one result whose Count is 2. A walk that stops at
    // the room's direct items misses those windows, so totals and printouts must go down one level
    // more.
    virtual std::shared_ptr<IРезТрансмПотерьОгражд> Items(int aIndex) = 0;
    virtual double GetКолВоздИнфильт() = 0;
    virtual void SetНаименование(const QString& aValue) = 0;
    virtual void SetRo(double aValue) = 0;
    virtual void SetRu(double aValue) = 0;
    virtual void SetОриентация(const QString& aValue) = 0;
    virtual void SetПоправка(double aValue) = 0;
    virtual void SetРазмерА(double aValue) = 0;
    virtual void SetРазмерБ(double aValue) = 0;
    virtual void SetРсчётнаяВысота(double aValue) = 0;
    virtual void SetНадбавки(double aValue) = 0;
    virtual void SetИнфильтрация(double aValue) = 0;
    virtual void SetНадбавка4м(double aValue) = 0;
    virtual void SetПотериБезИнфильтрации(double aValue) = 0;
    virtual void SetКолВоздИнфильт(double aValue) = 0;
    // The area is stored on its own, beside РазмерА and РазмерБ, and nothing in this interface
    // ties the three together. A caller that changes a size must see to the area as well.
    virtual void SetРасчПлощадь(double aValue) = 0;
    // NewItem returns the child in its exact type, so it can be filled through the typed setters
    // straight away. AddItem knows only the general type and suits results that already exist.
    virtual std::shared_ptr<IРезТрансмПотерьОгражд> NewItem() = 0;
};

class IОбшиеРезультатыПом : public IОбшиеРезультатыПотерьТепла {
public:
    virtual std::shared_ptr<IРезТрансмПотерьОгражд> Items(int aIndex) = 0;
    virtual QString GetНаименование() = 0;
    virtual double GetТемператураВнутр() = 0;
    virtual QString GetНазваниеТипа() = 0;
    virtual double GetСуммаПлощадей() = 0;
    // This is a second text, apart from GetКоментарии of the common base. Writing one through its
    // setter is no way to change the other.
    virtual QString GetКоментарииРасчёта() = 0;
    virtual int GetКоличествоСтрокКоментарииРасчёта() = 0;
    virtual double GetПотериНаВентиляцию() = 0;
    virtual double GetКолВентилирВоздуха() = 0;
    virtual double GetПотериНаПодогрВентВоздПлощПола() = 0;
    virtual double GetКолИнфильтрВоздуха() = 0;
    virtual double GetПлощадьПола() = 0;
    virtual void SetНаименование(const QString& aValue) = 0;
    virtual void SetТемператураВнутр(double aValue) = 0;
    virtual void SetНазваниеТипа(const QString& aValue) = 0;
    virtual void SetСуммаПлощадей(double aValue) = 0;
    virtual void SetКоментарииРасчёта(const QString& aValue) = 0;
    // The number of lines is written separately from the text. After SetКоментарииРасчёта with a
    // text of three lines, pass 3 here; otherwise a reader that reserves space by this count works
    // from the old text.
    virtual void SetКоличествоСтрокКоментарииРасчёта(int aValue) = 0;
    virtual void SetПотериНаВентиляцию(double aValue) = 0;
    virtual void SetКолВентилирВоздуха(double aValue) = 0;
    virtual void SetПотериНаПодогрВентВоздПлощПола(double aValue) = 0;
    virtual void SetКолИнфильтрВоздуха(double aValue) = 0;
    virtual void SetПлощадьПола(double aValue) = 0;
    virtual std::shared_ptr<IРезТрансмПотерьОгражд> NewItem() = 0;
};

class IОбшиеРезультатыЭтаж : public IОбшиеРезультатыПотерьТепла {
public:
    virtual double GetСуммаПлощадейОграждений() = 0;
    virtual double GetСуммаПлощадейПола() = 0;
    virtual double GetОтметка() = 0;
    // Items and NewItem return room results at this level and floor results at the building level.
    // The return types differ, which is why neither can be declared once in the common base.
    virtual std::shared_ptr<IОбшиеРезультатыПом> Items(int aIndex) = 0;
    virtual QString GetКоментарииРасчёта() = 0;
    virtual int GetКоличествоСтрокКоментарииРасчёта() = 0;
    virtual std::shared_ptr<IОбшиеРезультатыПом> NewItem() = 0;
    virtual void SetСуммаПлощадейОграждений(double aValue) = 0;
    virtual void SetСуммаПлощадейПола(double aValue) = 0;
    virtual void SetОтметка(double aValue) = 0;
    virtual void SetКоментарииРасчёта(const QString& aValue) = 0;
    // As with the room result, this count is set apart from the text, so the two have to be
    // written together.
    virtual void SetКоличествоСтрокКоментарииРасчёта(int aValue) = 0;
};

class IОбшиеРезультатыЗдание : public IОбшиеРезультатыПотерьТепла {
public:
    virtual std::shared_ptr<IОбшиеРезультатыЭтаж> Items(int aIndex) = 0;
    virtual QString GetОкругление() = 0;
    virtual double GetПлощадьПола() = 0;
    virtual QString GetФайлПроекта() = 0;
    virtual std::shared_ptr<IОбшиеРезультатыЭтаж> NewItem() = 0;
    virtual std::shared_ptr<IКлиматология> GetКлиматология() = 0;
    virtual QString GetFolderPoject() = 0;
    virtual QString GetАдресЗастройки() = 0;
    virtual std::shared_ptr<IZorvanShowMessage> GetZorvanShowMessage() = 0;
    // It is the same index type that the climate's GetПродолжительностьПериода and
    // GetТемператураОтопитПериода take. Keeping it in the building result lets a reader ask
    // GetКлиматология for the same period again.
    virtual TKlTempProdolOtopPerIndex GetТемператураОтопительПериодаIndx() = 0;
    // The counterpart for the cold five-day spell: a reader passes it to the climate's
    // GetТемператураВоздухаНаиболееХолоднойПятидневки. A result that carries a climate but the
    // wrong index would lead to a different temperature.
    virtual TKlObespechIndex GetОбеспеченностьIndx() = 0;
    virtual void SetОкругление(const QString& aValue) = 0;
    virtual void SetПлощадьПола(double aValue) = 0;
    virtual void SetКлиматология(std::shared_ptr<IКлиматология> aValue) = 0;
    virtual void SetФайлПроекта(const QString& aValue) = 0;
    virtual void SetFolderPoject(const QString& aValue) = 0;
    virtual void SetАдресЗастройки(const QString& aValue) = 0;
    virtual void SetZorvanShowMessage(std::shared_ptr<IZorvanShowMessage> aValue) = 0;
    virtual void SetТемператураОтопительПериодаIndx(TKlTempProdolOtopPerIndex aValue) = 0;
    virtual void SetОбеспеченностьIndx(TKlObespechIndex aValue) = 0;
};

// ---- The model as the calculations and passports read it ----------------------------

class IЭтаж;
// The model interfaces refer to each other in both directions: a floor gives its rooms and a room
// gives its floor, a room gives its enclosures and an enclosure its room. No order of the full
// declarations would satisfy that, so the names are introduced first.
class IПомещение;
class IОграждение;
class IКонструкция;
class IВсеКонструкции;
class IСекцияЗдания;
class IСекцияЗданияЛист;
class IМодифКонструцияЛист;

// Base of every model object that can carry a calculation result.
class IТеплоОбъект {
public:
    virtual ~IТеплоОбъект() = default;
    virtual void SetРезультаты(std::shared_ptr<IРезультаты> aРезультаты) = 0;
    virtual QString GetНаименование() = 0;
    // The result comes back in its general type. A reader that wants the heats of a room uses
    // std::dynamic_pointer_cast<IОбшиеРезультатыПом>, which yields null when the pointer is empty
    // or the result is of another kind; test it before use.
    virtual std::shared_ptr<IРезультаты> GetРезультаты() = 0;
    // The model object behind the adapter, as a pointer of its own class
    // (std::any_cast<TPomeshenie*>(...)).
    virtual std::any GetОбъект() = 0;
};

class IПроект : public IТеплоОбъект {
public:
    virtual int GetКоличествоЭтажей() = 0;
    virtual std::shared_ptr<IЭтаж> GetЭтаж(int aIndex) = 0;
    virtual QString GetFilePoject() = 0;
    virtual double GetВысотаДоВытяжнойШахтыМаксимальная() = 0;
    virtual std::shared_ptr<IВсеКонструкции> GetКонструкции() = 0;
    virtual std::shared_ptr<IСекцияЗданияЛист> GetСекцияЗданияЛист() = 0;
    virtual QString GetОписаниеСекций() = 0;
    // It returns nothing: what it finds is read afterwards from the constructions. GetВнутрение
    // also depends on the last such walk, so after a change to the rooms the walk has to be
    // repeated before these values are read.
    virtual void РасчётРабочихПлощадейКонструкции() = 0;
    virtual double Округлить(double aValue) = 0;
    virtual QString GetОкрулятьСтрока() = 0;
    virtual double GetВысотаЗданияСтроительная() = 0;
    virtual bool GetТиповойПроект() = 0;
    virtual double GetОтметкаПола1этажа() = 0;
    virtual std::shared_ptr<IКлиматология> GetКлиматология() = 0;
    virtual int GetНормыСтраны() = 0;
    virtual double GetТемпХолоднПятидневки() = 0;
    virtual double GetS_1m_pola() = 0;
    virtual double GetKVlianVstrPot() = 0;
    virtual QString GetFolderPoject() = 0;
    virtual std::shared_ptr<IМодифКонструцияЛист> GetВсеКонстрСортПоRo() = 0;
    virtual std::shared_ptr<IМодифКонструцияЛист> GetВсеКонстрСортПоИмени() = 0;
    // Both summaries at once, the same lists as the two calls above; a project that can
    // make them from one walk of its building does.
    struct TСводкиКонструкций {
        // Both pointers start empty, and empty means that this summary was not asked for. A caller
        // checks a pointer unless it requested that summary itself.
        std::shared_ptr<IМодифКонструцияЛист> поRo;
        std::shared_ptr<IМодифКонструцияЛист> поИмени;
    };
    // It has a body instead of being pure, so an implementation that knows only the two separate
    // calls still works. An override has to give the same two lists, since callers cannot tell
    // which version they get.
    virtual TСводкиКонструкций GetСводкиКонструкций()
    {
        TСводкиКонструкций result;
        // The fields are filled by name because both have the same type. A positional initialiser
        // with the two swapped would compile and silently exchange the summaries.
        result.поRo = GetВсеКонстрСортПоRo();
        result.поИмени = GetВсеКонстрСортПоИмени();
        return result;
    }
    // РасчётРабочихПлощадейКонструкции, then the summaries asked for, as the calls above
    // give them (one not asked for stays empty); a project that can do both from one
    // walk of its building does.
    virtual TСводкиКонструкций РасчётРабочихПлощадейИСводки(bool aПоRo, bool aПоИмени)
    {
        // The walk comes first because the summaries carry working areas; lists made before it
        // would show the areas of the previous walk. It runs whatever the flags are: with false
        // and false the areas are still recalculated and both pointers come back empty.
        РасчётРабочихПлощадейКонструкции();
        // Asking for both goes through the virtual GetСводкиКонструкций, so a project that
        // overrides only that operation already saves a walk here. With true and true, control
        // never reaches the separate calls below.
        if (aПоRo && aПоИмени)
            return GetСводкиКонструкций();
        TСводкиКонструкций result;
        // From here on at most one flag is true. With aПоRo true and aПоИмени false only поRo is
        // made, and поИмени stays empty, so the list nobody wants costs nothing.
        if (aПоRo)
            result.поRo = GetВсеКонстрСортПоRo();
        if (aПоИмени)
            result.поИмени = GetВсеКонстрСортПоИмени();
        return result;
    }
    virtual QString GetАдресЗастройки() = 0;
    virtual int GetКоличествоНадземныхЭтажей() = 0;
    virtual double GetСредняяТемпОтопитПериода() = 0;
    virtual int GetПродолжитОтопитПериода() = 0;
    virtual double GetСредняяТемпХолодПятиДневки() = 0;
};

class IЭтаж : public IТеплоОбъект {
public:
    virtual int GetКоличествоПомещений() = 0;
    virtual QString GetНомерЭтажа() = 0;
    virtual std::shared_ptr<IПомещение> GetПомещение(int aIndex) = 0;
    virtual double GetOtmetka() = 0;
    virtual QString GetComment() = 0;
    virtual double GetHeight() = 0;
    virtual double ОбъёмЖилыхПомещ() = 0;
    virtual double ОбъёмОбществПомещ() = 0;
    virtual double ОбъёмЛЛУПомещ() = 0;
    virtual double ПлощадьПолаЖилыхПомещ() = 0;
    virtual double ПлощадьПолаОбществПомещ() = 0;
    virtual double ПлощадьПолаЛЛУ() = 0;
    // The sink is given with each call, so the lines explaining the figure go where the caller
    // chooses. Asking again with the same sink can write them again; keep the returned area
    // instead of repeating the call.
    virtual double ПлощВходДверей(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    virtual double ПлощВитражей() = 0;
    virtual double ПлощПокрытий() = 0;
    virtual double ПлощадьПерекрытияНадПодваломЭтажа(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    virtual double ПлощадьПерекрытияНадПроездамиЭтажа(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    // This answers for one side at a time. A caller that needs several sides tries
    // ПлощадиОконПоСторонам first and falls back to this call when that gives std::nullopt. An
    // empty optional means the floor cannot tell, which is not the same as a side whose area is 0.
    virtual double ПлощадьОкон(const QString& aОриент) = 0;
    // ПлощадьОкон of every side at once, by the side in upper case (a side not there
    // has 0), in one walk of the floor; nothing when the floor cannot tell it so.
    virtual std::optional<QHash<QString, double>> ПлощадиОконПоСторонам() { return std::nullopt; }
    virtual double ОтапливПлощадьПомещений() = 0;
    virtual double ПлощадьПомещений() = 0;
    virtual double ПлощадьСтенЖилПом(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    virtual double ПлощадьСтенЭтажа(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    virtual double ПлощадьЭксплуатируемойКровли(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    virtual double ПлощадьСовмещКровли(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    virtual double ПлощадьСтенЛЛУ(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    virtual double ПлощадьСтенОбществПом(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    virtual double ПлощЗенитнФонар() = 0;
    // The height is the only property of the floor itself that can be written through this
    // interface. The inherited SetРезультаты attaches a result and leaves the geometry alone.
    virtual void SetHeight(double aValue) = 0;
};

class IПомещение : public IТеплоОбъект {
public:
    virtual int GetНомерСекции() = 0;
    virtual TТипНазначениеПомещения GetТипНазначениеПомещения() = 0;
    virtual double GetPoteriAdditional() = 0;
    virtual double GetTeplopostAdditional() = 0;
    virtual double GetPloshPola() = 0;
    virtual bool GetРезервБулево() = 0;
    virtual bool GetUchetTeplopostPola() = 0;
    virtual std::shared_ptr<IЭтаж> GetЭтаж() = 0;
    virtual double GetРезервЧисло() = 0;
    virtual std::shared_ptr<IОграждение> GetОграждение(int aIndex) = 0;
    virtual double GetKPrit() = 0;
    virtual double GetKVit() = 0;
    virtual QString GetName() = 0;
    virtual QString GetNomer() = 0;
    virtual double GetDavl() = 0;
    virtual double GetTemper() = 0;
    virtual int GetРезервЦелое() = 0;
    virtual QString GetTypeName() = 0;
    virtual double GetObNeKomVozd() = 0;
    virtual int GetКоличествоОграждений() = 0;
    // Floor and room hand each other out as std::shared_ptr. An implementation that stored both
    // directions that way would make a cycle whose members are never freed, so at least one side
    // has to keep a plain or weak pointer.
    virtual void SetЭтаж(std::shared_ptr<IЭтаж> aValue) = 0;
    // Refreshing can change both the number and the positions of the enclosures. Take
    // GetКоличествоОграждений again afterwards, and do not carry an index across the call.
    virtual void ОбновитьСписокОграждений() = 0;
    // This is a figure about the room, not a limit for GetОграждение. In a room with six
    // enclosures of which two are outer walls, the loop still runs over GetКоличествоОграждений,
    // that is six.
    virtual int GetКоличествоНаружныхСтен() = 0;
    // The ventilation air the room's heat loss heats, m³/h, and how it was found
    // (ВентилируемыйОбъём over the room's values).
    virtual TВентилируемыйОбъём GetВентилируемыйОбъём() = 0;
};

class IОграждение : public IТеплоОбъект {
public:
    virtual std::shared_ptr<IКонструкция> GetКонструкция() = 0;
    virtual double GetPopKoef() = 0;
    virtual int GetКоличествоПроемов() = 0;
    // An opening has the same interface as the enclosure that contains it, so code for sizes,
    // orientation and construction serves both. It also means the type alone does not tell a
    // window from a wall; the Is... operations are there for such questions.
    virtual std::shared_ptr<IОграждение> GetПроем(int aIndex) = 0;
    virtual int GetnOgr() = 0;
    virtual QString GetOrintir() = 0;
    virtual double GetRazmerA() = 0;
    virtual double GetRazmerB() = 0;
    virtual std::shared_ptr<IПомещение> GetПомещение() = 0;
    virtual TИзменения GetИзменилось() = 0;
    virtual bool IsНаружное() = 0;
    virtual bool IsОстекление() = 0;
    virtual bool IsПерекрытие() = 0;
    virtual bool IsПокрытие() = 0;
    virtual double GetВысотаДоВытяжнШахтыСекции() = 0;
    // Together with the number and the orientation this is one of three properties that can be
    // written here. The sizes, the coefficient and the construction can only be read, so a
    // calculation cannot alter the geometry through this interface.
    virtual void SetВысотаДоВытяжнШахтыСекции(double aValue) = 0;
    virtual void SetnOgr(int aValue) = 0;
    virtual void SetOrintir(const QString& aValue) = 0;
    // The same rule holds as for the enclosures of a room: the count and indexes of openings taken
    // before the call may no longer fit after it.
    virtual void ОбновитьСписокПроемов() = 0;
    // The operation takes nothing and returns nothing, but it is pure, so a concrete class has to
    // define it, if only with an empty body, before objects of it can be made.
    virtual void Зарезервировано() = 0;
};

class IКонструкция : public IТеплоОбъект {
public:
    virtual QString GetComment() = 0;
    virtual QString GetName() = 0;
    virtual int GetnOgr() = 0;
    virtual double GetRo() = 0;
    // There is no setter for this value here, although GetRo has one. In the summary type
    // IМодифКонструция both can be written.
    virtual double GetRu() = 0;
    virtual double GetTau() = 0;
    virtual double GetK() = 0;
    virtual bool GetИспользуется() = 0;
    virtual double GetПлощадьРабочая() = 0;
    virtual double GetПлощадьФактическая() = 0;
    virtual void SetRo(double aValue) = 0;
    virtual void SetПлощадьФактическая(double aValue) = 0;
    virtual void SetПлощадьРабочая(double aValue) = 0;
    virtual void SetПлощадьЛКиЛЛУ(double aValue) = 0;
    // Ro, RoНормир and RoФакт are three separate values with a setter each. Writing one is no
    // promise that the others follow, so code that changes one has to decide about the other two.
    virtual double GetRoНормир() = 0;
    virtual double GetRoФакт() = 0;
    virtual QString GetОбозначениеRo() = 0;
    virtual QString GetОбозначениеA() = 0;
    virtual void SetRoНормир(double aValue) = 0;
    virtual void SetRoФакт(double aValue) = 0;
    virtual void SetОбозначениеRo(const QString& aValue) = 0;
    virtual void SetОбозначениеA(const QString& aValue) = 0;
    virtual double GetNТехничПомещЛЛУ() = 0;
    virtual double GetNПодвальнойЧасти() = 0;
    virtual double GetNОсновнойЧастиЗдания() = 0;
    virtual double GetПлощадьОсновнойЧастиЗдания() = 0;
    virtual double GetПлощадьТехничПомещЛЛУ() = 0;
    virtual double GetПлощадьЛКиЛЛУ() = 0;
    virtual double GetПлощадьПодвальнойЧасти() = 0;
    // The building is split into three parts: ТехничПомещЛЛУ, ПодвальнаяЧасть and ОсновнаяЧасть.
    // Each has its own N, its own area and its own nAdivRo operation. A change to how the building
    // is split has to touch all three groups, or a part drops out of the passport figures.
    virtual double nAdivRoТехничПомещЛЛУ(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    virtual double nAdivRoПодвальнойЧасти(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    virtual double nAdivRoОсновнойЧасти(std::shared_ptr<IZorvanAddToProtocol> aПротокол) = 0;
    // No part of the thermal envelope: interior by name, or met by the last walk of
    // the working areas only between heated rooms.
    virtual bool GetВнутрение() = 0;
    virtual void SetNТехничПомещЛЛУ(double aValue) = 0;
    virtual void SetNПодвальнойЧасти(double aValue) = 0;
    virtual void SetNОсновнойЧастиЗдания(double aValue) = 0;
    virtual void SetПлощадьОсновнойЧастиЗдания(double aValue) = 0;
    virtual void SetПлощадьТехничПомещЛЛУ(double aValue) = 0;
    virtual void SetПлощадьПодвальнойЧасти(double aValue) = 0;
};

class IВсеКонструкции : public IТеплоОбъект {
public:
    virtual int GetКоличество() = 0;
    virtual std::shared_ptr<IКонструкция> GetКонструкция(int aIndex) = 0;
    virtual int Добавить(std::shared_ptr<IКонструкция> aItem) = 0;
    virtual double СуммаnAdivRo() = 0;
    // The four arguments have the same type, so exchanging two of them compiles without a word.
    // Check the order at each call against the implementation.
    virtual void УстановитьКоэфN(double aT1, double aT2, double aT3, double aT4) = 0;
};

// The summary of one construction or of a group of equal ones, for the passport.
class IМодифКонструция {
public:
    // A summary is not an IТеплоОбъект: it carries no calculation result and no GetОбъект. A
    // reader cannot get from a summary line back to a construction, so whatever the passport needs
    // has to be held in the summary itself.
    virtual ~IМодифКонструция() = default;
    virtual QString GetНаименование() = 0;
    virtual QString GetКоментарий() = 0;
    virtual QString GetОбозначение() = 0;
    virtual double GetRo() = 0;
    virtual double GetRu() = 0;
    virtual double GetПлощадьРабочая() = 0;
    virtual double GetПлощадьФактическая() = 0;
    virtual double GetRoНормир() = 0;
    virtual double GetRoФакт() = 0;
    virtual void SetRoФакт(double aValue) = 0;
    virtual void SetRoНормир(double aValue) = 0;
    virtual void SetНаименование(const QString& aValue) = 0;
    virtual void SetRo(double aValue) = 0;
    virtual void SetRu(double aValue) = 0;
    virtual void SetКоментарий(const QString& aValue) = 0;
    virtual void SetПлощадьРабочая(double aValue) = 0;
    virtual void SetПлощадьФактическая(double aValue) = 0;
    virtual void SetОбозначение(const QString& aValue) = 0;
    // The nine values each have a getter and a setter, so a copy can be made through the interface
    // even between different implementations. A value added to the summary must be added to Assign
    // too, or copies lose it.
    virtual void Assign(std::shared_ptr<IМодифКонструция> aSource) = 0;
};

class IМодифКонструцияЛист {
public:
    virtual ~IМодифКонструцияЛист() = default;
    // The limit for GetЭлемент, which raises outside the list. An empty list gives 0 here, so test
    // it before asking for a first element.
    virtual int GetКоличество() = 0;
    // Raises "МодифКонструцияЛист: обращение вне диапазона (%d)" outside the list.
    virtual std::shared_ptr<IМодифКонструция> GetЭлемент(int aIndex) = 0;
    virtual int Добавить(std::shared_ptr<IМодифКонструция> aItem) = 0;
};

// One building section: 27 setters, then 27 getters, in the order other code relies on.
class IСекцияЗдания {
public:
    virtual ~IСекцияЗдания() = default;
    virtual void SetНомер(int aValue) = 0;
    virtual void SetВысота(double aValue) = 0;
    virtual void SetПримечание(const QString& aValue) = 0;
    virtual void SetПлощадьОконЛЛУ(double aValue) = 0;
    virtual void SetПлощадьДверейЛЛУ(double aValue) = 0;
    virtual void SetСреднВоздухПроницДверЛЛУ(double aValue) = 0;
    virtual void SetСреднВоздухПроницОконЛЛУ(double aValue) = 0;
    virtual void SetПлощадьОконОбщ(double aValue) = 0;
    virtual void SetПлощадьДверейОбщ(double aValue) = 0;
    virtual void SetСреднВоздухПроницДверОбщ(double aValue) = 0;
    virtual void SetСреднВоздухПроницОконОбщ(double aValue) = 0;
    virtual void SetПлощадьОконЖилвЛК(double aValue) = 0;
    virtual void SetПлощадьДверейЖилвЛК(double aValue) = 0;
    virtual void SetСреднВоздухПроницДверЖилвЛК(double aValue) = 0;
    virtual void SetСреднВоздухПроницОконЖилвЛК(double aValue) = 0;
    // The figures of one group of rooms do not stand together: the pressure differences for ЛЛУ
    // are here, those for the other two groups at the end of the setters. Nearly all setters take
    // a double, so a value sent to the wrong group is not caught by the compiler.
    virtual void SetРазностьДавленийДвериЛЛУ(double aValue) = 0;
    virtual void SetРазностьДавленийОкнаЛЛУ(double aValue) = 0;
    virtual void SetСреднТемпОбщПом(double aValue) = 0;
    virtual void SetСреднТемпЛЛУПом(double aValue) = 0;
    virtual void SetСреднТемпЛестнКлетки(double aValue) = 0;
    virtual void SetУдельныйВесВнутрВоздухаОбщПом(double aValue) = 0;
    virtual void SetУдельныйВесВнутрВоздухаЛЛУПом(double aValue) = 0;
    virtual void SetУдельныйВесВнутрВоздухаЛестнКлеткиЖил(double aValue) = 0;
    virtual void SetРазностьДавленийДвериОбщ(double aValue) = 0;
    virtual void SetРазностьДавленийОкнаОбщ(double aValue) = 0;
    virtual void SetРазностьДавленийДвериЛестнКлеткиЖил(double aValue) = 0;
    virtual void SetРазностьДавленийОкнаЛестнКлеткиЖил(double aValue) = 0;
    virtual int GetНомер() = 0;
    virtual double GetВысота() = 0;
    virtual QString GetПримечание() = 0;
    // The getters do not follow the order of the setters. Here the pressure differences for ЛЛУ
    // come directly after the note, while among the setters they come after the areas and air
    // permeabilities. Do not derive one half's order from the other.
    virtual double GetРазностьДавленийДвериЛЛУ() = 0;
    virtual double GetРазностьДавленийОкнаЛЛУ() = 0;
    virtual double GetПлощадьОконЛЛУ() = 0;
    virtual double GetПлощадьДверейЛЛУ() = 0;
    virtual double GetСреднВоздухПроницДверЛЛУ() = 0;
    virtual double GetСреднВоздухПроницОконЛЛУ() = 0;
    virtual double GetПлощадьОконОбщ() = 0;
    virtual double GetПлощадьДверейОбщ() = 0;
    virtual double GetСреднВоздухПроницДверОбщ() = 0;
    virtual double GetСреднВоздухПроницОконОбщ() = 0;
    virtual double GetПлощадьОконЖилвЛК() = 0;
    virtual double GetПлощадьДверейЖилвЛК() = 0;
    virtual double GetСреднВоздухПроницДверЖилвЛК() = 0;
    virtual double GetСреднВоздухПроницОконЖилвЛК() = 0;
    virtual double GetСреднТемпОбщПом() = 0;
    virtual double GetСреднТемпЛЛУПом() = 0;
    virtual double GetСреднТемпЛестнКлетки() = 0;
    virtual double GetУдельныйВесВнутрВоздухаОбщПом() = 0;
    virtual double GetУдельныйВесВнутрВоздухаЛЛУПом() = 0;
    virtual double GetУдельныйВесВнутрВоздухаЛестнКлеткиЖил() = 0;
    virtual double GetРазностьДавленийДвериОбщ() = 0;
    virtual double GetРазностьДавленийОкнаОбщ() = 0;
    virtual double GetРазностьДавленийДвериЛестнКлеткиЖил() = 0;
    virtual double GetРазностьДавленийОкнаЛестнКлеткиЖил() = 0;
};

class IСекцияЗданияЛист {
public:
    virtual ~IСекцияЗданияЛист() = default;
    virtual int GetКоличество() = 0;
    virtual std::shared_ptr<IСекцияЗдания> GetСекция(int aIndex) = 0;
    // This looks up by the section's own number, while GetСекция takes a position in the list.
    // With two sections numbered 3 and 5, the number 5 finds the second one here, but as a
    // position it lies outside the list. A room's GetНомерСекции is a number, so it belongs in
    // this call.
    virtual std::shared_ptr<IСекцияЗдания> GetСекцияПоНомеру(int aНомер) = 0;
    virtual int Добавить(std::shared_ptr<IСекцияЗдания> aItem) = 0;
};

// Collects the lines of a check of the values already entered in the passport.
class IПроверкаИмеющихсяДанныхВПаспорте {
public:
    virtual ~IПроверкаИмеющихсяДанныхВПаспорте() = default;
    // The reference shows the list as it currently is, so copy it if Добавить may be called while
    // it is being read.
    virtual const QStringList& GetСписок() = 0;
    virtual int Добавить(const QString& aText) = 0;
};

// The climate record of a settlement as the calculations read it.
class IКлиматология : public IТеплоОбъект {
public:
    virtual QString GetНаселенныйПункт() = 0;
    virtual int GetТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью098() = 0;
    virtual int GetТемператураВоздухаНаиболееХолодныхСутокОбеспеченностью092() = 0;
    virtual int GetТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098() = 0;
    virtual int GetТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092() = 0;
    virtual int GetТемператураВоздухаОбеспеченностью094() = 0;
    virtual int GetАбсолютнаяМинимальнаяТемператураВоздуха() = 0;
    virtual float GetСредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееХолодногоМесяца() = 0;
    virtual int GetПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0() = 0;
    // Several climate values are floats. Widened to double, -3.1 becomes about -3.0999999, so an
    // equality test against the double -3.1 fails; compare with a tolerance or round first.
    virtual float GetСредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0() = 0;
    virtual int GetПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8() = 0;
    virtual float GetСредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8() = 0;
    virtual int GetПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10() = 0;
    virtual float GetСредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10() = 0;
    virtual int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееХолодногоМесяца() = 0;
    virtual int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца() = 0;
    virtual int GetКоличествоОсадковЗаНоябрьМарт() = 0;
    virtual QString GetПреобладающееНаправлениеВетраЗаДекабрьФевраль() = 0;
    virtual float GetМаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь() = 0;
    virtual float GetСредняяСкоростьВетраЗаПериодСоСреднейСуточнойТемпературойВоздухаМеньшеИлиРавно8() = 0;
    virtual int GetБарометрическоеДавление() = 0;
    virtual float GetЛетоТемператураВоздухаОбеспеченностью095() = 0;
    virtual float GetЛетоТемператураВоздухаОбеспеченностью099() = 0;
    virtual float GetСредняяМаксимальнаяТемператураВоздухаНаиболееТеплогоМесяца() = 0;
    virtual int GetАбсолютнаяМаксимальнаяТемператураВоздуха() = 0;
    virtual float GetСредняяСуточнаяАмплитудаТемпературыВоздухаНаиболееТеплогоМесяца() = 0;
    virtual int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаНаиболееТеплогоМесяца() = 0;
    virtual int GetСредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца() = 0;
    virtual int GetКоличествоОсадковЗаАпрельОктябрь() = 0;
    virtual int GetСуточныйМаксимумОсадков() = 0;
    virtual QString GetПреобладающееНаправлениеВетраЗаИюньАвгуст() = 0;
    virtual double GetМинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль() = 0;
    virtual QString GetКоментарии() = 0;
    virtual bool GetVisible() = 0;
    virtual float GetГодРасчТемпер() = 0;
    // The index picks the probability at run time, so a calculation can follow the user's choice
    // without branching between the separately named getters above.
    virtual int GetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex aKlObespechIndex) = 0;
    virtual int GetПродолжительностьПериода(TKlTempProdolOtopPerIndex aKlTempProdolOtopPerIndex) = 0;
    // Call it with the same index as GetПродолжительностьПериода. With different indexes the
    // length of one period would be combined with the mean temperature of another.
    virtual double GetТемператураОтопитПериода(TKlTempProdolOtopPerIndex aKlTempProdolOtopPerIndex) = 0;
};

// The energy-passport record; declared with its cells in model/passport_data.h.
class IДанЭнергоПаспорта;

// The floors of a project as a list of interfaces.
class IEtajList {
public:
    // A narrow view for code that only has to go through the floors; it does not need the whole
    // IПроект.
    virtual ~IEtajList() = default;
    virtual int GetCount() = 0;
    virtual std::shared_ptr<IЭтаж> GetEtaj(int aIndex) = 0;
};

// ---- Windows as the model sees them ---------------------------------------------

// One node of the main window's building tree, bound to a model element.
class INode {
public:
    // A holder may keep a node after the tree has dropped it, since both operations tolerate that.
    // The price is that an empty caption and a vanished node look the same to GetText.
    virtual ~INode() = default;
    // Sets the caption (a small HTML text); nothing when the node is gone.
    virtual void SetText(const QString& aText) = 0;
    // The caption; empty when the node is gone.
    virtual QString GetText() = 0;
};

// The main window as the undo stack sees it. None of these raises by itself.
class IFormZorvan {
public:
    virtual ~IFormZorvan() = default;
    virtual void RefreshFromProject() = 0;
    // Neither save returns a value, and neither raises by itself. A caller therefore cannot
    // conclude from the return alone that the project was written.
    virtual void SaveProject() = 0;
    virtual void SaveProjectAs() = 0;
    // The object name of the focused control; empty when none has the focus.
    virtual QString GetActiveControl() = 0;
};

// The progress display of a whole-project calculation.
class IZorvanCalcProgressFRM {
public:
    // The calls nest: set the room total once, then for each room set its caption, set the
    // enclosure total, and step through the enclosures before stepping the room bar. For two rooms
    // with four enclosures each, that is eight enclosure steps and two room steps.
    virtual ~IZorvanCalcProgressFRM() = default;
    virtual void SetPomCaption(const QString& aName) = 0; // also resets the enclosure bar
    virtual void SetOgrCaption(const QString& aName) = 0;
    virtual void SetPomProgressBar(int aCount) = 0;
    // Call it after SetPomCaption, not before, because the caption resets the enclosure bar and
    // the total would be lost.
    virtual void SetOgrProgressBar(int aCount) = 0;
    virtual void AddPomProgressBar() = 0;
    virtual void AddOgrProgressBar() = 0; // and repaints at once
};
