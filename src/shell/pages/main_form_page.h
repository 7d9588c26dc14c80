#pragma once
// What a page or panel of the main window gets from the window core, and what the
// core asks of every page. A page sees only this narrow context, never the whole
// window logic: the project, the one way to change it (an undo snapshot with a label,
// and the modified flag), the message line and the user interaction.

#include <QString>

#include <functional>

class TElement;
class TZorvan_Obj;

// A value the program put right in the project because nothing can be calculated with
// it as it was (a heat flow below 1, no section): what it is, the old and the new value
// as the page shows them, why, and the element it belongs to (null for the building's
// own values). A repair is no undo step, but the project counts as modified and the
// message line tells the user what changed.
struct TProjectRepair {
    QString what;
    QString before;
    QString after;
    QString why;
    const TElement* element = nullptr;
};

struct TMainFormPageContext {
    // The open project; the core keeps it for the window's life.
    TZorvan_Obj* project = nullptr;
    // Before a page changes the project: a labelled undo snapshot, and the project
    // counts as modified.
    std::function<void(const QString& aUndoLabel)> projectChanging;
    // A line on the message line; with aShow also as a balloon hint.
    std::function<void(const QString& aText, const QString& aTitle, bool aShow)> message;
    // A repair made while showing a loaded project (see TProjectRepair).
    std::function<void(const TProjectRepair& aRepair)> repaired;
};

// A page (or panel) of the main window without its widgets. The core tells every
// page to show the project anew after a load or an undo, and to empty itself for a
// new project; the page's widget (ui/pages) shows what its logic holds.
class IMainFormPage {
public:
    virtual ~IMainFormPage() = default;
    // The object name of the page's widget ("tsGeneral"); unique among the pages.
    virtual QString Name() const = 0;
    // Shows the project anew; reads only, never changes the project or its flag, except
    // for a repair, which goes through the context's `repaired`.
    virtual void Refresh() = 0;
    // Empties the page for a new project.
    virtual void Clear() = 0;
    // A change of the project is about to be made (its undo step is taken), or the
    // options it is calculated with were set: what the page shows from calculated
    // results stops answering to them. Reads only.
    virtual void ResultsOutdated() { }
};
