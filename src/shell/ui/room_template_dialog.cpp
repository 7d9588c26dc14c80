/*
 * Builds the room template form and copies its fields into a TShablPomData when the user accepts.
 * The edits start empty and are handed on as raw text, neither parsed nor trimmed, so an empty
 * field stays distinct from a typed 0. The two combo boxes take their items from TShablPomData and
 * give back an index into those lists. Выполнить does not load the caller's data into the form,
 * and writes to it after acceptance alone.
 */
#include "shell/ui/room_template_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes an edit for an optional number. No validator is set, so whatever is typed reaches the data
// as it stands. The edit has no parent until the form layout joins the dialog's layout.
QLineEdit* numberEdit(const char* aName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(aName));
    edit->setToolTip(QStringLiteral("Заполните, если нужно изменить"));
    // The small cancel button inside a filled edit empties it again.
    edit->setClearButtonEnabled(true);
    return edit;
}

} // namespace

TfrmShablPom::TfrmShablPom(QWidget* aParent)
    : QDialog(aParent)
{
    setObjectName(QStringLiteral("frmShablPom"));
    setWindowTitle(QStringLiteral("Шаблон помещений"));
    auto* form = new QFormLayout;
    // Makes the caption the field's buddy, which also lets accessibility tools name the field by
    // its caption.
    const auto row = [form](const QString& aCaption, QWidget* aField) {
        auto* label = new QLabel(aCaption);
        label->setBuddy(aField);
        form->addRow(label, aField);
    };
    cmb1 = new QComboBox;
    cmb1->setObjectName(QStringLiteral("cmb1"));
    // Filling an empty combo box selects its first item, so an untouched form hands on index 0.
    cmb1->addItems(TShablPomData::ТипыПомещений());
    row(QStringLiteral("Тип помещения"), cmb1);
    cdtTinRoom = numberEdit("cdtTinRoom");
    row(QStringLiteral("Температура в помещении"), cdtTinRoom);
    cdtAddPot = numberEdit("cdtAddPot");
    row(QStringLiteral("Дополнительные теплопотери (Вт)"), cdtAddPot);
    cdtAddTPostupl = numberEdit("cdtAddTPostupl");
    row(QStringLiteral("Дополнительные теплопоступления (Вт)"), cdtAddTPostupl);
    cdtPint = numberEdit("cdtPint");
    row(QStringLiteral("Pint (Па)"), cdtPint);
    cdtM3 = numberEdit("cdtM3");
    row(QStringLiteral("Объём не компенсируемого воздуха (м3)"), cdtM3);
    cdtSPola = numberEdit("cdtSPola");
    row(QStringLiteral("Площадь пола (м2)"), cdtSPola);
    cmb2 = new QComboBox;
    cmb2->setObjectName(QStringLiteral("cmb2"));
    cmb2->addItems(TShablPomData::УчетТеплопостПолаItems());
    row(QStringLiteral("Учитывать теплопуступления с площади пола"), cmb2);
    edtFiltName = new QLineEdit;
    edtFiltName->setObjectName(QStringLiteral("edtFiltName"));
    edtFiltName->setToolTip(QStringLiteral("для всех, если ничего не введено"));
    edtFiltName->setClearButtonEnabled(true);
    row(QStringLiteral("Использовать для "), edtFiltName);
    auto* note = new QLabel(QStringLiteral(
        " Можно указать для каких помещений будет действовать шаблон, например:  кух - программа внесёт изменения "
        "только в помещения в наименовании которых встречается сочетание букв \"кух\" (Кухня)"));
    // Plain text keeps the label from testing the sentence for markup.
    note->setTextFormat(Qt::PlainText);
    // Without wrapping, this long sentence would set the width of the whole dialog.
    note->setWordWrap(true);
    form->addRow(note);
    chcForAll = new QCheckBox(QStringLiteral("Для всех помещений здания"));
    chcForAll->setObjectName(QStringLiteral("chcForAll"));
    chcForAll->setToolTip(QStringLiteral("Только для выбранного этажа или для всех этажей"));
    form->addRow(chcForAll);

    auto* buttons = new QDialogButtonBox;
    // The role decides which signal the box emits: AcceptRole leads to accepted, RejectRole to
    // rejected.
    buttons->addButton(QStringLiteral("Готово"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Adding the form to the dialog's own layout makes its fields children of the dialog, which
    // then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TfrmShablPom::ЗагрузитьИЗФормы(TShablPomData& aData) const
{
    // An index is stored, so its meaning depends on the order of the list the combo box was filled
    // from.
    aData.ТипПомещения = cmb1->currentIndex();
    aData.Температура = cdtTinRoom->text();
    aData.ДопТеплопотери = cdtAddPot->text();
    aData.ДопТеплопоступления = cdtAddTPostupl->text();
    aData.Pint = cdtPint->text();
    aData.ОбъёмНеКомпВоздуха = cdtM3->text();
    aData.ПлощадьПола = cdtSPola->text();
    aData.УчетТеплопостПола = cmb2->currentIndex();
    // Not trimmed: "кух " typed with a trailing space is handed on with that space.
    aData.Фильтр = edtFiltName->text();
    aData.ДляВсехПомещений = chcForAll->isChecked();
}

// On cancel aData is left untouched; on acceptance the listed fields are all overwritten,
// including those the user left empty.
bool TfrmShablPom::Выполнить(TShablPomData& aData, QWidget* aParent)
{
    TfrmShablPom dialog(aParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ЗагрузитьИЗФормы(aData);
    return true;
}
