#include "model/protocol.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <zlib.h>

namespace {

// Blocks start small (most sinks get a few lines) and double up to 64 KiB.
constexpr qsizetype kFirstBlock = 512;
constexpr qsizetype kLargestBlock = 65536;
constexpr quint32 kWide = 0x80000000U;
// Full-size blocks' bytes a sink keeps for its next blocks once they are packed.
constexpr size_t kSpareBlocks = 2;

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

// The text of a line from its bytes.
QString Widen(const char* aBytes, qsizetype aLength, bool aWide)
{
    QString text(aLength, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    if (aWide) {
        std::memcpy(out, aBytes, static_cast<size_t>(2 * aLength));
    } else {
        for (qsizetype i = 0; i < aLength; ++i) {
            const auto byte = static_cast<unsigned char>(aBytes[i]);
            out[i] = static_cast<char16_t>(byte < 0x80 ? byte : byte + kNarrowHigh);
        }
    }
    return text;
}

} // namespace

struct TZorvanProtocol::TPacking {
    std::mutex Mutex;
    std::condition_variable Done;
    // Blocks handed over and not yet packed; changed by the sink's own thread (up) and
    // the packing thread (down, under Mutex, so that a waiter sees its last change).
    std::atomic<int> Pending = 0;
    // Full-size blocks' bytes given back once packed, for the sink's next blocks (under
    // Mutex): memory is then taken and given back on the sink's own thread, and the
    // calculating thread's allocator is never held up by a release from the packing one.
    std::vector<std::unique_ptr<char[]>> Spare;
};

// One full block to pack. The block is held weakly: a sink that is cleared (the next
// F9 empties the protocol first) lets its blocks go, and those not yet packed are
// skipped instead of packed for nobody.
struct TZorvanProtocol::TPackJob {
    std::weak_ptr<TBlock> Block;
    std::shared_ptr<TPacking> Packing;
    qsizetype Used = 0;
};

// One thread packs the blocks of every sink, one after another. Handing a block over
// costs the calculating thread a queue entry under a lock held for just that; the
// packing thread is woken only when it sleeps, and it keeps one deflate stream and one
// output buffer for every block. It starts with the first block to pack and, at the
// end of the process, finishes the blocks handed to it before it ends.
class TZorvanProtocol::TPackingThread {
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

    void Start(TPackJob&& aJob)
    {
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(aJob));
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            wake = m_sleeping;
            m_sleeping = false;
        }
        if (wake)
            m_wake.notify_one();
    }

private:
    void run()
    {
        z_stream stream {};
        const bool streamReady = deflateInit(&stream, Z_BEST_SPEED) == Z_OK;
        std::unique_lock lock(m_mutex);
        for (;;) {
            while (m_jobs.empty() && !m_stop) {
                m_sleeping = true;
                m_wake.wait(lock);
            }
            m_sleeping = false;
            if (m_jobs.empty())
                break;
            TPackJob job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            std::unique_ptr<char[]> spare;
            if (const std::shared_ptr<TBlock> block = job.Block.lock(); block && streamReady)
                spare = pack(stream, *block, job.Used);
            {
                const std::lock_guard done(job.Packing->Mutex);
                --job.Packing->Pending;
                if (spare && job.Packing->Spare.size() < kSpareBlocks)
                    job.Packing->Spare.push_back(std::move(spare));
            }
            job.Packing->Done.notify_all();
            job = {};
            lock.lock();
        }
        if (streamReady)
            deflateEnd(&stream);
    }

    // Packs aBlock's first aUsed bytes in place of them when that makes them smaller;
    // returns the bytes it replaced when they are a full-size block's.
    std::unique_ptr<char[]> pack(z_stream& aStream, TBlock& aBlock, qsizetype aUsed)
    {
        try {
            if (deflateReset(&aStream) != Z_OK)
                return {};
            const auto bound = static_cast<qsizetype>(deflateBound(&aStream, static_cast<uLong>(aUsed)));
            if (m_outRoom < bound) {
                m_out = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(bound));
                m_outRoom = bound;
            }
            aStream.next_in = reinterpret_cast<Bytef*>(aBlock.Bytes.get());
            aStream.avail_in = static_cast<uInt>(aUsed);
            aStream.next_out = reinterpret_cast<Bytef*>(m_out.get());
            aStream.avail_out = static_cast<uInt>(bound);
            if (deflate(&aStream, Z_FINISH) != Z_STREAM_END)
                return {};
            const auto size = static_cast<qsizetype>(aStream.total_out);
            if (size >= aUsed)
                return {};
            auto packed = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size));
            std::memcpy(packed.get(), m_out.get(), static_cast<size_t>(size));
            const bool fullSize = aBlock.Room == kLargestBlock;
            std::unique_ptr<char[]> unpacked = std::exchange(aBlock.Bytes, std::move(packed));
            aBlock.Room = size;
            aBlock.Packed = size;
            aBlock.Unpacked = aUsed;
            if (fullSize)
                return unpacked;
        } catch (...) {
            // Out of memory: the block stays as it was written.
        }
        return {};
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<TPackJob> m_jobs;
    bool m_sleeping = false;
    bool m_stop = false;
    std::thread m_thread;
    std::unique_ptr<char[]> m_out; // the packing thread's own
    qsizetype m_outRoom = 0;
};

