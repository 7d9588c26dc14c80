#pragma once
// The floor-on-ground panel without its widgets: the floor of a room on the ground is
// cut into up to four zone strips from the room's floor sizes and the position of its
// outer walls (five layouts), each zone with its resistance; "Добавить" writes the zones
// into the room as its zone enclosures (constructions 9001 to 9004 of the room's own
// zone catalogue), which the heat-loss calculation treats like any other enclosure.

#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "model/lifetime.h"
#include "shell/pages/main_form_page.h"

class TElement;
class TPomeshenie;

// The panel's controls, as the room's zone record keeps them.
struct TFloorGroundInput {
    float a = 0; // m
    float b = 0; // m
    // 0 outer walls on four sides, 1 two along a and one along b, 2 two adjacent walls,
    // 3 one wall along a, 4 zones typed by hand; -1 none chosen (taken as 0).
    int Tip = 0;
    bool Utepl = false;
    // 0 "На грунте", 1 "На лагах".
    int Konstr = 0;
    float UtSloiTol = 0; // insulation thickness δ, m
    float Ktepl = 0; // insulation conductivity λ, W/(m·°C)
};

// One zone row of the grid.
struct TFloorZoneRow {
    int zone = 1;
    double width = 0;
    double length = 0;
    double resistance = 0;
};

struct TFloorOnGroundContext : TMainFormPageContext {
    // Builds the tree anew keeping aSelect selected, and shows it again.
    std::function<void(TElement* aSelect)> buildTree;
};

class TFloorOnGroundPanelLogic : public IMainFormPage {
public:
    static constexpr int kManualVariant = 4;

    explicit TFloorOnGroundPanelLogic(TFloorOnGroundContext aContext);

    QString Name() const override { return QStringLiteral("pnlFloorOnGround"); }
    void Refresh() override;
    void Clear() override;

    // The zone resistances for the input: the norm value, plus δ/λ for an insulated
    // floor (λ = 0 taken as 0.00001), times 1.18 on joists; in single precision.
    static std::array<float, 4> ZoneResistances(const TFloorGroundInput& aInput);
    // The zones (width, length) of the layouts 0 to 3; zones that do not exist are 0.
    // Nothing when a size is 0.
    static std::array<std::pair<float, float>, 4> ZoneSizes(const TFloorGroundInput& aInput);
    // A value as the zone grid writes it ("0.0#", decimal comma).
    static QString ZoneText(double aValue);

    // The room whose zones the panel shows and writes (nullptr: none). With a first
    // zone written, the controls come from its record and the grid is computed, else
    // they are the default ones. The room the controls were last set for, shown again
    // (one of its enclosures selected, or after "Добавить"), keeps them as they are;
    // after an undo or a load (Refresh) every room starts from its record again.
    void ShowRoom(TPomeshenie* aRoom);
    TPomeshenie* Room() const { return m_room; }

    // The controls; every change recomputes the grid.
    const TFloorGroundInput& Input() const { return m_input; }
    void SetInput(const TFloorGroundInput& aInput);
    // δ and λ may be typed only for an insulated floor of layouts 0 to 3; the
    // construction only for layouts 0 to 3.
    bool InsulationEnabled() const { return m_input.Utepl && m_input.Tip != kManualVariant; }
    bool ConstructionEnabled() const { return m_input.Tip != kManualVariant; }

    // "Расчет": recomputes the zone rows from the controls.
    void Calculate();
    // The rows of the grid: layouts 0 to 3 give zone 1 and every further zone with a
    // width; a size of 0 gives one empty row (Rows() empty); layout 4 four rows typed by
    // hand, each with its zone's resistance.
    const std::vector<TFloorZoneRow>& Rows() const { return m_rows; }
    // Typed into a zone row (layout 4, or a correction of a computed row); a text that
    // is no number is refused (false) and the row keeps its value. aColumn: 1 width,
    // 2 length, 3 resistance.
    bool SetCell(int aRow, int aColumn, const QString& aText);

    // "Добавить": stores the controls in the room's record and writes each zone row
    // whose width and length are above 0.1 as the room's zone enclosure, removing the
    // others; one undo step. False without a room.
    bool Add();

private:
    TFloorOnGroundContext m_ctx;
    TPomeshenie* m_room = nullptr;
    // The room the controls were set for; detached once that room is gone.
    TModelRef<TPomeshenie> m_inputRoom;
    TFloorGroundInput m_input;
    std::vector<TFloorZoneRow> m_rows;
};
