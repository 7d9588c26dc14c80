#pragma once
// A generated building of any size for the speed measurements and the tests that
// need many rooms: floors × rooms per floor, every room with the enclosures of an
// ordinary flat or office, the constructions in the project's catalogue, a climate
// record and the calculation options. Nothing random: room i of every floor looks
// the same, so a floor's sums are easy to predict.
//
// A room (number 100 × floor + i, 18 m², 20 °C, 16 °C on the stairs):
//   outside wall 6.0 x 3.0 facing a side that cycles N, E, S, W, with a window
//   1.5 x 1.5; every second room is a corner room with a second outside wall
//   3.0 x 3.0 and a window 1.2 x 1.5 (balcony door 0.9 x 2.1 on every fourth room);
//   an inside wall 3.0 x 3.0 to the stairs (16 °C given as the coefficient);
//   the roof 6.0 x 3.0 on the top floor and the floor over the basement on the
//   first; room 0 of the first floor is the entrance with a double door.
// Every room asks for 30 m³/h of supply air; the options compare it with the
// infiltration in flats and kitchens.
#include <QString>

#include <memory>

#include "climate/climate_record.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/options.h"
#include "model/project.h"
#include "model/protocol.h"

namespace zorvan::test {

class SyntheticProject {
public:
    SyntheticProject(int aFloors, int aRoomsPerFloor)
    {
        options.КоэфТеплоПотокаОбъмВозд = 1.0;
        options.ВысотаОтПолаДоОкна = 0.85;
        options.ОкруглениеРезультатов = QStringLiteral("10 Вт.");
        options.ЖилСравПотери = true;
        options.КухСравПотери = true;
        settings = options.GetInterface();

        project = std::make_unique<TZorvan_Obj>(protocol, settings);
        project->SetTipMestnBtn(2);
        project->SetВысотаЗданияСтроительная(3.0 * aFloors);
        project->ВысотаДоВытяжнойШахтыМаксимальная = 3.0 * aFloors + 2;
        TFullKlimData& climate = *project->FullKlimData();
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -26;
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098 = -28;
        climate.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 4.9f;
        climate.БарометрическоеДавление = 1010;

        wall = addKonstr("Стена наружная кирпичная", 3.2, 0);
        panelWall = addKonstr("Стена наружная панельная", 2.8, 12);
        innerWall = addKonstr("Стена внутренняя", 0.6, 0);
        window = addKonstr("Окно ПВХ двухкамерное", 0.54, 0.56);
        balconyDoor = addKonstr("Балконная дверь ПВХ", 0.54, 0.56);
        entranceDoor = addKonstr("Дверь двойная входная 50%", 0.8, 0.3);
        roof = addKonstr("Покрытие совмещенное", 4.5, 0);
        basementFloor = addKonstr("Перекрытие над подвалом", 2.5, 0);

        static const char* const sides[] = {"С", "В", "Ю", "З"};
        static const char* const names[] = {"Жилая комната", "Кухня", "Спальня", "Офис", "Лестничная клетка"};
        for (int f = 0; f < aFloors; ++f) {
            TEtaj* floor = project->ДобавитьЭтаж();
            floor->Height = 3.0;
            for (int i = 0; i < aRoomsPerFloor; ++i) {
                TPomeshenie* room = floor->СоздатьПомещение();
                room->SetNomer(QString::number(100 * (f + 1) + i));
                const char* name = names[i % 5];
                room->Setname(QString::fromUtf8(name));
                room->SetTipN(i % 5 == 3 ? 0 : 2);
                room->Temper = i % 5 == 4 ? 16 : 20;
                room->PloshPola = 18;
                room->ObNeKomVozd = 30;
                room->UchetTeplopostPola = i % 3 == 0;

                const char* side = sides[i % 4];
                TOgragdenie* outside = addEnclosure(room, i % 2 ? panelWall : wall, 6.0, 3.0, side);
                addOpening(outside, window, 1.5, 1.5);
                if (i % 2 == 1) {
                    TOgragdenie* corner = addEnclosure(room, wall, 3.0, 3.0, sides[(i + 1) % 4]);
                    if (i % 4 == 1)
                        addOpening(corner, balconyDoor, 0.9, 2.1);
                    else
                        addOpening(corner, window, 1.2, 1.5);
                }
                TOgragdenie* inside = addEnclosure(room, innerWall, 3.0, 3.0, "");
                inside->PopKoef = 16;
                if (f == aFloors - 1)
                    addEnclosure(room, roof, 6.0, 3.0, "");
                if (f == 0)
                    addEnclosure(room, basementFloor, 6.0, 3.0, "");
                if (f == 0 && i == 0)
                    addOpening(outside, entranceDoor, 1.8, 2.1);
                ++rooms;
            }
        }
    }

    TOgragKonstr* addKonstr(const char* name, double ro, double ru)
    {
        auto konstr = std::make_unique<TOgragKonstr>();
        konstr->Name = QString::fromUtf8(name);
        konstr->SetRo(ro);
        konstr->Ru = ru;
        return project->AllOgragKonstr()->AddOgr(std::move(konstr));
    }

    TOgragdenie* addEnclosure(TPomeshenie* room, TOgragKonstr* konstr, double a, double b, const char* orintir)
    {
        TOgragdenie* enclosure = room->ДобавитьОграждение(konstr->nOgr, project->AllOgragKonstr());
        enclosure->RazmerA = a;
        enclosure->RazmerB = b;
        enclosure->SetOrintir(QString::fromUtf8(orintir));
        ++enclosures;
        return enclosure;
    }

    TOgragdenie* addOpening(TOgragdenie* owner, TOgragKonstr* konstr, double a, double b)
    {
        TOgragdenie* opening = owner->СоздатьПроем();
        opening->SetnOgr(konstr->nOgr);
        opening->RazmerA = a;
        opening->RazmerB = b;
        opening->SetOrintir(owner->Orintir());
        ++enclosures;
        return opening;
    }

    TZorvanSettings options;
    std::shared_ptr<IZorvanSettings> settings;
    std::shared_ptr<TZorvanMultiProtocolStrategy> protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    std::unique_ptr<TZorvan_Obj> project;
    int rooms = 0;
    int enclosures = 0; // enclosures and openings

    TOgragKonstr* wall = nullptr;
    TOgragKonstr* panelWall = nullptr;
    TOgragKonstr* innerWall = nullptr;
    TOgragKonstr* window = nullptr;
    TOgragKonstr* balconyDoor = nullptr;
    TOgragKonstr* entranceDoor = nullptr;
    TOgragKonstr* roof = nullptr;
    TOgragKonstr* basementFloor = nullptr;
};

} // namespace zorvan::test
