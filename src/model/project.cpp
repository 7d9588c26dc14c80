/*
 * Holds one building project and works out the values its calculations need. The floor tree is the
 * source for floors, rooms and constructions, which are gathered afresh by walking it. Heights are
 * put right in two steps: a const method works out the correction, and a changing method applies
 * it, so the same rule can also tell beforehand whether anything would change. The wind
 * coefficient is cached and depends on building height and terrain type. Snapshots pass through an
 * installed codec, which shares one mutex with the current-project pointer.
 */
#include "model/project.h"

#include <mutex>
#include <unordered_set>

#include "model/adapters.h"
#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/passport_data.h"
#include "model/paths.h"
#include "model/sections.h"
#include "platform/numeric.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/threads.h"
#include "platform/user_interaction.h"

namespace {

// Guards both g_textCodec and g_currentProject. It is not recursive, so no code holding it may
// call the functions below that lock it.
std::mutex g_hooksMutex;
std::shared_ptr<IProjectTextCodec> g_textCodec;
TZorvan_Obj* g_currentProject = nullptr;

[[noreturn]] void notAvailable(const QString& what)
{
    throw EZorvanException(QStringLiteral("%1: в этой версии недоступно.").arg(what));
}

// Lets heights be compared to the hundredth: 12.001 and 12.004 both become 12.00 and count as
// equal.
double roundToHundredths(double value)
{
    return static_cast<double>(zorvan::RoundHalfEven(static_cast<long double>(value) * 100)) / 100.0;
}

} // namespace

// ---- TZorvanint ------------------------------------------------------------------

void TZorvanint::AddToProtocol(const QString& Value)
{
    // The sink is optional: without one, as in the project RestoreFromString fills, the text is
    // dropped.
    if (ZorvanProtocolStrategy)
        ZorvanProtocolStrategy->AddToProtocol(Value);
}

void TZorvanint::ShowMessage(const QString& aStr, TZorvanint* aObj, bool aVisible)
{
    if (ZorvanShowMessage)
        ZorvanShowMessage->ZorvanShowMessage(aStr, aObj, aVisible);
}

// ---- TZorvan ---------------------------------------------------------------------

TZorvan::TZorvan(std::shared_ptr<IZorvanAddToProtocol> aProtocol, std::shared_ptr<IZorvanSettings> aSettings)
    : m_секции(std::make_unique<TСекцияЗданияЛист>())
    , m_allOgragKonstr(std::make_unique<TAllOgragKonstr>())
    , m_fullKlimData(std::make_unique<TFullKlimData>())
    , m_floors(std::make_unique<TZorvanTreeElement>(this, false))
{
    // ZorvanShowMessage is not set here, so ShowMessage does nothing until a sink is assigned.
    ZorvanProtocolStrategy = std::move(aProtocol);
    ZorvanSettings = std::move(aSettings);
    CreateTime = QDateTime::currentDateTime();
    ДанныеЭнергоПаспорта = std::make_shared<TZorvanEnData>();
    // Until a calculation chooses, results round up to tens, as an empty option does.
    Округлять = &ОкруглитьВверхДоДесятков;
}

// The building tree goes first (members are destroyed in reverse order), so no
// enclosure outlives the catalogue its constructions come from.
TZorvan::~TZorvan()
{
    // Only the registered project clears the pointer; destroying a temporary one, such as the
    // project inside RestoreFromString, leaves the current project registered.
    std::lock_guard lock(g_hooksMutex);
    if (g_currentProject == this)
        g_currentProject = nullptr;
}

// The cached wind coefficient depends on this height, so every change must drop it. This also
// discards a value given through SetKVlianVstrPot.
void TZorvan::SetВысотаЗданияСтроительная(double aValue)
{
    m_высотаЗданияСтроительная = aValue;
    resetWindCoefficient();
}

void TZorvan::SetTipMestnBtn(int aValue)
{
    m_tipMestnBtn = aValue;
    resetWindCoefficient();
}

