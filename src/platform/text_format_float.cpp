// FormatFloat: the picture patterns of the grids and reports ("0.0", "0.##").
#include "platform/text_format.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text_format_digits.h"

namespace zorvan {

using namespace text_format_internal;

namespace {

struct Token {
    enum Kind { Literal, IntPlace, Point, FracPlace, Exponent };
    Kind kind = Literal;
    QString literal;
    QChar expChar;
    bool expPlus = false;
    int expDigits = 0;
};

struct Layout {
    std::vector<Token> tokens;
    bool thousands = false;
    bool scientific = false;
    int intPlaces = 0; // placeholders before the point
    int minIntDigits = 0; // placeholders from the first '0' before the point on
    int maxDecimals = 0; // placeholders after the point
    int minDecimals = 0; // up to the last '0' after the point
};

// Splits at ';' outside quotes.
std::vector<QStringView> SplitSections(QStringView pattern)
{
    std::vector<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.push_back(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.mid(start));
    return sections;
}

Layout ParseSection(QStringView section)
{
    Layout layout;
    bool seenPoint = false;
    bool seenExponent = false;
    int firstZeroInt = -1;
    const auto addLiteral = [&](QStringView text) {
        if (!layout.tokens.empty() && layout.tokens.back().kind == Token::Literal)
            layout.tokens.back().literal += text;
        else
            layout.tokens.push_back(Token {Token::Literal, text.toString(), {}, false, 0});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = section.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? section.size() : close;
            addLiteral(section.mid(i + 1, end - i - 1));
            i = end;
            continue;
        }
        if (seenExponent) {
            addLiteral(QStringView(&c, 1));
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (seenPoint) {
                ++layout.maxDecimals;
                if (c == QLatin1Char('0'))
                    layout.minDecimals = layout.maxDecimals;
                layout.tokens.push_back(Token {Token::FracPlace, {}, {}, false, 0});
            } else {
                if (c == QLatin1Char('0') && firstZeroInt < 0)
                    firstZeroInt = layout.intPlaces;
                ++layout.intPlaces;
                layout.tokens.push_back(Token {Token::IntPlace, {}, {}, false, 0});
            }
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            layout.tokens.push_back(Token {Token::Point, {}, {}, false, 0});
        } else if (c == QLatin1Char(',')) {
            layout.thousands = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size()
            && (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            Token token {Token::Exponent, {}, c, section[i + 1] == QLatin1Char('+'), 0};
            i += 2;
            while (i < section.size() && section[i] == QLatin1Char('0')) {
                ++token.expDigits;
                ++i;
            }
            --i;
            layout.tokens.push_back(token);
            layout.scientific = true;
            seenExponent = true;
        } else {
            addLiteral(QStringView(&c, 1));
        }
    }
    layout.minIntDigits = firstZeroInt < 0 ? 0 : layout.intPlaces - firstZeroInt;
    return layout;
}

void RoundForLayout(Decimal& d, const Layout& layout)
{
    if (d.isZero())
        return;
    if (layout.scientific)
        RoundAt(d, std::max(layout.intPlaces, 1) + layout.maxDecimals);
    else
        RoundToDecimals(d, layout.maxDecimals);
}

// Writes a rounded value (sign handled by `minus`) into the section's layout, at the
// end of `text`.
void Render(QString& text, const Layout& layout, const Decimal& r, bool minus, QChar decimalSeparator)
{
    std::string intDigits;
    std::string frac;
    long long exponent = 0;
    if (!layout.scientific) {
        intDigits = IntegerDigits(r);
        frac = FractionDigits(r, layout.maxDecimals);
    } else if (!r.isZero()) {
        const int places = std::max(layout.intPlaces, 1);
        exponent = r.pointPos - places;
        Decimal shifted = r;
        shifted.pointPos = places;
        intDigits = IntegerDigits(shifted);
        frac = FractionDigits(shifted, layout.maxDecimals);
    } else {
        // Zero in exponent form: "0E0", "0,000E+00", "00,0E+0".
        intDigits.assign(static_cast<size_t>(std::max(layout.intPlaces, 1)), '0');
        frac.assign(static_cast<size_t>(layout.maxDecimals), '0');
    }
    if (static_cast<int>(intDigits.size()) < layout.minIntDigits)
        intDigits.insert(0, static_cast<size_t>(layout.minIntDigits) - intDigits.size(), '0');
    while (static_cast<int>(frac.size()) > layout.minDecimals && frac.back() == '0')
        frac.pop_back();

    // Written into a buffer of the stack and made a text once: the grids print tens of
    // thousands of numbers, and a character-by-character append costs a call each.
    QVarLengthArray<char16_t, 96> out;
    const auto put = [&out](QChar c) { out.push_back(c.unicode()); };
    const auto putText
        = [&out](const QString& text) { out.append(reinterpret_cast<const char16_t*>(text.constData()), text.size()); };
    if (minus)
        put(QLatin1Char('-'));

    const auto length = static_cast<long long>(intDigits.size());
    long long emitted = 0;
    const auto emitIntDigits = [&](long long upTo) {
        for (; emitted < upTo; ++emitted) {
            if (layout.thousands && emitted > 0 && (length - emitted) % 3 == 0)
                put(kThousandsSeparator);
            put(QLatin1Char(intDigits[static_cast<size_t>(emitted)]));
        }
    };
    int intPlace = 0;
    size_t fracPlace = 0;
    for (const Token& token : layout.tokens) {
        switch (token.kind) {
        case Token::Literal: putText(token.literal); break;
        case Token::IntPlace:
            // The first placeholder takes every digit the later ones leave over.
            ++intPlace;
            emitIntDigits(length - (layout.intPlaces - intPlace));
            break;
        case Token::Point:
            emitIntDigits(length);
            if (!frac.empty())
                put(decimalSeparator);
            break;
        case Token::FracPlace:
            emitIntDigits(length);
            if (fracPlace < frac.size())
                put(QLatin1Char(frac[fracPlace]));
            ++fracPlace;
            break;
        case Token::Exponent: {
            emitIntDigits(length);
            put(token.expChar);
            if (exponent < 0)
                put(QLatin1Char('-'));
            else if (token.expPlus)
                put(QLatin1Char('+'));
            QString digits = QString::number(exponent < 0 ? -exponent : exponent);
            if (digits.size() < token.expDigits)
                digits.prepend(QString(token.expDigits - digits.size(), QLatin1Char('0')));
            putText(digits);
            break;
        }
        }
    }
    text.append(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

// The layout of a one-section pattern ("0.##"), taken apart once per thread; the cache
// keeps the pattern's data alive, so its address names the same text while cached.
const Layout& CachedLayout(const QString& pattern)
{
    struct Known {
        QString pattern;
        Layout layout;
    };
    constexpr size_t kMaxKnown = 256;
    thread_local std::unordered_map<const QChar*, Known> known;
    if (const auto found = known.find(pattern.constData());
        found != known.end() && found->second.pattern.size() == pattern.size())
        return found->second.layout;
    if (known.size() >= kMaxKnown)
        known.clear();
    Known entry {pattern, ParseSection(pattern)};
    const QChar* key = entry.pattern.constData();
    return known.insert_or_assign(key, std::move(entry)).first->second.layout;
}

template <class F> void AppendFormatFloatImpl(QString& out, const QString& pattern, F value, QChar decimalSeparator)
{
    if (!std::isfinite(value)) {
        out += NonFiniteText(value);
        return;
    }
    if constexpr (std::is_same_v<F, double>) {
        // The grids' usual case: one fixed section, rounded without the digit string
        // unless the value lies at a half.
        if (!pattern.isEmpty() && !pattern.contains(QLatin1Char(';'))) {
            const Layout& layout = CachedLayout(pattern);
            Decimal rounded;
            if (!layout.scientific && QuickFixedDecimal(value, layout.maxDecimals, rounded)) {
                if (rounded.isZero())
                    return Render(out, layout, Decimal {}, false, decimalSeparator);
                return Render(out, layout, rounded, rounded.negative, decimalSeparator);
            }
        }
    }
    const std::vector<QStringView> sections = SplitSections(pattern);
    const Decimal d = ShortestDecimal(value);
    const bool negative = d.negative && !d.isZero();
    const bool hasZeroSection = sections.size() > 2 && !sections[2].isEmpty();
    const size_t index = negative && sections.size() > 1 && !sections[1].isEmpty() ? 1 : 0;

    if (sections[index].isEmpty()) {
        if (d.isZero() && hasZeroSection)
            return Render(out, ParseSection(sections[2]), Decimal {}, false, decimalSeparator);
        out += GeneralText(value, decimalSeparator, 15);
        return;
    }
    const Layout layout = ParseSection(sections[index]);
    Decimal rounded = d;
    RoundForLayout(rounded, layout);
    if (rounded.isZero()) {
        // Zero after rounding: the zero section, else the positive one, never a minus.
        if (hasZeroSection)
            return Render(out, ParseSection(sections[2]), Decimal {}, false, decimalSeparator);
        if (index == 1 && !sections[0].isEmpty())
            return Render(out, ParseSection(sections[0]), Decimal {}, false, decimalSeparator);
        return Render(out, layout, Decimal {}, false, decimalSeparator);
    }
    // A negative section writes its own sign (if any); only the positive one gets "-".
    return Render(out, layout, rounded, negative && index == 0, decimalSeparator);
}

// A text built by `build` (which appends to the text it is given) in a buffer kept for
// the thread, copied out at its exact size: a text grown by appending keeps up to as
// much again in spare room, and the protocols keep a hundred thousand of them.
template <class Build> QString ExactText(Build&& build)
{
    thread_local QString buffer;
    thread_local bool busy = false;
    if (busy) {
        QString own;
        build(own);
        return QString(own.constData(), own.size());
    }
    struct Release {
        ~Release()
        {
            busy = false;
            constexpr qsizetype kMaxKept = 1 << 16;
            if (buffer.capacity() > kMaxKept)
                buffer = QString();
        }
    } release;
    busy = true;
    buffer.truncate(0);
    build(buffer);
    return QString(buffer.constData(), buffer.size());
}

} // namespace

QString FormatFloat(const QString& pattern, long double value, QChar decimalSeparator)
{
    return ExactText([&](QString& out) { AppendFormatFloatImpl(out, pattern, value, decimalSeparator); });
}

QString FormatFloat(const QString& pattern, double value, QChar decimalSeparator)
{
    return ExactText([&](QString& out) { AppendFormatFloatImpl(out, pattern, value, decimalSeparator); });
}

void AppendFormatFloat(QString& out, const QString& pattern, double value, QChar decimalSeparator)
{
    AppendFormatFloatImpl(out, pattern, value, decimalSeparator);
}

} // namespace zorvan
