// Air and moisture formulas of the air-permeation and condensation checks.
#include <gtest/gtest.h>

#include <cmath>

#include "layers/air_physics.h"

namespace {

TEST(AirPhysics, SpecificWeightOfAir)
{
    EXPECT_NEAR(SpecificWeightAir(20), 11.8191126, 1e-7); // 3463 / 293
    EXPECT_NEAR(SpecificWeightAir(-26), 14.0202429, 1e-7); // 3463 / 247
    EXPECT_DOUBLE_EQ(SpecificWeightAir(0), 3463.0 / 273);
}

TEST(AirPhysics, SaturationPressure)
{
    // At 0 °C the exponent is 0: 6.112 * 1.
    EXPECT_DOUBLE_EQ(SaturationPressure(0), 6.112);
    // 17.62 * 20 / 263.12 = 1.339313; e^1.339313 = 3.816420; * 6.112 = 23.3260
    EXPECT_NEAR(SaturationPressure(20), 23.33, 0.005);
    // Below zero it is still the formula over water: 17.62 * −10 / 233.12 = −0.755834;
    // e^−0.755834 = 0.469619; * 6.112 = 2.87031
    EXPECT_NEAR(SaturationPressure(-10), 2.87031, 1e-5);
}

TEST(AirPhysics, PressureDifference)
{
    // 0.55 * 10 * (14.02 − 11.82) + 0.03 * 14.02 * 25 = 12.1 + 10.515
    EXPECT_NEAR(DeltaPAir(10, 14.02, 11.82, 5), 22.615, 1e-12);
    // Without height only the wind counts; without wind only the stack effect.
    EXPECT_NEAR(DeltaPAir(0, 14.02, 11.82, 5), 10.515, 1e-12);
    EXPECT_NEAR(DeltaPAir(10, 14.02, 11.82, 0), 12.1, 1e-12);
    EXPECT_EQ(AirRatio(22.615, 0.5), 45.23);
}

TEST(AirPhysics, PowerThroughTheLogarithm)
{
    EXPECT_NEAR(PowerD(2, 10), 1024, 1e-9);
    EXPECT_NEAR(PowerD(2.71828182845, 1), 2.71828182845, 1e-12);
    EXPECT_EQ(PowerD(5, 0), 1);
    // No guard: a zero base gives 0 for a positive exponent, a negative base no number.
    EXPECT_EQ(PowerD(0, 2), 0);
    EXPECT_TRUE(std::isnan(PowerD(-2, 2)));
}

} // namespace
