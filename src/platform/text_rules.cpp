#include "platform/text_rules.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>

// Case-insensitive comparisons go through UpperCase on both sides (full Unicode case
// mapping, so "ß" matches "SS"), never through Qt::CaseInsensitive, whose case folding
// would disagree with UpperCase on a few letters.

namespace zorvan {

QString UpperCase(const QString& text)
{
    // The matching rules upper-case the same few texts (construction, room and type
    // names) again and again in the loops of a calculation, and the full Unicode mapping
    // costs several times what finding the text in a table does. The table is bounded
    // and per thread, and long texts are not kept.
    constexpr qsizetype kMaxKnownLength = 256;
    if (text.size() > kMaxKnownLength)
        return text.toUpper();
    // First by the text's data: the model's names are asked again and again as the same
    // shared text. A slot keeps its text's data alive, so while it is there the address
    // (with the length) can only name that same text.
    struct Recent {
        QString text;
        QString upper;
    };
    constexpr size_t kRecentSlots = 512;
    thread_local std::array<Recent, kRecentSlots> recent;
    Recent& slot = recent[(reinterpret_cast<quintptr>(text.constData()) >> 4) % kRecentSlots];
    if (slot.text.constData() == text.constData() && slot.text.size() == text.size())
        return slot.upper;
    thread_local QHash<QString, QString> known;
    if (const auto found = known.constFind(text); found != known.constEnd()) {
        slot = Recent {text, found.value()};
        return found.value();
    }
    QString upper = text.toUpper();
    constexpr qsizetype kMaxKnown = 4096;
    if (known.size() >= kMaxKnown)
        known.clear();
    known.insert(text, upper);
    slot = Recent {text, upper};
    return upper;
}

namespace {

// The markers the rules look for are literals: each is decoded and upper-cased once per
// thread, found again by its address. The bytes are kept and compared, so an address
// that once held other characters can never hand back the wrong marker.
const QString& UpperMarker(const char* utf8)
{
    struct Known {
        std::string bytes;
        QString upper;
    };
    thread_local std::unordered_map<const char*, Known> known;
    if (const auto found = known.find(utf8); found != known.end() && found->second.bytes == utf8)
        return found->second.upper;
    constexpr size_t kMaxKnown = 1024;
    if (known.size() >= kMaxKnown)
        known.clear();
    Known marker {utf8, UpperCase(QString::fromUtf8(utf8))};
    return known.insert_or_assign(utf8, std::move(marker)).first->second.upper;
}

} // namespace

bool ContainsText(const QString& text, const QString& sub)
{
    if (sub.isEmpty())
        return false;
    return UpperCase(text).contains(UpperCase(sub));
}

bool ContainsText(const QString& text, const char* sub)
{
    if (!sub || !*sub)
        return false;
    return UpperCase(text).contains(UpperMarker(sub));
}

bool ContainsAnyText(const QString& text, std::initializer_list<const char*> subs)
{
    const QString upper = UpperCase(text);
    for (const char* sub : subs)
        if (sub && *sub && upper.contains(UpperMarker(sub)))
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

namespace {
QString escapeMarkup(const QString& text, bool quotes)
{
    // Most texts (names, numbers) hold nothing to escape: they are handed back shared.
    const auto special = [quotes](QChar c) { return c == u'&' || c == u'<' || c == u'>' || (quotes && c == u'"'); };
    if (std::none_of(text.cbegin(), text.cend(), special))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"':
            if (quotes)
                out += QLatin1String("&quot;");
            else
                out += c;
            break;
        default: out += c; break;
        }
    }
    return out;
}
} // namespace

QString HtmlEscape(const QString& text)
{
    return escapeMarkup(text, true);
}

QString HtmlEscapeText(const QString& text)
{
    return escapeMarkup(text, false);
}

QString PlainFromHtml(const QString& html)
{
    static const std::pair<QLatin1String, QChar> kEntities[]
        = {{QLatin1String("&lt;"), u'<'}, {QLatin1String("&gt;"), u'>'}, {QLatin1String("&quot;"), u'"'},
            {QLatin1String("&#39;"), u'\''}, {QLatin1String("&nbsp;"), QChar(0xA0)}, {QLatin1String("&amp;"), u'&'}};
    QString out;
    out.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (c == u'<') {
            const qsizetype end = html.indexOf(u'>', i);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        if (c == u'&') {
            bool decoded = false;
            for (const auto& [entity, value] : kEntities) {
                if (QStringView(html).mid(i).startsWith(entity, Qt::CaseInsensitive)) {
                    out += value;
                    i += entity.size() - 1;
                    decoded = true;
                    break;
                }
            }
            if (decoded)
                continue;
        }
        out += c;
    }
    return out;
}

int TypedChoice(const QStringList& keys, const QStringList& texts, const QString& typed)
{
    if (typed.isEmpty())
        return -1;
    const auto keyOf = [&keys](qsizetype aRow) { return aRow < keys.size() ? keys.at(aRow) : QString(); };
    const qsizetype count = texts.size();
    const auto find = [&](const QString& aTyped, bool aExact) -> int {
        for (const bool byKey : {true, false})
            for (qsizetype row = 0; row < count; ++row) {
                const QString candidate = byKey ? keyOf(row) : texts.at(row);
                if (candidate.isEmpty())
                    continue;
                if (aExact ? SameText(candidate, aTyped) : StartsWithText(candidate, aTyped))
                    return static_cast<int>(row);
            }
        return -1;
    };
    if (const int exact = find(typed, true); exact >= 0)
        return exact;
    if (const int begins = find(typed, false); begins >= 0)
        return begins;
    // One letter pressed again and again: the rows it names, one after another.
    const QString letter = typed.left(1);
    if (typed.size() < 2 || typed.count(letter, Qt::CaseInsensitive) != typed.size())
        return -1;
    QList<int> named;
    if (const int exact = find(letter, true); exact >= 0)
        named << exact;
    for (qsizetype row = 0; row < count; ++row) {
        const QString name = keyOf(row).isEmpty() ? texts.at(row) : keyOf(row);
        if (StartsWithText(name, letter) && !named.contains(static_cast<int>(row)))
            named << static_cast<int>(row);
    }
    return named.isEmpty() ? -1 : named.at((typed.size() - 1) % named.size());
}

} // namespace zorvan
