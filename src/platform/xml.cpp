#include "platform/xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/codepage.h"
#include "platform/text_format.h"
#include "platform/text_parse.h"
#include "platform/text_rules.h"

namespace zorvan::xml {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration;

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// The value of the encoding pseudo-attribute of a leading declaration, lower-cased;
// empty when the bytes do not start with a declaration that names one.
QByteArray DeclaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !IsBlank(bytes[5]))
        return {};
    // A declaration is short; a missing end is the parser's business.
    const qsizetype end = bytes.left(1024).indexOf("?>");
    if (end < 0)
        return {};
    const QByteArray declaration = bytes.left(end).toLower();
    qsizetype i = declaration.indexOf("encoding");
    while (i >= 0 && !IsBlank(declaration[i - 1]))
        i = declaration.indexOf("encoding", i + 1);
    if (i < 0)
        return {};
    i += 8;
    while (i < end && IsBlank(declaration[i]))
        ++i;
    if (i >= end || declaration[i] != '=')
        return {};
    ++i;
    while (i < end && IsBlank(declaration[i]))
        ++i;
    if (i >= end || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const char quote = declaration[i];
    const qsizetype close = declaration.indexOf(quote, i + 1);
    if (close < 0)
        return {};
    return declaration.mid(i + 1, close - i - 1);
}

bool IsCp1251Name(const QByteArray& encoding)
{
    return encoding == "windows-1251" || encoding == "cp1251" || encoding == "x-cp1251";
}

// What the parser found, in Russian (its own descriptions are English).
QString ParseErrorText(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_ok: return QStringLiteral("ошибки нет");
    case pugi::status_file_not_found: return QStringLiteral("файл не найден");
    case pugi::status_io_error: return QStringLiteral("ошибка чтения");
    case pugi::status_out_of_memory: return QStringLiteral("не хватает памяти");
    case pugi::status_internal_error: return QStringLiteral("внутренняя ошибка разбора");
    case pugi::status_unrecognized_tag: return QStringLiteral("не распознан тег");
    case pugi::status_bad_pi: return QStringLiteral("ошибка в инструкции обработки");
    case pugi::status_bad_comment: return QStringLiteral("ошибка в комментарии");
    case pugi::status_bad_cdata: return QStringLiteral("ошибка в разделе CDATA");
    case pugi::status_bad_doctype: return QStringLiteral("ошибка в объявлении типа документа");
    case pugi::status_bad_pcdata: return QStringLiteral("ошибка в тексте элемента");
    case pugi::status_bad_start_element: return QStringLiteral("ошибка в начальном теге элемента");
    case pugi::status_bad_attribute: return QStringLiteral("ошибка в атрибуте элемента");
    case pugi::status_bad_end_element: return QStringLiteral("ошибка в конечном теге элемента");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("конечный тег не соответствует начальному (данные оборваны или испорчены)");
    case pugi::status_append_invalid_root: return QStringLiteral("недопустимый корневой элемент");
    case pugi::status_no_document_element: return QStringLiteral("в документе нет ни одного элемента");
    }
    return QStringLiteral("ошибка разбора с кодом %1").arg(static_cast<int>(status));
}

// Gives the encoding the bytes were read in.
pugi::xml_encoding Parse(pugi::xml_document& document, const char* data, size_t size, pugi::xml_encoding encoding)
{
    const pugi::xml_parse_result result = document.load_buffer(data, size, kParseOptions, encoding);
    if (!result) {
        throw XmlError(QStringLiteral("Ошибка XML в позиции %1: %2")
                           .arg(static_cast<qint64>(result.offset))
                           .arg(ParseErrorText(result.status)));
    }
    return result.encoding;
}

// The document now holds UTF-8 text and is written back as UTF-8, so a declaration
// that named the encoding of the bytes it came from would lie when it is saved.
void DeclareUtf8(pugi::xml_document& document)
{
    const pugi::xml_node declaration = document.first_child();
    if (declaration.type() != pugi::node_declaration)
        return;
    pugi::xml_attribute encoding = declaration.attribute("encoding");
    if (encoding)
        encoding.set_value("UTF-8");
}

class ByteWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override
    {
        // The document arrives in small pieces: grow by doubling, so a large project is
        // copied a few times rather than at every piece.
        const qsizetype needed = bytes.size() + static_cast<qsizetype>(size);
        if (needed > bytes.capacity())
            bytes.reserve(std::max<qsizetype>(needed, 2 * bytes.capacity() + 4096));
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    QByteArray bytes;
};

std::optional<double> ParseWord(const QString& text)
{
    const QString word = TrimText(text).toUpper();
    if (word == QLatin1String("INF") || word == QLatin1String("+INF"))
        return std::numeric_limits<double>::infinity();
    if (word == QLatin1String("-INF"))
        return -std::numeric_limits<double>::infinity();
    if (word == QLatin1String("NAN"))
        return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

// Plain decimal whole number with blanks around; no value when it does not fit 64 bits.
std::optional<qint64> ParseDecimal(const QString& blanked)
{
    const QString text = TrimText(blanked);
    qsizetype begin = 0;
    const qsizetype end = text.size();
    bool negative = false;
    if (begin < end && (text[begin] == QLatin1Char('+') || text[begin] == QLatin1Char('-'))) {
        negative = text[begin] == QLatin1Char('-');
        ++begin;
    }
    if (begin == end)
        return std::nullopt;
    // The magnitude of the smallest qint64 is one more than the largest.
    const quint64 limit
        = negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const unsigned digit = c - u'0';
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        return static_cast<qint64>(magnitude);
    return magnitude == limit ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(magnitude);
}

[[noreturn]] void NotAnInteger(const QString& text)
{
    throw ConversionError(QStringLiteral("«%1» не является допустимым целым числом").arg(text));
}

template <class I> I ToInteger(const QString& text)
{
    const std::optional<qint64> value = ParseDecimal(text);
    if (!value)
        NotAnInteger(text);
    if constexpr (!std::is_same_v<I, qint64>) {
        if (*value < static_cast<qint64>(std::numeric_limits<I>::min())
            || *value > static_cast<qint64>(std::numeric_limits<I>::max())) {
            throw ConversionError(QStringLiteral("Число «%1» вне допустимого диапазона (от %2 до %3)")
                                      .arg(text)
                                      .arg(static_cast<qint64>(std::numeric_limits<I>::min()))
                                      .arg(static_cast<qint64>(std::numeric_limits<I>::max())));
        }
    }
    return static_cast<I>(*value);
}

bool ToBoolean(const QString& text)
{
    const QString word = TrimText(text);
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> number = ParseFloat(text))
        return *number != 0;
    throw ConversionError(QStringLiteral("«%1» не является допустимым логическим значением").arg(text));
}

double ToReal(const QString& text)
{
    double value = 0;
    if (VarIsDouble(text, value))
        return value;
    // "-NAN" is no number to the parser but the program has always read it as 0.
    if (TrimText(text).compare(QLatin1String("-NAN"), Qt::CaseInsensitive) == 0)
        return 0;
    throw ConversionError(QStringLiteral("«%1» не является допустимым числом").arg(text));
}

template <class V> ReadResult<V> Convert(const QString& text)
{
    if constexpr (std::is_same_v<V, QString>)
        return text;
    else if constexpr (std::is_same_v<V, bool>)
        return ToBoolean(text);
    else if constexpr (std::is_floating_point_v<V>)
        return ToReal(text);
    else
        return ToInteger<V>(text);
}

