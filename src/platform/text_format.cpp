// Format: the patterns of the protocols ("%2.2f", "%.d", "%2:4.2f").
#include "platform/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text_format_digits.h"

namespace zorvan {

using namespace text_format_internal;

namespace {

constexpr int kMaxWidthOrPrecision = 100000;

[[noreturn]] void Fail(const QString& pattern, const QString& what)
{
    throw FormatError(QStringLiteral("Format(\"%1\"): %2").arg(pattern, what).toStdString());
}

const char* KindName(const FormatArg::Value& value)
{
    switch (value.index()) {
    case 0: return "an integer";
    case 1: return "a double";
    case 2: return "a long double";
    default: return "a text";
    }
}

// Reads decimal digits at `i`; no value when there are none.
std::optional<int> ReadNumber(const QString& pattern, qsizetype& i)
{
    long long number = 0;
    const qsizetype start = i;
    while (i < pattern.size() && pattern[i] >= QLatin1Char('0') && pattern[i] <= QLatin1Char('9')) {
        number = number * 10 + (pattern[i].unicode() - '0');
        if (number > kMaxWidthOrPrecision)
            Fail(pattern,
                QStringLiteral("number at position %1 is too large (at most %2)")
                    .arg(start + 1)
                    .arg(kMaxWidthOrPrecision));
        ++i;
    }
    if (i == start)
        return std::nullopt;
    return static_cast<int>(number);
}

struct Spec {
    // Where the whole specifier stands in the pattern; its text is made only for a
    // message, never for a number that formats well.
    qsizetype begin = 0;
    qsizetype end = 0;
    QString Text(const QString& pattern) const { return pattern.mid(begin, end - begin); }
    int width = 0;
    bool leftAlign = false;
    std::optional<int> precision;
    char type = 0; // lower case
};

QString IntegerText(const Spec& spec, unsigned long long magnitude, bool negative, int base)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
    std::string digits(buffer, result.ptr);
    if (base == 16)
        std::transform(digits.begin(), digits.end(), digits.begin(),
            [](char c) { return c >= 'a' && c <= 'f' ? char(c - 'a' + 'A') : c; });
    QString out;
    if (negative)
        out += QLatin1Char('-');
    const int precision = spec.precision.value_or(0);
    if (precision > static_cast<int>(digits.size()))
        out += QString(precision - static_cast<qsizetype>(digits.size()), QLatin1Char('0'));
    out += QLatin1String(digits.data(), static_cast<qsizetype>(digits.size()));
    return out;
}

// Decimal digits of a numeric argument, or its NAN/INF text.
bool NumericDecimal(const FormatArg::Value& value, Decimal& d, QString& nonFinite)
{
    if (const auto* i = std::get_if<long long>(&value)) {
        d = IntegerDecimal(*i);
        return true;
    }
    if (const auto* v = std::get_if<double>(&value)) {
        if (!std::isfinite(*v)) {
            nonFinite = NonFiniteText(*v);
            return false;
        }
        d = ShortestDecimal(*v);
        return true;
    }
    const long double v = std::get<long double>(value);
    if (!std::isfinite(v)) {
        nonFinite = NonFiniteText(v);
        return false;
    }
    d = ShortestDecimal(v);
    return true;
}

QString ExponentText(Decimal d, int precision, QChar decimalSeparator)
{
    precision = std::max(precision, 1);
    long long exponent = 0;
    if (!d.isZero()) {
        RoundAt(d, precision);
        exponent = d.pointPos - 1;
    }
    QString out;
    if (d.negative && !d.isZero())
        out += QLatin1Char('-');
    Decimal mantissa = d;
    mantissa.negative = false;
    mantissa.pointPos = 1;
    out += d.isZero() ? QLatin1Char('0') : QLatin1Char(d.digits[0]);
    if (precision > 1) {
        out += decimalSeparator;
        const std::string frac = FractionDigits(mantissa, precision - 1);
        out += QLatin1String(frac.data(), static_cast<qsizetype>(frac.size()));
    }
    out += QLatin1Char('E');
    out += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
    QString digits = QString::number(exponent < 0 ? -exponent : exponent);
    if (digits.size() < 3)
        digits.prepend(QString(3 - digits.size(), QLatin1Char('0')));
    out += digits;
    return out;
}

[[noreturn]] void Mismatch(
    const QString& pattern, const Spec& spec, int argIndex, const FormatArg::Value& value, const char* wanted)
{
    Fail(pattern,
        QStringLiteral("\"%1\" (argument %2) needs %3, got %4")
            .arg(spec.Text(pattern))
            .arg(argIndex)
            .arg(QLatin1String(wanted), QLatin1String(KindName(value))));
}

QString Convert(
    const QString& pattern, const Spec& spec, int argIndex, const FormatArg::Value& value, QChar decimalSeparator)
{
    switch (spec.type) {
    case 'd':
    case 'u':
    case 'x': {
        const auto* integer = std::get_if<long long>(&value);
        if (!integer)
            Mismatch(pattern, spec, argIndex, value, "an integer");
        if (spec.type != 'd' && *integer < 0)
            Fail(pattern,
                QStringLiteral("\"%1\" (argument %2) needs a non-negative integer, got %3")
                    .arg(spec.Text(pattern))
                    .arg(argIndex)
                    .arg(*integer));
        const bool negative = *integer < 0;
        const unsigned long long magnitude
            = negative ? 0ULL - static_cast<unsigned long long>(*integer) : static_cast<unsigned long long>(*integer);
        return IntegerText(spec, magnitude, negative, spec.type == 'x' ? 16 : 10);
    }
    case 'f':
    case 'n':
    case 'm':
    case 'e':
    case 'g': {
        if (std::holds_alternative<QString>(value))
            Mismatch(pattern, spec, argIndex, value, "a number");
        if (spec.type == 'g') {
            const int precision = spec.precision.value_or(15);
            if (const auto* v = std::get_if<double>(&value))
                return GeneralText(*v, decimalSeparator, precision);
            if (const auto* v = std::get_if<long double>(&value))
                return GeneralText(*v, decimalSeparator, precision);
            // Every 64-bit integer is exact as a long double.
            return GeneralText(static_cast<long double>(std::get<long long>(value)), decimalSeparator, precision);
        }
        Decimal d;
        QString nonFinite;
        if (!NumericDecimal(value, d, nonFinite))
            return nonFinite;
        if (spec.type == 'e')
            return ExponentText(d, spec.precision.value_or(15), decimalSeparator);
        const int decimals = spec.precision.value_or(2);
        RoundToDecimals(d, decimals);
        return FixedText(d, decimals, decimalSeparator, spec.type != 'f');
    }
    case 's': {
        const auto* text = std::get_if<QString>(&value);
        if (!text)
            Mismatch(pattern, spec, argIndex, value, "a text");
        if (spec.precision && *spec.precision < text->size()) {
            qsizetype keep = *spec.precision;
            if (keep > 0 && text->at(keep - 1).isHighSurrogate())
                --keep; // never cut a character in half
            return text->left(keep);
        }
        return *text;
    }
    default: break;
    }
    Fail(pattern, QStringLiteral("unknown conversion in \"%1\"").arg(spec.Text(pattern)));
}

} // namespace

