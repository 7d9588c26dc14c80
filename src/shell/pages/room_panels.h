#pragma once
// The small panels above the room grid, without their widgets: the selected floor
// (number, level, height, comment) and the selected room (number, temperature, floor
// area, name). A typed text takes effect at every keystroke, so the tree and the grid
// follow it at once; when the edit is finished (the field loses the focus, or Enter)
// the whole edit becomes one undo step labelled like the grid's label for that value,
// and the project counts as modified. An edit that ends where it began changes nothing.

#include <QString>

#include <optional>

#include "shell/pages/main_form_page.h"

class TEtaj;
class TPomeshenie;

class TFloorPanelLogic : public IMainFormPage {
public:
    enum class TField { Number, Otmetka, Height, Comment };

    explicit TFloorPanelLogic(TMainFormPageContext aContext);

    QString Name() const override { return QStringLiteral("pnlFloor"); }
    // The floor may be gone after an undo; the grid shows the selection anew.
    void Refresh() override { Show(nullptr); }
    void Clear() override { Show(nullptr); }

    // The floor the panel shows and edits (nullptr: none); ends a pending edit.
    void Show(TEtaj* aFloor);
    TEtaj* Floor() const { return m_floor; }
    // The field as the panel shows it.
    QString Text(TField aField) const;
    // A keystroke: the floor takes the text at once (a number that is no number is 0).
    void Edit(TField aField, const QString& aText);
    // The edit of aField is finished: one undo step when the value changed.
    void FinishEdit(TField aField);

private:
    struct TValues {
        int number = 0;
        double otmetka = 0;
        double height = 0;
        QString comment;
    };
    TValues read() const;
    void write(const TValues& aValues);

    TMainFormPageContext m_ctx;
    TEtaj* m_floor = nullptr;
    std::optional<TValues> m_before;
};

class TRoomPanelLogic : public IMainFormPage {
public:
    enum class TField { Nomer, Temper, PloshPola, Name };

    explicit TRoomPanelLogic(TMainFormPageContext aContext);

    QString Name() const override { return QStringLiteral("pnlRoom"); }
    void Refresh() override { Show(nullptr); }
    void Clear() override { Show(nullptr); }

    // FРедакторПомещение: the room the panel shows and edits (nullptr: none).
    void Show(TPomeshenie* aRoom);
    TPomeshenie* FРедакторПомещение() const { return m_room; }
    QString Text(TField aField) const;
    void Edit(TField aField, const QString& aText);
    void FinishEdit(TField aField);

private:
    struct TValues {
        QString nomer;
        double temper = 0;
        double ploshPola = 0;
        QString name;
    };
    TValues read() const;
    void write(const TValues& aValues);

    TMainFormPageContext m_ctx;
    TPomeshenie* m_room = nullptr;
    std::optional<TValues> m_before;
};
