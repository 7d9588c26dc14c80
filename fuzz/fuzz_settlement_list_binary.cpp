// Settlement lists of the older version are binary files of 164-byte entries with
// length-prefixed texts: the reader must take any bytes without crashing, reading past
// the end or throwing, refuse whole a file whose records do not hold together, and what
// it read must be written as XML and read back completely.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "climate/settlement_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TKlimatDataList list;
    const bool complete = list.LoadFromOldBytes(bytes);
    // A record whose read fields' length bytes claim more than their fields is none of
    // the list: the file is refused whole, nothing taken.
    constexpr int kFields[][2]
        = {{0, 31}, {31, 7}, {38, 7}, {45, 7}, {59, 7}, {66, 7}, {73, 7}, {80, 7}, {87, 7}, {94, 7}};
    bool foreign = false;
    for (size_t at = 0; at + TKlimatDataList::kOldRecordSize <= size; at += TKlimatDataList::kOldEntrySize)
        for (const auto& [offset, width] : kFields)
            foreign = foreign || data[at + offset] > width - 1;
    if (foreign) {
        if (complete || list.Count() != 0 || !list.LoadedPartially())
            std::abort();
        return 0;
    }
    const bool whole = size % TKlimatDataList::kOldEntrySize == 0;
    if (complete != whole || complete == list.LoadedPartially())
        std::abort();
    const size_t expected = (size / TKlimatDataList::kOldEntrySize)
        + (size % TKlimatDataList::kOldEntrySize >= TKlimatDataList::kOldRecordSize ? 1 : 0);
    if (static_cast<size_t>(list.Count()) != expected)
        std::abort();

    TKlimatDataList reread;
    reread.LoadFromXMLBytes(list.SaveToXMLBytes());
    if (reread.LoadedPartially() || reread.Count() != list.Count())
        std::abort();
    return 0;
}
