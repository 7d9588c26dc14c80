#include "platform/report/report_text_edit.h"

#include <QTextBlock>
#include <QTextCursor>

namespace zorvan {

namespace {

// What ends a line of text inside a block: a line break (<br>) or an embedded object.
bool EndsLine(QChar c)
{
    return c == QChar::LineSeparator || c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator;
}

QString OneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == QChar::ObjectReplacementCharacter)
            c = QLatin1Char(' ');
    }
    return line;
}

} // namespace

std::optional<ReportTextSpan> ReportTextSpanAt(const QTextDocument& document, int position)
{
    if (position < 0 || position >= document.characterCount())
        return std::nullopt;
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    const QString text = block.text();
    const int offset = position - block.position();
    if (offset < 0 || offset > text.size())
        return std::nullopt;
    if (offset < text.size() && text.at(offset) == QChar::ObjectReplacementCharacter)
        return std::nullopt;
    int first = offset;
    while (first > 0 && !EndsLine(text.at(first - 1)))
        --first;
    int last = offset;
    while (last < text.size() && !EndsLine(text.at(last)))
        ++last;
    ReportTextSpan span;
    span.position = block.position() + first;
    span.length = last - first;
    span.text = text.mid(first, last - first);
    return span;
}

bool ReplaceReportText(QTextDocument& document, const ReportTextSpan& span, const QString& text)
{
    const QString line = OneLine(text);
    if (line == span.text)
        return false;
    // The characters both texts share at their ends stay as they are, formats and all.
    int prefix = 0;
    while (prefix < span.text.size() && prefix < line.size() && span.text.at(prefix) == line.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < span.text.size() - prefix && suffix < line.size() - prefix
        && span.text.at(span.text.size() - 1 - suffix) == line.at(line.size() - 1 - suffix))
        ++suffix;
    const int from = span.position + prefix;
    const int to = span.position + span.text.size() - suffix;

    QTextCursor cursor(&document);
    // A cursor's format is that of the character before it: the first one replaced, or
    // the one before the insertion, or the one after it at the start of the line.
    if (to > from)
        cursor.setPosition(from + 1);
    else if (from > span.position)
        cursor.setPosition(from);
    else if (span.length > 0)
        cursor.setPosition(from + 1);
    else
        cursor.setPosition(from);
    const QTextCharFormat format = cursor.charFormat();

    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.insertText(line.mid(prefix, line.size() - prefix - suffix), format);
    return true;
}

} // namespace zorvan
