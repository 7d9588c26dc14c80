#pragma once
// A number spin box that takes "," and "." alike as the decimal separator (a user on
// Linux types either) and always shows ",".

#include <QDoubleSpinBox>

class TDecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QString textFromValue(double aValue) const override;
    double valueFromText(const QString& aText) const override;
    QValidator::State validate(QString& aText, int& aPos) const override;
    void fixup(QString& aText) const override;
};
