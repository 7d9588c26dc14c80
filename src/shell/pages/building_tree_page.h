#pragma once
// The building tree page without its widgets: the tree's selection and the commands
// that edit the building through it (adding floors, rooms and enclosures, deleting,
// moving, the clipboard and block files, find). Every command that changes the
// project goes through the context's projectChanging first, so neither undo nor the
// closing question ever misses a change.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "model/constructions.h"
#include "shell/pages/main_form_page.h"

class TClipBoardForZorvan;
class TElement;
class TZorvanint;

namespace zorvan::storage {
class IZorvanClipboard;
} // namespace zorvan::storage

// What the tree page shows; the window's tree widget implements it.
class IBuildingTreeView {
public:
    virtual ~IBuildingTreeView() = default;
    // Builds the building tree anew from the project and selects and expands the node
    // of aSelect (nothing for nullptr).
    virtual void BuildTree(TElement* aSelect) = 0;
    // The add-room menu's items for the recent room types.
    virtual void FillRecentRoomTypesMenu(const QStringList& aTypes) = 0;
    // Expands or collapses every node of the tree.
    virtual void ExpandTree(bool aExpand) = 0;
};

struct TBuildingTreePageContext : TMainFormPageContext {
    // The project's clipboard object and the system clipboard it works over.
    TClipBoardForZorvan* clipboard = nullptr;
    std::shared_ptr<zorvan::storage::IZorvanClipboard> systemClipboard;
    // The room choice: appends one line "name;temperature;supply;exhaust;" per chosen
    // room type; false when cancelled.
    std::function<bool(QStringList&)> chooseRooms;
    // The construction choice of the catalogue for the kind wanted: each chosen
    // construction as often as it is to be added; false when cancelled.
    std::function<bool(std::vector<TOgragKonstr*>&, TAllOgragKonstr*, TOgragKonstr::TТипКонстр)> chooseConstructions;
    // The selection moved to aObject (nullptr: nothing); the room panel follows it.
    std::function<void(TZorvanint* aObject)> selected;
    // The clipboard's content changed (the status bar shows it).
    std::function<void()> clipboardChanged;
};

class TBuildingTreePageLogic : public IMainFormPage {
public:
    TBuildingTreePageLogic(IBuildingTreeView& aView, TBuildingTreePageContext aContext);

    QString Name() const override { return QStringLiteral("AllTreeView"); }
    // The tree itself is rebuilt by the window's refresh; the page forgets its search.
    void Refresh() override { FListFindDialog.clear(); }
    void Clear() override;

    // The element shown in the grids, the one the commands work on.
    TElement* fSelElementTree = nullptr;
    // The elements the running search has found already.
    std::vector<TElement*> FListFindDialog;

    // A click on a tree node (aAbsoluteIndex: its position over all nodes).
    void AllTreeViewClick(TElement* aElement, int aAbsoluteIndex);
    void BuildTree(TElement* aSelect);
    // Binds every enclosure and opening to its construction by number; with aReport an
    // enclosure whose construction is missing is told on the message line.
    void RebindAndBuildTree(bool aReport, TElement* aSelect);
    void SelectElement(TZorvanint* aObject);
    bool HasSelection() const;

    void AddEtActExecute();
    void AddKomnActExecute();
    void AddPomPustoMnuClick();
    // An item of the add-room menu: "Кухня t=18".
    void AddRecentRoomTypeClick(const QString& aCaption);
    static QStringList RecentRoomTypes();
    void AddOgrActExecute();
    // Deletes the selected tree element after the question; true when deleted.
    bool DelPomOgrTreeActExecute();
    // Deletes the room or enclosure of the room grid's current row after the same
    // question; a row without one (the total row) is told. True when deleted.
    bool DelPomOgrTablActExecute(TZorvanint* aRowObject);
    bool ConfirmedDelete(TElement* aElement);
    // aSelectedCount: how many nodes are selected in the tree.
    void btnUpButClick(int aSelectedCount);
    void btnDownElButClick(int aSelectedCount);
    void acCopyToClipboardExecute(int aSelectedCount);
    void acCopyToFileExecute(int aSelectedCount);
    // Enabled when the clipboard holds a floor, room or enclosure; aHint is then the
    // clipboard's description line. Reads only.
    bool acPasteFromClipBoardUpdate(QString& aHint) const;
    void acPasteFromClipBoardExecute(const QString& aSelectedCaption);
    void acPasteFromFileExecute(const QString& aSelectedCaption);
    void FindDialogShow();
    // Finds and selects the next element holding aText; starts over once after the
    // last. False when nothing holds it.
    bool FindDialogFind(const QString& aText);
    void FindDialogClose() { FListFindDialog.clear(); }

private:
    TZorvanint* selectedObject() const;
    void move(int aSelectedCount, bool aUp);
    void errorBox(const QString& aText);
    bool findFrom(const QString& aText);
    void projectChanging(const QString& aLabel) { m_ctx.projectChanging(aLabel); }
    void ShowSmartMessage(const QString& aText, const QString& aTitle, bool aShow)
    {
        m_ctx.message(aText, aTitle, aShow);
    }

    IBuildingTreeView& m_view;
    TBuildingTreePageContext m_ctx;
};
