#pragma once
// The calculation driver: runs the heat-loss engine over one room or over the whole
// project. Each run creates its builders, calculation objects and results anew,
// attaches one result to every enclosure, opening, room, floor and the building,
// and writes the protocol into the project's sink.
//
// Threads: the whole-project run happens on the main thread. The one-room run may
// happen on a worker thread while the main thread waits for it; the shell settles
// the project's terrain type (TZorvan::УточнитьТипМестности) and prepares the
// rounding (TZorvan::BeforeTheCalculationZorvan) on the main thread before it starts
// that worker, so the calculation never has to ask the user anything.

#include <QString>

#include <functional>
#include <memory>

#include "calc/fencing_calc.h"
#include "calc/room_calc.h"
#include "calc/sum_rez.h"
#include "model/model_interfaces.h"

class TZorvan;

// One kind of calculation object behind a uniform call, so the driver walks the
// building the same way for rooms and enclosures.
class IZorvanCalcBuilder {
public:
    virtual ~IZorvanCalcBuilder() = default;
    // The result of the last Calc.
    virtual std::shared_ptr<IРезультаты> GetResult() = 0;
    // Calculates aValue and adds its new result to aOwner (which may be absent for a room).
    virtual void Calc(std::shared_ptr<IТеплоОбъект> aValue, std::shared_ptr<IРезультаты> aOwner) = 0;
};

class TZorvanCalcDirector {
public:
    explicit TZorvanCalcDirector(std::shared_ptr<IZorvanCalcBuilder> aBuilder)
        : FBuilder(std::move(aBuilder))
    {
    }
    void Construct(std::shared_ptr<IТеплоОбъект> aValue, std::shared_ptr<IРезультаты> aOwner)
    {
        FBuilder->Calc(std::move(aValue), std::move(aOwner));
    }

private:
    std::shared_ptr<IZorvanCalcBuilder> FBuilder;
};

// Enclosures and openings: a new TFencingRez per call, added to the owner (the room
// result) and attached to the enclosure.
class TFencingCalcBuilder : public IZorvanCalcBuilder {
public:
    TFencingCalcBuilder(std::shared_ptr<IZorvanAddToProtocol> aProtocol, double aСкоростьВетра,
        std::shared_ptr<INode> aNode, std::shared_ptr<IZorvanSettings> aSettings, std::shared_ptr<IПроект> aProject,
        std::shared_ptr<IZorvanShowMessage> aMessages);
    std::shared_ptr<IРезультаты> GetResult() override { return FResult; }
    void Calc(std::shared_ptr<IТеплоОбъект> aValue, std::shared_ptr<IРезультаты> aOwner) override;
    TFencingCalc& FencingCalc() { return *FFencingCalc; }

private:
    std::unique_ptr<TFencingCalc> FFencingCalc;
    std::shared_ptr<IРезТрансмПотерьОгражд> FResult;
    std::shared_ptr<IОграждение> fОграждение;
    double fСкоростьВетра = 0;
};

// Rooms: a new TRoomRez per call, added to the owner (the floor result) when one is
// given; attaching it to the room is left to the driver.
class TRoomCalcBuilder : public IZorvanCalcBuilder {
public:
    TRoomCalcBuilder(std::shared_ptr<IZorvanAddToProtocol> aProtocol, std::shared_ptr<INode> aNode,
        std::shared_ptr<IZorvanSettings> aSettings, std::shared_ptr<IПроект> aProject,
        std::shared_ptr<IZorvanShowMessage> aMessages);
    std::shared_ptr<IРезультаты> GetResult() override { return FResult; }
    void Calc(std::shared_ptr<IТеплоОбъект> aValue, std::shared_ptr<IРезультаты> aOwner) override;

private:
    std::unique_ptr<TRoomCalc> FRoomCalc;
    std::shared_ptr<IОбшиеРезультатыПом> FResult;
    std::shared_ptr<IПомещение> fПомещение;
};

// Makes the progress display of a whole-project run; the shell installs one that
// shows a window. Without one the run shows no progress.
using TZorvanCalcProgressFactory = std::function<std::shared_ptr<IZorvanCalcProgressFRM>()>;
void SetCalcProgressFactory(TZorvanCalcProgressFactory aFactory);

// What a whole-project run reads besides the options. CalcZorvanProject takes it
// from the project object.
struct TZorvanCalcProjectSource {
    std::shared_ptr<IПроект> Проект;
    std::shared_ptr<IEtajList> Этажи;
    std::shared_ptr<IZorvanAddToProtocol> Протокол;
    std::shared_ptr<IZorvanShowMessage> Сообщения;
    TKlTempProdolOtopPerIndex ТемператураОтопительПериодаIndx = TKlTempProdolOtopPerIndex::klt0;
    TKlObespechIndex ОбеспеченностьIndx = TKlObespechIndex::klОбесп092;
};

class TCalcZorvan {
public:
    TCalcZorvan() = delete;

    // One room (the one selected in the tree). Does not build the room's remark and
    // adds the room to no floor; the caller reads the room's result. See the note at
    // the top of this file for the preparation a worker-thread run needs.
    static void CalcZorvanRoom(std::shared_ptr<IПроект> aProject, std::shared_ptr<IПомещение> aRoom,
        std::shared_ptr<INode> aNode, std::shared_ptr<IZorvanShowMessage> aMessages,
        std::shared_ptr<IZorvanAddToProtocol> aProtocol, std::shared_ptr<IZorvanSettings> aSettings);

    // The whole project, on the main thread: prepares the rounding and settles the
    // terrain type, then calculates every floor and room with the progress display,
    // fills aResult (made when absent); the caller shows it.
    static void CalcZorvanProject(TZorvan& aProject, std::shared_ptr<INode> aNode,
        std::shared_ptr<IZorvanSettings> aSettings, std::shared_ptr<IОбшиеРезультатыЗдание>& aResult);

    // The part of CalcZorvanProject after the preparation, over what the project
    // object hands out.
    static void CalcZorvanBuilding(const TZorvanCalcProjectSource& aSource, std::shared_ptr<INode> aNode,
        std::shared_ptr<IZorvanSettings> aSettings, std::shared_ptr<IОбшиеРезультатыЗдание>& aResult);

    // The height to the exhaust shaft for the enclosures of aRoom, m: the height of
    // the room's section, or the project's greatest height when the section has none
    // (below 0.1 m) or the room's section number names no section.
    static double ПолучитьВысотуДоШахты(IПомещение& aRoom, IПроект& aProject);
    static double ПолучитьВысотуДоШахты(IПомещение& aRoom, IСекцияЗданияЛист* aSections, IПроект& aProject);

    // One enclosure or opening, summed into the room.
    static void CalcFencingStep(const std::shared_ptr<IОграждение>& aFencing,
        const std::shared_ptr<IОбшиеРезультатыПом>& aRoomRez, TZorvanSumRez& aSum, TFencingCalcBuilder& aBuilder);
};
