// The building's kind, its flats, the flats' area and the living area that both passports
// take: what the user stated is kept, the rest is proposed from the model and the
// protocol sentence names the rule that decided.
#include <gtest/gtest.h>

#include <optional>

#include "model/passport_data.h"
#include "model/protocol.h"
#include "passport_sp50/dwelling.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/master_grid.h"
#include "support/building_fixture.h"

namespace {

using zorvan::test::BuildingFixture;
using В = TВидЖилья;

TEST(DwellingKind, StatedKindAndFlatsAreKeptTheRestIsProposed)
{
    struct Case {
        const char* what;
        TПризнакиЖилья признаки;
        std::optional<В> вид;
        int квартир;
        В expectedKind;
        int expectedFlats;
        const char* kindRule; // a piece of the kind's sentence
        const char* flatsRule; // a piece of the flats' sentence ("" for none)
    };
    const Case cases[] = {
        {"a public building", {false, 2, 0}, std::nullopt, 0, В::нежилое, 0, "не жилое", ""},
        {"a one-storey house with a kitchen", {true, 1, 1}, std::nullopt, 0, В::одноквартирное, 1,
            "в 1 этаж с одной кухней принято одноквартирным", "одна квартира"},
        {"a house whose kitchen is not modelled", {true, 2, 0}, std::nullopt, 0, В::одноквартирное, 1, "без кухонь",
            "одна квартира"},
        {"three storeys and twelve kitchens", {true, 3, 12}, std::nullopt, 0, В::многоквартирное, 12,
            "с 12 кухнями принято многоквартирным", "12 принято по числу кухонь"},
        {"four storeys without kitchens", {true, 4, 0}, std::nullopt, 0, В::многоквартирное, 0,
            "в 4 этажа (более трех)", "укажите его"},
        // A block modelled one room per flat: the user's statement wins over the kitchens.
        {"a stated block of 12 flats", {true, 3, 0}, В::многоквартирное, 12, В::многоквартирное, 12,
            "«многоквартирный жилой дом» указан пользователем", "12 указано пользователем"},
        {"a stated block, flats not stated", {true, 3, 5}, В::многоквартирное, 0, В::многоквартирное, 5,
            "указан пользователем", "по числу кухонь"},
        {"a stated one-family house with flats typed", {true, 3, 4}, В::одноквартирное, 7, В::одноквартирное, 1,
            "«одноквартирный жилой дом» указан", "одна квартира"},
        {"a stated non-residential building", {true, 1, 1}, В::нежилое, 3, В::нежилое, 0, "«нежилое здание»", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TЖильё result = РешитьЖильё(c.признаки, c.вид, c.квартир);
        EXPECT_EQ(result.вид, c.expectedKind);
        EXPECT_EQ(result.квартир, c.expectedFlats);
        EXPECT_TRUE(result.правилоВида.contains(QString::fromUtf8(c.kindRule))) << result.правилоВида.toStdString();
        if (*c.flatsRule)
            EXPECT_TRUE(result.правилоКвартир.contains(QString::fromUtf8(c.flatsRule)))
                << result.правилоКвартир.toStdString();
        else
            EXPECT_TRUE(result.правилоКвартир.isEmpty());
        EXPECT_TRUE(result.Правило().startsWith(result.правилоВида));
        EXPECT_TRUE(result.Правило().endsWith(result.правилоКвартир));
    }
}

TEST(DwellingKind, Sp50BuildingTypesNameTheKinds)
{
    EXPECT_EQ(ВидЖильяПоТипуСП50(QStringLiteral("Жилые малоэтажные, одноквартирные")), В::одноквартирное);
    EXPECT_EQ(ВидЖильяПоТипуСП50(QStringLiteral("Жилые многоквартирные, гостиницы, общежития")), В::многоквартирное);
    EXPECT_EQ(ВидЖильяПоТипуСП50(QStringLiteral("Общественные")), В::нежилое);
    EXPECT_EQ(ВидЖильяПоТипуСП50(QStringLiteral("Административного назначения (офисы)")), В::нежилое);
    EXPECT_EQ(ВидЖильяПоТипуСП50(QStringLiteral("  ")), std::nullopt);
}

// The fixture's house: 101 "Жилая комната" 18 m², 102 "Кухня" 9 m², 103 "Лестничная
// клетка" 12 m² (stair and lift part), 104 "Офис" 15 m² (public), 201 "Спальня" 14 m².
// Added here: a kitchen-dining room, a technical room, a heated but left-out bedroom and
// an unheated store.
class DwellingAreas : public ::testing::Test {
protected:
    DwellingAreas()
    {
        b.addRoom(b.floor2, "202", "Кухня-столовая", 2, 20, 16);
        b.addRoom(b.floor2, "203", "Электрощитовая", 4, 16, 4);
        b.addRoom(b.floor2, "204", "Спальня гостевая", 2, 20, 11)->SetCheck(true);
        b.addRoom(b.floor2, "205", "Кладовая", 2, 5, 6);
        b.addRoom(b.floor2, "206", "Прихожая", 2, 18, 7);
    }

    static QStringList Names(const TПлощадьПомещений& aArea)
    {
        QStringList names;
        for (const TPomeshenie* room : aArea.помещения)
            names << room->Nomer();
        return names;
    }

    BuildingFixture b;
};

TEST_F(DwellingAreas, LivingAreaIsTheLivingRoomsAndKitchenDiningRoomsNotAPlainKitchen)
{
    // The heat-loss classification still takes the plain kitchen as a dwelling room.
    ASSERT_TRUE(b.kitchen->Жилое());
    const TПлощадьПомещений living = ЖилаяПлощадьПоНорме(*b.project);
    EXPECT_DOUBLE_EQ(living.площадь, 18 + 14 + 16);
    EXPECT_EQ(Names(living), (QStringList {"101", "201", "202"}));
    EXPECT_EQ(living.Перечень(),
        (QStringList {"101 Жилая комната — 18,0 м²", "201 Спальня — 14,0 м²", "202 Кухня-столовая — 16,0 м²"}));
}

TEST_F(DwellingAreas, FlatsAreaOfABlockLeavesOutTheBuildingsCommonRooms)
{
    const TПлощадьПомещений flats = ПлощадьКвартир(*b.project, В::многоквартирное);
    // Not the stairwell, the office, the switch room, the left-out bedroom, the unheated store.
    EXPECT_EQ(Names(flats), (QStringList {"101", "102", "201", "202", "206"}));
    EXPECT_DOUBLE_EQ(flats.площадь, 18 + 9 + 14 + 16 + 7);
}

TEST_F(DwellingAreas, FlatsAreaOfAOneFamilyHouseIsItsHeatedFloorArea)
{
    const TПлощадьПомещений house = ПлощадьКвартир(*b.project, В::одноквартирное);
    EXPECT_EQ(Names(house), (QStringList {"101", "102", "103", "104", "201", "202", "203", "206"}));
    EXPECT_DOUBLE_EQ(house.площадь, 18 + 9 + 12 + 15 + 14 + 16 + 4 + 7);
    const TПлощадьПомещений none = ПлощадьКвартир(*b.project, В::нежилое);
    EXPECT_EQ(none.площадь, 0);
    EXPECT_TRUE(none.помещения.empty());
}

TEST_F(DwellingAreas, TheModelsKitchensAndPurposeFeedTheProposal)
{
    // The plain kitchen and the kitchen-dining room, each a flat's.
    const TПризнакиЖилья признаки = ПризнакиЖилья(*b.project, ЖилоеПоПомещениям(*b.project), 2);
    EXPECT_TRUE(признаки.жилое);
    EXPECT_EQ(признаки.этажей, 2);
    EXPECT_EQ(признаки.кухонь, 2);
    EXPECT_EQ(РешитьЖильё(признаки).вид, В::многоквартирное);
    // Mostly offices: not residential.
    b.addRoom(b.floor2, "207", "Офис", 0, 18, 200);
    EXPECT_FALSE(ЖилоеПоПомещениям(*b.project));
}

} // namespace

// The SP 50 record filled from the fixture's house: the living area Aж is the norm's, the
// kind and flats follow the type typed, and the protocol says which rule decided.
class DwellingRecord : public DwellingAreas {
protected:
    QString Fill()
    {
        const auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
        TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, b.project->GetInterface(), nullptr, protocol);
        return protocol->GetList().join(u'\n');
    }
    int Flats() { return record->GetFieldValue(TValueIndex::enКоличествоКвартир)->AsInteger(); }

