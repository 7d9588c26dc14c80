#include "storage/legacy/legacy_readers.h"

namespace zorvan::storage::legacy {

bool ReadArhiv2008(QByteArrayView, TZorvan_Obj&, IZorvanAddToProtocol*)
{
    NotReadInThisVersion(QStringLiteral("предыдущих версий"));
}

} // namespace zorvan::storage::legacy
