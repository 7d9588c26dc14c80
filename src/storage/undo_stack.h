#pragma once
// The undo stack of the main window. Before every change of the building the window
// pushes a snapshot of the whole project (its XML text) with a label naming the
// change; undo restores the project from a snapshot. The undo menu shows one item per
// snapshot, newest first; clicking an item undoes every step down to and including it.
// There is no redo: the redo menu is only emptied.
//
// Undo never loses the open project: a snapshot that cannot be read back raises and
// leaves the project and the stack as they were.
//
// The stack lives in the storage library because snapshots are the storage's project
// texts; making a TZorvanStateStack installs the text codec (storage/project_text.h).

#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/exception.h"
#include "model/model_interfaces.h"
#include "model/paths.h"
#include "model/project.h"

// One snapshot: the label with simple HTML removed, and the project text.
struct TProjectState {
    QString Name;
    QString Data;
};

// A popup menu as the stack sees it. The main window implements it over its menu;
// the stack never touches a widget.
class IUndoPopupMenu {
public:
    virtual ~IUndoPopupMenu() = default;
    virtual int Count() const = 0;
    // Inserts an item at aIndex. Clicking the item must call aOnClick with the item's
    // position in the menu at the time of the click.
    virtual void Insert(int aIndex, const QString& aCaption, int aImageIndex, std::function<void(int)> aOnClick) = 0;
    virtual void Delete(int aIndex) = 0;
    virtual void Clear() = 0;
};

// The snapshots of a project, newest at position 0, at most Limit() + 1 of them: the
// limit is tested before each push.
template <class TProject> class TStateStack {
public:
    // The project and the menus outlive the stack and are not owned; either menu may
    // be null (the stack then keeps its snapshots without showing them).
    TStateStack(TProject* aProject, std::shared_ptr<IUndoPopupMenu> aPopupMenuUnd,
        std::shared_ptr<IUndoPopupMenu> aPopupMenuReUnd)
        : m_project(aProject)
        , m_undoMenu(std::move(aPopupMenuUnd))
        , m_redoMenu(std::move(aPopupMenuReUnd))
        , m_alive(std::make_shared<TStateStack*>(this))
    {
    }
    virtual ~TStateStack() = default;
    TStateStack(const TStateStack&) = delete;
    TStateStack& operator=(const TStateStack&) = delete;

    // The image index given to new menu items.
    int UndoImageIndex = -1;
    static constexpr int Limit() { return 30; }

    // Destroys every snapshot and empties both menus.
    void Clear()
    {
        m_states.clear();
        if (m_undoMenu)
            m_undoMenu->Clear();
        if (m_redoMenu)
            m_redoMenu->Clear();
    }

    // The newest snapshot; nullptr when there is none.
    const TProjectState* LastState() const { return m_states.empty() ? nullptr : &m_states.back(); }
    int Count() const { return static_cast<int>(m_states.size()); }
    // The snapshots, oldest first (read-only; the crash report reads them).
    std::span<const TProjectState> States() const { return m_states; }

    virtual void Push(const QString& CommandName)
    {
        // The oldest snapshot makes room once the stack is over its limit.
        if (Count() > Limit())
            m_states.erase(m_states.begin());
        if (m_undoMenu && m_undoMenu->Count() > Limit())
            m_undoMenu->Delete(Limit());
        if (m_undoMenu) {
            // The menu may outlive the stack: a click after that does nothing.
            std::weak_ptr<TStateStack*> alive = m_alive;
            m_undoMenu->Insert(
                0, QStringLiteral("Отменить: ") + УбратьHTMLТеги(CommandName), UndoImageIndex, [alive](int aPosition) {
                    if (const std::shared_ptr<TStateStack*> self = alive.lock())
                        (*self)->UndoMenuItemClick(aPosition);
                });
        }
    }
    // Undoes one step.
    virtual void Undo() = 0;
    // Undoes the steps down to and including the menu item at aPosition; a negative
    // position (the call came from no menu item) undoes one step.
    virtual void UndoMenuItemClick(int aPosition) = 0;

protected:
    TProject* project() const { return m_project; }
    IUndoPopupMenu* undoMenu() const { return m_undoMenu.get(); }
    void addState(TProjectState aState) { m_states.push_back(std::move(aState)); }
    // The snapshot aSteps - 1 positions below the newest; nullptr past the oldest.
    const TProjectState* stateBelow(int aSteps) const
    {
        return aSteps >= 1 && aSteps <= Count() ? &m_states[m_states.size() - static_cast<size_t>(aSteps)] : nullptr;
    }
    // Drops the aSteps newest snapshots and their menu items.
    void dropNewest(int aSteps)
    {
        for (int i = 0; i < aSteps && !m_states.empty(); ++i) {
            m_states.pop_back();
            if (m_undoMenu && m_undoMenu->Count() > 0)
                m_undoMenu->Delete(0);
        }
    }

private:
    TProject* m_project;
    std::shared_ptr<IUndoPopupMenu> m_undoMenu;
    std::shared_ptr<IUndoPopupMenu> m_redoMenu;
    std::vector<TProjectState> m_states; // oldest first, newest at the back
    std::shared_ptr<TStateStack*> m_alive;
};

class TZorvanStateStack : public TStateStack<TZorvan_Obj> {
public:
    TZorvanStateStack(TZorvan_Obj* aProject, std::shared_ptr<IUndoPopupMenu> aPopupMenuUnd,
        std::shared_ptr<IUndoPopupMenu> aPopupMenuReUnd);

    // The main window, set by the window once it is active; may be null.
    std::shared_ptr<IFormZorvan> FormZorvan;

    // Records a snapshot labelled CommandName. A label equal to the newest one once
    // simple HTML is removed records nothing: repeated pushes of one change keep only
    // the first snapshot. The focused control is remembered in the snapshot.
    void Push(const QString& CommandName) override;
    // For a change known only once it is made: TakeSnapshot before it (the text Push
    // would record), PushTaken after it when the project really changed. The same label
    // rule as Push.
    QString TakeSnapshot() const;
    void PushTaken(const QString& CommandName, QString aSnapshot);
    // Raises "Сбой в функции отката" when there is nothing to undo.
    void Undo() override;
    void UndoMenuItemClick(int aPosition) override;

private:
    void undoSteps(int aSteps);
};
