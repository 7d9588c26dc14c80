#include "model/strategies.h"

#include <QRegularExpression>
#include <QTime>

#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

QString TZorvanShowMessageHint::BalloonText(const QString& aMessage)
{
    // A message may be the protocol's mark-up ("<b>Успешно!</b><br /><hr /><br />…"): the
    // balloon shows its text, a line for each break, and never its tags.
    static const QRegularExpression breaks(
        QStringLiteral("<\\s*(br|hr)\\s*/?\\s*>"), QRegularExpression::CaseInsensitiveOption);
    QString text = aMessage;
    text.replace(breaks, QStringLiteral("\n"));
    QStringList lines;
    for (const QString& line : zorvan::PlainFromHtml(text).split(QLatin1Char('\n'))) {
        const QString trimmed = zorvan::TrimText(line);
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(QLatin1Char('\n'));
}

void TZorvanShowMessageHint::ZorvanShowMessage(const QString& aStr, TZorvanint* aObj, bool aVisible)
{
    if (aVisible)
        zorvan::UserInteraction().BalloonHint(zorvan::kProgramName, BalloonText(aStr));
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    FListMessages.append({zorvan::Format("%s: %s", {time, aStr}), aObj});
}
