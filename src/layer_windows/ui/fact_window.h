#pragma once
// The window of the measured parameters (TFactfrm): the measurement table over the
// results table, each with its titles in a first row of HTML, and the six commands,
// over TMainFact. The layer window opens it modally on its own composition.

#include <QDialog>

#include <functional>
#include <memory>

#include "layer_windows/measured_fact.h"

class QAction;
class QTableView;
class QIdentityProxyModel;

namespace zorvan {
class IFileDialogs;
}

class TFactfrm : public QDialog {
    Q_OBJECT
public:
    // aDialogs: nullptr takes the widget file dialogs (the preview's export).
    explicit TFactfrm(
        TMainFact& aFact, QWidget* aParent = nullptr, std::shared_ptr<zorvan::IFileDialogs> aDialogs = {});
    ~TFactfrm() override;

    // The enclosure and the folder the report names.
    QString NameWall;
    QString Path_Object;

    TMainFact& Fact() { return m_fact; }
    QTableView* TabFakt() const { return m_tabFakt; }
    QTableView* TabRez() const { return m_tabRez; }
    QAction* Command(const QString& aName) const;

    // The window over aSloi with a first record, modal. aLoadIshData refills the layer
    // window after "Перенести" changed the composition.
    static void Execute(TLayersB& aSloi, const std::function<void()>& aLoadIshData, const QString& aNameWall,
        const QString& aPath_Object, QWidget* aParent = nullptr);

private:
    QTableView* makeTable(TFactTable& aTable, QIdentityProxyModel*& aProxy);
    // Ends an edit still open in either table, so a command sees what was typed.
    void commitEditors();
    void showCurrentRow();
    void run(void (TFactfrm::*aCommand)());

    void rasch();
    void perenos();
    void add();
    void del();
    void print();

    TMainFact& m_fact;
    std::shared_ptr<zorvan::IFileDialogs> m_dialogs;
    QTableView* m_tabFakt = nullptr;
    QTableView* m_tabRez = nullptr;
    QIdentityProxyModel* m_proxyFakt = nullptr;
    QIdentityProxyModel* m_proxyRez = nullptr;
};
