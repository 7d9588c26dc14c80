// The building's kind and its flats in the SNiP passport: proposed from the model,
// changeable in the wizard, kept with the passport, and deciding the flats' area (a block
// of flats modelled one room per flat, whose kitchens the model does not show).
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "passport_snip/norm_buildings.h"
#include "passport_snip/passport_window_logic.h"
#include "passport_snip/passport_xml.h"
#include "passport_snip/wizard.h"
#include "platform/user_interaction.h"
#include "support/scripted_dialogs.h"

namespace {

using W = TEnergoVibFormLogic;

class SnipDwelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEnergoPaspUnitState();
        zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
        block = std::make_unique<zorvan::test::TBlock>(false, false);
        SetSnipSolarBaseFactory([] {
            return std::make_shared<zorvan::test::TypedSolarBase>(
                TSnipSunRecord {QStringLiteral("Москва"), 1130, 300, 330, 570, 900, 1090});
        });
        window = std::make_unique<TEnergoPasFormLogic>(block->project.get(), [](const QString&) {});
    }
    void TearDown() override { SetSnipSolarBaseFactory(nullptr); }

    // The wizard opened over the window's passport, the rows without a proposal chosen.
    std::unique_ptr<W> Open()
    {
        window->PrepareMaster(nullptr);
        auto w = std::make_unique<W>(&window->Pasp(), [](const QString&) {});
        w->Execute();
        w->FormShow();
        w->SetCalendar(QDate(2026, 1, 15));
        w->SetCell1(1, W::Choices1(1).value(1));
        w->SetCell1(2, W::Choices1(2).value(0));
        w->SetCell1(3, QStringLiteral("17"));
        w->SetCell1(4, QStringLiteral("Отдельностоящее"));
        return w;
    }
    void Finish(W& aWizard)
    {
        for (int step = 1; step < W::kSteps && !aWizard.Finished(); ++step)
            aWizard.StepClick(step);
        ASSERT_TRUE(aWizard.Finished());
    }

    std::unique_ptr<zorvan::test::TBlock> block;
    std::unique_ptr<TEnergoPasFormLogic> window;
};

TEST_F(SnipDwelling, BlockStatedByTheUserCountsOnlyItsFlats)
{
    auto w = Open();
    // Three storeys and no room named a kitchen: the model alone proposes one flat.
    EXPECT_EQ(w->DopVvodGrid2().Cell(1, W::kDwellingRow), QStringLiteral("одноквартирный жилой дом"));
    EXPECT_EQ(w->DopVvodGrid2().Cell(1, W::kFlatsRow), QStringLiteral("1"));
    w->SetCell2(W::kDwellingRow, QStringLiteral("многоквартирный жилой дом"));
    EXPECT_EQ(w->DopVvodGrid2().Cell(1, W::kFlatsRow), QString()) << "a block's count the model cannot tell";
    w->SetCell2(W::kFlatsRow, QStringLiteral("12"));
    Finish(*w);
    TZorvan_Enrgo_Pasp& p = window->Pasp();
    EXPECT_FALSE(p.OneFamilyHouse());
    // The flats' rooms only: 12 × 63 m², not the stairwells' 108 m² besides.
    EXPECT_NEAR(p.FGeomPlKvRas, 12 * zorvan::test::TBlock::kFlat, 1e-9);
    EXPECT_TRUE(p.Protokol.join(QString()).contains(QStringLiteral("указан пользователем")));
    EXPECT_EQ(p.MasterEn()->FVidZdan, QStringLiteral("многоквартирный жилой дом"));
    EXPECT_EQ(p.MasterEn()->FKolKvartir, 12);

    // The statement is kept with the passport and shown by the wizard again.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Zorvan");
    SaveEnergoPaspElement(root, p);
    const std::unique_ptr<TZorvan_Enrgo_Pasp> read
        = LoadEnergoPaspElement(root.child(kEnergoPaspElement), block->project.get());
    EXPECT_EQ(read->MasterEn()->FVidZdan, QStringLiteral("многоквартирный жилой дом"));
    EXPECT_EQ(read->MasterEn()->FKolKvartir, 12);
    EXPECT_FALSE(read->OneFamilyHouse());
    auto again = Open();
    EXPECT_EQ(again->DopVvodGrid2().Cell(1, W::kDwellingRow), QStringLiteral("многоквартирный жилой дом"));
    EXPECT_EQ(again->DopVvodGrid2().Cell(1, W::kFlatsRow), QStringLiteral("12"));
}

TEST_F(SnipDwelling, ProposalFollowsTheModelUntilStated)
{
    auto w = Open();
    Finish(*w);
    TZorvan_Enrgo_Pasp& p = window->Pasp();
    // Proposed, not stated: nothing of the user's is stored, the rule says why.
    EXPECT_TRUE(p.MasterEn()->FVidZdan.isEmpty());
    EXPECT_EQ(p.MasterEn()->FKolKvartir, 0);
    EXPECT_TRUE(p.OneFamilyHouse());
    EXPECT_TRUE(p.Protokol.join(QString()).contains(QStringLiteral("принято одноквартирным домом")))
        << "the model's rule decided";
    // A kind emptied by the user is proposed again.
    auto again = Open();
    again->SetCell2(W::kDwellingRow, QStringLiteral("многоквартирный жилой дом"));
    again->SetCell2(W::kDwellingRow, QString());
    EXPECT_EQ(again->DopVvodGrid2().Cell(1, W::kDwellingRow), QStringLiteral("одноквартирный жилой дом"));
}

} // namespace
