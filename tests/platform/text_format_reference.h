#pragma once
// The number texts as they were printed before they were built on one digit core,
// kept as the other side of the differential test of that core (and nowhere else).

#include <QString>

#include <initializer_list>

#include "platform/text_format.h"

namespace zorvan::reference {

QString Format(
    const QString& pattern, std::initializer_list<FormatArg> args, QChar decimalSeparator = QLatin1Char(','));
QString FormatFloat(const QString& pattern, long double value, QChar decimalSeparator = QLatin1Char(','));
QString FormatFloat(const QString& pattern, double value, QChar decimalSeparator = QLatin1Char(','));
QString FloatToStr(double value, QChar decimalSeparator = QLatin1Char(','), int precision = 15);
QString FloatToStr(long double value, QChar decimalSeparator = QLatin1Char(','), int precision = 15);
double RoundDisplay(double value, int decimals);
long double RoundDisplay(long double value, int decimals);

} // namespace zorvan::reference
