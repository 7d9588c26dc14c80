#pragma once
// The passport window: the passport record's values after a calculation in nine grids
// on five pages, and one page per protocol kind with lines. The user corrects values
// in the grids; "Закрыть" writes the corrected cells back into the record and closes,
// closing through the frame writes nothing. Modeless; every ShowEnPasp opens a new
// window, freed when it closes.

#include <QList>
#include <QWidget>

#include <memory>

#include "passport_sp50/passport_grids.h"

class QAction;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QLabel;
class QToolButton;
class QFrame;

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
};
