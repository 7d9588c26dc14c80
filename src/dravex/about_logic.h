#pragma once
// The about box without its widgets: the window style chosen from the program's
// settings and the texts of its labels, built from the caller's three texts.

#include <QString>

namespace dravex {

// The window styles the box can take, in the order of the stored style numbers.
enum class TAboutStyle {
    tsOffice2003Blue,
    tsOffice2003Classic,
    tsOffice2003Olive,
    tsOffice2003Silver,
    tsOffice2007Luna,
    tsOffice2007Obsidian,
    tsOffice2007Silver,
    tsWhidbey,
    tsWindowsXP,
    tsTerminal,
    tsWindowsVista,
    tsWindows7,
    tsOffice2010Black,
    tsOffice2010Blue,
    tsOffice2010Silver,
};

// The maker named in the box and the greeting of the name dialog.
inline const QString kMakerName = QStringLiteral("Kelmar");

// The style number stored for the program: under "\SoftWare\Kelmar\Zorvan" the lowest
// byte of the integer "StyleFrm"; 11 when the key has no such value, 0 when there is no
// key. A value of another kind raises zorvan::RegistryError.
int StoredStyleNumber();
// The style of a number; any number outside the table keeps tsOffice2007Luna.
TAboutStyle StyleOfNumber(int aNumber);
QString StyleName(TAboutStyle aStyle);

struct TAboutContent {
    QString groupTitle; // the caller's information line
    QString verHtml; // VerHTM: program title, information line, build line
    QString copyrightHtml; // CopyrightHTM: the years text and the maker
    bool programIcon = false; // the product's own icon (else the default picture)
    TAboutStyle style = TAboutStyle::tsOffice2007Luna;
};

// What the box shows. `aBuildLine` is the host's file name, " сборка " and its version
// (empty when the host has none); `aStyleNumber` is asked only for a known product.
// The caller's texts are escaped before they go into the labels' rich text.
TAboutContent MakeAboutContent(const QString& aInfo, const QString& aProduct, const QString& aYears,
    const QString& aBuildLine, int (*aStyleNumber)() = StoredStyleNumber);

} // namespace dravex
