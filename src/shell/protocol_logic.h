#pragma once
// The protocol window without its widgets: what it shows for the lines of a protocol
// sink, taken as they are at the moment the window opens.

#include <QString>
#include <QStringList>

#include <memory>

class IZorvanGetProtocol;
class TProtocolLines;

// The lines of a protocol sink as the window shows them: nothing for no sink or an
// empty list (no window then), else a copy of the lines.
QStringList ProtocolLinesToShow(const std::shared_ptr<IZorvanGetProtocol>& aProtocol);
// The same lines read by index, without making each a text: what the window holds.
// Never nullptr; no lines for no sink.
std::shared_ptr<const TProtocolLines> ProtocolLinesForWindow(const std::shared_ptr<IZorvanGetProtocol>& aProtocol);

// The rich text of the lines: one paragraph per line. Lines are small HTML fragments;
// a "<" that opens no tag ("<---", "1 < 2") shows as typed instead of swallowing the
// rest of the line.
QString ProtocolHtml(const QStringList& aLines);
// The same for the lines aFirst .. aFirst + aCount - 1 of aLines (those that exist): the
// window lays out only the lines on screen, and reads the rest only to copy them.
QString ProtocolHtml(const QStringList& aLines, qsizetype aFirst, qsizetype aCount);
QString ProtocolHtml(const TProtocolLines& aLines, qsizetype aFirst, qsizetype aCount);

// What the window shows before it has any lines.
inline const QString kПротоколПуст = QStringLiteral("Протокол пуст Выполните расчет!");
