#include <gtest/gtest.h>

#include "climate/climate_texts.h"

namespace {

TEST(ClimateTexts, EveryChoiceTurnsIntoItsTextAndBack)
{
    const std::pair<TKlTempProdolOtopPerIndex, const char*> thresholds[] = {
        {TKlTempProdolOtopPerIndex::klt0, "tn меньше или = 0°C"},
        {TKlTempProdolOtopPerIndex::klt8, "tn меньше или = 8°C"},
        {TKlTempProdolOtopPerIndex::klt10, "tn меньше или = 10°C"},
    };
    for (const auto& [index, text] : thresholds) {
        EXPECT_EQ(TKlimatUtill::ТемперОпределОтопитПериодаСтрока(index), QString::fromUtf8(text));
        EXPECT_EQ(TKlimatUtill::ТемперОпределОтопитПериодаIndex(QString::fromUtf8(text)), index) << text;
    }
    const std::pair<TKlObespechIndex, const char*> probabilities[] = {
        {TKlObespechIndex::klОбесп092, "0,92"},
        {TKlObespechIndex::klОбесп098, "0,98"},
    };
    for (const auto& [index, text] : probabilities) {
        EXPECT_EQ(TKlimatUtill::ОбеспеченностьСтрока(index), QString::fromUtf8(text));
        EXPECT_EQ(TKlimatUtill::ОбеспеченностьIndex(QString::fromUtf8(text)), index) << text;
    }
}

TEST(ClimateTexts, TextsAreFoundAsPartsOfTheFixedTexts)
{
    const std::pair<const char*, TKlObespechIndex> probabilities[] = {
        {"0,9", TKlObespechIndex::klОбесп098}, // a part of "0,98", tested first
        {"0,92", TKlObespechIndex::klОбесп092},
        {"", TKlObespechIndex::klОбесп092},
        {"8", TKlObespechIndex::klОбесп098},
        {"0.98", TKlObespechIndex::klОбесп092},
    };
    for (const auto& [text, index] : probabilities)
        EXPECT_EQ(TKlimatUtill::ОбеспеченностьIndex(QString::fromUtf8(text)), index) << text;

    const std::pair<const char*, TKlTempProdolOtopPerIndex> thresholds[] = {
        {"0", TKlTempProdolOtopPerIndex::klt0},
        {"10", TKlTempProdolOtopPerIndex::klt10},
        {"8", TKlTempProdolOtopPerIndex::klt8},
        {"", TKlTempProdolOtopPerIndex::klt8},
        {"TN МЕНЬШЕ ИЛИ = 0°C", TKlTempProdolOtopPerIndex::klt0}, // case is ignored, Cyrillic too
        {"меньше", TKlTempProdolOtopPerIndex::klt0}, // the first text that holds it decides
        {"1", TKlTempProdolOtopPerIndex::klt10},
        {"что-то", TKlTempProdolOtopPerIndex::klt8},
    };
    for (const auto& [text, index] : thresholds)
        EXPECT_EQ(TKlimatUtill::ТемперОпределОтопитПериодаIndex(QString::fromUtf8(text)), index) << text;
}

TEST(ClimateTexts, IndexOutsideTheEnumerationGivesTheDefaultText)
{
    EXPECT_EQ(TKlimatUtill::ТемперОпределОтопитПериодаСтрока(static_cast<TKlTempProdolOtopPerIndex>(5)),
        "tn меньше или = 8°C");
    EXPECT_EQ(TKlimatUtill::ОбеспеченностьСтрока(static_cast<TKlObespechIndex>(5)), "0,92");
}

} // namespace

// A new pick replaces the source line the program wrote for an earlier one and keeps
// what the user typed, whatever its place.
TEST(ClimateRecord, SourceLineOfAPickReplacesTheProgramsLineOnly)
{
    const QString kazan = QString::fromUtf8("по СП 131.13330.2020, «Казань»");
    EXPECT_EQ(
        СтрокаИсточникаКлиматологии(QString::fromUtf8(" СП 131.13330.2020 "), QString::fromUtf8("Казань")), kazan);
    EXPECT_EQ(СтрокаИсточникаКлиматологии(QString(), QString::fromUtf8("Казань")),
        QString::fromUtf8("по базе климатологии, «Казань»"));
    const struct {
        const char* comment;
        const char* line;
        const char* expected;
    } cases[] = {
        {"", "по СП 131.13330.2020, «Казань»", "по СП 131.13330.2020, «Казань»"},
        {"по СП 131.13330.2020, \"Тверь\"", "по СП 131.13330.2020, «Казань»", "по СП 131.13330.2020, «Казань»"},
        {"по СНиП 23-01-99, «Тверь»\r\nсвой текст\r\n", "по СП 131.13330.2020, «Казань»",
            "по СП 131.13330.2020, «Казань»\nсвой текст"},
        {"свой текст\nпо базе климатологии, «Тверь»", "по СП 131.13330.2020, «Казань»",
            "по СП 131.13330.2020, «Казань»\nсвой текст"},
        // Lines of another form are the user's.
        {"по СП 131.13330.2020, «Тверь», уточнено", "по СП 131.13330.2020, «Казань»",
            "по СП 131.13330.2020, «Казань»\nпо СП 131.13330.2020, «Тверь», уточнено"},
        {"данные по СП, «Тверь»", "по СП 131.13330.2020, «Казань»",
            "по СП 131.13330.2020, «Казань»\nданные по СП, «Тверь»"},
        // No new line: the program's line goes, the user's text stays untouched.
        {"по СП 131.13330.2020, «Тверь»", "", ""},
        {"свой текст\n\n", "", "свой текст\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ЗаменитьСтрокуИсточника(QString::fromUtf8(c.comment), QString::fromUtf8(c.line)),
            QString::fromUtf8(c.expected))
            << c.comment;
}
