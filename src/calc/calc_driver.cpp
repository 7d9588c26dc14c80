/*
 * Calculates heat loss for one room or for a whole building by walking floors, rooms, enclosures
 * and openings in that order. The builders wrap the calculation objects and make a new result
 * object for each call, while the shared summing object carries figures from enclosure to room,
 * room to floor and floor to building. A room must be calculated first, because its enclosures add
 * their results to the room result, and the room's totals are taken after its last enclosure. The
 * result pointers are shared, so an object attached early to a room or a parent result still shows
 * what is summed into it later. The progress factory and the profiler are the only state that
 * outlives a run.
 */
#include "calc/calc_driver.h"

#include <mutex>
#include <vector>

#include "calc/engine_common.h"
#include "calc/results.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/profiler.h"
#include "model/project.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

namespace {

// The profiler of the calculation phases, one for the whole process.
TBaseProfiler& profiler()
{
    // Built on the first call. The language guarantees a single initialisation even if two threads
    // get here together.
    static const std::unique_ptr<TBaseProfiler> instance = TProfilerFactory::CreateProfiler();
    return *instance;
}

// Guards g_progressFactory, which may be replaced while another thread starts a run.
std::mutex g_progressMutex;
TZorvanCalcProgressFactory g_progressFactory;

// Stands in for the progress display when none is installed.
class TNoProgress : public IZorvanCalcProgressFRM {
public:
    void SetPomCaption(const QString&) override { }
    void SetOgrCaption(const QString&) override { }
    void SetPomProgressBar(int) override { }
    void SetOgrProgressBar(int) override { }
    void AddPomProgressBar() override { }
    void AddOgrProgressBar() override { }
};

// Never returns null: with no factory installed, or one that returns null, the caller gets a
// TNoProgress and can call the display without checking.
std::shared_ptr<IZorvanCalcProgressFRM> makeProgress()
{
    TZorvanCalcProgressFactory factory;
    {
        // Only the copy is made under the lock. The factory runs after it is released, so one that
        // itself calls SetCalcProgressFactory does not deadlock on this non-recursive mutex.
        std::lock_guard lock(g_progressMutex);
        factory = g_progressFactory;
    }
    std::shared_ptr<IZorvanCalcProgressFRM> progress = factory ? factory() : nullptr;
    return progress ? progress : std::make_shared<TNoProgress>();
}

// Works on any class with these four public members, so the enclosure, room and summing objects
// need no common base for it. The pointers come by value and are moved on, so a caller that passes
// its own variable keeps its share.
template <class T>
void inject(T& aTarget, std::shared_ptr<IZorvanAddToProtocol> aProtocol, std::shared_ptr<IZorvanSettings> aSettings,
    std::shared_ptr<IПроект> aProject, std::shared_ptr<IZorvanShowMessage> aMessages)
{
    aTarget.ZorvanProtocolStrategy = std::move(aProtocol);
    aTarget.ZorvanSettings = std::move(aSettings);
    aTarget.ZorvanOd = std::move(aProject);
    aTarget.ZorvanShowMessage = std::move(aMessages);
}

// Read once per run and stored in the enclosure builder, so every enclosure of that run is
// calculated with the same wind speed.
double windSpeed(IПроект& aProject)
{
    return zorvan::calc::НужнаКлиматология(aProject)->GetМаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь();
}

// The floors of a project as a list taken once: the project's own list walks its
// tree for every floor asked for.
class TЭтажиПроекта : public IEtajList {
public:
    // Keeps plain pointers to the floors: the project must outlive this list, and its floors must
    // not be deleted while the list is in use.
    explicit TЭтажиПроекта(const TZorvan& aProject)
        : m_floors(aProject.Этажи())
    {
    }
    int GetCount() override { return static_cast<int>(m_floors.size()); }
    std::shared_ptr<IЭтаж> GetEtaj(int aIndex) override
    {
        // The index must be from 0 to GetCount() - 1. A negative one becomes a huge size_t, so
        // at() throws std::out_of_range for it as it does for one past the end.
        return m_floors.at(static_cast<size_t>(aIndex))->GetInterface();
    }

private:
    std::vector<TEtaj*> m_floors;
};

// The room result the room builder made last.
std::shared_ptr<IОбшиеРезультатыПом> roomResult(IZorvanCalcBuilder& aBuilder)
{
    // Null when the builder has not calculated yet or its result is of another kind. Read it
    // straight after the calculation, since the next room replaces it in the builder.
    return std::dynamic_pointer_cast<IОбшиеРезультатыПом>(aBuilder.GetResult());
}

} // namespace

