/*
 * Builds a modal form for the room numbering choices and moves them between its widgets and a
 * TAutoNumPomData. Выполнить fills the form from the caller's data, runs it and reads the widgets
 * back into the same data once the user accepts, so a cancelled dialog leaves the caller's values
 * as they were. Entries are not checked while typing; text that gives no number is replaced by a
 * default during reading.
 */
#include "shell/ui/room_numbering_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/text_format.h"

TfrmNumPom::TfrmNumPom(QWidget* aParent)
    : QDialog(aParent)
{
    setWindowTitle(QStringLiteral("Нумерация помещений"));
    auto* form = new QFormLayout;
    cmbTipNum = new QComboBox;
    cmbTipNum->setObjectName(QStringLiteral("cmbTipNum"));
    // The item's index is what gets stored in ТипНумерации, so the order matters: 0 is sequential
    // numbering, 1 keeps the numbers and changes the floor part.
    cmbTipNum->addItems({QStringLiteral("порядковая, цифры"), QStringLiteral("как есть, сменить только номер этажа")});
    form->addRow(QStringLiteral("Нумерация:"), cmbTipNum);
    edtStartNum = new QLineEdit;
    edtStartNum->setObjectName(QStringLiteral("edtStartNum"));
    edtStartNum->setToolTip(QStringLiteral("Номер первого помещения"));
    form->addRow(QStringLiteral("Начальный номер помещения:"), edtStartNum);
    cmbCountNum = new QComboBox;
    cmbCountNum->setObjectName(QStringLiteral("cmbCountNum"));
    // Stored and looked up by text, not by index: "2" at index 0 stands for a count of 2.
    cmbCountNum->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    form->addRow(QStringLiteral("Число знаков в номере помещения:"), cmbCountNum);
    slctrSep = new QLineEdit;
    slctrSep->setObjectName(QStringLiteral("slctrSep"));
    // The data holds the separator as a single QChar.
    slctrSep->setMaxLength(1);
    form->addRow(QStringLiteral("Разделитель номера этажа и номера помещения"), slctrSep);
    chcNEtPom = new QCheckBox(QStringLiteral("Номер этажа присутствует в номере помещения"));
    chcNEtPom->setObjectName(QStringLiteral("chcNEtPom"));
    chcNEtPom->setToolTip(QStringLiteral("Только для выбранного этажа или для всех этажей"));
    form->addRow(chcNEtPom);
    edtNFloor = new QLineEdit;
    edtNFloor->setObjectName(QStringLiteral("edtNFloor"));
    edtNFloor->setToolTip(QStringLiteral("Номер этажа"));
    form->addRow(QStringLiteral("Этаж:"), edtNFloor);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Готово"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A start number has a meaning for sequential numbering, index 0, and is greyed out otherwise.
    connect(
        cmbTipNum, &QComboBox::currentIndexChanged, this, [this](int aIndex) { edtStartNum->setEnabled(aIndex == 0); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TfrmNumPom::ЗаписатьВФорму(const TAutoNumPomData& aData)
{
    cmbTipNum->setCurrentIndex(aData.ТипНумерации);
    // Set directly as well, since currentIndexChanged stays silent when the stored type is the one
    // already selected.
    edtStartNum->setEnabled(cmbTipNum->currentIndex() == 0);
    edtStartNum->setText(QString::number(aData.НачальНомер));
    // A stored count without an item selects none.
    cmbCountNum->setCurrentIndex(cmbCountNum->findText(QString::number(aData.КоличЗнаков)));
    // A null QChar means no separator; converted directly it would give a string of one U+0000
    // character instead of an empty one.
    slctrSep->setText(aData.Разделитель.isNull() ? QString() : QString(aData.Разделитель));
    chcNEtPom->setChecked(aData.ЕстьНомерЭтажаВНомере);
    edtNFloor->setText(QString::number(aData.НомерЭтажа));
}

void TfrmNumPom::ЗагрузитьИЗФормы(TAutoNumPomData& aData) const
{
    aData.ТипНумерации = cmbTipNum->currentIndex();
    aData.НачальНомер = zorvan::ParseInt(edtStartNum->text().trimmed()).value_or(1);
    aData.КоличЗнаков = zorvan::ParseInt(cmbCountNum->currentText()).value_or(3);
    // An empty edit goes back to the null QChar, the counterpart of the test in ЗаписатьВФорму.
    aData.Разделитель = slctrSep->text().isEmpty() ? QChar() : slctrSep->text().at(0);
    aData.ЕстьНомерЭтажаВНомере = chcNEtPom->isChecked();
    aData.НомерЭтажа = zorvan::ParseInt(edtNFloor->text().trimmed()).value_or(1);
}

bool TfrmNumPom::Выполнить(TAutoNumPomData& aData, QWidget* aParent)
{
    TfrmNumPom dialog(aParent);
    dialog.ЗаписатьВФорму(aData);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ЗагрузитьИЗФормы(aData);
    return true;
}
