/*
 * Implements the floors, rooms, enclosures and openings of the building model. Parent and child
 * links live in the element tree: an object finds its children through its Element's tree node,
 * and children added before there is an Element are held aside by their owner. Setters refresh
 * captions or raise change flags, and a room's GetInterface uses such flags to decide whether its
 * cached adapter needs a new enclosure list. An enclosure refers to its construction by number and
 * catalogue, while the floor zones of a room use a small catalogue of their own.
 */
#include "model/elements.h"

#include <QHash>

#include <array>
#include <cmath>

#include "model/adapters.h"
#include "model/constructions.h"
#include "model/paths.h"
#include "model/sections.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using zorvan::ContainsText;
using zorvan::HtmlEscape;
using zorvan::StartsWithText;

namespace {

const std::array<QString, 5> kПомещенияТипы = {
    QStringLiteral("Общественное, админ-бытовое"),
    QStringLiteral("Промышленное"),
    QStringLiteral("Жилое,Лечебно-проф. и детск, школа, интернат"),
    QStringLiteral("Общественное, Химлаборатории"),
    QStringLiteral("Техническое"),
};

// Collects the direct children for which cast gives a pointer, in tree order. aInto is cleared
// first but keeps its capacity, so one buffer can serve many calls. Without a node or tree node
// the result is empty; children still held in m_detachedChildren are not listed.
template <class T> void elementsInto(const TElement* aNode, T* (*cast)(const TElement*), std::vector<T*>& aInto)
{
    aInto.clear();
    const TZorvanTreeElement* node = aNode ? aNode->TreeNode() : nullptr;
    if (!node)
        return;
    aInto.reserve(node->Children().size());
    for (const auto& child : node->Children())
        if (T* element = cast(child.get()))
            aInto.push_back(element);
}

template <class T> std::vector<T*> elementsOf(const TElement* aNode, T* (*cast)(const TElement*))
{
    std::vector<T*> result;
    elementsInto(aNode, cast, result);
    return result;
}

} // namespace

QStringList TТипПомещения()
{
    return QStringList(kПомещенияТипы.begin(), kПомещенияТипы.end());
}

QStringList TТипПомещенияR0()
{
    return {
        QStringLiteral("Общественное, админ-бытовое"),
        QStringLiteral("Производственное, сух, норм режим"),
        QStringLiteral("Жилое,Лечебно-проф. и детск, школа, интернат"),
        QStringLiteral("Химлаборатории"),
        QStringLiteral("Техническое"),
        QStringLiteral("Производственное с изб. явн.теплоты меньше 23Вт/м3"),
        QStringLiteral("Помещения с влажным или мокрым режимом"),
        QStringLiteral("Производственное, сезон весна-осень"),
    };
}

// ---- Shared by the elements ------------------------------------------------------

void TZorvanBuildingElement::attachChildNode(std::unique_ptr<TElement> aNode)
{
    // Before the object has an Element, children wait in m_detachedChildren and the object owns
    // them; the destructors of rooms and enclosures release those still there through
    // destroyDetachedChildren.
    if (Element)
        Element->Добавить(std::move(aNode));
    else
        m_detachedChildren.push_back(std::move(aNode));
}

void TZorvanBuildingElement::ReserveChildren(std::size_t aCount)
{
    if (TZorvanTreeElement* node = Element ? Element->TreeNode() : nullptr)
        node->ReserveChildren(aCount);
    else
        m_detachedChildren.reserve(aCount);
}

// ---- TEtaj -----------------------------------------------------------------------

void TEtaj::SetNumber(int aValue)
{
    m_number = aValue;
    refreshCaption();
}

void TEtaj::SetOtmetka(double aValue)
{
    m_otmetka = aValue;
    refreshCaption();
}

QString TEtaj::Caption() const
{
    return QStringLiteral("этаж №<FONT color=\"#0000FF\">") + QString::number(m_number)
        + QStringLiteral("</FONT>  Отметка <FONT color=\"#FF0000\">") + zorvan::FormatFloat("0.##", m_otmetka)
        + QStringLiteral("</FONT>");
}

void TEtaj::refreshCaption()
{
    if (Node)
        Node->SetText(Caption());
}

bool TEtaj::AutoNumCheck()
{
    loadNumberingSettings();
    return m_autoNumCheck;
}