// The quick reading of a value from the attribute's own UTF-8 text, for the texts
// whose value is certain without the full rules: plain numbers and the words true and
// false. No value means "take the text way" (words, errors and their messages); it
// never means the text is wrong.
std::string_view TrimmedBytes(const char* text)
{
    std::string_view view(text);
    while (!view.empty() && IsBlank(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsBlank(view.back()))
        view.remove_suffix(1);
    return view;
}

bool SameAsciiWord(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

std::optional<double> PlainDecimal(const char* text)
{
    static constexpr double kPowers[]
        = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // The whole part, then the decimals after one point: each loop asks one question a
    // character.
    std::uint64_t mantissa = 0;
    const auto digitsFrom = [&mantissa](const char*& aAt) {
        const char* const start = aAt;
        for (; *aAt >= '0' && *aAt <= '9'; ++aAt)
            mantissa = mantissa * 10 + static_cast<unsigned>(*aAt - '0');
        return static_cast<int>(aAt - start);
    };
    int digits = digitsFrom(p);
    int decimals = 0;
    if (*p == '.') {
        ++p;
        decimals = digitsFrom(p);
        digits += decimals;
    }
    if (*p != '\0' || digits == 0 || digits > 15)
        return std::nullopt;
    const double value = static_cast<double>(mantissa) / kPowers[decimals];
    return negative ? -value : value;
}

template <class V> std::optional<ReadResult<V>> FastValue(const char* text)
{
    if constexpr (std::is_same_v<V, bool>) {
        // The words as the program writes them first, compared where they lie (a
        // shorter text stops at its end).
        if (text[0] == 't' && text[1] == 'r' && text[2] == 'u' && text[3] == 'e' && text[4] == '\0')
            return true;
        if (text[0] == 'f' && text[1] == 'a' && text[2] == 'l' && text[3] == 's' && text[4] == 'e' && text[5] == '\0')
            return false;
        const std::string_view word = TrimmedBytes(text);
        if (SameAsciiWord(word, "true"))
            return true;
        if (SameAsciiWord(word, "false"))
            return false;
        if (const std::optional<double> number = ParseFloatUtf8(text))
            return *number != 0;
        return std::nullopt;
    } else if constexpr (std::is_floating_point_v<V>) {
        // A plain decimal of at most 15 digits is a whole number below 2^53 divided by
        // a power of ten below 10^23: both exact doubles, so the one division rounds
        // correctly and gives what from_chars gives.
        if (const std::optional<double> value = PlainDecimal(text))
            return *value;
        // A number in the very form from_chars reads (digits, point, minus, exponent,
        // as the program writes them) needs no copy; from_chars is also what the full
        // rules end in, so the value is the same.
        const char* end = text;
        bool plain = true;
        for (; *end; ++end) {
            const char c = *end;
            if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E')) {
                plain = false;
                break;
            }
        }
        if (plain && end != text) {
            double value = 0;
            const auto result = std::from_chars(text, end, value);
            if (result.ec == std::errc() && result.ptr == end)
                return value;
        }
        return ParseFloatUtf8(text, DecimalSeparators::Both);
    } else {
        const auto inRange = [](qint64 aValue) {
            return aValue >= static_cast<qint64>(std::numeric_limits<V>::min())
                && aValue <= static_cast<qint64>(std::numeric_limits<V>::max());
        };
        // Digits with a minus at most, as the program writes them, of a size that cannot
        // overflow: read at once. Anything else takes the full way below.
        {
            const char* p = text;
            const bool negative = *p == '-';
            p += negative ? 1 : 0;
            qint64 value = 0;
            int count = 0;
            for (; count < 18 && *p >= '0' && *p <= '9'; ++p, ++count)
                value = value * 10 + (*p - '0');
            if (*p == '\0' && count > 0) {
                value = negative ? -value : value;
                if (!inRange(value))
                    return std::nullopt;
                return static_cast<V>(value);
            }
        }
        std::string_view digits = TrimmedBytes(text);
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1); // from_chars takes "-" but not "+", and no sign after it
            if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
                return std::nullopt;
        }
        qint64 value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
            return std::nullopt;
        if (!inRange(value))
            return std::nullopt;
        return static_cast<V>(value);
    }
}

pugi::xml_attribute AttributeForWriting(pugi::xml_node& node, const char* name)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    if (!attribute)
        throw XmlError(QStringLiteral("Не удалось записать атрибут «%1»").arg(QString::fromUtf8(name)));
    return attribute;
}

void SetText(pugi::xml_node& node, const char* name, const char* utf8)
{
    if (!AttributeForWriting(node, name).set_value(utf8))
        throw XmlError(QStringLiteral("Не удалось записать атрибут «%1»").arg(QString::fromUtf8(name)));
}

} // namespace

