#include "model/options.h"

#include <QFileInfo>
#include <QSettings>

#include "model/air_density.h"
#include "model/paths.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/text_format.h"

namespace {

// The truth-valued options in the order they are written.
struct BoolOption {
    const char* value; // in the settings store
    const char* iniKey; // in the INI file
    bool (IZorvanSettings::*get)();
    void (IZorvanSettings::*set)(bool);
};

const BoolOption kBoolOptions[] = {
    {"AddVtoTPotr", "ДобОбъемКТрансПот", &IZorvanSettings::GetДобОбъемКТрансПот,
        &IZorvanSettings::SetДобОбъемКТрансПот},
    {"AddVToInf", "ДобПотОбъемКПотИнф", &IZorvanSettings::GetДобПотОбъемКПотИнф,
        &IZorvanSettings::SetДобПотОбъемКПотИнф},
    {"AddVToVPol", "ДобПотОбъемКПотПола", &IZorvanSettings::GetДобПотОбъемКПотПола,
        &IZorvanSettings::SetДобПотОбъемКПотПола},
    {"SchetTPotSFPola", "ПотериОъемСПола", &IZorvanSettings::GetПотериОъемСПола, &IZorvanSettings::SetПотериОъемСПола},
    {"InfORVent", "СравнВентИнфилтр", &IZorvanSettings::GetСравнВентИнфилтр, &IZorvanSettings::SetСравнВентИнфилтр},
    {"JilRoomAddV", "ЖилДобПотериЗадОбъема", &IZorvanSettings::GetЖилДобПотериЗадОбъема,
        &IZorvanSettings::SetЖилДобПотериЗадОбъема},
    {"JilRoomVExInf", "ЖилСравПотери", &IZorvanSettings::GetЖилСравПотери, &IZorvanSettings::SetЖилСравПотери},
    {"KitchenAddV", "КухДобПотериЗадОбъема", &IZorvanSettings::GetКухДобПотериЗадОбъема,
        &IZorvanSettings::SetКухДобПотериЗадОбъема},
    {"KitchenVExInf", "КухСравПотери", &IZorvanSettings::GetКухСравПотери, &IZorvanSettings::SetКухСравПотери},
    {"InfORVentFloor", "СравнПотОбъемВозСПолаИнфильтр", &IZorvanSettings::GetСравнПотОбъемВозСПолаИнфильтр,
        &IZorvanSettings::SetСравнПотОбъемВозСПолаИнфильтр},
    {"AddLossVentFloor", "СчитатьОбъемВозСПола", &IZorvanSettings::GetСчитатьОбъемВозСПола,
        &IZorvanSettings::SetСчитатьОбъемВозСПола},
    {"UprRaschInf", "УпрощенРасчётИнфильтр", &IZorvanSettings::GetУпрощенРасчётИнфильтр,
        &IZorvanSettings::SetУпрощенРасчётИнфильтр},
};

QString storeKey(const QString& aKey)
{
    return aKey.isEmpty() ? kZorvanKey : aKey;
}

// A stored choice the program does not know falls back to the first one, so the
// air-density strategies are always there for the calculation.
int choice(int aValue, int aCount)
{
    return aValue >= 0 && aValue < aCount ? aValue : 0;
}

void requireSettings(const std::shared_ptr<IZorvanSettings>& aSettings)
{
    if (!aSettings)
        throw zorvan::Exception(QStringLiteral("Нет интерфейса для загрузки параметров расчёта теплопотерь"));
}

} // namespace

// ---- TZorvanSettingsIntf ---------------------------------------------------------

TZorvanSettingsIntf::TZorvanSettingsIntf(TZorvanSettings* aSettings)
{
    if (!aSettings) {
        // Nobody handed options in: this adapter makes its own from the INI file
        // (left at the defaults of a new object when the file is missing) and owns them.
        auto store = std::make_shared<TRTZorvanSettingsStoreINIFileStrategy>();
        FСоздалиaZorvanSettings = std::make_unique<TZorvanSettings>(store);
        aSettings = FСоздалиaZorvanSettings.get();
    }
    FZorvanSettings = TModelRef<TZorvanSettings>(aSettings, aSettings->Life());
}

