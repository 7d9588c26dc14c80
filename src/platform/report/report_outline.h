#pragma once
// The outline of a prepared report: the headings its template marks as outline entries
// (<!--outline 1-->...<!--endoutline-->), in the order they print, each with its level
// and where it begins, for the preview's list of the report's parts.

#include <QString>
#include <QTextDocument>

#include <vector>

namespace zorvan {

struct ReportOutlineEntry {
    int level = 1; // 1 the outermost
    QString text; // the heading as it prints, on one line
    int position = 0; // its first character in the report
};

// The entries of the report, in the order of their positions; none for a report whose
// template marks none. An entry whose heading has no text is left out.
std::vector<ReportOutlineEntry> ReportOutline(const QTextDocument& document);

} // namespace zorvan
