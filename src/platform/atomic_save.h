#pragma once
// The one way the program writes a file. The new content goes to a temporary file beside
// the target; only when every byte has reached the disk does it replace the target, and
// the folder is synced after the rename, so a full disk, an I/O error or a power cut
// leaves either the old file or the new one, never an empty or cut one.
//
// Every step is checked against the system's own answer: a buffered writer can report a
// write as done and lose it when the buffer is flushed later, which is how a full disk
// used to leave an empty project file behind a "successful" save.

#include <QByteArray>
#include <QString>

#include "platform/errors.h"

namespace zorvan {

class SaveError : public Exception {
public:
    SaveError(const QString& reason, bool previousKept);
    // The system's reason in Russian, without a final full stop.
    const QString& Reason() const { return m_reason; }
    // True when a file was there before and is left byte for byte as it was.
    bool PreviousKept() const { return m_previousKept; }
    // " Прежний файл не изменён." when there was a previous file, else empty: for the end
    // of a caller's message.
    QString KeptNote() const;

private:
    QString m_reason;
    bool m_previousKept;
};

// Replaces (or creates) the file with the bytes. A symbolic link is followed and its
// target replaced; a previous file keeps its permissions. Raises SaveError.
void SaveFileAtomically(const QString& path, const QByteArray& bytes);

// A system error code (errno) as a short Russian reason that says what to do, never the
// system's English text.
QString SystemErrorText(int code);

} // namespace zorvan
