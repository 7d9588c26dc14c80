// The composition block on the clipboard may have been put there by any program: any
// bytes under its format must paste or end in one of our exceptions, never in a crash.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "layers/layer_composition.h"
#include "platform/errors.h"
#include "storage/clipboard.h"
#include "storage/layers_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    zorvan::storage::TMemoryClipboard clipboard;
    clipboard.SetRaw(TStorageSloiData::kClipboardFormat, bytes);
    TLayersB layers;
    layers.Add(QStringLiteral("слой"), 1, 100);
    try {
        zorvan::storage::ВставитьИзБуфера(layers, clipboard);
        zorvan::storage::КопироватьВБуфер(layers, clipboard);
    } catch (const zorvan::Exception&) {
    }
    return 0;
}
