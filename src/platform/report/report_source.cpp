/*
 * Keeps the variables and data sets a report reads and answers lookups by name. Both lists are
 * searched linearly in the order of adding, and a miss gives nullopt or a null pointer, not an
 * exception. A field lookup first turns the template's spelling into the declared one, then reads
 * the set's current row, so its answer depends on where First() and Next() last left that set.
 */
#include "platform/report/report_source.h"

#include "platform/errors.h"

namespace zorvan {

namespace {

bool SameName(const QString& a, const QString& b, ReportNameCase nameCase)
{
    if (nameCase == ReportNameCase::Exact)
        return a == b;
    return a.toCaseFolded() == b.toCaseFolded();
}

} // namespace

ReportSource::ReportSource(ReportNameCase variableCase)
    : m_variableCase(variableCase)
{
}

void ReportSource::SetVariable(const QString& name, const QVariant& value)
{
    // The first spelling stays: when case is ignored, setting "Title" and then "TITLE" leaves one
    // entry, named "Title", with the second value.
    for (auto& var : m_variables) {
        if (SameName(var.name, name, m_variableCase)) {
            var.value = value;
            return;
        }
    }
    m_variables.push_back({name, value});
}

std::optional<QVariant> ReportSource::Variable(const QString& name) const
{
    for (const auto& var : m_variables) {
        if (SameName(var.name, name, m_variableCase))
            return var.value;
    }
    return std::nullopt;
}

void ReportSource::AddDataSet(std::shared_ptr<IReportDataSet> dataSet, ReportNameCase fieldCase)
{
    if (!dataSet)
        throw Exception(QStringLiteral("Отчёту передан пустой набор данных."));
    const QString name = dataSet->Name();
    // Later lookups ask each set for Name() again, so a set must keep its name once added or this
    // check no longer holds.
    if (Find(name))
        throw Exception(QStringLiteral("Набор данных \"%1\" уже есть в отчёте.").arg(name));
    m_dataSets.push_back({std::move(dataSet), fieldCase});
}

const ReportSource::Entry* ReportSource::Find(const QString& name) const
{
    for (const auto& entry : m_dataSets) {
        if (entry.dataSet->Name() == name)
            return &entry;
    }
    return nullptr;
}

IReportDataSet* ReportSource::DataSet(const QString& name) const
{
    const Entry* entry = Find(name);
    return entry ? entry->dataSet.get() : nullptr;
}

// The pointers are borrowed: the source shares ownership of the sets, so they must not be deleted.
std::vector<IReportDataSet*> ReportSource::DataSets() const
{
    std::vector<IReportDataSet*> result;
    result.reserve(m_dataSets.size());
    for (const auto& entry : m_dataSets)
        result.push_back(entry.dataSet.get());
    return result;
}

QStringList ReportSource::DataSetNames() const
{
    QStringList names;
    for (const auto& entry : m_dataSets)
        names.push_back(entry.dataSet->Name());
    return names;
}

std::optional<QString> ReportSource::ResolveField(const QString& dataSet, const QString& field) const
{
    const Entry* entry = Find(dataSet);
    if (!entry)
        return std::nullopt;
    const QStringList fields = entry->dataSet->Fields();
    // An exact spelling wins, so a set that declares names differing only in case
    // still reaches each of them.
    if (fields.contains(field))
        return field;
    if (entry->fieldCase == ReportNameCase::IgnoreCase) {
        // The first match in the order of Fields() wins: with "Temp" and "TEMP" declared, "temp"
        // gives "Temp".
        for (const QString& declared : fields) {
            if (SameName(declared, field, ReportNameCase::IgnoreCase))
                return declared;
        }
    }
    return entry->dataSet->MatchField(field);
}

std::optional<QVariant> ReportSource::FieldValue(const QString& dataSet, const QString& field) const
{
    const auto declared = ResolveField(dataSet, field);
    if (!declared)
        return std::nullopt;
    // Not null here: ResolveField gives a name only for a set it found.
    IReportDataSet* set = DataSet(dataSet);
    if (set->Eof())
        return std::nullopt;
    return set->Value(*declared);
}

ReportTableDataSet::ReportTableDataSet(QString name, QStringList fields)
    : m_name(std::move(name))
    , m_fields(std::move(fields))
{
}

void ReportTableDataSet::AddRow(const QVariantList& values)
{
    m_rows.push_back(values);
}

void ReportTableDataSet::Next()
{
    // Stops at RowCount(): with two rows the index goes 0, 1, 2 and stays at 2. A row added after
    // that becomes the current one.
    if (m_row < RowCount())
        ++m_row;
}

std::optional<QVariant> ReportTableDataSet::Value(const QString& field) const
{
    if (Eof())
        return std::nullopt;
    const qsizetype index = m_fields.indexOf(field);
    const QVariantList& row = m_rows[static_cast<std::size_t>(m_row)];
    // A row may be shorter than the field list: with three fields and two values, the third field
    // has index 2, not below size 2, so it has no value.
    if (index < 0 || index >= row.size() || !row[index].isValid())
        return std::nullopt;
    return row[index];
}

} // namespace zorvan
