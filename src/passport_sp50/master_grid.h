#pragma once
// The parameter grid of the passport wizard: 65 rows (row 0 the titles), each bound to
// one value of the passport record or a heading of a collapsible group, with its
// display format, editor and bounds. TMasterEnPaspGrid holds what the grid shows and
// what the user changed; TMasterEnPaspGridModel shows it in a three-column view.
//
// A cell holds the exact value (the record's, or the one typed), never its display
// text, and only the cells the user changed are written back: a value shown rounded
// ("2,7" for a storey height of 2.74) stays exact in the record when nobody touched it.
// A cell the user cleared writes nothing. Write-back checks every changed cell first;
// a value that does not fit writes nothing at all.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

#include "model/passport_data.h"

class TMasterEnPaspGrid {
public:
    static constexpr int kRowCount = 65;
    // Rows of note.
    static constexpr int kRowТипЗдания = 1;
    static constexpr int kRowКвартиры = 2;
    static constexpr int kRowКонструктивноеРешение = 3;
    static constexpr int kRowНазначение = 4;
    static constexpr int kRowЖители = 5;
    static constexpr int kRowЗаселенность = 6;
    static constexpr int kRowПлощадьЭтажей = 39;
    static constexpr int kRowПлощадьЖилых = 40;
    static constexpr int kRowВысотаЭтажа = 8;
    static constexpr int kRowЧасыВентиляции = 10;
    static constexpr int kRowВнутрТемпература = 27;
    static constexpr int kRowТемператураЧердака = 32;
    static constexpr int kRowТемператураПодполья = 33;
    static constexpr int kRowОбъемЗдания = 35;
    static constexpr int kRowОбъемЖилой = 36;
    static constexpr int kRowКомпактность = 42;
    static constexpr int kRowГеометрия = 34; // the first row of step 2

    // ListScheme: the structural schemes (TКонструктивноеРешениеЛист).
    enum class TEditor { None, ListA, ListB, Whole, Real, PickerC, PickerD, ListScheme };

    // A choice of a picker: the caption that goes into the cell and its note.
    struct TChoice {
        QString caption;
        QString note;
    };

    struct TRowSpec {
        QString caption;
        std::optional<TValueIndex> value; // none for the title row and the headings
        QString format; // FormatFloat pattern; empty for texts
        TEditor editor = TEditor::None;
        double minimum = 0;
        double maximum = 0;
        double step = 0;
        int decimals = 0;
        bool heading = false;
        int groupLast = -1; // a heading: the last row of its group
    };

    struct TGroup {
        int heading;
        int last;
    };

    TMasterEnPaspGrid();

    static const TRowSpec& Row(int aRow);
    static const QList<TGroup>& Groups();
    // The items of the drop-down lists (building types, public-room purposes, structural
    // schemes).
    static QStringList ListItems(TEditor aEditor);
    // The index of the list's item a cell's text names, a Latin look-alike letter read as
    // the Cyrillic one; -1 when none.
    static int ListIndex(TEditor aEditor, const QString& aText);
    // The described choices of pickers C and D, with the pickers' headers.
    static const QList<TChoice>& PickerChoices(TEditor aEditor);
    static QString PickerHeader(TEditor aEditor);

    // LoadDataToGrid: takes every bound value of the record; no cell counts as changed.
    void LoadDataToGrid(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord);
    // LoadGridToData: writes the changed cells into the record through their typed
    // setters. Gives an empty text, or, when a cell does not fit, a message saying which
    // and why, and then writes nothing.
    QString LoadGridToData(IДанЭнергоПаспорта& aRecord) const;

    // The cell as shown: a text, or a number in its format ("," separator); empty for a
    // cleared cell.
    QString Text(int aRow) const;
    // The number of the cell; 0 for an empty cell or a text.
    double Number(int aRow) const;
    bool IsEmpty(int aRow) const;
    bool IsChanged(int aRow) const { return m_cells.value(aRow).changed; }
    // A value typed or picked: "," and "." read alike; an empty text clears the cell.
    // Gives an empty text when taken, else why not (and the cell keeps its value). A
    // new storey height recomputes the four heated volumes; residents typed (the number
    // proposed included) set the occupancy to the flats' area per resident.
    QString SetText(int aRow, const QString& aText);
    // What a row's hint says: for the living area, the rooms that went into it; else empty.
    QString Hint(int aRow) const;
    // Whether the value cell is drawn in red (heated volume or compactness below 0.1).
    bool IsWarning(int aRow) const;
    // Whether the wizard may finish (step 4): heated volume and compactness at 0.1 or
    // more.
    bool CanFinish() const;

private:
    struct TCell {
        QString text; // text rows
        std::optional<double> number; // number rows; none when cleared
        bool changed = false;
    };
    void RecomputeVolumes();
    QString Check(int aRow, double aValue) const;

    QList<TCell> m_cells;
    double m_площадьЛЛУ = 0;
    double m_площадьКвартир = 0; // the record's flats' area, for the occupancy
    QStringList m_жилыеПомещения; // the rooms of the living area, for the row's hint
};

// The view of the grid: column 0 the group marker, column 1 the caption (simple HTML),
// column 2 the value; only column 2 of a bound row is editable. A refused value is
// kept in LastError().
class TMasterEnPaspGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The editor kind of a row (TMasterEnPaspGrid::TEditor as int).
    static constexpr int EditorRole = Qt::UserRole + 1;
    // bool: the row is a group heading.
    static constexpr int HeadingRole = Qt::UserRole + 2;
    // bool: the value cell is drawn in red.
    static constexpr int WarningRole = Qt::UserRole + 3;

    explicit TMasterEnPaspGridModel(TMasterEnPaspGrid& aGrid, QObject* aParent = nullptr);

    void Reload();
    const QString& LastError() const { return m_lastError; }

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;

private:
    TMasterEnPaspGrid& m_grid;
    QString m_lastError;
};
