// Report templates come from the user's base folder first: whatever a template expands
// to is laid out on pages, and the layout must neither crash nor run away. Each input is
// parsed and expanded as fuzz_report_template does, then laid out as a report; a layout
// that takes longer than kLayoutSeconds is a finding (an abort), so that a nesting the
// report layer lets through and that costs time is caught, not only one that crashes.
#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSizeF>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/report/report_document.h"
#include "platform/report/report_source.h"
#include "platform/report/report_template.h"

namespace {

constexpr qint64 kLayoutSeconds = 10;

std::shared_ptr<zorvan::ReportTableDataSet> Table(const char* name, const QStringList& fields, int rows)
{
    auto set = std::make_shared<zorvan::ReportTableDataSet>(name, fields);
    for (int r = 0; r < rows; ++r)
        set->AddRow({QString("<b>%1&'\"\n</b>").arg(r), r + 0.125, r, QVariant()});
    return set;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Laid out without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::optional<QString> html;
    try {
        const zorvan::ReportTemplate parsed = zorvan::ReportTemplate::FromBytes(bytes);
        zorvan::ReportSource source(zorvan::ReportNameCase::IgnoreCase);
        source.SetVariable("Title", "<Заголовок>");
        const QStringList fields {"Nomer", "Num", "Count", "Empty"};
        source.AddDataSet(Table("UDSFloor", fields, 2), zorvan::ReportNameCase::IgnoreCase);
        source.AddDataSet(Table("UDSRoom", fields, 3), zorvan::ReportNameCase::IgnoreCase);
        source.AddDataSet(Table("AppInfo", fields, 1), zorvan::ReportNameCase::Exact);
        html = parsed.Expand(source, [](int rows) { return rows < 10000; });
    } catch (const zorvan::ReportTemplateError&) {
        return 0;
    }
    if (!html)
        return 0;
    QElapsedTimer timer;
    timer.start();
    try {
        const std::unique_ptr<zorvan::ReportDocument> document = zorvan::MakeReportDocument(*html, {});
        // The pages of an A4 report: the layout runs here.
        document->setPageSize(QSizeF(794, 1123));
        (void)document->pageCount();
    } catch (const zorvan::ReportTemplateError& error) {
        if (error.message().isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    if (timer.elapsed() > kLayoutSeconds * 1000) {
        std::fprintf(stderr, "layout took %lld ms\n", static_cast<long long>(timer.elapsed()));
        std::abort();
    }
    return 0;
}
