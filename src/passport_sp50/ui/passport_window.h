#pragma once
// The passport window: the passport record's values after a calculation in nine grids
// on five pages, and one page per protocol kind with lines. The user corrects values
// in the grids; "Закрыть" writes the corrected cells back into the record and closes,
// closing through the frame writes nothing. Modeless; every ShowEnPasp opens a new
// window, freed when it closes. "Печать ПЗ и приложения Д", the split button
// "Приложение Д СП" and its menu of appendices run the printed forms
// (passport_reports.h) and show them in the print preview.

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

#include "passport_sp50/passport_grids.h"
#include "platform/report/report_document.h"

class QAction;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QLabel;
class QToolButton;
class QFrame;
class QMenu;

class TfrmEnPasp : public QWidget {
    Q_OBJECT
public:
    TfrmEnPasp(QWidget* aOwner, const QString& aBaseFolder);
    ~TfrmEnPasp() override;

    // Opens a new window over the record (filled from it) and returns at once.
    static TfrmEnPasp* ShowEnPasp(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord,
        const std::shared_ptr<IZorvanGetProtocol>& aProtocol, const QString& aBaseFolder);

    void LoadDataToGrid(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord);
    // Writes the edited cells back; false (after telling the user) when one does not convert.
    bool LoadGridToData(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord);
    void LoadProtokol(const std::shared_ptr<IZorvanGetProtocol>& aProtocol);

    TEnPaspGrids& Grids() { return m_grids; }
    QTableView* GridView(int aId) const { return m_views.at(aId); }
    QAction* Action(const QString& aName) const;
    QStackedWidget* Pages() const { return m_pages; }
    QTabWidget* ProtocolPages() const { return m_protocol; }
    QToolButton* AppendixButton() const { return m_appendix; }
    QMenu* AppendixMenu() const { return m_appendixMenu; }

    // A report run: the template of that report from the base folders, the grids written
    // back, the report shown in the preview (see RunEnPaspReport).
    void PrintReport(const QString& aReportName);
    // The items of the appendix menu by their tag: 1 the title page, 2..23 the user's
    // appendices, 24 a message instead of a report.
    void AppendixItemClick(int aTag);

    // Where a ready report goes: the print preview unless replaced (tests).
    using TReportPreview = std::function<void(std::unique_ptr<zorvan::ReportDocument>)>;
    void SetReportPreview(TReportPreview aPreview) { m_preview = std::move(aPreview); }

protected:
    void closeEvent(QCloseEvent* aEvent) override;

private:
    void ShowPage(QWidget* aPage, QAction* aAction);
    void ApplyLayout(int aId);
    void SetPanelOpen(bool aOpen);

    TEnPaspGrids m_grids;
    std::shared_ptr<IДанЭнергоПаспорта> fДанныеЭнергоПаспорта;
    QString fPath;
    QList<QTableView*> m_views;
    QList<TEnPaspGridModel*> m_models;
    QList<QToolButton*> m_buttons;
    QStackedWidget* m_pages = nullptr;
    QTabWidget* m_protocol = nullptr;
    QLabel* m_title = nullptr;
    QFrame* m_panel = nullptr;
    QWidget* m_tsOD = nullptr;
    bool m_panelOpen = true;
    QToolButton* m_appendix = nullptr;
    QMenu* m_appendixMenu = nullptr;
    TReportPreview m_preview;
};
