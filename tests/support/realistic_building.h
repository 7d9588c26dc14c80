#pragma once
// A realistic test building for the end-to-end tests of the passports: a five-storey
// brick block of flats in two sections, as an engineer would enter it.
//
// Every section has, on every storey, a stairwell (16 °C) on the north side and two
// flats: a corner flat of four rooms at the end of the block (living room, bedroom,
// kitchen, hall) and a middle flat of five rooms (living room, bedroom, nursery,
// kitchen, hall). Section 1 is the west end of the block, section 2 the east end, so
// the outside walls face all four sides. Flats have interior partitions with doors
// between their rooms (at the neighbour's temperature), brick inner walls to the
// stairwell with the flat's entrance door, and the stairwell has the entrance doors
// of the block on the first storey. The first storey stands over an unheated cellar,
// the top storey under a cold attic.
//
// The constructions are named as users name them: some remarks are the passport kinds
// the construction table suggests, others are free text or empty, and the partitions
// and inner doors carry names without the word "внутренняя".
//
// The climate is the record of a settlement of the shipped settlement list, copied
// into the project as the program does; nothing here types climate numbers.

#include <QRegularExpression>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "model/options.h"
#include "model/project.h"
#include "model/protocol.h"
#include "platform/text_format.h"

class TOgragKonstr;
class TOgragdenie;
class TPomeshenie;
class TFullKlimData;

namespace zorvan::test {

class RealisticBuilding {
public:
    static constexpr int kStoreys = 5;
    static constexpr int kSections = 2;
    static constexpr double kStoreyHeight = 3.0;

    // Builds the block with the climate of aSettlement from the settlement list
    // aSettlementList ("klim_st.lib" of the shipped base). Raises std::runtime_error
    // when the list cannot be read or has no such settlement.
    RealisticBuilding(const QString& aSettlementList, const QString& aSettlement);
    ~RealisticBuilding();

    // The shipped settlement list of the source tree.
    static QString ShippedSettlementList();

    // The climate record of the settlement as the list holds it.
    const TFullKlimData& Climate() const { return *m_climate; }

    TZorvanSettings options;
    std::shared_ptr<IZorvanSettings> settings;
    std::shared_ptr<TZorvanMultiProtocolStrategy> protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
    std::unique_ptr<TZorvan_Obj> project;

    // The constructions of the catalogue.
    TOgragKonstr* outerWall = nullptr; // free remark
    TOgragKonstr* stairWall = nullptr; // outside wall of the stairwell, the suggested kind
    TOgragKonstr* innerWall = nullptr; // "Стена внутренняя ...": named inner
    TOgragKonstr* partition = nullptr; // "Перегородка ...": between rooms of a flat
    TOgragKonstr* window = nullptr; // no remark
    TOgragKonstr* balconyDoor = nullptr; // the suggested kind
    TOgragKonstr* entranceDoor = nullptr; // the suggested kind
    TOgragKonstr* flatDoor = nullptr; // a flat's door to the stairwell, no remark
    TOgragKonstr* innerDoor = nullptr; // "Дверь межкомнатная"
    TOgragKonstr* atticFloor = nullptr; // cold attic, the suggested kind
    TOgragKonstr* cellarFloor = nullptr; // unheated cellar, the suggested kind

    // The coefficients n the heat-loss model takes for the attic and cellar floors.
    static constexpr double kAtticN = 0.9;
    static constexpr double kCellarN = 0.6;

    int rooms = 0;

private:
    TOgragKonstr* addKonstr(const char* aName, double aRo, double aRu, const char* aComment);
    TOgragdenie* addEnclosure(
        TPomeshenie* aRoom, TOgragKonstr* aKonstr, double aA, double aB, const char* aSide, double aPopKoef = 0);
    TOgragdenie* addOpening(TOgragdenie* aOwner, TOgragKonstr* aKonstr, double aA, double aB);
    void addSectionStorey(int aSection, int aStorey);

    std::unique_ptr<TFullKlimData> m_climate;
};

// A number shown with "," (or "."), HTML and spaces around it removed; nullopt for a
// text that is no number.
inline std::optional<double> ShownNumber(QString aText)
{
    aText.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    aText = aText.trimmed();
    if (aText.isEmpty())
        return std::nullopt;
    return zorvan::ParseFloat(aText);
}

} // namespace zorvan::test
