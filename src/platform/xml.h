#pragma once
// The one XML layer of the program, over pugixml: documents from and to bytes and
// files, attribute texts as the program writes them, and the typed attribute reader.
//
// The typed reader turns an attribute into a value of a requested type:
// - absent (no element, no attribute) gives the type's zero value;
// - in the strict mode an attribute present with an empty text is a conversion
//   error for numbers and Booleans (ConversionError), and an empty text for a text;
// - in the lenient mode (files whose rules say an empty value is zero) an empty or
//   unreadable number or Boolean gives the zero value, and never raises;
// - reals take "," or "." as the decimal separator and the words INF, +INF, -INF and
//   NAN in any case; "-NAN" reads as 0;
// - Booleans are "true"/"false" in any case or a whole number (0 false, else true).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/errors.h"

namespace zorvan::xml {

// An attribute text that is not a value of the requested type.
class ConversionError : public zorvan::Exception {
public:
    using zorvan::Exception::Exception;
};

// A document that could not be parsed or written.
class XmlError : public zorvan::Exception {
public:
    using zorvan::Exception::Exception;
};

enum class ReadMode { Strict, Lenient };

// How many elements a document's bytes can hold at most: its "<" signs (end tags,
// comments and declarations count too). Counted before parsing, so that a reader can
// refuse a flood of elements before a node of it exists.
qint64 MarkupOpenings(QByteArrayView bytes);

// Parses UTF-8 (or declared-encoding) bytes; raises XmlError with the position of a fault.
void LoadDocument(pugi::xml_document& document, const QByteArray& bytes);
void LoadDocument(pugi::xml_document& document, const QString& text);
// The same, parsing the bytes where they are instead of copying them first: the
// document points into `bytes`, which must outlive it and are changed by the parse.
void LoadDocumentInPlace(pugi::xml_document& document, QByteArray& bytes);
// The document as UTF-8 bytes without indentation; the declaration is whatever
// declaration node the document holds (nothing is added).
QByteArray SaveDocument(const pugi::xml_document& document);
// Adds the declaration node <?xml version="1.0"?> (with encoding when given) first.
void AddDeclaration(pugi::xml_document& document, const char* encoding = nullptr);

// Names and texts in QString.
QString Name(const pugi::xml_node& node);
QString Text(const pugi::xml_attribute& attribute);
QString AttributeText(const pugi::xml_node& node, const char* name);
pugi::xml_node Child(const pugi::xml_node& node, const QString& name);

// Writes an attribute the way the program writes them: reals with "." and at most
// 15 significant digits ("1E-5"), Booleans as "true"/"false", whole numbers plainly.
void SetAttribute(pugi::xml_node& node, const char* name, const QString& value);
void SetAttribute(pugi::xml_node& node, const char* name, double value);
void SetAttribute(pugi::xml_node& node, const char* name, float value);
void SetAttribute(pugi::xml_node& node, const char* name, bool value);
void SetAttribute(pugi::xml_node& node, const char* name, qint64 value);
inline void SetAttribute(pugi::xml_node& node, const char* name, int value)
{
    SetAttribute(node, name, static_cast<qint64>(value));
}
inline void SetAttribute(pugi::xml_node& node, const char* name, const char* value)
{
    SetAttribute(node, name, QString::fromUtf8(value));
}

// A document written straight into bytes, element by element, in exactly the form
// SaveDocument gives for the same nodes (raw, UTF-8, "/>" closing an empty element,
// attribute texts escaped as pugixml escapes them). Nothing of the document is kept
// but the names of the open elements; the bytes go to the sink whenever they pass the
// flush size, or stay in the writer for Take() when there is no sink. Names of
// elements and attributes are written as they are and must outlive their element.
class DocumentWriter {
public:
    using Sink = void (*)(void* context, const char* data, std::size_t size);
    DocumentWriter() = default;
    DocumentWriter(Sink sink, void* context);
    DocumentWriter(const DocumentWriter&) = delete;
    DocumentWriter& operator=(const DocumentWriter&) = delete;

    // <?xml version="1.0"?>
    void Declaration();
    void Start(const char* name);
    // Closes the innermost open element.
    void End();
    void Attribute(const char* name, QStringView value);
    void Attribute(const char* name, const QString& value) { Attribute(name, QStringView(value)); }
    void Attribute(const char* name, double value);
    void Attribute(const char* name, float value) { Attribute(name, static_cast<double>(value)); }
    void Attribute(const char* name, bool value);
    void Attribute(const char* name, qint64 value);
    void Attribute(const char* name, int value) { Attribute(name, static_cast<qint64>(value)); }
    // A UTF-8 text up to its terminating zero.
    void Attribute(const char* name, const char* value);
    // A node of a parsed or built document with its subtree, as SaveDocument writes it.
    void Node(const pugi::xml_node& node);

