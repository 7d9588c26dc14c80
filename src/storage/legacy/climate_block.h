#pragma once
// The climate block both binary formats carry: 160 bytes of short strings at fixed
// places, numbers written with the decimal comma.

#include <QString>

class TFullKlimData;

namespace zorvan::storage::legacy {

class TByteReader;

inline constexpr int kClimateBlockBytes = 160;

// Reads the block at the reader's position into the climate record; a text that is no
// number gives that value's default.
void ReadClimateBlock(TByteReader& aReader, TFullKlimData& aClimate);

// A number text of an older file (decimal comma), or aDefault.
int LegacyInt(const QString& aText, int aDefault);
double LegacyReal(const QString& aText, double aDefault);

} // namespace zorvan::storage::legacy
