#pragma once
// "Общие данные": the climate parameters (one editor per link under its heading), the
// links to the climate windows, the building characteristics with the terrain menu,
// and the section grid, over TGeneralDataPageLogic. Filling the editors never counts
// as an edit: the change handlers are held while the page shows the project.

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QSet>

#include "shell/pages/general_data_page.h"
#include "shell/ui/pages/page_widgets.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolBar;
class QToolButton;
class TDecimalSpinBox;

class TSectionsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TSectionsModel(TGeneralDataPageLogic& aLogic, QObject* aParent = nullptr);
    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;
    void Refill();

private:
    TGeneralDataPageLogic& m_logic;
    int m_rows = 0;
};

class TGeneralDataPageWidget : public TMainFormPageWidget {
    Q_OBJECT
public:
    TGeneralDataPageWidget(TGeneralDataPageLogic& aPage, QWidget* aParent = nullptr);

    // The section commands on the grid's toolbar (the window's actions).
    void AddSectionCommands(const QList<QAction*>& aActions);
    // The links to the climate windows follow whether they are wired.
    void UpdateClimateLinks();
    // Fills the value lists that waited for the user's settlement list, reading the list
    // first. A list editor runs it itself when the user first opens or steps through it.
    void LoadChoices();

    TGeneralDataPageLogic& Logic() const { return m_logic; }

    // The editor of a climate link ("bardavl"): a QComboBox for a list, else a QLineEdit.
    QWidget* ParamEditor(const QString& aLink) const { return m_params.value(aLink); }
    QPushButton* btnKlimBase = nullptr;
    QPushButton* btnKlimList = nullptr;
    TDecimalSpinBox* VisZdan = nullptr;
    TDecimalSpinBox* VisCher = nullptr;
    TDecimalSpinBox* Pol = nullptr;
    QCheckBox* TipovPr = nullptr;
    TDecimalSpinBox* edtS_1m_pola = nullptr;
    QSpinBox* edtHeightPer = nullptr;
    QComboBox* cbbSNiP = nullptr;
    QLineEdit* edtAdress = nullptr;
    QToolButton* TipMestnBtn = nullptr;
    QTableView* grdSekcZdania = nullptr;
    QToolBar* SectionBar = nullptr;

private:
    QWidget* CreateClimate();
    QWidget* CreateBuilding();
    void Filled();
    void FillChoices(QComboBox* aCombo, const QString& aLink);
    void ParamEdited(const QString& aLink, const QString& aText);
    void SetValue(TGeneralDataPageLogic::TField aField, const QVariant& aValue);

    TGeneralDataPageLogic& m_logic;
    QMap<QString, QWidget*> m_params;
    // The value lists that show their value alone until the settlement list is read.
    QSet<QComboBox*> m_choicesWaiting;
    TSectionsModel* m_sections = nullptr;
    bool m_filling = false;
};
