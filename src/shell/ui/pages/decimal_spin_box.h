#pragma once
// A number spin box of the pages: takes "," and "." as the decimal separator and shows
// ",", whatever the locale says.

#include <QDoubleSpinBox>

class TDecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    TDecimalSpinBox(double aMinimum, double aMaximum, int aDecimals, double aStep, QWidget* aParent = nullptr);

    QValidator::State validate(QString& aText, int& aPos) const override;
    double valueFromText(const QString& aText) const override;
    QString textFromValue(double aValue) const override;
};
