#include "model/protocol.h"

int TZorvanMultiProtocolStrategy::AddToProtocol(const QString& aStr)
{
    return GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип::тпрРазное)->AddToProtocol(aStr);
}

std::shared_ptr<IZorvanAddToProtocol> TZorvanMultiProtocolStrategy::GetZorvanAddToProtocol(
    TТипПротоколаНаимование::TТип aProtocol)
{
    auto& sink = FZorvanProtocolDirectory[aProtocol];
    if (!sink)
        sink = std::make_shared<TZorvanSingletonProtocolStrategy>();
    return sink;
}

void TZorvanMultiProtocolStrategy::Clear()
{
    FПолныйПротокол.clear();
    for (auto& [kind, sink] : FZorvanProtocolDirectory)
        sink->Clear();
}

const QStringList& TZorvanMultiProtocolStrategy::GetList()
{
    FПолныйПротокол.clear();
    // std::map keeps its keys in enumeration order.
    for (auto& [kind, sink] : FZorvanProtocolDirectory)
        FПолныйПротокол.append(sink->GetList());
    return FПолныйПротокол;
}
