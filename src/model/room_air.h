#pragma once
// The air a room is given: its supply and exhaust rates each in its own unit (air
// changes per hour, m³/h for the room, m³/h per m² of floor), and the volume of
// ventilation air the heat-loss calculation heats.

#include <QString>

#include <optional>

// The unit of a room's supply or exhaust rate. A room without one (older files) keeps
// its rates as air changes per hour.
enum class TЕдиницаВоздуха : quint8 {
    ВЧас = 0, // air changes per hour, 1/h: the rate times the room's volume
    М3ВЧас = 1, // m³/h for the room
    М3ВЧасНаМ2 = 2, // m³/h per m² of floor: the rate times the floor area
};
inline constexpr int kЕдиницВоздуха = 3;

// The unit a text of the room catalogue names ("м³/ч", "м3/ч на 1 м² жилых
// помещений", "1/ч", "ч-1"); none for a text that names none of them.
std::optional<TЕдиницаВоздуха> ЕдиницаВоздухаИзТекста(const QString& aText);
// The unit as the program prints it: "1/ч", "м³/ч", "м³/ч на 1 м²".
QString ТекстЕдиницыВоздуха(TЕдиницаВоздуха aUnit);
// A rate in its unit as m³/h for a room of floor area aArea (m²) and volume aVolume (m³).
double РасходВоздуха(double aRate, TЕдиницаВоздуха aUnit, double aArea, double aVolume);

// The ventilation air of a room for its heat loss, m³/h: the larger of the
// uncompensated volume given for the room and its supply and exhaust given in m³/h
// (for the room or per m² of floor). Rates per hour are air-change figures of the
// air-exchange table (1 for every new room) and stay out of the loss, as they always
// have. Пояснение says how the volume was found when the rates gave it ("приток 3 м3/ч
// на 1 м2 × 27,5 м2 = 82,5 м3/ч"); empty when it is the given volume alone or nothing.
struct TВентилируемыйОбъём {
    double Объём = 0;
    QString Пояснение;
};
TВентилируемыйОбъём ВентилируемыйОбъём(double aObNeKomVozd, double aKPrit, TЕдиницаВоздуха aEdPrit, double aKVit,
    TЕдиницаВоздуха aEdVit, double aPloshPola);
