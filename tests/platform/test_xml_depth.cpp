// How deep a document's elements nest, measured on its bytes before parsing.
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/xml_depth.h"

namespace zorvan::xml {
namespace {

TEST(MarkupDepth, CountsOnlyElementsThatOpenALevel)
{
    const struct {
        QByteArray bytes;
        qint64 depth;
    } cases[] = {
        {"", 0},
        {"text without markup", 0},
        {"<?xml version=\"1.0\"?><a><b/><b/></a>", 1},
        {"<a><b><c>x</c></b><b/></a>", 3},
        // What only looks like markup opens nothing.
        {"<a><!-- <b><c><d> --><![CDATA[<b><c>]]><?pi <b>?><!DOCTYPE a></a>", 1},
        {"<a t=\"x > y\" u='/>'><b v=\"<c>\"/></a>", 1},
        // Damaged markup still gives a count.
        {"<a><b><c", 3},
        {"</a></a><a>", 1},
        {QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000), 100000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkupDepth(c.bytes), c.depth) << c.bytes.left(60).constData();
}

} // namespace
} // namespace zorvan::xml
