// The oldest binary format, "Zorvan32" in its header: after 60 header bytes, records of
// fixed size led by a one-character tag, with short strings, 16-bit integers, six-byte
// reals, singles and doubles. Rooms go through one buffer for the whole file: the short
// room record overwrites only what it carries and keeps the rest of the last full one.
#include <QtGlobal>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "climate/climate_record.h"
#include "layers/layer_composition.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "storage/legacy/binary_records.h"
#include "storage/legacy/byte_reader.h"
#include "storage/legacy/climate_block.h"
#include "storage/legacy/import_limits.h"
#include "storage/legacy/legacy_readers.h"

namespace zorvan::storage::legacy {

namespace {

// Both limit the last index, not the count: since entries start at 0, an index equal to the limit
// still passes.
constexpr int kMaxCatalogueIndex = 65535;
constexpr int kMaxLayerIndex = 255;

enum : std::uint8_t {
    tagFloor = '!',
    tagRoom = '*',
    tagRoomShort = '@',
    tagEnclosure = '#',
    tagOpening = '~',
    tagCatalogueShort = '$',
    tagCatalogueLong = '&',
    tagCatalogueThird = '^',
    tagBuilding = '%',
};

struct TRazmer {
    float a = 0;
    float b = 0;
};

struct TZone {
    TRazmer RazmerZon;
    float Ro = 0;
};

// The room buffer, zero at the start of a file, with the floor on ground as the room
// record carries it (its size in Pol.a and Pol.b).
struct TKomnata {
    quint16 Nomer = 0;
    TRoomValues values;
    TFloorValues Pol;
    std::array<TZone, 4> Zones;
};

// A six-byte real that the file uses as a whole number.
int truncated(double aValue, const char* aWhat)
{
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too. The test must precede the cast, because converting a double outside the range
    // of int is undefined.
    if (!(std::fabs(aValue) < double(std::numeric_limits<int>::max())))
        Damaged(QStringLiteral("значение «%1» (%2) вне допустимых пределов").arg(QString::fromUtf8(aWhat)).arg(aValue));
    // The fraction is dropped toward zero: 1013.7 gives 1013 and -23.9 gives -23.
    return static_cast<int>(aValue);
}

// The integer after the first "№" (three characters), or in the first three.
int floorNumber(const QString& aText)
{
    // In "Этаж №12" the sign is at 5, so the three characters from 6 on give "12".
    const qsizetype at = aText.indexOf(QStringLiteral("№"));
    const QString part = at >= 0 ? aText.mid(at + 1, 3) : aText.left(3);
    return LegacyInt(TrimText(part), 0);
}

// The real after the first "ка", as in "отметка" (five characters), or characters 2 to 6.
double floorLevel(const QString& aText)
{
    // In "отметка 3.30" the "ка" is at 5, so the five characters from 7 on are " 3.30", trimmed
    // before conversion.
    const qsizetype at = aText.indexOf(QStringLiteral("ка"));
    const QString part = at >= 0 ? aText.mid(at + 2, 5) : aText.mid(1, 5);
    return LegacyReal(TrimText(part), 0);
}

// Builds the project while walking the records, whose order carries the structure: a room joins
// the last floor read, an enclosure the last room added, an opening the last enclosure. One object
// serves one file, since its position, counts and room buffer are not reset.
class TZorvan32Import {
public:
    TZorvan32Import(QByteArrayView aBytes, TZorvan_Obj& aProject)
        : m_reader(aBytes)
        , m_project(aProject)
    {
    }

