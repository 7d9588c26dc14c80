#pragma once
// "Климатические данные места застройки": the editor of the user's settlement list. The
// state and the commands are TKlimatDataEditorLogic's; this window shows them. In the
// shared library's variant the database button is a plain "Из полной базы" with no
// server entry.

#include <QDialog>

#include <memory>

#include "climate/settlement_list_editor.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QTableWidget;
class TKlimatDataList;
class WidgetFileDialogs;

class TfrmKlimatData : public QDialog {
    Q_OBJECT
public:
    TfrmKlimatData(TKlimatDataList& aKlimatDataList, QWidget* aParent = nullptr,
        TKlimatEditorVariant aVariant = TKlimatEditorVariant::Program);
    ~TfrmKlimatData() override;

    TKlimatDataEditorLogic& Logic() { return *FLogic; }

    // Every way of closing but "Готово" asks the close question when there are changes.
    void done(int aResult) override;

private:
    void RefreshAll();
    void RefreshTable();
    void RefreshStatus();
    // Ends an edit under way in the table, so the typed text counts.
    void CommitTable();
    void Run(const std::function<void()>& aCommand);
    void OnFocusChanged(QWidget* aOld, QWidget* aNow);

    std::unique_ptr<WidgetFileDialogs> FDialogs;
    std::unique_ptr<TKlimatDataEditorLogic> FLogic;
    QListWidget* lbCityName = nullptr;
    QCheckBox* tsExtended = nullptr;
    QTableWidget* vleKlimatData = nullptr;
    QLabel* FStatusText = nullptr;
    QLabel* FStatusPath = nullptr;
    QAction* actAddCloud = nullptr;
    bool FFilling = false;
    bool FClosingWithOk = false;
};
