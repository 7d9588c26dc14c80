#pragma once
// Two buildings as an engineer enters them, for the tests that compare the SNiP
// 23-02-2003 passport with the norm: the three-storey block of flats in Москва of
// support/norm_block.h (the one both passports' tests build) and a two-storey brick
// house in Екатеринбург (10 rooms, 158 m²). TSnipBuilding reads back what was typed
// (areas by kind and side, resistances, temperatures), the inputs of the norm's
// formulas, and SnipNorm works the norm's figures out of those inputs with the formulas
// of appendix Г of SNiP 23-02-2003, independently of the program.

#include <QDate>
#include <QList>
#include <QString>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

#include "climate/climate_record.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "passport_snip/passport_window_logic.h"
#include "passport_snip/wizard.h"
#include "platform/text_format.h"
#include "support/norm_block.h"

namespace zorvan::test {

// A building of support/norm_block.h with what the SNiP wizard's user chooses, and the
// inputs read back from what was typed into its project.
struct TSnipBuilding {
    std::unique_ptr<TNormBuilding> model;
    std::unique_ptr<TZorvan_Obj>& project;
    const TFullKlimData* climate;
    int storeys = 0;
    double storeyHeight = 3.0;
    // The user's choices in the wizard.
    QString placement; // "Размещение в застройке"
    double qint = 0; // specific household gains, W/m²
    double k = 0; // counter heat flow of the windows (the project's option)
    // The solar radiation of the heating period typed for the settlement, MJ/m²:
    // horizontal, north, north-east and north-west, east and west, south-east and
    // south-west, south.
    TSnipSunRecord sun;

    TOgragKonstr* wall = nullptr;
    TOgragKonstr* window = nullptr;
    TOgragKonstr* door = nullptr;
    TOgragKonstr* attic = nullptr;
    TOgragKonstr* floor = nullptr;

    // What was typed.
    double wallGross = 0;
    double windowArea = 0;
    double doorArea = 0;
    double atticArea = 0;
    double floorArea = 0;
    double windowSide[5] = {}; // С, СВ+СЗ, В+З, ЮВ+ЮЗ, Ю
    double heatedArea = 0; // rooms above 8 °C
    double flatsArea = 0; // rooms of the flats (the house: every heated room)
    double livingArea = 0; // living rooms and kitchens
    double livingRoomsArea = 0; // living rooms proper
    double livingRoomsTemperature = 0; // their area-weighted temperature
    int kitchens = 0;

    TSnipBuilding(std::unique_ptr<TNormBuilding> aModel, int aStoreys, double aStoreyHeight)
        : model(std::move(aModel))
        , project(model->project)
        , climate(&model->climate)
        , storeys(aStoreys)
        , storeyHeight(aStoreyHeight)
        , k(model->options.КоэфТеплоПотокаОбъмВозд)
    {
    }

