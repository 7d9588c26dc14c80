#pragma once
// The windows of the material base: the selection window (TMatrVibFrm, through
// TMatrVib) that hands materials back for operating condition A or B, and the database
// editor (TTeplHarMatFrm, through TTeplHarMat). Their rules are in calc/material_base.h.

#include <QDialog>
#include <QHeaderView>

#include <optional>
#include <vector>

#include "layer_windows/material_base.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorvan {
class TDataPacketModel;
}

// The selection window.
class TMatrVibFrm : public QDialog {
    Q_OBJECT
public:
    // aChecks: the check-box column for taking several materials at once.
    explicit TMatrVibFrm(bool aChecks, QWidget* aParent = nullptr);

    // Reads the base and fills the list with the current filter.
    void LoadData();
    // Refills the list from the groups read, with the filter's text.
    void Fill();

    // The result after the window closed: A, B or none ("Закрыть").
    std::optional<TMaterialCondition> Condition() const { return m_condition; }
    // The materials taken: the ticked ones, else the selected ones (several at once);
    // the current one (a replacement).
    std::vector<const TMaterial*> Taken() const;
    const TMaterial* CurrentMaterial() const;

    QLineEdit* FilterEdit() const { return m_filter; }
    QTreeWidget* List() const { return m_list; }
    QPushButton* ButtonA() const { return m_applyA; }
    QPushButton* ButtonB() const { return m_applyB; }
    QPushButton* ButtonEdit() const { return m_edit; }
    QLabel* StatusLabel() const { return m_status; }
    TMatrVibLogic& Logic() { return m_logic; }

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    void apply(TMaterialCondition aCondition);
    // The number columns as wide as their captions and values, the name column the rest
    // of the list; every column stays resizable by the user.
    void fitColumns();
    void editBase();
    const TMaterial* materialOf(const QTreeWidgetItem* aItem) const;

    TMatrVibLogic m_logic;
    bool m_checks;
    std::optional<TMaterialCondition> m_condition;
    QLineEdit* m_filter = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_applyA = nullptr;
    QPushButton* m_applyB = nullptr;
    QPushButton* m_edit = nullptr;
    QLabel* m_status = nullptr;
    bool m_filling = false;
    bool m_fitted = false;
};

// Opens the selection window modally.
class TMatrVib {
public:
    explicit TMatrVib(QWidget* aParent = nullptr)
        : m_parent(aParent)
    {
    }
    // Materials for new layers: empty when the window was closed without A or B.
    std::vector<TSelectMaterial> AddDialog();
    // The material for a layer's replacement; none when the window was closed without a
    // choice, so the caller leaves the layer as it was.
    std::optional<TSelectMaterial> ReplDialog();

private:
    QWidget* m_parent;
};

// A horizontal header whose captions stand in bands over their columns (the rules of
// TTeplHarMatLogic::HeaderBands); captions are small HTML fragments, wrapped to their
// cell's width, and each band is as high as its tallest caption.
class TBandedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit TBandedHeaderView(QWidget* aParent = nullptr);
    void SetBands(const QList<QStringList>& aBands);
    // The number of bands from top to bottom.
    int Levels() const;

    struct TCell {
        int first = 0; // the first column it stands over
        int count = 1; // how many columns
        int level = 0; // the band it starts in
        int levels = 1; // how many bands down it reaches
        QString caption;
    };
    std::vector<TCell> Cells() const;
    // Where a cell is drawn in the header.
    QRect CellRect(const TCell& aCell) const;
    // The height the cell's caption needs at its width, and the width of its widest
    // line there (wider than the cell when a word does not fit).
    int CaptionHeight(const TCell& aCell) const;
    int CaptionWidth(const TCell& aCell) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* aEvent) override;

private:
    std::vector<int> levelHeights() const;
    int cellWidth(const TCell& aCell) const;

    QList<QStringList> m_bands;
};

// The database editor.
class TTeplHarMatFrm : public QDialog {
    Q_OBJECT
public:
    explicit TTeplHarMatFrm(QWidget* aParent = nullptr);

    // Reads the base; a file that cannot be read is shown and the grid stays empty.
    void LoadData();
    TTeplHarMatLogic& Logic() { return m_logic; }
    QTableView* Grid() const { return m_grid; }
    TBandedHeaderView* Header() const { return m_header; }
    zorvan::TDataPacketModel* Model() const { return m_model; }
    QPushButton* ButtonReady() const { return m_ready; }
    QPushButton* ButtonCancel() const { return m_cancel; }
    QPushButton* ButtonAdd() const { return m_add; }
    QPushButton* ButtonDelete() const { return m_delete; }

protected:
    void closeEvent(QCloseEvent* aEvent) override;
    void reject() override;

private:
    void ready();

    TTeplHarMatLogic m_logic;
    QTableView* m_grid = nullptr;
    TBandedHeaderView* m_header = nullptr;
    zorvan::TDataPacketModel* m_model = nullptr;
    QPushButton* m_ready = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_status = nullptr;
    bool m_closing = false;
};

// Opens the editor modally; true when it closed with "Готово" after changes.
class TTeplHarMat {
public:
    explicit TTeplHarMat(QWidget* aParent = nullptr)
        : m_parent(aParent)
    {
    }
    bool Execute();

private:
    QWidget* m_parent;
};

// The main window's command "База материалов": the editor over the user's material
// base, modal to aParent.
void ShowMaterialBaseEditor(QWidget* aParent);