void TEtaj::loadNumberingSettings()
{
    namespace program = zorvan::settings::program;
    // A value missing, of an unexpected kind or outside its limits keeps the current
    // setting: numbering a new room must never fail because of a damaged setting.
    m_autoNumCheck = program::АвтонумерацияПомещений.Find().value_or(m_autoNumCheck);
    InsertEtNumCheck = program::АвтонумПомВставНомерЭтажа.Find().value_or(InsertEtNumCheck);
    CharacterSelector = program::АвтонумПомРаздНомЭтажаНомПом.Find().value_or(CharacterSelector);
    KolSimNoerPomSpin = program::АвтонумПомЧислоЗнаковВНомПом.Find().value_or(KolSimNoerPomSpin);
}

// Takes over another floor's numbering rules without reading the settings. The values last until
// loadNumberingSettings next runs, which СледующийНомерПомещения does and НомерПослеПоследнего
// does not.
void TEtaj::CopyNumberingSettings(const TEtaj& aSource)
{
    m_autoNumCheck = aSource.m_autoNumCheck;
    InsertEtNumCheck = aSource.InsertEtNumCheck;
    CharacterSelector = aSource.CharacterSelector;
    KolSimNoerPomSpin = aSource.KolSimNoerPomSpin;
}

bool TEtaj::IsNull() const
{
    for (const TPomeshenie* room : Помещения())
        if (!room->IsNull())
            return false;
    return true;
}

std::vector<TPomeshenie*> TEtaj::Помещения() const
{
    return elementsOf<TPomeshenie>(Element, &AsPomeshenie);
}

void TEtaj::Помещения(std::vector<TPomeshenie*>& aInto) const
{
    elementsInto<TPomeshenie>(Element, &AsPomeshenie, aInto);
}

std::shared_ptr<IЭтаж> TEtaj::GetInterface()
{
    // Each call makes a new adapter and drops the floor's hold on the previous one, which lives on
    // only while a caller keeps its shared_ptr.
    m_adapter = std::make_shared<TFloorIntf>(this);
    return m_adapter;
}

std::shared_ptr<IЭтаж> TEtaj::GetInterface(const std::function<void(const std::shared_ptr<IПомещение>&)>& aКомнате)
{
    m_adapter = std::make_shared<TFloorIntf>(this, aКомнате);
    return m_adapter;
}

// Only the last room counts for the next number, so it is looked for from the end:
// building the whole list for every new room made numbering a floor quadratic.
TPomeshenie* TEtaj::ПоследнееПомещение() const
{
    const TZorvanTreeElement* node = Element ? Element->TreeNode() : nullptr;
    if (!node)
        return nullptr;
    const auto& children = node->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (TPomeshenie* room = AsPomeshenie(child->get()))
            return room;
    return nullptr;
}

QString TEtaj::СледующийНомерПомещения()
{
    loadNumberingSettings();
    return НомерПослеПоследнего();
}

// Derives the number from the last room. With floor number 2, the floor prefix on, separator ".",
// width 2 and a last room "2.7", the floor number is cut off, then the non-digit ".", leaving "7";
// 8 is padded to "08" and the result is "2.08". An empty string comes back when automatic
// numbering is off.
QString TEtaj::НомерПослеПоследнего() const
{
    if (!m_autoNumCheck)
        return {};

    const QString floorNumber = QString::number(m_number);
    QString prefix = InsertEtNumCheck ? floorNumber : QString();
    prefix += zorvan::TrimText(CharacterSelector);

    QString running = QStringLiteral("1");
    if (const TPomeshenie* last = ПоследнееПомещение()) {
        const QString nomer = last->Nomer();
        QString cut;
        if (nomer.isEmpty()) {
            cut = QStringLiteral("0");
        } else if (StartsWithText(nomer, floorNumber)) {
            cut = nomer.mid(floorNumber.size(), 10);
            if (!cut.isEmpty() && !cut.at(0).isDigit())
                cut.remove(0, 1);
        } else {
            cut = nomer;
        }
        // Text that cannot be read as a number counts as 1, so the next room gets 2; an unnumbered
        // last room counted as 0 above and is followed by 1.
        const qint64 value = zorvan::ParseInt(cut).value_or(1);
        running = QString::number(value + 1);
    }
    if (running.size() < KolSimNoerPomSpin)
        running = QString(KolSimNoerPomSpin - running.size(), QLatin1Char('0')) + running;
    return prefix + running;
}

