// Composition files (".zorvanogr") come from outside: any bytes read as such a file
// must fill the composition or end in one of our exceptions, never in a crash. The bytes
// are tried as a file and, compressed, as the document inside one, so that mutations
// reach the XML reader and not only the inflation.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "layers/layer_composition.h"
#include "platform/errors.h"
#include "platform/zlib_stream.h"
#include "storage/layers_file.h"

namespace {

void ReadAsFile(const QByteArray& aBytes)
{
    TLayersB layers;
    try {
        TStorageSloiData(&layers).LoadFromFileBytes(aBytes);
        // What was read is written again as a user would save it.
        TStorageSloiData(&layers).ToBytes();
    } catch (const zorvan::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ReadAsFile(bytes);
    ReadAsFile(zorvan::ZlibCompress(bytes));
    return 0;
}
