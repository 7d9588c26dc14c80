#pragma once
// A small two-floor house with every number in plain sight, shared by the model
// tests and the heat-loss tests. Nothing here is computed: the expected areas of a
// test are worked out by hand from these sizes.
//
// Constructions of the project catalogue (name; Ro, Ru; comment):
//   wall    nOgr 0  "Стена наружная кирпичная"   Ro 3.2,  Ru 0     "Стены наружные"
//   window  nOgr 1  "Окно ПВХ двухкамерное"      Ro 0.54, Ru 0.56  "Окна"
//   door    nOgr 2  "Дверь входная утепленная"   Ro 0.8,  Ru 0.3   "Входные двери"
//   roof    nOgr 3  "Покрытие совмещенное"       Ro 4.5,  Ru 0     "Совмещенное кровельное покрытие, эксплуатируемое"
// and the room's own floor-zone construction "Пол зона 1" (nOgr 9001), Ro 2.1.
//
// Floor 1, level 0.0, height 3.0:
//   101 "Жилая комната"      residential, 20 °C, 18 m², section 1
//       wall  6.0 x 3.0 "С"  with window 1.5 x 1.5 "С"
//       wall  3.0 x 3.0 "В"
//       floor zone 1  6.0 x 3.0 (no orientation)
//   102 "Кухня"              residential, 18 °C,  9 m², section 1
//       wall  3.0 x 3.0 "С"  with window 1.2 x 1.5 "С"
//   103 "Лестничная клетка"  residential purpose, 16 °C, 12 m², section 1,
//                            part of the building "Технич. помещ. и ЛЛУ"
//       wall  3.0 x 3.0 "Ю"  with door 1.0 x 2.1 "Ю"
//   104 "Офис"               public, 18 °C, 15 m², section 1
//       wall  5.0 x 3.0 "З"  with window 1.5 x 1.5 "З"
// Floor 2, level 3.0, height 3.0:
//   201 "Спальня"            residential, 20 °C, 14 m², section 1
//       wall  4.0 x 3.0 "С"  with window 1.5 x 1.5 "С"
//       roof  4.0 x 3.5 (no orientation)
//
// The project has no protocol sink, message sink or options; tests hand their own
// sinks to the operations that take one.
#include <QString>

#include <memory>

#include "climate/climate_record.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"

namespace zorvan::test {

class BuildingFixture {
public:
    BuildingFixture()
    {
        project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);

        wall = addKonstr("Стена наружная кирпичная", 3.2, 0, "Стены наружные");
        window = addKonstr("Окно ПВХ двухкамерное", 0.54, 0.56, "Окна");
        door = addKonstr("Дверь входная утепленная", 0.8, 0.3, "Входные двери");
        roof = addKonstr("Покрытие совмещенное", 4.5, 0, "Совмещенное кровельное покрытие, эксплуатируемое");

        floor1 = project->ДобавитьЭтаж(); // number 1, level 0
        floor1->Height = 3.0;
        floor2 = project->ДобавитьЭтаж(); // number 2, level 3
        floor2->Height = 3.0;

        living = addRoom(floor1, "101", "Жилая комната", 2, 20, 18);
        livingWallN = addEnclosure(living, wall, 6.0, 3.0, "С");
        livingWindowN = addOpening(livingWallN, window, 1.5, 1.5, "С");
        livingWallE = addEnclosure(living, wall, 3.0, 3.0, "В");
        zone1 = living->PolRec()->PolOgragKonstr()->SeekOgrN(9001);
        zone1->SetRo(2.1);
        livingFloorZone = living->ДобавитьОграждение(9001, living->PolRec()->PolOgragKonstr());
        livingFloorZone->RazmerA = 6.0;
        livingFloorZone->RazmerB = 3.0;
        living->СинхронизАвтоПол();

        kitchen = addRoom(floor1, "102", "Кухня", 2, 18, 9);
        kitchenWallN = addEnclosure(kitchen, wall, 3.0, 3.0, "С");
        kitchenWindowN = addOpening(kitchenWallN, window, 1.2, 1.5, "С");

        stair = addRoom(floor1, "103", "Лестничная клетка", 2, 16, 12);
        stair->ТипДляЭенргопаспорта = QStringLiteral("Технич. помещ. и ЛЛУ");
        stairWallS = addEnclosure(stair, wall, 3.0, 3.0, "Ю");
        stairDoorS = addOpening(stairWallS, door, 1.0, 2.1, "Ю");

        office = addRoom(floor1, "104", "Офис", 0, 18, 15);
        officeWallW = addEnclosure(office, wall, 5.0, 3.0, "З");
        officeWindowW = addOpening(officeWallW, window, 1.5, 1.5, "З");