qint64 MarkupOpenings(QByteArrayView bytes)
{
    qint64 count = 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        const void* found = std::memchr(at, '<', static_cast<size_t>(end - at));
        if (!found)
            break;
        ++count;
        at = static_cast<const char*>(found) + 1;
    }
    return count;
}

void LoadDocument(pugi::xml_document& document, const QByteArray& bytes)
{
    // pugixml knows the Unicode forms and Latin-1; the 8-bit Cyrillic files of other
    // programs are decoded here first.
    if (IsCp1251Name(DeclaredEncoding(bytes))) {
        const QByteArray utf8 = FromCp1251(bytes).toUtf8();
        Parse(document, utf8.constData(), static_cast<size_t>(utf8.size()), pugi::encoding_utf8);
        DeclareUtf8(document);
        return;
    }
    if (Parse(document, bytes.constData(), static_cast<size_t>(bytes.size()), pugi::encoding_auto)
        != pugi::encoding_utf8)
        DeclareUtf8(document);
}

void LoadDocumentInPlace(pugi::xml_document& document, QByteArray& bytes)
{
    if (IsCp1251Name(DeclaredEncoding(bytes))) {
        LoadDocument(document, bytes);
        return;
    }
    const pugi::xml_parse_result result = document.load_buffer_inplace(
        bytes.data(), static_cast<size_t>(bytes.size()), kParseOptions, pugi::encoding_auto);
    if (!result) {
        throw XmlError(QStringLiteral("Ошибка XML в позиции %1: %2")
                           .arg(static_cast<qint64>(result.offset))
                           .arg(ParseErrorText(result.status)));
    }
    if (result.encoding != pugi::encoding_utf8)
        DeclareUtf8(document);
}

void LoadDocument(pugi::xml_document& document, const QString& text)
{
    // The text is decoded already: whatever encoding its declaration names is history.
    const QByteArray utf8 = text.toUtf8();
    Parse(document, utf8.constData(), static_cast<size_t>(utf8.size()), pugi::encoding_utf8);
    DeclareUtf8(document);
}

QByteArray SaveDocument(const pugi::xml_document& document)
{
    // format_no_declaration only stops pugixml from inventing a declaration; a
    // declaration node of the document is written like any other node.
    ByteWriter writer;
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.bytes;
}

void AddDeclaration(pugi::xml_document& document, const char* encoding)
{
    while (document.first_child().type() == pugi::node_declaration)
        document.remove_child(document.first_child());
    pugi::xml_node declaration = document.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    if (encoding)
        declaration.append_attribute("encoding").set_value(encoding);
}

QString Name(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.name());
}

QString Text(const pugi::xml_attribute& attribute)
{
    return QString::fromUtf8(attribute.value());
}

QString AttributeText(const pugi::xml_node& node, const char* name)
{
    return Text(node.attribute(name));
}

pugi::xml_node Child(const pugi::xml_node& node, const QString& name)
{
    return node.child(name.toUtf8().constData());
}

void SetAttribute(pugi::xml_node& node, const char* name, const QString& value)
{
    SetText(node, name, value.toUtf8().constData());
}

void SetAttribute(pugi::xml_node& node, const char* name, double value)
{
    // The files have always spelled the missing number "NaN"; the platform says "NAN".
    if (std::isnan(value)) {
        SetText(node, name, "NaN");
        return;
    }
    char text[kFloatTextCapacity + 1];
    text[FloatToChars(text, value, '.')] = '\0';
    SetText(node, name, text);
}

void SetAttribute(pugi::xml_node& node, const char* name, float value)
{
    // The double the float converts to, 15 digits: -2.2f is written -2.20000004768372,
    // which narrows back to the same float.
    SetAttribute(node, name, static_cast<double>(value));
}

void SetAttribute(pugi::xml_node& node, const char* name, bool value)
{
    SetText(node, name, value ? "true" : "false");
}

void SetAttribute(pugi::xml_node& node, const char* name, qint64 value)
{
    char text[24];
    *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
    SetText(node, name, text);
}

