#pragma once
// The one way the program reads a file it is handed: only a regular file is opened (a
// pipe, a device, a socket or a folder is refused at once, and opening never waits for a
// pipe's writer), and at most a cap of bytes is read. The buffer is sized by what the
// file holds, never by the cap, so a small file costs a small buffer.

#include <QByteArray>
#include <QString>

#include "platform/errors.h"

namespace zorvan {

enum class FileReadFailure {
    None,
    NotFound, // nothing under this name
    Folder, // a folder
    NotRegular, // a pipe, a device, a socket
    CannotOpen, // the system refused to open it
    TooLarge, // more than the cap
    ReadFailed, // an error while reading
};

struct FileRead {
    QByteArray bytes;
    FileReadFailure failure = FileReadFailure::None;
    // Why, in Russian, without a final full stop, ending with what to do; empty when read.
    QString reason;
    bool Ok() const { return failure == FileReadFailure::None; }
};

// Reads the whole regular file when it holds at most maxBytes; a larger one is refused
// (TooLarge) without reading past the cap.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes);

// Reads at most the first count bytes of a regular file (a longer file is no failure).
FileRead ReadRegularFileHead(const QString& path, qint64 count);

// A system error code met while reading, as a short Russian reason that says what to do.
QString ReadErrorText(int code);

// Size of a cap for a message: "64 МиБ", "512 КиБ", "100 байт".
QString ByteSizeText(qint64 bytes);

} // namespace zorvan
