#include "layers/air_physics.h"

#include <cmath>

double PowerD(double x, double y)
{
    return std::exp(y * std::log(x));
}

double DeltaPAir(double H, double γн, double γв, double v)
{
    return 0.55 * H * (γн - γв) + 0.03 * γн * v * v;
}

double AirRatio(double a, double b)
{
    return a / b;
}

double SpecificWeightAir(double t)
{
    return 3463 / (t + 273);
}

double SaturationPressure(double t)
{
    // The base is the decimal constant the formula was fitted with, not the library's e.
    return 6.112 * PowerD(2.71828182845, 17.62 * t / (t + 243.12));
}
