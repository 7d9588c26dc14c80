/*
 * Assembles a complete building model in one constructor call, for tests to calculate on. The
 * steps depend on each other: the climate record is found first, the options are filled before the
 * project is made from them, and the catalogue of constructions must exist before any room refers
 * to it. Storeys are then added from the bottom up, and each is filled section by section with
 * rooms, their enclosures and the openings in those. The construction pointers kept in the
 * object's fields are what the later steps use to pick a wall, door or window.
 */
#include "support/realistic_building.h"

#include <stdexcept>

#include "climate/climate_record.h"
#include "climate/settlement_list.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/sections.h"

namespace zorvan::test {

// The macro has to expand to a string literal, because QStringLiteral accepts nothing else; the
// folder is therefore fixed when the tests are compiled.
QString RealisticBuilding::ShippedSettlementList()
{
    return QStringLiteral(ZORVAN_SOURCE_BASE_DIR) + QStringLiteral("/klim_st.lib");
}

RealisticBuilding::RealisticBuilding(const QString& aSettlementList, const QString& aSettlement)
{
    TKlimatDataList list;
    if (!list.LoadFromXMLFile(aSettlementList))
        throw std::runtime_error("the settlement list cannot be read: " + aSettlementList.toStdString());
    // No use of this pointer outlasts the constructor. The list is a local that ends with it, so
    // the record goes through Assign into two objects: one behind Climate() and one in the
    // project.
    const TFullKlimData* found = list.НайтиПоИмени(aSettlement);
    if (!found)
        throw std::runtime_error("the settlement list has no " + aSettlement.toStdString());
    m_climate = std::make_unique<TFullKlimData>();
    m_climate->Assign(*found);

    options.КоэфТеплоПотокаОбъмВозд = 1.0;
    options.ВысотаОтПолаДоОкна = 0.85;
    options.ОкруглениеРезультатов = QStringLiteral("10 Вт.");
    options.ЖилСравПотери = true;
    options.КухСравПотери = true;
    settings = options.GetInterface();

    // The project is declared after options, settings and protocol in the class, so it is
    // destroyed before them.
    project = std::make_unique<TZorvan_Obj>(protocol, settings);
    project->FullKlimData()->Assign(*found);
    // Dwellings: the heating period of the days at or below 8 °C.
    project->ТемператураОтопительПериодаIndx = TKlTempProdolOtopPerIndex::klt8;
    project->SetTipMestnBtn(2);
    project->SetВысотаЗданияСтроительная(kStoreys * kStoreyHeight);
    // With five storeys of 3.0 the building height is 15.0 and this one 16.5; both sections below
    // take the same 16.5.
    project->ВысотаДоВытяжнойШахтыМаксимальная = kStoreys * kStoreyHeight + 1.5;
    for (int s = 1; s <= kSections; ++s) {
        TСекцияЗдания* section = project->СекцияЗданияЛист()->Add();
        section->Высота = project->ВысотаДоВытяжнойШахтыМаксимальная;
        section->Примечание = s == 1 ? QStringLiteral("Секция 1 (западная)") : QStringLiteral("Секция 2 (восточная)");
    }

    // These pointers are null until here, and addEnclosure and addOpening dereference them, so the
    // whole catalogue comes before the storeys.
    outerWall = addKonstr("Стена наружная кирпичная 510 мм с утеплителем", 3.35, 0, "кирпич 510 мм, минвата 100 мм");
    stairWall = addKonstr("Стена лестничной клетки наружная", 3.1, 0, "Стена наружная");
    innerWall = addKonstr("Стена внутренняя кирпичная 380 мм", 0.62, 0, "");
    partition = addKonstr("Перегородка гипсобетонная 80 мм", 0.36, 0, "");
    window = addKonstr("Окно ПВХ с двухкамерным стеклопакетом", 0.63, 0.59, "");
    balconyDoor = addKonstr("Балконная дверь ПВХ", 0.63, 0.59, "Окно, балконная дв.");
    entranceDoor = addKonstr("Дверь наружная двойная с тамбуром", 1.1, 0.3, "Входная дверь, ворота");
    flatDoor = addKonstr("Дверь входная в квартиру", 0.65, 0, "");
    innerDoor = addKonstr("Дверь межкомнатная", 0.4, 0, "");
    atticFloor = addKonstr("Перекрытие чердачное", 4.6, 0, "Перекр. чердачное (с кровлей из рулонных материалов)");
    cellarFloor = addKonstr("Перекрытие над неотапливаемым подвалом", 2.9, 0,
        "Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня земли");

    for (int f = 1; f <= kStoreys; ++f) {
        // addSectionStorey finds this storey again by position, aStorey - 1, so it must be added
        // before the sections are filled, and in ascending order.
        TEtaj* floor = project->ДобавитьЭтаж();
        floor->Height = kStoreyHeight;
        for (int s = 1; s <= kSections; ++s)
            addSectionStorey(s, f);
    }
}

// Defaulted here and not in the header, where TFullKlimData is only forward-declared: the
// unique_ptr needs the complete type to delete it.
RealisticBuilding::~RealisticBuilding() = default;

// Ownership passes to the project's catalogue; the returned pointer is only borrowed and must not
// be deleted or used after the project is gone. The texts are read as UTF-8, so this source file
// has to stay in that encoding.
TOgragKonstr* RealisticBuilding::addKonstr(const char* aName, double aRo, double aRu, const char* aComment)
{
    auto konstr = std::make_unique<TOgragKonstr>();
    konstr->Name = QString::fromUtf8(aName);
    konstr->SetRo(aRo);
    konstr->Ru = aRu;
    konstr->Comment = QString::fromUtf8(aComment);
    return project->AllOgragKonstr()->AddOgr(std::move(konstr));
}

// Links the room to the construction by its catalogue number. aPopKoef carries one of two things:
// a coefficient n for the floors (0.6 or 0.9), or the temperature behind an inner wall (16, 18 or
// 20). Outside walls leave it at the default 0.
TOgragdenie* RealisticBuilding::addEnclosure(
    TPomeshenie* aRoom, TOgragKonstr* aKonstr, double aA, double aB, const char* aSide, double aPopKoef)
{
    TOgragdenie* enclosure = aRoom->ДобавитьОграждение(aKonstr->nOgr, project->AllOgragKonstr());
    enclosure->RazmerA = aA;
    enclosure->RazmerB = aB;
    enclosure->SetOrintir(QString::fromUtf8(aSide));
    enclosure->PopKoef = aPopKoef;
    return enclosure;
}

// Side and PopKoef are copied from the owner at this moment, so the owner must be completely set
// up first; a later change to it does not reach the opening. The flat door in a stairwell wall,
// for example, takes over its 16.
TOgragdenie* RealisticBuilding::addOpening(TOgragdenie* aOwner, TOgragKonstr* aKonstr, double aA, double aB)
{
    TOgragdenie* opening = aOwner->СоздатьПроем();
    opening->SetnOgr(aKonstr->nOgr);
    opening->RazmerA = aA;
    opening->RazmerB = aB;
    opening->SetOrintir(aOwner->Orintir());
    // A door in a partition loses heat to the room behind it, as its partition does.
    opening->PopKoef = aOwner->PopKoef;
    return opening;
}

// Adds ten rooms per call: the stairwell, four rooms of the corner flat and five of the middle
// flat. Over five storeys and two sections the public counter rooms reaches 100. The order of the
// room() calls determines the room numbers.
void RealisticBuilding::addSectionStorey(int aSection, int aStorey)
{
    TEtaj* floor = project->Этажи().at(static_cast<std::size_t>(aStorey - 1));
    // Section 1 is the west end of the block, section 2 the east end.
    const char* end = aSection == 1 ? "З" : "В";
    const bool first = aStorey == 1;
    const bool top = aStorey == kStoreys;
    int index = 0;
    const auto room = [&](const char* aName, double aTemper, double aArea) {
        TPomeshenie* r = floor->СоздатьПомещение();
        // Storey 3, section 2 gives 300 + 20 + 1 = 321 for the stairwell and 330 for the last
        // hall. A section has space for 20 rooms per storey; a 21st in section 1 would repeat the
        // first number of section 2.
        r->SetNomer(QString::number(100 * aStorey + 20 * (aSection - 1) + ++index));
        r->Setname(QString::fromUtf8(aName));
        r->SetTipN(2);
        r->Temper = aTemper;
        r->PloshPola = aArea;
        r->НомерСекции = aSection;
        r->ObNeKomVozd = 3 * aArea;
        // Over the unheated cellar, under the cold attic: the heat-loss coefficients n.
        if (first)
            addEnclosure(r, cellarFloor, aArea, 1.0, "", kCellarN);
        // Separate from the test above, not an else: with a single storey a room would get both
        // floors. The size is entered as area by 1.0, so the product of the two sides is exactly
        // the room's floor area. Storeys in between get neither.
        if (top)
            addEnclosure(r, atticFloor, aArea, 1.0, "", kAtticN);
        ++rooms;
        return r;
    };
    const auto partitionWithDoor = [&](TPomeshenie* aRoom, double aLength, double aNeighbour) {
        // Inner walls are 2.7 high, while outside walls take the full storey height of 3.0. The
        // door needs no temperature of its own, since addOpening copies the neighbour's from this
        // wall.
        TOgragdenie* wall = addEnclosure(aRoom, partition, aLength, 2.7, "", aNeighbour);
        addOpening(wall, innerDoor, 0.8, 2.1);
    };

    // The stairwell, heated to 16 °C; the block's entrance on the first storey.
    TPomeshenie* stair = room("Лестничная клетка", 16, 16.2);
    // The walls between stairwell and flats are not entered here; they appear only on the side of
    // the halls, with 16 as the neighbour's temperature.
    TOgragdenie* stairOuter = addEnclosure(stair, stairWall, 2.7, kStoreyHeight, "С");
    if (first)
        addOpening(stairOuter, entranceDoor, 1.5, 2.1);
    else
        addOpening(stairOuter, window, 1.2, 1.5);

    // The corner flat of four rooms at the end of the block.
    TPomeshenie* living = room("Жилая комната", 20, 22.5);
    TOgragdenie* livingSouth = addEnclosure(living, outerWall, 4.5, kStoreyHeight, "Ю");
    addOpening(livingSouth, window, 1.5, 1.5);
    addOpening(livingSouth, balconyDoor, 0.9, 2.2);
    // Only the living room and bedroom of this flat have a wall on the end side, which is west or
    // east depending on the section; that gives each of them two outside walls.
    TOgragdenie* livingEnd = addEnclosure(living, outerWall, 5.0, kStoreyHeight, end);
    addOpening(livingEnd, window, 1.5, 1.5);
    partitionWithDoor(living, 4.5, 18);

    TPomeshenie* bedroom = room("Спальня", 20, 14.4);
    TOgragdenie* bedroomNorth = addEnclosure(bedroom, outerWall, 3.6, kStoreyHeight, "С");
    addOpening(bedroomNorth, window, 1.2, 1.5);
    addEnclosure(bedroom, outerWall, 4.0, kStoreyHeight, end);
    partitionWithDoor(bedroom, 3.6, 18);
    addEnclosure(bedroom, partition, 4.0, 2.7, "", 20); // to the living room, same temperature

    TPomeshenie* kitchen = room("Кухня", 18, 9.0);
    TOgragdenie* kitchenNorth = addEnclosure(kitchen, outerWall, 3.0, kStoreyHeight, "С");
    addOpening(kitchenNorth, window, 1.2, 1.5);
    // The neighbour is warmer here: 18 in the kitchen against 20 behind the partition, a
    // difference of -2.
    addEnclosure(kitchen, partition, 3.0, 2.7, "", 20); // to the bedroom
    partitionWithDoor(kitchen, 3.0, 18);

    TPomeshenie* hall = room("Прихожая", 18, 7.5);
    // The hall has no outside wall; its colder neighbour is the stairwell, 18 against 16, through
    // both the brick wall and the flat door.
    TOgragdenie* hallStair = addEnclosure(hall, innerWall, 3.0, 2.7, "", 16);
    addOpening(hallStair, flatDoor, 0.9, 2.1);

    // The middle flat of five rooms, next to the other section.
    TPomeshenie* living2 = room("Жилая комната", 20, 24.0);
    // Nothing in this flat depends on the end side, so its rooms are the same in both sections
    // except for their numbers and section.
    TOgragdenie* living2South = addEnclosure(living2, outerWall, 5.0, kStoreyHeight, "Ю");
    addOpening(living2South, window, 1.8, 1.5);
    addOpening(living2South, balconyDoor, 0.9, 2.2);
    partitionWithDoor(living2, 4.8, 18);

    TPomeshenie* bedroom2 = room("Спальня", 20, 16.3);
    TOgragdenie* bedroom2South = addEnclosure(bedroom2, outerWall, 3.4, kStoreyHeight, "Ю");
    addOpening(bedroom2South, window, 1.5, 1.5);
    partitionWithDoor(bedroom2, 3.4, 18);
    addEnclosure(bedroom2, partition, 4.8, 2.7, "", 20); // to the living room

    TPomeshenie* nursery = room("Детская комната", 20, 12.8);
    TOgragdenie* nurseryNorth = addEnclosure(nursery, outerWall, 3.2, kStoreyHeight, "С");
    addOpening(nurseryNorth, window, 1.5, 1.5);
    partitionWithDoor(nursery, 3.2, 18);

    TPomeshenie* kitchen2 = room("Кухня", 18, 9.6);
    TOgragdenie* kitchen2North = addEnclosure(kitchen2, outerWall, 3.0, kStoreyHeight, "С");
    addOpening(kitchen2North, window, 1.2, 1.5);
    // Kitchen and hall are both at 18, so this partition and its door have no temperature
    // difference across them.
    partitionWithDoor(kitchen2, 3.0, 18);

    TPomeshenie* hall2 = room("Прихожая", 18, 9.0);
    TOgragdenie* hall2Stair = addEnclosure(hall2, innerWall, 3.0, 2.7, "", 16);
    addOpening(hall2Stair, flatDoor, 0.9, 2.1);
}

} // namespace zorvan::test
