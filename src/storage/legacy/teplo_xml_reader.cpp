/*
 * Turns down a teplo file through NotReadInThisVersion, leaving its bytes and project unused.
 */
#include "storage/legacy/legacy_readers.h"

namespace zorvan::storage::legacy {

bool ReadTeploXml(QByteArrayView, TZorvan_Obj&, IZorvanAddToProtocol*)
{
    NotReadInThisVersion(QStringLiteral("teplo"));
}

} // namespace zorvan::storage::legacy
