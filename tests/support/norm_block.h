#pragma once
// A three-storey block of flats in Москва as code, for the tests that check both
// passports against the norms' own formulas: 24 × 12 m, 3 m storeys, per storey four
// flats of 63 m² and a stairwell of 36 m².
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>

#include "climate/climate_record.h"
#include "climate/settlement_list.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/options.h"
#include "model/project.h"
#include "model/protocol.h"
#include "model/sections.h"

namespace zorvan::test {

// What the buildings below share: a project in a settlement of the shipped list, the
// options a new project has (the heat flow of the air taken whole, results rounded to
// 10 W), and the makers of constructions, enclosures and openings.
struct TNormBuilding {
    static QString U(const char* aText) { return QString::fromUtf8(aText); }

    // The SNiP tests hold the buildings below through this base.
    virtual ~TNormBuilding() = default;

    explicit TNormBuilding(const char* aSettlement)
    {
        TKlimatDataList list;
        if (!list.LoadFromXMLFile(QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/klim_st.lib")))
            throw std::runtime_error("the shipped settlement list cannot be read");
        const TFullKlimData* city = list.НайтиПоИмени(U(aSettlement));
        if (!city)
            throw std::runtime_error(std::string("the shipped settlement list has no ") + aSettlement);
        climate.Assign(*city);
        options.КоэфТеплоПотокаОбъмВозд = 1.0;
        options.ВысотаОтПолаДоОкна = 0.85;
        options.ОкруглениеРезультатов = U("10 Вт.");
        settings = options.GetInterface();
        project = std::make_unique<TZorvan_Obj>(protocol, settings);
        project->FullKlimData()->Assign(*city);
        project->ТемператураОтопительПериодаIndx = TKlTempProdolOtopPerIndex::klt8;
        project->SetTipMestnBtn(2);
    }

    TOgragKonstr* konstr(const char* aName, double aRo, double aRu, const char* aComment = "")
    {
        auto k = std::make_unique<TOgragKonstr>();
        k->Name = U(aName);
        k->SetRo(aRo);
        k->Ru = aRu;
        k->Comment = U(aComment);
        return project->AllOgragKonstr()->AddOgr(std::move(k));
    }
    TOgragdenie* enclosure(
        TPomeshenie* aRoom, TOgragKonstr* aKonstr, double aA, double aB, const char* aSide, double aPopKoef = 0)
    {
        TOgragdenie* e = aRoom->ДобавитьОграждение(aKonstr->nOgr, project->AllOgragKonstr());
        e->RazmerA = aA;
        e->RazmerB = aB;
        e->SetOrintir(U(aSide));
        e->PopKoef = aPopKoef;
        return e;
    }
    void opening(TOgragdenie* aOwner, TOgragKonstr* aKonstr, double aA, double aB)
    {
        TOgragdenie* o = aOwner->СоздатьПроем();
        o->SetnOgr(aKonstr->nOgr);
        o->RazmerA = aA;
        o->RazmerB = aB;
        o->SetOrintir(aOwner->Orintir());
        o->PopKoef = aOwner->PopKoef;
    }

    TFullKlimData climate;
    TZorvanSettings options;
    std::shared_ptr<IZorvanSettings> settings;
    std::shared_ptr<TZorvanMultiProtocolStrategy> protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    std::unique_ptr<TZorvan_Obj> project;
};

// The block as code. Per storey: the stairwell on the north side (6 × 6 m), and four
// flats of 63 m² (NW and NE with 9 m of north wall and 6 m of end wall, SW and SE with
// 12 m of south wall and 6 m of end wall): 72 m of outside wall, 288 m² of floor.
struct TBlock : TNormBuilding {
    static constexpr int kStoreys = 3;
    static constexpr double kH = 3.0;
    static constexpr double kFlat = 63;
    static constexpr double kStair = 36;
    static constexpr int kResidents = 25;

    // The variants: the bottom slab faces a 5 °C basement and the top slab a 15 °C warm
    // attic (typed as the temperatures behind), otherwise both face outdoor air (n = 1);
    // with aKitchens each flat is a living room with the outside walls and a kitchen of
    // kKitchen m² (a block of flats by its kitchens), otherwise one room.
    explicit TBlock(bool aWarmSpaces, bool aKitchens = false)
        : TNormBuilding("Москва")
        , warm(aWarmSpaces)
        , kitchens(aKitchens)
    {
        project->SetВысотаЗданияСтроительная(kStoreys * kH);
        project->ВысотаДоВытяжнойШахтыМаксимальная = kStoreys * kH;
        TСекцияЗдания* section = project->СекцияЗданияЛист()->Add();
        section->Высота = kStoreys * kH;

        wall = konstr("Стена наружная кирпичная с утеплителем", 3.2, 0, "");
        window = konstr("Окно ПВХ с двухкамерным стеклопакетом", 0.54, 0.6, "");
        door = konstr("Дверь наружная утепленная", 0.8, 1.0, "");
        if (warm) {
            top = konstr("Перекр. теплого чердака", 2.1, 0, "");
            bottom = konstr("Перекрытие над неотапливаемым подвалом", 2.5, 0, "");
        } else {
            top = konstr("Перекрытие чердачное", 4.7, 0, "");
            bottom = konstr("Перекрытие над проветриваемым подпольем", 4.2, 0, "");
        }
        for (int f = 1; f <= kStoreys; ++f)
            storey(f);
    }

    void storey(int aStorey)
    {
        TEtaj* floor = project->ДобавитьЭтаж();
        floor->Height = kH;
        int index = 0;
        const auto room = [&](const char* aName, double aT, double aArea) {
            TPomeshenie* r = floor->СоздатьПомещение();
            r->SetNomer(QString::number(100 * aStorey + ++index));
            r->Setname(U(aName));
            r->SetTipN(2);
            r->Temper = aT;
            r->PloshPola = aArea;
            r->НомерСекции = 1;
            r->ObNeKomVozd = 3 * aArea;
            if (aStorey == 1)
                enclosure(r, bottom, aArea, 1.0, "", warm ? kBasementT : 0);
            if (aStorey == kStoreys)
                enclosure(r, top, aArea, 1.0, "", warm ? kAtticT : 0);
            return r;
        };
        TPomeshenie* stair = room("Лестничная клетка", 16, kStair);
        TOgragdenie* stairWall = enclosure(stair, wall, 6, kH, "С");
        if (aStorey == 1)
            opening(stairWall, door, 1.5, 2.1);
        else
            opening(stairWall, window, 1.2, 1.5);
        const struct {
            double face, end;
            const char *faceSide, *endSide;
        } flats[] = {{9, 6, "С", "З"}, {9, 6, "С", "В"}, {12, 6, "Ю", "З"}, {12, 6, "Ю", "В"}};
        for (const auto& f : flats) {
            TPomeshenie* flat = room("Жилая комната", 20, kitchens ? kFlat - kKitchen : kFlat);
            if (kitchens)
                room("Кухня", 20, kKitchen);
            TOgragdenie* face = enclosure(flat, wall, f.face, kH, f.faceSide);
            opening(face, window, 1.5, 1.5);
            opening(face, window, 1.5, 1.5);
            TOgragdenie* end = enclosure(flat, wall, f.end, kH, f.endSide);
            opening(end, window, 1.2, 1.5);
        }
    }

    static constexpr double kBasementT = 5;
    static constexpr double kAtticT = 15;
    static constexpr double kKitchen = 12;
    bool warm;
    bool kitchens;
    TOgragKonstr *wall = nullptr, *window = nullptr, *door = nullptr, *top = nullptr, *bottom = nullptr;
};

// The two-storey brick house in Екатеринбург (ГСОП 5610): 10 × 7,9 m, 3 m storeys, five
// rooms a storey (a hall with the stair at 16 °C), nine windows 1,5 × 1,5 of Ro 0,55,
// the entrance door "Дверь наружная утепленная", the first floor over an unheated
// basement (n 0,6 typed), the second under a cold attic (n 0,9 typed). The
// constructions carry the catalogue's names and no remarks, as a new user leaves them.
struct THouse : TNormBuilding {
    static constexpr double kH = 3.0;
    static constexpr double kBasementN = 0.6;
    static constexpr double kAtticN = 0.9;

    THouse()
        : TNormBuilding("Екатеринбург")
    {
        project->SetВысотаЗданияСтроительная(8);
        project->ВысотаДоВытяжнойШахтыМаксимальная = 9;
        project->АдресЗастройки = U("г. Екатеринбург, ул. Садовая, 1");
        project->СекцияЗданияЛист()->Add()->Высота = 9;

        wall = konstr("Стена наружная кирпичная", 3.3, 0);
        window = konstr("Окно с двухкамерным стеклопакетом", 0.55, 0.6);
        door = konstr("Дверь наружная утепленная", 0.9, 1.0);
        attic = konstr("Перекрытие чердачное", 4.6, 0);
        basement = konstr("Перекрытие над неотапливаемым подвалом", 3.5, 0);
        for (int f = 1; f <= 2; ++f)
            storey(f);
    }

    void storey(int aStorey)
    {
        TEtaj* floor = project->ДобавитьЭтаж();
        floor->Height = kH;
        floor->SetOtmetka((aStorey - 1) * kH);
        int index = 0;
        const auto room = [&](const char* aName, double aT, double aArea) {
            TPomeshenie* r = floor->СоздатьПомещение();
            r->SetNomer(QString::number(100 * aStorey + ++index));
            r->Setname(U(aName));
            r->SetTipN(2);
            r->Temper = aT;
            r->PloshPola = aArea;
            r->НомерСекции = 1;
            r->ObNeKomVozd = 3 * aArea;
            if (aStorey == 1)
                enclosure(r, basement, aArea, 1.0, "", kBasementN);
            else
                enclosure(r, attic, aArea, 1.0, "", kAtticN);
            ++rooms;
            return r;
        };
        const bool first = aStorey == 1;
        // South 10 m, north 10 m, west and east 7,9 m.
        TPomeshenie* big = room(first ? "Гостиная" : "Спальня", 20, 24);
        TOgragdenie* bigSouth = enclosure(big, wall, 6, kH, "Ю");
        opening(bigSouth, window, 1.5, 1.5);
        opening(bigSouth, window, 1.5, 1.5);
        enclosure(big, wall, 4, kH, "З");
        TPomeshenie* second = room(first ? "Кухня" : "Детская", 20, 12);
        TOgragdenie* secondNorth = enclosure(second, wall, 4, kH, "С");
        opening(secondNorth, window, 1.5, 1.5);
        enclosure(second, wall, 3.9, kH, "З");
        TPomeshenie* bath = room("Санузел", 25, 6);
        enclosure(bath, wall, 2, kH, "С");
        TPomeshenie* hall = room("Холл с лестницей", 16, 21);
        TOgragdenie* hallNorth = enclosure(hall, wall, 4, kH, "С");
        if (first)
            opening(hallNorth, door, 1.0, 2.1);
        else
            opening(hallNorth, window, 1.5, 1.5);
        enclosure(hall, wall, 3.9, kH, "В");
        TPomeshenie* last = room(first ? "Кабинет" : "Спальня", 20, 16);
        TOgragdenie* lastSouth = enclosure(last, wall, 4, kH, "Ю");
        opening(lastSouth, window, 1.5, 1.5);
        enclosure(last, wall, 4, kH, "В");
    }

    TOgragKonstr *wall = nullptr, *window = nullptr, *door = nullptr, *attic = nullptr, *basement = nullptr;
    int rooms = 0;
};

} // namespace zorvan::test
