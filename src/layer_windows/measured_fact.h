#pragma once
// The measured parameters of existing enclosures, without widgets: the records of the
// measurements (air and surface temperatures inside and outside, wind, radiation
// coefficients), the two tables the window shows (measurements and results), the
// calculation of the actual heat-transfer coefficients and resistances, and carrying a
// record into the enclosure composition the layer window edits.
//
// Symbols: tв, tн = air inside and outside; τв, τн = inner and outer surface; v = wind;
// αв, αн = heat-transfer coefficients; Θ(t) = ((t + 273) / 100)^4.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

class TLayersB;

// One measured enclosure.
struct TFactOgr {
    double fTNar_okr = 0; // outside (or adjacent room) air during the measurement, °C
    double fRfactV = 0; // total resistance from the inner surface, m²·°C/W
    double fTVn_okr = 0; // inside air during the measurement, °C
    double fRfactN = 0; // total resistance from the outer surface, m²·°C/W
    double fVeter = 0; // wind speed, m/s
    double fTVn = 0; // inner surface, °C
    double fTnar = 0; // outer surface, °C
    double fKnarVetr = 0; // αн computed with the wind, W/(m²·°C)
    double fRfakt = 0; // resistance of the construction itself, m²·°C/W
    double fKvn = 0; // αв, W/(m²·°C)
    double fKnar = 0; // αн, W/(m²·°C)
    QString fName;
    double fTols = 0; // thickness, mm
    double fC_izlVn = 0; // radiation coefficient C of the inner surface
    double fC_izlNar = 0; // radiation coefficient C of the outer surface
    // False when the last calculation could not give this record a result (a zero
    // divisor, a negative cube root): its resistances show empty.
    bool fЕстьРезультат = true;
};

// One of the window's two tables: row 0 holds the column titles (small HTML), column 0
// the record's number from 1; the other cells are texts the user edits. A typed number
// takes "," and "."; a text that is no number, or a number outside its column's range,
// is refused with a message and the cell keeps its text.
class TFactTable : public QAbstractTableModel {
public:
    enum TKind { Measurements, Results };
    // Measurement columns.
    enum { fcNumber, fcName, fcTols, fcTVnOkr, fcTNarOkr, fcTVn, fcTNar, fcVeter, fcCIzlVn, fcCIzlNar, fcCount };
    // Result columns.
    enum { rcNumber, rcKvn, rcKnar, rcRfactV, rcRfactN, rcRfakt, rcKnarVetr, rcCount };
    // Whether the cell is a title (row 0): drawn as HTML and never edited.
    static constexpr int TitleRowRole = Qt::UserRole + 0x5101;

    // The editor of a column: text, a number spin box with its range, or the drop-down
    // of radiation coefficients.
    struct TEditor {
        enum TType { None, Text, Number, Radiation } type = None;
        double minimum = -std::numeric_limits<double>::max();
        double maximum = std::numeric_limits<double>::max();
        int decimals = 2;
        double step = 0.5;
        // An empty cell reads as "no result" instead of being refused.
        bool emptyAllowed = false;
    };
    // The drop-down's entries: the coefficient ("5,37") and the surface it belongs to.
    struct TRadiationChoice {
        QString value;
        QString surface;
    };
    static const std::vector<TRadiationChoice>& RadiationChoices();

    explicit TFactTable(TKind aKind, QObject* aParent = nullptr);

    TKind Kind() const { return m_kind; }
    static QStringList Titles(TKind aKind);
    // A column's title as one line of plain text, for messages.
    static QString PlainTitle(TKind aKind, int aColumn);
    static TEditor Editor(TKind aKind, int aColumn);
    // The widths the window and the report give the columns, pixels.
    static std::vector<int> ColumnWidths(TKind aKind);

    // Rows: the title row plus one per record.
    void SetRecordCount(int aCount);
    QString Cell(int aRow, int aColumn) const;
    void SetCell(int aRow, int aColumn, const QString& aText); // no checks, no message
    // A user's edit: checked as above; false (after the message) when refused.
    bool Edit(int aRow, int aColumn, const QString& aText);

    // The row the user stands on (0: the title row or none).
    int CurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int aRow) { m_currentRow = aRow; }

    int rowCount(const QModelIndex& aParent = {}) const override;
    int columnCount(const QModelIndex& aParent = {}) const override;
    QVariant data(const QModelIndex& aIndex, int aRole) const override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) override;

private:
    TKind m_kind;
    std::vector<QStringList> m_rows; // the record rows, without the title row
    int m_currentRow = 0;
};

// The measurements of one enclosure composition (not owned) and their calculation.
class TMainFact {
public:
    explicit TMainFact(TLayersB* aSloi);

    // Called after "Перенести" changed the composition: the layer window fills itself
    // anew from it.
    std::function<void()> SlForm;

    TFactTable& TabFakt() { return fTabFakt; }
    TFactTable& TabRez() { return fTabRez; }
    const TFactTable& TabFakt() const { return fTabFakt; }
    const TFactTable& TabRez() const { return fTabRez; }
    int Count() const { return static_cast<int>(fFactOgrList.size()); }
    TFactOgr* Items(int aIndex) const; // nullptr outside the list

    // A new record: the first from the composition, later ones copying the last (after
    // the tables were read back); then the tables are redrawn.
    void AddOgr();
    // The tables into the records. Raises EZorvanException (nothing read) when a cell
    // holds no number.
    void GetFromTab();
    // The records into the tables ("0.##", the construction's resistance "0.###").
    void SetInTab();
    // Reads the tables back, calculates every record and redraws. Gives a message line
    // for every record that got no result; the others are calculated all the same.
    QStringList Rach();
    // Rach, with its message lines shown to the user.
    void Рассчитать();
    // Removes the record (0-based) and redraws without reading the tables back; false
    // for an index outside the list.
    bool DelOrg(int DelIndex);

    enum class TИтогПереноса { НетЗаписей, Отказ, Отменено, Заменено, Добавлено };
    // "Перенести": calculates, then asks whether the composition's layers are replaced
    // ("Да"), the record added as a layer ("Нет", and any other answer than "Отменить")
    // or nothing done ("Отменить"). A record without a positive resistance of its own is
    // refused with a message before the question.
    TИтогПереноса Перенести();

    // The record the measurement table's current row shows (the first when it stands on
    // no record); -1 without records.
    int CurrentRecord() const;

private:
    TLayersB* FSloi;
    TFactTable fTabFakt;
    TFactTable fTabRez;
    std::vector<std::unique_ptr<TFactOgr>> fFactOgrList;
};
