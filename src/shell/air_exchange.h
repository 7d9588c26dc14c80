#pragma once
// The air-exchange table: the rooms of the project floor by floor with their height,
// area and supply and exhaust air-change rates, and the volumes and air flows worked
// out from them. Widget-free: the window shows it through TKratnModel and edits its
// cells; the report takes its cross table. The table works on its own texts; a rate
// typed for a room goes to the project through the writer the command gives the model
// (one undo step each), in the unit of the column it was typed into: air changes per
// hour in "Кратность", m³/h in the flow columns. A rate the room has in m³/h (the room
// catalogue's kitchen, bathroom or living room) shows with its unit in the rate column
// and as its flow.

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "model/lifetime.h"
#include "shell/start_menu.h"

class TZorvanMainFormLogic;
class TPomeshenie;

class TKratnTable {
public:
    enum TColumn {
        colNode = 0, // no title: the tree's column
        colNomer = 1,
        colName = 2,
        colHeight = 3,
        colArea = 4,
        colSupplyRate = 5,
        colExhaustRate = 6,
        colVolume = 7,
        colSupply = 8,
        colExhaust = 9,
        kColumnCount = 10,
    };
    // The grid's titles as the window shows them, mark-up included ("м<SUP>3</SUP>").
    static const QStringList& Titles();
    // A title without its mark-up, the superscripts kept as such ("Объём, м³").
    static QString TitleText(int aColumn);
    // The cells a user edits: the numbers of a room row, columns 3 to 9.
    static bool IsNumberColumn(int aColumn) { return aColumn >= colHeight && aColumn < kColumnCount; }
    // What a number cell takes.
    static constexpr double kMinimum = 0;
    static constexpr double kMaximum = 9999999;

    // A row of totals: of the floor above it, or of the whole building (the last row).
    enum class TTotal { None, Floor, Building };
    struct TRow {
        bool header = false; // a floor's header: its mark-up text in cell 1
        TTotal total = TTotal::None; // a row of totals: the name in cell 2, sums in 7 to 9
        QStringList cells; // kColumnCount texts
        // A room row's room of the project (none in a table made without one).
        TModelRef<TPomeshenie> room;
        // The units of the supply and exhaust; for a unit other than per hour the rate
        // itself (m³/h, or m³/h per m²), its rate cell showing it with its unit.
        TЕдиницаВоздуха units[2] = {TЕдиницаВоздуха::ВЧас, TЕдиницаВоздуха::ВЧас};
        double given[2] = {0, 0};
        bool IsRoom() const { return !header && total == TTotal::None; }
    };
    // A rate as its cell shows it when its unit is not per hour: "60 м³/ч".
    static QString RateText(double aRate, TЕдиницаВоздуха aUnit);
    // 0 for the supply's columns (rate and flow), 1 for the exhaust's, -1 for others.
    static int AirOf(int aColumn);
    static inline const QString kFloorTotal = QStringLiteral("Итого по этажу");
    static inline const QString kBuildingTotal = QStringLiteral("Итого по зданию");

    TKratnTable() = default;
    // The rows the start menu's command made (a floor header, then its rooms), with a
    // row of totals after each floor's rooms and one for the building at the end.
    explicit TKratnTable(const std::vector<TKratnRow>& aRows);

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const TRow& Row(int aRow) const { return m_rows.at(static_cast<size_t>(aRow)); }
    QString Cell(int aRow, int aColumn) const;

    // A number typed into a number cell of a room row ("," or "."), kept with one
    // decimal. False, and nothing changes, for any other cell, a text that is not a
    // number or a number outside kMinimum..kMaximum. Typed into a rate column, the rate
    // is per hour; into a flow column, it is the room's m³/h.
    bool SetNumber(int aRow, int aColumn, const QString& aText);
    // The value a cell's editor starts from: its number; for a rate given in m³/h, the
    // air changes per hour it comes to for the room's height and area as typed, and its
    // flow for a flow cell.
    QString EditText(int aRow, int aColumn) const;
    // Sets a cell's text as it is (a room row's cell), for the tests' odd tables.
    void SetCell(int aRow, int aColumn, const QString& aText);

