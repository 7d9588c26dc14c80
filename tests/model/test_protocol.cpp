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
