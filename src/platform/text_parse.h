#pragma once
// Numbers read straight from UTF-8 text (the attribute values of an XML document),
// without a QString in between. Same rules as ParseFloat in text_format.h: a text
// reads the same whichever form it comes in.

#include <optional>
#include <string_view>

#include "platform/text_format.h"

namespace zorvan {

std::optional<double> ParseFloatUtf8(std::string_view text, DecimalSeparators accepted = DecimalSeparators::Both);

} // namespace zorvan