TPomeshenie* TEtaj::СоздатьПомещение()
{
    return Add(std::make_unique<TPomeshenie>());
}

TPomeshenie* TEtaj::Add(std::unique_ptr<TPomeshenie> aPomeshenie)
{
    if (!aPomeshenie)
        return nullptr;
    aPomeshenie->Etaj = this;
    // Must come before adoption: once in the tree, this room would itself be the last one and its
    // number would be derived from its own empty one.
    aPomeshenie->SetNomer(СледующийНомерПомещения());
    return adoptChild(std::move(aPomeshenie));
}

TPomeshenie* TEtaj::AddNumbered(std::unique_ptr<TPomeshenie> aPomeshenie, const QString& aNomer)
{
    if (!aPomeshenie)
        return nullptr;
    aPomeshenie->Etaj = this;
    aPomeshenie->SetNomer(aNomer);
    return adoptChild(std::move(aPomeshenie));
}

TPomeshenie* TEtaj::СоздатьПомещение(const QString& aNomer)
{
    return adoptNewChild<TPomeshenie>([&](TPomeshenie& aNew) {
        aNew.Etaj = this;
        aNew.SetNomer(aNomer);
    });
}

// ---- TPolRec ---------------------------------------------------------------------

TPolRec::TPolRec() = default;

// Built on first use and owned by this record, so the pointer is valid only as long as the record.
// The numbers are 9000 plus the zone, 9001 to 9004, and СинхронизАвтоПол recognises zones by them:
// change both together.
TAllOgragKonstr* TPolRec::PolOgragKonstr() const
{
    if (!m_polOgragKonstr) {
        auto catalogue = std::make_unique<TAllOgragKonstr>();
        for (int zone = 1; zone <= 4; ++zone) {
            auto konstr = std::make_unique<TOgragKonstr>();
            konstr->Name = QStringLiteral("Пол зона %1").arg(zone);
            konstr->nOgr = 9000 + zone;
            catalogue->AddOgr(std::move(konstr));
        }
        m_polOgragKonstr = std::move(catalogue);
    }
    return m_polOgragKonstr.get();
}

TPolRec::~TPolRec() = default;

// Gives the address of the zone pointer so that callers can clear it. Numbers outside 1 to 4,
// including the -1 of GetNZone, give nullptr, which makes both ClaerZone overloads do nothing.
TOgragdenie** TPolRec::zoneField(int aNZone)
{
    switch (aNZone) {
    case 1: return &Zone1;
    case 2: return &Zone2;
    case 3: return &Zone3;
    case 4: return &Zone4;
    default: return nullptr;
    }
}

// Compares addresses only and never dereferences aZone, so it can be used from the enclosure's
// destructor. An empty zone cannot match, because null is turned away first.
int TPolRec::GetNZone(const TOgragdenie* aZone) const
{
    if (!aZone)
        return -1;
    const std::array<const TOgragdenie*, 4> zones = {Zone1, Zone2, Zone3, Zone4};
    for (int i = 0; i < 4; ++i)
        if (zones[static_cast<size_t>(i)] == aZone)
            return i + 1;
    return -1;
}

TOgragdenie* TPolRec::GetZone(const TOgragdenie* aZone) const
{
    switch (GetNZone(aZone)) {
    case 1: return Zone1;
    case 2: return Zone2;
    case 3: return Zone3;
    case 4: return Zone4;
    default: return nullptr;
    }
}

bool TPolRec::SeekZone(const TOgragdenie* aZone) const
{
    return GetNZone(aZone) > 0;
}

void TPolRec::ClaerZone(const TOgragdenie* aZone)
{
    if (TOgragdenie** field = zoneField(GetNZone(aZone)))
        *field = nullptr;
}

void TPolRec::ClaerZone(int aNZone)
{
    TOgragdenie** field = zoneField(aNZone);
    if (!field || !*field)
        return;
    // An enclosure without a node, or whose node has no parent, is left in place, zone pointer
    // included.
    TElement* node = (*field)->Element;
    if (!node || !node->Parent)
        return;
    // Removing the node destroys the enclosure, which takes itself out of the zones
    // and marks its room's enclosure list for a rebuild.
    node->Parent->Удалить(node);
}

