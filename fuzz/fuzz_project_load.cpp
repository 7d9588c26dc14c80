// A project file comes from disk, from mail, from older programs and from damaged media:
// the whole load path (format recognition, inflation, XML, building the model) must take
// any bytes. The bytes are tried as a file and, compressed, as the document inside one.
// A failed load raises only EZorvanException and leaves the open project as it was; a
// project that was read can be written and read back with the same building.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/constructions.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "model/sections.h"
#include "platform/registry.h"
#include "storage/project_storage.h"

namespace {

const QString kFileName = QStringLiteral("fuzz.zorvan");

// The shape of a building: floors, rooms, and enclosures with their openings at any depth.
struct TShape {
    size_t floors = 0;
    size_t rooms = 0;
    size_t enclosures = 0;
    int constructions = 0;
    int sections = 0;
    bool operator==(const TShape&) const = default;
};

void countEnclosure(TOgragdenie& aEnclosure, TShape& aShape)
{
    ++aShape.enclosures;
    for (TOgragdenie* opening : aEnclosure.Проемы())
        countEnclosure(*opening, aShape);
}

TShape shapeOf(TZorvan& aProject)
{
    TShape shape;
    for (TEtaj* floor : aProject.Этажи()) {
        ++shape.floors;
        for (TPomeshenie* room : floor->Помещения()) {
            ++shape.rooms;
            for (TOgragdenie* enclosure : room->Ограждения())
                countEnclosure(*enclosure, shape);
        }
    }
    shape.constructions = aProject.AllOgragKonstr()->Count();
    shape.sections = aProject.СекцияЗданияЛист()->Count();
    return shape;
}

// The open project a failed load must leave alone.
void makeOpenProject(TZorvan_Obj& aProject)
{
    aProject.ДобавитьЭтаж()->Comment = QStringLiteral("открытый");
    aProject.FilePoject = QStringLiteral("open");
}

bool isOpenProject(TZorvan_Obj& aProject)
{
    const std::vector<TEtaj*> floors = aProject.Этажи();
    return floors.size() == 1 && floors.front()->Comment == QStringLiteral("открытый")
        && aProject.FilePoject == QStringLiteral("open") && aProject.AllOgragKonstr()->Count() == 0;
}

void loadAndCheck(const QByteArray& aFile)
{
    TZorvan_Obj project(nullptr, nullptr);
    makeOpenProject(project);
    TProjectStorage storage(&project, false, nullptr);
    try {
        storage.LoadFromBytes(aFile, kFileName);
    } catch (const EZorvanException&) {
        if (!isOpenProject(project))
            std::abort(); // a failed load changed the open project
        return;
    }

    // Whatever was read is written and read back with the same building.
    const QByteArray saved = storage.SaveToBytes();
    TZorvan_Obj reread(nullptr, nullptr);
    TProjectStorage(&reread, false, nullptr).LoadFromBytes(saved, kFileName);
    if (!(shapeOf(reread) == shapeOf(project)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Rooms read their numbering settings; the fuzzer must not touch the machine's own.
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    loadAndCheck(bytes);
    loadAndCheck(zorvan::ZlibCompress(bytes));
    return 0;
}
