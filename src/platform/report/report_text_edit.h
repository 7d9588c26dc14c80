#pragma once
// Changing a text of a prepared report in place, before it is printed or exported: the
// text under a point of the report and its replacement. Only the report's document
// changes; whatever the report was made from is never reached from here.

#include <QString>
#include <QTextDocument>

#include <optional>

namespace zorvan {

// One editable text of a report: a line of a paragraph or of a table cell, that is the
// characters of one block between line breaks and pictures.
struct ReportTextSpan {
    int position = 0; // of the first character in the document
    int length = 0;
    QString text;
};

// The text the document `position` lies in; nullopt for a position outside the
// document or on a picture. An empty line (an empty cell) is a text of length 0.
std::optional<ReportTextSpan> ReportTextSpanAt(const QTextDocument& document, int position);

// Puts `text` in place of `span` (found in this document and not changed since) as
// plain text: markup in it is shown as typed. The characters kept at the beginning and
// the end keep their formats; the changed middle takes the format of the first character
// it replaces (of its neighbour when nothing is replaced). Line breaks, tabs and other
// control characters become spaces, as a line holds one line. False when the text is
// the same as before (nothing changed).
bool ReplaceReportText(QTextDocument& document, const ReportTextSpan& span, const QString& text);

} // namespace zorvan