// ---- TPomeshenie -----------------------------------------------------------------

TPomeshenie::TPomeshenie() = default;

// The detached enclosures must go while m_polRec still exists, since an enclosure's destructor
// calls ClaerZone on its room's record. Left to the base class, they would be destroyed after this
// class's members were gone.
TPomeshenie::~TPomeshenie()
{
    destroyDetachedChildren();
}

void TPomeshenie::SetNomer(const QString& aValue)
{
    m_nomer = aValue;
    refreshCaption();
}

void TPomeshenie::Setname(const QString& aValue)
{
    m_name = aValue;
    refreshCaption();
}

QString TPomeshenie::Caption() const
{
    return HtmlEscape(m_nomer) + QStringLiteral("<FONT color=\"#0000FF\"> ") + HtmlEscape(m_name)
        + QStringLiteral("</FONT>");
}

void TPomeshenie::refreshCaption()
{
    if (Node)
        Node->SetText(Caption());
}

void TPomeshenie::SetTipN(quint16 aValue)
{
    m_tipN = aValue;
    if (aValue < kПомещенияТипы.size())
        m_typeName = kПомещенияТипы[aValue];
}

namespace {

// The type number of a type name: the first type the name begins (without regard to
// case), 2 when none. A file names the same few types for thousands of rooms, so each
// distinct text is matched once and remembered (a bounded set, per thread).
quint16 типПоИмени(const QString& aValue)
{
    thread_local QHash<QString, quint16> known;
    if (const auto found = known.constFind(aValue); found != known.constEnd())
        return found.value();
    quint16 result = 2;
    for (quint16 i = 0; i < kПомещенияТипы.size(); ++i) {
        // The stored type must begin with the given text, not the reverse. "Общественное" alone
        // fits types 0 and 3, and the lower number wins.
        if (StartsWithText(kПомещенияТипы[i], aValue)) {
            result = i;
            break;
        }
    }
    constexpr qsizetype kMaxKnown = 256;
    if (known.size() >= kMaxKnown)
        known.clear();
    known.insert(aValue, result);
    return result;
}

} // namespace

void TPomeshenie::SetTypeName(const QString& aValue)
{
    m_typeName = aValue;
    m_tipN = типПоИмени(aValue);
}

// Passes the mark to the room's own enclosures; their openings keep theirs. Without a tree node
// only the room changes.
void TPomeshenie::SetCheck(bool aValue)
{
    m_check = aValue;
    if (const TZorvanTreeElement* node = Element ? Element->TreeNode() : nullptr) {
        for (const auto& child : node->Children())
            if (TOgragdenie* enclosure = AsOgragdenie(child.get()))
                enclosure->Check = aValue;
    }
}

std::vector<TOgragdenie*> TPomeshenie::Ограждения() const
{
    return elementsOf<TOgragdenie>(Element, &AsOgragdenie);
}

void TPomeshenie::Ограждения(std::vector<TOgragdenie*>& aInto) const
{
    elementsInto<TOgragdenie>(Element, &AsOgragdenie, aInto);
}

// Keeps one adapter until ДобавитьОграждение drops it. A new adapter counts as up to date, so the
// list flag is cleared. The orientation check runs only if no rebuild is due already, and either
// reason leads to a single ОбновитьСписокОграждений.
std::shared_ptr<IПомещение> TPomeshenie::GetInterface()
{
    if (!m_adapter) {
        m_adapter = std::make_shared<TZorvanRoomIntf>(this);
        НужноОбновитьСписокОграждений = false;
    }
    if (!НужноОбновитьСписокОграждений && ПроверитьИзмененияОриентации())
        НужноОбновитьСписокОграждений = true;
    if (НужноОбновитьСписокОграждений) {
        m_adapter->ОбновитьСписокОграждений();
        НужноОбновитьСписокОграждений = false;
    }
    return m_adapter;
}

