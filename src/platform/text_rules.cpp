#include "platform/text_rules.h"

// Case-insensitive comparisons go through UpperCase on both sides (full Unicode case
// mapping, so "ß" matches "SS"), never through Qt::CaseInsensitive, whose case folding
// would disagree with UpperCase on a few letters.

namespace zorvan {

QString UpperCase(const QString& text)
{
    return text.toUpper();
}

bool ContainsText(const QString& text, const QString& sub)
{
    if (sub.isEmpty())
        return false;
    return UpperCase(text).contains(UpperCase(sub));
}

bool ContainsAnyText(const QString& text, std::initializer_list<const char*> subs)
{
    for (const char* sub : subs)
        if (ContainsText(text, QString::fromUtf8(sub)))
            return true;
    return false;
}

bool ContainsStr(const QString& text, const QString& sub)
{
    if (sub.isEmpty())
        return false;
    return text.contains(sub);
}

bool StartsWithText(const QString& text, const QString& prefix)
{
    if (prefix.isEmpty())
        return true;
    return UpperCase(text).startsWith(UpperCase(prefix));
}

bool SameText(const QString& a, const QString& b)
{
    return UpperCase(a) == UpperCase(b);
}

int Pos(const QString& sub, const QString& text)
{
    if (sub.isEmpty())
        return 0;
    return static_cast<int>(text.indexOf(sub)) + 1;
}

QString TrimText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QString HtmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace zorvan
