#pragma once
// The floor heat-absorption window (TfrmPol): the floor's own layers from the surface
// down, the normative value, the heat-absorption index Y and the verdict, over
// TfrmPolLogic.

#include <QDialog>

#include <memory>

#include "layer_windows/layer_window_logic.h"

class QAction;
class QLabel;
class QTableView;
class TDecimalSpinBox;
class TFloorGridModel;

namespace zorvan {
class IFileDialogs;
}

class TfrmPol : public QDialog {
    Q_OBJECT
public:
    // aDialogs: nullptr takes the widget file dialogs.
    explicit TfrmPol(QWidget* aParent = nullptr, std::shared_ptr<zorvan::IFileDialogs> aDialogs = {});
    ~TfrmPol() override;

    TfrmPolLogic& Logic() { return m_logic; }
    // The folder the file dialogs start in; empty: the user's documents.
    QString Path_Object;
    QString StartFolder() const;

    // Fills the grid and shows the texts.
    void LoadIshData();

    QTableView* Grid() const { return m_grid; }
    TDecimalSpinBox* NormativeEdit() const { return m_normative; }
    QLabel* NormativeLabel() const { return m_normativeText; }
    QLabel* CalculatedLabel() const { return m_calculatedText; }
    QLabel* VerdictLabel() const { return m_verdictText; }
    QAction* Command(const QString& aName) const;

private:
    void fillGrid();
    void showTexts();
    void run(const std::function<void()>& aCommand);
    void selectRow(int aRow);
    int selectedRow() const;

    TfrmPolLogic m_logic;
    std::shared_ptr<zorvan::IFileDialogs> m_dialogs;
    QTableView* m_grid = nullptr;
    TFloorGridModel* m_model = nullptr;
    TDecimalSpinBox* m_normative = nullptr;
    QLabel* m_normativeText = nullptr;
    QLabel* m_calculatedText = nullptr;
    QLabel* m_verdictText = nullptr;
};
