/*
 * Moves the heat-loss options between plain fields and two kinds of storage, a settings store and
 * an INI file, always through the IZorvanSettings interface. Building a TZorvanSettings runs the
 * chain: its constructor wraps the new object in a TZorvanSettingsIntf adapter and passes that to
 * the store's Load, which calls the setters that fill the fields. Save goes the other way through
 * the getters. Both stores share one table for most of the truth values and name the remaining
 * options one by one, so an option outside the table has to be kept in step in both Loads and both
 * Saves.
 */
#include "model/options.h"

#include <QFileInfo>

#include "model/air_density.h"
#include "model/paths.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"

namespace opt = zorvan::settings::options;

namespace {

// The truth-valued options in the order they are written.
struct BoolOption {
    const zorvan::settings::BoolSetting& value; // in the settings store
    const char* iniKey; // in the INI file
    // Pointers to the interface's virtual methods, so a call through a row reaches the override of
    // whatever object was passed to Load or Save.
    bool (IZorvanSettings::*get)();
    void (IZorvanSettings::*set)(bool);
};

// A new row is picked up by both stores in both directions. СчитатьВысотуДоВерха is a truth value
// too but stays outside: the settings store's Load turns it off when nothing is stored, while a
// row with nothing stored keeps its current value.
const BoolOption kBoolOptions[] = {
    {opt::ДобОбъемКТрансПот, "ДобОбъемКТрансПот", &IZorvanSettings::GetДобОбъемКТрансПот,
        &IZorvanSettings::SetДобОбъемКТрансПот},
    {opt::ДобПотОбъемКПотИнф, "ДобПотОбъемКПотИнф", &IZorvanSettings::GetДобПотОбъемКПотИнф,
        &IZorvanSettings::SetДобПотОбъемКПотИнф},
    {opt::ДобПотОбъемКПотПола, "ДобПотОбъемКПотПола", &IZorvanSettings::GetДобПотОбъемКПотПола,
        &IZorvanSettings::SetДобПотОбъемКПотПола},
    {opt::ПотериОъемСПола, "ПотериОъемСПола", &IZorvanSettings::GetПотериОъемСПола,
        &IZorvanSettings::SetПотериОъемСПола},
    {opt::СравнВентИнфилтр, "СравнВентИнфилтр", &IZorvanSettings::GetСравнВентИнфилтр,
        &IZorvanSettings::SetСравнВентИнфилтр},
    {opt::ЖилДобПотериЗадОбъема, "ЖилДобПотериЗадОбъема", &IZorvanSettings::GetЖилДобПотериЗадОбъема,
        &IZorvanSettings::SetЖилДобПотериЗадОбъема},
    {opt::ЖилСравПотери, "ЖилСравПотери", &IZorvanSettings::GetЖилСравПотери, &IZorvanSettings::SetЖилСравПотери},
    {opt::КухДобПотериЗадОбъема, "КухДобПотериЗадОбъема", &IZorvanSettings::GetКухДобПотериЗадОбъема,
        &IZorvanSettings::SetКухДобПотериЗадОбъема},
    {opt::КухСравПотери, "КухСравПотери", &IZorvanSettings::GetКухСравПотери, &IZorvanSettings::SetКухСравПотери},
    {opt::СравнПотОбъемВозСПолаИнфильтр, "СравнПотОбъемВозСПолаИнфильтр",
        &IZorvanSettings::GetСравнПотОбъемВозСПолаИнфильтр, &IZorvanSettings::SetСравнПотОбъемВозСПолаИнфильтр},
    {opt::СчитатьОбъемВозСПола, "СчитатьОбъемВозСПола", &IZorvanSettings::GetСчитатьОбъемВозСПола,
        &IZorvanSettings::SetСчитатьОбъемВозСПола},
    {opt::УпрощенРасчётИнфильтр, "УпрощенРасчётИнфильтр", &IZorvanSettings::GetУпрощенРасчётИнфильтр,
        &IZorvanSettings::SetУпрощенРасчётИнфильтр},
};

// Lets callers pass an empty key for the default group, as the TZorvanSettings constructor does.
// Only the settings store uses this; the INI store passes aKey on unchanged as the section.
QString storeKey(const QString& aKey)
{
    return aKey.isEmpty() ? kZorvanKey : aKey;
}

// A stored choice the program does not know falls back to the first one, so the
// air-density strategies are always there for the calculation.
int choice(int aValue, int aCount)
{
    // With aCount 3, the values 0, 1 and 2 pass, while 3 and -1 both become 0.
    return aValue >= 0 && aValue < aCount ? aValue : 0;
}

// Load and Save of both stores call this first, so a null interface throws before any group or
// file is touched.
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
        // The constructor called here asks for an adapter over the new object. That adapter gets a
        // non-null pointer and skips this branch, so the nesting ends after one level.
        FСоздалиaZorvanSettings = std::make_unique<TZorvanSettings>(store);
        aSettings = FСоздалиaZorvanSettings.get();
    }
    FZorvanSettings = TModelRef<TZorvanSettings>(aSettings, aSettings->Life());
}

