// Report templates are files in the base folders that users copy and edit: the reader
// must take any bytes without crashing, refuse what it cannot use with its own error,
// and expand whatever it accepted over a source without running away.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/report/report_source.h"
#include "platform/report/report_template.h"

namespace {

std::shared_ptr<zorvan::ReportTableDataSet> Table(const char* name, const QStringList& fields, int rows)
{
    auto set = std::make_shared<zorvan::ReportTableDataSet>(name, fields);
    for (int r = 0; r < rows; ++r)
        set->AddRow({QString("<b>%1&'\"\n</b>").arg(r), r + 0.125, r, QVariant()});
    return set;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    zorvan::ReportTemplate parsed;
    try {
        parsed = zorvan::ReportTemplate::FromBytes(bytes);
    } catch (const zorvan::ReportTemplateError& error) {
        if (error.message().isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }

    zorvan::ReportSource source(zorvan::ReportNameCase::IgnoreCase);
    source.SetVariable("Title", "<Заголовок>");
    const QStringList fields {"Nomer", "Num", "Count", "Empty"};
    source.AddDataSet(Table("UDSFloor", fields, 2), zorvan::ReportNameCase::IgnoreCase);
    source.AddDataSet(Table("UDSRoom", fields, 3), zorvan::ReportNameCase::IgnoreCase);
    source.AddDataSet(Table("UDSOgr", fields, 2), zorvan::ReportNameCase::IgnoreCase);
    source.AddDataSet(Table("AppInfo", fields, 1), zorvan::ReportNameCase::Exact);
    try {
        // Four sets of at most three rows nest to a bounded size; the cap on rows only
        // guards the fuzzer's time.
        parsed.Expand(source, [](int rows) { return rows < 100000; });
    } catch (const zorvan::ReportTemplateError& error) {
        if (error.message().isEmpty())
            std::abort();
    }
    return 0;
}
