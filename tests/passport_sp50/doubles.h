#pragma once
// Sinks for the passport tests: one list per protocol kind, and the lines written to the
// protocol itself.
#include <QStringList>

#include <map>
#include <memory>

#include "model/model_interfaces.h"

namespace zorvan::test {

class LinesSink : public IZorvanAddToProtocol {
public:
    QStringList lines;
    int AddToProtocol(const QString& aStr) override
    {
        lines << aStr;
        return static_cast<int>(lines.size()) - 1;
    }
    std::shared_ptr<IZorvanAddToProtocol> GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип) override
    {
        return nullptr;
    }
    void Clear() override { lines.clear(); }
};

// A protocol with a sink per kind; its own lines go to `lines`.
class KindsProtocol : public LinesSink {
public:
    std::map<TТипПротоколаНаимование::TТип, std::shared_ptr<LinesSink>> kinds;
    std::shared_ptr<IZorvanAddToProtocol> GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип aKind) override
    {
        auto& sink = kinds[aKind];
        if (!sink)
            sink = std::make_shared<LinesSink>();
        return sink;
    }
    QStringList& of(TТипПротоколаНаимование::TТип aKind)
    {
        GetZorvanAddToProtocol(aKind);
        return kinds[aKind]->lines;
    }
};

} // namespace zorvan::test
