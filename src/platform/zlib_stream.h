#pragma once
// zlib streams as the program's files use them: zlib header, window 15, memory
// level 8, default strategy. Inflation stops at a size cap so that a small damaged
// or hostile file cannot inflate to gigabytes.

#include <QByteArray>

#include "platform/errors.h"

namespace zorvan {

// Compression levels of the files: none 0, fastest 1, default (zlib's own, 6), maximum 9.
enum class CompressionLevel { None, Fastest, Default, Maximum };

// A stream that is not zlib data, is truncated, or inflates past the cap.
class ZlibError : public Exception {
public:
    using Exception::Exception;
};

// The default cap of inflated data: far beyond any real project, far below harm.
inline constexpr qint64 kDefaultInflateLimit = qint64(512) * 1024 * 1024;

QByteArray ZlibCompress(const QByteArray& data, CompressionLevel level = CompressionLevel::Fastest);
// Raises ZlibError (with a Russian message) for bad, truncated or oversized data.
QByteArray ZlibInflate(const QByteArray& data, qint64 maxSize = kDefaultInflateLimit);

} // namespace zorvan