std::shared_ptr<IОбшиеРезультатыПом> TPomeshenie::Результаты() const
{
    // Null until GetInterface has been called, and again after an enclosure is added, since that
    // lets go of the adapter.
    return m_adapter ? std::dynamic_pointer_cast<IОбшиеРезультатыПом>(m_adapter->GetРезультаты()) : nullptr;
}

// Takes ownership and links the enclosure directly to this room, hence the null OgragdenieOwner.
// The adapter is dropped first, so the next GetInterface builds a new one.
TOgragdenie* TPomeshenie::ДобавитьОграждение(std::unique_ptr<TOgragdenie> aOgragdenie)
{
    m_adapter.reset();
    НужноОбновитьСписокОграждений = true;
    if (!aOgragdenie)
        return nullptr;
    aOgragdenie->Pomeshenie = this;
    aOgragdenie->OgragdenieOwner = nullptr;
    return adoptChild(std::move(aOgragdenie));
}

TOgragdenie* TPomeshenie::ДобавитьОграждение(int aНомерКонструкций, TAllOgragKonstr* aAllOgragKonstr)
{
    m_adapter.reset();
    НужноОбновитьСписокОграждений = true;
    TOgragdenie* enclosure = adoptNewChild<TOgragdenie>(
        [this](TOgragdenie& aNew) {
            aNew.Pomeshenie = this;
            aNew.OgragdenieOwner = nullptr;
        },
        aAllOgragKonstr);
    // Set after adoption, because SetnOgr can write the caption only if the enclosure has its Node
    // by then.
    enclosure->SetnOgr(aНомерКонструкций);
    return enclosure;
}

// Copies the room's own values, not its enclosures. Type number and type name are copied side by
// side rather than through their setters, which would derive one from the other.
void TPomeshenie::Assign(const TPomeshenie& aSource)
{
    SetNomer(aSource.m_nomer);
    Setname(aSource.m_name);
    Temper = aSource.Temper;
    PloshPola = aSource.PloshPola;
    Davl = aSource.Davl;
    m_tipN = aSource.m_tipN;
    m_typeName = aSource.m_typeName;
    KVit = aSource.KVit;
    ObNeKomVozd = aSource.ObNeKomVozd;
    Visota = aSource.Visota;
    KPrit = aSource.KPrit;
    EdPrit = aSource.EdPrit;
    EdVit = aSource.EdVit;
}

double TPomeshenie::GetВысотаДоВытяжнШахтыСекции(
    const TСекцияЗданияЛист* aСекцияЗданияЛист, double aВысотаДоВытяжШахты) const
{
    const TСекцияЗдания* section = aСекцияЗданияЛист ? aСекцияЗданияЛист->GetСекцияЗдания(НомерСекции) : nullptr;
    // A section height below 0.1 counts as not given: 0.05 yields the passed default, 12 yields
    // 12. The overload for the interface form applies the same limit.
    if (section && section->Высота >= 0.1)
        return section->Высота;
    return aВысотаДоВытяжШахты;
}

double TPomeshenie::GetВысотаДоВытяжнШахтыСекции(
    const std::shared_ptr<IСекцияЗданияЛист>& aСекцияЗданияЛист, double aВысотаДоВытяжШахты) const
{
    const std::shared_ptr<IСекцияЗдания> section
        = aСекцияЗданияЛист ? aСекцияЗданияЛист->GetСекцияПоНомеру(НомерСекции) : nullptr;
    if (section && section->GetВысота() >= 0.1)
        return section->GetВысота();
    return aВысотаДоВытяжШахты;
}

void TPomeshenie::СинхронизАвтоПол()
{
    for (TOgragdenie* enclosure : Ограждения()) {
        TOgragdenie** zone = nullptr;
        // The numbers are those given out by PolOgragKonstr; other enclosures are skipped by the
        // continue. A zone enclosure is then switched to the record's own catalogue so that its
        // number is looked up there. Of two enclosures with the same zone number the later one
        // takes the pointer.
        switch (enclosure->nOgr()) {
        case 9001: zone = &m_polRec.Zone1; break;
        case 9002: zone = &m_polRec.Zone2; break;
        case 9003: zone = &m_polRec.Zone3; break;
        case 9004: zone = &m_polRec.Zone4; break;
        default: continue;
        }
        *zone = enclosure;
        enclosure->SetAllOgragKonstr(m_polRec.PolOgragKonstr());
    }
}

