/*
 * Holds the fixed lists from which the passport's texts are chosen and finds the figures that
 * belong to an item. The lists fill themselves in their constructors; a text is turned into its
 * position in the list, and the position selects a rate or a table row, so the append order and
 * the number tables must be changed together. Figures are looked up through IndexOfCatalogueItem,
 * while IndexOfListItem also accepts Latin look-alike letters. A text that matches no item gives 0
 * or an empty text, not an error.
 */
#include "passport_sp50/passport_catalogues.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/text_rules.h"

// The first match wins. The -1 for no match must be tested before the result is used as an index.
int IndexOfCatalogueItem(const QStringList& aList, const QString& aText)
{
    for (int i = 0; i < aList.size(); ++i) {
        if (zorvan::SameText(aList.at(i), aText))
            return i;
    }
    return -1;
}

namespace {

// The text with each Latin look-alike of a Cyrillic letter read as that letter.
QString CyrillicLookAlikes(const QString& aText)
{
    // The two strings are paired by position and must keep equal length and order: the Latin "H"
    // at position 11 becomes the Cyrillic "Н" at position 11. Characters not listed stay as they
    // are.
    static const QString kLatin = QStringLiteral("aceopxyABCEHKMOPTX");
    static const QString kCyrillic = QStringLiteral("асеорхуАВСЕНКМОРТХ");
    QString result = aText;
    for (QChar& c : result)
        if (const qsizetype i = kLatin.indexOf(c); i >= 0)
            c = kCyrillic.at(i);
    return result;
}

} // namespace

bool SameListItem(const QString& a, const QString& b)
{
    // The replacement is one letter for one, so texts of different length cannot match and need no
    // conversion. Both sides are converted, which lets a Latin letter stand in either of them.
    // Upper and lower case still differ.
    return a == b || (a.size() == b.size() && CyrillicLookAlikes(a) == CyrillicLookAlikes(b));
}

int IndexOfListItem(const QStringList& aList, const QString& aText)
{
    for (int i = 0; i < aList.size(); ++i)
        if (SameListItem(aList.at(i), aText))
            return i;
    return -1;
}

// ---- Purposes of public rooms ---------------------------------------------------------

TНазначОбщестПомещЛист::TНазначОбщестПомещЛист()
{
    // The position of each item selects its rate in kRate below.
    append(QStringLiteral("Административное, офисы, склады и супермаркеты"));
    append(QStringLiteral("Магазин шаговой доступности, здравоохранения, комбинат бытового обслуживания, "
                          "спортивная арена, музей и выставка"));
    append(QStringLiteral("Детское дошкольное учреждение, школа, среднетехническое и высших учебных заведение"));
    append(QStringLiteral("Физкультурно-оздоровительный и культурно-досуговый комплекс, ресторан, кафе, вокзал"));
}

// The item's rate times the area: 200 m² of the third item give 7 × 200 = 1400 m³/h. An unknown
// purpose, or an item added without a rate, gives 0.
double TНазначОбщестПомещЛист::GetКолПритВоздуха(const QString& aНазначОбщестПомещ, double aAj) const
{
    // m3/h of supply air per m2 of design area, by item.
    static constexpr std::array<double, 4> kRate = {4, 5, 7, 10};
    const int index = IndexOfCatalogueItem(*this, aНазначОбщестПомещ);
    if (index < 0 || index >= static_cast<int>(kRate.size()))
        return 0;
    return kRate[static_cast<size_t>(index)] * aAj;
}

// ---- Building types ---------------------------------------------------------------------

TТипЗданияЛист::TТипЗданияЛист()
{
    // The first item has its own table by area and storeys; items 1 to 6 select the row of the
    // same number in поЭтажности. The grid's SetText also recognises this item by "одноквартирн"
    // in its text.
    append(QStringLiteral("Жилые малоэтажные, одноквартирные"));
    append(QStringLiteral("Жилые многоквартирные, гостиницы, общежития"));
    append(QStringLiteral("Общественные"));
    append(QStringLiteral("Поликлиники и лечебные учреждения, дома-интернаты"));
    append(QStringLiteral("Дошкольные учреждения, хосписы"));
    append(QStringLiteral("Сервисного обслуживания, культурно досуговой деятельности, технопарки, склады"));
    append(QStringLiteral("Административного назначения (офисы)"));
}

