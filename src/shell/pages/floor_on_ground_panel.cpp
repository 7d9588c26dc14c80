#include "shell/pages/floor_on_ground_panel.h"

#include "model/constructions.h"
#include "model/elements.h"
#include "platform/text_format.h"

namespace {

constexpr float kMinConductivity = 0.00001f;
constexpr float kJoistFactor = 1.18f;
// Zones whose width or length is this or less are no zones.
constexpr double kMinZoneSize = 0.1;
constexpr int kFirstZoneKonstr = 9000;

using TZone = std::pair<float, float>;

// The ring layouts 0 to 2 share one shape: strips of width 2 along the outer walls;
// each step takes aStepA off a and aStepB off b, and a zone's length is given by the
// sizes left.
struct TRingLayout {
    float minA;
    float minB;
    float stepA;
    float stepB;
    float (*firstLength)(float A, float B);
    float (*nextLength)(float A, float B);
    float (*lastArea)(float A, float B);
};

std::array<TZone, 4> ringZones(const TRingLayout& aLayout, float A, float B)
{
    std::array<TZone, 4> zones {};
    if (!(A > aLayout.minA && B > aLayout.minB)) {
        zones[0] = {2.f, A + B};
        return zones;
    }
    zones[0] = {2.f, aLayout.firstLength(A, B)};
    const float A1 = A - aLayout.stepA;
    const float B1 = B - aLayout.stepB;
    if (!(A1 > aLayout.minA && B1 > aLayout.minB)) {
        zones[1] = {1.f, A1 * B1};
        return zones;
    }
    zones[1] = {2.f, aLayout.nextLength(A1, B1)};
    const float A2 = A1 - aLayout.stepA;
    const float B2 = B1 - aLayout.stepB;
    if (!(A2 > aLayout.minA && B2 > aLayout.minB)) {
        zones[2] = {1.f, A2 * B2};
        return zones;
    }
    zones[2] = {2.f, aLayout.nextLength(A2, B2)};
    zones[3] = {1.f, aLayout.lastArea(A2, B2)};
    return zones;
}

// Outer walls on all four sides.
const TRingLayout kFourWalls = {4.f, 4.f, 4.f, 4.f, [](float A, float B) { return 2 * (A + B); },
    [](float A, float B) { return 2 * (B - 4) + 2 * A; }, [](float A, float B) { return (A - 4) * (B - 4); }};
// Two walls along a and one along b.
const TRingLayout kThreeWalls = {2.f, 4.f, 2.f, 4.f, [](float A, float B) { return B + 2 * A; },
    [](float A, float B) { return 2 * A + (B - 4); }, [](float A, float B) { return (A - 2) * (B - 4); }};
// Two adjacent walls.
const TRingLayout kTwoWalls = {2.f, 2.f, 2.f, 2.f, [](float A, float B) { return A + B; },
    [](float A, float B) { return A + (B - 2); }, [](float A, float B) { return (A - 2) * (B - 2); }};

// One wall of length a: strips of depth 2 along it.
std::array<TZone, 4> oneWallZones(float A, float B)
{
    std::array<TZone, 4> zones {};
    if (!(B > 2)) {
        zones[0] = {B, A};
        return zones;
    }
    zones[0] = {2.f, A};
    if (!(B - 2 > 2)) {
        zones[1] = {B - 2, A};
        return zones;
    }
    zones[1] = {2.f, A};
    if (!(B - 4 > 2)) {
        zones[2] = {B - 4, A};
        return zones;
    }
    zones[2] = {2.f, A};
    zones[3] = {B - 6, A};
    return zones;
}

// The value as the grid shows it, read back: what is written is what was shown.
double shownValue(double aValue)
{
    return zorvan::ParseFloat(TFloorOnGroundPanelLogic::ZoneText(aValue)).value_or(0);
}

} // namespace

TFloorOnGroundPanelLogic::TFloorOnGroundPanelLogic(TFloorOnGroundContext aContext)
    : m_ctx(std::move(aContext))
{
}

void TFloorOnGroundPanelLogic::Refresh()
{
    // The room object may be gone after an undo; the grid shows the selection anew.
    m_room = nullptr;
    m_inputRoom = {};
}

void TFloorOnGroundPanelLogic::Clear()
{
    m_room = nullptr;
    m_inputRoom = {};
    m_input = {};
    m_rows.clear();
}

std::array<float, 4> TFloorOnGroundPanelLogic::ZoneResistances(const TFloorGroundInput& aInput)
{
    std::array<float, 4> result {};
    for (std::size_t zone = 0; zone < result.size(); ++zone) {
        auto r = static_cast<float>(kFloorZoneResistance[zone]);
        if (aInput.Utepl) {
            const float lambda = aInput.Ktepl == 0 ? kMinConductivity : aInput.Ktepl;
            r += aInput.UtSloiTol / lambda;
        }
        if (aInput.Konstr == 1)
            r *= kJoistFactor;
        result[zone] = r;
    }
    return result;
}

std::array<std::pair<float, float>, 4> TFloorOnGroundPanelLogic::ZoneSizes(const TFloorGroundInput& aInput)
{
    const float A = aInput.a;
    const float B = aInput.b;
    if (A == 0 || B == 0)
        return {};
    switch (aInput.Tip) {
    case 0: return ringZones(kFourWalls, A, B);
    case 1: return ringZones(kThreeWalls, A, B);
    case 2: return ringZones(kTwoWalls, A, B);
    case 3: return oneWallZones(A, B);
    default: return {};
    }
}