template <ReadableAttribute V>
ReadResult<V> ReadAttribute(const pugi::xml_node& element, const char* name, ReadMode mode)
{
    return ReadAttribute<V>(element.attribute(name), mode);
}

template <ReadableAttribute V> ReadResult<V> ReadAttribute(const pugi::xml_attribute& attribute, ReadMode mode)
{
    if (!attribute)
        return ReadResult<V> {};
    if constexpr (!std::is_same_v<V, QString>) {
        if (const std::optional<ReadResult<V>> value = FastValue<V>(attribute.value()))
            return *value;
    }
    const QString text = Text(attribute);
    if (mode == ReadMode::Strict)
        return Convert<V>(text);
    try {
        return Convert<V>(text);
    } catch (const ConversionError&) {
        return ReadResult<V> {};
    }
}

template ReadResult<bool> ReadAttribute<bool>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<qint8> ReadAttribute<qint8>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<quint8> ReadAttribute<quint8>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<qint16> ReadAttribute<qint16>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<quint16> ReadAttribute<quint16>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<qint32> ReadAttribute<qint32>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<quint32> ReadAttribute<quint32>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<qint64> ReadAttribute<qint64>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<float> ReadAttribute<float>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<double> ReadAttribute<double>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<QString> ReadAttribute<QString>(const pugi::xml_node&, const char*, ReadMode);
template ReadResult<bool> ReadAttribute<bool>(const pugi::xml_attribute&, ReadMode);
template ReadResult<qint8> ReadAttribute<qint8>(const pugi::xml_attribute&, ReadMode);
template ReadResult<quint8> ReadAttribute<quint8>(const pugi::xml_attribute&, ReadMode);
template ReadResult<qint16> ReadAttribute<qint16>(const pugi::xml_attribute&, ReadMode);
template ReadResult<quint16> ReadAttribute<quint16>(const pugi::xml_attribute&, ReadMode);
template ReadResult<qint32> ReadAttribute<qint32>(const pugi::xml_attribute&, ReadMode);
template ReadResult<quint32> ReadAttribute<quint32>(const pugi::xml_attribute&, ReadMode);
template ReadResult<qint64> ReadAttribute<qint64>(const pugi::xml_attribute&, ReadMode);
template ReadResult<float> ReadAttribute<float>(const pugi::xml_attribute&, ReadMode);
template ReadResult<double> ReadAttribute<double>(const pugi::xml_attribute&, ReadMode);
template ReadResult<QString> ReadAttribute<QString>(const pugi::xml_attribute&, ReadMode);

namespace {

std::uint64_t NameHead(const char* name, std::size_t length)
{
    std::uint64_t head = 0;
    if (length >= sizeof head) {
        std::memcpy(&head, name, sizeof head);
        return head;
    }
    for (std::size_t i = 0; i < length; ++i)
        head |= std::uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
    return head;
}

} // namespace

Attributes::Attributes(const pugi::xml_node& element)
{
    // One pass: the inline entries first, all of them moved to the heap when more come.
    std::size_t capacity = kInlineEntries;
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (m_count == capacity) {
            capacity *= 2;
            auto larger = std::make_unique_for_overwrite<Entry[]>(capacity);
            std::copy(m_entries, m_entries + m_count, larger.get());
            m_large = std::move(larger);
            m_entries = m_large.get();
        }
        const char* name = attribute.name();
        const std::size_t length = std::strlen(name);
        m_entries[m_count++] = {NameHead(name, length), length, name, attribute.internal_object()};
    }
    // Two attributes of one name are looked for only among keys that share a bit of a
    // mask; the files the program writes have none. The mask has room for an element of
    // a hundred and more attributes (the passport record) to meet few false alarms, each
    // of which compares the name with every one before it. An element with more
    // attributes than the mask serves is checked in sorted order instead, so that a file
    // of many attributes on one element costs its length, not its square.
    if (m_count > kMaskedEntries) {
        m_unique = !hasRepeatedName();
        return;
    }
    std::uint64_t seen[16] = {};
    for (std::size_t i = 0; i < m_count && m_unique; ++i) {
        const Entry& entry = m_entries[i];
        // Many names share their first bytes ("ПлощОстекл..."): the last ones count too.
        std::uint64_t tail = 0;
        if (entry.length > sizeof tail)
            std::memcpy(&tail, entry.name + entry.length - sizeof tail, sizeof tail);
        const std::uint64_t key
            = ((entry.head ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ entry.length) * 0x9E3779B97F4A7C15ull) >> 54;
        std::uint64_t& word = seen[key >> 6];
        const std::uint64_t bit = std::uint64_t(1) << (key & 63);
        if (word & bit) {
            for (std::size_t j = 0; j < i; ++j) {
                if (same(m_entries[j], entry.head, std::string_view(entry.name, entry.length))) {
                    m_unique = false;
                    break;
                }
            }
        }
        word |= bit;
    }
}