    // Hands what is left to the sink; raises XmlError while an element is open.
    void Finish();
    // Without a sink: the bytes written so far, taken out of the writer.
    QByteArray Take();

private:
    void closeStartTag();
    void attributeName(const char* name);
    void escaped(const char* text, std::size_t size);
    void flushIfFull();
    char* room(std::size_t size);
    void put(const char* text, std::size_t size);

    Sink m_sink = nullptr;
    void* m_context = nullptr;
    QByteArray m_bytes;
    std::vector<const char*> m_open;
    bool m_startTagOpen = false;
};

// The types the typed reader knows.
template <class V, class... Types> inline constexpr bool IsOneOf = (std::is_same_v<V, Types> || ...);
template <class V>
concept ReadableAttribute
    = IsOneOf<V, bool, qint8, quint8, qint16, quint16, qint32, quint32, qint64, float, double, QString>;

// What the typed reader gives for V: V itself, except that a float comes back as the
// double it parsed to ("0.1" gives the double 0.1); the caller narrows it when it stores it.
template <class V> using ReadResult = std::conditional_t<std::is_same_v<V, float>, double, V>;

// The typed reader. V is one of bool, qint8, quint8, qint16, quint16, qint32, quint32,
// qint64, float, double or QString. A real read as float keeps the double it parsed
// to until the caller narrows it, so read reals as double where precision matters.
template <ReadableAttribute V>
ReadResult<V> ReadAttribute(const pugi::xml_node& element, const char* name, ReadMode mode = ReadMode::Strict);
// The same on an attribute found already; a null attribute reads as absent.
template <ReadableAttribute V>
ReadResult<V> ReadAttribute(const pugi::xml_attribute& attribute, ReadMode mode = ReadMode::Strict);

// The attributes of one element, listed in one pass over them. A reader that asks an
// element for many names, most of them often absent, compares each name with a short
// key of every attribute (its length and first bytes) instead of asking pugixml to walk
// the element's attribute list once per name. Of two attributes with one name the
// first counts, as with pugi::xml_node::attribute. The element must not change while
// the list is in use.
class Attributes {
public:
    explicit Attributes(const pugi::xml_node& element);
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    // The attribute of that name; a null attribute when absent.
    pugi::xml_attribute Find(std::string_view name) const;
    // How many attributes the element has.
    std::size_t Count() const { return m_count; }
    bool Has(std::string_view name) const { return static_cast<bool>(Find(name)); }
    QString Text(std::string_view name) const;
    template <ReadableAttribute V> ReadResult<V> Read(std::string_view name, ReadMode mode = ReadMode::Strict) const
    {
        return ReadAttribute<V>(Find(name), mode);
    }

private:
    struct Entry {
        std::uint64_t head; // the first eight bytes of the name, zeros after its end
        std::size_t length;
        const char* name;
        pugi::xml_attribute_struct* attribute;
    };
    static bool same(const Entry& entry, std::uint64_t head, std::string_view name);
    bool hasRepeatedName() const;
    static constexpr std::size_t kInlineEntries = 32;
    // The most attributes whose names are checked for repeats through the mask.
    static constexpr std::size_t kMaskedEntries = 256;
    Entry m_inline[kInlineEntries];
    std::unique_ptr<Entry[]> m_large;
    Entry* m_entries = m_inline;
    std::size_t m_count = 0;
    // Without two attributes of one name a search may start after the last one found,
    // which is where a reader that asks in the order of the file finds the next.
    bool m_unique = true;
    mutable std::size_t m_next = 0;
};

// The texts of attributes that repeat across a document (a room's purpose, its part of
// the building, an orientation), converted once and then shared: every reader of the
// same text gets the same implicitly shared QString while it stays in the cache, a
// table of a few hundred places chosen by a quick key of the text. Long texts are
// converted each time.
class TextCache {
public:
    // The attribute's text, as Text(attribute) gives it.
    QString Text(const pugi::xml_attribute& attribute);

private:
    struct Slot {
        QByteArray bytes;
        QString text;
    };
    static constexpr std::size_t kSlots = 256;
    std::unique_ptr<Slot[]> m_slots;
};

// Real number from text as the storage reads it: "," or "." (one of them), optional
// exponent, blanks around, or one of the words INF, +INF, -INF, NAN in any case;
// no value for anything else (an empty text and "-NAN" included).
bool VarIsDouble(const QString& text, double& value);

} // namespace zorvan::xml
