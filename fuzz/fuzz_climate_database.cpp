// The climate reference database comes from a file or a server: the reader must take
// any bytes without crashing, refuse what it cannot read with a message, and whatever it
// read must be written and read back to the same settlements.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "climate/climate_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TKlimatLib lib;
    try {
        TKlimatLibStorage(lib).LoadFromBytes(bytes, QStringLiteral("fuzz"));
    } catch (const zorvan::Exception& error) {
        if (error.message().isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    lib.ApplyFilter(QStringLiteral("а"));
    lib.ПолучитьКлимДанные(QStringLiteral("а"));

    TKlimatLib reread;
    try {
        TKlimatLibStorage(reread).LoadFromBytes(TKlimatLibStorage(lib).SaveToBytes(), QStringLiteral("again"));
    } catch (const zorvan::Exception&) {
        std::abort(); // what was read is written in a form that reads back
    }
    if (reread.SettlementCount() != lib.SettlementCount() || reread.CountryList.size() != lib.CountryList.size())
        std::abort();
    lib.Удалить(QStringLiteral("а"));
    return 0;
}