// Empties the building and its protocol but leaves the heights, the climate record, the file name
// and the folder as they are.
void TZorvan::Clear()
{
    if (ZorvanProtocolStrategy)
        ZorvanProtocolStrategy->Clear();
    АдресЗастройки.clear();
    Author.clear();
    m_allOgragKonstr->NOgrCount = 0;
    CreateTime = QDateTime::currentDateTime();
    FAllTreeViewSelectIndex = 0;
    FActivePageIndex = 0;
    FActiveControlName.clear();
    // Terrain B, not the 0 of a newly constructed project, so УточнитьТипМестности does not ask
    // after a Clear.
    m_tipMestnBtn = 2;
    resetWindCoefficient();
    // The floors go before the catalogue so no enclosure is left bound to a freed
    // construction, even for the moment between the two steps.
    m_floors->СписокОчистить();
    m_allOgragKonstr->Clear();
    m_секции->Clear();
    Zorvan_Enrgo_Pasp.reset();
}

// Builds a new list on each call, skipping nodes that are not floors. The pointers are not owned
// and hold only while the floors stay in the tree.
std::vector<TEtaj*> TZorvan::Этажи() const
{
    std::vector<TEtaj*> floors;
    floors.reserve(m_floors->Children().size());
    for (const auto& node : m_floors->Children())
        if (TEtaj* floor = AsEtaj(node.get()))
            floors.push_back(floor);
    return floors;
}

// Continues from the last floor: after floor 2 at level 3 comes floor 3 at level 6. The first
// floor gets number 1 at level 0.
TEtaj* TZorvan::ДобавитьЭтаж()
{
    auto floor = std::make_unique<TEtaj>();
    if (const TEtaj* last = AsEtaj(m_floors->СписокПоследий())) {
        floor->SetNumber(last->Number() + 1);
        floor->SetOtmetka(last->Otmetka() + 3);
    } else {
        floor->SetNumber(1);
        floor->SetOtmetka(0);
    }
    floor->Zorvan_Obj = this;
    // Taken through SinksForChildren() so that a project being filled for another gives its floors
    // the receiver's sinks, not its own.
    floor->ZorvanProtocolStrategy = SinksForChildren().ZorvanProtocolStrategy;
    floor->ZorvanShowMessage = SinksForChildren().ZorvanShowMessage;
    // The pointer is read before release() empties the unique_ptr; the caller gets it without
    // ownership.
    TEtaj* result = floor.get();
    m_floors->Добавить(std::make_unique<TZorvanTreeElement>(floor.release()));
    return result;
}

std::shared_ptr<IПроект> TZorvan::GetInterface()
{
    if (!m_projectIntf)
        m_projectIntf = std::make_shared<TПроектZorvan>(this);
    return m_projectIntf;
}

std::shared_ptr<IКлиматология> TZorvan::GetСlimatology()
{
    if (!m_climateIntf)
        m_climateIntf = std::make_shared<TZorvanKlimat>(m_fullKlimData.get(), Life());
    return m_climateIntf;
}

std::shared_ptr<IВсеКонструкции> TZorvan::Конструкции()
{
    auto list = std::make_shared<TВсеКонструкцииIntf>();
    m_конструкции = list;
    // A building binds a few constructions to many enclosures: a construction met
    // before is already listed (or matched a listed equal one), so only the first
    // meeting compares names.
    std::unordered_set<const TOgragKonstr*> seen;
    ForEachEnclosureAndOpening(*this, [&list, &seen](TOgragdenie& aOgragdenie) {
        TOgragKonstr* konstr = aOgragdenie.OgragKonstr();
        // insert().second is true only at the first meeting, which keeps the order of first use;
        // enclosures with no construction bound are skipped.
        if (konstr && seen.insert(konstr).second)
            list->Добавить(konstr->GetInterface());
    });
    return list;
}

std::shared_ptr<IВсеКонструкции> TZorvan::Конструкции(const std::vector<TOgragKonstr*>& aВИспользовании)
{
    auto list = std::make_shared<TВсеКонструкцииIntf>();
    m_конструкции = list;
    std::unordered_set<const TOgragKonstr*> seen;
    for (TOgragKonstr* konstr : aВИспользовании)
        if (konstr && seen.insert(konstr).second)
            list->Добавить(konstr->GetInterface());
    return list;
}