    // Reads the inputs back from the project: the rooms' areas and temperatures, the
    // sizes of the enclosures and openings of each construction.
    void Record(bool aOneFlat)
    {
        for (TEtaj* etaj : project->Этажи())
            for (TPomeshenie* r : etaj->Помещения()) {
                const double area = r->PloshPola;
                const bool kitchen = r->name().contains(QStringLiteral("Кухня"));
                if (r->Temper > 8)
                    heatedArea += area;
                if (r->Жилое()) {
                    livingArea += area;
                    flatsArea += area;
                }
                if (r->Жилое() && !kitchen) {
                    livingRoomsTemperature
                        = (livingRoomsTemperature * livingRoomsArea + r->Temper * area) / (livingRoomsArea + area);
                    livingRoomsArea += area;
                }
                if (kitchen)
                    ++kitchens;
                for (TOgragdenie* e : r->Ограждения()) {
                    const TOgragKonstr* konstr = e->OgragKonstr();
                    const double typed = e->RazmerA * e->RazmerB;
                    if (konstr == wall)
                        wallGross += typed;
                    else if (konstr == attic)
                        atticArea += typed;
                    else if (konstr == floor)
                        floorArea += typed;
                    for (TOgragdenie* o : e->Проемы())
                        opened(o);
                }
            }
        if (aOneFlat)
            flatsArea = heatedArea;
    }

private:
    void opened(TOgragdenie* aOpening)
    {
        const double area = aOpening->RazmerA * aOpening->RazmerB;
        if (aOpening->OgragKonstr() == door) {
            doorArea += area;
            return;
        }
        windowArea += area;
        const QString side = aOpening->Orintir();
        const int index = side == QStringLiteral("С")                      ? 0
            : side == QStringLiteral("СВ") || side == QStringLiteral("СЗ") ? 1
            : side == QStringLiteral("В") || side == QStringLiteral("З")   ? 2
            : side == QStringLiteral("ЮВ") || side == QStringLiteral("ЮЗ") ? 3
                                                                           : 4;
        windowSide[index] += area;
    }
};

// The block of flats of support/norm_block.h with both slabs facing outdoor air (n = 1)
// and a kitchen in each flat; its entrance on the north side of the first storey.
// Without aKitchens each flat is one room: the model alone then cannot tell the block
// from a one-family house, and the user states it.
inline std::unique_ptr<TSnipBuilding> MakeMoscowBlock(bool aKitchens = true)
{
    auto block = std::make_unique<TBlock>(false, aKitchens);
    TBlock& made = *block;
    auto b = std::make_unique<TSnipBuilding>(std::move(block), TBlock::kStoreys, TBlock::kH);
    b->placement = QStringLiteral("Отдельностоящее");
    b->qint = 17;
    b->sun = {QStringLiteral("Москва"), 1130, 300, 330, 570, 900, 1090};
    b->wall = made.wall;
    b->window = made.window;
    b->door = made.door;
    b->attic = made.top;
    b->floor = made.bottom;
    b->Record(false);
    return b;
}

// The brick house: 10 × 7,9 m, two storeys, a hall and a staircase at 16 °C, the
// other rooms at 20 °C; the entrance on the north side. The constructions carry the
// SNiP kinds as remarks; the attic floor over the top storey and the floor over the
// cold underfloor under the first, no coefficient typed: the air behind them is taken
// as outside.
inline std::unique_ptr<TSnipBuilding> MakeYekaterinburgHouse()
{
    constexpr int kStoreys = 2;
    constexpr double kH = 3.0;
    auto made = std::make_unique<TNormBuilding>("Екатеринбург");
    TNormBuilding& m = *made;
    m.project->SetВысотаЗданияСтроительная(kStoreys * kH);
    for (int i = 0; i < kStoreys; ++i)
        m.project->ДобавитьЭтаж()->Height = kH;
    auto b = std::make_unique<TSnipBuilding>(std::move(made), kStoreys, kH);
    b->placement = QStringLiteral("Отдельностоящее");
    b->qint = 10;
    b->sun = {QStringLiteral("Екатеринбург"), 1250, 320, 360, 620, 980, 1190};
    b->wall = m.konstr("Стена кирпичная 510 мм с утеплителем", 3.4, 0, "Стена наружная");
    b->window = m.konstr("Окно ПВХ с двухкамерным стеклопакетом", 0.6, 0, "Окно, балконная дв.");
    b->door = m.konstr("Дверь наружная утепленная", 1.3, 0, "Входная дверь в одноквартирный дом");
    b->attic = m.konstr("Перекрытие чердачное деревянное", 4.7, 0, "Перекр. чердачное с кровлей из штучных материалов");
    b->floor = m.konstr("Перекрытие над подпольем", 3.1, 0, "Перекр. над холодным (с ограждающими стенками) подпольем");
    const auto room = [&](int aStorey, const char* aName, double aTemper, double aArea) {
        TEtaj* etaj = m.project->Этажи().at(static_cast<std::size_t>(aStorey - 1));
        TPomeshenie* r = etaj->СоздатьПомещение();
        r->SetNomer(QString::number(100 * aStorey + static_cast<int>(etaj->Помещения().size())));
        r->Setname(QString::fromUtf8(aName));
        r->SetTipN(2);
        r->Temper = aTemper;
        r->PloshPola = aArea;
        r->НомерСекции = 1;
        r->ObNeKomVozd = 3 * aArea;
        if (aStorey == kStoreys)
            m.enclosure(r, b->attic, aArea, 1.0, "");
        if (aStorey == 1)
            m.enclosure(r, b->floor, aArea, 1.0, "");
        return r;
    };
    const auto outerWall = [&](TPomeshenie* aRoom, double aLength, const char* aSide) {
        return m.enclosure(aRoom, b->wall, aLength, kH, aSide);
    };
    const auto opening
        = [&](TOgragdenie* aWall, TOgragKonstr* aKonstr, double aA, double aB) { m.opening(aWall, aKonstr, aA, aB); };
    // First storey: 10 m north and south, 7,9 m east and west.
    TPomeshenie* hall = room(1, "Прихожая", 16, 10);
    opening(outerWall(hall, 3, "С"), b->door, 1.0, 2.1);
    TPomeshenie* stair = room(1, "Лестница", 16, 8);
    outerWall(stair, 2.5, "С");
    TPomeshenie* kitchen = room(1, "Кухня", 20, 15);
    TOgragdenie* kitchenNorth = outerWall(kitchen, 4.5, "С");
    opening(kitchenNorth, b->window, 1.2, 1.4);
    outerWall(kitchen, 3.9, "В");
    TPomeshenie* living = room(1, "Гостиная", 20, 36);
    TOgragdenie* livingSouth = outerWall(living, 10, "Ю");
    opening(livingSouth, b->window, 1.8, 1.5);
    opening(livingSouth, b->window, 1.8, 1.5);
    TOgragdenie* livingWest = outerWall(living, 7.9, "З");
    opening(livingWest, b->window, 1.2, 1.4);
    TPomeshenie* bath = room(1, "Санузел", 20, 10);
    outerWall(bath, 4.0, "В");
    // Second storey.
    TPomeshenie* bedroom = room(2, "Спальня", 20, 22);
    TOgragdenie* bedroomSouth = outerWall(bedroom, 5.5, "Ю");
    opening(bedroomSouth, b->window, 1.5, 1.4);
    outerWall(bedroom, 4.0, "З");
    TPomeshenie* bedroom2 = room(2, "Спальня", 20, 20);
    TOgragdenie* bedroom2South = outerWall(bedroom2, 4.5, "Ю");
    opening(bedroom2South, b->window, 1.5, 1.4);
    outerWall(bedroom2, 3.9, "В");
    TPomeshenie* nursery = room(2, "Детская комната", 20, 17);
    TOgragdenie* nurseryNorth = outerWall(nursery, 4.5, "С");
    opening(nurseryNorth, b->window, 1.2, 1.4);
    outerWall(nursery, 3.9, "З");
    TPomeshenie* bath2 = room(2, "Ванная", 20, 10);
    outerWall(bath2, 2.5, "С");
    TPomeshenie* dressing = room(2, "Гардеробная", 20, 10);
    outerWall(dressing, 3.0, "С");
    outerWall(dressing, 4.0, "В");
    b->Record(true);
    return b;
}

// A one-storey house of one flat in Новосибирск, 10 × 8 m, 3 m storey: a living room,
// a bedroom, a plain kitchen (no living room by the norm's list), a hall at 18 °C and a
// bathroom at 25 °C; a window on each side of the horizon and the entrance door (a
// one-family house's) on the north. Its ceiling is the floor of a warm attic whose n is
// typed (kAtticN), its floor is over a technical underground whose temperature is typed
// (kUndergroundT). The slabs carry the catalogue's names and no remarks.
struct TNovosibirskHouse {
    static constexpr double kAtticN = 0.3;
    static constexpr double kUndergroundT = 2;
};
inline std::unique_ptr<TSnipBuilding> MakeNovosibirskHouse()
{
    constexpr double kH = 3.0;
    auto made = std::make_unique<TNormBuilding>("Новосибирск");
    TNormBuilding& m = *made;
    m.project->SetВысотаЗданияСтроительная(kH);
    m.project->АдресЗастройки = TNormBuilding::U("г. Новосибирск, ул. Лесная, 7");
    TEtaj* etaj = m.project->ДобавитьЭтаж();
    etaj->Height = kH;
    auto b = std::make_unique<TSnipBuilding>(std::move(made), 1, kH);
    b->placement = QStringLiteral("Отдельностоящее");
    b->qint = 10;
    b->sun = {QStringLiteral("Новосибирск"), 1150, 290, 330, 560, 860, 1040};
    b->wall = m.konstr("Стена наружная из бруса с утеплителем", 3.4, 0);
    b->window = m.konstr("Окно ПВХ двухкамерное", 0.62, 0);
    b->door = m.konstr("Дверь наружная утепленная", 1.1, 0, "Входная дверь в одноквартирный дом");
    b->attic = m.konstr("Перекрытие над теплым чердаком", 2.2, 0);
    b->floor = m.konstr("Перекрытие над техподпольем", 2.4, 0);
    const auto room = [&](const char* aName, double aTemper, double aArea) {
        TPomeshenie* r = etaj->СоздатьПомещение();
        r->SetNomer(QString::number(100 + static_cast<int>(etaj->Помещения().size())));
        r->Setname(QString::fromUtf8(aName));
        r->SetTipN(2);
        r->Temper = aTemper;
        r->PloshPola = aArea;
        r->НомерСекции = 1;
        r->ObNeKomVozd = 3 * aArea;
        m.enclosure(r, b->attic, aArea, 1.0, "", TNovosibirskHouse::kAtticN);
        m.enclosure(r, b->floor, aArea, 1.0, "", TNovosibirskHouse::kUndergroundT);
        return r;
    };
    const auto wall = [&](TPomeshenie* aRoom, double aLength, const char* aSide) {
        return m.enclosure(aRoom, b->wall, aLength, kH, aSide);
    };
    TPomeshenie* living = room("Гостиная", 20, 30);
    m.opening(wall(living, 6, "Ю"), b->window, 1.5, 1.5);
    m.opening(wall(living, 5, "З"), b->window, 1.2, 1.4);
    TPomeshenie* bedroom = room("Спальня", 20, 18);
    m.opening(wall(bedroom, 4, "С"), b->window, 1.2, 1.4);
    wall(bedroom, 3, "З");
    TPomeshenie* kitchen = room("Кухня", 20, 14);
    m.opening(wall(kitchen, 4, "В"), b->window, 1.2, 1.4);
    wall(kitchen, 4, "Ю");
    TPomeshenie* hall = room("Прихожая", 18, 12);
    m.opening(wall(hall, 3, "С"), b->door, 1.0, 2.1);
    wall(hall, 4, "В");
    TPomeshenie* bath = room("Санузел", 25, 6);
    wall(bath, 3, "С");
    b->Record(true);
    return b;
}

// The norm's figures of a building, worked out of its inputs with the formulas of
// appendix Г of SNiP 23-02-2003 and the passport's choices: heating control ζ, the
// additional consumption βh, the reduction of gains ν and the edition of the normative
// consumption in force (ed: 1 base, then from 2011, 2016, 2020).
struct TSnipNormFigures {
    double Vh, tint, tht, zht, text, Dd;
    double Aw, Af, Aed, Ac, Af1, Ae;
    double Rw, Rf, Red, Rc, Rf1;
    double beta, Kmtr, rho, Al, Lv, na, Kminf, Km, Qh, Qint, Qs, Qhy, Ah, qdes, qreq;
    int deviation;
    QString klass;
};

inline double ShownClimate(double aValue)
{
    return zorvan::ParseFloat(zorvan::FormatFloat(QStringLiteral("0.#####"), aValue)).value_or(0);
}

// Table 8 of the norm (one-family and low residential buildings, kJ/(m²·°C·day)) by
// heated area for 1, 2 and 3 storeys, and the reductions of the normative consumption
// in force: 15 % from 2011, 30 % from 2016, 40 % from 2020.
inline double NormTable8(int aStoreys, double aArea, int aEdition)
{
    struct TPoint {
        double a, q[3];
    };
    static const TPoint points[] = {{60, {140, 0, 0}}, {100, {125, 135, 0}}, {150, {110, 120, 130}},
        {250, {100, 105, 110}}, {400, {0, 90, 95}}, {600, {0, 80, 85}}, {1000, {0, 70, 75}}};
    const int c = aStoreys - 1;
    double q = 0;
    for (std::size_t i = 0; i + 1 < std::size(points); ++i)
        if (aArea >= points[i].a && aArea <= points[i + 1].a && points[i].q[c] > 0)
            q = points[i].q[c]
                + (points[i + 1].q[c] - points[i].q[c]) * (aArea - points[i].a) / (points[i + 1].a - points[i].a);
    const double reduction[] = {1.0, 0.85, 0.7, 0.6};
    return q * reduction[aEdition - 1];
}

inline TSnipNormFigures SnipNorm(const TSnipBuilding& b, double aZeta, double aBetaH, double aNu, int aEdition)
{
    TSnipNormFigures f {};
    // Heated volume: the heated rooms' floor area times the storey height.
    f.Vh = b.heatedArea * b.storeyHeight;
    // Residential: t_int of the living rooms.
    f.tint = b.livingRoomsTemperature;
    f.tht = ShownClimate(b.climate->ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8));
    f.zht = ShownClimate(b.climate->ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8));
    f.text = ShownClimate(b.climate->ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092));
    f.Dd = (f.tint - f.tht) * f.zht; // (2)
    f.Af = b.windowArea;
    f.Aed = b.doorArea;
    f.Aw = b.wallGross - f.Af - f.Aed;
    f.Ac = b.atticArea;
    f.Af1 = b.floorArea;
    f.Ae = f.Aw + f.Af + f.Aed + f.Ac + f.Af1;
    f.Rw = b.wall->Ro();
    f.Rf = b.window->Ro();
    f.Red = b.door->Ro();
    f.Rc = b.attic->Ro();
    f.Rf1 = b.floor->Ro();
    // (Г.5) with β of residential buildings and n = 1 (outside air behind).
    f.beta = 1.13;
    f.Kmtr = f.beta * (f.Aw / f.Rw + f.Af / f.Rf + f.Aed / f.Red + f.Ac / f.Rc + f.Af1 / f.Rf1) / f.Ae;
    // (Г.7) air density, (Г.8) air change with unorganised inflow, residential Lv = 0,35·h·Al.
    f.rho = 353 / (273 + 0.5 * (f.tint + f.text));
    // (Г.10) A_l: living rooms (and kitchen-dining rooms); a plain kitchen is none.
    f.Al = b.livingRoomsArea;
    f.Lv = 0.35 * b.storeyHeight * f.Al;
    f.na = (f.Lv * 168 / 168) / (0.85 * f.Vh);
    // (Г.6) c = 1, βv = 0,85.
    f.Kminf = 0.28 * 1 * f.na * 0.85 * f.Vh * f.rho * b.k / f.Ae;
    f.Km = f.Kmtr + f.Kminf; // (Г.4)
    f.Qh = 0.0864 * f.Km * f.Dd * f.Ae; // (Г.3)
    f.Qint = 0.0864 * b.qint * f.zht * f.Al; // (Г.10)
    // (Г.11) τ and k as the SP 50 wizard proposes them for the same windows.
    const double tau = TEnergoVibFormLogic::kProposedTau;
    const double kF = TEnergoVibFormLogic::kProposedK;
    f.Qs = tau * kF
        * (b.windowSide[0] * b.sun.C + b.windowSide[1] * b.sun.CVCZ + b.windowSide[2] * b.sun.VZ
            + b.windowSide[3] * b.sun.UVUZ + b.windowSide[4] * b.sun.U);
    f.Qhy = (f.Qh - (f.Qint + f.Qs) * aNu * aZeta) * aBetaH; // (Г.2)
    f.Ah = b.flatsArea;
    f.qdes = 1000 * f.Qhy / (f.Ah * f.Dd); // (Г.1)
    // Table 9: residential buildings up to three storeys by table 8, entered with A_h.
    f.qreq = NormTable8(b.storeys, f.Ah, aEdition);
    // Table 3: the deviation in whole per cent and the class.
    f.deviation = static_cast<int>(std::lround(f.qdes * 100 / f.qreq - 100));
    f.klass = f.deviation <= -51 ? QStringLiteral("A")
        : f.deviation <= -10     ? QStringLiteral("B")
        : f.deviation <= 5       ? QStringLiteral("C")
        : f.deviation <= 75      ? QStringLiteral("D")
                                 : QStringLiteral("E");
    return f;
}

