#pragma once
// Climate parameters of one settlement. The enumerations are final; the record's
// values, copying and XML attributes are not in this build yet, and every operation
// that would need them raises instead of answering with made-up numbers.

#include <QString>

// Probability of the coldest day or five-day period: 0.92 or 0.98.
enum class TKlObespechIndex { klОбесп092, klОбесп098 };
// The heating period bounded by a daily mean of 0, 8 or 10 °C.
enum class TKlTempProdolOtopPerIndex { klt0, klt8, klt10 };

class TFullKlimData {
public:
    TFullKlimData() = default;
    virtual ~TFullKlimData() = default;
    TFullKlimData(const TFullKlimData&) = delete;
    TFullKlimData& operator=(const TFullKlimData&) = delete;

    // Copies every value of aSource; not available until the record has its values.
    void Assign(const TFullKlimData& aSource);
};
