#pragma once
// Finding a text in a prepared report: the report's text is taken once, as one string
// whose positions are the report's own, and searched there; a search of a long report
// is one pass over a string, not a walk over its paragraphs.

#include <QString>
#include <QTextDocument>

#include <optional>

namespace zorvan {

class ReportTextSearch {
public:
    // `document` (may be null: nothing is found) must outlive the search.
    explicit ReportTextSearch(const QTextDocument* document = nullptr)
        : m_document(document)
    {
    }

    struct Match {
        int position = 0;
        int length = 0;
        bool wrapped = false; // found past the end (or the start), going on from the other end
    };

    // The next place of `text` after `after` (forward) or before it, going on from the
    // other end when there is none there; with no `after`, the first (or the last) one.
    // Case is ignored unless `caseSensitive` (Cyrillic as Latin); a no-break space and a
    // line break inside a paragraph count as a space; a text is never found across two
    // paragraphs or cells. nullopt when the report holds no such text.
    std::optional<Match> Find(const QString& text, std::optional<int> after, bool forward, bool caseSensitive);

    // The report changed: its text is taken again at the next search.
    void Forget()
    {
        m_text.clear();
        m_kept = false;
    }

private:
    const QTextDocument* m_document;
    QString m_text;
    bool m_kept = false;
};

} // namespace zorvan
