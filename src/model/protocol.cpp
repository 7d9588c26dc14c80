#include "model/protocol.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <zlib.h>

namespace {

// Blocks start small (most sinks get a few lines) and double up to 64 KiB.
constexpr qsizetype kFirstBlock = 512;
constexpr qsizetype kLargestBlock = 65536;
constexpr quint32 kWide = 0x80000000U;

// One byte per character: ASCII as it is, 0x80..0xFF for U+0400..U+047F (the
// Cyrillic letters).
constexpr char16_t kNarrowHigh = 0x0400 - 0x80;

// Whether every character has a byte of its own: one pass without early exit, so
// that the compiler checks many characters at a time.
bool FitsInBytes(const char16_t* aText, qsizetype aLength)
{
    unsigned outside = 0;
    for (qsizetype i = 0; i < aLength; ++i) {
        const char16_t c = aText[i];
        // Cyrillic letters lie 0x0400 above their byte's place among the ASCII ones.
        const auto shifted = static_cast<char16_t>(c >= 0x80 ? c - 0x0400 : c);
        outside |= shifted >= 0x80 ? 1U : 0U;
    }
    return outside == 0;
}

// The bytes of a line that FitsInBytes.
void Narrow(const char16_t* __restrict aText, qsizetype aLength, char* __restrict aOut)
{
    for (qsizetype i = 0; i < aLength; ++i) {
        const char16_t c = aText[i];
        aOut[i] = static_cast<char>(c < 0x80 ? c : c - kNarrowHigh);
    }
}

} // namespace

struct TZorvanProtocol::TPacking {
    std::mutex Mutex;
    std::condition_variable Done;
    int Pending = 0;
};

namespace {

// One thread packs the blocks of every sink, one after another: it packs faster than
// a calculation writes. It starts with the first block to pack and, at the end of the
// process, finishes the blocks handed to it before it ends.
class TPackingThread {
public:
    ~TPackingThread()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    void Start(std::function<void()> aJob)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(aJob));
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_one();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

TPackingThread& PackingThread()
{
    static TPackingThread thread;
    return thread;
}

} // namespace

void TZorvanProtocol::packLast(qsizetype aUsed)
{
    if (!FPacking)
        FPacking = std::make_shared<TPacking>();
    {
        const std::lock_guard lock(FPacking->Mutex);
        ++FPacking->Pending;
    }
    // The job owns what it touches: the block (no longer written here, read again only
    // after waitPacked) and the shared count, so a sink may go while its blocks pack.
    PackingThread().Start([block = FBlocks.back(), packing = FPacking, used = aUsed] {
        try {
            const auto bound = static_cast<uLongf>(compressBound(static_cast<uLong>(used)));
            auto out = std::make_unique_for_overwrite<char[]>(bound);
            uLongf size = bound;
            if (compress2(reinterpret_cast<Bytef*>(out.get()), &size,
                    reinterpret_cast<const Bytef*>(block->Bytes.get()), static_cast<uLong>(used), Z_BEST_SPEED)
                    == Z_OK
                && static_cast<qsizetype>(size) < used) {
                auto packed = std::make_unique_for_overwrite<char[]>(size);
                std::memcpy(packed.get(), out.get(), size);
                block->Bytes = std::move(packed);
                block->Room = static_cast<qsizetype>(size);
                block->Packed = static_cast<qsizetype>(size);
                block->Unpacked = used;
            }
        } catch (...) {
            // Out of memory: the block stays as it was written.
        }
        {
            const std::lock_guard lock(packing->Mutex);
            --packing->Pending;
        }
        packing->Done.notify_all();
    });
}

void TZorvanProtocol::waitPacked() const
{
    if (!FPacking)
        return;
    std::unique_lock lock(FPacking->Mutex);
    FPacking->Done.wait(lock, [this] { return FPacking->Pending == 0; });
}

const char* TZorvanProtocol::blockBytes(const TBlock& aBlock) const
{
    if (aBlock.Packed == 0)
        return aBlock.Bytes.get();
    if (FScratchRoom < aBlock.Unpacked) {
        FScratch = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(aBlock.Unpacked));
        FScratchRoom = aBlock.Unpacked;
    }
    auto size = static_cast<uLongf>(aBlock.Unpacked);
    if (uncompress(reinterpret_cast<Bytef*>(FScratch.get()), &size, reinterpret_cast<const Bytef*>(aBlock.Bytes.get()),
            static_cast<uLong>(aBlock.Packed))
            != Z_OK
        || static_cast<qsizetype>(size) != aBlock.Unpacked)
        throw std::runtime_error("a block of the protocol cannot be unpacked");
    return FScratch.get();
}

