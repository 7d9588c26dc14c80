#pragma once
// The replace dialog: what to replace in a column, by what, and where.

#include <QDialog>

#include "dravex/replace_logic.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TfrmRepl : public QDialog {
    Q_OBJECT
public:
    // The histories come from `aHistory` (null: none are kept).
    TfrmRepl(const QString& aFind, dravex::TReplHistory* aHistory, QWidget* aParent);

    // The texts and the check box as they are now.
    void ReadAnswers(dravex::TRepl& aRepl) const;
    void accept() override;

private:
    void lcmb2Change();

    QComboBox* lcmb1;
    QComboBox* lcmb2;
    QCheckBox* chc1;
    QPushButton* btnOk;
};

// Shows the replace dialog modally, fills aRepl's answers whatever way it ends and keeps
// the histories in the user's configuration folder. True when the user chose
// "Заменить".
bool DoRepls(dravex::TRepl& aRepl, QWidget* aParent);
