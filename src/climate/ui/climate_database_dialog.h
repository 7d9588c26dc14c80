#pragma once
// "База. Климатические данные мест застройки": the reference database as a tree of
// countries, regions and settlements with a search box, every value of the selected
// settlement, and "Выбрать". Each click on a settlement copies it into the caller's record.

#include <QDialog>
#include <QList>

#include "climate/settlement_list_editor.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFullKlimData;
class TKlimatLib;

class TfrmDBKlimatData : public QDialog {
    Q_OBJECT
public:
    TfrmDBKlimatData(TKlimatLib& aKlimatLib, TFullKlimData& aSelFullKlimData, QWidget* aParent = nullptr);
    ~TfrmDBKlimatData() override;

    // Fills the tree with the settlements whose names contain aFilter (all when empty).
    void LoadDataFromForm(const QString& aFilter);

private:
    void tvRegionClick();
    void SBInvokeSearch();
    void btnOkClick();
    void ShowValues();
    TFullKlimData* SelectedSettlement() const;

    TKlimatLib& fKlimatLib;
    TFullKlimData& FSelFullKlimData;
    QLineEdit* SB = nullptr;
    QTreeWidget* tvRegion = nullptr;
    QWidget* fpnlMain = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* btnOk = nullptr;
    QList<QLabel*> FValueLabels;
    QList<QLabel*> FTemperatureLabels;
    QList<QLabel*> FPressureLabels;
};

// Reads the database from its FileBaseName (a file, or in the program's variant an https
// address fetched with a progress window that can be cancelled), tells the user about
// values out of range, and shows the dialog. True when it ended with "Выбрать"; the
// caller's record then holds the settlement picked. Errors of reading raise
// zorvan::Exception.
bool ExecuteKlimatLib(TKlimatLib& aKlimatLib, TFullKlimData& aSelFullKlimData, QWidget* aParent,
    TKlimatEditorVariant aVariant = TKlimatEditorVariant::Program);