void SetCalcProgressFactory(TZorvanCalcProgressFactory aFactory)
{
    // Affects later runs only, as a run under way keeps the display it has already made. An empty
    // factory brings back the silent display.
    std::lock_guard lock(g_progressMutex);
    g_progressFactory = std::move(aFactory);
}

// ---- Builders ----------------------------------------------------------------------

TFencingCalcBuilder::TFencingCalcBuilder(std::shared_ptr<IZorvanAddToProtocol> aProtocol, double aСкоростьВетра,
    std::shared_ptr<INode>, std::shared_ptr<IZorvanSettings> aSettings, std::shared_ptr<IПроект> aProject,
    std::shared_ptr<IZorvanShowMessage> aMessages)
    : FFencingCalc(std::make_unique<TFencingCalc>())
    , fСкоростьВетра(aСкоростьВетра)
{
    inject(*FFencingCalc, std::move(aProtocol), std::move(aSettings), std::move(aProject), std::move(aMessages));
}

void TFencingCalcBuilder::Calc(std::shared_ptr<IТеплоОбъект> aValue, std::shared_ptr<IРезультаты> aOwner)
{
    // Null when aValue is not an enclosure. The calculation is still called then, but no enclosure
    // receives the result.
    fОграждение = std::dynamic_pointer_cast<IОграждение>(aValue);
    // A new object each time, because the previous one now belongs to the enclosure and room
    // result it was given to. Reusing it would overwrite their figures.
    FResult = std::make_shared<TFencingRez>();
    FFencingCalc->Calc(fОграждение, FResult, fСкоростьВетра);
    if (aOwner)
        aOwner->AddItem(FResult);
    if (fОграждение)
        fОграждение->SetРезультаты(FResult);
}

TRoomCalcBuilder::TRoomCalcBuilder(std::shared_ptr<IZorvanAddToProtocol> aProtocol, std::shared_ptr<INode>,
    std::shared_ptr<IZorvanSettings> aSettings, std::shared_ptr<IПроект> aProject,
    std::shared_ptr<IZorvanShowMessage> aMessages)
    : FRoomCalc(std::make_unique<TRoomCalc>())
{
    inject(*FRoomCalc, std::move(aProtocol), std::move(aSettings), std::move(aProject), std::move(aMessages));
}

void TRoomCalcBuilder::Calc(std::shared_ptr<IТеплоОбъект> aValue, std::shared_ptr<IРезультаты> aOwner)
{
    fПомещение = std::dynamic_pointer_cast<IПомещение>(aValue);
    FResult = std::make_shared<TRoomRez>();
    // The room result joins its owner before it is calculated, unlike an enclosure's, which joins
    // afterwards. Both hold the same object, so the owner sees the figures as they are filled in.
    if (aOwner)
        aOwner->AddItem(FResult);
    FRoomCalc->Calc(fПомещение, FResult);
}

// ---- Driver ------------------------------------------------------------------------

double TCalcZorvan::ПолучитьВысотуДоШахты(IПомещение& aRoom, IПроект& aProject)
{
    const std::shared_ptr<IСекцияЗданияЛист> sections = aProject.GetСекцияЗданияЛист();
    // Fetches the section list on every call, which suits a single room. The whole-building run
    // fetches it once and calls the other overload.
    return ПолучитьВысотуДоШахты(aRoom, sections.get(), aProject);
}

double TCalcZorvan::ПолучитьВысотуДоШахты(IПомещение& aRoom, IСекцияЗданияЛист* aSections, IПроект& aProject)
{
    const std::shared_ptr<IСекцияЗдания> section
        = aSections ? aSections->GetСекцияПоНомеру(aRoom.GetНомерСекции()) : nullptr;
    // A missing section counts as height 0 and so falls under the 0.1 limit below. A section of 12
    // m gives 12, one of 0.05 m gives the project's greatest height, and one of exactly 0.1 m
    // keeps its own.
    double height = section ? section->GetВысота() : 0;
    if (height < 0.1)
        height = aProject.GetВысотаДоВытяжнойШахтыМаксимальная();
    return height;
}

