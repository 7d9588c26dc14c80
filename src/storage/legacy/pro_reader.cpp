#include "storage/legacy/legacy_readers.h"

namespace zorvan::storage::legacy {

bool ReadProText(QByteArrayView, TZorvan_Obj&, IZorvanAddToProtocol*)
{
    NotReadInThisVersion(QStringLiteral("PRO"));
}

} // namespace zorvan::storage::legacy
