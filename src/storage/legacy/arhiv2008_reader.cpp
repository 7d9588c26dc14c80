// The tagged binary format of the "2008" versions: after a 60-byte header, a stream of
// records, each led by one tag byte. A room follows its floor, an enclosure its room and
// an opening its enclosure; a record whose parent is missing is read by its layout and
// dropped. Every count and length is checked against the bytes left, so a cut-off or
// damaged file fails as a whole instead of yielding half a project.
#include <algorithm>
#include <array>
#include <memory>

#include "climate/climate_record.h"
#include "layers/layer_composition.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/codepage.h"
#include "storage/legacy/binary_records.h"
#include "storage/legacy/byte_reader.h"
#include "storage/legacy/climate_block.h"
#include "storage/legacy/import_limits.h"
#include "storage/legacy/legacy_readers.h"

namespace zorvan::storage::legacy {

namespace {

// The first construction number a file may set; beyond it the catalogue could not
// number the constructions that follow.
constexpr int kMaxNextNumber = 1'000'000'000;

enum : std::uint8_t {
    tagBuilding = 40,
    tagFloor = 101,
    tagRoom = 112,
    tagEnclosure = 111,
    tagOpening = 51,
    tagCatalogue = 107,
    tagCatalogue2 = 114,
};

constexpr std::uint8_t kZoneMarker = 122; // "z"

// The bytes of a short string of aSize bytes in all: a count byte, then at most
// aSize - 1 characters.
QString shortStringIn(QByteArrayView aBytes)
{
    if (aBytes.isEmpty())
        return {};
    const qsizetype length = std::min<qsizetype>(static_cast<std::uint8_t>(aBytes[0]), aBytes.size() - 1);
    return FromCp1251(aBytes.sliced(1, length).toByteArray());
}

// A text field: an int32 byte count, then a short string in those bytes; past 255
// bytes, a second short string in the rest, joined to the first.
QString text(TByteReader& aReader)
{
    const std::int32_t size = aReader.I32();
    if (size < 0)
        Damaged(QStringLiteral("отрицательная длина текста в позиции %1").arg(aReader.Pos() - 4));
    const QByteArrayView bytes = aReader.Bytes(size);
    if (size <= 255)
        return shortStringIn(bytes);
    return shortStringIn(bytes.first(255)) + shortStringIn(bytes.sliced(255));
}

// A count of records that each take at least aMinBytes: never more than the bytes left
// can hold.
int count(TByteReader& aReader, const char* aWhat, qsizetype aMinBytes)
{
    const qsizetype at = aReader.Pos();
    const std::int32_t value = aReader.I32();
    if (value < 0 || value > aReader.Left() / aMinBytes)
        Damaged(QStringLiteral("число %1 (%2) в позиции %3 не умещается в оставшихся байтах")
                    .arg(QString::fromUtf8(aWhat))
                    .arg(value)
                    .arg(at));
    return value;
}

struct TZoneSlot {
    bool present = false;
    QString name;
    double Ro = 0;
    double RazmerA = 0;
    double RazmerB = 0;
    double PopKoef = 0;
};

struct TRoomRecord {
    QString Nomer;
    TRoomValues values;
    QString TypeName;
    std::array<TZoneSlot, 4> zones;
    bool hasFloorData = false;
    TFloorValues floor;
};

TRoomRecord readRoom(TByteReader& r)
{
    TRoomRecord room;
    room.Nomer = text(r);
    room.values.name = text(r);
    room.values.Temper = r.Double();
    room.values.PloshPola = r.Double();
    room.values.Davl = r.Double();
    room.values.TipN = r.U16();
    room.TypeName = text(r);
    room.values.KVit = r.Double();
    room.values.ObNeKomVozd = r.Double();
    room.values.Visota = r.Double();
    room.values.KPrit = r.Double();
    for (TZoneSlot& zone : room.zones) {
        zone.present = r.U8() == kZoneMarker;
        if (!zone.present)
            continue;
        zone.name = text(r);
        zone.Ro = r.Double();
        zone.RazmerA = r.Double();
        zone.RazmerB = r.Double();
        zone.PopKoef = r.Double();
    }
    room.hasFloorData = room.zones[0].present;
    if (room.hasFloorData) {
        room.floor.a = r.Single();
        room.floor.b = r.Single();
        room.floor.Tip = r.U8();
        room.floor.Konstr = r.U8();
        room.floor.UtSloiTol = r.Single();
        room.floor.Ktepl = r.Single();
        room.floor.Utepl = r.U8() != 0;
    }
    return room;
}

TEnclosureValues readEnclosure(TByteReader& r)
{
    TEnclosureValues record;
    record.nOgr = r.I32();
    record.RazmerA = r.Double();
    record.RazmerB = r.Double();
    record.Orintir = text(r);
    record.PopKoef = r.Double();
    return record;
}

class TArhiv2008Import {
public:
    TArhiv2008Import(QByteArrayView aBytes, TZorvan_Obj& aProject)
        : m_reader(aBytes)
        , m_project(aProject)
    {
    }

