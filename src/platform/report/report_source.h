#pragma once
// What the program hands a report: named variables and named data sets.
//
// A template (see report_template.h) names a variable as "[Title]" and a field of a
// data set as "[UDSRoom.Nomer]"; a band of the template repeats once per row of a
// data set. The report layer knows nothing of the building model: the caller wraps
// its own objects in IReportDataSet and fills a ReportSource before each report.
//
// How the renderer walks the data sets:
//  - Before rendering, it calls First() on every data set of the source, in the order
//    they were added (parents before their children), so a data set that never gets a
//    band (a one-row information set) stands on its first row.
//  - A band over a data set calls First(), then renders its content and calls Next()
//    until Eof(). A band nested in another band starts again (First()) for every row of
//    the outer band.
//  - A field reads the current row of its data set, whether or not the field lies inside
//    that data set's band; at the end (Eof()) every field of the set is empty.
//  - Data sets may be nested (floors -> rooms of the current floor -> enclosures of the
//    current room): a child's First() starts from its parent's current row, and a child
//    whose parent is at its end is at its end too. The renderer never moves a parent
//    while a child's band is open, so the child may read its parent's position when
//    First() is called.
//
// All calls come from the thread that renders the report (the main thread in the
// program); implementations need no locking.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace zorvan {

// A value that is ready mark-up of the data set's own ("<B>  20,0</B> °С",
// "м<sup>2</sup>"): the report inserts it unescaped and a pattern does not apply, so
// whoever builds it escapes every user text inside it (zorvan::HtmlEscape). A total
// counts it as 0.
struct ReportMarkup {
    QString html;
};

// One data set: rows walked first/next/end, values read by field name.
class IReportDataSet {
public:
    virtual ~IReportDataSet() = default;

    // The name templates use ("UDSFloor"). Names of data sets compare exactly.
    virtual QString Name() const = 0;

    // The fields this data set declares, in its own spelling ("Nomer", "Pomesh").
    // The source matches a field named in a template against this list by the rule
    // given when the data set was added (exactly or without regard to case) and then
    // calls Value() with the declared spelling, so Value() may compare exactly.
    // A field the template names that is not declared here is empty in the report.
    virtual QStringList Fields() const = 0;

    // To the first row (for a child: the first row under its parent's current row).
    virtual void First() = 0;
    // To the next row; at the end it stays at the end.
    virtual void Next() = 0;
    // True when there is no current row: past the last row, or no rows at all.
    virtual bool Eof() const = 0;

    // The value of `field` (a name from Fields(), spelt as there) in the current row.
    // std::nullopt: no value (a declared field that has none, or an unknown name); the
    // report shows it as an empty text. How a value shows:
    //  - QString: as text, HTML-escaped (a room named "<b>" shows "<b>", never bold);
    //  - double/float: at most two decimals with "," ("12,5"), unless the template
    //    gives a pattern ("[UDSRoom.Temp:0.#]");
    //  - integers: as a whole number; bool: "Да"/"Нет";
    //  - QDate / QDateTime: "dd.MM.yyyy" / "dd.MM.yyyy hh:mm";
    //  - an invalid (null) QVariant: empty;
    //  - ReportMarkup: its mark-up as it is (the data set escaped any user text in it).
    // Only called when Eof() is false.
    virtual std::optional<QVariant> Value(const QString& field) const = 0;

    // A data set whose names follow a rule of their own (some compared without regard
    // to case, the rest exactly) answers here with the declared spelling of a name the
    // template spells differently; asked only after the exact spelling and the case rule
    // given to AddDataSet found nothing. std::nullopt: no such field.
    virtual std::optional<QString> MatchField(const QString& field) const
    {
        (void)field;
        return std::nullopt;
    }
};

// How the names of variables or of one data set's fields compare.
enum class ReportNameCase {
    Exact, // "Nomer" only
    IgnoreCase, // "Nomer", "NOMER", "nomer" (Unicode case folding, Cyrillic included)
};

// The variables and data sets of one report.
class ReportSource {
public:
    // `variableCase`: how the variable names of a template ("[Title]") compare.
    explicit ReportSource(ReportNameCase variableCase = ReportNameCase::Exact);

    // Sets (or replaces) a variable. A value shows as described at IReportDataSet::Value.
    void SetVariable(const QString& name, const QVariant& value);
    // The variable's value; std::nullopt when there is no such variable.
    std::optional<QVariant> Variable(const QString& name) const;

    // Adds a data set; `fieldCase` is how the template's field names are matched to
    // its Fields(). Add parents before their children. Throws zorvan::Exception when
    // the pointer is empty or a data set of the same Name() is already there.
    void AddDataSet(std::shared_ptr<IReportDataSet> dataSet, ReportNameCase fieldCase = ReportNameCase::Exact);

    // The data set of that exact name, or nullptr.
    IReportDataSet* DataSet(const QString& name) const;
    // All data sets in the order they were added.
    std::vector<IReportDataSet*> DataSets() const;
    QStringList DataSetNames() const;

    // The declared spelling of `field` in the data set `dataSet` by that set's case
    // rule; std::nullopt when the set or the field is unknown.
    std::optional<QString> ResolveField(const QString& dataSet, const QString& field) const;
    // The field's value in the set's current row: std::nullopt when the set or the
    // field is unknown, the set is at its end, or the set gives no value.
    std::optional<QVariant> FieldValue(const QString& dataSet, const QString& field) const;

private:
    struct Entry {
        std::shared_ptr<IReportDataSet> dataSet;
        ReportNameCase fieldCase;
    };
    struct Var {
        QString name;
        QVariant value;
    };
    const Entry* Find(const QString& name) const;

    ReportNameCase m_variableCase;
    std::vector<Var> m_variables;
    std::vector<Entry> m_dataSets;
};

// A ready-made data set over fixed rows, for data that is known in full beforehand
// (an information set of one row, such as the program and climate values, or tests).
// Not nested: First() always goes to the first row.
class ReportTableDataSet : public IReportDataSet {
public:
    ReportTableDataSet(QString name, QStringList fields);

    // Appends a row; values in the order of `fields` (missing trailing values: no value;
    // an invalid QVariant also counts as no value).
    void AddRow(const QVariantList& values);
    int RowCount() const { return static_cast<int>(m_rows.size()); }

    QString Name() const override { return m_name; }
    QStringList Fields() const override { return m_fields; }
    void First() override { m_row = 0; }
    void Next() override;
    bool Eof() const override { return m_row >= RowCount(); }
    std::optional<QVariant> Value(const QString& field) const override;

private:
    QString m_name;
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    int m_row = 0;
};

} // namespace zorvan

Q_DECLARE_METATYPE(zorvan::ReportMarkup)
