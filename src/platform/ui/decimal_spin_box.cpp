/*
 * Reads and shows a spin box's number so that the user's "," and "." both pass as separator. Qt
 * calls validate as the text changes and fixup when editing ends on a text that is not Acceptable;
 * valueFromText then reads the result.
 */
#include "platform/ui/decimal_spin_box.h"

#include <QRegularExpression>

#include "platform/text_format.h"

TDecimalSpinBox::TDecimalSpinBox(double aMinimum, double aMaximum, int aDecimals, double aStep, QWidget* aParent)
    : QDoubleSpinBox(aParent)
{
    setDecimals(aDecimals);
    setRange(aMinimum, aMaximum);
    setSingleStep(aStep);
    setKeyboardTracking(false);
    m_trimZeros = true;
}

QString TDecimalSpinBox::textFromValue(double aValue) const
{
    // Three decimals give the pattern 0.###, no decimals plain 0. Boxes made by the inherited
    // constructors keep the flag false and pad: 3,750.
    if (m_trimZeros) {
        QString pattern = QStringLiteral("0");
        if (decimals() > 0)
            pattern += QLatin1Char('.') + QString(decimals(), QLatin1Char('#'));
        return zorvan::FormatFloat(pattern, aValue);
    }
    return QString::number(aValue, 'f', decimals()).replace(QLatin1Char('.'), QLatin1Char(','));
}

double TDecimalSpinBox::valueFromText(const QString& aText) const
{
    // A text that is no number keeps the value the box holds.
    return zorvan::ParseFloat(aText.trimmed()).value_or(value());
}

QValidator::State TDecimalSpinBox::validate(QString& aText, int&) const
{
    static const QRegularExpression partial(QStringLiteral("^\\s*[-+]?\\d*([.,]\\d*)?\\s*$"));
    if (!partial.match(aText).hasMatch())
        return QValidator::Invalid;
    const std::optional<double> value = zorvan::ParseFloat(aText.trimmed());
    if (!value)
        return QValidator::Intermediate;
    // Out of range is Intermediate, not Invalid: with a minimum of 10 the user types 15 by way of
    // 1.
    if (*value < minimum() || *value > maximum())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void TDecimalSpinBox::fixup(QString& aText) const
{
    const std::optional<double> value = zorvan::ParseFloat(aText.trimmed());
    // In a range of 0 to 5 a typed 7 becomes 5; a text that is no number gives way to the value
    // held.
    aText = textFromValue(value ? qBound(minimum(), *value, maximum()) : this->value());
}
