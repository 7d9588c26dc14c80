#pragma once
// How deep the elements of a document's bytes nest, measured before the document is
// parsed: a reader that refuses a flood of markup tells a document nested deeper than
// its format ever is from one that merely holds too many elements.

#include <QByteArrayView>
#include <QtGlobal>

namespace zorvan::xml {

// The deepest nesting of elements in the bytes: start tags open a level, end tags close
// one, empty-element tags ("<a/>") neither; comments, CDATA sections, declarations and
// processing instructions are passed over, and quoted attribute values may hold any
// character. One pass, no allocation; damaged markup gives a count, never a failure.
qint64 MarkupDepth(QByteArrayView bytes);

} // namespace zorvan::xml
