#include "storage/legacy/legacy_readers.h"

namespace zorvan::storage::legacy {

bool ReadZorvan32(QByteArrayView, TZorvan_Obj&, IZorvanAddToProtocol*)
{
    NotReadInThisVersion(QStringLiteral("прошлых версий"));
}

} // namespace zorvan::storage::legacy