void TCalcZorvan::CalcFencingStep(const std::shared_ptr<IОграждение>& aFencing,
    const std::shared_ptr<IОбшиеРезультатыПом>& aRoomRez, TZorvanSumRez& aSum, TFencingCalcBuilder& aBuilder)
{
    // Must come before GetResult, which would otherwise return the previous enclosure's result and
    // sum it twice. Without a room result the enclosure is still calculated and gets its own
    // result, but nothing is summed.
    aBuilder.Calc(aFencing, aRoomRez);
    const auto result = std::dynamic_pointer_cast<IРезТрансмПотерьОгражд>(aBuilder.GetResult());
    if (aRoomRez && result)
        aSum.GetSumFencingRez(*aRoomRez, *result);
}

void TCalcZorvan::CalcZorvanRoom(std::shared_ptr<IПроект> aProject, std::shared_ptr<IПомещение> aRoom,
    std::shared_ptr<INode> aNode, std::shared_ptr<IZorvanShowMessage> aMessages,
    std::shared_ptr<IZorvanAddToProtocol> aProtocol, std::shared_ptr<IZorvanSettings> aSettings)
{
    if (!aRoom)
        return;
    IПроект& project = zorvan::calc::НуженПроект(aProject);
    IZorvanSettings& settings = zorvan::calc::НужныПараметры(aSettings);
    profiler().Clear();

    auto roomBuilder = std::make_shared<TRoomCalcBuilder>(aProtocol, aNode, aSettings, aProject, aMessages);
    TZorvanSumRez sum;
    inject(sum, aProtocol, aSettings, aProject, aMessages);

    profiler().Start(QStringLiteral("Помещение"));
    // No owner is given, so the result joins no floor and the floor and building totals stay as
    // they were.
    roomBuilder->Calc(aRoom, nullptr);
    const std::shared_ptr<IОбшиеРезультатыПом> roomRez = roomResult(*roomBuilder);
    aRoom->SetРезультаты(roomRez);
    profiler().Finish(QStringLiteral("Помещение"));

    auto fencingBuilder
        = std::make_shared<TFencingCalcBuilder>(aProtocol, windSpeed(project), aNode, aSettings, aProject, aMessages);

    profiler().Start(QStringLiteral("Ограждения"));
    // Sets the room for all the steps below, so it must come before the first enclosure. The floor
    // is asked of the room here, while the building run passes the floor it is walking.
    fencingBuilder->FencingCalc().SetПомещение(aRoom, aRoom->GetЭтаж());
    const double shaftHeight = ПолучитьВысотуДоШахты(*aRoom, project);
    for (int i = 0, count = aRoom->GetКоличествоОграждений(); i < count; ++i) {
        const std::shared_ptr<IОграждение> fencing = aRoom->GetОграждение(i);
        if (!fencing)
            continue;
        // Set before the step, so that the enclosure already carries the height when it is
        // calculated.
        fencing->SetВысотаДоВытяжнШахтыСекции(shaftHeight);
        CalcFencingStep(fencing, roomRez, sum, *fencingBuilder);
        // Openings are added to the room result directly, not to their enclosure's. Only one level
        // is walked: openings within an opening are not visited.
        for (int j = 0, openings = fencing->GetКоличествоПроемов(); j < openings; ++j) {
            const std::shared_ptr<IОграждение> opening = fencing->GetПроем(j);
            if (!opening)
                continue;
            opening->SetВысотаДоВытяжнШахтыСекции(shaftHeight);
            CalcFencingStep(opening, roomRez, sum, *fencingBuilder);
        }
    }
    profiler().Finish(QStringLiteral("Ограждения"));

    profiler().Start(QStringLiteral("Итоги"));
    // Has to follow the loop, since it works on the sums the enclosures have put into the room
    // result.
    TZorvanSumRez::GetItogiRoomRez(*roomRez, *aRoom, settings, project, aProtocol.get());
    profiler().Finish(QStringLiteral("Итоги"));
    profiler().Sort();
    profiler().TopItem();
}

