#pragma once
// Floors, rooms and enclosures: the building elements the user edits. An opening
// (a window or door inside a wall) is an enclosure whose owner is another enclosure.

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/enumerations.h"
#include "model/lifetime.h"
#include "model/project.h"
#include "model/room_air.h"

class TAllOgragKonstr;
class TOgragKonstr;
class TСекцияЗданияЛист;
class TPomeshenie;
class TOgragdenie;

// The purpose texts of a room, by TipN 0..4.
QStringList TТипПомещения();
// The purposes of the norm tables of enclosure resistance.
QStringList TТипПомещенияR0();

// Base of the building elements: keeps the nodes of children that were created
// while this element had no node of its own, so they are neither lost nor leaked.
class TZorvanBuildingElement : public TZorvanElement {
public:
    // Room for aCount child elements in all, for a reader that knows how many follow.
    void ReserveChildren(std::size_t aCount);

protected:
    // Gives aChild this element's protocol and message sinks, makes its node and adds
    // it under this element's node (or keeps it when there is none yet).
    template <class T> T* adoptChild(std::unique_ptr<T> aChild)
    {
        T* child = aChild.get();
        child->ZorvanProtocolStrategy = ZorvanProtocolStrategy;
        child->ZorvanShowMessage = ZorvanShowMessage;
        attachChildNode(std::make_unique<TZorvanTreeElement>(aChild.release()));
        return child;
    }
    // The same for a child made here, together with its node in one allocation;
    // aPrepare sets it up before it is added.
    template <class T, class Prepare, class... Args> T* adoptNewChild(Prepare&& aPrepare, Args&&... aArgs)
    {
        auto node = std::make_unique<TZorvanTreeNodeWith<T>>(std::forward<Args>(aArgs)...);
        T* child = &node->Inner();
        aPrepare(*child);
        child->ZorvanProtocolStrategy = ZorvanProtocolStrategy;
        child->ZorvanShowMessage = ZorvanShowMessage;
        attachChildNode(std::move(node));
        return child;
    }
    void attachChildNode(std::unique_ptr<TElement> aNode);
    // Derived destructors call this first, while their own members still live.
    void destroyDetachedChildren() { m_detachedChildren.clear(); }

private:
    std::vector<std::unique_ptr<TElement>> m_detachedChildren;
};

class TEtaj : public TZorvanBuildingElement {
public:
    TEtaj() = default;

    int Number() const { return m_number; }
    void SetNumber(int aValue);
    double Otmetka() const { return m_otmetka; }
    void SetOtmetka(double aValue);
    QString Comment;
    double Height = 0; // m; 0 = not set
    TZorvan* Zorvan_Obj = nullptr;

    // Numbering of new rooms; reading AutoNumCheck reloads these from the settings.
    bool AutoNumCheck();
    // Takes aSource's numbering settings as last read, for a reader that has read them
    // once for the first floor of a file (they cannot change while it is read).
    void CopyNumberingSettings(const TEtaj& aSource);
    bool InsertEtNumCheck = true;
    QString CharacterSelector;
    int KolSimNoerPomSpin = 3;

    bool IsNull() const;
    QString Caption() const;
    std::vector<TPomeshenie*> Помещения() const;
    // The same list put into aInto (cleared first): a walk over the whole building
    // reuses one buffer instead of making a list per floor, room and enclosure.
    void Помещения(std::vector<TPomeshenie*>& aInto) const;
    // The floor's last room, nullptr when it has none; without walking the whole list.
    TPomeshenie* ПоследнееПомещение() const;

    // A new adapter over the floor and its rooms as they are now, on every call; the
    // floor keeps the newest.
    std::shared_ptr<IЭтаж> GetInterface();
    // The same, handing each room's adapter to aКомнате as soon as it is taken, while
    // that room's objects are still at hand.
    std::shared_ptr<IЭтаж> GetInterface(const std::function<void(const std::shared_ptr<IПомещение>&)>& aКомнате);
    TPomeshenie* СоздатьПомещение();
    TPomeshenie* Add(std::unique_ptr<TPomeshenie> aPomeshenie);
    // The same without giving the room the next number: for a reader that sets the
    // room's own number at once (numbering reads the settings, which a large project
    // would otherwise do once per room for nothing).
    TPomeshenie* AddNumbered(std::unique_ptr<TPomeshenie> aPomeshenie, const QString& aNomer);
    // A new room numbered aNomer as AddNumbered does, made together with its node in one
    // allocation: for a reader that creates thousands of rooms.
    TPomeshenie* СоздатьПомещение(const QString& aNomer);

    // The number the next room of this floor gets.
    QString СледующийНомерПомещения();
    // The same under the numbering settings as last read (by AutoNumCheck or a new
    // room): for a reader that numbers many rooms while the settings cannot change.
    QString НомерПослеПоследнего() const;

