#pragma once
// What the fuzz targets of the older project formats share: the bytes go straight to one
// format's reader (format recognition would send most mutations elsewhere), which must
// read them or refuse them with EZorvanException, never crash, read past the end or run
// away; what it read is written as a current project file and read back with the same
// building.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdlib>

#include "model/constructions.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/registry.h"
#include "storage/legacy/legacy_readers.h"
#include "storage/project_storage.h"

namespace zorvan::fuzz {

using TLegacyReader = bool (*)(QByteArrayView, TZorvan_Obj&, IZorvanAddToProtocol*);

struct TBuildingShape {
    size_t floors = 0;
    size_t rooms = 0;
    size_t enclosures = 0;
    int constructions = 0;
    bool operator==(const TBuildingShape&) const = default;
};

inline void CountEnclosure(TOgragdenie& aEnclosure, TBuildingShape& aShape)
{
    ++aShape.enclosures;
    for (TOgragdenie* opening : aEnclosure.Проемы())
        CountEnclosure(*opening, aShape);
}

inline TBuildingShape ShapeOf(TZorvan& aProject)
{
    TBuildingShape shape;
    for (TEtaj* floor : aProject.Этажи()) {
        ++shape.floors;
        for (TPomeshenie* room : floor->Помещения()) {
            ++shape.rooms;
            for (TOgragdenie* enclosure : room->Ограждения())
                CountEnclosure(*enclosure, shape);
        }
    }
    shape.constructions = aProject.AllOgragKonstr()->Count();
    return shape;
}

inline void InitLegacyFuzz()
{
    // Rooms read their numbering settings; the fuzzer must not touch the machine's own.
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
}

inline void FuzzLegacyReader(TLegacyReader aRead, const uint8_t* aData, size_t aSize)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aSize));
    TZorvan_Obj project(nullptr, nullptr);
    bool read = false;
    try {
        read = aRead(bytes, project, nullptr);
    } catch (const EZorvanException&) {
        return;
    }
    if (!read)
        return;
    const QString name = QStringLiteral("fuzz.zorvan");
    const QByteArray saved = TProjectStorage(&project, false, nullptr).SaveToBytes();
    TZorvan_Obj reread(nullptr, nullptr);
    TProjectStorage(&reread, false, nullptr).LoadFromBytes(saved, name);
    if (!(ShapeOf(reread) == ShapeOf(project)))
        std::abort();
}

} // namespace zorvan::fuzz
