#pragma once
// The small panels above the room grid, without their widgets: the selected floor
// (number, level, height, comment) and the selected room (number, temperature, floor
// area, name). A typed text takes effect at every keystroke, so the tree and the grid
// follow it at once; when the edit is finished (the field loses the focus, or Enter)
// the whole edit becomes one undo step labelled like the grid's label for that value,
// and the project counts as modified. An edit that ends where it began changes nothing.
// A number field follows the room grid's rule (roomgrid::EditRoomNumber): while the user
// types a text that is no number yet ("", "-") the value stays as it stands; an edit
// that ends on such a text is refused with a message and the value before it is kept,
// and one that ends closer to where it began than the grid's threshold changes nothing.
// The floor area and the floor's height refuse a number below zero the same way.

#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include "platform/program_name.h"
#include "platform/user_interaction.h"
#include "shell/pages/main_form_page.h"
#include "shell/pages/room_grid_rules.h"

class TEtaj;
class TPomeshenie;

// The edit flow both panels share over the values of their object (TValues, read from
// and written to the object by the panel): the values as they stood before an edit's
// first keystroke are kept until the edit is finished.
template <class TObject, class TValues> class TPanelEditLogic : public IMainFormPage {
public:
    // The object may be gone after an undo; the grid shows the selection anew.
    void Refresh() override { Show(nullptr); }
    void Clear() override { Show(nullptr); }

    // What a finished edit's change runs inside: called with the object and the change
    // (undo step and new values), which it must run once. None: the change runs alone.
    using TChangeScope = std::function<void(TObject*, const std::function<void()>&)>;
    void SetChangeScope(TChangeScope aScope) { m_scope = std::move(aScope); }

    // The object the panel shows and edits (nullptr: none); ends a pending edit.
    void Show(TObject* aObject)
    {
        m_object = aObject;
        m_before.reset();
        m_refused.reset();
    }

protected:
    explicit TPanelEditLogic(TMainFormPageContext aContext)
        : m_ctx(std::move(aContext))
    {
    }

    TObject* object() const { return m_object; }
    virtual TValues read() const = 0;
    virtual void write(const TValues& aValues) = 0;

    // A keystroke: the object takes the values as aChange leaves them, at once.
    template <class TChange> void edit(TChange aChange)
    {
        if (!m_object)
            return;
        if (!m_before)
            m_before = read();
        m_refused.reset();
        TValues values = read();
        aChange(values);
        write(values);
    }

    // A keystroke into a number field named aWhat: a number is taken at once by aSet; a
    // text that is no number leaves the value as it stands and, unless the user goes on
    // to a number, refuses the edit when it is finished.
    // A number below aMinimum (an area, a height below zero) is refused the same way.
    template <class TSet>
    void editNumber(
        const QString& aWhat, const QString& aText, TSet aSet, std::optional<double> aMinimum = std::nullopt)
    {
        if (!m_object)
            return;
        const std::optional<double> value = roomgrid::TypedNumber(aText);
        if (value && !(aMinimum && *value < *aMinimum)) {
            edit([&](TValues& values) { aSet(values, *value); });
            return;
        }
        if (!m_before)
            m_before = read();
        m_refused = value ? roomgrid::BelowZeroMessage(aWhat, aText) : roomgrid::NotNumberMessage(aWhat, aText);
    }

    // The edit is finished: aLabel(before, after) names the undo step, or is empty when
    // the edited value did not change (then nothing happens).
    // Returns whether an edit was pending (then the field shows the value anew).
    template <class TLabel> bool finishEdit(TLabel aLabel)
    {
        if (!m_object || !m_before)
            return false;
        const TValues before = *m_before;
        const TValues after = read();
        m_before.reset();
        if (m_refused) {
            // The text is no number: the value before the edit stays, and no undo step.
            const QString message = *m_refused;
            m_refused.reset();
            write(before);
            if (m_ctx.message)
                m_ctx.message(message, QStringLiteral("Внимание!"), false);
            zorvan::UserInteraction().MessageBox(
                zorvan::kProgramName, message, zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
            return true;
        }
        const QString label = aLabel(before, after);
        if (label.isEmpty()) {
            // No change, or a number too close to the old one to count: the old stays.
            write(before);
            return true;
        }
        const auto change = [&] {
            // The snapshot must hold the object as it was before the edit.
            write(before);
            m_ctx.projectChanging(label);
            write(after);
        };
        if (m_scope)
            m_scope(m_object, change);
        else
            change();
        return true;
    }

private:
    TMainFormPageContext m_ctx;
    TChangeScope m_scope;
    TObject* m_object = nullptr;
    std::optional<TValues> m_before;
    // The message of a pending edit whose text is no number.
    std::optional<QString> m_refused;
};

struct TFloorPanelValues {
    int number = 0;
    double otmetka = 0;
    double height = 0;
    QString comment;
};

class TFloorPanelLogic : public TPanelEditLogic<TEtaj, TFloorPanelValues> {
public:
    enum class TField { Number, Otmetka, Height, Comment };

    explicit TFloorPanelLogic(TMainFormPageContext aContext);

    QString Name() const override { return QStringLiteral("pnlFloor"); }

    TEtaj* Floor() const { return object(); }
    // The field as the panel shows it.
    QString Text(TField aField) const;
    // A keystroke: the floor takes the text at once (a number field: see above).
    void Edit(TField aField, const QString& aText);
    // The edit of aField is finished: one undo step when the value changed, or a
    // message when a number field holds no number. False when no edit was pending.
    bool FinishEdit(TField aField);

private:
    TFloorPanelValues read() const override;
    void write(const TFloorPanelValues& aValues) override;
};

struct TRoomPanelValues {
    QString nomer;
    double temper = 0;
    double ploshPola = 0;
    QString name;
};

class TRoomPanelLogic : public TPanelEditLogic<TPomeshenie, TRoomPanelValues> {
public:
    enum class TField { Nomer, Temper, PloshPola, Name };

    explicit TRoomPanelLogic(TMainFormPageContext aContext);

    QString Name() const override { return QStringLiteral("pnlRoom"); }

    // The room the panel shows and edits (nullptr: none).
    TPomeshenie* FРедакторПомещение() const { return object(); }
    QString Text(TField aField) const;
    void Edit(TField aField, const QString& aText);
    bool FinishEdit(TField aField);

private:
    TRoomPanelValues read() const override;
    void write(const TRoomPanelValues& aValues) override;
};