namespace {

// A Format pattern taken apart once: literal runs and specifiers in order, each
// specifier with the argument it takes. A pattern error becomes the last piece, so
// that it is raised where the pattern reaches it, after the argument errors of the
// specifiers before it, exactly as a left-to-right reading raises them.
struct PatternPiece {
    qsizetype literalBegin = 0;
    qsizetype literalLength = 0; // a literal run of the pattern when no specifier
    bool isSpec = false;
    Spec spec;
    qsizetype argIndex = 0;
    std::optional<QString> error; // the FormatError's text
};

struct ParsedPattern {
    QString pattern; // holds the text's data, so its address names it while cached
    std::vector<PatternPiece> pieces;
};

std::vector<PatternPiece> ParsePattern(const QString& pattern)
{
    std::vector<PatternPiece> pieces;
    const auto literal = [&pieces](qsizetype begin, qsizetype length) {
        if (length <= 0)
            return;
        PatternPiece piece;
        piece.literalBegin = begin;
        piece.literalLength = length;
        pieces.push_back(piece);
    };
    const qsizetype n = pattern.size();
    qsizetype next = 0;
    qsizetype i = 0;
    try {
        while (i < n) {
            const qsizetype percent = pattern.indexOf(QLatin1Char('%'), i);
            if (percent < 0) {
                literal(i, n - i);
                break;
            }
            literal(i, percent - i);
            i = percent + 1;
            if (i >= n)
                Fail(pattern, QStringLiteral("the pattern ends with a lone '%'"));
            if (pattern[i] == QLatin1Char('%')) {
                literal(i, 1);
                ++i;
                continue;
            }

            Spec spec;
            std::optional<int> number = ReadNumber(pattern, i);
            if (number && i < n && pattern[i] == QLatin1Char(':')) {
                next = *number;
                number.reset();
                ++i;
            }
            if (!number) {
                if (i < n && pattern[i] == QLatin1Char('-')) {
                    spec.leftAlign = true;
                    ++i;
                }
                number = ReadNumber(pattern, i);
            }
            spec.width = number.value_or(0);
            if (i < n && pattern[i] == QLatin1Char('.')) {
                ++i;
                spec.precision = ReadNumber(pattern, i).value_or(0); // "%.d": precision 0
            }
            if (i >= n)
                Fail(
                    pattern, QStringLiteral("the specifier \"%1\" has no conversion letter").arg(pattern.mid(percent)));
            spec.begin = percent;
            spec.end = i + 1;
            const QChar letter = pattern[i].toLower();
            ++i;
            if (letter == QLatin1Char('*'))
                Fail(pattern,
                    QStringLiteral("\"%1\": '*' widths and precisions are not supported").arg(spec.Text(pattern)));
            if (letter.unicode() > 0x7f
                || std::string_view("duxefgnms").find(char(letter.unicode())) == std::string_view::npos)
                Fail(pattern, QStringLiteral("\"%1\": unknown conversion '%2'").arg(spec.Text(pattern), letter));
            spec.type = static_cast<char>(letter.unicode());

            PatternPiece piece;
            piece.isSpec = true;
            piece.spec = spec;
            piece.argIndex = next++;
            pieces.push_back(piece);
        }
    } catch (const FormatError& e) {
        PatternPiece piece;
        piece.error = QString::fromStdString(e.what());
        pieces.push_back(piece);
    }
    return pieces;
}

// The protocols format the same few hundred patterns hundreds of thousands of times:
// each is taken apart once per thread. A cached pattern keeps its text's data alive,
// so the data's address (with the length) can only ever name that same text.
const ParsedPattern& Parsed(const QString& pattern)
{
    struct Key {
        const QChar* data;
        qsizetype size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return std::hash<const void*>()(key.data) ^ (static_cast<size_t>(key.size) * 0x9E3779B97F4A7C15ULL);
        }
    };
    constexpr size_t kMaxKnown = 2048;
    thread_local std::unordered_map<Key, ParsedPattern, KeyHash> known;
    const Key key {pattern.constData(), pattern.size()};
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    if (known.size() >= kMaxKnown)
        known.clear();
    ParsedPattern parsed {pattern, ParsePattern(pattern)};
    // The copy shares the caller's data; the key must be the address the copy keeps.
    const Key kept {parsed.pattern.constData(), parsed.pattern.size()};
    return known.insert_or_assign(kept, std::move(parsed)).first->second;
}

} // namespace

