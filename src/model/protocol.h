#pragma once
// Protocol sinks: loaders and calculations write their outcome as text lines here
// instead of showing dialogs; the windows show what was collected afterwards.

#include <QStringList>

#include <map>
#include <memory>

#include "model/model_interfaces.h"

// The owned list of lines behind a sink; lines keep their order, duplicates and
// empty lines included.
class TZorvanProtocol {
public:
    int Add(const QString& aLine)
    {
        FList.append(aLine);
        return static_cast<int>(FList.size()) - 1;
    }
    void Clear() { FList.clear(); }
    const QStringList& List() const { return FList; }

private:
    QStringList FList;
};

// One list of lines, for one-shot reports such as loading a file.
class TZorvanSingletonProtocolStrategy : public IZorvanAddToProtocol, public IZorvanGetProtocol {
public:
    int AddToProtocol(const QString& aStr) override { return FZorvanProtocol.Add(aStr); }
    std::shared_ptr<IZorvanAddToProtocol> GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип) override
    {
        return nullptr;
    }
    void Clear() override { FZorvanProtocol.Clear(); }
    const QStringList& GetList() override { return FZorvanProtocol.List(); }

private:
    TZorvanProtocol FZorvanProtocol;
};

// One sink per protocol kind, joined into the full protocol in the order of the kinds.
class TZorvanMultiProtocolStrategy : public IZorvanAddToProtocol, public IZorvanGetProtocol {
public:
    // Writes to the sink of the kind тпрРазное.
    int AddToProtocol(const QString& aStr) override;
    // The sink of the kind, made and registered on first request.
    std::shared_ptr<IZorvanAddToProtocol> GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип aProtocol) override;
    // Empties the full protocol and every registered sink; the sinks stay registered.
    void Clear() override;
    // The lines of every registered sink, kind by kind in enumeration order.
    const QStringList& GetList() override;

private:
    QStringList FПолныйПротокол;
    std::map<TТипПротоколаНаимование::TТип, std::shared_ptr<TZorvanSingletonProtocolStrategy>> FZorvanProtocolDirectory;
};
