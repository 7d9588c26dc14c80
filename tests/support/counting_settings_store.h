#pragma once
// A settings store that passes everything to another one and records the names of the
// values written ("name") and deleted ("-name"), and the keys made (`created`): every
// change saves the settings file anew, so tests count them.
#include <QStringList>

#include "platform/registry.h"

namespace zorvan::test {

class CountingSettingsStore : public ISettingsStore {
public:
    explicit CountingSettingsStore(ISettingsStore& aInner)
        : inner(aInner)
    {
    }
    bool keyExists(RegScope s, const QString& k) const override { return inner.keyExists(s, k); }
    bool createKey(RegScope s, const QString& k) override
    {
        created << k;
        return inner.createKey(s, k);
    }
    bool deleteKey(RegScope s, const QString& k) override { return inner.deleteKey(s, k); }
    std::optional<RegValue> readValue(RegScope s, const QString& k, const QString& n) const override
    {
        return inner.readValue(s, k, n);
    }
    bool writeValue(RegScope s, const QString& k, const QString& n, const RegValue& v) override
    {
        changed << n;
        return inner.writeValue(s, k, n, v);
    }
    bool deleteValue(RegScope s, const QString& k, const QString& n) override
    {
        changed << "-" + n;
        return inner.deleteValue(s, k, n);
    }
    QStringList valueNames(RegScope s, const QString& k) const override { return inner.valueNames(s, k); }
    QStringList subKeys(RegScope s, const QString& k) const override { return inner.subKeys(s, k); }

    ISettingsStore& inner;
    QStringList changed;
    QStringList created;
};

} // namespace zorvan::test
