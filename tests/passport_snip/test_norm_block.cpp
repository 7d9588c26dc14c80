// The SNiP passport of the block of flats over an unheated basement (5 °C) under a warm
// attic (15 °C), checked against SNiP 23-02-2003 itself: Kmtr of formula Г.5 computed
// here from the block's inputs, with n of table 6's note, n = (tint − tc)/(tint − text),
// for the two slabs.
#include <gtest/gtest.h>

#include "passport_snip/energo_pasp.h"
#include "platform/text_format.h"
#include "platform/user_interaction.h"
#include "support/norm_block.h"
#include "support/scripted_dialogs.h"

namespace {

using zorvan::test::TBlock;

TEST(SnipNormBlock, WarmAtticAndBasementSlabsAreEnvelopeWithTheirN)
{
    ResetEnergoPaspUnitState();
    auto ui = std::make_shared<zorvan::ScriptedUserInteraction>();
    zorvan::SetUserInteraction(ui);
    TBlock block(true);
    TZorvan_Enrgo_Pasp pasp(block.project.get());
    TEnergoPasGridSet grids;
    pasp.Grids = &grids;
    TMasterEn& m = *pasp.MasterEn();
    m.FNaznach = QStringLiteral("0. Жилое, гостиница, общежитие");
    m.FFunkNaznach = QStringLiteral("Жилое, гостиница, общежитие");
    const double tint = 20;
    const double text = block.climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092;
    m.FSredTZdan = tint;
    m.FtempOtpPer = block.climate.ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8);
    m.FOtopper = block.climate.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8);
    m.FTempB = text;
    m.FOtopObem = 2592;
    m.FDataYear = 2;
    m.FDopVvod2PloshEtaj = 864;
    m.FOtnvlVozVpom = 55;
    m.FDopPotForOrient = QStringLiteral("Нет"); // β = 1: no surcharge asked for
    m.FTeplKratVozdhoobRas = 0.5;

    pasp.RashGeomPok();

    // Both slabs are envelope whatever the temperature behind them.
    const double slab = 4 * TBlock::kFlat + TBlock::kStair;
    EXPECT_NEAR(pasp.FGeomPerTeplCherdRas, slab, 1e-9);
    EXPECT_NEAR(pasp.FGeomPerNeotPodRas, slab, 1e-9);
    // Г.5: Kmtr = β·(Σ A/R + n·Ac/Rc + n·Af/Rf) / A, n = (tint − tc)/(tint − text).
    const double windows = TBlock::kStoreys * 4 * (2 * 2.25 + 1.8) + (TBlock::kStoreys - 1) * 1.8;
    const double doors = 1.5 * 2.1;
    const double walls = 2 * (24 + 12) * TBlock::kH * TBlock::kStoreys - windows - doors;
    const double nAttic = (tint - TBlock::kAtticT) / (tint - text);
    const double nBasement = (tint - TBlock::kBasementT) / (tint - text);
    const double sum = walls / block.wall->Ro() + windows / block.window->Ro() + doors / block.door->Ro()
        + nAttic * slab / block.top->Ro() + nBasement * slab / block.bottom->Ro();
    const double area = walls + windows + doors + 2 * slab;
    EXPECT_NEAR(pasp.FGeomObshPlNarOgrKonRas, area, 1e-6);
    EXPECT_NEAR(pasp.FTeplPrivKofTeplRas, sum / area, 1e-9);
    // The protocol prints each n with the A/R it multiplies.
    const QString n = zorvan::FormatFloat(QStringLiteral("0.###"), nAttic) + QStringLiteral("*");
    EXPECT_EQ(pasp.Protokol.filter(QStringLiteral("Kmtr - ")).size(), 1);
    EXPECT_TRUE(pasp.Protokol.filter(QStringLiteral("Kmtr - ")).value(0).contains(n))
        << pasp.Protokol.filter(QStringLiteral("Kmtr - ")).value(0).toStdString();
    zorvan::SetUserInteraction(std::make_shared<zorvan::ScriptedUserInteraction>());
}

} // namespace
