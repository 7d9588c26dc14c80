#include "model/strategies.h"

#include <QTime>

#include "platform/text_format.h"
#include "platform/user_interaction.h"

void TZorvanShowMessageHint::ZorvanShowMessage(const QString& aStr, TZorvanint* aObj, bool aVisible)
{
    if (aVisible)
        zorvan::UserInteraction().BalloonHint(QStringLiteral("Zorvan"), aStr);
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    FListMessages.append({zorvan::Format("%s: %s", {time, aStr}), aObj});
}

void TForm1ZorvanResultStrategy::ShowResult(std::shared_ptr<IОбшиеРезультатыЗдание> aРезультат)
{
    if (const auto window = ResultsWindow())
        window->ShowZorvanResult(std::move(aРезультат));
}