TZorvanProtocol::TPackingThread& TZorvanProtocol::packingThread()
{
    static TPackingThread thread;
    return thread;
}

void TZorvanProtocol::packLast(qsizetype aUsed)
{
    if (!FPacking)
        FPacking = std::make_shared<TPacking>();
    // Counted before it is handed over; only this thread counts up, so a wait on this
    // thread that finds 0 has nothing left to wait for.
    ++FPacking->Pending;
    packingThread().Start({FBlocks.back(), FPacking, aUsed});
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
        std::unique_ptr<char[]> bytes;
        if (room == kLargestBlock && FPacking) {
            const std::lock_guard lock(FPacking->Mutex);
            if (!FPacking->Spare.empty()) {
                bytes = std::move(FPacking->Spare.back());
                FPacking->Spare.pop_back();
            }
        }
        if (!bytes)
            bytes = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(room));
        FBlocks.push_back(std::make_shared<TBlock>(TBlock {std::move(bytes), room}));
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
        const bool wide = (line.Length & kWide) != 0;
        const auto length = static_cast<qsizetype>(line.Length & ~kWide);
        FList.append(Widen(blockStart + at, length, wide));
        at += wide ? 2 * length : length;
    }
    FLines.clear();
    FBlocks.erase(FBlocks.begin(), FBlocks.end() - 1);
    FUsed = 0;
    return FList;
}

// A run of lines of one sink: the texts it had already made, then the lines still in
// its blocks. The blocks are no longer written nor packed: the ones the sink had packed
// (or was packing) are shared once packed, the one it was filling is copied.
struct TProtocolLines::TPart {
    struct TLineAt {
        quint32 Block = 0; // in Blocks
        quint32 Offset = 0; // bytes into the block's lines
        quint32 Length = 0; // as TZorvanProtocol::TLine::Length
    };
    // A block unpacked for reading.
    struct TUnpacked {
        qsizetype Block = -1;
        std::unique_ptr<char[]> Bytes;
        qsizetype Room = 0;
    };

    QStringList Texts;
    std::vector<std::shared_ptr<const TZorvanProtocol::TBlock>> Blocks;
    std::vector<TLineAt> Lines;
    // The last two blocks read, the latest first.
    mutable TUnpacked Unpacked[2];

    qsizetype Count() const { return Texts.size() + static_cast<qsizetype>(Lines.size()); }
    const char* blockBytes(qsizetype aBlock) const;
    QString Line(qsizetype aIndex) const;
};

const char* TProtocolLines::TPart::blockBytes(qsizetype aBlock) const
{
    const TZorvanProtocol::TBlock& block = *Blocks[static_cast<size_t>(aBlock)];
    if (block.Packed == 0)
        return block.Bytes.get();
    if (Unpacked[0].Block == aBlock)
        return Unpacked[0].Bytes.get();
    std::swap(Unpacked[0], Unpacked[1]);
    TUnpacked& slot = Unpacked[0];
    if (slot.Block == aBlock)
        return slot.Bytes.get();
    slot.Block = -1;
    if (slot.Room < block.Unpacked) {
        slot.Bytes = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(block.Unpacked));
        slot.Room = block.Unpacked;
    }
    auto size = static_cast<uLongf>(block.Unpacked);
    if (uncompress(reinterpret_cast<Bytef*>(slot.Bytes.get()), &size, reinterpret_cast<const Bytef*>(block.Bytes.get()),
            static_cast<uLong>(block.Packed))
            != Z_OK
        || static_cast<qsizetype>(size) != block.Unpacked)
        throw std::runtime_error("a block of the protocol cannot be unpacked");
    slot.Block = aBlock;
    return slot.Bytes.get();
}

