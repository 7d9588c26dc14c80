#pragma once
// The new-object name dialog: a name with its history, the folder, and an indicator
// telling whether a project of that name is already there.

#include <QDialog>

#include "dravex/name_dialog_logic.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TNameDlg : public QDialog {
    Q_OBJECT
public:
    TNameDlg(dravex::TNameDlgLogic& aLogic, QWidget* aParent);

    // Caption label, folder field and the group's visibility, the name field.
    void Preset(const QString& aPrompt, const QString& aFolder, const QString& aName);
    QString Folder() const;
    QString Name() const;

    void accept() override;

private:
    void UpdateIndicator();
    void SetDocumentsFolder();
    void BrowseFolder();

    dravex::TNameDlgLogic& m_logic;
    QLabel* GradientLabel1;
    QComboBox* AdvLUEdit1;
    QLabel* AdvSmoothStatusIndicator1;
    QGroupBox* PathGroup;
    QLineEdit* PathDirectoryEdit;
    QPushButton* AdvGlowButton1;
    QPushButton* AdvGlowButton2;
};
