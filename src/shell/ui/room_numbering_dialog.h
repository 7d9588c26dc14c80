/*
 * Declares a modal form that is filled from a numbering record, shown, and read back into that
 * record on acceptance.
 */
#pragma once
// "Нумерация помещений": the numbering choices of TAutoNumPomData.

#include <QDialog>

#include "shell/room_numbering.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TfrmNumPom : public QDialog {
public:
    explicit TfrmNumPom(QWidget* aParent = nullptr);
    void ЗаписатьВФорму(const TAutoNumPomData& aData);
    void ЗагрузитьИЗФормы(TAutoNumPomData& aData) const;
    // The dialog TAutoNumPom::Переномеровать asks.
    static bool Выполнить(TAutoNumPomData& aData, QWidget* aParent);

    // Created in the constructor; the dialog's layout makes them its children, so they are deleted
    // with it.
    QComboBox* cmbTipNum;
    QLineEdit* edtStartNum;
    QComboBox* cmbCountNum;
    QLineEdit* slctrSep;
    QCheckBox* chcNEtPom;
    QLineEdit* edtNFloor;
};
