/*
 * Finds the deepest nesting by jumping from one "<" to the next and telling the kind of markup
 * from the characters after it. The position moves forward only; a running depth rises on start
 * tags and falls on end tags, and its peak is returned. Two start tags, an end tag and another
 * start tag take the depth through 1, 2, 1, 2, so the answer is 2.
 */
#include "platform/xml_depth.h"

#include <algorithm>
#include <string_view>

namespace zorvan::xml {

namespace {

// The position just past `what` from `from` on; the end when it never comes.
qsizetype After(std::string_view text, qsizetype from, std::string_view what)
{
    const std::size_t found = text.find(what, static_cast<std::size_t>(from));
    return found == std::string_view::npos ? static_cast<qsizetype>(text.size())
                                           : static_cast<qsizetype>(found + what.size());
}

} // namespace

qint64 MarkupDepth(QByteArrayView bytes)
{
    const std::string_view text(bytes.data(), static_cast<std::size_t>(bytes.size()));
    const qsizetype size = static_cast<qsizetype>(text.size());
    qint64 depth = 0;
    qint64 deepest = 0;
    qsizetype at = 0;
    while (at < size) {
        const std::size_t open = text.find('<', static_cast<std::size_t>(at));
        if (open == std::string_view::npos)
            break;
        const qsizetype start = static_cast<qsizetype>(open);
        const std::string_view rest = text.substr(open);
        // Longer openings are tested first: a comment or CDATA section also begins with "<!", and
        // taken for a declaration it would end at the first ">" in its text.
        if (rest.starts_with("<!--")) {
            at = After(text, start + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = After(text, start + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = After(text, start + 2, "?>");
        } else if (rest.starts_with("<!")) {
            at = After(text, start + 2, ">");
        } else if (rest.starts_with("</")) {
            // Held at zero, so a stray end tag does not lower the count of what follows.
            depth = std::max<qint64>(depth - 1, 0);
            at = After(text, start + 2, ">");
        } else {
            // A start tag: its end is the first ">" outside a quoted value.
            qsizetype i = start + 1;
            char quote = 0;
            for (; i < size; ++i) {
                const char c = text[static_cast<std::size_t>(i)];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // When the text ends inside the tag, i equals size: the tag counts as a level and the
            // loop ends.
            const bool empty = i < size && i > start + 1 && text[static_cast<std::size_t>(i - 1)] == '/';
            if (!empty)
                deepest = std::max(deepest, ++depth);
            at = i + 1;
        }
    }
    return deepest;
}

} // namespace zorvan::xml
