#pragma once
// Prepares the result of one room before its enclosures are calculated: copies the
// room's identity and given values, clears the sums, and computes the two
// ventilation heats (the given ventilation air: the uncompensated supply or the
// room's supply or exhaust in m³/h, whichever is larger; and the air the sanitary
// norm derives from the floor area). The room total is formed later from the sums.

#include <QString>

#include <memory>

#include "calc/engine_common.h"
#include "model/model_interfaces.h"
#include "model/project.h"

class TRoomCalc : public TZorvanint {
public:
    void Calc(std::shared_ptr<IПомещение> aПомещение, std::shared_ptr<IОбшиеРезультатыПом> aРезультат);

    double fПлотность = 0;
    QString fПлотностьКоментарии;
    std::shared_ptr<IПомещение> Помещение;
    std::shared_ptr<IОбшиеРезультатыПом> fRoomRez;

private:
    zorvan::calc::TПлотностиВоздуха fПлотности;
    // The room's ventilation air: the uncompensated volume given for it, or its supply
    // or exhaust given in m³/h when larger.
    TВентилируемыйОбъём fВентилируемыйОбъём;

    // Heat for the given uncompensated supply air, W (rounded by the project's rule).
    double CalcQVentGiven(double aK, double aТемпНаруж);
    // Heat for the ventilation air of aQ m³/h per m² of floor, W (rounded likewise).
    double CalcQVentFloor(double aQ, double aТемпНаруж);
};