    // The volumes and air flows of every room row: the volume (height × area) in
    // whole cubic metres, and when that is above 1, the supply and exhaust flows as the
    // whole volume times the rate (an empty or unreadable rate counts as 1); a volume
    // not above 1 leaves the flows empty. A rate given in m³/h is its flow whatever the
    // volume (per m² of floor: times the area), shown to a tenth. Floor headers are never touched. A height or area
    // that is not a number stops the work there with EZorvanException; the rows before it keep their new values. Then
    // the totals: the volumes, supplies and exhausts of each floor's rooms and of all rooms summed as shown.
    void Calculate();

    // The report's cross table: the titles without mark-up, then one row per room
    // with its cells 1 to 9 as shown. Floor headers are left out.
    std::vector<QStringList> CrossRows() const;

private:
    std::vector<TRow> m_rows;
};

// The table as a tree: a floor's header row holds its rooms; rooms before the first
// header stand at the top. Columns as TKratnTable's; a header row's text is its
// column 0 (the view spans it over the row). Number cells of room rows are editable.
class TKratnModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // bool: the row is a floor's header.
    static constexpr int HeaderRowRole = Qt::UserRole + 0x4a01;
    // bool: the text is plain (the shared HTML delegate's role of that meaning).
    static constexpr int PlainTextRole = Qt::UserRole + 0x4801;

    explicit TKratnModel(TKratnTable aTable, QObject* aParent = nullptr);

    // Writes a rate typed for a room into the project: aAir 0 supply, 1 exhaust; false
    // when it was not written (the cell then keeps what it showed).
    using TWriter
        = std::function<bool(const TModelRef<TPomeshenie>& aRoom, int aAir, double aValue, TЕдиницаВоздуха aUnit)>;
    void SetWriter(TWriter aWriter) { m_writer = std::move(aWriter); }

    const TKratnTable& Table() const { return m_table; }
    // The table's row of an index; -1 for the invalid index.
    int TableRow(const QModelIndex& aIndex) const;
    // The index of a table row's column.
    QModelIndex IndexOf(int aTableRow, int aColumn) const;
    // Calculates on the table and shows the result; EZorvanException as there.
    void Calculate();

    QModelIndex index(int aRow, int aColumn, const QModelIndex& aParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& aChild) const override;
    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

private:
    void Build();

    TKratnTable m_table;
    TWriter m_writer;
    std::vector<int> m_tops; // table rows at the top level
    std::vector<std::vector<int>> m_children; // per top-level item: its rooms' table rows
    std::vector<int> m_parentOf; // per table row: its top-level position, -1 at the top
};

// ---- The command ----------------------------------------------------------------------

// Shows the air-exchange window over the rows, with the caption, for the project's
// file, its model writing typed rates through the writer; installed by the program
// (nothing is shown until then).
using TAirExchangeWindowOpener = std::function<void(const std::vector<TKratnRow>& aRows, const QString& aCaption,
    const QString& aProjectFile, const TKratnModel::TWriter& aWriter)>;
void SetAirExchangeWindow(TAirExchangeWindowOpener aOpener);
bool HasAirExchangeWindow();
inline const QString kAirExchangeUndoLabel = QStringLiteral("Кратность воздухообмена помещений");
// The main window's "Расчёт воздухообмена": a project without floors shows nothing;
// otherwise the rates not yet entered become 1 in the rooms once the user agreed to the
// listed changes (one undo step, the project modified), and the window shows the rows.
// A rate typed in the window is written into its room as one undo step labelled
// AirRateUndoLabel, the project modified and the main window refreshed; a room no longer
// in the project (the project undone, another opened) refuses it with a message.
void RaschVozActExecute(TZorvanMainFormLogic& aLogic);
// The writer of RaschVozActExecute for the project of aLogic.
TKratnModel::TWriter AirRateWriter(TZorvanMainFormLogic& aLogic);
QString AirRateUndoLabel(const TPomeshenie& aRoom, int aAir, double aValue, TЕдиницаВоздуха aUnit);
inline const QString kAirRateRoomGone = QStringLiteral(
    "Помещения проекта изменились после открытия окна «Расчёт воздухообмена» (отмена изменений, другой проект): "
    "значение не записано. Закройте окно и откройте «Расчёт воздухообмена» снова.");
// Lists the rates about to be written and asks; true for "Да".
bool AskToFillRates(const QStringList& aChanges);