// Members are destroyed in reverse order of declaration, so the reference FZorvanSettings goes
// before the options this adapter may own. Keep that order in the class.
TZorvanSettingsIntf::~TZorvanSettingsIntf() = default;

std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> TZorvanSettingsIntf::GetТемпДляРасчетаПлотности(
    double aТемпНаруж, double aТемпОтопПериод)
{
    // The choice is read at call time, so a strategy obtained earlier does not follow a later
    // change of the option. The setter stores any number; only the stores' Load limits it to the
    // known range.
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
    // Without a store the fields keep their initial values: false, 0 and an empty text. An
    // exception from Load leaves the constructor, so no object results. The store is used only
    // here and not kept.
    if (aStore)
        aStore->Load(GetInterface(), QString());
}

std::shared_ptr<IZorvanSettings> TZorvanSettings::GetInterface()
{
    // Passing this selects the non-owning branch of the adapter, so the options object must
    // outlive any use of the result.
    return std::make_shared<TZorvanSettingsIntf>(this);
}

// ---- Settings store -------------------------------------------------------------

void TRTZorvanSettingsStoreRegStrategy::Load(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey)
{
    requireSettings(aSettings);
    const QString group = storeKey(aKey);
    // A first run, before anything was stored, takes the same defaults as every later run
    // (a height of 0,85 m to the window sill, a ventilation coefficient of 1): leaving the
    // options at zero made the first run's heat losses differ from the next ones'.
    IZorvanSettings& s = *aSettings;
    // A value of the wrong kind raises out of Load; the options read before it stay set.
    for (const BoolOption& option : kBoolOptions)
        if (const auto value = option.value.In(group).Stored())
            (s.*option.set)(*value);
    // Nothing stored means no call, so the text already in the object stays, as with the table
    // options above. The numbers below are set in every case.
    if (const auto value = opt::ОкруглениеРезультатов.In(group).Stored())
        s.SetОкруглениеРезультатов(*value);
    s.SetКоэфТеплоПотокаОбъмВозд(opt::КоэфТеплоПотокаОбъмВозд.In(group).Read());
    s.SetСчитатьПотериВентилПоТв(
        choice(opt::СчитатьПотериВентилПоТв.In(group).Stored().value_or(0), kВариантовТемпДляПлотности));
    s.SetСчитатьВысотуДоВерха(opt::СчитатьВысотуДоВерха.In(group).Stored().value_or(false));
    // For a new object with nothing stored, this replaces the initial 0 with 0.85.
    s.SetВысотаОтПолаДоОкна(opt::ВысотаОтПолаДоОкна.In(group).Stored().value_or(0.85));
    s.SetСчитатьПлотностьВоздуха(
        choice(opt::СчитатьПлотностьВоздуха.In(group).Stored().value_or(0), kВариантовРасчетаПлотности));
}

void TRTZorvanSettingsStoreRegStrategy::Save(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey)
{
    requireSettings(aSettings);
    const QString group = storeKey(aKey);
    // If the group cannot be created, Save returns without writing and without telling the caller.
    if (!zorvan::settings::CreateGroup(group))
        return;
    IZorvanSettings& s = *aSettings;
    for (const BoolOption& option : kBoolOptions)
        option.value.In(group).Write((s.*option.get)());
    opt::ОкруглениеРезультатов.In(group).Write(s.GetОкруглениеРезультатов());
    opt::КоэфТеплоПотокаОбъмВозд.In(group).Write(s.GetКоэфТеплоПотокаОбъмВозд());
    opt::СчитатьПотериВентилПоТв.In(group).Write(s.GetСчитатьПотериВентилПоТв());
    opt::СчитатьВысотуДоВерха.In(group).Write(s.GetСчитатьВысотуДоВерха());
    opt::ВысотаОтПолаДоОкна.In(group).Write(s.GetВысотаОтПолаДоОкна());
    opt::СчитатьПлотностьВоздуха.In(group).Write(s.GetСчитатьПлотностьВоздуха());
}