QString TFloorOnGroundPanelLogic::ZoneText(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.0#"), aValue);
}

void TFloorOnGroundPanelLogic::ShowRoom(TPomeshenie* aRoom)
{
    m_room = aRoom;
    // The room shown again (one of its enclosures selected, or after "Добавить") keeps
    // what was typed for it.
    if (!aRoom || (m_inputRoom.attached() && m_inputRoom.get() == aRoom))
        return;
    m_inputRoom = TModelRef<TPomeshenie>(aRoom, aRoom->Life());
    // Another room: its own floor, or the default one, never what was typed for the last.
    if (!aRoom->PolRec()->Zone1) {
        SetInput({});
        return;
    }
    const TPolRec& record = *aRoom->PolRec();
    TFloorGroundInput input;
    input.a = record.a;
    input.b = record.b;
    input.Tip = record.Tip;
    input.Utepl = record.Utepl;
    input.Konstr = record.Konstr;
    input.UtSloiTol = record.UtSloiTol;
    input.Ktepl = record.Ktepl;
    SetInput(input);
}

void TFloorOnGroundPanelLogic::SetInput(const TFloorGroundInput& aInput)
{
    m_input = aInput;
    Calculate();
}

void TFloorOnGroundPanelLogic::Calculate()
{
    if (m_input.Tip < 0 || m_input.Tip > kManualVariant)
        m_input.Tip = 0;
    if (m_input.Tip == kManualVariant)
        m_input.Utepl = false;
    if (!m_input.Utepl) {
        m_input.UtSloiTol = 0;
        m_input.Ktepl = 0;
    }
    const std::array<float, 4> resistance = ZoneResistances(m_input);
    m_rows.clear();
    if (m_input.Tip == kManualVariant) {
        // The user types the zones; each row starts empty with its zone's resistance,
        // so a zone written without a typed resistance never has none.
        for (int zone = 1; zone <= 4; ++zone)
            m_rows.push_back({zone, 0, 0, shownValue(resistance[static_cast<size_t>(zone - 1)])});
        return;
    }
    if (m_input.a == 0 || m_input.b == 0)
        return;
    const std::array<std::pair<float, float>, 4> zones = ZoneSizes(m_input);
    for (int zone = 1; zone <= 4; ++zone) {
        const auto& [width, length] = zones[static_cast<size_t>(zone - 1)];
        if (zone > 1 && !(width > 0))
            continue;
        m_rows.push_back(
            {zone, shownValue(width), shownValue(length), shownValue(resistance[static_cast<size_t>(zone - 1)])});
    }
}

bool TFloorOnGroundPanelLogic::SetCell(int aRow, int aColumn, const QString& aText)
{
    if (aRow < 0 || aRow >= static_cast<int>(m_rows.size()))
        return false;
    const std::optional<double> value = zorvan::ParseFloat(aText.trimmed());
    if (!value || *value < 0)
        return false;
    TFloorZoneRow& row = m_rows[static_cast<size_t>(aRow)];
    switch (aColumn) {
    case 1: row.width = *value; return true;
    case 2: row.length = *value; return true;
    case 3: row.resistance = *value; return true;
    default: return false;
    }
}

bool TFloorOnGroundPanelLogic::Add()
{
    if (!m_room)
        return false;
    TPomeshenie* room = m_room;
    m_ctx.projectChanging(QStringLiteral("Рассчитать и добавить пол для \"") + room->Nomer() + '"');
    TPolRec& record = *room->PolRec();
    record.a = m_input.a;
    record.b = m_input.b;
    record.Tip = static_cast<quint8>(m_input.Tip);
    record.Utepl = m_input.Utepl;
    record.Konstr = static_cast<quint8>(m_input.Konstr);
    record.UtSloiTol = m_input.UtSloiTol;
    record.Ktepl = m_input.Ktepl;
    for (int zone = 1; zone <= 4; ++zone) {
        const TFloorZoneRow* row = nullptr;
        for (const TFloorZoneRow& candidate : m_rows)
            if (candidate.zone == zone)
                row = &candidate;
        TOgragdenie* const fields[] = {record.Zone1, record.Zone2, record.Zone3, record.Zone4};
        TOgragdenie* enclosure = fields[zone - 1];
        if (!row || !(row->width > kMinZoneSize && row->length > kMinZoneSize)) {
            record.ClaerZone(zone);
            continue;
        }
        if (!enclosure) {
            enclosure = room->ДобавитьОграждение(kFirstZoneKonstr + zone, record.PolOgragKonstr());
            room->СинхронизАвтоПол();
        }
        enclosure->SetnOgr(kFirstZoneKonstr + zone);
        enclosure->RazmerA = row->width;
        enclosure->RazmerB = row->length;
        if (TOgragKonstr* konstr = record.PolOgragKonstr()->SeekOgrN(kFirstZoneKonstr + zone))
            konstr->SetRo(row->resistance);
    }
    room->НужноОбновитьСписокОграждений = true;
    if (m_ctx.buildTree)
        m_ctx.buildTree(room->Element);
    return true;
}
