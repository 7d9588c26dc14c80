#include "shell/start_up.h"

#include <QFileInfo>

#include "platform/settings_values.h"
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

QString ReadCompanyName()
{
    // The shared settings reader answers "нет данных" for a missing value and does
    // not fall back when the machine-wide value is present but empty, so the splash
    // reads both scopes itself.
    const auto& company = zorvan::settings::family::Компания;
    QString name = company.FindIn(zorvan::RegScope::LocalMachine).value_or(QString());
    if (name.isEmpty())
        name = company.Read();
    return name;
}
