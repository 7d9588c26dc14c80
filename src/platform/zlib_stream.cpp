#include "platform/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/file_read.h"

namespace zorvan {

namespace {

constexpr int kWindowBits = 15; // zlib header and trailer, 32 KB window
constexpr int kMemoryLevel = 8;
constexpr qsizetype kChunk = 64 * 1024;
// zlib counts in uInt; larger arrays are fed in pieces.
constexpr qsizetype kMaxFeed = qsizetype(1) << 30;
// The first size of an inflated text: this many times its stream, at least 256 KiB.
constexpr qint64 kFirstInflateGuess = 64;
constexpr qsizetype kFirstInflateSize = 256 * 1024;

int ZlibLevel(CompressionLevel level)
{
    switch (level) {
    case CompressionLevel::None: return Z_NO_COMPRESSION;
    case CompressionLevel::Fastest: return Z_BEST_SPEED;
    case CompressionLevel::Default: return Z_DEFAULT_COMPRESSION;
    case CompressionLevel::Maximum: return Z_BEST_COMPRESSION;
    }
    return Z_DEFAULT_COMPRESSION;
}

// What zlib found, said in Russian: its own texts are English. A text it adds later
// is told by its code.
QString Reason(const z_stream& stream, int code)
{
    static const std::pair<const char*, const char*> kTexts[] = {
        {"incorrect header check", "неверный заголовок сжатых данных"},
        {"unknown compression method", "неизвестный способ сжатия"},
        {"invalid window size", "неверный размер окна сжатия"},
        {"incorrect data check", "контрольная сумма данных не сходится"},
        {"incorrect length check", "длина данных не сходится"},
        {"invalid block type", "неверный тип блока"},
        {"invalid stored block lengths", "неверная длина несжатого блока"},
        {"invalid distance too far back", "ссылка за пределы уже распакованных данных"},
        {"invalid distance code", "неверный код расстояния"},
        {"invalid literal/length code", "неверный код символа или длины"},
        {"need dictionary", "нужен словарь, которого нет"},
        {"header crc mismatch", "контрольная сумма заголовка не сходится"},
    };
    const QByteArray text = stream.msg ? QByteArray(stream.msg) : QByteArray();
    for (const auto& [english, russian] : kTexts)
        if (text == english)
            return QString::fromUtf8(russian);
    return QStringLiteral("ошибка с кодом %1").arg(code);
}

// Ends the zlib stream however the function is left.
template <int (*End)(z_streamp)> class StreamGuard {
public:
    explicit StreamGuard(z_stream& stream)
        : m_stream(stream)
    {
    }
    ~StreamGuard() { End(&m_stream); }
    StreamGuard(const StreamGuard&) = delete;
    StreamGuard& operator=(const StreamGuard&) = delete;

private:
    z_stream& m_stream;
};

} // namespace

QByteArray ZlibCompress(const QByteArray& data, CompressionLevel level)
{
    z_stream stream {};
    const int init = deflateInit2(&stream, ZlibLevel(level), Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY);
    if (init != Z_OK)
        throw ZlibError(QStringLiteral("Не удалось начать сжатие данных zlib: %1").arg(Reason(stream, init)));
    StreamGuard<deflateEnd> guard(stream);

    QByteArray out;
    const char* next = data.constData();
    qsizetype left = data.size();
    char buffer[kChunk];
    int code = Z_OK;
    do {
        if (stream.avail_in == 0 && left > 0) {
            const qsizetype feed = std::min(left, kMaxFeed);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
            stream.avail_in = static_cast<uInt>(feed);
            next += feed;
            left -= feed;
        }
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = static_cast<uInt>(sizeof buffer);
        code = deflate(&stream, flush);
        if (code == Z_STREAM_ERROR)
            throw ZlibError(QStringLiteral("Ошибка сжатия данных zlib: %1").arg(Reason(stream, code)));
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
    } while (code != Z_STREAM_END);
    return out;
}

struct ZlibCompressor::Stream {
    z_stream z {};
    bool finished = false;
    // Stored blocks follow the pieces they are given: without compression the input is
    // kept and given to zlib at once, so that the bytes stay those of ZlibCompress.
    bool whole = false;
    QByteArray pending;
};

ZlibCompressor::ZlibCompressor(CompressionLevel level)
    : m_stream(std::make_unique<Stream>())
{
    z_stream& stream = m_stream->z;
    m_stream->whole = level == CompressionLevel::None;
    const int init = deflateInit2(&stream, ZlibLevel(level), Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY);
    if (init != Z_OK)
        throw ZlibError(QStringLiteral("Не удалось начать сжатие данных zlib: %1").arg(Reason(stream, init)));
}

ZlibCompressor::~ZlibCompressor()
{
    deflateEnd(&m_stream->z);
}

void ZlibCompressor::Write(const char* data, qsizetype size)
{
    if (m_stream->finished)
        throw ZlibError(QStringLiteral("Сжатие данных zlib уже закончено"));
    if (m_stream->whole) {
        m_stream->pending.append(data, size);
        return;
    }
    z_stream& stream = m_stream->z;
    while (size > 0) {
        const qsizetype feed = std::min(size, kMaxFeed);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = static_cast<uInt>(feed);
        data += feed;
        size -= feed;
        run(false);
    }
}

QByteArray ZlibCompressor::Finish()
{
    if (!m_stream->finished) {
        // Kept input goes in with the end of the stream, as ZlibCompress gives it.
        m_stream->z.next_in = reinterpret_cast<Bytef*>(m_stream->pending.data());
        m_stream->z.avail_in = static_cast<uInt>(m_stream->pending.size());
        run(true);
        m_stream->pending.clear();
        m_stream->finished = true;
    }
    return std::exchange(m_out, QByteArray());
}

// Deflates until zlib has taken all the input (or, finishing, written the end of the
// stream), appending its output straight to the bytes made so far.
void ZlibCompressor::run(bool finish)
{
    z_stream& stream = m_stream->z;
    for (;;) {
        if (m_out.capacity() - m_out.size() < kChunk)
            m_out.reserve(std::max<qsizetype>(m_out.size() + kChunk, 2 * m_out.capacity()));
        // The output goes in windows of ZlibCompress's size: stored blocks follow them.
        const qsizetype before = m_out.size();
        m_out.resize(before + kChunk);
        stream.next_out = reinterpret_cast<Bytef*>(m_out.data() + before);
        stream.avail_out = static_cast<uInt>(kChunk);
        const uInt offered = stream.avail_out;
        const int code = deflate(&stream, finish ? Z_FINISH : Z_NO_FLUSH);
        m_out.resize(before + static_cast<qsizetype>(offered - stream.avail_out));
        if (code == Z_STREAM_ERROR)
            throw ZlibError(QStringLiteral("Ошибка сжатия данных zlib: %1").arg(Reason(stream, code)));
        if (finish ? code == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out > 0)
            return;
    }
}

QByteArray ZlibInflate(const QByteArray& data, qint64 maxSize)
{
    z_stream stream {};
    const int init = inflateInit2(&stream, kWindowBits);
    if (init != Z_OK)
        throw ZlibError(QStringLiteral("Не удалось начать распаковку данных zlib: %1").arg(Reason(stream, init)));
    StreamGuard<inflateEnd> guard(stream);

    // The text is inflated straight into the bytes handed back, which grow as it comes
    // (a large block grows in place), never through a buffer and a copy. The cap is told
    // at the end of the kChunk-byte window in which the text passes it, as when the text
    // was inflated kChunk bytes at a time: a stream damaged further on is told the same.
    const qint64 end = (std::max<qint64>(maxSize, 0) / kChunk + 1) * kChunk;
    QByteArray out;
    qsizetype produced = 0;
    const char* next = data.constData();
    qsizetype left = data.size();
    for (;;) {
        if (stream.avail_in == 0) {
            if (left == 0) {
                throw ZlibError(QStringLiteral("Сжатые данные оборваны: поток zlib кончается раньше, чем должен"));
            }
            const qsizetype feed = std::min(left, kMaxFeed);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
            stream.avail_in = static_cast<uInt>(feed);
            next += feed;
            left -= feed;
        }
        if (produced == out.size()) {
            // The program's documents inflate to 20 to 40 times their stream: the first
            // size is that guess, generous, so that a text rarely moves as it grows (its
            // pages are only taken as they are written). Past it the size doubles.
            const qint64 grown = std::max({2 * static_cast<qint64>(out.size()),
                kFirstInflateGuess * static_cast<qint64>(data.size()), static_cast<qint64>(kFirstInflateSize)});
            out.resize(static_cast<qsizetype>(std::min(grown, end)));
        }
        const qsizetype window = std::min(out.size() - produced, kMaxFeed);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(window);
        const int code = inflate(&stream, Z_NO_FLUSH);
        produced += window - static_cast<qsizetype>(stream.avail_out);
        if (code == Z_NEED_DICT || code == Z_DATA_ERROR) {
            throw ZlibError(QStringLiteral("Данные не являются правильным потоком zlib: %1").arg(Reason(stream, code)));
        }
        if (code == Z_MEM_ERROR)
            throw ZlibError(QStringLiteral("Не хватает памяти для распаковки данных zlib"));
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR)
            throw ZlibError(QStringLiteral("Ошибка распаковки данных zlib: %1").arg(Reason(stream, code)));
        if (static_cast<qint64>(produced) > maxSize) {
            throw ZlibError(QStringLiteral("Распакованные данные больше допустимых %1: файл повреждён или "
                                           "не является файлом программы")
                                .arg(ByteSizeText(maxSize)));
        }
        // Bytes after the end of the stream are not looked at, as before.
        if (code == Z_STREAM_END) {
            out.resize(produced);
            // What the guess left over is handed back (a smaller block stays in place).
            if (out.capacity() > 2 * produced)
                out.squeeze();
            return out;
        }
    }
}

} // namespace zorvan
