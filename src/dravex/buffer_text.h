#pragma once
// Texts crossing the library's boundary: zero-terminated code page 1251 strings in
// buffers the caller owns, of a capacity the exports' header fixes.

#include <QString>

#include <cstddef>

namespace dravex {

// The text of a caller's buffer up to its first zero, never reading past `aCapacity`
// bytes (a buffer without a zero ends at its capacity). A null buffer reads as empty.
QString ReadBufferText(const char* aBuffer, std::size_t aCapacity);

// Writes `aText` in code page 1251 with its terminating zero, at most `aCapacity` bytes
// in all: a longer text is cut to aCapacity - 1 bytes. Every character of code page 1251
// is one byte, so the cut always falls on a character boundary. Nothing is written
// when the buffer is null or has no room even for the zero.
void WriteBufferText(char* aBuffer, std::size_t aCapacity, const QString& aText);

// True when every character of `aText` has a place in code page 1251, so that the text
// comes back unchanged from the caller's buffer.
bool FitsCp1251(const QString& aText);

} // namespace dravex