bool Attributes::hasRepeatedName() const
{
    // Ordered by the first bytes, the length and then the rest of the name: equal names
    // end up side by side.
    std::vector<const Entry*> order(m_count);
    for (std::size_t i = 0; i < m_count; ++i)
        order[i] = &m_entries[i];
    constexpr std::size_t kHead = sizeof(std::uint64_t);
    const auto rest = [](const Entry* entry) {
        return entry->length > kHead ? std::string_view(entry->name + kHead, entry->length - kHead)
                                     : std::string_view();
    };
    std::sort(order.begin(), order.end(), [&rest](const Entry* a, const Entry* b) {
        if (a->head != b->head)
            return a->head < b->head;
        if (a->length != b->length)
            return a->length < b->length;
        return rest(a) < rest(b);
    });
    for (std::size_t i = 1; i < m_count; ++i) {
        if (same(*order[i - 1], order[i]->head, std::string_view(order[i]->name, order[i]->length)))
            return true;
    }
    return false;
}

bool Attributes::same(const Entry& entry, std::uint64_t head, std::string_view name)
{
    constexpr std::size_t kHead = sizeof head;
    return entry.head == head && entry.length == name.size()
        && (name.size() <= kHead || std::memcmp(entry.name + kHead, name.data() + kHead, name.size() - kHead) == 0);
}

pugi::xml_attribute Attributes::Find(std::string_view name) const
{
    const std::uint64_t head = NameHead(name.data(), name.size());
    // The first of equal names counts, so only a list without them is searched from
    // where the last search ended.
    std::size_t i = m_unique ? m_next : 0;
    for (std::size_t k = 0; k < m_count; ++k, ++i) {
        if (i == m_count)
            i = 0;
        if (same(m_entries[i], head, name)) {
            m_next = i + 1;
            return pugi::xml_attribute(m_entries[i].attribute);
        }
    }
    return {};
}

QString Attributes::Text(std::string_view name) const
{
    return xml::Text(Find(name));
}

QString TextCache::Text(const pugi::xml_attribute& attribute)
{
    static constexpr std::size_t kLongest = 128;
    const char* value = attribute.value();
    const std::size_t length = std::strlen(value);
    if (length > kLongest)
        return QString::fromUtf8(value, static_cast<qsizetype>(length));
    // The place: the length with the first and the last eight bytes.
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::memcpy(&first, value, std::min<std::size_t>(length, 8));
    if (length > 8)
        std::memcpy(&last, value + length - 8, 8);
    const std::uint64_t key
        = ((first * 0x9E3779B97F4A7C15ull) ^ (last * 0xC2B2AE3D27D4EB4Full) ^ length) * 0xFF51AFD7ED558CCDull;
    if (!m_slots)
        m_slots = std::make_unique<Slot[]>(kSlots);
    Slot& slot = m_slots[static_cast<std::size_t>(key >> 56) % kSlots];
    if (slot.bytes.size() == static_cast<qsizetype>(length) && std::memcmp(slot.bytes.constData(), value, length) == 0
        && !slot.text.isNull())
        return slot.text;
    // The slot's bytes are written over in place: a text that misses costs its QString only.
    slot.bytes.resize(static_cast<qsizetype>(length));
    std::memcpy(slot.bytes.data(), value, length);
    slot.text = QString::fromUtf8(value, static_cast<qsizetype>(length));
    return slot.text;
}