TZorvanSettingsIntf::~TZorvanSettingsIntf() = default;

std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> TZorvanSettingsIntf::GetТемпДляРасчетаПлотности(
    double aТемпНаруж, double aТемпОтопПериод)
{
    return MakeТемпДляРасчетаПлотности(FZorvanSettings->СчитатьПотериВентилПоТв, aТемпНаруж, aТемпОтопПериод);
}

std::shared_ptr<IРасчетаПлотностиStrategy> TZorvanSettingsIntf::GetРасчетаПлотности()
{
    return MakeРасчетаПлотности(FZorvanSettings->СчитатьПлотностьВоздуха);
}

// ---- TZorvanSettings -------------------------------------------------------------

TZorvanSettings::TZorvanSettings(std::shared_ptr<IZorvanSettingsStore> aStore)
{
    СчитатьВысотуДоВерха = false;
    if (aStore)
        aStore->Load(GetInterface(), QString());
}

std::shared_ptr<IZorvanSettings> TZorvanSettings::GetInterface()
{
    return std::make_shared<TZorvanSettingsIntf>(this);
}

// ---- Settings store -------------------------------------------------------------

void TRTZorvanSettingsStoreRegStrategy::Load(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey)
{
    requireSettings(aSettings);
    zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
    if (!key.OpenKey(storeKey(aKey), false))
        return;
    IZorvanSettings& s = *aSettings;
    // A value of the wrong kind raises out of Load; the options read before it stay set.
    for (const BoolOption& option : kBoolOptions)
        if (key.ValueExists(option.value))
            (s.*option.set)(key.ReadBool(option.value));
    if (key.ValueExists("Trunc"))
        s.SetОкруглениеРезультатов(key.ReadString("Trunc"));
    // Older versions wrote this with a point on some systems; both separators read.
    double vstZ = 1.0;
    if (key.ValueExists("Vst_Z"))
        vstZ = zorvan::ParseFloat(key.ReadString("Vst_Z")).value_or(1.0);
    s.SetКоэфТеплоПотокаОбъмВозд(vstZ);
    s.SetСчитатьПотериВентилПоТв(
        choice(key.ValueExists("VentPlot") ? key.ReadInteger("VentPlot") : 0, kВариантовТемпДляПлотности));
    s.SetСчитатьВысотуДоВерха(key.ValueExists("CalcUpOgr") ? key.ReadBool("CalcUpOgr") : false);
    s.SetВысотаОтПолаДоОкна(key.ValueExists("HightWindows") ? key.ReadFloat("HightWindows") : 0.85);
    s.SetСчитатьПлотностьВоздуха(
        choice(key.ValueExists("VentPlotAyr") ? key.ReadInteger("VentPlotAyr") : 0, kВариантовРасчетаПлотности));
}

void TRTZorvanSettingsStoreRegStrategy::Save(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey)
{
    requireSettings(aSettings);
    zorvan::RegistryKey key(zorvan::RegScope::CurrentUser);
    if (!key.OpenKey(storeKey(aKey), true))
        return;
    IZorvanSettings& s = *aSettings;
    for (const BoolOption& option : kBoolOptions)
        key.WriteBool(option.value, (s.*option.get)());
    key.WriteString("Trunc", s.GetОкруглениеРезультатов());
    key.WriteString("Vst_Z", zorvan::FloatToStr(s.GetКоэфТеплоПотокаОбъмВозд()));
    key.WriteInteger("VentPlot", s.GetСчитатьПотериВентилПоТв());
    key.WriteBool("CalcUpOgr", s.GetСчитатьВысотуДоВерха());
    key.WriteFloat("HightWindows", s.GetВысотаОтПолаДоОкна());
    key.WriteInteger("VentPlotAyr", s.GetСчитатьПлотностьВоздуха());
}

