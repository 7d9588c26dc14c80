#pragma once
// The replace dialog without its widgets: the answers it hands back and the histories
// of its two fields, kept in a small INI-like file in the user's configuration folder.

#include <QString>
#include <QStringList>

namespace dravex {

// Answers of the replace dialog.
struct TRepl {
    QString FFind; // in: the text offered first; out: the text to find as entered
    QString FRepl; // out: the replacement text
    bool FAll = false; // out: the replacement applies to all rows
};

// History sections of the two fields.
inline const QString kFindSection = QStringLiteral("Find");
inline const QString kReplsSection = QStringLiteral("Repls");
// Always offered as the text to find.
inline const QString kFindAll = QStringLiteral("все");

// "<user configuration folder>/Kelmar/config.ini", beside the program's settings; empty
// when the system names no configuration folder.
QString ReplHistoryFile();

// The histories of one file, each section the last kMax texts entered, newest last.
class TReplHistory {
public:
    static constexpr int kMax = 10;

    explicit TReplHistory(QString aFileName);

    // Reads the file; a missing file gives empty histories. False when a present file
    // cannot be read.
    bool Load();
    // Writes the file whole, replacing the old one only when the new one is complete.
    // False when nothing was written (the old file is then unchanged), and the user is
    // told once in a run; a file that Load could not read is never written over.
    bool Save() const;

    QStringList Items(const QString& aSection) const;
    // Appends the text (an earlier equal entry moves to the end), keeping kMax texts.
    // Empty texts are not kept.
    void Add(const QString& aSection, const QString& aText);

    // The file form and back: one "[section]" line per section, then "<n>=<text>" lines
    // with the text percent-encoded, so any text survives on one line.
    QByteArray ToBytes() const;
    void FromBytes(const QByteArray& aBytes);

private:
    QString m_fileName;
    QStringList m_sections;
    QList<QStringList> m_items;
    // Why the present file could not be read; empty when it was (or is missing).
    QString m_unreadable;
};

} // namespace dravex
