// Protocol lines built in the text a thread keeps: a line started while another is
// being built must not write into it, and a line must start empty each time.
#include <gtest/gtest.h>

#include "calc/engine_common.h"

namespace {

using zorvan::calc::TСтрокаПротокола;

TEST(ProtocolLine, NestedLinesAndReuseKeepEachTextApart)
{
    QString kept;
    {
        TСтрокаПротокола outer;
        outer << u"Помещение: ";
        // A line made while the outer one is open, as a value of its argument would.
        const QString inner = TСтрокаПротокола().Format(QStringLiteral("%2.2f"), {1.005}).Text();
        outer << inner << u" № ";
        outer.FormatFloat(QStringLiteral("0.0"), 2.25).Format(QStringLiteral(" %s"), {QStringLiteral("x")});
        EXPECT_EQ(inner, QStringLiteral("1,01"));
        EXPECT_EQ(outer.Text(), QStringLiteral("Помещение: 1,01 № 2,3 x"));
        // A sink may keep the text it was given; the next line must not change it.
        kept = outer.Text();
    }
    EXPECT_EQ(TСтрокаПротокола().Format(QStringLiteral("b=%2.2f"), {0.1}).Text(), QStringLiteral("b=0,10"));
    EXPECT_EQ(kept, QStringLiteral("Помещение: 1,01 № 2,3 x"));
    EXPECT_TRUE(TСтрокаПротокола().Text().isEmpty());
}

} // namespace
