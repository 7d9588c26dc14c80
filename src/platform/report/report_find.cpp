#include "platform/report/report_find.h"

namespace zorvan {

namespace {

// Spaces as the page shows them.
void Plain(QString& text)
{
    for (QChar& c : text)
        if (c == QChar::Nbsp || c == QChar::LineSeparator)
            c = QLatin1Char(' ');
}

} // namespace

std::optional<ReportTextSearch::Match> ReportTextSearch::Find(
    const QString& text, std::optional<int> after, bool forward, bool caseSensitive)
{
    if (text.isEmpty() || !m_document)
        return std::nullopt;
    if (!m_kept) {
        // The raw text's positions are the report's own; the marks of paragraphs, cells
        // and tables stay in it, so no text is found across them.
        m_text = m_document->toRawText();
        Plain(m_text);
        m_kept = true;
    }
    QString what = text;
    Plain(what);
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = -1;
    bool wrapped = false;
    if (forward) {
        const qsizetype from = after ? *after + 1 : 0;
        at = m_text.indexOf(what, from, cs);
        if (at < 0 && from > 0) {
            at = m_text.indexOf(what, 0, cs);
            wrapped = at >= 0;
        }
    } else {
        const qsizetype from = after ? *after - 1 : m_text.size() - 1;
        at = from >= 0 ? m_text.lastIndexOf(what, from, cs) : -1;
        if (at < 0) {
            at = m_text.lastIndexOf(what, -1, cs);
            wrapped = at >= 0 && after.has_value();
        }
    }
    if (at < 0)
        return std::nullopt;
    return Match {static_cast<int>(at), static_cast<int>(what.size()), wrapped};
}

} // namespace zorvan
