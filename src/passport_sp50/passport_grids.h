#pragma once
// The nine grids of the passport window, without widgets: what each cell shows, which
// cells are edited with which editor, and where an edited cell goes in the passport
// record. Each grid is built from one table of its rows; the window only draws them.
//
// A value cell holds the text it shows and a mark of whether the user changed it. Only
// changed cells are written back: a value shown rounded ("2,7" for 2.74) keeps its
// exact value in the record when nobody touched it. Write-back checks every changed
// cell first and writes nothing when one does not convert.

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "model/passport_data.h"

// A normative cell ("...Норм") of a quantity the norm gives no value for, or an actual
// cell ("...Факт") nobody measured: the window and the printed forms show "—" for it,
// never 0.
bool НетЗначения(TValueIndex aIndex, double aValue);

class TEnPaspGrid {
public:
    enum class TEditor { None, Date, Memo, Whole, Real, List };
    // Where a value cell goes in the record.
    enum class TTarget {
        None,
        Field, // a record value
        Date, // the filling date
        ConstrWorkArea, // a construction of the name-sorted list: working area
        ConstrActualArea, // ... actual area
        ConstrRoNorm, // a construction of the resistance-sorted list: normalized resistance
        ConstrRo, // ... resistance
        ConstrRoActual, // ... actual resistance
    };

    struct TCell {
        QString text; // simple HTML for the fixed cells; the value as shown for value cells
        TEditor editor = TEditor::None;
        TTarget target = TTarget::None;
        TValueIndex value = TValueIndex::enТипЗдания;
        int construction = -1; // index into the construction list
        QString format; // FormatFloat pattern; "G": shortest exact number; empty: text
        double minimum = 0;
        double maximum = 0;
        double step = 0;
        int decimals = 0;
        QStringList items; // a drop-down list
        bool changed = false;
        bool glazing = false; // written back only with the name-sorted construction list
    };

    struct TSpan {
        int row, column, rowCount, columnCount;
    };

    QString name;
    QList<int> widths;
    QList<QList<TCell>> rows;
    QList<TSpan> spans;
    // A value cell drawn in red while greater than another: (row, column) > (row, column).
    int redRow = -1, redColumn = -1, normRow = -1, normColumn = -1;

    int RowCount() const { return static_cast<int>(rows.size()); }
    int ColumnCount() const { return static_cast<int>(widths.size()); }
    const TCell& Cell(int aRow, int aColumn) const { return rows.at(aRow).at(aColumn); }
    bool IsValueCell(int aRow, int aColumn) const { return Cell(aRow, aColumn).target != TTarget::None; }
    // A typed or picked value: "," and "." read alike. Gives an empty text when taken,
    // else why not; the cell keeps its value then.
    QString SetText(int aRow, int aColumn, const QString& aText);
    bool IsRed(int aRow, int aColumn) const;
};

class TEnPaspGrids {
public:
    enum TGridId {
        grdObshDan,
        grdRasUsl,
        grdGeomPokaz,
        grdPokTepl,
        grdPokazVspom,
        grdUdelHar,
        grdKof,
        grdKomplPokaz,
        grdEnNagrZdan,
        kGridCount
    };

    TEnPaspGrids();

    TEnPaspGrid& Grid(int aId) { return m_grids[aId]; }
    const TEnPaspGrid& Grid(int aId) const { return m_grids[aId]; }

    // Takes every value of the record; no cell counts as changed.
    void LoadDataToGrid(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord);
    // Writes the changed cells into the record through their typed setters. Gives an
    // empty text, or, when a cell does not convert, a message saying which and why, and
    // then writes nothing.
    QString LoadGridToData(IДанЭнергоПаспорта& aRecord);
    bool IsChanged() const;

    // The protocol kinds that have lines, with their page titles and plain-text lines.
    struct TProtocolPage {
        QString title;
        QStringList lines;
    };
    static QList<TProtocolPage> ProtocolPages(const std::shared_ptr<IZorvanGetProtocol>& aProtocol);

private:
    QList<TEnPaspGrid> m_grids;
    std::shared_ptr<IДанЭнергоПаспорта> m_record;
};

// One grid as a table for the HTML delegate: DisplayRole the cell's HTML, EditRole the
// value, EditorRole its editor and the bounds in the roles below.
class TEnPaspGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int EditorRole = Qt::UserRole + 1; // TEnPaspGrid::TEditor as int
    static constexpr int MinimumRole = Qt::UserRole + 2;
    static constexpr int MaximumRole = Qt::UserRole + 3;
    static constexpr int StepRole = Qt::UserRole + 4;
    static constexpr int DecimalsRole = Qt::UserRole + 5;
    static constexpr int ItemsRole = Qt::UserRole + 6;
    static constexpr int RedRole = Qt::UserRole + 7;

    explicit TEnPaspGridModel(TEnPaspGrid& aGrid, QObject* aParent = nullptr);

    void Reload();
    const QString& LastError() const { return m_lastError; }
    TEnPaspGrid& Grid() { return m_grid; }

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;

private:
    TEnPaspGrid& m_grid;
    QString m_lastError;
};
