#pragma once
// A room's window areas by side, as both the floors and the passport's run table count
// them: windows entered as enclosures of their own count for their sides, openings in
// walls for the sides those leave out. A room faces few sides, so the sums are plain
// lists, and each side's terms are added in the order they come.

#include <QVarLengthArray>

#include "platform/numeric.h"

template <class Side> class TОкнаПоСторонам {
public:
    // The net area of a window entered as an enclosure of its own.
    void Окно(const Side& aSide, double aArea) { add(m_окна, aSide, aArea); }
    // The area of a window opening in a wall.
    void Проем(const Side& aSide, double aArea) { add(m_проемы, aSide, aArea); }

    // Calls aTake(side, area) for each side: first the windows' sides (a negative sum as
    // 0, a zero one left out), then the openings' sides the windows left out.
    template <class Take> void Итог(Take&& aTake) const
    {
        QVarLengthArray<Side, 8> taken;
        for (const TСумма& s : m_окна) {
            const double area = s.sum < 0 ? 0 : s.sum;
            if (!zorvan::IsZero(area)) {
                aTake(s.side, area);
                taken.append(s.side);
            }
        }
        for (const TСумма& s : m_проемы)
            if (!taken.contains(s.side))
                aTake(s.side, s.sum);
    }

private:
    struct TСумма {
        Side side {};
        double sum = 0;
    };
    using TСуммы = QVarLengthArray<TСумма, 8>;

    static void add(TСуммы& aSums, const Side& aSide, double aValue)
    {
        for (TСумма& s : aSums)
            if (s.side == aSide) {
                s.sum += aValue;
                return;
            }
        aSums.append(TСумма {aSide, 0.0});
        aSums.back().sum += aValue;
    }

    TСуммы m_окна;
    TСуммы m_проемы;
};
