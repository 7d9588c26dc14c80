#pragma once
// The air-exchange window: the rooms of the project floor by floor, each floor a group
// that folds, with their heights, areas and rates to edit and the volumes and air
// flows worked out on "Расчёт". A rate typed for a room reaches the project through
// the model's writer (TKratnModel::SetWriter); heights, areas and the calculation stay
// in the window. Modeless; frees itself when closed.

#include <QMainWindow>

#include <vector>

#include "model/paths.h"
#include "shell/air_exchange.h"

class QTreeView;

class TFormKr : public QMainWindow {
    Q_OBJECT
public:
    TFormKr(const std::vector<TKratnRow>& aRows, const QString& aProjectFile, const TKratnModel::TWriter& aWriter = {},
        QWidget* aParent = nullptr);
    ~TFormKr() override;

    // Opens a window over the rows with the caption and shows it without waiting.
    static TFormKr* Show(const std::vector<TKratnRow>& aRows, const QString& aCaption, const QString& aProjectFile,
        const TKratnModel::TWriter& aWriter = {});

    TKratnModel& Model() { return *m_model; }
    QTreeView* Kratn = nullptr;

    // The commands: the calculation, the report, folding the floors.
    void Calculate();
    void Print();
    void ExpandAll(bool aExpand);

protected:
    void closeEvent(QCloseEvent* aEvent) override;

private:
    void CreateActions();
    // Header rows span the whole width.
    void SpanHeaders();

    TKratnModel* m_model = nullptr;
    TPathForZorvan FPaths;
    QString path; // the projects' folder
    QString m_projectFile;
};

// Installs the window as the one the main window's command opens.
void InstallAirExchangeWindow();
