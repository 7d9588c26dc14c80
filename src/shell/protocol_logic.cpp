/*
 * Turns protocol lines into rich text, one zero-margin paragraph per line, and fetches those lines
 * from a sink that may be null. Both range overloads clip the request to the existing lines and
 * pass each through escapeStrayBrackets, which keeps tags and escapes other "<" characters.
 */
#include "shell/protocol_logic.h"

#include <algorithm>

#include "model/model_interfaces.h"
#include "model/protocol.h"

namespace {

// A "<" opens a tag only before a letter, "/" or "!" (a comment or declaration).
bool opensTag(const QString& aLine, qsizetype aPos)
{
    // A "<" that ends the line has no next character to read, so it counts as text.
    if (aPos + 1 >= aLine.size())
        return false;
    const QChar next = aLine.at(aPos + 1);
    // The limit of 128 admits ASCII letters only: a "<" before a Cyrillic letter is shown as text.
    return (next.unicode() < 128 && next.isLetter()) || next == QLatin1Char('/') || next == QLatin1Char('!');
}

QString escapeStrayBrackets(const QString& aLine)
{
    QString out;
    // Each replacement adds three characters, so the spare eight cover two of them; more only make
    // the string grow.
    out.reserve(aLine.size() + 8);
    for (qsizetype i = 0; i < aLine.size(); ++i) {
        if (aLine.at(i) == QLatin1Char('<') && !opensTag(aLine, i))
            out += QStringLiteral("&lt;");
        else
            out += aLine.at(i);
    }
    return out;
}

} // namespace

QStringList ProtocolLinesToShow(const std::shared_ptr<IZorvanGetProtocol>& aProtocol)
{
    if (!aProtocol)
        return {};
    return aProtocol->GetList();
}

std::shared_ptr<const TProtocolLines> ProtocolLinesForWindow(const std::shared_ptr<IZorvanGetProtocol>& aProtocol)
{
    if (!aProtocol)
        return std::make_shared<const TProtocolLines>();
    return aProtocol->GetLines();
}

QString ProtocolHtml(const TProtocolLines& aLines, qsizetype aFirst, qsizetype aCount)
{
    QString html;
    const qsizetype end = std::min(aLines.Count(), aFirst + std::max<qsizetype>(aCount, 0));
    for (qsizetype i = std::max<qsizetype>(aFirst, 0); i < end; ++i) {
        html += QStringLiteral("<p style=\"margin:0\">");
        html += escapeStrayBrackets(aLines.Line(i));
        html += QStringLiteral("</p>");
    }
    return html;
}

QString ProtocolHtml(const QStringList& aLines)
{
    return ProtocolHtml(aLines, 0, aLines.size());
}

QString ProtocolHtml(const QStringList& aLines, qsizetype aFirst, qsizetype aCount)
{
    QString html;
    const qsizetype end = std::min(aLines.size(), aFirst + std::max<qsizetype>(aCount, 0));
    for (qsizetype i = std::max<qsizetype>(aFirst, 0); i < end; ++i) {
        html += QStringLiteral("<p style=\"margin:0\">");
        html += escapeStrayBrackets(aLines.at(i));
        html += QStringLiteral("</p>");
    }
    return html;
}
