#pragma once
// The results window without its widgets: the rows of its two grids (totals by room,
// floor and building; details by enclosure) built once from a building result, the
// window's caption, the messages of the calculation, its actions and which report
// each of them prints. The window only shows what is here.
//
// A grid is a list of rows of equal width. Cells hold plain texts (shown as typed)
// or small HTML fragments (texts the program builds; the user's own texts inside
// them are escaped), or a bar: a progress bar from 0 to a maximum that shows a value
// with its text. Spans merge cells; a node is a row (with its header rows) that
// collapses the rows below it down to a last row.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "model/model_interfaces.h"

enum class TRezRowKind {
    Header, // the fixed rows with the column captions
    Empty, // the empty row below the header
    Floor, // a floor (a node)
    Room, // a room in the totals grid
    FloorTotal, // "Итого по этажу: "
    Building, // "Итого по зданию:"
    Ratio, // load per floor area
    RoomHeader, // the two rows naming a room in the details grid (a node)
    Enclosure, // an enclosure of a room
    Opening, // an opening of the enclosure above it
    RoomTotal, // a room's sums in the details grid
    Comment, // the rows of a room's or a floor's calculation remarks
};

enum class TRezColour { Default, Highlight, Red };

struct TRezCell {
    QString text;
    bool html = false; // a small HTML fragment; otherwise plain text shown as typed
    // A bar from 0 to barMaximum at barValue, with `text` written on it.
    bool bar = false;
    int barMaximum = 0;
    int barValue = 0;
    bool centred = false;
    bool bold = false;
    int pointSize = 0; // 0: the grid's own size
    TRezColour colour = TRezColour::Default;
};

struct TRezRow {
    TRezRowKind kind = TRezRowKind::Empty;
    QList<TRezCell> cells; // one per column
    int height = 0; // pixels; 0: the grid's default
    bool highlighted = false; // drawn on the highlight colour
    bool nodeBorder = false; // a black full border instead of the light grey one
};

// Cells merged from (row, column) over rowCount rows and columnCount columns.
struct TRezSpan {
    int row = 0;
    int column = 0;
    int rowCount = 1;
    int columnCount = 1;
};

// A collapsible node: the rows row .. row + headerRows - 1 always show; collapsing
// hides the rows after them up to lastRow (inclusive).
struct TRezNode {
    int row = 0;
    int headerRows = 1;
    int lastRow = 0;
};

struct TRezGrid {
    int columnCount = 0;
    int fixedRows = 0; // header rows that stay in place while the rest scrolls
    QList<TRezRow> rows;
    QList<TRezSpan> spans;
    QList<TRezNode> nodes;

    int RowCount() const { return static_cast<int>(rows.size()); }
    const TRezCell& Cell(int aRow, int aColumn) const { return rows.at(aRow).cells.at(aColumn); }
    const QString& Text(int aRow, int aColumn) const { return Cell(aRow, aColumn).text; }
    // The span that starts at the cell, or nullptr.
    const TRezSpan* SpanAt(int aRow, int aColumn) const;
    // The node whose first row is aRow, or nullptr.
    const TRezNode* NodeAt(int aRow) const;
    // The rows of a kind, in order.
    QList<int> RowsOfKind(TRezRowKind aKind) const;
};

// An action of the window: its object name, caption, menu text (with its "&"
// accelerator), hint, whether it starts enabled and whether the toolbar shows it.
struct TRezAction {
    QString name;
    QString caption;
    QString menuText; // empty: the caption
    QString hint; // empty: the caption
    bool enabled = true;
    bool onToolbar = true;
    int report = -1; // the report it prints; -1: none of them
};

// A report of the window: its template (without the template layer's extension) and
// the suffix of the report's title.
struct TRezReport {
    QString templateName;
    QString titleSuffix;
};

class TfrmRezLogic {
public:
    // Builds both grids at once; the result is kept for the logic's life. Raises
    // EZorvanException for no result.
    explicit TfrmRezLogic(std::shared_ptr<IОбшиеРезультатыЗдание> aResult);

    // Whether a result gets a window at all: only one with floors does.
    static bool HasFloors(const std::shared_ptr<IОбшиеРезультатыЗдание>& aResult);

    const std::shared_ptr<IОбшиеРезультатыЗдание>& Result() const { return FResult; }
    QString Caption() const;
    const TRezGrid& Itog() const { return FItog; }
    const TRezGrid& Podrob() const { return FPodrob; }
    // The calculation's messages, each as the message list shows it; empty without a
    // message sink.
    QStringList Messages() const;

    static const std::vector<TRezAction>& Actions();
    static const TRezAction* FindAction(const QString& aName);
    // The report of acPrn on the page shown: 1 on "Итоги" (page 0), 0 on "Подробности".
    static int PrintReportForPage(int aPage) { return aPage == 0 ? 1 : 0; }
    // Report 0..3; raises EZorvanException for any other number.
    static TRezReport Report(int aNumber);
    // The report's file name: the project file + the report's title suffix.
    QString ReportFileName(int aNumber) const;

    // The two grids alone, for callers that have no window.
    static TRezGrid BuildItog(IОбшиеРезультатыЗдание& aResult);
    static TRezGrid BuildPodrob(IОбшиеРезультатыЗдание& aResult);

private:
    std::shared_ptr<IОбшиеРезультатыЗдание> FResult;
    TRezGrid FItog;
    TRezGrid FPodrob;
};