// The solar radiation base with the settlement the user typed.
class TypedSolarBase : public ISnipSolarBase {
public:
    explicit TypedSolarBase(const TSnipSunRecord& aRecord) { records << aRecord; }
    QList<TSnipSunRecord> records;
    int Count() const override { return int(records.size()); }
    TSnipSunRecord Record(int aIndex) const override { return records.at(aIndex); }
    int Append(const TSnipSunRecord& aRecord) override
    {
        records << aRecord;
        return int(records.size()) - 1;
    }
    void SaveToUserBase() override { }
    int AppendEmpty() override
    {
        records << TSnipSunRecord {};
        return int(records.size()) - 1;
    }
    void SetValue(int, int, const QString&) override { }
    bool Delete(int) override { return false; }
    bool HasChanges() const override { return false; }
};

// The wizard's choices of the tests: heating control with thermostats and central
// regulation (ζ = 0,95), a multi-section building (βh = 1,13), ν left at 0,8, and the
// normative consumption in force from 2020.
constexpr double kNormZeta = 0.95;
constexpr double kNormBetaH = 1.13;
constexpr double kNormNu = 0.8;
constexpr int kNormEdition = 4;

// The wizard over the window's passport as a new user walks it: the rows without a
// proposal picked from their lists, everything else as proposed. True when the last
// step calculated.
inline bool RunSnipWizard(TSnipBuilding& aBuilding, TEnergoPasFormLogic& aWindow,
    std::unique_ptr<TEnergoVibFormLogic>& aWizard, const std::function<void(TEnergoVibFormLogic&)>& aChoices = {})
{
    const TSnipSunRecord sun = aBuilding.sun;
    SetSnipSolarBaseFactory([sun] { return std::make_shared<TypedSolarBase>(sun); });
    aWindow.PrepareMaster(nullptr);
    aWizard = std::make_unique<TEnergoVibFormLogic>(&aWindow.Pasp(), [](const QString&) {});
    aWizard->Execute();
    aWizard->FormShow();
    aWizard->SetCalendar(QDate(2026, 1, 15));
    aWizard->SetCell1(1, TEnergoVibFormLogic::Choices1(1).value(1));
    aWizard->SetCell1(2, TEnergoVibFormLogic::Choices1(2).value(0));
    aWizard->SetCell1(3, zorvan::FormatFloat(QStringLiteral("0.#"), aBuilding.qint));
    aWizard->SetCell1(4, aBuilding.placement);
    if (aChoices)
        aChoices(*aWizard);
    for (int step = 1; step < TEnergoVibFormLogic::kSteps && !aWizard->Finished(); ++step)
        aWizard->StepClick(step);
    if (!aWizard->Finished())
        return false;
    aWindow.Pasp().LoadInTable();
    aWindow.Pasp().LoadFromTable();
    return true;
}

} // namespace zorvan::test
