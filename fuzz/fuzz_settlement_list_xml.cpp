// The user's settlement list arrives as an XML file that other programs and people edit:
// the reader must take any bytes without crashing or throwing, and whatever it read must
// be written and read back completely. The shared library reads the same files with
// stricter rules, which must hold up to the same bytes.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "climate/settlement_list.h"

namespace {

// Reading the values of a record may fail on a monthly text that is no number: that is
// the caller's error to handle, never a crash.
void UseValues(const TFullKlimData& record)
{
    try {
        record.УпругостВодПараЗаПериод();
        int count = 0;
        record.СреднесезТемперПрод([](double t) { return t < 8; }, count);
        for (int m = 0; m < kKlMesCount; ++m) {
            const auto& cell = record.Месяцы(static_cast<TKlMesIndex>(m)).Value(TKlValueIndex::klРасчТемпер);
            cell.StringVal();
            cell.IntVal();
        }
    } catch (const zorvan::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TKlimatDataList list;
    list.LoadFromXMLBytes(bytes);
    if (list.LoadedPartially() && list.LastError().isEmpty())
        std::abort(); // an incomplete read must say why
    for (const auto& record : list.Items())
        UseValues(*record);

    // What was read is written and read back completely, record for record.
    TKlimatDataList reread;
    reread.LoadFromXMLBytes(list.SaveToXMLBytes());
    if (reread.LoadedPartially() || reread.Count() != list.Count())
        std::abort();

    // The shared library's stricter reading of the same bytes: never more records than
    // the program's, and a read it calls complete is one the program calls complete too.
    TKlimatDataList strict;
    strict.LibraryVariant = true;
    const bool complete = strict.LoadFromXMLBytes(bytes);
    if (strict.LoadedPartially() && strict.LastError().isEmpty())
        std::abort();
    if (strict.Count() > list.Count() || (complete && list.LoadedPartially()))
        std::abort();
    for (const auto& record : strict.Items())
        UseValues(*record);
    return 0;
}
