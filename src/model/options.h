#pragma once
// The eighteen options of the heat-loss calculation as plain values, filled by a
// store (the settings or an INI file) when the object is made.

#include <QString>

#include <memory>

#include "model/lifetime.h"
#include "model/model_interfaces.h"

class TZorvanSettings {
public:
    explicit TZorvanSettings(std::shared_ptr<IZorvanSettingsStore> aStore = nullptr);
    TZorvanSettings(const TZorvanSettings&) = delete;
    TZorvanSettings& operator=(const TZorvanSettings&) = delete;

    bool КухДобПотериЗадОбъема = false;
    bool КухСравПотери = false;
    bool ЖилДобПотериЗадОбъема = false;
    bool ЖилСравПотери = false;
    bool ПотериОъемСПола = false;
    bool ДобПотОбъемКПотПола = false;
    bool ДобПотОбъемКПотИнф = false;
    bool СравнВентИнфилтр = false;
    bool ДобОбъемКТрансПот = false;
    bool УпрощенРасчётИнфильтр = false;
    double КоэфТеплоПотокаОбъмВозд = 0;
    bool СчитатьОбъемВозСПола = false;
    bool СравнПотОбъемВозСПолаИнфильтр = false;
    QString ОкруглениеРезультатов;
    int СчитатьПотериВентилПоТв = 0;
    int СчитатьПлотностьВоздуха = 0;
    bool СчитатьВысотуДоВерха = false;
    double ВысотаОтПолаДоОкна = 0;

    // A new adapter over this object on every call; it does not own the object.
    std::shared_ptr<IZorvanSettings> GetInterface();

    const TModelLife& Life() const { return m_life; }

private:
    TModelLife m_life;
};

// The options in the settings store, under "\SoftWare\Kelmar\Zorvan" of the user
// scope unless another key is given.
class TRTZorvanSettingsStoreRegStrategy : public IZorvanSettingsStore {
public:
    void Load(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey) override;
    void Save(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey) override;
};

// The options in "Kelmar/Brantel_CAD/brantel_CAD.ini" below the user's application
// data, section aKey; read and written only when the file exists (never created).
class TRTZorvanSettingsStoreINIFileStrategy : public IZorvanSettingsStore {
public:
    void Load(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey) override;
    void Save(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey) override;
    static QString FileName();
};