QString TProtocolLines::TPart::Line(qsizetype aIndex) const
{
    if (aIndex < Texts.size())
        return Texts.at(aIndex);
    const TLineAt& line = Lines[static_cast<size_t>(aIndex - Texts.size())];
    const bool wide = (line.Length & kWide) != 0;
    return Widen(blockBytes(line.Block) + line.Offset, static_cast<qsizetype>(line.Length & ~kWide), wide);
}

TProtocolLines::TProtocolLines() = default;
TProtocolLines::~TProtocolLines() = default;

TProtocolLines::TProtocolLines(QStringList aTexts)
{
    if (aTexts.isEmpty())
        return;
    auto part = std::make_shared<TPart>();
    part->Texts = std::move(aTexts);
    FStarts.push_back(0);
    FCount = part->Count();
    FParts.push_back(std::move(part));
}

QString TProtocolLines::Line(qsizetype aIndex) const
{
    if (aIndex < 0 || aIndex >= FCount)
        return {};
    const auto next = std::upper_bound(FStarts.begin(), FStarts.end(), aIndex);
    const auto part = static_cast<size_t>(next - FStarts.begin() - 1);
    return FParts[part]->Line(aIndex - FStarts[part]);
}

QStringList TProtocolLines::List() const
{
    QStringList list;
    list.reserve(FCount);
    for (qsizetype i = 0; i < FCount; ++i)
        list.append(Line(i));
    return list;
}

void TProtocolLines::Append(const TProtocolLines& aOther)
{
    for (size_t i = 0; i < aOther.FParts.size(); ++i) {
        FStarts.push_back(FCount + aOther.FStarts[i]);
        FParts.push_back(aOther.FParts[i]);
    }
    FCount += aOther.FCount;
}

std::shared_ptr<const TProtocolLines> IZorvanGetProtocol::GetLines()
{
    return std::make_shared<const TProtocolLines>(GetList());
}

std::shared_ptr<const TProtocolLines> TZorvanProtocol::Lines() const
{
    auto lines = std::make_shared<TProtocolLines>();
    if (Count() == 0)
        return lines;
    auto part = std::make_shared<TProtocolLines::TPart>();
    part->Texts = FList;
    if (!FLines.empty()) {
        // Once no block is being packed, the blocks before the last are read only.
        waitPacked();
        const quint32 first = FLines.front().Block;
        const auto last = static_cast<quint32>(FBlocks.size() - 1);
        for (quint32 block = first; block < last; ++block)
            part->Blocks.push_back(FBlocks[block]);
        // The last block takes the lines still to come and is packed when full: its
        // lines so far are copied.
        auto copy = std::make_shared<TBlock>(
            TBlock {std::make_unique_for_overwrite<char[]>(static_cast<size_t>(std::max<qsizetype>(FUsed, 1))), FUsed});
        std::memcpy(copy->Bytes.get(), FBlocks.back()->Bytes.get(), static_cast<size_t>(FUsed));
        part->Blocks.push_back(std::move(copy));
        part->Lines.reserve(FLines.size());
        quint32 block = first;
        quint32 at = 0;
        for (const TLine& line : FLines) {
            if (line.Block != block) {
                block = line.Block;
                at = 0;
            }
            part->Lines.push_back({block - first, at, line.Length});
            const quint32 length = line.Length & ~kWide;
            at += (line.Length & kWide) != 0 ? 2 * length : length;
        }
    }
    lines->FStarts.push_back(0);
    lines->FCount = part->Count();
    lines->FParts.push_back(std::move(part));
    return lines;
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

std::shared_ptr<const TProtocolLines> TZorvanMultiProtocolStrategy::GetLines()
{
    auto lines = std::make_shared<TProtocolLines>();
    for (auto& [kind, sink] : FZorvanProtocolDirectory)
        lines->Append(*sink->GetLines());
    return lines;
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
