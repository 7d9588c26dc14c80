// Protocol sinks: one list for one-shot reports, one sink per kind for the run.
#include <gtest/gtest.h>

#include "model/protocol.h"

namespace {

using Kind = TТипПротоколаНаимование::TТип;

TEST(Protocol, SingleListKeepsLinesInOrderAndHasNoKinds)
{
    auto sink = std::make_shared<TZorvanSingletonProtocolStrategy>();
    EXPECT_EQ(sink->AddToProtocol("<b>Успешно!</b>"), 0);
    EXPECT_EQ(sink->AddToProtocol(""), 1);
    EXPECT_EQ(sink->AddToProtocol("<b>Успешно!</b>"), 2);
    EXPECT_EQ(sink->GetList(), (QStringList {"<b>Успешно!</b>", "", "<b>Успешно!</b>"}));
    for (int kind = 0; kind < TТипПротоколаНаимование::Count; ++kind)
        EXPECT_EQ(sink->GetZorvanAddToProtocol(static_cast<Kind>(kind)), nullptr);
    sink->Clear();
    EXPECT_TRUE(sink->GetList().isEmpty());
}

TEST(Protocol, LinesOfEverySizeComeBackAsWrittenWhileReadingAndWritingAlternate)
{
    // Lines from empty to longer than any block the sink writes into, read in between
    // and after: each comes back whole and in its place, the list never repeats one.
    TZorvanSingletonProtocolStrategy sink;
    QStringList expected;
    int written = 0;
    for (const int length : {0, 1, 90, 255, 256, 257, 0, 4000, 70000, 3, 32768, 120, 0}) {
        for (int copy = 0; copy < 40; ++copy) {
            // Cyrillic, ASCII, and other letters (two bytes each in the blocks).
            const char16_t first[] = {u'а', u'a', u'°'};
            QString line;
            for (int i = 0; i < length; ++i)
                line += QChar(first[copy % 3] + (i + copy + written) % 26);
            EXPECT_EQ(sink.AddToProtocol(line), written++);
            expected << line;
        }
        EXPECT_EQ(sink.GetList(), expected) << "after the lines of length " << length;
    }
    // The characters at the edges of the one-byte range, and a character outside the
    // basic plane.
    for (const char16_t* edge : {u"\u007F\u0400\u047Fz", u"\u0080", u"\u03FF", u"\u0480", u"Ёё№²", u"\U0001F600"}) {
        EXPECT_EQ(sink.AddToProtocol(QString::fromUtf16(edge)), written++);
        expected << QString::fromUtf16(edge);
    }
    EXPECT_EQ(sink.GetList(), expected);
    const QStringList kept = sink.GetList();
    sink.Clear();
    EXPECT_TRUE(sink.GetList().isEmpty());
    EXPECT_EQ(kept, expected) << "lines read before Clear stay whole";
    EXPECT_EQ(sink.AddToProtocol(QStringLiteral("снова")), 0);
    EXPECT_EQ(sink.GetList(), QStringList {QStringLiteral("снова")});
}

// Every line of aLines read by its index, back and forth between distant lines (other
// blocks than the last one read), put back in order.
QStringList ReadByIndex(const TProtocolLines& aLines)
{
    QStringList read(aLines.Count());
    const qsizetype half = (aLines.Count() + 1) / 2;
    for (qsizetype i = 0; i < half; ++i) {
        read[i] = aLines.Line(i);
        if (half + i < aLines.Count())
            read[half + i] = aLines.Line(half + i);
    }
    return read;
}

TEST(Protocol, LinesReadByIndexAreTheLinesAsTheyWereWhenTaken)
{
    // Enough lines for many full (packed) blocks, some made texts before, some written
    // after: what was taken reads back line by line as it was, whatever the sink does
    // afterwards.
    TZorvanSingletonProtocolStrategy sink;
    QStringList expected;
    const auto write = [&](int aCount) {
        for (int i = 0; i < aCount; ++i) {
            const int n = static_cast<int>(expected.size());
            QString line = n % 7 == 0 ? QString() : QStringLiteral("Помещение %1: q = %2 Вт").arg(n).arg(n * 3);
            if (n % 5 == 0)
                line += QStringLiteral(" °C");
            expected << line;
            sink.AddToProtocol(line);
        }
    };
    write(3000);
    const auto early = sink.GetLines();
    const QStringList earlyExpected = expected;
    EXPECT_EQ(ReadByIndex(*early), earlyExpected);
    EXPECT_EQ(sink.GetList(), expected) << "taking the lines leaves the sink's list as it is";
    write(20000);
    const auto both = sink.GetLines();
    write(10);
    EXPECT_EQ(both->Count(), 23000);
    EXPECT_EQ(ReadByIndex(*both), expected.mid(0, 23000)) << "texts already made, then the lines in blocks";
    EXPECT_TRUE(both->Line(-1).isNull());
    EXPECT_TRUE(both->Line(23000).isNull());
    const auto all = sink.GetLines();
    sink.Clear();
    sink.AddToProtocol(QStringLiteral("снова"));
    EXPECT_EQ(all->List(), expected) << "lines taken before Clear stay whole";
    EXPECT_EQ(ReadByIndex(*early), earlyExpected);
    EXPECT_EQ(sink.GetLines()->List(), QStringList {QStringLiteral("снова")});
    sink.Clear();
    EXPECT_TRUE(sink.GetLines()->IsEmpty());
}

TEST(Protocol, FullProtocolJoinsTheKindsInTheirOrder)
{
    TZorvanMultiProtocolStrategy protocol;
    EXPECT_EQ(protocol.AddToProtocol("разное"), 0);
    EXPECT_EQ(protocol.GetList(), QStringList {"разное"});
    const auto misc = protocol.GetZorvanAddToProtocol(Kind::тпрРазное);
    EXPECT_EQ(std::dynamic_pointer_cast<IZorvanGetProtocol>(misc)->GetList(), QStringList {"разное"});

    protocol.GetZorvanAddToProtocol(Kind::тпрИтог)->AddToProtocol("итог");
    protocol.GetZorvanAddToProtocol(Kind::тпрРасчет)->AddToProtocol("расчёт 1");
    protocol.GetZorvanAddToProtocol(Kind::тпрПлощадьПола)->AddToProtocol("пол");
    protocol.GetZorvanAddToProtocol(Kind::тпрРасчет)->AddToProtocol("расчёт 2");
    EXPECT_EQ(protocol.GetList(), (QStringList {"расчёт 1", "расчёт 2", "пол", "итог", "разное"}));
    EXPECT_EQ(protocol.GetList().size(), 5) << "reading twice does not repeat lines";
    protocol.GetZorvanAddToProtocol(Kind::тпрПлощадьПола)->AddToProtocol("пол 2");
    const auto lines = protocol.GetLines();
    EXPECT_EQ(ReadByIndex(*lines), (QStringList {"расчёт 1", "расчёт 2", "пол", "пол 2", "итог", "разное"}));
    EXPECT_EQ(lines->List(), protocol.GetList());
}

TEST(Protocol, ClearEmptiesEverySinkButKeepsThemRegistered)
{
    TZorvanMultiProtocolStrategy protocol;
    const auto totals = protocol.GetZorvanAddToProtocol(Kind::тпрИтог);
    totals->AddToProtocol("итог");
    protocol.Clear();
    EXPECT_TRUE(protocol.GetList().isEmpty());
    EXPECT_EQ(protocol.GetZorvanAddToProtocol(Kind::тпрИтог), totals);
    totals->AddToProtocol("снова");
    EXPECT_EQ(protocol.GetList(), QStringList {"снова"});
}

} // namespace
