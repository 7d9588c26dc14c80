/*
 * Builds the about box's content as plain data, so no widget is needed here. MakeAboutContent
 * turns the caller's texts into rich-text labels and, for a recognised product, asks a callback
 * for a style number, by default StoredStyleNumber. That number becomes an enumerator through
 * StyleOfNumber, and StyleName gives its text form.
 */
#include "dravex/about_logic.h"

#include "platform/settings_keys.h"
#include "platform/settings_values.h"

#include <QStringList>

namespace dravex {

namespace {

// Entries stand in the order of TAboutStyle, since the enumerator's value is the index here; a new
// style must go into both at the same position.
const char* const kStyleNames[] = {"tsOffice2003Blue", "tsOffice2003Classic", "tsOffice2003Olive", "tsOffice2003Silver",
    "tsOffice2007Luna", "tsOffice2007Obsidian", "tsOffice2007Silver", "tsWhidbey", "tsWindowsXP", "tsTerminal",
    "tsWindowsVista", "tsWindows7", "tsOffice2010Black", "tsOffice2010Blue", "tsOffice2010Silver"};
constexpr int kStyleCount = static_cast<int>(std::size(kStyleNames));

// Shown when the caller passes a blank information line.
const QString kNoInfoLine = QStringLiteral("<P align=\"center\">Версия программы не указана</P>");

} // namespace

int StoredStyleNumber()
{
    if (!zorvan::settings::GroupExists(kZorvanKey))
        return 0;
    const auto& style = zorvan::settings::library::СтильОкнаОПрограмме;
    // Only the low byte counts: a stored 260 (0x104) gives 4, tsOffice2007Luna, and -1 gives 255,
    // which lies outside the table.
    return style.Stored().value_or(style.defaultValue()) & 0xFF;
}

TAboutStyle StyleOfNumber(int aNumber)
{
    if (aNumber < 0 || aNumber >= kStyleCount)
        return TAboutStyle::tsOffice2007Luna;
    return static_cast<TAboutStyle>(aNumber);
}

QString StyleName(TAboutStyle aStyle)
{
    return QString::fromLatin1(kStyleNames[static_cast<int>(aStyle)]);
}

TAboutContent MakeAboutContent(const QString& aInfo, const QString& aProduct, const QString& aYears,
    const QString& aBuildLine, int (*aStyleNumber)())
{
    TAboutContent content;
    const QString info = aInfo.trimmed();
    content.groupTitle = info;

    QStringList lines;
    if (info.isEmpty())
        lines << kNoInfoLine;
    else
        lines << QStringLiteral("<P align=\"center\"><FONT color=\"#FF0000\">") + info.toHtmlEscaped()
                + QStringLiteral("</FONT></P>");
    if (!aBuildLine.isEmpty())
        lines << QStringLiteral("<P align=\"center\">") + aBuildLine.toHtmlEscaped() + QStringLiteral("</P>");

    content.style = TAboutStyle::tsOffice2007Luna;
    if (aProduct.toUpper().contains(QStringLiteral("ZORVAN"))) {
        // The title is prepended because the information and build lines are already in the list.
        lines.prepend(QStringLiteral("<B><P align=\"center\">Zorvan - Расчет потерь тепла зданием</P></B>"));
        content.programIcon = true;
        // A null callback counts as number 0, tsOffice2003Blue, not as the Luna default.
        const int number = aStyleNumber ? aStyleNumber() : 0;
        if (number >= 0 && number < kStyleCount)
            content.style = StyleOfNumber(number);
    }
    content.verHtml = lines.join(QString());

    QString copyright = QStringLiteral("&copy; ") + aYears.trimmed().toHtmlEscaped();
    copyright += QStringLiteral(" ") + kMakerName.toHtmlEscaped();
    content.copyrightHtml = QStringLiteral("<P align=\"center\">") + copyright + QStringLiteral("</P>");
    return content;
}

} // namespace dravex