// ---- INI file ---------------------------------------------------------------------

namespace {

// The fallback stands in whenever ParseInt yields no value. A number that parses but is out of
// range comes through unchanged, so callers pass the result through choice.
int iniInt(const zorvan::IniFile& ini, const QString& section, const char* key, int fallback)
{
    return zorvan::ParseInt(ini.Text(section, QString::fromUtf8(key))).value_or(fallback);
}

double iniFloat(const zorvan::IniFile& ini, const QString& section, const char* key, double fallback)
{
    return zorvan::ParseFloat(ini.Text(section, QString::fromUtf8(key))).value_or(fallback);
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
    zorvan::IniFile ini;
    // Without a readable file no setter is called: a new object keeps 0 for ВысотаОтПолаДоОкна,
    // whereas a file that lacks the key gives 0.85.
    if (!QFileInfo(FileName()).isFile() || !ini.Load(FileName()))
        return;
    IZorvanSettings& s = *aSettings;
    const auto key = [](const char* name) { return QString::fromUtf8(name); };
    // A key missing from the file sets the option to false, even if it was true before; the
    // settings store would leave it alone.
    for (const BoolOption& option : kBoolOptions)
        (s.*option.set)(ini.Bool(aKey, key(option.iniKey), false));
    s.SetОкруглениеРезультатов(ini.Text(aKey, key("ОкруглениеРезультатов"), QStringLiteral("10 Вт.")));
    s.SetКоэфТеплоПотокаОбъмВозд(iniFloat(ini, aKey, "КоэфТеплоПотокаОбъмВозд", 1.0));
    s.SetСчитатьПотериВентилПоТв(
        choice(iniInt(ini, aKey, "СчитатьПотериВентПлотнПоТв", 0), kВариантовТемпДляПлотности));
    s.SetСчитатьВысотуДоВерха(ini.Bool(aKey, key("СчитатьВысотуДоВерха"), false));
    s.SetВысотаОтПолаДоОкна(iniFloat(ini, aKey, "ВысотаОтПолаДоОкна", 0.85));
    // The key text differs from the option's name in the code. Save uses the same spelling, and
    // changing it on one side would make a saved choice read back as 0.
    s.SetСчитатьПлотностьВоздуха(choice(iniInt(ini, aKey, "СитатьПлотностьВозд", 0), kВариантовРасчетаПлотности));
}

void TRTZorvanSettingsStoreINIFileStrategy::Save(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey)
{
    requireSettings(aSettings);
    // The store never creates the file; the rest of it (other sections, other
    // programs' keys) is kept as it was.
    zorvan::IniFile ini;
    // Returning when the read fails also keeps Save from replacing an unreadable file with one
    // that holds just these options.
    if (!QFileInfo(FileName()).isFile() || !ini.Load(FileName()))
        return;
    IZorvanSettings& s = *aSettings;
    const auto put
        = [&ini, &aKey](const char* key, const QString& value) { ini.SetValue(aKey, QString::fromUtf8(key), value); };
    for (const BoolOption& option : kBoolOptions)
        ini.SetBool(aKey, QString::fromUtf8(option.iniKey), (s.*option.get)());
    put("ОкруглениеРезультатов", s.GetОкруглениеРезультатов());
    // Load reads this text back with ParseFloat, so the two functions have to agree on the number
    // format.
    put("КоэфТеплоПотокаОбъмВозд", zorvan::FloatToStr(s.GetКоэфТеплоПотокаОбъмВозд()));
    put("СчитатьПотериВентПлотнПоТв", QString::number(s.GetСчитатьПотериВентилПоТв()));
    ini.SetBool(aKey, QStringLiteral("СчитатьВысотуДоВерха"), s.GetСчитатьВысотуДоВерха());
    put("ВысотаОтПолаДоОкна", zorvan::FloatToStr(s.GetВысотаОтПолаДоОкна()));
    put("СитатьПлотностьВозд", QString::number(s.GetСчитатьПлотностьВоздуха()));
    // The file is written once, after all options have been put into ini.
    ini.Save(FileName());
}
