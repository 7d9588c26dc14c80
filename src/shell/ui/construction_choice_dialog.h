#pragma once
// The window "Ограждающие конструкции": constructions of the project's catalogue to add
// (ticked, each with a count) or one to replace an enclosure's construction.

#include <QDialog>

#include <vector>

#include "shell/construction_choice.h"

class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

class TAddReplOgrFrm : public QDialog {
    Q_OBJECT
public:
    // Shows the rows of aLogic, which must be filled and outlive the window.
    explicit TAddReplOgrFrm(TAddReplOgrFrmLogic& aLogic, QWidget* parent = nullptr);

    void done(int r) override;

    TAddReplOgrFrmLogic& Logic() { return m_logic; }
    QTableWidget* Grid = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnClose = nullptr;
    // The count spinner of each row (add mode only).
    QSpinBox* CountEditor(int aRow) const;

private:
    void ItemChanged(QTableWidgetItem* aItem);

    TAddReplOgrFrmLogic& m_logic;
    bool m_showing = false;
};

// Fills aList (emptied first) with the constructions of aKind chosen to add: each ticked
// one as many times as its count, in row order, or the current row's once when none is
// ticked. True when the window ended with "Добавить". When the catalogue offers nothing
// of the kind the user is told so, no window opens and the result is false.
bool ПолучитьСписокКонструкции(std::vector<TOgragKonstr*>& aList, TAllOgragKonstr* aCatalogue,
    TOgragKonstr::TТипКонстр aKind, QWidget* parent = nullptr);
// The construction to put in place of an enclosure's, or nullptr when the window was
// closed or offered nothing. aKind is the kind of the present construction, or
// кнстПроемИОграждение when there is none. An empty list is announced and the window
// still opens.
TOgragKonstr* ПолучитьКонструкциюДляЗамены(
    TAllOgragKonstr* aCatalogue, TOgragKonstr::TТипКонстр aKind, QWidget* parent = nullptr);