    // Returns true only when a building record was met. The byte after a record is taken as the
    // next tag, so each read method must consume its record exactly, even when it has nowhere to
    // put the values; otherwise data bytes would be taken for tags.
    bool Run()
    {
        if (!SkipBinaryHeader(m_reader))
            return false;
        bool read = false;
        while (!m_reader.AtEnd()) {
            switch (m_reader.U8()) {
            case tagFloor: readFloor(); break;
            case tagRoom: readRoom(true); break;
            case tagRoomShort: readRoom(false); break;
            case tagEnclosure: readEnclosure(false); break;
            case tagOpening: readEnclosure(true); break;
            case tagCatalogueShort: readCatalogueShort(); break;
            case tagCatalogueLong: readCatalogue(true); break;
            case tagCatalogueThird: readCatalogue(false); break;
            case tagBuilding:
                readBuilding();
                read = true;
                break;
            default: break; // an unknown tag is skipped alone
            }
        }
        return read;
    }

private:
    void readFloor()
    {
        // Number and level have no fields of their own; both are cut out of this caption.
        const QString caption = m_reader.ShortString(39);
        m_counts.Floor();
        m_floor = m_project.ДобавитьЭтаж();
        m_floor->SetNumber(floorNumber(caption));
        m_floor->SetOtmetka(floorLevel(caption));
    }

    // The 37 bytes both room records share: 2 for the number, 21 for the name with its length
    // byte, 6 and 6 for the reals, 2 for the last integer.
    void readRoomHead()
    {
        TByteReader& r = m_reader;
        m_room.Nomer = r.U16();
        m_room.values.name = r.ShortString(20);
        m_room.values.Temper = r.Real48();
        m_room.values.PloshPola = r.Real48();
        m_room.values.Davl = r.U16();
    }

    static TRazmer razmer(TByteReader& r)
    {
        TRazmer value;
        value.a = r.Single();
        value.b = r.Single();
        return value;
    }

    // A full record takes 145 bytes after its tag, a short one 77: 40 skipped and the shared 37.
    // Either way the room is made from the whole buffer.
    void readRoom(bool aFull)
    {
        TByteReader& r = m_reader;
        if (!aFull)
            r.Skip(40);
        readRoomHead();
        if (aFull) {
            m_room.values.Visota = r.Double();
            m_room.values.KPrit = r.Double();
            m_room.values.KVit = r.Single();
            TFloorValues& pol = m_room.Pol;
            pol.a = r.Single();
            pol.b = r.Single();
            for (TZone& zone : m_room.Zones) {
                zone.RazmerZon = razmer(r);
                zone.Ro = r.Single();
            }
            pol.Tip = r.U8();
            pol.Utepl = r.U8() != 0;
            pol.Konstr = r.U8();
            r.Skip(1);
            pol.UtSloiTol = r.Single();
            pol.Ktepl = r.Single();
            m_room.values.ObNeKomVozd = r.Double();
            m_room.values.TipN = r.U16();
            r.Skip(2 + 8); // reserved
        }
        // Tested only after the reads: a room before the first floor is not added, yet its bytes
        // are consumed and its values stay in the buffer for a later short record.
        if (!m_floor)
            return;

        TPomeshenie* room = AddRoom(*m_floor, QString::number(m_room.Nomer), m_room.values, m_counts);
        m_current = room;

        const TFloorValues& pol = m_room.Pol;
        // A short record stops here although the buffer may still hold the floor of an earlier
        // full one; that floor must not be repeated in this room. Zero, negative or NaN sizes also
        // mean no floor on ground.
        if (!aFull || !(pol.a > 0 && pol.b > 0))
            return;
        SetFloorValues(*room->PolRec(), pol);
        for (int k = 0; k < 4; ++k) {
            const TZone& source = m_room.Zones[static_cast<size_t>(k)];
            TOgragdenie* zone = AddFloorZone(*room, k, m_counts);
            if (TOgragKonstr* konstr = zone->OgragKonstr())
                konstr->SetRo(source.Ro);
            zone->RazmerA = source.RazmerZon.a;
            zone->RazmerB = source.RazmerZon.b;
        }
    }

