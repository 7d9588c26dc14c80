#pragma once
// Protocol sinks: loaders and calculations write their outcome as text lines here
// instead of showing dialogs; the windows show what was collected afterwards.

#include <QStringList>

#include <map>
#include <memory>
#include <vector>

#include "model/model_interfaces.h"

// The lines of a protocol as they were when taken, read one by one by their index
// (the protocol window shows a screenful of a protocol of hundreds of thousands of
// lines and makes texts of those only). It keeps the sink's packed blocks, shared,
// and unpacks a block when one of its lines is read, keeping the last two blocks
// unpacked. What the sink writes or clears afterwards does not change it. Read from
// one thread at a time.
class TProtocolLines {
public:
    TProtocolLines();
    explicit TProtocolLines(QStringList aTexts);
    ~TProtocolLines();

    qsizetype Count() const { return FCount; }
    bool IsEmpty() const { return FCount == 0; }
    // The text of the line aIndex, 0 .. Count() - 1.
    QString Line(qsizetype aIndex) const;
    // Every line as a text.
    QStringList List() const;
    // Puts the lines of aOther after these.
    void Append(const TProtocolLines& aOther);

private:
    friend class TZorvanProtocol;
    struct TPart;
    std::vector<std::shared_ptr<TPart>> FParts;
    std::vector<qsizetype> FStarts; // the first line of each part
    qsizetype FCount = 0;
};

// The owned list of lines behind a sink; lines keep their order, duplicates and
// empty lines included.
//
// A calculation writes about forty lines per room. They are written one after
// another into a few large blocks instead of one text each: no allocation per line
// while writing, no spare room behind each line, and Clear frees a handful of
// blocks. A line of ASCII and Cyrillic letters only (most of them) takes a byte per
// character, any other line two. A full block is packed (zlib, its fastest level) on
// a thread of its own while the next one fills: the lines of a calculation repeat
// their wording room after room and pack to a tenth or less, so the protocol of a
// large building stays small until it is read, and the calculation does not wait for
// the packing. List makes each line not yet asked for a text of its exact size and
// frees the blocks it has read, so a protocol that is read is held once, as texts.
class TZorvanProtocol {
public:
    int Add(QStringView aLine);
    void Clear();
    // Every line so far; the list stays the sink's until Clear.
    const QStringList& List() const;
    qsizetype Count() const { return FList.size() + static_cast<qsizetype>(FLines.size()); }
    // The lines so far, taken without making them texts.
    std::shared_ptr<const TProtocolLines> Lines() const;

private:
    friend class TProtocolLines;
    struct TBlock {
        std::unique_ptr<char[]> Bytes;
        qsizetype Room = 0;
        // For a packed block: the packed bytes' size and the lines' bytes unpacked.
        qsizetype Packed = 0;
        qsizetype Unpacked = 0;
    };
    // The blocks being packed, shared with the packing thread.
    struct TPacking;
    // The one thread that packs the blocks of every sink, and a block handed to it.
    struct TPackJob;
    class TPackingThread;
    static TPackingThread& packingThread();
    // Hands the last block, its first aUsed bytes in use, to the packing thread.
    void packLast(qsizetype aUsed);
    // Returns once no block of this sink is being packed.
    void waitPacked() const;
    // The lines' bytes of a block, unpacked into FScratch when packed.
    const char* blockBytes(const TBlock& aBlock) const;
    // A line starts where the one before it in its block ends.
    struct TLine {
        quint32 Block = 0;
        quint32 Length = 0; // characters; the top bit marks two bytes per character
    };

    // Lines not yet made texts, in the blocks; the last block takes the next lines.
    mutable std::vector<std::shared_ptr<TBlock>> FBlocks;
    mutable std::vector<TLine> FLines;
    mutable qsizetype FUsed = 0; // bytes of the last block in use
    qsizetype FNextBlock = 0; // the room of the next block
    std::shared_ptr<TPacking> FPacking;
    // Unpacking goes through one buffer.
    mutable std::unique_ptr<char[]> FScratch;
    mutable qsizetype FScratchRoom = 0;
    // The lines already made texts, in front of those in the blocks.
    mutable QStringList FList;
};

// One list of lines, for one-shot reports such as loading a file.
class TZorvanSingletonProtocolStrategy : public IZorvanAddToProtocol, public IZorvanGetProtocol {
public:
    int AddToProtocol(const QString& aStr) override { return FZorvanProtocol.Add(aStr); }
    std::shared_ptr<IZorvanAddToProtocol> GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип) override
    {
        return nullptr;
    }
    void Clear() override { FZorvanProtocol.Clear(); }
    const QStringList& GetList() override { return FZorvanProtocol.List(); }
    std::shared_ptr<const TProtocolLines> GetLines() override { return FZorvanProtocol.Lines(); }

private:
    TZorvanProtocol FZorvanProtocol;
};

// One sink per protocol kind, joined into the full protocol in the order of the kinds.
class TZorvanMultiProtocolStrategy : public IZorvanAddToProtocol, public IZorvanGetProtocol {
public:
    // Writes to the sink of the kind тпрРазное.
    int AddToProtocol(const QString& aStr) override;
    // The sink of the kind, made and registered on first request.
    std::shared_ptr<IZorvanAddToProtocol> GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип aProtocol) override;
    // Empties the full protocol and every registered sink; the sinks stay registered.
    void Clear() override;
    // The lines of every registered sink, kind by kind in enumeration order.
    const QStringList& GetList() override;
    // The same lines, taken without making them texts.
    std::shared_ptr<const TProtocolLines> GetLines() override;

private:
    QStringList FПолныйПротокол;
    std::map<TТипПротоколаНаимование::TТип, std::shared_ptr<TZorvanSingletonProtocolStrategy>> FZorvanProtocolDirectory;
};