int TZorvanProtocol::Add(QStringView aLine)
{
    if (Count() >= std::numeric_limits<int>::max() || aLine.size() >= static_cast<qsizetype>(kWide))
        throw std::length_error("the protocol has too many lines or too long a line");
    const char16_t* text = aLine.utf16();
    const qsizetype length = aLine.size();
    // Room for the line at two bytes per character; it takes one when every
    // character fits in a byte.
    if (FBlocks.empty() || FBlocks.back()->Room - FUsed < 2 * length) {
        if (!FBlocks.empty() && FUsed > 0)
            packLast(FUsed);
        if (FNextBlock == 0)
            FNextBlock = kFirstBlock;
        const qsizetype room = std::max(2 * length, FNextBlock);
        FNextBlock = std::min(FNextBlock * 2, kLargestBlock);
        FBlocks.push_back(
            std::make_shared<TBlock>(TBlock {std::make_unique_for_overwrite<char[]>(static_cast<size_t>(room)), room}));
        FUsed = 0;
    }
    char* at = FBlocks.back()->Bytes.get() + FUsed;
    const bool wide = !FitsInBytes(text, length);
    if (wide)
        std::memcpy(at, text, static_cast<size_t>(2 * length));
    else
        Narrow(text, length, at);
    const qsizetype bytes = wide ? 2 * length : length;
    FLines.push_back({static_cast<quint32>(FBlocks.size() - 1), static_cast<quint32>(length) | (wide ? kWide : 0)});
    FUsed += bytes;
    return static_cast<int>(Count()) - 1;
}

void TZorvanProtocol::Clear()
{
    FList.clear();
    FLines.clear();
    FBlocks.clear();
    FUsed = 0;
    FNextBlock = 0;
    FScratch.reset();
    FScratchRoom = 0;
}

const QStringList& TZorvanProtocol::List() const
{
    if (FLines.empty())
        return FList;
    waitPacked();
    if (FList.isEmpty())
        FList.reserve(Count());
    quint32 block = FLines.front().Block;
    const char* blockStart = blockBytes(*FBlocks[block]);
    qsizetype at = 0;
    for (const TLine& line : FLines) {
        if (line.Block != block) {
            // A block is freed once its last line is a text; the last block is kept
            // for the lines still to come.
            FBlocks[block].reset();
            block = line.Block;
            blockStart = blockBytes(*FBlocks[block]);
            at = 0;
        }
        const char* bytes = blockStart + at;
        const bool wide = (line.Length & kWide) != 0;
        const auto length = static_cast<qsizetype>(line.Length & ~kWide);
        QString text(length, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        if (wide) {
            std::memcpy(out, bytes, static_cast<size_t>(2 * length));
            at += 2 * length;
        } else {
            for (qsizetype i = 0; i < length; ++i) {
                const auto byte = static_cast<unsigned char>(bytes[i]);
                out[i] = static_cast<char16_t>(byte < 0x80 ? byte : byte + kNarrowHigh);
            }
            at += length;
        }
        FList.append(std::move(text));
    }
    FLines.clear();
    FBlocks.erase(FBlocks.begin(), FBlocks.end() - 1);
    FUsed = 0;
    return FList;
}

int TZorvanMultiProtocolStrategy::AddToProtocol(const QString& aStr)
{
    auto& sink = FZorvanProtocolDirectory[TТипПротоколаНаимование::TТип::тпрРазное];
    if (!sink)
        sink = std::make_shared<TZorvanSingletonProtocolStrategy>();
    return sink->AddToProtocol(aStr);
}

std::shared_ptr<IZorvanAddToProtocol> TZorvanMultiProtocolStrategy::GetZorvanAddToProtocol(
    TТипПротоколаНаимование::TТип aProtocol)
{
    auto& sink = FZorvanProtocolDirectory[aProtocol];
    if (!sink)
        sink = std::make_shared<TZorvanSingletonProtocolStrategy>();
    return sink;
}

void TZorvanMultiProtocolStrategy::Clear()
{
    FПолныйПротокол.clear();
    for (auto& [kind, sink] : FZorvanProtocolDirectory)
        sink->Clear();
}

const QStringList& TZorvanMultiProtocolStrategy::GetList()
{
    FПолныйПротокол.clear();
    // std::map keeps its keys in enumeration order. The first kind with lines is
    // shared, not copied: a calculation writes one kind, whose list is then held once.
    for (auto& [kind, sink] : FZorvanProtocolDirectory) {
        const QStringList& lines = sink->GetList();
        if (FПолныйПротокол.isEmpty())
            FПолныйПротокол = lines;
        else
            FПолныйПротокол.append(lines);
    }
    return FПолныйПротокол;
}
