#pragma once
// The results window without its widgets: the rows of its two grids (totals by room,
// floor and building; details by enclosure) built once from a building result, the
// window's caption, the messages of the calculation, its actions and which report
// each of them prints. The window only shows what is here.
// The grids are the platform's spanned grids (platform/span_grid.h); each row's kind
// is a TRezRowKind.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "model/model_interfaces.h"
#include "platform/span_grid.h"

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
    // Builds the totals grid; the details grid is built when first asked for (the
    // window shows it only once its page is opened). The result is kept for the
    // logic's life. Raises EZorvanException for no result.
    explicit TfrmRezLogic(std::shared_ptr<IОбшиеРезультатыЗдание> aResult);

    // Whether a result gets a window at all: only one with floors does.
    static bool HasFloors(const std::shared_ptr<IОбшиеРезультатыЗдание>& aResult);

    const std::shared_ptr<IОбшиеРезультатыЗдание>& Result() const { return FResult; }
    QString Caption() const;
    const TSpanGrid& Itog() const { return FItog; }
    const TSpanGrid& Podrob() const;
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
    static TSpanGrid BuildItog(IОбшиеРезультатыЗдание& aResult);
    // The building's load per m² of floor as the window and the reports print it, so
    // that it reproduces from the page: the load, the floor area it is divided by (at
    // two decimals) and the quotient at one decimal, "6550 Вт / 99,25 м2 = 66,0";
    // empty without a load or a floor area.
    static QString LoadPerFloorArea(IОбшиеРезультатыЗдание& aResult);
    static TSpanGrid BuildPodrob(IОбшиеРезультатыЗдание& aResult);

private:
    std::shared_ptr<IОбшиеРезультатыЗдание> FResult;
    TSpanGrid FItog;
    mutable std::optional<TSpanGrid> FPodrob;
};