void TZorvan::BeforeTheCalculationZorvan()
{
    const QString text = ZorvanSettings ? ZorvanSettings->GetОкруглениеРезультатов() : QString();
    // Any text containing "5" chooses rounding to fives; everything else, including missing
    // settings, chooses tens.
    Округлять = zorvan::ContainsStr(text, QStringLiteral("5")) ? &ОкруглитьДоПятёрок : &ОкруглитьВверхДоДесятков;
    FОкрулятьСтрока = text;
}

// Works on copies and changes nothing. With building 12, shaft 10 and highest section 11, it asks
// for a swap, then compares 11 with the swapped shaft height 12 and gives the section 12. Had the
// section been 13, the shaft would get 13 instead.
TZorvan::TПравкаВысот TZorvan::ПравкаВысот() const
{
    TПравкаВысот правка;
    double building = m_высотаЗданияСтроительная;
    double shaft = ВысотаДоВытяжнойШахтыМаксимальная;
    if (building > shaft) {
        правка.обмен = true;
        std::swap(building, shaft);
    }

    const TСекцияЗдания* highest = nullptr;
    double highestHeight = 0;
    // The strict comparison from 0 keeps the first of equally high sections and ignores those
    // without a positive height. If none is left, only the swap can be reported.
    for (const auto& section : m_секции->Лист) {
        if (section->Высота > highestHeight) {
            highest = section.get();
            highestHeight = section->Высота;
        }
    }
    if (!highest)
        return правка;

    TСекцияЗдания* section = m_секции->GetСекцияЗдания(highest->Номер);
    // Rounded values only decide whether the heights differ; the correction carries the unrounded
    // one.
    const double sectionHeight = roundToHundredths(section->Высота);
    const double shaftHeight = roundToHundredths(shaft);
    if (sectionHeight < shaftHeight) {
        правка.секция = section;
        правка.высотаСекции = shaft;
    } else if (sectionHeight > shaftHeight) {
        правка.шахта = section->Высота;
    }
    return правка;
}

bool TZorvan::ПроверитьВысоты()
{
    const TПравкаВысот правка = ПравкаВысот();
    // The swap must be applied first, because the shaft height below was worked out for the state
    // after it. In the other order the new shaft height would end up as the building's.
    if (правка.обмен) {
        std::swap(m_высотаЗданияСтроительная, ВысотаДоВытяжнойШахтыМаксимальная);
        // The swap writes the height directly, past its setter, so the cached coefficient has to
        // be dropped here.
        resetWindCoefficient();
    }
    if (правка.секция)
        правка.секция->Высота = правка.высотаСекции;
    if (правка.шахта)
        ВысотаДоВытяжнойШахтыМаксимальная = *правка.шахта;
    return правка.Есть();
}

bool TZorvan::ВысотыТребуютПравки() const
{
    return ПравкаВысот().Есть();
}

// Floor levels are in metres and the slab in millimetres: levels 0 and 3 with a 300 mm slab give 3
// - 0 - 0.3 = 2.7. aIndex must be valid, and aFloors must be in ascending order for the next entry
// to be the floor above.
std::optional<double> TZorvan::ВысотаЭтажаКРасчёту(size_t aIndex, const std::vector<TEtaj*>& aFloors) const
{
    const TEtaj* floor = aFloors[aIndex];
    if (!zorvan::IsZero(floor->Height) || floor->Otmetka() > m_высотаЗданияСтроительная)
        return std::nullopt;
    const double top = aIndex + 1 < aFloors.size() ? aFloors[aIndex + 1]->Otmetka() : m_высотаЗданияСтроительная;
    return top - floor->Otmetka() - ТолщинаПерекрытия / 1000.0;
}

void TZorvan::ПосчитатьВысотуЭтажа()
{
    const std::vector<TEtaj*> floors = Этажи();
    for (size_t i = 0; i < floors.size(); ++i) {
        TEtaj* floor = floors[i];
        // Floors that have a height leave here, so an empty result below can only mean a level
        // above the building's height, which is what the message says.
        if (!zorvan::IsZero(floor->Height))
            continue;
        if (const std::optional<double> height = ВысотаЭтажаКРасчёту(i, floors)) {
            floor->Height = *height;
            continue;
        }
        ShowMessage(QStringLiteral("Отметка этажа ") + QString::number(floor->Number())
                + QStringLiteral(" больше строительной высоты здания, невозможно посчитать высоту этажа"),
            nullptr, true);
    }
}