bool VarIsDouble(const QString& text, double& value)
{
    // One attempt with either separator does what two attempts with the process
    // separator switched between "," and "." did.
    std::optional<double> parsed = ParseFloat(text, DecimalSeparators::Both);
    if (!parsed)
        parsed = ParseWord(text);
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

} // namespace zorvan::xml

namespace zorvan::xml {

namespace {

// What the writer hands its sink at a time, and what it keeps at most beyond that.
constexpr qsizetype kFlushSize = 64 * 1024;

class NodeWriter : public pugi::xml_writer {
public:
    explicit NodeWriter(DocumentWriter& writer, void (*put)(DocumentWriter&, const char*, std::size_t))
        : m_writer(writer)
        , m_put(put)
    {
    }
    void write(const void* data, size_t size) override { m_put(m_writer, static_cast<const char*>(data), size); }

private:
    DocumentWriter& m_writer;
    void (*m_put)(DocumentWriter&, const char*, std::size_t);
};

// The characters pugixml escapes in an attribute's text: the control characters, the
// ampersand, "<" and the quotation mark.
constexpr bool EscapedInAttribute(unsigned char c)
{
    return c < 0x20 || c == '&' || c == '<' || c == '"';
}

} // namespace

DocumentWriter::DocumentWriter(Sink sink, void* context)
    : m_sink(sink)
    , m_context(context)
{
}

char* DocumentWriter::room(std::size_t size)
{
    const qsizetype used = m_bytes.size();
    const qsizetype needed = used + static_cast<qsizetype>(size);
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::max<qsizetype>(needed, std::max<qsizetype>(2 * m_bytes.capacity(), 4096)));
    m_bytes.resize(needed);
    return m_bytes.data() + used;
}

void DocumentWriter::put(const char* text, std::size_t size)
{
    std::memcpy(room(size), text, size);
}

void DocumentWriter::flushIfFull()
{
    if (m_sink && m_bytes.size() >= kFlushSize) {
        m_sink(m_context, m_bytes.constData(), static_cast<std::size_t>(m_bytes.size()));
        m_bytes.resize(0);
    }
}

void DocumentWriter::closeStartTag()
{
    if (m_startTagOpen) {
        put(">", 1);
        m_startTagOpen = false;
    }
}

void DocumentWriter::Declaration()
{
    closeStartTag();
    static constexpr std::string_view kDeclaration = "<?xml version=\"1.0\"?>";
    put(kDeclaration.data(), kDeclaration.size());
}

void DocumentWriter::Start(const char* name)
{
    closeStartTag();
    const std::size_t length = std::strlen(name);
    char* p = room(length + 1);
    *p++ = '<';
    std::memcpy(p, name, length);
    m_open.push_back(name);
    m_startTagOpen = true;
}

void DocumentWriter::End()
{
    if (m_open.empty())
        throw XmlError(QStringLiteral("Запись документа: закрывается элемент, который не был открыт"));
    const char* name = m_open.back();
    m_open.pop_back();
    if (m_startTagOpen) {
        put("/>", 2);
        m_startTagOpen = false;
    } else {
        const std::size_t length = std::strlen(name);
        char* p = room(length + 3);
        *p++ = '<';
        *p++ = '/';
        std::memcpy(p, name, length);
        p[length] = '>';
    }
    flushIfFull();
}

void DocumentWriter::attributeName(const char* name)
{
    if (!m_startTagOpen)
        throw XmlError(QStringLiteral("Не удалось записать атрибут «%1»").arg(QString::fromUtf8(name)));
    const std::size_t length = std::strlen(name);
    char* p = room(length + 3);
    *p++ = ' ';
    std::memcpy(p, name, length);
    p[length] = '=';
    p[length + 1] = '"';
}

