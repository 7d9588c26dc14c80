// Project and block files are zlib streams from disk: inflation must take any bytes,
// stop at its size cap, and raise nothing but ZlibError. What is compressed must
// inflate to the same bytes.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/zlib_stream.h"

namespace {

constexpr qint64 kCap = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QByteArray inflated = zorvan::ZlibInflate(bytes, kCap);
        if (inflated.size() > kCap)
            std::abort();
    } catch (const zorvan::ZlibError&) {
    }

    if (bytes.size() <= kCap) {
        const auto level = static_cast<zorvan::CompressionLevel>(bytes.isEmpty() ? 0 : uint8_t(bytes[0]) % 4);
        const QByteArray packed = zorvan::ZlibCompress(bytes, level);
        if (zorvan::ZlibInflate(packed, kCap) != bytes)
            std::abort();
    }
    return 0;
}