bool TZorvan::ВысотыЭтажейТребуютРасчёта() const
{
    const std::vector<TEtaj*> floors = Этажи();
    for (size_t i = 0; i < floors.size(); ++i) {
        const std::optional<double> height = ВысотаЭтажаКРасчёту(i, floors);
        // A computed height equal to the stored one, such as 0 for a floor at 0, is no change and
        // needs no undo step.
        if (height && *height != floors[i]->Height)
            return true;
    }
    return false;
}

// Divides the total area by the sum of area / temperature, a harmonic mean weighted by area. Rooms
// of 20 m² at 20° and 20 m² at 16° give 40 / (1 + 1.25), about 17.78 before rounding. Rooms whose
// Check() is true are left out.
double TZorvan::SredTZdan()
{
    double area = 0;
    double areaByTemperature = 0;
    for (const TPomeshenie* room : AllRooms(*this)) {
        if (room->Check())
            continue;
        area += room->PloshPola;
        if (!zorvan::IsZero(room->Temper))
            areaByTemperature += room->PloshPola / room->Temper;
    }
    if (zorvan::IsZero(area))
        area = KolPomZdan();
    // With no quotient to divide by, as in a building without rooms, the result is 0.
    if (zorvan::IsZero(areaByTemperature))
        return 0;
    return zorvan::RoundDisplay(area / areaByTemperature, 1);
}

// Gives at least 1, so a building without counted rooms reports one room.
int TZorvan::KolPomZdan() const
{
    int count = 0;
    for (const TPomeshenie* room : AllRooms(*this))
        if (!room->Check())
            ++count;
    return count == 0 ? 1 : count;
}

void TZorvan::askTerrainType()
{
    zorvan::TaskDialogRequest request;
    request.title = QStringLiteral("Zorvan. Тип местности.");
    request.content = QStringLiteral("Для расчета инфильтрации выберите Тип местности.");
    request.footer
        = QStringLiteral("Если расчет инфильтрации не нужен, снимите соответствующую метку на главной форме");
    request.radioButtons = {QStringLiteral("A - побережье, степи, пустыни"),
        QStringLiteral("B - гор. застройка и др. препятствия до 10 м"),
        QStringLiteral("С - гор. застройка и др. препятствия до 25 м")};
    const zorvan::TaskDialogAnswer answer = zorvan::UserInteraction().TaskDialog(request);
    // Button indexes 0 to 2 become types 1 to 3, so B at index 1 is stored as 2. Any other answer
    // leaves the type as it was.
    if (answer.result == zorvan::kTaskDialogOk && answer.radioIndex >= 0 && answer.radioIndex < 3)
        SetTipMestnBtn(answer.radioIndex + 1);
}

void TZorvan::УточнитьТипМестности()
{
    if (m_tipMestnBtn == 0 && zorvan::IsMainThread())
        askTerrainType();
    // Covers both a worker thread, which is not allowed to ask, and a dialog closed without a
    // choice; the type is never 0 afterwards.
    if (m_tipMestnBtn == 0)
        SetTipMestnBtn(2);
}

