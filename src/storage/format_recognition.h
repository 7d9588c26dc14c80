#pragma once
// Which reader a project file goes to, decided from the first bytes of the file: the
// first byte counts the characters of a header text that follows it, and the older
// and foreign formats carry a signature in that text. Anything else is read as the
// current format (a zlib stream, whose first byte 0x78 makes the text 59 bytes long).

#include <QByteArray>
#include <QString>

enum class TProjectFileFormat {
    Current, // the compressed XML of this program
    PRO, // the sectioned text format, header "PROJEKT"
    Arhiv2008, // the binary format of the "2008" versions
    Zorvan32, // the binary format of the "Zorvan32" versions
    TeploXML, // the exchange format of the companion CAD program, "<teploobmen"
};

namespace zorvan::storage {

// How many bytes of a file the recognition looks at.
inline constexpr int kHeaderBytes = 60;

// The header text of a file beginning with aFirstBytes: the first byte gives the count n,
// the text is the next min(n, 59) bytes, never more than aFirstBytes holds, read as
// code page 1251. Empty bytes give the empty text.
QString HeaderText(const QByteArray& aFirstBytes);

// The first signature the text contains, tested in the order "PROJEKT", "2008",
// "Zorvan32", "<teploobmen"; Current when it contains none.
TProjectFileFormat RecognizeFormat(const QString& aHeaderText);

// The format of a file from its first bytes (as many as there are, up to kHeaderBytes).
TProjectFileFormat RecognizeFormat(const QByteArray& aFirstBytes);

// Why a file that no signature names cannot be a project of the current format, before
// its bytes are inflated: "файл пуст" for no bytes; an uncompressed XML text (after an
// optional byte-order mark and blanks, it begins with "<") is named as such, and one
// that declares a DOCTYPE is refused for it. Empty for anything else: the inflating
// reader decides.
QString NotACurrentProject(const QByteArray& aBytes);

// Up to kHeaderBytes bytes from the start of the file; fewer when the file is shorter,
// none when it cannot be read.
QByteArray ReadHeaderBytes(const QString& aFileName);

} // namespace zorvan::storage
