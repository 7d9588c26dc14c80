#pragma once
// The two forms the project writer fills, with one description of the document for
// both: nodes of a pugixml document (the element writers the clipboard and block files
// borrow) and the document streamed straight into bytes (the file and the whole-project
// text). Internal to the storage.

#include <pugixml.hpp>

#include "platform/xml.h"

namespace zorvan::storage {

// Appends below a node of a document.
class NodeOut {
public:
    explicit NodeOut(pugi::xml_node aParent)
        : m_node(aParent)
    {
    }
    void Start(const char* aName)
    {
        pugi::xml_node child = m_node.append_child(aName);
        if (!child)
            throw zorvan::xml::XmlError(
                QStringLiteral("Не удалось записать элемент «%1»").arg(QString::fromUtf8(aName)));
        m_node = child;
    }
    void End() { m_node = m_node.parent(); }
    template <class V> void Attribute(const char* aName, const V& aValue)
    {
        zorvan::xml::SetAttribute(m_node, aName, aValue);
    }
    // What only a pugixml writer can write: aFill appends its elements to the open one.
    template <class Fill> void Nodes(Fill&& aFill) { aFill(m_node); }

private:
    pugi::xml_node m_node;
};

// Writes into a document writer.
class StreamOut {
public:
    explicit StreamOut(zorvan::xml::DocumentWriter& aWriter)
        : m_writer(aWriter)
    {
    }
    void Start(const char* aName) { m_writer.Start(aName); }
    void End() { m_writer.End(); }
    template <class V> void Attribute(const char* aName, const V& aValue) { m_writer.Attribute(aName, aValue); }
    template <class Fill> void Nodes(Fill&& aFill)
    {
        pugi::xml_document document;
        pugi::xml_node holder = document.append_child("holder");
        aFill(holder);
        for (pugi::xml_node node = holder.first_child(); node; node = node.next_sibling())
            m_writer.Node(node);
    }

private:
    zorvan::xml::DocumentWriter& m_writer;
};

} // namespace zorvan::storage

class IДанЭнергоПаспорта;

namespace zorvan::storage {

// The element "ДанныеЭнергоПаспорта" of the passport record, appended to the open
// element; nothing for a null record (passport_element.cpp).
template <class Out> void WritePassportRecord(Out& aOut, IДанЭнергоПаспорта* aRecord);

} // namespace zorvan::storage
