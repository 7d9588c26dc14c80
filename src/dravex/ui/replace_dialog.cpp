/*
 * Asks what to replace and with what, and remembers earlier answers. DoRepls drives it: it loads
 * the histories, runs the form, copies the answers out, then adds both texts to the histories and
 * saves them. The form reads the histories only while it is being built and does not change them.
 * An empty replacement keeps the replace button disabled and is also refused by accept, since
 * Enter may bypass the button.
 */
#include "dravex/ui/replace_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// A label that hands the focus to its field when clicked.
class TFocusLabel : public QLabel {
public:
    TFocusLabel(const QString& aText, QWidget* aField, QWidget* aParent)
        : QLabel(aText, aParent)
        , m_field(aField)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The field is not owned and must not be null; here label and field are both children of
        // the dialog.
        m_field->setFocus();
        QLabel::mousePressEvent(event);
    }

private:
    QWidget* m_field;
};

// Typed text is not inserted into the list by the combo box; new entries get in through
// TReplHistory when DoRepls has finished with the form.
QComboBox* HistoryCombo(const QString& aName, const QStringList& aItems, QWidget* aParent)
{
    auto* combo = new QComboBox(aParent);
    combo->setObjectName(aName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(aItems);
    return combo;
}

} // namespace

TfrmRepl::TfrmRepl(const QString& aFind, dravex::TReplHistory* aHistory, QWidget* aParent)
    : QDialog(aParent)
{
    setObjectName(QStringLiteral("TfrmRepl"));
    setWindowTitle(QStringLiteral("Замена в колонке..."));
    setMinimumSize(259, 163);

    QStringList findItems = aHistory ? aHistory->Items(dravex::kFindSection) : QStringList();
    // A history of "a" is offered as "все", "a", while one that already holds "все" keeps its
    // order. With no history the list is just "все".
    if (!findItems.contains(dravex::kFindAll))
        findItems.prepend(dravex::kFindAll);
    lcmb1 = HistoryCombo(QStringLiteral("lcmb1"), findItems, this);
    // Filling an empty combo box selects its first entry, so the text has to be set after the
    // items.
    lcmb1->setEditText(aFind);
    lcmb2 = HistoryCombo(
        QStringLiteral("lcmb2"), aHistory ? aHistory->Items(dravex::kReplsSection) : QStringList(), this);
    // Clears the entry selected by the filling, so that the field starts empty and agrees with the
    // disabled button below.
    lcmb2->setEditText(QString());
    auto* lbl1 = new TFocusLabel(QStringLiteral("Что менять:"), lcmb1, this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    auto* lbl2 = new TFocusLabel(QStringLiteral("Чем заменить:"), lcmb2, this);
    lbl2->setObjectName(QStringLiteral("lbl2"));

    chc1 = new QCheckBox(QStringLiteral("Заменить ниже"), this);
    chc1->setObjectName(QStringLiteral("chc1"));
    chc1->setLayoutDirection(Qt::RightToLeft);
    btnOk = new QPushButton(QStringLiteral("Заменить"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setEnabled(false);
    btnOk->setDefault(true);
    auto* btn2 = new QPushButton(QStringLiteral("Закрыть"), this);
    btn2->setObjectName(QStringLiteral("btn2"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lbl1, 0, 0);
    grid->addWidget(lcmb1, 0, 1);
    grid->addWidget(lbl2, 1, 0);
    grid->addWidget(lcmb2, 1, 1);
    grid->addWidget(chc1, 2, 0, 1, 2, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btn2);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(lcmb2, &QComboBox::editTextChanged, this, &TfrmRepl::lcmb2Change);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        chc1->setFocus();
        // This is the override below, so its test for an empty replacement covers the button as
        // well.
        accept();
    });
    connect(btn2, &QPushButton::clicked, this, [this] {
        chc1->setFocus();
        reject();
    });
}

void TfrmRepl::accept()
{
    // Enter in a field must not end the dialog as "Заменить" without a replacement.
    if (lcmb2->currentText().isEmpty())
        return;
    QDialog::accept();
}

void TfrmRepl::lcmb2Change()
{
    btnOk->setEnabled(!lcmb2->currentText().isEmpty());
}

// FAll is the opposite of the check box: ticking "Заменить ниже" gives false, leaving it clear
// gives true.
void TfrmRepl::ReadAnswers(dravex::TRepl& aRepl) const
{
    aRepl.FFind = lcmb1->currentText();
    aRepl.FRepl = lcmb2->currentText();
    aRepl.FAll = !chc1->isChecked();
}

bool DoRepls(dravex::TRepl& aRepl, QWidget* aParent)
{
    dravex::TReplHistory history(dravex::ReplHistoryFile());
    const bool stored = history.Load();
    // After a failed Load the form gets no history, but the object is kept so that Save can refuse
    // and report.
    TfrmRepl form(aRepl.FFind, stored ? &history : nullptr, aParent);
    const bool replace = form.exec() == QDialog::Accepted;
    form.ReadAnswers(aRepl);
    // A history that could not be read is not written over; Save tells the user why.
    history.Add(dravex::kFindSection, aRepl.FFind);
    // Both texts are recorded after a cancel too. Add ignores empty ones, so closing the form
    // without a replacement leaves that section unchanged.
    history.Add(dravex::kReplsSection, aRepl.FRepl);
    history.Save();
    return replace;
}