void TCalcZorvan::CalcZorvanProject(TZorvan& aProject, std::shared_ptr<INode> aNode,
    std::shared_ptr<IZorvanSettings> aSettings, std::shared_ptr<IОбшиеРезультатыЗдание>& aResult)
{
    aProject.BeforeTheCalculationZorvan();
    // Asked here, on the main thread, before any room is calculated.
    aProject.УточнитьТипМестности();

    TZorvanCalcProjectSource source;
    source.Проект = aProject.GetInterface();
    // The list points into aProject, which therefore has to stay alive and keep its floors until
    // CalcZorvanBuilding returns.
    source.Этажи = std::make_shared<TЭтажиПроекта>(aProject);
    source.Протокол = aProject.ZorvanProtocolStrategy;
    source.Сообщения = aProject.ZorvanShowMessage;
    source.ТемператураОтопительПериодаIndx = aProject.ТемператураОтопительПериодаIndx;
    source.ОбеспеченностьIndx = aProject.ОбеспеченностьIndx;
    CalcZorvanBuilding(source, std::move(aNode), std::move(aSettings), aResult);
}

void TCalcZorvan::CalcZorvanBuilding(const TZorvanCalcProjectSource& aSource, std::shared_ptr<INode> aNode,
    std::shared_ptr<IZorvanSettings> aSettings, std::shared_ptr<IОбшиеРезультатыЗдание>& aResult)
{
    IПроект& project = zorvan::calc::НуженПроект(aSource.Проект);
    IZorvanSettings& settings = zorvan::calc::НужныПараметры(aSettings);
    const std::shared_ptr<IZorvanAddToProtocol>& protocol = aSource.Протокол;
    const std::shared_ptr<IZorvanShowMessage>& messages = aSource.Сообщения;

    // A floor makes a new adapter (with its list of rooms) on every request, so each
    // is asked for once, with its number of rooms, and kept for the run.
    struct TЭтажРасчёта {
        std::shared_ptr<IЭтаж> Этаж;
        int Помещений = 0;
    };
    std::vector<TЭтажРасчёта> floors;
    int roomTotal = 0;
    if (aSource.Этажи) {
        const int count = aSource.Этажи->GetCount();
        // A negative count is raised to 0, because -1 cast to size_t would be an enormous number
        // and reserve would throw.
        floors.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<IЭтаж> floor = aSource.Этажи->GetEtaj(i);
            // A missing floor keeps its place with 0 rooms, and the main loop then skips it.
            const int rooms = floor ? floor->GetКоличествоПомещений() : 0;
            roomTotal += rooms;
            // The floor pointer is moved away here, so its rooms have to be counted before this
            // line.
            floors.push_back({std::move(floor), rooms});
        }
    }
    std::shared_ptr<IZorvanCalcProgressFRM> progress = makeProgress();
    // The room bar spans the whole building: floors of 3 and 4 rooms give 7 steps.
    progress->SetPomProgressBar(roomTotal);

    // The previous run's building result holds every room's result and each of those
    // its enclosures': kept until this run hands over its own, the whole previous run
    // would live beside this one. Released here, each old room result goes as its room
    // gets the new one (a results window that shows the old run keeps what it shows).
    project.SetРезультаты(nullptr);
    // A result passed in by the caller is filled as it stands. Nothing here empties it first, so
    // the floors are added to whatever it already holds.
    if (!aResult)
        aResult = std::make_shared<TZorvanRez>();
    aResult->SetZorvanShowMessage(messages);

    auto roomBuilder = std::make_shared<TRoomCalcBuilder>(protocol, aNode, aSettings, aSource.Проект, messages);
    auto fencingBuilder = std::make_shared<TFencingCalcBuilder>(
        protocol, windSpeed(project), aNode, aSettings, aSource.Проект, messages);
    auto sum = std::make_unique<TZorvanSumRez>();
    inject(*sum, protocol, aSettings, aSource.Проект, messages);
    // The director shares roomBuilder with this function, which is why the result of Construct can
    // be read from roomBuilder afterwards.
    TZorvanCalcDirector roomDirector(roomBuilder);
    const std::shared_ptr<IСекцияЗданияЛист> sections = project.GetСекцияЗданияЛист();
    // The rooms whose ventilation air the options leave out of their load.
    QStringList ventLeftOut;

    for (const auto& [floor, rooms] : floors) {
        // A floor without rooms gets no floor result and does not appear in the building's.
        if (!floor || rooms < 1)
            continue;
        auto floorRez = std::make_shared<TFloorRez>();
        const QString floorNumber = floor->GetНомерЭтажа();
        floorRez->SetНомер(floorNumber);
        floorRez->SetОтметка(floor->GetOtmetka());
        floorRez->SetКоментарии(floor->GetComment());
        aResult->AddItem(floorRez);

        for (int r = 0; r < rooms; ++r) {
            const std::shared_ptr<IПомещение> room = floor->GetПомещение(r);
            if (!room)
                continue;
            // A room without enclosures is calculated too: it loses nothing through an
            // envelope but keeps its place, its area and its gains in the results, so the
            // rooms on paper are the rooms of the tree.
            const int fencings = room->GetКоличествоОграждений();
            // The progress labels are rich text: the names go in escaped.
            progress->SetPomCaption(zorvan::Format(QStringLiteral("Этаж %s пом: %s"),
                {zorvan::HtmlEscape(floorNumber), zorvan::HtmlEscape(room->GetName())}));
            progress->AddPomProgressBar();
            // The enclosure bar starts again for each room and counts enclosures only, without
            // their openings.
            progress->SetOgrProgressBar(fencings);

            roomDirector.Construct(room, floorRez);
            const std::shared_ptr<IОбшиеРезультатыПом> roomRez = roomResult(*roomBuilder);
            room->SetРезультаты(roomRez);

            fencingBuilder->FencingCalc().SetПомещение(room, floor);
            const double shaftHeight = ПолучитьВысотуДоШахты(*room, sections.get(), project);
            for (int i = 0; i < fencings; ++i) {
                const std::shared_ptr<IОграждение> fencing = room->GetОграждение(i);
                if (!fencing)
                    continue;
                fencing->SetВысотаДоВытяжнШахтыСекции(shaftHeight);
                CalcFencingStep(fencing, roomRez, *sum, *fencingBuilder);
                // Asked before the openings are calculated, because they go through the same
                // calculation object.
                if (const std::shared_ptr<IКонструкция> konstr = fencingBuilder->FencingCalc().Конструкция()) {
                    progress->SetOgrCaption(zorvan::HtmlEscape(konstr->GetName()));
                    progress->AddOgrProgressBar();
                }
                for (int j = 0, openings = fencing->GetКоличествоПроемов(); j < openings; ++j) {
                    const std::shared_ptr<IОграждение> opening = fencing->GetПроем(j);
                    if (!opening)
                        continue;
                    opening->SetВысотаДоВытяжнШахтыСекции(shaftHeight);
                    CalcFencingStep(opening, roomRez, *sum, *fencingBuilder);
                }
            }

            // Completes the room before it is summed into the floor. A true return puts the room
            // on the list for the closing message, as number, space and name: "12" and "Кухня"
            // give "12 Кухня".
            if (TZorvanSumRez::GetItogiRoomRez(*roomRez, *room, settings, project, protocol.get()))
                ventLeftOut << roomRez->GetНомер() + QLatin1Char(' ') + roomRez->GetНаименование();
            sum->GetSumRoomRez(*floorRez, *roomRez);
            sum->GetRemCalcRoom(*roomRez);
        }
        // Runs once per floor, after its last room, when the floor's sums are complete.
        sum->GetSumFloorRez(*aResult, *floorRez);
        sum->GetRemCalcFloor(*floorRez);
        floor->SetРезультаты(floorRez);
    }

    // The summing object and this run's hold on the progress display are let go before the message
    // below is shown.
    sum.reset();
    progress.reset();
    // Said once for the whole project; each room's remark names the option for it.
    if (messages && !ventLeftOut.isEmpty())
        messages->ZorvanShowMessage(ВентиляцияНеУчтенаВПроекте(ventLeftOut), nullptr, false);

    aResult->SetКлиматология(project.GetКлиматология());
    aResult->SetФайлПроекта(project.GetFilePoject());
    aResult->SetFolderPoject(project.GetFolderPoject());
    aResult->SetАдресЗастройки(project.GetАдресЗастройки());
    aResult->SetТемператураОтопительПериодаIndx(aSource.ТемператураОтопительПериодаIndx);
    aResult->SetОбеспеченностьIndx(aSource.ОбеспеченностьIndx);
    // Handed over last, when the result is complete. If an exception ends the run earlier, this
    // line is not reached and the project is left with the null set at the start.
    project.SetРезультаты(aResult);
}