    // ---- Floor sums for the passports ----
    // One of the sums below chosen by aType; aПротокол (may be nullptr) receives the
    // protocol lines of the sums that write them.
    double Расчет(TТипРасчета aType, IZorvanAddToProtocol* aПротокол) const;
    double ПлощадьПолаЖилыхПомещ() const;
    double ПлощадьПолаОбществПомещ() const;
    double ПлощадьПолаЛЛУ() const;
    double ПлощВитражей() const;
    double ПлощПокрытий() const;
    double ПлощадьПомещений() const;
    double ОтапливПлощадьПомещений() const;
    double ПлощЗенитнФонар() const;
    double ПлощВходДверей(IZorvanAddToProtocol* aПротокол) const;
    double ПлощадьПерекрытияНадПодваломЭтажа(IZorvanAddToProtocol* aПротокол) const;
    double ПлощадьПерекрытияНадПроездамиЭтажа(IZorvanAddToProtocol* aПротокол) const;
    double ПлощадьСтенЖилПом(IZorvanAddToProtocol* aПротокол) const;
    double ПлощадьСтенЭтажа(IZorvanAddToProtocol* aПротокол) const;
    double ПлощадьЭксплуатируемойКровли(IZorvanAddToProtocol* aПротокол) const;
    double ПлощадьСовмещКровли(IZorvanAddToProtocol* aПротокол) const;
    double ПлощадьСтенЛЛУ(IZorvanAddToProtocol* aПротокол) const;
    double ПлощадьСтенОбществПом(IZorvanAddToProtocol* aПротокол) const;
    double ПлощадьОкон(const QString& aОриент) const;
    // ПлощадьОкон of every side present, by the side in upper case, in one walk.
    QHash<QString, double> ПлощадиОконПоСторонам() const;
    // Volumes: the floor area times aВысотаЭтажа, or times Height when aВысотаЭтажа
    // is not above 0.5.
    double ОбъёмЖилыхПомещ(double aВысотаЭтажа) const;
    double ОбъёмОбществПомещ(double aВысотаЭтажа) const;
    double ОбъёмЛЛУПомещ(double aВысотаЭтажа) const;
    // Mean air-permeation resistance Ru of the openings whose construction comment
    // or name holds aTipForSeek; 0 when none does.
    double СреднВоздухПроницПроемовОбщ(const QString& aTipForSeek, int aНомерСекции) const;
    double СреднВоздухПроницПроемовЛЛУ(const QString& aTipForSeek, int aНомерСекции) const;
    double СреднВоздухПроницПроемовЛестнКлетки(const QString& aTipForSeek) const;
    // Receives each fault found: the room (nullptr for the whole floor), the message
    // and whether it concerns the whole floor.
    using TIncorrectCallback = std::function<void(TPomeshenie* aRoom, const QString& aMessage, bool aWholeFloor)>;
    // False when the floor has no rooms or a counted room has no floor area; every
    // fault goes to IncorrectCallback (which may be empty).
    bool ПроверитьЭтаж(const TIncorrectCallback& IncorrectCallback) const;

    // Adds the floor's enclosures to the summary totals of their constructions.
    void GetSogrPom();

private:
    void loadNumberingSettings();
    void refreshCaption();

    int m_number = 0;
    double m_otmetka = 0;
    bool m_autoNumCheck = true;
    std::shared_ptr<IЭтаж> m_adapter;
};

// Floor-on-ground zones of one room.
class TPolRec {
public:
    TPolRec();
    ~TPolRec();

    TOgragdenie* Zone1 = nullptr;
    TOgragdenie* Zone2 = nullptr;
    TOgragdenie* Zone3 = nullptr;
    TOgragdenie* Zone4 = nullptr;
    // The room's own floor-zone constructions (numbers 9001..9004), made when first
    // asked for: most rooms have no floor on ground, and a large project would
    // otherwise make four constructions for every room it reads.
    TAllOgragKonstr* PolOgragKonstr() const;

    // Kept for the floor dialog and the project file.
    float a = 0;
    float b = 0;
    quint8 Tip = 0;
    bool Utepl = false;
    quint8 Konstr = 0;
    float UtSloiTol = 0;
    float Ktepl = 0;

    int GetNZone(const TOgragdenie* aZone) const;
    TOgragdenie* GetZone(const TOgragdenie* aZone) const;
    bool SeekZone(const TOgragdenie* aZone) const;
    void ClaerZone(const TOgragdenie* aZone);
    void ClaerZone(int aNZone);

private:
    TOgragdenie** zoneField(int aNZone);
    mutable std::unique_ptr<TAllOgragKonstr> m_polOgragKonstr;
};