        bedroom = addRoom(floor2, "201", "Спальня", 2, 20, 14);
        bedroomWallN = addEnclosure(bedroom, wall, 4.0, 3.0, "С");
        bedroomWindowN = addOpening(bedroomWallN, window, 1.5, 1.5, "С");
        bedroomRoof = addEnclosure(bedroom, roof, 4.0, 3.5, "");
    }

    // A construction appended to the project catalogue with the next free number.
    // What a whole-project calculation needs besides the rooms: the terrain, the
    // heights and a filled climate record (Moscow-like values).
    void PrepareForCalculation()
    {
        project->SetTipMestnBtn(2);
        project->ВысотаДоВытяжнойШахтыМаксимальная = 12;
        project->SetВысотаЗданияСтроительная(6);
        TFullKlimData& climate = *project->FullKlimData();
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -26;
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = -28;
        climate.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;
        climate.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 5;
        climate.БарометрическоеДавление = 1013;
    }

    TOgragKonstr* addKonstr(const char* name, double ro, double ru, const char* comment)
    {
        auto konstr = std::make_unique<TOgragKonstr>();
        konstr->Name = QString::fromUtf8(name);
        konstr->SetRo(ro);
        konstr->Ru = ru;
        konstr->Comment = QString::fromUtf8(comment);
        return project->AllOgragKonstr()->AddOgr(std::move(konstr));
    }

    // tipN: 0 public, 1 industrial, 2 residential, 3 laboratory, 4 technical.
    static TPomeshenie* addRoom(
        TEtaj* floor, const char* nomer, const char* name, quint16 tipN, double temper, double area)
    {
        TPomeshenie* room = floor->СоздатьПомещение();
        room->SetNomer(QString::fromUtf8(nomer));
        room->Setname(QString::fromUtf8(name));
        room->SetTipN(tipN);
        room->Temper = temper;
        room->PloshPola = area;
        return room;
    }

    TOgragdenie* addEnclosure(TPomeshenie* room, TOgragKonstr* konstr, double a, double b, const char* orintir)
    {
        TOgragdenie* enclosure = room->ДобавитьОграждение(konstr->nOgr, project->AllOgragKonstr());
        enclosure->RazmerA = a;
        enclosure->RazmerB = b;
        enclosure->SetOrintir(QString::fromUtf8(orintir));
        return enclosure;
    }

    static TOgragdenie* addOpening(TOgragdenie* owner, TOgragKonstr* konstr, double a, double b, const char* orintir)
    {
        TOgragdenie* opening = owner->СоздатьПроем();
        opening->SetnOgr(konstr->nOgr);
        opening->RazmerA = a;
        opening->RazmerB = b;
        opening->SetOrintir(QString::fromUtf8(orintir));
        return opening;
    }

    std::unique_ptr<TZorvan_Obj> project;

    TOgragKonstr* wall = nullptr;
    TOgragKonstr* window = nullptr;
    TOgragKonstr* door = nullptr;
    TOgragKonstr* roof = nullptr;
    TOgragKonstr* zone1 = nullptr; // the living room's own "Пол зона 1"

    TEtaj* floor1 = nullptr;
    TEtaj* floor2 = nullptr;

    TPomeshenie* living = nullptr;
    TOgragdenie* livingWallN = nullptr;
    TOgragdenie* livingWindowN = nullptr;
    TOgragdenie* livingWallE = nullptr;
    TOgragdenie* livingFloorZone = nullptr;

    TPomeshenie* kitchen = nullptr;
    TOgragdenie* kitchenWallN = nullptr;
    TOgragdenie* kitchenWindowN = nullptr;

    TPomeshenie* stair = nullptr;
    TOgragdenie* stairWallS = nullptr;
    TOgragdenie* stairDoorS = nullptr;

    TPomeshenie* office = nullptr;
    TOgragdenie* officeWallW = nullptr;
    TOgragdenie* officeWindowW = nullptr;

    TPomeshenie* bedroom = nullptr;
    TOgragdenie* bedroomWallN = nullptr;
    TOgragdenie* bedroomWindowN = nullptr;
    TOgragdenie* bedroomRoof = nullptr;
};

// The Moscow climate values the layer windows' tests calculate with (design
// temperatures and the three heating periods), typed into aRecord.
inline void FillMoscowClimate(TFullKlimData& aRecord)
{
    aRecord.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -25;
    aRecord.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = -29;
    aRecord.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0 = 135;
    aRecord.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0 = -6.5f;
    aRecord.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 205;
    aRecord.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;
    aRecord.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10 = 223;
    aRecord.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10 = -1.4f;
}

} // namespace zorvan::test