    // An enclosure (35) or an opening (126): the same 62 bytes.
    void readEnclosure(bool aOpening)
    {
        TByteReader& r = m_reader;
        // The 62 bytes are these 40, then 1 for the number, 6 and 6 for the sizes, 3 for the
        // two-character string with its length byte, and 6 for the last real.
        r.Skip(40);
        TEnclosureValues values;
        // The record counts constructions from 1, the catalogues here number them from 0: byte 5
        // means construction 4, and byte 0 gives -1.
        values.nOgr = int(r.U8()) - 1;
        values.RazmerA = r.Real48();
        values.RazmerB = r.Real48();
        values.Orintir = r.ShortString(2);
        values.PopKoef = r.Real48();

        TOgragdenie* element = nullptr;
        if (!aOpening && m_current) {
            m_counts.Enclosure();
            element = m_enclosure = m_current->ДобавитьОграждение(0, m_project.AllOgragKonstr());
        } else if (aOpening && m_enclosure) {
            m_counts.Enclosure();
            // m_enclosure is left as it is, so several openings in a row all go into the same
            // enclosure and not into each other.
            element = m_enclosure->СоздатьПроем();
        }
        if (element)
            FillEnclosure(*element, values);
    }

    // The highest index N of a catalogue (N + 1 entries); aStrict: a text that is no
    // integer is an error, else it reads as 0.
    int highestIndex(bool aStrict, const char* aWhat, int aLimit)
    {
        // Taken before the read, so that the message points at the start of the field.
        const qsizetype at = m_reader.Pos();
        const QString value = TrimText(m_reader.ShortString(4));
        const std::optional<int> index = ParseInt(value);
        if (!index && aStrict)
            Damaged(QStringLiteral("вместо числа %1 в позиции %2 стоит «%3»")
                        .arg(QString::fromUtf8(aWhat))
                        .arg(at)
                        .arg(value));
        // A negative number passes, as only the upper limit is tested; the callers' loops then
        // make no entries.
        const int result = index.value_or(0);
        if (result > aLimit)
            Damaged(QStringLiteral("число %1 (%2) в позиции %3 больше допустимого %4")
                        .arg(QString::fromUtf8(aWhat))
                        .arg(result)
                        .arg(at)
                        .arg(aLimit));
        return result;
    }

    // N + 1 entries of at least aMinBytes each must fit in the bytes left.
    void entriesFit(int aLast, qsizetype aMinBytes)
    {
        // Checked before any entry is created, so a false count fails early. The index is widened
        // before 1 is added, which keeps the product out of int: index 9 with 55 bytes each needs
        // 550.
        if (aLast >= 0 && (qsizetype(aLast) + 1) * aMinBytes > m_reader.Left())
            Damaged(QStringLiteral("%1 записей конструкций в позиции %2 не умещаются в оставшихся байтах")
                        .arg(aLast + 1)
                        .arg(m_reader.Pos()));
    }

    // Takes ownership and hands it to the project's catalogue. All three catalogue forms come
    // through here, so each construction is counted.
    void add(std::unique_ptr<TOgragKonstr> aKonstr)
    {
        m_counts.Construction();
        m_project.AllOgragKonstr()->AddOgr(std::move(aKonstr));
    }

    void readCatalogueShort()
    {
        TByteReader& r = m_reader;
        const int last = highestIndex(true, "конструкций", kMaxCatalogueIndex);
        // An entry is 5 skipped bytes, 40 for the name and 5 for each of the two numbers kept as
        // text, length bytes included.
        entriesFit(last, 55);
        for (int i = 0; i <= last; ++i) {
            r.Skip(5);
            auto konstr = std::make_unique<TOgragKonstr>();
            konstr->Name = TrimText(r.ShortString(39));
            konstr->SetRo(LegacyReal(TrimText(r.ShortString(4)), 0));
            konstr->Ru = LegacyReal(TrimText(r.ShortString(4)), 0);
            // The number is the entry's place in the catalogue, which is what an enclosure's byte
            // less 1 refers to.
            konstr->nOgr = i;
            add(std::move(konstr));
        }
    }

