#pragma once
// What the two binary formats share once a record is read: both begin with a header of
// the same size, and their rooms, floor zones, enclosures and openings go into the project
// the same way. Each reader keeps its own record layout and fills these values from it.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

class TEtaj;
class TOgragdenie;
class TPolRec;
class TPomeshenie;

namespace zorvan::storage::legacy {

class TByteReader;
class TImportCounts;

// Skips the 60-byte header of a binary file; false when nothing follows it.
bool SkipBinaryHeader(TByteReader& aReader);

// Raises EZorvanException: the file ended without its building record.
[[noreturn]] void NoBuildingRecord();

// A character read as a digit, true when odd.
bool OddDigit(std::uint8_t aChar);

// The coefficient rows of old compositions are no layers.
bool IsCoefficientRow(const QString& aLayerName);

// The values of a room that both formats carry.
struct TRoomValues {
    QString name;
    double Temper = 0;
    double PloshPola = 0;
    double Davl = 0;
    quint16 TipN = 0;
    double KVit = 0;
    double ObNeKomVozd = 0;
    double Visota = 0;
    double KPrit = 0;
};

// Adds the room numbered aNomer with aValues to aFloor.
TPomeshenie* AddRoom(TEtaj& aFloor, const QString& aNomer, const TRoomValues& aValues, TImportCounts& aCounts);

// The floor on ground of a room, without its zones.
struct TFloorValues {
    float a = 0;
    float b = 0;
    quint8 Tip = 0;
    bool Utepl = false;
    quint8 Konstr = 0;
    float UtSloiTol = 0;
    float Ktepl = 0;
};

void SetFloorValues(TPolRec& aPolRec, const TFloorValues& aValues);

// Adds floor zone aIndex (0 to 3) to aRoom: an enclosure of the room's own floor-zone
// construction, numbered 9001 + aIndex and linked from the room's floor record. The
// caller sets its sizes and resistance.
TOgragdenie* AddFloorZone(TPomeshenie& aRoom, int aIndex, TImportCounts& aCounts);

// The values of an enclosure or an opening.
struct TEnclosureValues {
    std::int32_t nOgr = 0;
    double RazmerA = 0;
    double RazmerB = 0;
    QString Orintir;
    double PopKoef = 0;
};

void FillEnclosure(TOgragdenie& aElement, const TEnclosureValues& aValues);

} // namespace zorvan::storage::legacy
