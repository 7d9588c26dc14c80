#pragma once
// The edit rules of the room grid without any widget: what a value typed into a cell
// does to its room or enclosure, which change is too small to count, what a text that
// is no number stands for, and the undo label pushed before the change. Each rule is
// one row of a plain table, so the grid model and the tests use the same rules.
//
// A rule changes its object only when the new value really differs (numbers by its
// threshold or more, texts by any difference; a room's number refuses a text that is
// no number); a change first calls aChanging with its
// label (the undo snapshot and the modified flag), an edit that changes nothing calls
// nothing.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TAllOgragKonstr;
class TOgragdenie;
class TOgragKonstr;
class TPomeshenie;
class TZorvan;

// The one way a rule changes the project: a labelled undo snapshot and the flag.
using TProjectChanging = std::function<void(const QString& aUndoLabel)>;

namespace roomgrid {

// Columns of the floor mode (one row per room of the selected floor).
enum TFloorColumn {
    fcFixed = 0,
    fcNomer = 1,
    fcTemper = 2,
    fcPloshPola = 3,
    fcType = 4,
    fcName = 5,
    fcObNeKomVozd = 6,
    fcDavl = 7,
    fcTeplopost = 8,
    fcPoteri = 9,
    fcUchetPola = 10,
    fcPasportType = 11,
    fcSection = 12,
    fcLoss = 13,
    kFloorColumns = 14
};

// Columns of the room mode (enclosures and their openings).
enum TRoomColumn {
    rcFixed = 0,
    rcOrintir = 1,
    rcRazmerA = 2,
    rcRazmerB = 3,
    rcPopKoef = 4,
    rcKonstr = 5,
    rcLoss = 6,
    kRoomColumns = 7
};

// A room's floor area is never below zero, an enclosure's length and height never zero or
// below: such a number is refused where it is typed (the stored value stays), and a file
// that holds one says so when opened (shell/size_check.h).
constexpr double kMinimumFloorArea = 0;

// Defaults of a typed text that is no number (an enclosure's size, a room's section).
constexpr double kDefaultSize = 1;
constexpr int kDefaultSection = 1;
// Changes smaller than these are no changes.
constexpr double kRoomThreshold = 0.01;
constexpr double kEnclosureThreshold = 0.001;

// The one edit rule of a room's numbers (and a floor's), in the grid and in the panels
// above it: a text that is no number ("", "-", "abc") is refused and the stored value
// kept; a number closer to the stored value than kRoomThreshold is no change. Numbers
// take "," or "." before their fraction.
struct TNumberEdit {
    enum TKind { Changed, Unchanged, Refused };
    TKind kind = Refused;
    // The new value when Changed; else the stored one.
    double value = 0;
};
// The number aText stands for, or none when it is no (finite) number.
std::optional<double> TypedNumber(const QString& aText);
// A number below aMinimum (a floor area below zero) is refused like a text that is no
// number.
TNumberEdit EditRoomNumber(double aStored, const QString& aText, std::optional<double> aMinimum = std::nullopt);
// Whether aAfter differs from aBefore by kRoomThreshold or more.
bool IsRoomNumberChange(double aBefore, double aAfter);
// What the user is told when aText typed for aWhat (say "Температура") was refused.
QString NotNumberMessage(const QString& aWhat, const QString& aText);
// The same for a number below zero typed for an area, and for a size (a length, a
// height) of zero or below.
QString BelowZeroMessage(const QString& aWhat, const QString& aText);
QString NotPositiveSizeMessage(const QString& aWhat, const QString& aText);
// The message for a text typed into a room's number column of the grid that is no
// number, or a floor area below zero; empty for any other column or a number it takes.
QString RefusedRoomEdit(int aColumn, const QString& aText);
// The message for a length or height of zero or below typed into an enclosure's row;
// empty for any other column or text.
QString RefusedEnclosureEdit(int aColumn, const QString& aText);

// One rule of the table: the column it serves and what it does with a typed text.
template <class T> struct TGridEditRule {
    int column = 0;
    // Applies aText to aObject when it differs from the stored value; returns whether
    // it did. aChanging is called with the label first.
    std::function<bool(T& aObject, const QString& aText, const TProjectChanging& aChanging)> apply;
};

// The rules of the room rows (floor mode) and of the enclosure and opening rows (room
// mode), one per editable column.
const std::vector<TGridEditRule<TPomeshenie>>& RoomEditRules();
const std::vector<TGridEditRule<TOgragdenie>>& EnclosureEditRules();

// Applies aText typed into aColumn; false when the column has no rule or nothing changed.
bool ApplyRoomEdit(TPomeshenie& aRoom, int aColumn, const QString& aText, const TProjectChanging& aChanging);
bool ApplyEnclosureEdit(TOgragdenie& aEnclosure, int aColumn, const QString& aText, const TProjectChanging& aChanging);

// The type list of column 4: the room's purpose by its index; false when it is the
// present one or out of range.
bool ChooseRoomType(TPomeshenie& aRoom, int aIndex, const TProjectChanging& aChanging);
// Column 10: whether the heat gains through the floor are counted.
bool SetFloorGainsCounted(TPomeshenie& aRoom, bool aCounted, const TProjectChanging& aChanging);
// Puts the room type chosen from the room base ("name;temperature;supply;exhaust;") in
// place of the room's; false for an empty or short line.
bool ReplaceRoomFromBase(TPomeshenie& aRoom, const QString& aLine, const TProjectChanging& aChanging);
// Binds the enclosure to aNew of the project's catalogue; a floor zone leaves its
// room's zone record. False when aNew is null or already the enclosure's.
bool ReplaceConstruction(
    TOgragdenie& aEnclosure, TOgragKonstr* aNew, TAllOgragKonstr& aCatalogue, const TProjectChanging& aChanging);

// The orientations offered in column 1: an empty entry and the eight points, or for a
// typical project an empty entry and "T".
QStringList OrientationList(bool aTypicalProject);
// The parts of the building a room can belong to for the passport (column 11).
QStringList PassportPartList();

// "101 Кухня": the room in the labels.
QString RoomInLabel(const TPomeshenie& aRoom);
// The construction's name in the labels, "некорректоное ограждение" without one.
QString EnclosureInLabel(TOgragdenie& aEnclosure);

// ---- Column widths ----
// The settings section of each mode's widths ("GridPom" / "GridOgr").
QString WidthSection(bool aFloorMode);
constexpr int kDefaultColumnWidth = 64;
constexpr int kFixedColumnWidth = 20;
// The stored widths of a mode, one per column: the default where nothing is stored,
// stored widths above the mode's cap (500 floor mode, 300 room mode) cut to it.
std::vector<int> LoadColumnWidths(bool aFloorMode);
void SaveColumnWidth(bool aFloorMode, int aColumn, int aWidth);

} // namespace roomgrid
