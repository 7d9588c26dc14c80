// The construction-name catalogue is a JSON file that people edit by hand: the reader
// must refuse anything that is no catalogue with a message, never crash, and what it
// read must be written and read back with the same groups and names.
#include <QByteArray>
#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/construction_names.h"
#include "model/exception.h"

namespace {

bool SameGroups(const TГруппыИменКонстр& a, const TГруппыИменКонстр& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i]->Name != b[i]->Name || a[i]->Items != b[i]->Items)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TГруппыИменКонстр list;
    try {
        TStorageNameKonstr::ЗагрузитьИзТекста(bytes, &list, QStringLiteral("fuzz"));
    } catch (const EZorvanException& error) {
        if (error.message().isEmpty() || !list.empty())
            std::abort(); // a refusal must say why and must leave the list as it was
        return 0;
    }

    const QDateTime date(QDate(2024, 1, 2), QTime(3, 4, 5));
    const QByteArray saved = TStorageNameKonstr::ВТекст(list, date);
    TГруппыИменКонстр reread;
    try {
        TStorageNameKonstr::ЗагрузитьИзТекста(saved, &reread, QStringLiteral("saved"));
    } catch (const EZorvanException&) {
        std::abort(); // what was written must read back
    }
    if (!SameGroups(list, reread) || TStorageNameKonstr::ВТекст(reread, date) != saved)
        std::abort();
    return 0;
}