namespace {

// One straight piece of the one-family table: used for whole parts of the area from
// wholeFrom to wholeTo, the line through (x1; y1) and (x2; y2).
struct TОтрезок {
    int wholeFrom;
    int wholeTo;
    double x1, y1, x2, y2;
};

// The row for one storey count. Its pieces must join without a gap in whole numbers, such as 50 to
// 100 and then 101 to 150, because an area that falls in a gap would get the value meant for 1000
// and above.
struct TСтрокаОдноквартирных {
    int firstWhole; // below this whole part the first value holds
    double firstValue;
    std::vector<TОтрезок> pieces;
};

// Picks the row by storeys, then the piece by area, and interpolates along its line. One storey
// and 75 m² give 0.579 - 0.062 × 25 / 50 = 0.548.
double одноквартирные(double aAot, int aКолЭтаж)
{
    static const std::array<TСтрокаОдноквартирных, 4> kRows = {{
        {50, 0.579,
            {{50, 100, 50, 0.579, 100, 0.517}, {101, 150, 100, 0.517, 150, 0.455}, {151, 250, 150, 0.455, 250, 0.414},
                {251, 400, 250, 0.414, 400, 0.372}, {401, 600, 400, 0.372, 600, 0.359},
                {601, 999, 600, 0.359, 1000, 0.336}}},
        {100, 0.558,
            {{100, 150, 100, 0.558, 150, 0.496}, {151, 250, 150, 0.496, 250, 0.434}, {251, 400, 250, 0.434, 400, 0.372},
                {401, 600, 400, 0.372, 600, 0.359}, {601, 999, 600, 0.359, 1000, 0.336}}},
        {150, 0.538,
            {{150, 250, 150, 0.538, 250, 0.455}, {251, 400, 250, 0.455, 400, 0.393}, {401, 600, 400, 0.393, 600, 0.359},
                {601, 999, 600, 0.359, 1000, 0.336}}},
        {250, 0.476,
            {{250, 400, 250, 0.476, 400, 0.414}, {401, 600, 400, 0.414, 600, 0.372},
                {601, 999, 600, 0.372, 1000, 0.336}}},
    }};
    if (aКолЭтаж < 1 || aКолЭтаж > 4)
        return 0.579;
    const TСтрокаОдноквартирных& row = kRows[static_cast<size_t>(aКолЭтаж - 1)];
    // The piece follows the whole part of the area, the value the exact area.
    const double whole = std::trunc(aAot);
    // Written as a negation so that an area that is not a number also takes the first value
    // instead of running through the pieces.
    if (!(whole >= row.firstWhole))
        return row.firstValue;
    for (const TОтрезок& piece : row.pieces) {
        // An area of 100.5 still belongs to the piece ending at 100, so its line is carried
        // slightly past the end and gives about 0.5164.
        if (whole >= piece.wholeFrom && whole <= piece.wholeTo)
            return piece.y1 + (piece.y2 - piece.y1) * (aAot - piece.x1) / (piece.x2 - piece.x1);
    }
    // Reached from 1000 upwards. The last piece of each row is a line that arrives at this value
    // at 1000, so there is no jump.
    return 0.336;
}

// The row must be 1 to 6. Row 0 is an empty placeholder that lets the list position serve as the
// row number.
double поЭтажности(int aРяд, int aКолЭтаж)
{
    // Columns: 1, 2, 3, 4–5, 6–7, 8–9, 10–11, 12 and more (also 0 and below).
    static const std::array<std::array<double, 8>, 7> kRows = {{
        {},
        {0.455, 0.414, 0.372, 0.359, 0.336, 0.319, 0.301, 0.290},
        {0.487, 0.440, 0.417, 0.371, 0.359, 0.342, 0.324, 0.311},
        {0.394, 0.382, 0.371, 0.359, 0.348, 0.336, 0.324, 0.311},
        {0.521, 0.521, 0.521, 0.521, 0.521, 0.521, 0.521, 0.521},
        {0.266, 0.255, 0.243, 0.232, 0.232, 0.232, 0.232, 0.232},
        {0.417, 0.394, 0.382, 0.313, 0.278, 0.255, 0.232, 0.232},
    }};
    // The last column is the default for 12 storeys and more and for counts below 1. From 4 to 11
    // two storeys share a column: 7 gives 3 + (7 - 4) / 2 = 4 in integer division, the column for
    // 6–7.
    size_t column = 7;
    if (aКолЭтаж >= 1 && aКолЭтаж <= 3)
        column = static_cast<size_t>(aКолЭтаж - 1);
    else if (aКолЭтаж >= 4 && aКолЭтаж <= 11)
        column = static_cast<size_t>(3 + (aКолЭтаж - 4) / 2);
    return kRows[static_cast<size_t>(aРяд)][column];
}

} // namespace

double TТипЗданияЛист::GetУдельнХарактерРасходаЭнерг(
    const QString& aТипЗдания, double aAot, int aКолЭтаж, double aГСОП) const
{
    const int index = IndexOfCatalogueItem(*this, aТипЗдания);
    if (index < 0 || index > 6)
        return 0;
    double value = index == 0 ? одноквартирные(aAot, aКолЭтаж) : поЭтажности(index, aКолЭтаж);
    // Takes off 5 %, so 0.336 becomes 0.3192. ОснованиеУдельнХарактерРасходаЭнерг uses the same
    // threshold, and the two must stay equal for the stated basis to fit the value.
    if (aГСОП > 7999)
        value = value - value / 100 * 5;
    return value;
}

QString TТипЗданияЛист::ОснованиеУдельнХарактерРасходаЭнерг(const QString& aТипЗдания, double aГСОП) const
{
    const int index = IndexOfCatalogueItem(*this, aТипЗдания);
    if (index < 0 || index > 6)
        return {};
    // One-family houses have their own table by heated area and storeys; every other
    // type is read by storeys from the next one.
    QString text
        = index == 0 ? QStringLiteral("по табл. 13 СП 50.13330.2012") : QStringLiteral("по табл. 14 СП 50.13330.2012");
    if (aГСОП > 7999)
        text += QStringLiteral(" с понижением на 5 % (ГСОП 8000 °С·сут/год и более)");
    return text;
}

// ---- Building parts -------------------------------------------------------------------

TНазначПомещДляЭнергопаспортаЛист::TНазначПомещДляЭнергопаспортаЛист()
{
    append(QStringLiteral("Основная часть здания"));
    append(QStringLiteral("Подвальная часть здания"));
    append(QStringLiteral("Технич. помещ. и ЛЛУ"));
}

// ---- Structural schemes -----------------------------------------------------------------

TКонструктивноеРешениеЛист::TКонструктивноеРешениеЛист()
{
    // The grid compares a picked item with the stored text through SameListItem, so the fifth item
    // counts as the same choice with either spelling of its "a".
    append(QStringLiteral("Кирпичное"));
    append(QStringLiteral("Крупнопанельное"));
    append(QStringLiteral("Железобетонное"));
    append(QStringLiteral("Многослойное"));
    // The fifth letter is the Latin "a", as in the item earlier versions stored.
    append(QStringLiteral("Карк") + QLatin1Char('a') + QStringLiteral("сное"));
}