namespace {

// Fixed notation straight from a value rounded at its scale (QuickScaledRound): the
// digits of the whole number split at `decimals` from the right, as WriteFixed
// writes the same number from its Decimal.
struct QuickFixed {
    char digits[24];
    int count = 0; // digits of the scaled whole number ("0" for zero)
    int intCount = 0; // of them before the point
    bool minus = false;
    bool group = false;
    qsizetype total = 0; // characters written
};

QuickFixed QuickFixedLength(double value, unsigned long long scaled, int decimals, bool group)
{
    QuickFixed q;
    q.count = static_cast<int>(std::to_chars(q.digits, q.digits + sizeof q.digits, scaled).ptr - q.digits);
    q.intCount = q.count > decimals ? q.count - decimals : 0;
    q.minus = std::signbit(value) && scaled != 0;
    q.group = group && q.intCount > 3;
    const int separators = q.group ? (q.intCount - 1) / 3 : 0;
    q.total = (q.minus ? 1 : 0) + std::max(q.intCount, 1) + separators + (decimals > 0 ? decimals + 1 : 0);
    return q;
}

char16_t* WriteQuickFixed(char16_t* p, const QuickFixed& q, int decimals, QChar decimalSeparator)
{
    if (q.minus)
        *p++ = u'-';
    if (q.intCount == 0)
        *p++ = u'0';
    int untilSeparator = q.intCount % 3 == 0 ? 3 : q.intCount % 3;
    for (int i = 0; i < q.intCount; ++i) {
        if (untilSeparator == 0) {
            if (q.group)
                *p++ = kThousandsSeparator.unicode();
            untilSeparator = 3;
        }
        --untilSeparator;
        *p++ = static_cast<char16_t>(q.digits[i]);
    }
    if (decimals > 0) {
        *p++ = decimalSeparator.unicode();
        for (int i = q.count; i < decimals; ++i)
            *p++ = u'0';
        for (int i = std::max(q.count - decimals, 0); i < q.count; ++i)
            *p++ = static_cast<char16_t>(q.digits[i]);
    }
    return p;
}

// The text of one Format call gathered on the stack and handed to its QString in one
// append: the QString's own bookkeeping per append cost more than the formatting of
// a short protocol line. A piece that does not fit goes to the text directly.
class LineBuffer {
public:
    explicit LineBuffer(QString& out)
        : m_out(out)
    {
    }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    QString& Out() { return m_out; }