// Changes state as it checks: it hands the change flags down to the openings and clears the
// orientation flag it reports. It stops at the first such enclosure, so a second changed one keeps
// its flag until a later call.
bool TPomeshenie::ПроверитьИзмененияОриентации()
{
    std::vector<TOgragdenie*> openings; // one buffer for every enclosure
    for (TOgragdenie* enclosure : Ограждения()) {
        enclosure->Проемы(openings);
        // An opening takes its enclosure's change flags but the orientation's. Writing
        // only what differs keeps a read of an unchanged room from dirtying every
        // opening (and its orientation text) of the building.
        const TИзменения openingChanges = enclosure->Изменилось.without(TИзмененияПараметры::оОриентация);
        for (TOgragdenie* opening : openings)
            if (opening->Изменилось != openingChanges)
                opening->Изменилось = openingChanges;
        if (enclosure->Изменилось.contains(TИзмененияПараметры::оОриентация)) {
            enclosure->Изменилось.exclude(TИзмененияПараметры::оОриентация);
            return true;
        }
    }
    return false;
}

// Some name fragments count whatever the type, others only with "ЖИЛ" in the type name: "Кухня"
// passes with any type, "Кабинет" only with a residential one.
bool ЖилоеПомещение(const QString& aName, const QString& aTypeName)
{
    const bool typeЖил = ContainsText(aTypeName, "ЖИЛ");
    return (typeЖил && ContainsText(aName, "ЖИЛ")) || zorvan::ContainsAnyText(aName, {"КОМН", "СПАЛ", "ДЕТС", "ГОСТ"})
        || (typeЖил && ContainsText(aName, "КАБИНЕ")) || (typeЖил && ContainsText(aName, "БИБЛИО"))
        || zorvan::ContainsAnyText(aName, {"СТОЛ", "КУХН"});
}

const TPomeshenie::TВиды& TPomeshenie::виды() const
{
    TВиды& v = m_виды;
    // The stored inputs act as the cache key, so setters need not reset anything. A test that uses
    // a further field needs that field in this comparison too. The decided flag covers the first
    // call, when empty names would look like a match.
    if (v.decided && v.name == m_name && v.typeName == m_typeName && v.типДляЭП == ТипДляЭенргопаспорта)
        return v;
    v.name = m_name;
    v.typeName = m_typeName;
    v.типДляЭП = ТипДляЭенргопаспорта;
    const bool typeЖил = ContainsText(m_typeName, "ЖИЛ");
    v.жилое = ЖилоеПомещение(m_name, m_typeName);
    // The fixed text must begin with the room's type name, so the short "Общественное" counts but
    // "Общественное, Химлаборатории" does not.
    v.обществ = StartsWithText(QStringLiteral("Общественное, админ-бытовое"), m_typeName);
    // "ЛИФТ" in the name is enough by itself; "ЛЛУ" in the name also needs "ЛЛУ" in
    // ТипДляЭенргопаспорта.
    v.ллу = ContainsText(m_name, "ЛИФТ") || (ContainsText(m_name, "ЛЛУ") && ContainsText(ТипДляЭенргопаспорта, "ЛЛУ"));
    v.лкЖил = zorvan::ContainsAnyText(m_name, {"ЛЕСТН", "ЛК"}) && typeЖил;
    v.ллуИлк = zorvan::ContainsAnyText(m_name, {"ЛЕСТН", "ЛК", "ЛИФТ", "ЛЛУ"});
    v.техническое = ContainsText(m_typeName, "ТЕХН");
    v.decided = true;
    return v;
}

bool TPomeshenie::Жилое() const
{
    return виды().жилое;
}

bool TPomeshenie::Обществ() const
{
    return виды().обществ;
}

bool TPomeshenie::ЛЛУ() const
{
    return виды().ллу;
}

bool TPomeshenie::ЛестнКлеткаЖил() const
{
    return виды().лкЖил;
}

bool TPomeshenie::ЛЛУиЛК() const
{
    return виды().ллуИлк;
}

bool TPomeshenie::Техническое() const
{
    return виды().техническое;
}

bool TPomeshenie::ОсновнаяЧастьЗдания() const
{
    return ТипДляЭенргопаспорта == QStringLiteral("Основная часть здания");
}

