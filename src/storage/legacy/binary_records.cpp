/*
 * Turns the plain value structs filled by a format reader into model objects, so both binary
 * layouts end in the same rooms, floor zones and enclosures. Rooms and floor zones are counted
 * before they are created, so a passed limit throws with nothing added for that element.
 * FillEnclosure and SetFloorValues only assign to objects the caller already holds, and do no
 * counting.
 */
#include "storage/legacy/binary_records.h"

#include <memory>

#include "model/elements.h"
#include "platform/text_rules.h"
#include "storage/legacy/byte_reader.h"
#include "storage/legacy/import_limits.h"

namespace zorvan::storage::legacy {

namespace {

constexpr qsizetype kHeaderBytes = 60;

} // namespace

bool SkipBinaryHeader(TByteReader& aReader)
{
    // A file of exactly 60 bytes also gives false, and the reader then stays where it was.
    if (aReader.Size() <= kHeaderBytes)
        return false;
    aReader.Seek(kHeaderBytes);
    return true;
}

void NoBuildingRecord()
{
    Damaged(QStringLiteral("в файле нет данных о здании — он обрезан или это не файл проекта"));
}

bool OddDigit(std::uint8_t aChar)
{
    // A non-digit gives the same answer as an even digit: '7' is true, '4' and 'x' are false.
    return aChar >= '0' && aChar <= '9' && (aChar - '0') % 2 == 1;
}

bool IsCoefficientRow(const QString& aLayerName)
{
    return ContainsText(aLayerName, QStringLiteral("коэф"));
}

TPomeshenie* AddRoom(TEtaj& aFloor, const QString& aNomer, const TRoomValues& aValues, TImportCounts& aCounts)
{
    aCounts.Room();
    TPomeshenie* room = aFloor.AddNumbered(std::make_unique<TPomeshenie>(), aNomer);
    room->Setname(aValues.name);
    room->Temper = aValues.Temper;
    room->PloshPola = aValues.PloshPola;
    room->Davl = aValues.Davl;
    room->SetTipN(aValues.TipN);
    room->KVit = aValues.KVit;
    room->ObNeKomVozd = aValues.ObNeKomVozd;
    room->Visota = aValues.Visota;
    room->KPrit = aValues.KPrit;
    return room;
}

void SetFloorValues(TPolRec& aPolRec, const TFloorValues& aValues)
{
    aPolRec.a = aValues.a;
    aPolRec.b = aValues.b;
    aPolRec.Tip = aValues.Tip;
    aPolRec.Utepl = aValues.Utepl;
    aPolRec.Konstr = aValues.Konstr;
    aPolRec.UtSloiTol = aValues.UtSloiTol;
    aPolRec.Ktepl = aValues.Ktepl;
}

TOgragdenie* AddFloorZone(TPomeshenie& aRoom, int aIndex, TImportCounts& aCounts)
{
    TPolRec& polRec = *aRoom.PolRec();
    // The index picks the link to set: 2 fills Zone3 and numbers the enclosure 9003.
    TOgragdenie** const fields[] = {&polRec.Zone1, &polRec.Zone2, &polRec.Zone3, &polRec.Zone4};
    aCounts.Enclosure();
    // Ownership passes in with the unique_ptr; the floor record and the caller keep only the raw
    // pointer.
    TOgragdenie* zone = aRoom.ДобавитьОграждение(std::make_unique<TOgragdenie>(polRec.PolOgragKonstr()));
    *fields[aIndex] = zone;
    zone->SetnOgr(9001 + aIndex);
    return zone;
}

void FillEnclosure(TOgragdenie& aElement, const TEnclosureValues& aValues)
{
    aElement.SetnOgr(aValues.nOgr);
    aElement.RazmerA = aValues.RazmerA;
    aElement.RazmerB = aValues.RazmerB;
    aElement.SetOrintir(aValues.Orintir);
    aElement.PopKoef = aValues.PopKoef;
}

} // namespace zorvan::storage::legacy
