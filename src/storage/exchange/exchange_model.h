#pragma once
// The exchange file "teploobmen": a building's geometry as a drawing program hands it over.
// Floors hold rooms, rooms hold walls (straight segments or circular arcs in the plane with
// a height) and floor zones, walls hold their openings and layers. Lengths are millimetres,
// areas square millimetres.
//
// TTeploobmen reads such a file into this small model of its own and works out, for every
// wall, which rooms of the same floor lie on its other side and over what area; the
// project import (exchange_import.h) turns the model into a project. The model writes
// itself back in the same format.
//
// Reading is bounded: the document size, and the numbers of floors, rooms and walls with
// their openings, layers and zones, are capped far beyond any real building. A damaged
// file raises zorvan::Exception with a Russian message naming the element and attribute;
// the model then holds what was read so far, so read into a model of its own.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "climate/climate_record.h"
#include "geometry/geometry_types.h"

class TObmFloor;
class TObmRoom;
class TObmWall;

// The eight directions, numbered 0 to 7 as the file numbers them. A file may carry any
// other number: it is kept as read, and OrientationName gives it no name.
enum class TOrientation : int { С, СВ, В, ЮВ, Ю, ЮЗ, З, СЗ };

// "С", "СВ", "В", "ЮВ", "Ю", "ЮЗ", "З", "СЗ"; empty outside 0..7.
QString OrientationName(TOrientation aOrientation);
bool IsKnownOrientation(TOrientation aOrientation);

struct TRoomInfo {
    QString Name = QStringLiteral(" ");
    int Temperature = 0;
    double Inflow = 0;
    double Outflow = 0;
    QString N = QStringLiteral(" ");
    QString TipNameRoom = QStringLiteral(" ");
    double Pint = 0;
    double ObemNeKomp = 0;

    // Each attribute that is present; a null node reads nothing.
    void LoadFromXML(const pugi::xml_node& aNode);
    void SaveToXML(pugi::xml_node& aNode) const;
    bool operator==(const TRoomInfo&) const = default;
};

// What a wall or an opening is made of: a construction name, its resistances and sizes.
class TRoomElementInfo {
public:
    virtual ~TRoomElementInfo() = default;

    QString Name;
    double Ru = 0;
    double Ro = 0;
    int Height = 0; // mm
    int Width = 0; // mm
    QString Koment;

    virtual void Assign(const TRoomElementInfo& aSource);
    // Each attribute that is present; a null node reads nothing.
    virtual void LoadFromXML(const pugi::xml_node& aNode);
    virtual void SaveToXML(pugi::xml_node& aNode) const;
};

struct TWallCoat {
    QString Name;
    int Thickness = 0; // mm
    double Lamda = 0;
    bool operator==(const TWallCoat&) const = default;
};
using TWallCoatList = std::vector<TWallCoat>;

class TWallInfo : public TRoomElementInfo {
public:
    TWallCoatList Coats;

    // Also replaces the coats by copies of aSource's when it is a TWallInfo.
    void Assign(const TRoomElementInfo& aSource) override;
    void LoadFromXML(const pugi::xml_node& aNode) override;
    void SaveToXML(pugi::xml_node& aNode) const override;
};

class TObmBuilding {
public:
    QString name;
    TOrientation Orientation = TOrientation::С;
    int Ground = 0; // mm
    TFullKlimData FullKlimData;
    int TipMestn = 0;
    int HeatFlow = 0;
    quint8 GostCountry = 0;
    bool Model = false;
};

class TObmZone {
public:
    TObmRoom* Room = nullptr; // not owned
    double Area = 0;
    int Number = 0;
};

class TObmLayer {
public:
    int Thinkness = 0;
    bool IsAir = false;
    double Conductivity = 0;
    TObmWall* Wall = nullptr; // not owned
    QString name;
};

class TObmApperture {
public:
    double Area = 0; // mm²
    TObmWall* Wall = nullptr; // not owned
    TRoomElementInfo Data;
};

class TObmWall {
public:
    std::vector<std::unique_ptr<TObmApperture>> Appertures;
    std::vector<std::unique_ptr<TObmLayer>> Layers;
    bool IsCeiling = false;
    bool IsRoof = false;
    TObmRoom* Room1 = nullptr; // the room that owns the wall
    TgPoint Point1 {0, 0, 0};
    TgPoint Point2 {0, 0, 0};
    TgPoint Center {0, 0, 0};
    bool Arc = false; // a circular arc from Point1 to Point2 about Center
    // The rooms on the wall's other side (not owned) and the shared area with each, mm².
    std::vector<TObmRoom*> Rooms;
    std::vector<double> RoomAreas;
    int Height = 0; // mm
    TWallInfo WallInfo;
    TOrientation Orientation = TOrientation::С;

