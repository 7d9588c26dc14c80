#pragma once
// The window "Список наименований ограждающих конструкций": names of the name catalogue,
// grouped, for renaming a construction (one selected name) or adding constructions
// (ticked names).

#include <QDialog>
#include <QStringList>

#include "shell/name_choice.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TForm_Konstr : public QDialog {
    Q_OBJECT
public:
    // Reads the catalogue and lists the groups of aKinds; raises EZorvanException (and
    // so does not open) when the catalogue cannot be read.
    TForm_Konstr(const QStringList& aKinds, bool aOneName, QWidget* parent = nullptr);

    void done(int r) override;

    TForm_KonstrLogic& Logic() { return m_logic; }
    QTreeWidget* List = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void ItemChanged(QTreeWidgetItem* aItem, int aColumn);
    void SelectionChanged();

    TForm_KonstrLogic m_logic;
    bool m_showing = false;
};

// The name of the first selected row when the window ended with "Готово", otherwise an
// empty text.
QString ПолучитьВыделенНаименований(const QStringList& aKinds, QWidget* parent = nullptr);
// With "Готово", appends the ticked names to aList and answers whether aList is then not
// empty; false at once for a null list, and false when the window was cancelled.
bool ПолучитьСписокОтмеченныНаименований(QStringList* aList, const QStringList& aKinds, QWidget* parent = nullptr);