    // The long form (with lengths and heights, added after its layers) or the third
    // (added before them).
    void readCatalogue(bool aLong)
    {
        TByteReader& r = m_reader;
        // Only the third form insists on a number here; in the long form other text reads as 0,
        // which still means one entry.
        const int last = highestIndex(!aLong, "конструкций", kMaxCatalogueIndex);
        // 280 is 256 for the name, 4 and 4 for the singles and 16 skipped; the long form adds two
        // doubles. The last 5 hold the layer index. Layers are not included, so this is only a
        // lower bound.
        entriesFit(last, (aLong ? 296 : 280) + 5);
        for (int i = 0; i <= last; ++i) {
            auto made = std::make_unique<TOgragKonstr>();
            made->nOgr = i;
            made->Name = r.ShortString(255);
            made->SetRo(r.Single());
            made->Ru = r.Single();
            r.Skip(16);
            if (aLong) {
                made->Dlina = r.Double();
                made->Visota = r.Double();
            }
            // Kept because add() may move the owner away before the layers are read; the
            // construction itself stays in place and is filled through this pointer.
            TOgragKonstr* konstr = made.get();
            if (!aLong)
                add(std::move(made));

            const int lastLayer = highestIndex(false, "слоёв", kMaxLayerIndex);
            // Unlike in a catalogue, index 0 means no rows at all, not one; index 1 means two
            // rows.
            if (lastLayer > 0) {
                for (int l = 0; l <= lastLayer; ++l) {
                    const QString name = r.ShortString(255);
                    const float conductivity = r.Single();
                    const float thickness = r.Single();
                    // Tested after all three fields are read, so a row left out still moves the
                    // reader past its 264 bytes.
                    if (IsCoefficientRow(name))
                        continue;
                    TLayer* layer = konstr->FLayers()->Add(name, conductivity, thickness);
                    layer->ПредыдушТолщина = 0;
                }
            }
            if (aLong)
                add(std::move(made));
        }
    }

    void readBuilding()
    {
        TByteReader& r = m_reader;
        TFullKlimData& climate = *m_project.FullKlimData();
        climate.НаселенныйПункт = QStringLiteral("Не определенно");
        r.Skip(1);
        const std::uint8_t terrain = r.U8();
        // Values 0 to 3 are kept; a larger byte becomes 0.
        m_project.SetTipMestnBtn(terrain > 3 ? 0 : terrain);
        climate.БарометрическоеДавление = truncated(r.Real48(), "барометрическое давление");
        m_project.SetВысотаЗданияСтроительная(r.Real48());
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092
            = truncated(r.Real48(), "температура наиболее холодной пятидневки");
        climate.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = static_cast<float>(r.Real48());
        r.Skip(6 + 6);
        m_project.ОтметкаПола1этажа = r.Real48();
        m_project.ТиповойПроект = OddDigit(r.U8());
        r.Skip(1 + 1);
        m_project.ВысотаДоВытяжнойШахтыМаксимальная = r.Real48();
        r.Skip(1 + 1);
        const double area = r.Real48();
        // Zero, a negative number and NaN all fail the test and give 10.
        m_project.S_1m_pola = area > 0 ? area : 10;
        r.Skip(6);
        // The climate block is optional: a file may end with the building's own values.
        if (!r.AtEnd()) {
            ReadClimateBlock(r, climate);
            if (climate.НаселенныйПункт.isEmpty())
                climate.НаселенныйПункт = QStringLiteral("Неизвестно");
        }
        // Asked again, since the block may have ended the file and there would be nothing to skip.
        if (!r.AtEnd())
            r.Skip(4);
    }

    TByteReader m_reader;
    TZorvan_Obj& m_project;
    TImportCounts m_counts;
    TKomnata m_room;
    // These three are null until the first record of their kind succeeds; a record that finds its
    // parent null is read and dropped.
    TEtaj* m_floor = nullptr;
    TPomeshenie* m_current = nullptr;
    TOgragdenie* m_enclosure = nullptr;
};

} // namespace

bool ReadZorvan32(QByteArrayView aBytes, TZorvan_Obj& aProject, IZorvanAddToProtocol*)
{
    // A header that is not accepted and a file without a building record both end here; in the
    // second case the project may already hold floors, rooms and constructions.
    if (!TZorvan32Import(aBytes, aProject).Run())
        NoBuildingRecord();
    return true;
}

} // namespace zorvan::storage::legacy