    // Room for `count` characters in the buffer, or null (with the buffer handed
    // over) when they do not fit in it at all.
    char16_t* Room(qsizetype count)
    {
        if (count > kCapacity - m_used) {
            Flush();
            if (count > kCapacity)
                return nullptr;
        }
        char16_t* room = m_buffer + m_used;
        m_used += count;
        return room;
    }
    void Append(const QChar* data, qsizetype count)
    {
        if (char16_t* room = Room(count))
            std::memcpy(room, data, static_cast<size_t>(count) * sizeof(char16_t));
        else
            m_out.append(data, count);
    }
    void Pad(qsizetype count)
    {
        if (count <= 0)
            return;
        if (char16_t* room = Room(count))
            std::fill(room, room + count, u' ');
        else
            m_out.resize(m_out.size() + count, QLatin1Char(' '));
    }
    void Flush()
    {
        if (m_used > 0)
            m_out.append(reinterpret_cast<const QChar*>(m_buffer), m_used);
        m_used = 0;
    }
    // The whole text at its exact size.
    QString Exact()
    {
        if (m_out.isEmpty())
            return QString(reinterpret_cast<const QChar*>(m_buffer), m_used);
        Flush();
        return QString(m_out.constData(), m_out.size());
    }

private:
    static constexpr qsizetype kCapacity = 512;
    QString& m_out;
    qsizetype m_used = 0;
    char16_t m_buffer[kCapacity];
};

void FormatInto(LineBuffer& line, const QString& pattern, std::initializer_list<FormatArg> args, QChar decimalSeparator)
{
    const ParsedPattern& parsed = Parsed(pattern);
    for (const PatternPiece& piece : parsed.pieces) {
        if (piece.error)
            throw FormatError(piece.error->toStdString());
        if (!piece.isSpec) {
            line.Append(pattern.constData() + piece.literalBegin, piece.literalLength);
            continue;
        }
        const Spec& spec = piece.spec;
        const qsizetype next = piece.argIndex;
        if (next >= static_cast<qsizetype>(args.size()))
            Fail(pattern,
                QStringLiteral("\"%1\" needs argument %2, but only %3 given")
                    .arg(spec.Text(pattern))
                    .arg(next)
                    .arg(args.size()));
        const FormatArg& arg = *(args.begin() + next);
        // The numbers of the protocols: fixed notation straight into the line.
        if ((spec.type == 'f' || spec.type == 'n' || spec.type == 'm')
            && !std::holds_alternative<QString>(arg.value())) {
            const int decimals = spec.precision.value_or(2);
            const auto* number = std::get_if<double>(&arg.value());
            const bool group = spec.type != 'f';
            unsigned long long scaled = 0;
            if (number && QuickScaledRound(*number, decimals, scaled)) {
                const auto length = QuickFixedLength(*number, scaled, decimals, group);
                const qsizetype padding = std::max<qsizetype>(0, spec.width - length.total);
                if (char16_t* room = line.Room(length.total + padding)) {
                    if (!spec.leftAlign)
                        room = std::fill_n(room, padding, u' ');
                    room = WriteQuickFixed(room, length, decimals, decimalSeparator);
                    if (spec.leftAlign)
                        std::fill_n(room, padding, u' ');
                    continue;
                }
            }
            Decimal d;
            QString nonFinite;
            if ((number && QuickFixedDecimal(*number, decimals, d)) || NumericDecimal(arg.value(), d, nonFinite)) {
                RoundToDecimals(d, decimals);
                const auto length = static_cast<qsizetype>(FixedLength(d, decimals, group));
                const qsizetype padding = std::max<qsizetype>(0, spec.width - length);
                if (char16_t* room = line.Room(length + padding)) {
                    if (!spec.leftAlign)
                        room = std::fill_n(room, padding, u' ');
                    room = WriteFixed(room, d, decimals, decimalSeparator, group);
                    if (spec.leftAlign)
                        std::fill_n(room, padding, u' ');
                    continue;
                }
                // Too long for the buffer (which is handed over by now): into the text.
                QString& out = line.Out();
                if (!spec.leftAlign)
                    out.resize(out.size() + padding, QLatin1Char(' '));
                AppendFixed(out, d, decimals, decimalSeparator, group);
                if (spec.leftAlign)
                    out.resize(out.size() + padding, QLatin1Char(' '));
                continue;
            }
        }
        const QString text = Convert(pattern, spec, static_cast<int>(next), arg.value(), decimalSeparator);
        const qsizetype padding = std::max<qsizetype>(0, spec.width - text.size());
        if (!spec.leftAlign)
            line.Pad(padding);
        line.Append(text.constData(), text.size());
        if (spec.leftAlign)
            line.Pad(padding);
    }
}

} // namespace

void AppendFormat(QString& out, const QString& pattern, std::initializer_list<FormatArg> args, QChar decimalSeparator)
{
    LineBuffer line(out);
    try {
        FormatInto(line, pattern, args, decimalSeparator);
    } catch (...) {
        line.Flush(); // the part made so far, as documented
        throw;
    }
    line.Flush();
}

QString Format(const QString& pattern, std::initializer_list<FormatArg> args, QChar decimalSeparator)
{
    QString out;
    LineBuffer line(out);
    FormatInto(line, pattern, args, decimalSeparator);
    return line.Exact();
}

} // namespace zorvan
