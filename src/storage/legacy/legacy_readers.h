#pragma once
// The readers of the older and foreign project formats, one per format, each reading a
// whole file from its bytes into a fresh project and writing what it met to the
// protocol sink (which may be null). TProjectStorage picks the reader by the format
// recognised from the first bytes and hands the project over only when the reader
// returned true; a reader raises EZorvanException for a file it cannot read.
//
// Binary formats are read through TByteReader (byte_reader.h), which bounds every read
// by the bytes left.
//
// A reader counts what it creates against the totals of import_limits.h. The exchange
// XML has its own reader (storage/exchange).

#include <QByteArrayView>
#include <QString>

class TZorvan_Obj;
class IZorvanAddToProtocol;

namespace zorvan::storage::legacy {

// The sectioned text format, "PROJEKT" in its header. A file that ends before what it
// has begun (a section without its closing line, a floor or room without its line, a
// last line cut short) or holds no floor is read as far as it goes; aIncomplete then
// says, in Russian, what is missing (empty for a whole file).
bool ReadProText(QByteArrayView aBytes, TZorvan_Obj& aProject, IZorvanAddToProtocol* aProtocol);
bool ReadProText(QByteArrayView aBytes, TZorvan_Obj& aProject, IZorvanAddToProtocol* aProtocol, QString& aIncomplete);
// The binary format of the "2008" versions.
bool ReadArhiv2008(QByteArrayView aBytes, TZorvan_Obj& aProject, IZorvanAddToProtocol* aProtocol);
// The binary format of the "Zorvan32" versions.
bool ReadZorvan32(QByteArrayView aBytes, TZorvan_Obj& aProject, IZorvanAddToProtocol* aProtocol);

} // namespace zorvan::storage::legacy
