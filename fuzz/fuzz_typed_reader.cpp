// Project files, layer files and the climate files are XML from disk: the document
// loader and the typed attribute reader must take any bytes. Every attribute of every
// element is read as every type in both modes; the strict mode may raise our
// conversion error, the lenient mode must never raise, and a saved document must load
// again.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <pugixml.hpp>

#include "platform/xml.h"

namespace {

using zorvan::xml::ReadMode;

template <class V> void ReadBoth(const pugi::xml_node& element, const char* name)
{
    try {
        zorvan::xml::ReadAttribute<V>(element, name, ReadMode::Strict);
    } catch (const zorvan::xml::ConversionError&) {
    }
    // The lenient mode promises zero values, never an exception.
    try {
        zorvan::xml::ReadAttribute<V>(element, name, ReadMode::Lenient);
    } catch (...) {
        std::abort();
    }
}

void ReadEveryType(const pugi::xml_node& element, const char* name)
{
    ReadBoth<bool>(element, name);
    ReadBoth<qint8>(element, name);
    ReadBoth<quint8>(element, name);
    ReadBoth<qint16>(element, name);
    ReadBoth<quint16>(element, name);
    ReadBoth<qint32>(element, name);
    ReadBoth<quint32>(element, name);
    ReadBoth<qint64>(element, name);
    ReadBoth<float>(element, name);
    ReadBoth<double>(element, name);
    ReadBoth<QString>(element, name);
}

class AttributeReader : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() != pugi::node_element)
            return true;
        for (const pugi::xml_attribute& attribute : node.attributes())
            ReadEveryType(node, attribute.name());
        ReadEveryType(node, "absent");
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    pugi::xml_document document;
    try {
        zorvan::xml::LoadDocument(document, bytes);
    } catch (const zorvan::xml::XmlError&) {
        return 0;
    }
    ReadEveryType(pugi::xml_node(), "absent");
    AttributeReader reader;
    document.traverse(reader);

    const QByteArray saved = zorvan::xml::SaveDocument(document);
    pugi::xml_document again;
    try {
        zorvan::xml::LoadDocument(again, saved);
    } catch (const zorvan::xml::XmlError&) {
        // What the writer wrote, the reader must read.
        std::abort();
    }
    // Also as text, the way whole-project snapshots come back.
    try {
        zorvan::xml::LoadDocument(again, QString::fromUtf8(bytes));
    } catch (const zorvan::xml::XmlError&) {
    }
    return 0;
}
