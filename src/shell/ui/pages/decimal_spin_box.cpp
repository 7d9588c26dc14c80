/*
 * Reads and shows decimal numbers through ParseFloat and FormatFloat in place of QDoubleSpinBox's
 * own conversions.
 */
#include "shell/ui/pages/decimal_spin_box.h"

#include "platform/text_format.h"

TDecimalSpinBox::TDecimalSpinBox(double aMinimum, double aMaximum, int aDecimals, double aStep, QWidget* aParent)
    : QDoubleSpinBox(aParent)
{
    setDecimals(aDecimals);
    setRange(aMinimum, aMaximum);
    setSingleStep(aStep);
    // One change when the typing is done, not one per key.
    setKeyboardTracking(false);
}

QValidator::State TDecimalSpinBox::validate(QString& aText, int&) const
{
    const QString text = aText.trimmed();
    // Unfinished typing such as "-" or "2," must stay allowed, or the next digit could not follow.
    if (text.isEmpty() || text == QLatin1String("-") || text.endsWith(QLatin1Char(','))
        || text.endsWith(QLatin1Char('.')))
        return QValidator::Intermediate;
    const std::optional<double> value = zorvan::ParseFloat(text);
    if (!value)
        return QValidator::Invalid;
    // An out-of-range number may still grow into range: with a minimum of 10, the 1 of 15 must
    // pass.
    return *value >= minimum() && *value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

double TDecimalSpinBox::valueFromText(const QString& aText) const
{
    // Unreadable text keeps the current value.
    return zorvan::ParseFloat(aText).value_or(value());
}

QString TDecimalSpinBox::textFromValue(double aValue) const
{
    // Two decimals build the pattern "0.##".
    QString pattern = QStringLiteral("0");
    if (decimals() > 0)
        pattern += QLatin1Char('.') + QString(decimals(), QLatin1Char('#'));
    return zorvan::FormatFloat(pattern, aValue);
}
