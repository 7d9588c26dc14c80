// Composition files (".zorvanogr") come from outside: any bytes read as such a file
// must fill the composition or end in one of our exceptions, never in a crash.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "layers/layer_composition.h"
#include "platform/errors.h"
#include "storage/layers_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TLayersB layers;
    try {
        TStorageSloiData(&layers).LoadFromFileBytes(bytes);
        // What was read is written again as a user would save it.
        TStorageSloiData(&layers).ToBytes();
    } catch (const zorvan::Exception&) {
    }
    return 0;
}
