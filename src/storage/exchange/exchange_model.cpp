/*
 * Reads a teploobmen XML file into a tree of floors, rooms, walls and openings, writes that tree
 * back, and works out which rooms lie behind each wall. Loading runs in a fixed order: size and
 * element limits, parsing, the building attributes with the climate, the floors, and last the
 * neighbour search, which needs the walls in place. Parents own their children, and adding a child
 * to a wall, room or floor sets its pointer back to that parent. Counters and a search budget
 * shared across the file refuse input of absurd size. Neighbours are not written out, so each load
 * finds them again.
 */
#include "storage/exchange/exchange_model.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "geometry/box_index.h"
#include "geometry/shapes.h"
#include "platform/atomic_save.h"
#include "platform/errors.h"
#include "platform/file_read.h"
#include "platform/text_rules.h"
#include "platform/xml.h"

namespace {

using zorvan::xml::ReadResult;

// Indexed by the direction number of the file, clockwise from north: 0 is С, 2 is В, 7 is СЗ.
// IsKnownOrientation must accept exactly the indexes of this table.
const char* const kOrientationNames[] = {"С", "СВ", "В", "ЮВ", "Ю", "ЮЗ", "З", "СЗ"};

const QString kRedo = QStringLiteral("Сохраните файл обмена в программе, где он создан, и откройте его снова.");

QString nameOf(const pugi::xml_node& aNode)
{
    return QString::fromUtf8(aNode.name());
}

[[noreturn]] void damaged(const QString& aWhat)
{
    throw zorvan::Exception(QStringLiteral("файл обмена повреждён: %1. %2").arg(aWhat, kRedo));
}

// "-NaN" with blanks around, in any case.
bool isMinusNan(const pugi::xml_attribute& aAttribute)
{
    return zorvan::TrimText(QString::fromUtf8(aAttribute.value())).compare(QLatin1String("-NAN"), Qt::CaseInsensitive)
        == 0;
}

// An attribute converted to V; a text that is no V names the element and attribute.
template <zorvan::xml::ReadableAttribute V> ReadResult<V> read(const pugi::xml_node& aNode, const char* aName)
{
    // The XML layer reads "-NaN" as 0, which would pass a missing value for a measured
    // one; here it stays no number, so the import reports it with the other ones.
    if constexpr (std::is_floating_point_v<V>) {
        if (isMinusNan(aNode.attribute(aName)))
            return std::numeric_limits<double>::quiet_NaN();
    }
    try {
        return zorvan::xml::ReadAttribute<V>(aNode, aName);
    } catch (const zorvan::xml::ConversionError& error) {
        damaged(QStringLiteral("атрибут «%1» элемента «%2» неверен (%3)")
                    .arg(QString::fromUtf8(aName), nameOf(aNode), error.message()));
    }
}

// Asks for presence, not for content: an attribute that is there but empty goes on to read, where
// the XML layer judges it.
template <zorvan::xml::ReadableAttribute V> ReadResult<V> required(const pugi::xml_node& aNode, const char* aName)
{
    if (!aNode.attribute(aName))
        damaged(QStringLiteral("у элемента «%1» нет атрибута «%2»").arg(nameOf(aNode), QString::fromUtf8(aName)));
    return read<V>(aNode, aName);
}

// An absent attribute leaves the target's default untouched, while one that is present but
// malformed still refuses the whole file. The cast covers targets whose type differs from V.
template <zorvan::xml::ReadableAttribute V, class T>
void optional(const pugi::xml_node& aNode, const char* aName, T& aTarget)
{
    if (aNode.attribute(aName))
        aTarget = static_cast<T>(read<V>(aNode, aName));
}

// The element children of a node in document order; text and comments are skipped.
template <class Visit> void forEachElement(const pugi::xml_node& aNode, Visit&& aVisit)
{
    for (pugi::xml_node child = aNode.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            aVisit(child);
}

// Counts what a file holds against the bounds of TTeploobmen.
class TCounter {
public:
    TCounter(int aLimit, const char* aWhat)
        : m_limit(aLimit)
        , m_what(aWhat)
    {
    }
    void add(qsizetype aCount = 1)
    {
        // Compared after adding, so the limit itself is allowed: with a limit of 3 the third item
        // passes and the fourth throws.
        m_count += aCount;
        if (m_count > m_limit) {
            throw zorvan::Exception(QStringLiteral("в файле обмена больше %1 %2: такой файл повреждён. %3")
                                        .arg(m_limit)
                                        .arg(QString::fromUtf8(m_what), kRedo));
        }
    }

private:
    qint64 m_count = 0;
    int m_limit;
    const char* m_what;
};

// Each element child of aList, counted against aBound before aRead reads it.
template <class Read> void readItems(const pugi::xml_node& aList, TCounter& aBound, Read&& aRead)
{
    // Item names are not checked: any element inside the list counts as an item. Counting first
    // means a file over its bound stops before the next object is built.
    forEachElement(aList, [&](const pugi::xml_node& aItem) {
        aBound.add();
        aRead(aItem);
    });
}

// loadDocument makes one set per load and hands it down by reference, so the bounds are totals for
// the file, not for a room or wall. Walls and openings share the enclosures counter: 10 walls with
// 3 openings each use up 40.
struct TReadBounds {
    TCounter floors {TTeploobmen::kMaxFloors, "этажей"};
    TCounter rooms {TTeploobmen::kMaxRooms, "помещений"};
    TCounter enclosures {TTeploobmen::kMaxEnclosures, "стен и проёмов"};
    TCounter layers {TTeploobmen::kMaxEnclosures, "слоёв стен"};
    TCounter coats {TTeploobmen::kMaxEnclosures, "слоёв конструкций"};
    TCounter zones {TTeploobmen::kMaxEnclosures, "зон пола"};
};

// Reals are written in their shortest exact form, so a file written and read back
// gives the same numbers; "." is the decimal separator.
void setReal(pugi::xml_node& aNode, const char* aName, double aValue)
{
    if (!std::isfinite(aValue)) {
        zorvan::xml::SetAttribute(aNode, aName, aValue);
        return;
    }
    char text[64];
    // Without a precision to_chars gives the shortest text that reads back to the same double, 0.1
    // as 0.1. That is at most 24 characters, so the buffer suffices; one byte is held back because
    // to_chars writes no terminator.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text - 1, aValue);
    *end.ptr = '\0';
    aNode.append_attribute(aName).set_value(text);
}

void setText(pugi::xml_node& aNode, const char* aName, const QString& aValue)
{
    zorvan::xml::SetAttribute(aNode, aName, aValue);
}

void setInt(pugi::xml_node& aNode, const char* aName, int aValue)
{
    zorvan::xml::SetAttribute(aNode, aName, aValue);
}

void setBool(pugi::xml_node& aNode, const char* aName, bool aValue)
{
    zorvan::xml::SetAttribute(aNode, aName, aValue);
}

TgPoint point(double aX, double aY)
{
    return TgPoint {aX, aY, 0};
}

bool isFinite(const TgPoint& aPoint)
{
    return std::isfinite(aPoint.X0) && std::isfinite(aPoint.Y0);
}

// ---- Reading ------------------------------------------------------------------------

void readApperture(const pugi::xml_node& aNode, TObmWall& aWall)
{
    // Openings keep all their data as attributes of one element, each of them required, and spell
    // Name with a capital. TRoomElementInfo::LoadFromXML expects name and treats its attributes as
    // optional, so it cannot stand in here.
    auto apperture = std::make_unique<TObmApperture>();
    apperture->Area = required<double>(aNode, "area");
    TRoomElementInfo& data = apperture->Data;
    data.Name = required<QString>(aNode, "Name");
    data.Ro = required<double>(aNode, "Ro");
    data.Ru = required<double>(aNode, "Ru");
    data.Height = required<qint32>(aNode, "Height");
    data.Width = required<qint32>(aNode, "Width");
    data.Koment = required<QString>(aNode, "Koment");
    aWall.AddApperture(std::move(apperture));
}

void readLayer(const pugi::xml_node& aNode, TObmWall& aWall)
{
    auto layer = std::make_unique<TObmLayer>();
    layer->Thinkness = required<qint32>(aNode, "think");
    layer->IsAir = required<bool>(aNode, "air");
    layer->Conductivity = required<double>(aNode, "conduct");
    layer->name = required<QString>(aNode, "name");
    aWall.AddLayer(std::move(layer));
}

void readWall(const pugi::xml_node& aNode, TObmRoom& aRoom, TReadBounds& aBounds)
{
    auto wall = std::make_unique<TObmWall>();
    // A wall without this child gets a null node, on which LoadFromXML does nothing, so the record
    // keeps its defaults.
    wall->WallInfo.LoadFromXML(aNode.child("WallInfo"));
    // LoadFromXML has already capped the coats of this single wall with its own counter; here they
    // are added to the total for the file.
    aBounds.coats.add(static_cast<qsizetype>(wall->WallInfo.Coats.size()));
    wall->IsCeiling = required<bool>(aNode, "ceiling");
    wall->IsRoof = required<bool>(aNode, "roof");
    const double x1 = required<double>(aNode, "x1");
    const double y1 = required<double>(aNode, "y1");
    const double x2 = required<double>(aNode, "x2");
    const double y2 = required<double>(aNode, "y2");
    const double cx = required<double>(aNode, "cx");
    const double cy = required<double>(aNode, "cy");
    wall->Point1 = point(x1, y1);
    wall->Point2 = point(x2, y2);
    wall->Center = point(cx, cy);
    wall->Arc = required<bool>(aNode, "arc");
    wall->Height = required<qint32>(aNode, "h");
    // A wall without a direction faces north, the first of the eight.
    int orientation = 0;
    optional<qint32>(aNode, "orientation", orientation);
    // The number is not judged here. A value outside the eight stays in the model, and
    // IsKnownOrientation rejects it where the direction is used.
    wall->Orientation = static_cast<TOrientation>(orientation);

    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // reference stays good while the lists below are read into it.
    TObmWall& added = *wall;
    aRoom.AddWall(std::move(wall));
    // The lists may stand in any order and may be absent; other elements, WallInfo among them, are
    // passed over.
    forEachElement(aNode, [&](const pugi::xml_node& aList) {
        if (std::strcmp(aList.name(), "appertures") == 0)
            readItems(aList, aBounds.enclosures, [&](const pugi::xml_node& aItem) { readApperture(aItem, added); });
        else if (std::strcmp(aList.name(), "layers") == 0)
            readItems(aList, aBounds.layers, [&](const pugi::xml_node& aItem) { readLayer(aItem, added); });
    });
}

void readZone(const pugi::xml_node& aNode, TObmRoom& aRoom)
{
    auto zone = std::make_unique<TObmZone>();
    zone->Area = required<double>(aNode, "area");
    zone->Number = required<qint32>(aNode, "num");
    aRoom.AddZone(std::move(zone));
}

void readRoom(const pugi::xml_node& aNode, TObmFloor& aFloor, TReadBounds& aBounds)
{
    auto room = std::make_unique<TObmRoom>();
    room->Area = required<double>(aNode, "area");
    room->RoomInfo.LoadFromXML(aNode.child("RoomInfo"));
    TObmRoom& added = *room;
    aFloor.AddRoom(std::move(room));
    forEachElement(aNode, [&](const pugi::xml_node& aList) {
        if (std::strcmp(aList.name(), "walls") == 0)
            readItems(aList, aBounds.enclosures, [&](const pugi::xml_node& aItem) { readWall(aItem, added, aBounds); });
        else if (std::strcmp(aList.name(), "zones") == 0)
            readItems(aList, aBounds.zones, [&](const pugi::xml_node& aItem) { readZone(aItem, added); });
    });
}

std::unique_ptr<TObmFloor> readFloor(const pugi::xml_node& aNode, TReadBounds& aBounds)
{
    auto floor = std::make_unique<TObmFloor>();
    floor->name = required<QString>(aNode, "name");
    floor->Top = required<qint32>(aNode, "top");
    floor->Bottom = required<qint32>(aNode, "bottom");
    optional<QString>(aNode, "N", floor->N);
    optional<QString>(aNode, "Komentar", floor->Komentar);
    // A floor without a rooms list is valid and stays empty, because a null node has no children
    // to visit.
    readItems(
        aNode.child("rooms"), aBounds.rooms, [&](const pugi::xml_node& aItem) { readRoom(aItem, *floor, aBounds); });
    return floor;
}

// ---- Writing ------------------------------------------------------------------------

void writeWall(pugi::xml_node& aList, const TObmWall& aWall)
{
    // The attribute names have to match those readWall asks for; leaving out a required one makes
    // the file unreadable here. Rooms and RoomAreas are not written, since CalculateWalls derives
    // them after loading.
    pugi::xml_node node = aList.append_child("wall");
    pugi::xml_node info = node.append_child("WallInfo");
    aWall.WallInfo.SaveToXML(info);
    setBool(node, "ceiling", aWall.IsCeiling);
    setBool(node, "roof", aWall.IsRoof);
    setReal(node, "x1", aWall.Point1.X0);
    setReal(node, "y1", aWall.Point1.Y0);
    setReal(node, "x2", aWall.Point2.X0);
    setReal(node, "y2", aWall.Point2.Y0);
    setBool(node, "arc", aWall.Arc);
    setReal(node, "cx", aWall.Center.X0);
    setReal(node, "cy", aWall.Center.Y0);
    setInt(node, "h", aWall.Height);
    setInt(node, "orientation", static_cast<int>(aWall.Orientation));
    pugi::xml_node appertures = node.append_child("appertures");
    for (const auto& apperture : aWall.Appertures) {
        pugi::xml_node item = appertures.append_child("apperture");
        setReal(item, "area", apperture->Area);
        setText(item, "Name", apperture->Data.Name);
        setReal(item, "Ro", apperture->Data.Ro);
        setReal(item, "Ru", apperture->Data.Ru);
        setInt(item, "Height", apperture->Data.Height);
        setInt(item, "Width", apperture->Data.Width);
        setText(item, "Koment", apperture->Data.Koment);
    }
    pugi::xml_node layers = node.append_child("layers");
    for (const auto& layer : aWall.Layers) {
        pugi::xml_node item = layers.append_child("layer");
        setInt(item, "think", layer->Thinkness);
        setBool(item, "air", layer->IsAir);
        setReal(item, "conduct", layer->Conductivity);
        setText(item, "name", layer->name);
    }
}

void writeRoom(pugi::xml_node& aList, const TObmRoom& aRoom)
{
    pugi::xml_node node = aList.append_child("room");
    setReal(node, "area", aRoom.Area);
    pugi::xml_node info = node.append_child("RoomInfo");
    aRoom.RoomInfo.SaveToXML(info);
    pugi::xml_node walls = node.append_child("walls");
    for (const auto& wall : aRoom.Walls)
        writeWall(walls, *wall);
    pugi::xml_node zones = node.append_child("zones");
    for (const auto& zone : aRoom.Zones) {
        pugi::xml_node item = zones.append_child("zone");
        setReal(item, "area", zone->Area);
        setInt(item, "num", zone->Number);
    }
}

// A wall of the adjacency: its shape and the box that decides which walls can touch it.
struct TPlacedWall {
    // Not owned; the wall belongs to its room, and the search writes its neighbours through this
    // pointer.
    TObmWall* wall;
    IgShapePtr shape;
    TgRect box;
};

IgShapePtr shapeOf(const TObmWall& aWall)
{
    // A null shape keeps the wall out of the search altogether: it finds no neighbours and is no
    // neighbour to others. A bad centre matters for arcs alone.
    if (!isFinite(aWall.Point1) || !isFinite(aWall.Point2) || (aWall.Arc && !isFinite(aWall.Center)))
        return nullptr;
    try {
        if (aWall.Arc)
            return std::make_shared<TgArc>(aWall.Point1, aWall.Point2, aWall.Center);
        return std::make_shared<TgLine>(aWall.Point1, aWall.Point2);
    } catch (const EGeometryError&) {
        return nullptr;
    }
}

// The length of the stretch two shapes share; 0 when they share none.
double sharedLength(const IgShapePtr& aOther, const IgShapePtr& aWall)
{
    try {
        const IgShapePtr common = aOther->GetCommonPart(aWall);
        if (!common)
            return 0;
        const double length = common->Length();
        // A length that is no number counts as no contact, as does a geometry error below, so one
        // odd pair neither stops the load nor puts NaN into an area.
        return std::isfinite(length) ? length : 0;
    } catch (const EGeometryError&) {
        return 0;
    }
}

// What the neighbour search of one file may do: the boxes it compares and the pairs of
// walls whose common part it computes. A drawn building asks a few of each per wall (the
// walls it meets at its ends and the one behind it); rooms drawn over one another ask
// for every pair of their walls, which grows with the square of the file. Beyond these
// the file is refused before the search costs minutes and gigabytes.
struct TAdjacencyBudget {
    // The larger of a fixed minimum and an amount per wall. For 10000 walls the minimums hold,
    // 32000000 comparisons and 1000000 pairs; for 40000 walls the products do, 40960000 and
    // 1280000. Both change over at 31250 walls.
    explicit TAdjacencyBudget(qint64 aWalls)
        : comparisons(std::max<qint64>(kMinComparisons, kComparisonsPerWall * aWalls))
        , pairs(std::max<qint64>(kMinPairs, kPairsPerWall * aWalls))
        , walls(aWalls)
    {
    }
    static constexpr qint64 kComparisonsPerWall = 1024;
    static constexpr qint64 kMinComparisons = 32000000;
    static constexpr qint64 kPairsPerWall = 32;
    static constexpr qint64 kMinPairs = 1000000;
    // What is left, not what was used: calculateFloor subtracts from both, and one budget serves
    // all floors in turn.
    qint64 comparisons;
    qint64 pairs;
    qint64 walls;
};

void calculateFloor(const TObmFloor& aFloor, TAdjacencyBudget& aBudget)
{
    std::vector<TPlacedWall> placed;
    for (const auto& room : aFloor.Rooms) {
        for (const auto& wall : room->Walls) {
            // Ceilings and roofs are left out on both sides, so they get no neighbours here and
            // the import treats them as external.
            if (wall->IsCeiling || wall->IsRoof)
                continue;
            if (IgShapePtr shape = shapeOf(*wall))
                placed.push_back({wall.get(), shape, shape->BoundRect()});
        }
    }

    // Shapes whose boxes lie further apart than two point tolerances share nothing, so
    // each wall is compared only with the walls in its box's reach, found through a grid
    // over the boxes. The walls found are taken in file order: the first neighbour of a
    // wall decides the temperature behind it.
    constexpr double kReach = 21;
    std::vector<TgRect> boxes;
    boxes.reserve(placed.size());
    for (const TPlacedWall& item : placed)
        boxes.push_back(item.box);
    // The boxes are in the order of placed, so a number from the index is valid for both.
    const TgBoxIndex index(std::move(boxes), kReach);

    const qint64 allowedPairs = aBudget.pairs;
    const auto refuse = [&] {
        const QString floor = aFloor.name.trimmed().isEmpty() ? aFloor.N : aFloor.name;
        const QLocale russian(QLocale::Russian);
        damaged(QStringLiteral("на этаже «%1» стены помещений лежат одна на другой гуще, чем в любом здании (на %2 "
                               "стен файла больше %3 пар стен, которые надо сравнить): помещения начерчены поверх "
                               "друг друга")
                    .arg(floor, russian.toString(aBudget.walls), russian.toString(allowedPairs)));
    };
    std::vector<size_t> near;
    for (size_t w = 0; w < placed.size(); ++w) {
        const TPlacedWall& self = placed[w];
        aBudget.comparisons -= static_cast<qint64>(index.Near(w, near));
        // Walls of the same room never count as neighbours. This also removes the wall itself
        // should the index report it.
        std::erase_if(near, [&](size_t v) { return placed[v].wall->Room1 == self.wall->Room1; });
        // Charged before a common part is computed, so an overlapping drawing is refused before
        // the costly step. Each wall searches for itself, so two walls in reach of each other are
        // charged from both sides.
        aBudget.pairs -= static_cast<qint64>(near.size());
        // Boxes that share a wall's cells without lying in its reach cost comparisons
        // but make no pairs: they are bounded too.
        if (aBudget.pairs < 0 || aBudget.comparisons < 0)
            refuse();
        // The walls of one room lie side by side in file order, so a room met again is
        // the last one added: its area grows without a search of the list. A wall that
        // had neighbours before this search adds them as AddAdjRoom does.
        const bool fresh = self.wall->Rooms.empty();
        for (const size_t v : near) {
            const double length = sharedLength(placed[v].shape, self.shape);
            if (!(length > TTeploobmen::kMinSharedLength))
                continue;
            TObmRoom* const room = placed[v].wall->Room1;
            // The area uses this wall's height, not the neighbour's: 4000 shared at a height of
            // 3000 gives 12000000 square millimetres.
            const double area = length * self.wall->Height;
            if (!fresh) {
                self.wall->AddAdjRoom(room, area);
            } else if (!self.wall->Rooms.empty() && self.wall->Rooms.back() == room) {
                // Two walls of one room behind this wall, sharing 2000 and 1000 at height 3000,
                // give a single entry of 9000000. Rooms and RoomAreas must keep equal length and
                // order.
                self.wall->RoomAreas.back() += area;
            } else {
                self.wall->Rooms.push_back(room);
                self.wall->RoomAreas.push_back(area);
            }
        }
    }
}

} // namespace

// ---- Orientation and records ----------------------------------------------------------

bool IsKnownOrientation(TOrientation aOrientation)
{
    const int value = static_cast<int>(aOrientation);
    return value >= 0 && value < 8;
}

QString OrientationName(TOrientation aOrientation)
{
    if (!IsKnownOrientation(aOrientation))
        return {};
    return QString::fromUtf8(kOrientationNames[static_cast<int>(aOrientation)]);
}

void TRoomInfo::LoadFromXML(const pugi::xml_node& aNode)
{
    // A missing element is no error; the record keeps what it held. The same goes for each missing
    // attribute, so values from an earlier load would stay.
    if (!aNode)
        return;
    optional<QString>(aNode, "name", Name);
    optional<qint32>(aNode, "t", Temperature);
    optional<double>(aNode, "KPrit", Inflow);
    optional<double>(aNode, "KVit", Outflow);
    optional<double>(aNode, "Pint", Pint);
    optional<QString>(aNode, "TipName", TipNameRoom);
    optional<QString>(aNode, "N", N);
    optional<double>(aNode, "ObNeKomVozd", ObemNeKomp);
}

void TRoomInfo::SaveToXML(pugi::xml_node& aNode) const
{
    setText(aNode, "name", Name);
    setInt(aNode, "t", Temperature);
    setReal(aNode, "KPrit", Inflow);
    setReal(aNode, "KVit", Outflow);
    setReal(aNode, "Pint", Pint);
    setText(aNode, "TipName", TipNameRoom);
    setText(aNode, "N", N);
    setReal(aNode, "ObNeKomVozd", ObemNeKomp);
}

void TRoomElementInfo::Assign(const TRoomElementInfo& aSource)
{
    Name = aSource.Name;
    Ru = aSource.Ru;
    Ro = aSource.Ro;
    Height = aSource.Height;
    Width = aSource.Width;
    Koment = aSource.Koment;
}

void TRoomElementInfo::LoadFromXML(const pugi::xml_node& aNode)
{
    if (!aNode)
        return;
    optional<QString>(aNode, "name", Name);
    optional<double>(aNode, "Ru", Ru);
    optional<double>(aNode, "Ro", Ro);
    optional<qint32>(aNode, "Height", Height);
    optional<qint32>(aNode, "Width", Width);
    optional<QString>(aNode, "Koment", Koment);
}

void TRoomElementInfo::SaveToXML(pugi::xml_node& aNode) const
{
    setText(aNode, "name", Name);
    setReal(aNode, "Ru", Ru);
    setReal(aNode, "Ro", Ro);
    setInt(aNode, "Height", Height);
    setInt(aNode, "Width", Width);
    setText(aNode, "Koment", Koment);
}

void TWallInfo::Assign(const TRoomElementInfo& aSource)
{
    TRoomElementInfo::Assign(aSource);
    // A source without coats, a plain TRoomElementInfo, copies the common fields and leaves the
    // coats of this wall as they were.
    if (const auto* wallInfo = dynamic_cast<const TWallInfo*>(&aSource))
        Coats = wallInfo->Coats;
}

void TWallInfo::LoadFromXML(const pugi::xml_node& aNode)
{
    if (!aNode)
        return;
    TRoomElementInfo::LoadFromXML(aNode);
    // A counter local to this call, because the counters of the file are not at hand here;
    // readWall adds the result to them.
    TCounter bound(TTeploobmen::kMaxEnclosures, "слоёв конструкции");
    readItems(aNode.child("coats"), bound, [&](const pugi::xml_node& aItem) {
        TWallCoat coat;
        optional<QString>(aItem, "Name", coat.Name);
        optional<qint32>(aItem, "Thickness", coat.Thickness);
        optional<double>(aItem, "Lamda", coat.Lamda);
        // Appended to whatever the list holds, so the record should be fresh when it is loaded.
        Coats.push_back(coat);
    });
}

void TWallInfo::SaveToXML(pugi::xml_node& aNode) const
{
    TRoomElementInfo::SaveToXML(aNode);
    pugi::xml_node coats = aNode.append_child("coats");
    for (const TWallCoat& coat : Coats) {
        pugi::xml_node item = coats.append_child("Coat");
        setText(item, "Name", coat.Name);
        setInt(item, "Thickness", coat.Thickness);
        setReal(item, "Lamda", coat.Lamda);
    }
}

// ---- Lists ----------------------------------------------------------------------------

TObmApperture* TObmWall::AddApperture(std::unique_ptr<TObmApperture> aApperture)
{
    // The wall takes ownership. The returned pointer stays valid when the vector grows, since the
    // vector moves unique_ptrs and not the openings.
    aApperture->Wall = this;
    Appertures.push_back(std::move(aApperture));
    return Appertures.back().get();
}

int TObmWall::AddLayer(std::unique_ptr<TObmLayer> aLayer)
{
    aLayer->Wall = this;
    Layers.push_back(std::move(aLayer));
    return LayerCount() - 1;
}

int TObmWall::AddAdjRoom(TObmRoom* aRoom, double aArea)
{
    // A room already listed gets the area added to its entry; a new one is appended with its area
    // at the same index in RoomAreas. With 2000000 kept for a room, adding 3000000 leaves one
    // entry of 5000000. The index of the entry is returned.
    const auto found = std::find(Rooms.begin(), Rooms.end(), aRoom);
    if (found != Rooms.end()) {
        const auto index = static_cast<size_t>(found - Rooms.begin());
        RoomAreas[index] += aArea;
        return static_cast<int>(index);
    }
    Rooms.push_back(aRoom);
    RoomAreas.push_back(aArea);
    return RoomCount() - 1;
}

double TObmWall::GetArea(bool aWithAppertures) const
{
    // Straight distance between the ends times the height: ends 3000 and 4000 apart in X and Y are
    // 5000 apart, and at a height of 2800 that is 14000000. With aWithAppertures false the
    // openings are subtracted.
    double area = std::hypot(Point2.X0 - Point1.X0, Point2.Y0 - Point1.Y0) * Height;
    if (!aWithAppertures)
        for (const auto& apperture : Appertures)
            area -= apperture->Area;
    return area;
}

int TObmRoom::AddWall(std::unique_ptr<TObmWall> aWall)
{
    // calculateFloor tells a room's own walls from its neighbours by this pointer, so a wall has
    // to enter a room through here.
    aWall->Room1 = this;
    Walls.push_back(std::move(aWall));
    return WallCount() - 1;
}

int TObmRoom::AddZone(std::unique_ptr<TObmZone> aZone)
{
    aZone->Room = this;
    Zones.push_back(std::move(aZone));
    return ZoneCount() - 1;
}

int TObmFloor::AddRoom(std::unique_ptr<TObmRoom> aRoom)
{
    aRoom->Floor = this;
    Rooms.push_back(std::move(aRoom));
    return RoomCount() - 1;
}

int TTeploobmen::AddFloor(std::unique_ptr<TObmFloor> aFloor)
{
    Floors.push_back(std::move(aFloor));
    return FloorCount() - 1;
}

// ---- The file ---------------------------------------------------------------------------

void TTeploobmen::LoadFromFile(const QString& aFileName)
{
    const zorvan::FileRead read = zorvan::ReadRegularFile(aFileName, kMaxFileSize);
    if (read.failure == zorvan::FileReadFailure::TooLarge)
        throw zorvan::Exception(QStringLiteral("файл слишком велик для файла обмена."));
    if (!read.Ok())
        throw zorvan::Exception(QStringLiteral("не удалось прочитать файл обмена: %1.").arg(read.reason));
    LoadFromBytes(read.bytes);
}

void TTeploobmen::LoadFromBytes(const QByteArray& aBytes)
{
    // Repeated here because bytes can arrive without passing through LoadFromFile.
    if (aBytes.size() > kMaxFileSize)
        throw zorvan::Exception(QStringLiteral("файл слишком велик для файла обмена."));
    // A flood of elements is refused before it is parsed (end tags count "<" twice).
    if (zorvan::xml::MarkupOpenings(aBytes) > 2 * kMaxElements)
        throw zorvan::Exception(QStringLiteral("в файле обмена больше %1 элементов XML, чего не бывает в здании: файл "
                                               "повреждён или составлен не для этой программы. Выберите другой файл.")
                                    .arg(kMaxElements));
    // The XML layer reads no document type declaration and expands no entities of the file.
    pugi::xml_document document;
    try {
        zorvan::xml::LoadDocument(document, aBytes);
    } catch (const zorvan::xml::XmlError& error) {
        damaged(error.message());
    }
    // Fills the model in place, so an exception part way leaves it partly filled and the caller
    // should drop it. The neighbour search follows once all floors are there.
    loadDocument(document);
    CalculateWalls();
}

void TTeploobmen::loadDocument(const pugi::xml_document& aDocument)
{
    const pugi::xml_node root = aDocument.document_element();
    // An empty document gives a null node whose name is an empty string, so it ends in the same
    // refusal.
    if (std::strcmp(root.name(), "teploobmen") != 0)
        damaged(QStringLiteral("в нём нет элемента «teploobmen»"));

    Building.name = required<QString>(root, "name");
    Building.Ground = required<qint32>(root, "ground");
    Building.Orientation = static_cast<TOrientation>(required<qint32>(root, "orient"));
    try {
        // The climate is read from the root element itself; an error there is passed on as damage
        // to the file with its own reason inside.
        Building.FullKlimData.LoadFromXML(root);
    } catch (const zorvan::Exception& error) {
        damaged(QStringLiteral("климатические данные неверны (%1)").arg(error.message()));
    }
    optional<qint32>(root, "TipMestn", Building.TipMestn);
    optional<qint32>(root, "HeatFlow", Building.HeatFlow);
    // Read as 64 bits and cut to the low byte: 3 stays 3, 256 becomes 0 and -1 becomes 255.
    if (root.attribute("GostCountry"))
        Building.GostCountry = static_cast<quint8>(read<qint64>(root, "GostCountry") & 0xFF);
    // ModelProject wins when both attributes are there. SaveToBytes writes Model.
    if (root.attribute("ModelProject"))
        Building.Model = read<bool>(root, "ModelProject");
    else
        optional<bool>(root, "Model", Building.Model);

    // The floor list is found by its name, with or without "Infiltr" on the root: an
    // element before it is not taken for it, and a file without one holds no building.
    Floors.clear();
    // Created after Floors has been cleared, a fresh set for each load, so a second load neither
    // adds to old floors nor inherits counts.
    TReadBounds bounds;
    const pugi::xml_node list = root.child("floors");
    if (!list)
        damaged(QStringLiteral("в нём нет списка этажей (элемента «floors»)"));
    readItems(list, bounds.floors, [&](const pugi::xml_node& aItem) { AddFloor(readFloor(aItem, bounds)); });
}

QByteArray TTeploobmen::SaveToBytes() const
{
    pugi::xml_document document;
    zorvan::xml::AddDeclaration(document, "UTF-8");
    pugi::xml_node root = document.append_child("teploobmen");
    setText(root, "name", Building.name);
    setInt(root, "ground", Building.Ground);
    setInt(root, "orient", static_cast<int>(Building.Orientation));
    Building.FullKlimData.SaveToXML(root);
    setInt(root, "TipMestn", Building.TipMestn);
    setInt(root, "HeatFlow", Building.HeatFlow);
    setInt(root, "GostCountry", Building.GostCountry);
    setBool(root, "Model", Building.Model);
    // Written as false every time; loadDocument does not read it.
    setBool(root, "Infiltr", false);
    pugi::xml_node floors = root.append_child("floors");
    for (const auto& floor : Floors) {
        pugi::xml_node node = floors.append_child("floor");
        setText(node, "name", floor->name);
        setText(node, "N", floor->N);
        setText(node, "Komentar", floor->Komentar);
        setInt(node, "top", floor->Top);
        setInt(node, "bottom", floor->Bottom);
        pugi::xml_node rooms = node.append_child("rooms");
        for (const auto& room : floor->Rooms)
            writeRoom(rooms, *room);
    }
    return zorvan::xml::SaveDocument(document);
}

void TTeploobmen::SaveToFile(const QString& aFileName) const
{
    // The whole document is built in memory before the file is touched, so a failure while
    // building leaves the old file alone.
    const QByteArray bytes = SaveToBytes();
    try {
        zorvan::SaveFileAtomically(aFileName, bytes);
    } catch (const zorvan::SaveError& error) {
        throw zorvan::Exception(
            QStringLiteral("Не удалось сохранить файл обмена: %1.%2").arg(error.Reason(), error.KeptNote()));
    }
}

void TTeploobmen::CalculateWalls()
{
    qint64 walls = 0;
    for (const auto& floor : Floors)
        for (const auto& room : floor->Rooms)
            walls += room->WallCount();
    // Neighbours are sought within a floor, never across floors, but all floors draw on this one
    // budget. Run this once per loaded model: a second run would add the same areas again.
    TAdjacencyBudget budget(walls);
    for (const auto& floor : Floors)
        calculateFloor(*floor, budget);
}
