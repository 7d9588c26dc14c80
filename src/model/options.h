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

// The options object seen through IZorvanSettings. Over a given object it holds it
// by plain reference and never frees it; given nullptr it makes its own options,
// loaded from the INI file, and frees them with itself.
class TZorvanSettingsIntf : public IZorvanSettings {
public:
    explicit TZorvanSettingsIntf(TZorvanSettings* aSettings);
    ~TZorvanSettingsIntf() override;
    TZorvanSettingsIntf(const TZorvanSettingsIntf&) = delete;
    TZorvanSettingsIntf& operator=(const TZorvanSettingsIntf&) = delete;

    bool GetКухДобПотериЗадОбъема() override { return FZorvanSettings->КухДобПотериЗадОбъема; }
    bool GetКухСравПотери() override { return FZorvanSettings->КухСравПотери; }
    bool GetЖилДобПотериЗадОбъема() override { return FZorvanSettings->ЖилДобПотериЗадОбъема; }
    bool GetЖилСравПотери() override { return FZorvanSettings->ЖилСравПотери; }
    bool GetПотериОъемСПола() override { return FZorvanSettings->ПотериОъемСПола; }
    bool GetДобПотОбъемКПотПола() override { return FZorvanSettings->ДобПотОбъемКПотПола; }
    bool GetДобПотОбъемКПотИнф() override { return FZorvanSettings->ДобПотОбъемКПотИнф; }
    bool GetСравнВентИнфилтр() override { return FZorvanSettings->СравнВентИнфилтр; }
    bool GetДобОбъемКТрансПот() override { return FZorvanSettings->ДобОбъемКТрансПот; }
    bool GetУпрощенРасчётИнфильтр() override { return FZorvanSettings->УпрощенРасчётИнфильтр; }
    double GetКоэфТеплоПотокаОбъмВозд() override { return FZorvanSettings->КоэфТеплоПотокаОбъмВозд; }
    bool GetСчитатьОбъемВозСПола() override { return FZorvanSettings->СчитатьОбъемВозСПола; }
    bool GetСравнПотОбъемВозСПолаИнфильтр() override { return FZorvanSettings->СравнПотОбъемВозСПолаИнфильтр; }
    QString GetОкруглениеРезультатов() override { return FZorvanSettings->ОкруглениеРезультатов; }
    int GetСчитатьПотериВентилПоТв() override { return FZorvanSettings->СчитатьПотериВентилПоТв; }
    std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> GetТемпДляРасчетаПлотности(
        double aТемпНаруж, double aТемпОтопПериод) override;
    std::shared_ptr<IРасчетаПлотностиStrategy> GetРасчетаПлотности() override;
    bool GetСчитатьВысотуДоВерха() override { return FZorvanSettings->СчитатьВысотуДоВерха; }
    double GetВысотаОтПолаДоОкна() override { return FZorvanSettings->ВысотаОтПолаДоОкна; }
    int GetСчитатьПлотностьВоздуха() override { return FZorvanSettings->СчитатьПлотностьВоздуха; }

    void SetСчитатьПлотностьВоздуха(int v) override { FZorvanSettings->СчитатьПлотностьВоздуха = v; }
    void SetСчитатьВысотуДоВерха(bool v) override { FZorvanSettings->СчитатьВысотуДоВерха = v; }
    void SetКухДобПотериЗадОбъема(bool v) override { FZorvanSettings->КухДобПотериЗадОбъема = v; }
    void SetКухСравПотери(bool v) override { FZorvanSettings->КухСравПотери = v; }
    void SetЖилДобПотериЗадОбъема(bool v) override { FZorvanSettings->ЖилДобПотериЗадОбъема = v; }
    void SetЖилСравПотери(bool v) override { FZorvanSettings->ЖилСравПотери = v; }
    void SetПотериОъемСПола(bool v) override { FZorvanSettings->ПотериОъемСПола = v; }
    void SetДобПотОбъемКПотПола(bool v) override { FZorvanSettings->ДобПотОбъемКПотПола = v; }
    void SetДобПотОбъемКПотИнф(bool v) override { FZorvanSettings->ДобПотОбъемКПотИнф = v; }
    void SetСравнВентИнфилтр(bool v) override { FZorvanSettings->СравнВентИнфилтр = v; }
    void SetДобОбъемКТрансПот(bool v) override { FZorvanSettings->ДобОбъемКТрансПот = v; }
    void SetУпрощенРасчётИнфильтр(bool v) override { FZorvanSettings->УпрощенРасчётИнфильтр = v; }
    void SetКоэфТеплоПотокаОбъмВозд(double v) override { FZorvanSettings->КоэфТеплоПотокаОбъмВозд = v; }
    void SetСчитатьОбъемВозСПола(bool v) override { FZorvanSettings->СчитатьОбъемВозСПола = v; }
    void SetСравнПотОбъемВозСПолаИнфильтр(bool v) override { FZorvanSettings->СравнПотОбъемВозСПолаИнфильтр = v; }
    void SetОкруглениеРезультатов(const QString& v) override { FZorvanSettings->ОкруглениеРезультатов = v; }
    void SetСчитатьПотериВентилПоТв(int v) override { FZorvanSettings->СчитатьПотериВентилПоТв = v; }
    void SetВысотаОтПолаДоОкна(double v) override { FZorvanSettings->ВысотаОтПолаДоОкна = v; }

private:
    std::unique_ptr<TZorvanSettings> FСоздалиaZorvanSettings; // the options it made itself; empty when given
    TModelRef<TZorvanSettings> FZorvanSettings;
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
