#pragma once
// Air and moisture quantities of the air-permeation and condensation checks: plain
// functions of doubles without state. They do not guard their arguments; callers
// pass physical temperatures (above −243 °C) and a positive base to PowerD.

// x^y as e^(y·ln x).
double PowerD(double x, double y);
// Pressure difference across an enclosure from stack effect and wind, Pa:
// 0.55 · H · (γн − γв) + 0.03 · γн · v².
double DeltaPAir(double H, double γн, double γв, double v);
// a / b.
double AirRatio(double a, double b);
// Specific weight of air at t °C, N/m³: 3463 / (t + 273).
double SpecificWeightAir(double t);
// Saturation vapour pressure over water at t °C, hPa (Magnus: 6.112, 17.62, 243.12).
double SaturationPressure(double t);
