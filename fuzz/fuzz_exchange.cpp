// An exchange file comes from another program and from mail: its reader must take any
// bytes. A file that cannot be read raises only zorvan::Exception; a model that was read
// writes itself back into a file that reads as the same model, and imports into a project
// that holds one floor per floor and one room per room.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/elements.h"
#include "model/project.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "storage/exchange/exchange_import.h"
#include "storage/exchange/exchange_model.h"

namespace {

// What a model holds, counted; the neighbours as their count and total area.
struct TShape {
    size_t floors = 0, rooms = 0, walls = 0, appertures = 0, layers = 0, zones = 0, coats = 0, neighbours = 0;
    bool operator==(const TShape&) const = default;
};

TShape shapeOf(const TTeploobmen& aModel)
{
    TShape shape;
    for (const auto& floor : aModel.Floors) {
        ++shape.floors;
        for (const auto& room : floor->Rooms) {
            ++shape.rooms;
            shape.zones += room->Zones.size();
            for (const auto& wall : room->Walls) {
                ++shape.walls;
                shape.appertures += wall->Appertures.size();
                shape.layers += wall->Layers.size();
                shape.coats += wall->WallInfo.Coats.size();
                shape.neighbours += wall->Rooms.size();
            }
        }
    }
    return shape;
}

void check(const QByteArray& aBytes)
{
    TTeploobmen model;
    try {
        model.LoadFromBytes(aBytes);
    } catch (const zorvan::Exception&) {
        return;
    }

    const QByteArray written = model.SaveToBytes();
    TTeploobmen reread;
    try {
        reread.LoadFromBytes(written);
    } catch (const zorvan::Exception&) {
        std::abort(); // the writer wrote what its reader refuses
    }
    if (!(shapeOf(reread) == shapeOf(model)) || reread.SaveToBytes() != written)
        std::abort();

    TZorvan_Obj project(nullptr, nullptr);
    if (!zorvan::storage::ReadExchangeProject(aBytes, project, nullptr))
        std::abort();
    const std::vector<TEtaj*> floors = project.Этажи();
    if (floors.size() != model.Floors.size())
        std::abort();
    for (size_t f = 0; f < floors.size(); ++f)
        if (floors[f]->Помещения().size() != model.Floors[f]->Rooms.size())
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Rooms may read their numbering settings; the fuzzer must not touch the machine's own.
    zorvan::SetSettingsStore(zorvan::MakeMemorySettingsStore());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    check(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
