/*
 * Refuses a file by throwing an exception whose Russian message names the format passed in.
 */
#include "model/exception.h"
#include "storage/legacy/legacy_readers.h"

namespace zorvan::storage::legacy {

void NotReadInThisVersion(const QString& aFormatName)
{
    throw EZorvanException(
        QStringLiteral("Чтение файлов в формате %1 в этой версии программы недоступно.").arg(aFormatName));
}

} // namespace zorvan::storage::legacy
