#pragma once
// The substring and case rules that classify rooms and enclosures by their names.
// An empty text is contained in nothing, while every text begins with the empty text;
// QString::contains("") would say true, so classification always goes through here.

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace zorvan {

// Upper case by Unicode case mapping (Cyrillic included).
QString UpperCase(const QString& text);

// `sub` occurs in `text`, ignoring case. False for an empty `sub`.
bool ContainsText(const QString& text, const QString& sub);
// The same for a literal `sub` (UTF-8), upper-cased once per thread.
bool ContainsText(const QString& text, const char* sub);
// Some of `subs` (UTF-8) occurs in `text`, ignoring case.
bool ContainsAnyText(const QString& text, std::initializer_list<const char*> subs);
// `sub` occurs in `text` with case kept. False for an empty `sub`.
bool ContainsStr(const QString& text, const QString& sub);
// `text` begins with `prefix`, ignoring case. True for an empty `prefix`.
bool StartsWithText(const QString& text, const QString& prefix);
// Equal ignoring case.
bool SameText(const QString& a, const QString& b);
// 1-based position of `sub` in `text`, 0 when absent or when `sub` is empty.
int Pos(const QString& sub, const QString& text);
// The one rule for what trimming removes: the blank and every control character below it.
inline bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20;
}
// Without leading and trailing blanks (IsBlank). Every trim of the program uses this.
QString TrimText(const QString& text);
// Escapes &, <, > and " so a user's text shows as typed inside an HTML caption.
QString HtmlEscape(const QString& text);
// Escapes &, < and > only: for text between tags (the protocol's lines), where a quote
// needs no escaping and the line keeps reading as typed.
QString HtmlEscapeText(const QString& text);
// The text a caption of ours shows: its tags dropped, the entities HtmlEscape writes
// (and &#39;, &nbsp;) read back. The inverse of HtmlEscape on a text without tags.
QString PlainFromHtml(const QString& html);

// The row of a drop-down list that a user names by typing `typed` (case ignored): the
// row whose key equals it; else the row whose text equals it; else the first row whose
// key, then the first whose text, begins with it. `keys` may be shorter than `texts`
// (a row without a key is found by its text). A text of one letter repeated ("СС")
// that names nothing steps through the rows that letter names, the exact one first.
// -1 when nothing fits.
int TypedChoice(const QStringList& keys, const QStringList& texts, const QString& typed);

} // namespace zorvan
