#pragma once
// A number spin box of the pages and the passport windows: takes "," and "." alike as
// the decimal separator (a user on Linux types either) and always shows ",", whatever
// the locale says.

#include <QDoubleSpinBox>

class TDecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    // With its bounds, decimals and step, changing the value once the typing is done
    // rather than at every key, and showing a value without trailing zeros (3,75 with
    // three decimals allowed), as the data pages show their values.
    TDecimalSpinBox(double aMinimum, double aMaximum, int aDecimals, double aStep, QWidget* aParent = nullptr);

    QString textFromValue(double aValue) const override;
    double valueFromText(const QString& aText) const override;
    QValidator::State validate(QString& aText, int& aPos) const override;
    void fixup(QString& aText) const override;

private:
    bool m_trimZeros = false;
};
