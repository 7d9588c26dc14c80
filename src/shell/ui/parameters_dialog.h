#pragma once
// "Параметры": a side menu (QListWidget) over a stack of pages showing TParamFrmState.
// The options and settings change only on "Сохранить и закрыть"; the tools of the
// pages (orientation, template editing, grid reset, version check, proxy test) act at
// once, whatever closes the dialog.

#include <QDialog>
#include <QMap>
#include <QPointer>

#include <functional>

#include "shell/parameters_logic.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QUrl;
class TWebUpdateCheck;
class TZorvan;

namespace zorvan {
class IFileDialogs;
}

// What the tools of the dialog act on and open files with.
struct TParamFrmContext {
    TZorvan* project = nullptr;
    TParamFrmLogic::TProjectChanging projectChanging;
    zorvan::IFileDialogs* fileDialogs = nullptr;
    // The report templates the designer button offers start here (the user's base).
    QString userBaseFolder;
    // Opens a file in the desktop's program for it; QDesktopServices when empty.
    std::function<bool(const QUrl&)> openUrl;
};

class TParamFrm : public QDialog {
public:
    TParamFrm(TParamFrmContext aContext, QWidget* aParent = nullptr);
    ~TParamFrm() override;

    void ЗаписатьВФорму(const TParamFrmState& aState);
    // The controls' values into aState.
    void ЗагрузитьИЗФормы(TParamFrmState& aState) const;
    void ShowPage(TParamFrmPage aPage);
    TParamFrmPage CurrentPage() const;

    // The dialog over aState; true on "Сохранить и закрыть" with aState filled.
    static bool Выполнить(TParamFrmState& aState, TParamFrmPage aPage, TParamFrmContext aContext, QWidget* aParent);

    QListWidget* lstMenu = nullptr;
    QLabel* lblTitle = nullptr;
    QStackedWidget* pgcPages = nullptr;
    // "Энергопаспорт"
    QComboBox* cbbFrmEnPasport = nullptr;
    QCheckBox* chkEnableEnPasp = nullptr;
    // "Ввод данных"
    QLineEdit* edtLogoFileName = nullptr;
    QComboBox* slngcmb1 = nullptr;
    QLineEdit* slctrCharacterSelector = nullptr;
    QSpinBox* edtKolSimNoerPom = nullptr;
    QCheckBox* chkInsertEtNum = nullptr;
    QCheckBox* chkAutoNum = nullptr;
    QLabel* lblNumberingExample = nullptr;
    QCheckBox* chkAnalitic = nullptr;
    QCheckBox* cbReservFile = nullptr;
    QComboBox* cbTimeReservFile = nullptr;
    QPushButton* btnEditTemplate = nullptr;
    QPushButton* btnResetGrids = nullptr;
    // "Инструменты"
    QComboBox* cbbOrientation = nullptr;
    QPushButton* btnTurn = nullptr;
    QTableWidget* grdReOrient = nullptr;
    QPushButton* btnReplace = nullptr;
    QLineEdit* edtPathKlimatLib = nullptr;
    // "Расчет"
    QDoubleSpinBox* edtVst_Z = nullptr;
    QComboBox* slcTunct = nullptr;
    QDoubleSpinBox* edtHightWindows = nullptr;
    QComboBox* cbbTPlotnVosd = nullptr;
    // The option check boxes by value name.
    QMap<QString, QCheckBox*> Checks;
    // "Обновление"
    QCheckBox* chkUpDateCheck = nullptr;
    QLineEdit* edtUpdateFolder = nullptr;
    QLineEdit* edtKlimatServer = nullptr;
    QPushButton* btnVerBut = nullptr;
    QLabel* lblVersionInfo = nullptr;
    QPlainTextEdit* memNews = nullptr;
    // "Соединение"
    QCheckBox* chkYesProx = nullptr;
    QLineEdit* edtAdrProxEdit = nullptr;
    QLineEdit* edtPortProxEdit = nullptr;
    QLineEdit* edtNameProxEdit = nullptr;
    QLineEdit* edtPasProxEdit = nullptr;
    QCheckBox* chkAudPox = nullptr;
    QPushButton* btnChkButt = nullptr;
    QLabel* lblProxyResult = nullptr;

    // The tools, as their buttons run them.
    void ПовернутьОриентацию();
    void ЗаменитьОриентацию();
    void РедактироватьШаблон();
    void СброситьТаблицы();
    void ПроверитьВерсию();
    void ПроверитьСоединение();

    // "Сохранить и закрыть": an address that cannot be kept is told and shown instead.
    void accept() override;

private:
    QWidget* createEnPasportPage();
    QWidget* createInputPage();
    QWidget* createToolsPage();
    QWidget* createCalcPage();
    QWidget* createUpdatePage();
    QWidget* createConnectionPage();
    QCheckBox* addCheck(const QString& aName, const QString& aCaption, QWidget* aPage);
    void checkClicked(const QString& aName);
    void updateEnabled();
    void run(const std::function<void()>& aTool);

    TParamFrmContext m_context;
    QPointer<TWebUpdateCheck> m_proxyCheck;
    QPointer<TWebUpdateCheck> m_versionCheck;
};