void DocumentWriter::escaped(const char* text, std::size_t size)
{
    // Every byte becomes at most six ("&quot;").
    char* const start = room(6 * size + 1);
    char* p = start;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!EscapedInAttribute(c)) {
            *p++ = static_cast<char>(c);
            continue;
        }
        const char* entity = nullptr;
        switch (c) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '"': entity = "&quot;"; break;
        default:
            *p++ = '&';
            *p++ = '#';
            *p++ = static_cast<char>('0' + c / 10);
            *p++ = static_cast<char>('0' + c % 10);
            *p++ = ';';
            continue;
        }
        for (; *entity; ++entity)
            *p++ = *entity;
    }
    *p++ = '"';
    m_bytes.resize(m_bytes.size() - (6 * static_cast<qsizetype>(size) + 1) + (p - start));
}

void DocumentWriter::Attribute(const char* name, const char* value)
{
    attributeName(name);
    escaped(value, std::strlen(value));
}

void DocumentWriter::Attribute(const char* name, QStringView value)
{
    attributeName(name);
    // UTF-8 as QString::toUtf8 makes it (a lone surrogate becomes "?"), escaped on the
    // way; the text ends at a zero character, as the C text pugixml is given would.
    const qsizetype n = value.size();
    const char16_t* s = value.utf16();
    // Every UTF-16 unit becomes at most three bytes, or six as an entity.
    char* const start = room(6 * static_cast<std::size_t>(n) + 1);
    char* p = start;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            if (c == 0)
                break;
            if (!EscapedInAttribute(static_cast<unsigned char>(c))) {
                *p++ = static_cast<char>(c);
                continue;
            }
            const char* entity = nullptr;
            switch (c) {
            case u'&': entity = "&amp;"; break;
            case u'<': entity = "&lt;"; break;
            case u'"': entity = "&quot;"; break;
            default:
                *p++ = '&';
                *p++ = '#';
                *p++ = static_cast<char>('0' + c / 10);
                *p++ = static_cast<char>('0' + c % 10);
                *p++ = ';';
                continue;
            }
            for (; *entity; ++entity)
                *p++ = *entity;
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t u = QChar::surrogateToUcs4(c, s[i + 1]);
            ++i;
            *p++ = static_cast<char>(0xF0 | (u >> 18));
            *p++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            *p++ = '?';
        } else {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    *p++ = '"';
    m_bytes.resize(m_bytes.size() - (6 * static_cast<qsizetype>(n) + 1) + (p - start));
}

void DocumentWriter::Attribute(const char* name, double value)
{
    attributeName(name);
    char* const start = room(kFloatTextCapacity + 1);
    char* p = start;
    // The files have always spelled the missing number "NaN"; the platform says "NAN".
    if (std::isnan(value)) {
        std::memcpy(p, "NaN", 3);
        p += 3;
    } else {
        p += FloatToChars(p, value, '.');
    }
    *p++ = '"';
    m_bytes.resize(m_bytes.size() - (kFloatTextCapacity + 1) + (p - start));
}

void DocumentWriter::Attribute(const char* name, bool value)
{
    attributeName(name);
    if (value)
        put("true\"", 5);
    else
        put("false\"", 6);
}

void DocumentWriter::Attribute(const char* name, qint64 value)
{
    attributeName(name);
    char* const start = room(22);
    char* p = std::to_chars(start, start + 21, value).ptr;
    *p++ = '"';
    m_bytes.resize(m_bytes.size() - 22 + (p - start));
}

void DocumentWriter::Node(const pugi::xml_node& node)
{
    closeStartTag();
    NodeWriter writer(*this, [](DocumentWriter& self, const char* data, std::size_t size) { self.put(data, size); });
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    flushIfFull();
}

void DocumentWriter::Finish()
{
    if (!m_open.empty())
        throw XmlError(
            QStringLiteral("Запись документа: элемент «%1» не закрыт").arg(QString::fromUtf8(m_open.back())));
    if (m_sink && !m_bytes.isEmpty()) {
        m_sink(m_context, m_bytes.constData(), static_cast<std::size_t>(m_bytes.size()));
        m_bytes.resize(0);
    }
}

QByteArray DocumentWriter::Take()
{
    return std::exchange(m_bytes, QByteArray());
}

} // namespace zorvan::xml
