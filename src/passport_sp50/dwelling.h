#pragma once
// Who lives in the building, as both energy passports need it: the building's kind (not
// residential, a one-family house, a block of flats) and its number of flats, the flats'
// area and the living area by the norms' list of rooms. Widget-free; the passports keep
// what the user stated and ask these rules only for what was not.
//
// The heat-loss classification of rooms (TPomeshenie::Жилое) is not the norms' living
// area: it takes a plain kitchen as a dwelling room, which is right for the heat losses
// and wrong for the passports, whose living area is the living rooms and the
// kitchen-dining rooms only.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TZorvan;
class TPomeshenie;

// The building's kind as the passports' norms tell residential buildings apart.
enum class TВидЖилья { нежилое, одноквартирное, многоквартирное };

// The kind in words: "нежилое здание", "одноквартирный жилой дом", "многоквартирный жилой дом".
QString ВидЖильяТекст(TВидЖилья aВид);

// The kind an SP 50 building type names ("Жилые малоэтажные, одноквартирные" a one-family
// house, "Жилые многоквартирные, гостиницы, общежития" a block of flats, any other type of
// the list not residential); nullopt for an empty text.
std::optional<TВидЖилья> ВидЖильяПоТипуСП50(const QString& aТип);

// The SP 50 building type of a kind: the residential kinds' own types, "Общественные" for
// a building that is not residential.
QString ТипЗданияСП50(TВидЖилья aВид);

// What the model tells of the flats when the user stated nothing.
struct TПризнакиЖилья {
    bool жилое = false; // the passport's purpose (or the rooms) say residential
    int этажей = 0; // storeys above ground
    int кухонь = 0; // heated kitchens and kitchen-dining rooms, not left out
};

// The kind and the flats the passport works with, and why.
struct TЖильё {
    TВидЖилья вид = TВидЖилья::нежилое;
    // 0 for a building that is not residential, and for a block of flats whose count
    // neither the user nor the model tells (ПравилоКвартир then asks for it).
    int квартир = 0;
    QString правилоВида; // which rule decided the kind, one Russian sentence
    QString правилоКвартир; // which rule gave the number of flats, one Russian sentence

    // Both sentences, for the protocol.
    QString Правило() const;
};

// The kind and the flats: a stated kind (aЗаявленныйВид) and a stated count
// (aЗаявленоКвартир > 0) are kept; what is not stated is proposed from the model. A
// residential building of at most three storeys with at most one kitchen is a one-family
// house, any other residential building a block of flats with one flat per kitchen. A
// one-family house has one flat whatever was typed.
TЖильё РешитьЖильё(
    const TПризнакиЖилья& aПризнаки, std::optional<TВидЖилья> aЗаявленныйВид = std::nullopt, int aЗаявленоКвартир = 0);

// The model's features: its heated kitchens (and kitchen-dining rooms) not left out;
// aЖилое and aЭтажей are the passport's.
TПризнакиЖилья ПризнакиЖилья(const TZorvan& aМодель, bool aЖилое, int aЭтажей);

// Whether the building's rooms are mostly residential: the heat-loss dwelling rooms'
// heated area at least that of the public rooms, and above zero.
bool ЖилоеПоПомещениям(const TZorvan& aМодель);

// A room counted in the passports' sums: not left out, heated (above 8 °C).
bool ОтапливаемоеПомещение(const TPomeshenie& aRoom);

// A kitchen or a kitchen-dining room by its name.
bool КухняПомещение(const TPomeshenie& aRoom);

// A room of the norms' living area: a living room (the heat-loss dwelling rooms) or a
// kitchen-dining room; a plain kitchen is not.
bool ЖилаяКомнатаПоНорме(const TPomeshenie& aRoom);

// A room of a flat in a block of flats: not a stairwell or lift hall, not a technical,
// public or common room of the building (by its type, its part of the building for the
// passport, or its name).
bool ПомещениеКвартиры(const TPomeshenie& aRoom);

// An area summed over rooms, with the rooms that went into it in the building's order.
struct TПлощадьПомещений {
    double площадь = 0;
    std::vector<const TPomeshenie*> помещения;

    // "101 Гостиная — 20,0 м²", one a room.
    QStringList Перечень() const;
};

// The passports' living area: the heated living rooms and kitchen-dining rooms.
TПлощадьПомещений ЖилаяПлощадьПоНорме(const TZorvan& aМодель);

// The flats' area: of a block of flats the heated rooms of flats, of a one-family house
// its heated floor area; nothing for a building that is not residential.
TПлощадьПомещений ПлощадьКвартир(const TZorvan& aМодель, TВидЖилья aВид);
