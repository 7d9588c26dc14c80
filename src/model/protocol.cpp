#include "model/protocol.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// Blocks start small (most sinks get a few lines) and double up to 64 KiB.
constexpr qsizetype kFirstBlock = 256;
constexpr qsizetype kLargestBlock = 32768;

} // namespace

int TZorvanProtocol::Add(QStringView aLine)
{
    if (Count() >= std::numeric_limits<int>::max())
        throw std::length_error("the protocol has too many lines");
    const qsizetype size = aLine.size();
    if (FBlocks.empty() || FBlocks.back().Room - FUsed < size) {
        if (FNextBlock == 0)
            FNextBlock = kFirstBlock;
        const qsizetype room = std::max(size, FNextBlock);
        FNextBlock = std::min(FNextBlock * 2, kLargestBlock);
        FBlocks.push_back({std::make_unique_for_overwrite<char16_t[]>(static_cast<size_t>(room)), room});
        FUsed = 0;
    }
    if (size > 0)
        std::memcpy(FBlocks.back().Text.get() + FUsed, aLine.utf16(), static_cast<size_t>(size) * sizeof(char16_t));
    FLines.push_back({static_cast<qsizetype>(FBlocks.size()) - 1, FUsed, size});
    FUsed += size;
    return static_cast<int>(Count()) - 1;
}

void TZorvanProtocol::Clear()
{
    FList.clear();
    FLines.clear();
    FBlocks.clear();
    FUsed = 0;
    FNextBlock = 0;
}

const QStringList& TZorvanProtocol::List() const
{
    if (FLines.empty())
        return FList;
    if (FList.isEmpty())
        FList.reserve(Count());
    for (const TLine& line : FLines) {
        // A block is freed once its last line is a text; the last block is kept for
        // the lines still to come.
        if (line.Block > 0 && FBlocks[static_cast<size_t>(line.Block) - 1].Text)
            FBlocks[static_cast<size_t>(line.Block) - 1] = TBlock {};
        FList.append(
            QString(reinterpret_cast<const QChar*>(FBlocks[static_cast<size_t>(line.Block)].Text.get() + line.Begin),
                line.Size));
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
    // std::map keeps its keys in enumeration order.
    for (auto& [kind, sink] : FZorvanProtocolDirectory)
        FПолныйПротокол.append(sink->GetList());
    return FПолныйПротокол;
}