bool TPomeshenie::ПодвальнаяЧастьЗдания() const
{
    return ТипДляЭенргопаспорта == QStringLiteral("Подвальная часть здания");
}

bool TPomeshenie::ТехничПомещЛЛУ() const
{
    return ТипДляЭенргопаспорта == QStringLiteral("Технич. помещ. и ЛЛУ");
}

// The order sets precedence: a lift room of a technical type is тнпЛЛУ, since that test comes
// first. Whatever passes none of the tests becomes тнпЖилое, without a call to Жилое().
TТипНазначениеПомещения TPomeshenie::ТипНазначениеПомещения() const
{
    if (ЛЛУ())
        return TТипНазначениеПомещения::тнпЛЛУ;
    if (Техническое())
        return TТипНазначениеПомещения::тнпТехническое;
    if (Обществ())
        return TТипНазначениеПомещения::тнпОбщественное;
    if (ЛестнКлеткаЖил())
        return TТипНазначениеПомещения::тнпЛКЖил;
    return TТипНазначениеПомещения::тнпЖилое;
}

bool TPomeshenie::IsNull() const
{
    return Ограждения().empty() && m_polRec.Zone1 == nullptr;
}

// ---- TOgragdenie -----------------------------------------------------------------

TOgragdenie::TOgragdenie(TAllOgragKonstr* aAllOgragKonstr)
    : m_allOgragKonstr(aAllOgragKonstr)
{
}

TOgragdenie::~TOgragdenie()
{
    destroyDetachedChildren();
    // A zone must never point at a destroyed enclosure.
    if (Pomeshenie && Pomeshenie->PolRec())
        Pomeshenie->PolRec()->ClaerZone(this);
}

void TOgragdenie::bind(TOgragKonstr* aKonstr)
{
    m_konstr = aKonstr ? TModelRef<TOgragKonstr>(aKonstr, aKonstr->Life()) : TModelRef<TOgragKonstr>();
}

// The number is stored even if no construction has it, which leaves the enclosure unbound. The
// caption changes only when one is found.
void TOgragdenie::SetnOgr(int aValue)
{
    m_nOgr = aValue;
    if (m_allOgragKonstr && m_allOgragKonstr->Count() > 0) {
        TOgragKonstr* konstr = m_allOgragKonstr->SeekOgrN(aValue);
        bind(konstr);
        if (Node && konstr)
            Node->SetText(HtmlEscape(konstr->Name));
    } else {
        bind(nullptr);
    }
}

// Looks the construction up again on each call, so the enclosure follows changes in the catalogue,
// unless SetOgragKonstr has fixed the binding; then no search is made.
TOgragKonstr* TOgragdenie::OgragKonstr()
{
    if (!m_static)
        bind(m_allOgragKonstr ? m_allOgragKonstr->SeekOgrN(m_nOgr) : nullptr);
    return boundKonstr();
}

// Fixes the choice, null included: from here on OgragKonstr() does not search by number. The
// number itself is left as it was.
void TOgragdenie::SetOgragKonstr(TOgragKonstr* aValue)
{
    bind(aValue);
    m_static = true;
}

void TOgragdenie::SetOrintir(const QString& aValue)
{
    m_orintir = aValue;
    // The room's GetInterface finds this flag through ПроверитьИзмененияОриентации and has its
    // enclosure list rebuilt.
    Изменилось.include(TИзмененияПараметры::оОриентация);
}

QString TOgragdenie::Name()
{
    if (!boundKonstr() && m_allOgragKonstr)
        bind(m_allOgragKonstr->SeekOgrN(m_nOgr));
    const TOgragKonstr* konstr = boundKonstr();
    if (!konstr)
        return QStringLiteral("Не указана конструкция ограждения!");
    return zorvan::Format("%s (Ro %2.2f)", {konstr->Name, konstr->Ro()});
}

QString TOgragdenie::Comment()
{
    const TOgragKonstr* konstr = OgragKonstr();
    return konstr ? konstr->Comment : QString();
}

std::vector<TOgragdenie*> TOgragdenie::Проемы() const
{
    return elementsOf<TOgragdenie>(Element, &AsOgragdenie);
}

void TOgragdenie::Проемы(std::vector<TOgragdenie*>& aInto) const
{
    elementsInto<TOgragdenie>(Element, &AsOgragdenie, aInto);
}