    TObmApperture* AddApperture(std::unique_ptr<TObmApperture> aApperture);
    int AddLayer(std::unique_ptr<TObmLayer> aLayer);
    int AppertureCount() const { return static_cast<int>(Appertures.size()); }
    TObmApperture* GetAppertures(int aIndex) const { return Appertures.at(size_t(aIndex)).get(); }
    int LayerCount() const { return static_cast<int>(Layers.size()); }
    TObmLayer* GetLayers(int aIndex) const { return Layers.at(size_t(aIndex)).get(); }

    // Adds aArea to aRoom's shared area, appending the room when it is new; its index.
    int AddAdjRoom(TObmRoom* aRoom, double aArea);
    int RoomCount() const { return static_cast<int>(Rooms.size()); }
    TObmRoom* GetRoom(int aIndex) const { return Rooms.at(size_t(aIndex)); }
    double GetRoomArea(int aIndex) const { return RoomAreas.at(size_t(aIndex)); }

    // The distance between the ends times the height; without the openings' areas when
    // aWithAppertures is false.
    double GetArea(bool aWithAppertures) const;
};

class TObmRoom {
public:
    std::vector<std::unique_ptr<TObmWall>> Walls;
    std::vector<std::unique_ptr<TObmZone>> Zones;
    TObmFloor* Floor = nullptr; // not owned
    double Area = 0; // mm²
    TRoomInfo RoomInfo;

    int AddWall(std::unique_ptr<TObmWall> aWall);
    int AddZone(std::unique_ptr<TObmZone> aZone);
    int WallCount() const { return static_cast<int>(Walls.size()); }
    TObmWall* GetWalls(int aIndex) const { return Walls.at(size_t(aIndex)).get(); }
    int ZoneCount() const { return static_cast<int>(Zones.size()); }
    TObmZone* GetZones(int aIndex) const { return Zones.at(size_t(aIndex)).get(); }
};

class TObmFloor {
public:
    std::vector<std::unique_ptr<TObmRoom>> Rooms;
    QString name;
    int Bottom = 0; // mm
    int Top = 0; // mm
    QString N;
    QString Komentar;

    int AddRoom(std::unique_ptr<TObmRoom> aRoom);
    int RoomCount() const { return static_cast<int>(Rooms.size()); }
    TObmRoom* GetRooms(int aIndex) const { return Rooms.at(size_t(aIndex)).get(); }
};

class TTeploobmen {
public:
    // Bounds of a file: far beyond any real building, far below harm.
    static constexpr qint64 kMaxFileSize = qint64(256) * 1024 * 1024;
    // Every element of the document, counted on its bytes before parsing.
    static constexpr qint64 kMaxElements = 4000000;
    static constexpr int kMaxFloors = 10000;
    static constexpr int kMaxRooms = 200000;
    // Walls and openings together, as the enclosures of a project; layers, coats and
    // zones each have the same bound.
    static constexpr int kMaxEnclosures = 2000000;
    // Walls of two rooms are neighbours only over a common stretch longer than this (mm):
    // walls drawn on their axes touch end to end at every corner, and such a touch is no
    // shared wall.
    static constexpr double kMinSharedLength = 10;

    std::vector<std::unique_ptr<TObmFloor>> Floors;
    TObmBuilding Building;

    int AddFloor(std::unique_ptr<TObmFloor> aFloor);
    int FloorCount() const { return static_cast<int>(Floors.size()); }
    TObmFloor* GetFloors(int aIndex) const { return Floors.at(size_t(aIndex)).get(); }

    // Reads the file (or its bytes) into the model and computes the wall adjacency.
    void LoadFromFile(const QString& aFileName);
    void LoadFromBytes(const QByteArray& aBytes);
    // Writes the model in the exchange format; a failed write leaves the old file as it was.
    void SaveToFile(const QString& aFileName) const;
    QByteArray SaveToBytes() const;

    // The adjacency of every wall that is neither a ceiling nor a roof, floor by floor:
    // each wall records the rooms of other walls of its floor that share a stretch of it
    // longer than kMinSharedLength, with that length times its height. A wall whose ends
    // or centre are not finite numbers takes part in none. Raises zorvan::Exception, naming
    // the floor, when the walls lie over one another more densely than in any building:
    // the search would cost the square of the file.
    void CalculateWalls();

private:
    void loadDocument(const pugi::xml_document& aDocument);
};
