#pragma once
// "Шаблон помещений": the fields of TShablPomData; an empty edit or a choice at
// "Не изменять" leaves its property of the rooms alone.

#include <QDialog>

#include "shell/room_template.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TfrmShablPom : public QDialog {
public:
    explicit TfrmShablPom(QWidget* aParent = nullptr);
    void ЗагрузитьИЗФормы(TShablPomData& aData) const;
    // The dialog; true on "Готово" with aData filled from the fields.
    static bool Выполнить(TShablPomData& aData, QWidget* aParent);

    QComboBox* cmb1;
    QLineEdit* cdtTinRoom;
    QLineEdit* cdtAddPot;
    QLineEdit* cdtAddTPostupl;
    QLineEdit* cdtPint;
    QLineEdit* cdtM3;
    QLineEdit* cdtSPola;
    QComboBox* cmb2;
    QLineEdit* edtFiltName;
    QCheckBox* chcForAll;
};