// The residential test of a room over its name and its type's text (without regard to
// case): what TPomeshenie::Жилое answers, for callers that hold only the texts.
bool ЖилоеПомещение(const QString& aName, const QString& aTypeName);

// The inner temperature, °C, of a room made without one (an empty room, a room type
// whose text gives none): the residential room's of the room catalogue.
constexpr double kNewRoomTemperature = 18;

class TPomeshenie : public TZorvanBuildingElement {
public:
    TPomeshenie();
    ~TPomeshenie() override;

    const QString& Nomer() const { return m_nomer; }
    void SetNomer(const QString& aValue);
    const QString& name() const { return m_name; }
    void Setname(const QString& aValue);
    double Temper = 0;
    double PloshPola = 0;
    double Davl = 0;
    quint16 TipN() const { return m_tipN; }
    void SetTipN(quint16 aValue);
    QString TypeName() const { return m_typeName; }
    void SetTypeName(const QString& aValue);
    double KVit = 0;
    double ObNeKomVozd = 0;
    double Visota = 0;
    double KPrit = 0;
    bool UchetTeplopostPola = false;
    // The units of KPrit and KVit (air changes per hour unless the room catalogue or the
    // air-exchange table gave another).
    TЕдиницаВоздуха EdPrit = TЕдиницаВоздуха::ВЧас;
    TЕдиницаВоздуха EdVit = TЕдиницаВоздуха::ВЧас;
    double TeplopostAdditional = 0;
    double PoteriAdditional = 0;
    int ЧислоРабЧасовНеделю = 0;
    bool Check() const { return m_check; }
    void SetCheck(bool aValue);
    TEtaj* Etaj = nullptr;
    TPolRec* PolRec() const { return &m_polRec; }
    QString ТипДляЭенргопаспорта = QStringLiteral("Основная часть здания");
    int НомерСекции = 1;
    bool НужноОбновитьСписокОграждений = false;
    std::shared_ptr<IРезультаты> ZorvanRezultData;

    QString Caption() const;
    // The room's enclosures (not their openings), in order.
    std::vector<TOgragdenie*> Ограждения() const;
    void Ограждения(std::vector<TOgragdenie*>& aInto) const; // into aInto, cleared first

    // The room's adapter, made once and kept; its enclosure list is rebuilt first
    // when an enclosure was added or removed or an orientation changed.
    std::shared_ptr<IПомещение> GetInterface();
    // The result the calculation attached to the room's adapter; nullptr without one.
    std::shared_ptr<IОбшиеРезультатыПом> Результаты() const;
    TOgragdenie* ДобавитьОграждение(std::unique_ptr<TOgragdenie> aOgragdenie);
    TOgragdenie* ДобавитьОграждение(int aНомерКонструкций, TAllOgragKonstr* aAllOgragKonstr);
    void Assign(const TPomeshenie& aSource);
    // The height of the room's section when it is at least 0.1 m, else aВысотаДоВытяжШахты.
    double GetВысотаДоВытяжнШахтыСекции(const TСекцияЗданияЛист* aСекцияЗданияЛист, double aВысотаДоВытяжШахты) const;
    double GetВысотаДоВытяжнШахтыСекции(
        const std::shared_ptr<IСекцияЗданияЛист>& aСекцияЗданияЛист, double aВысотаДоВытяжШахты) const;
    void СинхронизАвтоПол();
    bool ПроверитьИзмененияОриентации();

    bool Жилое() const;
    bool Обществ() const;
    bool ЛЛУ() const;
    bool ЛестнКлеткаЖил() const;
    bool ЛЛУиЛК() const;
    bool Техническое() const;
    bool ОсновнаяЧастьЗдания() const;
    bool ПодвальнаяЧастьЗдания() const;
    bool ТехничПомещЛЛУ() const;
    TТипНазначениеПомещения ТипНазначениеПомещения() const;
    bool IsNull() const;

    // ---- Areas for the passports ----
    // A test on an enclosure that has a construction.
    using TУсловиеОграждения = std::function<bool(TOgragdenie& aOgragdenie)>;
    // Net area (openings deducted) of the enclosures that pass aУсловие, never
    // negative; 0 for a room left out of the sums.
    double ПлощадьОграждПоУсловию(const TУсловиеОграждения& aУсловие) const;
    // Area of the openings that pass aУсловие; 0 for a room left out of the sums.
    double ПлощадьПроемовПоУсловию(const TУсловиеОграждения& aУсловие) const;
    double ПлощадьОкон(const QString& aОриент) const;
    // ПлощадьОкон of every side present, by the side in upper case, in one walk: the
    // same terms added in the same order as the side-by-side sums.
    QHash<QString, double> ПлощадиОконПоСторонам() const;
    // External wall area above ground with the floor at level aОтмекаЭтажа; the
    // steps go to aПротокол (may be nullptr). Counts the room even when it is left
    // out of the other sums.
    double ПлощадьСтен(IZorvanAddToProtocol* aПротокол, double aОтмекаЭтажа) const;
    double ПлощВходДверей() const;
    double ПлощЗенитнФонар() const;
    double ПлощВитражей() const;

