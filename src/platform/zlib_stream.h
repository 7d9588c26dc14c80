#pragma once
// zlib streams as the program's files use them: zlib header, window 15, memory
// level 8, default strategy. Inflation stops at a size cap so that a small damaged
// or hostile file cannot inflate to gigabytes.

#include <QByteArray>

#include <memory>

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

// The same stream made piece by piece while the data is produced, so that the whole
// text never has to be held: the bytes are those ZlibCompress gives for all the
// pieces together. Raises ZlibError.
class ZlibCompressor {
public:
    explicit ZlibCompressor(CompressionLevel level = CompressionLevel::Fastest);
    ~ZlibCompressor();
    ZlibCompressor(const ZlibCompressor&) = delete;
    ZlibCompressor& operator=(const ZlibCompressor&) = delete;

    void Write(const char* data, qsizetype size);
    // Ends the stream and hands over its bytes; nothing may be written after.
    QByteArray Finish();

private:
    void run(bool finish);

    struct Stream;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_out;
};
// Raises ZlibError (with a Russian message) for bad, truncated or oversized data.
QByteArray ZlibInflate(const QByteArray& data, qint64 maxSize = kDefaultInflateLimit);

} // namespace zorvan