// Unlike the room's, this adapter refreshes its opening list on every later call, with no flag to
// consult.
std::shared_ptr<IОграждение> TOgragdenie::GetInterface()
{
    if (!m_adapter)
        m_adapter = std::make_shared<TZorvanFencingIntf>(this); // builds its opening list
    else
        m_adapter->ОбновитьСписокПроемов();
    return m_adapter;
}

TOgragdenie* TOgragdenie::СоздатьПроем()
{
    return adoptNewChild<TOgragdenie>(
        [this](TOgragdenie& aNew) {
            aNew.OgragdenieOwner = this;
            aNew.Pomeshenie = Pomeshenie;
        },
        m_allOgragKonstr);
}

// Copies number and catalogue but leaves the target's binding alone; OgragKonstr() then resolves
// the number unless the binding is fixed. The orientation is written directly, so no change flag
// is raised. Openings are copied recursively and added to those already present, and the target
// keeps its own room and owner.
void TOgragdenie::Assign(TOgragdenie& aSource)
{
    m_nOgr = aSource.m_nOgr;
    RazmerA = aSource.RazmerA;
    RazmerB = aSource.RazmerB;
    m_orintir = aSource.m_orintir;
    PopKoef = aSource.PopKoef;
    m_allOgragKonstr = aSource.m_allOgragKonstr;
    for (TOgragdenie* sourceOpening : aSource.Проемы())
        СоздатьПроем()->Assign(*sourceOpening);
}

// Net area divided by Ro(): 5 by 3 with one opening of 2 by 1.5 and a Ro() of 2.5 gives (15 - 3) /
// 2.5 = 4.8. A side of 0.1 or less, a missing construction or a Ro() of 0.001 or less gives 0,
// which also avoids a division by zero.
double TOgragdenie::GetAR()
{
    const TOgragKonstr* konstr = OgragKonstr();
    if (RazmerA <= 0.1 || RazmerB <= 0.1 || !konstr)
        return 0;
    double area = RazmerA * RazmerB;
    for (const TOgragdenie* opening : Проемы())
        area -= opening->RazmerA * opening->RazmerB;
    return konstr->Ro() > 0.001 ? area / konstr->Ro() : 0;
}

// aPopKoef has two meanings: 0 to 1 is a coefficient and is enough for an enclosure that is not
// internal; anything else is treated as a temperature and compared with the room's. With a room at
// 20, a value of 5 counts, 16 counts only with aОболочкаПоВиду, and 20 does not count because
// there is no difference.
bool ОграждениеОболочки(bool aВнутренняяКонструкция, double aPopKoef, double aТемперПомещения, bool aОболочкаПоВиду)
{
    if (aВнутренняяКонструкция)
        return false;
    // The coefficient is kept in single precision; compare what was typed.
    const double p = static_cast<float>(aPopKoef);
    const bool температура = p < 0 || p > 1;
    if (!температура)
        return true;
    constexpr double kОтапливаемое = 8;
    // The limit itself still passes, since the test is "not above 8". Both temperatures are
    // narrowed to float before the subtraction, so equal typed values such as 18.3 differ by
    // exactly 0.
    return (aОболочкаПоВиду || !(p > kОтапливаемое)) && std::fabs(p - static_cast<float>(aТемперПомещения)) > 1e-6;
}

bool TOgragdenie::ЧастьОболочки()
{
    const TOgragKonstr* konstr = OgragKonstr();
    if (!konstr)
        return false;
    const TPomeshenie* room = Pomeshenie;
    // If the enclosure has no room of its own, the nearest owner with one supplies it. Without any
    // room the temperature is taken as 0.
    for (const TOgragdenie* owner = OgragdenieOwner; !room && owner; owner = owner->OgragdenieOwner)
        room = owner->Pomeshenie;
    return ОграждениеОболочки(konstr->Внутрение(), PopKoef, room ? room->Temper : 0, konstr->ОболочкаПоВиду());
}

void TOgragdenie::ChildNodeRemoved()
{
    // Removing an opening changes the room's list of enclosures as well.
    if (Pomeshenie)
        Pomeshenie->НужноОбновитьСписокОграждений = true;
}