// ---- INI file ---------------------------------------------------------------------

namespace {

QString iniText(const QSettings& ini, const char* key, const QString& fallback)
{
    const QVariant value = ini.value(QString::fromUtf8(key));
    if (!value.isValid())
        return fallback;
    // The INI format reads an unquoted "1,5" as a list of two texts.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool iniBool(const QSettings& ini, const char* key, bool fallback)
{
    const auto value = zorvan::ParseInt(iniText(ini, key, QString()));
    return value ? *value != 0 : fallback;
}

int iniInt(const QSettings& ini, const char* key, int fallback)
{
    return zorvan::ParseInt(iniText(ini, key, QString())).value_or(fallback);
}

double iniFloat(const QSettings& ini, const char* key, double fallback)
{
    return zorvan::ParseFloat(iniText(ini, key, QString())).value_or(fallback);
}

} // namespace

QString TRTZorvanSettingsStoreINIFileStrategy::FileName()
{
    return zorvan::JoinPath(
        zorvan::Folder(zorvan::FolderKind::AppData), QStringLiteral("Kelmar/Brantel_CAD/brantel_CAD.ini"));
}

void TRTZorvanSettingsStoreINIFileStrategy::Load(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey)
{
    requireSettings(aSettings);
    if (!QFileInfo(FileName()).isFile())
        return;
    QSettings ini(FileName(), QSettings::IniFormat);
    ini.beginGroup(aKey);
    IZorvanSettings& s = *aSettings;
    for (const BoolOption& option : kBoolOptions)
        (s.*option.set)(iniBool(ini, option.iniKey, false));
    s.SetОкруглениеРезультатов(iniText(ini, "ОкруглениеРезультатов", QStringLiteral("10 Вт.")));
    s.SetКоэфТеплоПотокаОбъмВозд(iniFloat(ini, "КоэфТеплоПотокаОбъмВозд", 1.0));
    s.SetСчитатьПотериВентилПоТв(choice(iniInt(ini, "СчитатьПотериВентПлотнПоТв", 0), kВариантовТемпДляПлотности));
    s.SetСчитатьВысотуДоВерха(iniBool(ini, "СчитатьВысотуДоВерха", false));
    s.SetВысотаОтПолаДоОкна(iniFloat(ini, "ВысотаОтПолаДоОкна", 0.85));
    s.SetСчитатьПлотностьВоздуха(choice(iniInt(ini, "СитатьПлотностьВозд", 0), kВариантовРасчетаПлотности));
}

void TRTZorvanSettingsStoreINIFileStrategy::Save(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey)
{
    requireSettings(aSettings);
    if (!QFileInfo(FileName()).isFile())
        return;
    QSettings ini(FileName(), QSettings::IniFormat);
    ini.beginGroup(aKey);
    IZorvanSettings& s = *aSettings;
    const auto put = [&ini](const char* key, const QString& value) { ini.setValue(QString::fromUtf8(key), value); };
    for (const BoolOption& option : kBoolOptions)
        put(option.iniKey, (s.*option.get)() ? QStringLiteral("1") : QStringLiteral("0"));
    put("ОкруглениеРезультатов", s.GetОкруглениеРезультатов());
    put("КоэфТеплоПотокаОбъмВозд", zorvan::FloatToStr(s.GetКоэфТеплоПотокаОбъмВозд()));
    put("СчитатьПотериВентПлотнПоТв", QString::number(s.GetСчитатьПотериВентилПоТв()));
    put("СчитатьВысотуДоВерха", s.GetСчитатьВысотуДоВерха() ? QStringLiteral("1") : QStringLiteral("0"));
    put("ВысотаОтПолаДоОкна", zorvan::FloatToStr(s.GetВысотаОтПолаДоОкна()));
    put("СитатьПлотностьВозд", QString::number(s.GetСчитатьПлотностьВоздуха()));
    ini.endGroup();
    ini.sync();
}
