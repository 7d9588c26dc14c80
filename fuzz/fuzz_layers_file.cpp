// Composition files (".zorvanogr") come from outside: any bytes read as such a file
// must fill the composition with values it can hold or end in one of our exceptions that
// leaves it as it was, never in a crash. The bytes
// are tried as a file and, compressed, as the document inside one, so that mutations
// reach the XML reader and not only the inflation.
#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "layers/layer_composition.h"
#include "platform/errors.h"
#include "platform/zlib_stream.h"
#include "storage/layers_file.h"

namespace {

void ReadAsFile(const QByteArray& aBytes)
{
    TLayersB layers;
    layers.Add(QStringLiteral("прежний"), 1, 1);
    try {
        TStorageSloiData(&layers).LoadFromFileBytes(aBytes);
    } catch (const zorvan::Exception&) {
        // A refused file changes nothing.
        if (layers.Count() != 1 || layers.Items(0)->Наименование != QStringLiteral("прежний"))
            std::abort();
        return;
    }
    // What was read holds no value a composition cannot.
    if (!(layers.ОтноситВлажнПомещ >= 0 && layers.ОтноситВлажнПомещ <= 100) || !(layers.ТемперВнутр >= -273.15)
        || !(layers.ТемперНар >= -273.15) || !std::isfinite(layers.ТемперВнутр) || !std::isfinite(layers.ТемперНар))
        std::abort();
    for (int i = 0; i < layers.Count(); ++i) {
        const TLayer& layer = *layers.Items(i);
        if (!(layer.Теплопроводность >= 0) || !std::isfinite(layer.Теплопроводность) || !(layer.Толщина >= 0)
            || !std::isfinite(layer.Толщина))
            std::abort();
    }
    // What was read is written again as a user would save it.
    TStorageSloiData(&layers).ToBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ReadAsFile(bytes);
    ReadAsFile(zorvan::ZlibCompress(bytes));
    return 0;
}