    // Adds the room's enclosures and openings to the summary totals of their constructions.
    void GetSogr();

    void ChildNodeRemoved() override { НужноОбновитьСписокОграждений = true; }

private:
    void refreshCaption();

    // The kinds the texts of the room tell (name, type, passport part), decided once for
    // the texts they were decided for: the passports ask for them in every loop.
    struct TВиды {
        QString name;
        QString typeName;
        QString типДляЭП;
        bool decided = false;
        bool жилое = false;
        bool обществ = false;
        bool ллу = false;
        bool лкЖил = false;
        bool ллуИлк = false;
        bool техническое = false;
    };
    const TВиды& виды() const;
    mutable TВиды m_виды;

    QString m_nomer;
    QString m_name;
    quint16 m_tipN = 0;
    QString m_typeName;
    bool m_check = false;
    // Part of the room itself: every room has one, and a separate allocation for each
    // room made reading a large project slower for nothing.
    mutable TPolRec m_polRec;
    std::shared_ptr<IПомещение> m_adapter;
};

// The one rule of the thermal envelope that the passports' sums share: an enclosure
// belongs to it unless its construction is interior by name, or the space behind it is
// a heated room (its coefficient is a temperature above 8 °C, the heated-room limit of
// the floor sums) or has the room's own temperature (no difference to lose heat over).
// External walls, roofs, attic floors, floors over cold basements and floors on the
// ground have no heated room behind them and stay in, with or without a side.
// aPopKoef is the enclosure's coefficient: from 0 to 1 a coefficient n, below 0 or
// above 1 the temperature of the space behind. aОболочкаПоВиду: the construction is of
// a kind the norm names as envelope (TOgragKonstr::ОболочкаПоВиду: attic floors, floors
// over basements and technical undergrounds, warm or not), which stays in whatever the
// temperature behind it, unless that is the room's own.
bool ОграждениеОболочки(
    bool aВнутренняяКонструкция, double aPopKoef, double aТемперПомещения, bool aОболочкаПоВиду = false);

class TOgragdenie : public TZorvanBuildingElement {
public:
    explicit TOgragdenie(TAllOgragKonstr* aAllOgragKonstr);
    ~TOgragdenie() override;

    int nOgr() const { return m_nOgr; }
    void SetnOgr(int aValue);
    TOgragKonstr* OgragKonstr();
    void SetOgragKonstr(TOgragKonstr* aValue);
    TAllOgragKonstr* AllOgragKonstr() const { return m_allOgragKonstr; }
    void SetAllOgragKonstr(TAllOgragKonstr* aValue) { m_allOgragKonstr = aValue; }
    double RazmerA = 0;
    double RazmerB = 0;
    QString Orintir() const { return m_orintir; }
    void SetOrintir(const QString& aValue);
    double PopKoef = 0;
    QString Name();
    QString Comment();
    TOgragdenie* OgragdenieOwner = nullptr;
    TPomeshenie* Pomeshenie = nullptr;
    TИзменения Изменилось;
    bool Check = false;
    std::shared_ptr<IРезультаты> ZorvanRezultData;
    bool StaticOgragKonstr() const { return m_static; }

    // The openings in this enclosure, in order.
    std::vector<TOgragdenie*> Проемы() const;
    void Проемы(std::vector<TOgragdenie*>& aInto) const; // into aInto, cleared first

    // The enclosure's adapter, made once and kept; its opening list is rebuilt on
    // every call.
    std::shared_ptr<IОграждение> GetInterface();
    TOgragdenie* СоздатьПроем();
    void Assign(TOgragdenie& aSource);
    double GetAR();
    // Part of the building's thermal envelope (see ОграждениеОболочки); openings
    // belong to their enclosure's side.
    bool ЧастьОболочки();

    void ChildNodeRemoved() override;

private:
    TOgragKonstr* boundKonstr() const { return m_konstr.attached() ? m_konstr.get() : nullptr; }
    void bind(TOgragKonstr* aKonstr);

    int m_nOgr = 0;
    TAllOgragKonstr* m_allOgragKonstr = nullptr;
    TModelRef<TOgragKonstr> m_konstr;
    bool m_static = false;
    QString m_orintir;
    std::shared_ptr<IОграждение> m_adapter;
};
