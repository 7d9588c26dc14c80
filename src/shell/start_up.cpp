#include "shell/start_up.h"

#include <QFileInfo>

#include "platform/registry.h"
#include "platform/settings_keys.h"
#include "platform/text_rules.h"

TStartCommand ClassifyCommandLine(const QString& aFirstParameter)
{
    if (aFirstParameter.isEmpty())
        return TStartCommand::Welcome;
    if (QFileInfo(aFirstParameter).isFile())
        return TStartCommand::File;
    if (zorvan::ContainsText(aFirstParameter, QStringLiteral("NEW")))
        return TStartCommand::New;
    if (zorvan::ContainsText(aFirstParameter, QStringLiteral("OPEN")))
        return TStartCommand::Open;
    return TStartCommand::File;
}

namespace {

// The text value "Company" of the family key in one scope; empty when the key or the
// value is missing or the value is not a text.
QString CompanyIn(zorvan::RegScope aScope)
{
    zorvan::RegistryKey key(aScope);
    if (!key.OpenKeyReadOnly(kKelmarKey) || !key.ValueExists(QStringLiteral("Company")))
        return {};
    try {
        return key.ReadString(QStringLiteral("Company"));
    } catch (const zorvan::RegistryError&) {
        return {};
    }
}

} // namespace

QString ReadCompanyName()
{
    // The shared settings reader answers "нет данных" for a missing value and does
    // not fall back when the machine-wide value is present but empty, so the splash
    // reads both scopes itself.
    QString company = CompanyIn(zorvan::RegScope::LocalMachine);
    if (company.isEmpty())
        company = CompanyIn(zorvan::RegScope::CurrentUser);
    return company;
}
