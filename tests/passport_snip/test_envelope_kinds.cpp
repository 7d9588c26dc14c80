// The enclosure kinds of the passport: a remark that names a kind wins, otherwise the
// construction's words and the elements it is used in decide; and the passport's areas
// follow the kinds so found for a project whose remarks name no kind.
#include <gtest/gtest.h>

#include "model/constructions.h"
#include "passport_snip/energo_pasp.h"
#include "passport_snip/envelope_kinds.h"
#include "platform/user_interaction.h"
#include "support/building_fixture.h"
#include "support/scripted_dialogs.h"

namespace {

struct KindCase {
    const char* name;
    const char* remark;
    TSnipKonstrUse use;
    const char* expected;
};

constexpr TSnipKonstrUse kWallUse {true, true, false};
constexpr TSnipKonstrUse kSlabUse {true, false, false};
constexpr TSnipKonstrUse kOpeningUse {false, false, true};
constexpr TSnipKonstrUse kUnused {};

TEST(SnipEnvelopeKinds, RemarkWinsThenWordsThenUse)
{
    const KindCase cases[] = {
        // A remark that names a kind wins over everything, whatever its case and blanks.
        {"Стена наружная кирпичная", "Витраж", kWallUse, "Витраж"},
        {"Окно ПВХ", "  перекр. НАД проездом ", kOpeningUse, "Перекр. над проездом"},
        {"Блок 1", "Входная дверь в одноквартирный дом", kUnused, "Входная дверь в одноквартирный дом"},
        // Otherwise the words of the name and of the remark.
        {"Стена наружная кирпичная", "Стены наружные", kWallUse, "Стена наружная"},
        {"Окно ПВХ двухкамерное", "Окна", kOpeningUse, "Окно, балконная дв."},
        {"Дверь балконная", "", kOpeningUse, "Окно, балконная дв."},
        {"Стеклопакет 4-16-4", "", kOpeningUse, "Окно, балконная дв."},
        {"Дверь входная утепленная", "Входные двери", kOpeningUse, "Входная дверь, ворота"},
        {"Ворота распашные", "", kOpeningUse, "Входная дверь, ворота"},
        {"Витраж алюминиевый", "", kWallUse, "Витраж"},
        {"Зенитный фонарь", "", kOpeningUse, "Фонарь"},
        {"Покрытие совмещенное", "Совмещенное кровельное покрытие, эксплуатируемое", kSlabUse,
            "Покрытие (в том числе вентилируемое наружным воздухом)"},
        {"Перекрытие чердачное", "", kSlabUse, "Перекр. чердачное с кровлей из штучных материалов"},
        {"Перекрытие чердачное", "кровля рулонная", kSlabUse, "Перекр. чердачное (с кровлей из рулонных материалов)"},
        {"Перекрытие теплого чердака", "", kSlabUse, "Перекр. теплого чердака"},
        // The catalogue's "над теплым чердаком" is a warm attic, not the cold attic "ЧЕРД" gives.
        {"Перекрытие над теплым чердаком", "", kSlabUse, "Перекр. теплого чердака"},
        {"Перекрытие над тёплым чердаком", "", kSlabUse, "Перекр. теплого чердака"},
        {"Перекрытие чердачное утепленное", "", kSlabUse, "Перекр. чердачное с кровлей из штучных материалов"},
        {"Перекрытие над техподпольем", "", kSlabUse, "Перекр. техподполья (технического подвала)"},
        {"Перекрытие", "над подвалом", kSlabUse, "Перекр. над неотапл. подв. со световыми проемами в стенах"},
        {"Перекрытие над холодным подвалом", "", kSlabUse,
            "Перекр. над холодным подвалом, сообщающимся с наружным воздухом"},
        {"Перекрытие над подпольем", "", kSlabUse, "Перекр. над холодным (с ограждающими стенками) подпольем"},
        {"Перекрытие над проездом", "", kSlabUse, "Перекр. над проездом"},
        // Without telling words the use decides: an enclosure facing a side is a wall.
        {"Кладка 510 мм", "", kWallUse, "Стена наружная"},
        {"Кладка 510 мм", "", kSlabUse, ""},
        {"Перекрытие ж/б", "", kWallUse, ""},
        {"Кладка 510 мм", "", kUnused, ""},
        {"Блок", "", kOpeningUse, ""},
        // Never a group: internal constructions and the zones of a floor on the ground.
        {"Стена внутренняя", "", kWallUse, ""},
        {"Пол зона 1", "", kSlabUse, ""},
        {"Пол по грунту", "", kSlabUse, ""},
    };
    for (const KindCase& c : cases) {
        TOgragKonstr konstr;
        konstr.Name = QString::fromUtf8(c.name);
        konstr.Comment = QString::fromUtf8(c.remark);
        EXPECT_EQ(SnipKindOf(konstr, c.use), QString::fromUtf8(c.expected)) << c.name << " / " << c.remark;
    }
}

class SnipKindsOfAProject : public ::testing::Test {
protected:
    SnipKindsOfAProject()
    {
        ResetEnergoPaspUnitState();
        zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
        fx.PrepareForCalculation();
        // An unnamed outside wall, known only by its use.
        masonry = fx.addKonstr("Кладка 380 мм", 1.1, 0, "");
        fx.officeWallW->SetOgragKonstr(masonry);
    }
    zorvan::test::BuildingFixture fx;
    TOgragKonstr* masonry = nullptr;
};

TEST_F(SnipKindsOfAProject, EveryConstructionWithItsKindAndUse)
{
    fx.addKonstr("Перегородка", 0.5, 0, "");
    const std::vector<TSnipKonstrKind> kinds = SnipKinds(*fx.project);
    ASSERT_EQ(kinds.size(), 6u);
    const std::pair<TOgragKonstr*, const char*> expected[]
        = {{fx.wall, "Стена наружная"}, {fx.window, "Окно, балконная дв."}, {fx.door, "Входная дверь, ворота"},
            {fx.roof, "Покрытие (в том числе вентилируемое наружным воздухом)"}, {masonry, "Стена наружная"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(kinds[i].konstr, expected[i].first);
        EXPECT_EQ(kinds[i].kind, QString::fromUtf8(expected[i].second)) << i;
        EXPECT_TRUE(kinds[i].used) << i;
        EXPECT_FALSE(kinds[i].byRemark) << i;
    }
    EXPECT_FALSE(kinds[5].used) << "the partition is in no room";
    EXPECT_TRUE(kinds[5].kind.isEmpty());
}

TEST_F(SnipKindsOfAProject, PassportAreasFollowTheKindsWithoutRelabelling)
{
    TZorvan_Enrgo_Pasp pasp(fx.project.get());
    TMasterEn& m = *pasp.MasterEn();
    m.FNaznach = QStringLiteral("0. Жилое, гостиница, общежитие");
    m.FSredTZdan = 20;
    m.FTempB = -26;
    m.FOtopper = 205;
    m.FtempOtpPer = -2.2;
    m.FDataYear = 1;
    pasp.RashGeomPok();
    // Walls: 18 + 9 + 9 + 9 + 12 of brick less the 2.25 + 1.8 + 2.1 + 2.25 of the windows
    // and the door in them, and 15 − 2.25 of the masonry: 48.6 + 12.75.
    EXPECT_NEAR(pasp.FGeomStenRas, 61.35, 1e-9);
    EXPECT_NEAR(pasp.FGeomOkoBalkDverRas, 2.25 + 1.8 + 2.25 + 2.25, 1e-9);
    EXPECT_NEAR(pasp.FGeomVhDverVorotRas, 2.1, 1e-9);
    EXPECT_NEAR(pasp.FGeomPokrRas, 14, 1e-9);
    EXPECT_NEAR(pasp.FGeomObshPlNarOgrKonRas, 61.35 + 8.55 + 2.1 + 14, 1e-9);
    // The reduced resistance of both walls: 61.35 / (48.6/3.2 + 12.75/1.1).
    EXPECT_NEAR(pasp.FTeplStenRas, 61.35 / (48.6 / 3.2 + 12.75 / 1.1), 1e-9);
    EXPECT_EQ(pasp.FTeplStenNorm, QStringLiteral("2,993")) << "0.00035·4551 + 1.4";

    // A remark that names a kind moves the construction to that group.
    fx.roof->Comment = QStringLiteral("Перекр. над проездом");
    pasp.RashGeomPok();
    EXPECT_EQ(pasp.FGeomPokrRas, 0);
    EXPECT_NEAR(pasp.FGeomPerProezdRas, 14, 1e-9);
}

} // namespace