    std::shared_ptr<TZorvanEnData> record = std::make_shared<TZorvanEnData>();
};

TEST_F(DwellingRecord, LivingAreaFlatsAndTheRuleThatDecided)
{
    // Two kitchens on two storeys, nothing typed: a block of two flats.
    QString protocol = Fill();
    EXPECT_DOUBLE_EQ(record->GetFieldValue(TValueIndex::enПлощПолаЖилПомещ)->AsDouble(), 18 + 14 + 16);
    EXPECT_TRUE(protocol.contains(QStringLiteral("202 Кухня-столовая — 16,0 м²")));
    EXPECT_FALSE(protocol.contains(QStringLiteral("102 Кухня —")));
    EXPECT_EQ(record->GetFieldValue(TValueIndex::enТипЗдания)->AsString(),
        QStringLiteral("Жилые многоквартирные, гостиницы, общежития"));
    EXPECT_EQ(Flats(), 2);
    EXPECT_TRUE(protocol.contains(QStringLiteral("по числу кухонь"))) << protocol.toStdString();
    EXPECT_DOUBLE_EQ(record->GetПлощадьКвартир(), 18 + 9 + 14 + 16 + 7);
    // The wizard's row of the living area names its rooms in its hint.
    TMasterEnPaspGrid grid;
    grid.LoadDataToGrid(record);
    TMasterEnPaspGridModel model(grid);
    const QString hint = model.data(model.index(TMasterEnPaspGrid::kRowПлощадьЖилых, 2), Qt::ToolTipRole).toString();
    EXPECT_TRUE(hint.contains(QStringLiteral("101 Жилая комната — 18,0 м²"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("202 Кухня-столовая — 16,0 м²")));
    EXPECT_FALSE(hint.contains(QStringLiteral("102 Кухня —")));
    EXPECT_TRUE(model.data(model.index(TMasterEnPaspGrid::kRowПлощадьЭтажей, 2), Qt::ToolTipRole).isNull());

    // A block modelled one room per flat, stated as a block of 12: the statement stands.
    record->GetFieldValue(TValueIndex::enКоличествоКвартир)->SetInteger(12);
    protocol = Fill();
    EXPECT_EQ(Flats(), 12);
    EXPECT_TRUE(protocol.contains(QStringLiteral("Количество квартир 12 указано пользователем")));

    // Stated a one-family house: one flat, its whole heated area.
    record->GetFieldValue(TValueIndex::enТипЗдания)->SetString(QStringLiteral("Жилые малоэтажные, одноквартирные"));
    protocol = Fill();
    EXPECT_EQ(Flats(), 1);
    EXPECT_DOUBLE_EQ(record->GetПлощадьКвартир(), 18 + 9 + 12 + 15 + 14 + 16 + 4 + 7);
    EXPECT_TRUE(protocol.contains(QStringLiteral("«одноквартирный жилой дом» указан пользователем")));

    // Not residential: no flats.
    record->GetFieldValue(TValueIndex::enТипЗдания)->SetString(QStringLiteral("Общественные"));
    Fill();
    EXPECT_EQ(Flats(), 0);
}