    bool Run()
    {
        if (!SkipBinaryHeader(m_reader))
            return false;
        bool read = false;
        while (!m_reader.AtEnd()) {
            switch (m_reader.U8()) {
            case tagBuilding:
                readBuilding();
                read = true;
                break;
            case tagFloor: readFloor(); break;
            case tagRoom: applyRoom(readRoom(m_reader)); break;
            case tagEnclosure: applyEnclosure(readEnclosure(m_reader)); break;
            case tagOpening: applyOpening(readEnclosure(m_reader)); break;
            case tagCatalogue: readCatalogue(false); break;
            case tagCatalogue2:
                readCatalogue(true);
                read = true;
                break;
            default: break; // an unknown tag is skipped alone
            }
        }
        return read;
    }

private:
    void readBuilding()
    {
        TByteReader& r = m_reader;
        m_project.SetTipMestnBtn(r.U8());
        m_project.SetВысотаЗданияСтроительная(r.Double());
        m_project.ОтметкаПола1этажа = r.Double();
        m_project.ТиповойПроект = OddDigit(r.U8());
        r.Skip(1);
        m_project.ВысотаДоВытяжнойШахтыМаксимальная = r.Double();
        m_project.S_1m_pola = r.Double();
        ReadClimateBlock(r, *m_project.FullKlimData());
        m_project.AllOgragKonstr()->NOgrCount = std::clamp(r.I32(), 0, kMaxNextNumber);
    }

    void readFloor()
    {
        const std::int32_t number = m_reader.I32();
        const double level = m_reader.Double();
        const QString comment = text(m_reader);
        m_counts.Floor();
        m_floor = m_project.ДобавитьЭтаж();
        m_floor->SetNumber(number);
        m_floor->SetOtmetka(level);
        m_floor->Comment = comment;
    }

    void applyRoom(const TRoomRecord& aRecord)
    {
        if (!m_floor)
            return;
        TPomeshenie* room = AddRoom(*m_floor, aRecord.Nomer, aRecord.values, m_counts);
        m_room = room;
        room->SetTypeName(aRecord.TypeName);

        for (int k = 0; k < 4; ++k) {
            const TZoneSlot& slot = aRecord.zones[static_cast<size_t>(k)];
            if (!slot.present)
                continue;
            TOgragdenie* zone = AddFloorZone(*room, k, m_counts);
            zone->RazmerA = slot.RazmerA;
            zone->RazmerB = slot.RazmerB;
            zone->PopKoef = slot.PopKoef;
            if (TOgragKonstr* konstr = zone->OgragKonstr()) {
                konstr->Name = slot.name;
                konstr->SetRo(slot.Ro);
            }
        }
        if (aRecord.hasFloorData)
            SetFloorValues(*room->PolRec(), aRecord.floor);
    }

    void applyEnclosure(const TEnclosureValues& aRecord)
    {
        if (!m_room)
            return;
        m_counts.Enclosure();
        m_enclosure = m_room->ДобавитьОграждение(0, m_project.AllOgragKonstr());
        FillEnclosure(*m_enclosure, aRecord);
    }

    void applyOpening(const TEnclosureValues& aRecord)
    {
        if (!m_enclosure)
            return;
        m_counts.Enclosure();
        FillEnclosure(*m_enclosure->СоздатьПроем(), aRecord);
    }

    // The catalogue in its first form, or with Tau and K in its second.
    void readCatalogue(bool aSecondForm)
    {
        TByteReader& r = m_reader;
        // A construction takes at least its two empty texts, number, counts and reals.
        const int constructions = count(r, "конструкций", 4 + 4 + 8 * 4 + 4 + 4);
        TAllOgragKonstr& catalogue = *m_project.AllOgragKonstr();
        for (int i = 0; i < constructions; ++i) {
            auto made = std::make_unique<TOgragKonstr>();
            made->Name = text(r);
            made->nOgr = r.I32();
            made->SetRo(r.Double());
            if (aSecondForm) {
                made->Tau = r.Double();
                made->K = r.Double();
            }
            made->Ru = r.Double();
            made->Dlina = r.Double();
            made->Visota = r.Double();
            made->Comment = text(r);
            m_counts.Construction();
            TOgragKonstr* konstr = catalogue.AddOgr(std::move(made));

            const int layers = count(r, "слоёв", 4 + 4 + 4);
            TLayersB& composition = *konstr->FLayers();
            for (int l = 0; l < layers; ++l) {
                const QString name = text(r);
                const float conductivity = r.Single();
                const float thickness = r.Single();
                if (!aSecondForm)
                    r.Skip(4);
                if (!IsCoefficientRow(name))
                    composition.Add(name, conductivity, thickness);
            }
            if (layers > 0) {
                composition.ТипПомещДляВлажн = text(r);
                composition.ОтноситВлажнПомещ = LegacyReal(text(r), 55);
                composition.ТипЗданияСтр = text(r);
                composition.ТемперВнутр = LegacyReal(text(r), 18);
                composition.ОгрДляКоэфNСтр = text(r);
                text(r);
                text(r);
            }
        }
    }

    TByteReader m_reader;
    TZorvan_Obj& m_project;
    TImportCounts m_counts;
    TEtaj* m_floor = nullptr;
    TPomeshenie* m_room = nullptr;
    TOgragdenie* m_enclosure = nullptr;
};

} // namespace

bool ReadArhiv2008(QByteArrayView aBytes, TZorvan_Obj& aProject, IZorvanAddToProtocol*)
{
    if (!TArhiv2008Import(aBytes, aProject).Run())
        NoBuildingRecord();
    return true;
}

} // namespace zorvan::storage::legacy
