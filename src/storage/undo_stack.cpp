#include "storage/undo_stack.h"

#include <algorithm>

#include "storage/project_text.h"

TZorvanStateStack::TZorvanStateStack(TZorvan_Obj* aProject, std::shared_ptr<IUndoPopupMenu> aPopupMenuUnd,
    std::shared_ptr<IUndoPopupMenu> aPopupMenuReUnd)
    : TStateStack(aProject, std::move(aPopupMenuUnd), std::move(aPopupMenuReUnd))
{
    // Snapshots are project texts: a stack must never run without the codec.
    zorvan::storage::InstallProjectTextCodec();
}

void TZorvanStateStack::Push(const QString& CommandName)
{
    const QString label = УбратьHTMLТеги(CommandName);
    if (const TProjectState* last = LastState(); last && last->Name == label)
        return;
    if (!project())
        return;
    // Taken before the stack changes, so a snapshot that fails leaves the stack whole.
    PushTaken(CommandName, TakeSnapshot());
}

QString TZorvanStateStack::TakeSnapshot() const
{
    TZorvan_Obj* const target = project();
    if (!target)
        return {};
    // Before the snapshot, so the refresh after an undo can give the focus back.
    target->FActiveControlName = FormZorvan ? FormZorvan->GetActiveControl() : QString();
    return target->SaveAsString();
}

void TZorvanStateStack::PushTaken(const QString& CommandName, QString aSnapshot)
{
    const QString label = УбратьHTMLТеги(CommandName);
    if (const TProjectState* last = LastState(); last && last->Name == label)
        return;
    if (!project())
        return;
    TStateStack::Push(CommandName);
    addState(TProjectState {label, std::move(aSnapshot)});
}

void TZorvanStateStack::Undo()
{
    undoSteps(1);
}

void TZorvanStateStack::UndoMenuItemClick(int aPosition)
{
    undoSteps(std::max(aPosition, 0) + 1);
}

void TZorvanStateStack::undoSteps(int aSteps)
{
    // Undoing several steps ends at the oldest of them, so the project is restored once,
    // from that snapshot. Nothing changes until it has been read completely.
    const TProjectState* state = stateBelow(aSteps);
    TZorvan_Obj* const target = project();
    if (!state || !target)
        throw EZorvanException(QStringLiteral("Сбой в функции отката"));
    target->RestoreFromString(state->Data);
    dropNewest(aSteps);
    if (FormZorvan)
        FormZorvan->RefreshFromProject();
}