double TZorvan::KVlianVstrPot()
{
    // A positive value is either an earlier result or one set from outside, and is returned as it
    // is; 0 means not worked out yet.
    if (m_kVlianVstrPot > 0)
        return m_kVlianVstrPot;
    m_kVlianVstrPot = 0;
    // Off the main thread nobody can be asked; a calculation settles the terrain
    // before it starts, and an unset one falls back to B like an unanswered dialog.
    УточнитьТипМестности();

    const double h = m_высотаЗданияСтроительная;
    // Only formula results are cached; the fixed limits below are returned without being stored.
    // For terrain B and a height of 10 it gives 0.18696 * 10^0.4478 + 0.1227, about 0.65.
    const auto formula = [this, h](double a, double b, double c) {
        m_kVlianVstrPot = a * Степень(std::fabs(h), b) + c;
        return m_kVlianVstrPot;
    };
    switch (m_tipMestnBtn) {
    case 1:
        if (h <= 5)
            return 0.75;
        if (h >= 300)
            return 2.75;
        return formula(0.6935, 0.259, -0.284648);
    case 2:
        if (h <= 5)
            return 0.5;
        if (h > 300)
            return 2.75;
        return formula(0.18696, 0.4478, 0.1227);
    case 3:
        if (h <= 10)
            return 0.4;
        if (h >= 480)
            return 2.75;
        return formula(0.1444, 0.4798, -0.0436);
    default: return 0;
    }
}

double TZorvan::Vst_Z() const
{
    return ZorvanSettings ? ZorvanSettings->GetКоэфТеплоПотокаОбъмВозд() : 0;
}

int TZorvan::GetCount()
{
    return static_cast<int>(Этажи().size());
}

// An index outside the list gives nullptr, not an exception.
std::shared_ptr<IЭтаж> TZorvan::GetEtaj(int aIndex)
{
    const std::vector<TEtaj*> floors = Этажи();
    if (aIndex < 0 || aIndex >= static_cast<int>(floors.size()))
        return nullptr;
    return floors[static_cast<size_t>(aIndex)]->GetInterface();
}

std::shared_ptr<IEtajList> TZorvan::EtajList()
{
    // Shares no ownership: the project's owner alone governs its lifetime.
    return std::shared_ptr<IEtajList>(std::shared_ptr<void>(), this);
}

// ---- TZorvan_Obj -----------------------------------------------------------------

QString TZorvan_Obj::SaveAsString()
{
    std::shared_ptr<IProjectTextCodec> codec;
    {
        // The codec is copied under the lock and called after it is released. The copy keeps it
        // alive if another is installed meanwhile, and the codec can itself call ТекущийПроект()
        // without locking the mutex twice.
        std::lock_guard lock(g_hooksMutex);
        codec = g_textCodec;
    }
    if (!codec)
        notAvailable(QStringLiteral("Сохранение проекта в текст"));
    return codec->SaveAsString(*this);
}

void TZorvan_Obj::RestoreFromString(const QString& aData)
{
    std::shared_ptr<IProjectTextCodec> codec;
    {
        std::lock_guard lock(g_hooksMutex);
        codec = g_textCodec;
    }
    if (!codec)
        notAvailable(QStringLiteral("Восстановление проекта из текста"));

    // The text is read into a project of its own, so a snapshot that cannot be read
    // leaves this project exactly as it was; only a complete read replaces it.
    TZorvan_Obj fresh(nullptr, nullptr);
    // Must come before the read, since only elements added after it are made with this project's
    // sinks and options.
    fresh.СтроитьДля(*this);
    codec->RestoreFromString(fresh, aData);
    // Reached only when the codec has returned without raising. It also clears this project's
    // protocol and resets the window state, which is why that state is copied over last.
    Clear();
    ПринятьСодержимое(fresh);
    // The window state stored with the snapshot is the restored project's own; the
    // file name and folder stay those of the open project.
    FActiveControlName = fresh.FActiveControlName;
    FActivePageIndex = fresh.FActivePageIndex;
    FAllTreeViewSelectIndex = fresh.FAllTreeViewSelectIndex;
}

// Passing nullptr removes the codec, after which saving and restoring raise EZorvanException.
void SetProjectTextCodec(std::shared_ptr<IProjectTextCodec> aCodec)
{
    std::lock_guard lock(g_hooksMutex);
    g_textCodec = std::move(aCodec);
}

// The lock covers reading the pointer only; it does not keep the project alive for the caller.
TZorvan_Obj* ТекущийПроект()
{
    std::lock_guard lock(g_hooksMutex);
    return g_currentProject;
}

// Takes no ownership. The project's destructor withdraws the pointer if it is still registered
// then.
void SetТекущийПроект(TZorvan_Obj* aProject)
{
    std::lock_guard lock(g_hooksMutex);
    g_currentProject = aProject;
}
