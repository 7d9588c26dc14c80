// A prepared report (*.zrp) is a file a user is handed and opens: the reader must take
// any bytes without crashing, refuse what it cannot use with its own Russian message,
// and what it accepts must lay out on pages within kLayoutSeconds and be written back
// as the same file. An input that does not begin as a prepared report is read as the
// inflated body of one, so that the fuzzer reaches the structure behind the zlib stream.
#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageLayout>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/report/report_file.h"
#include "platform/zlib_stream.h"

namespace {

constexpr qint64 kLayoutSeconds = 10;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!bytes.startsWith("ZORVANRP"))
        bytes = QByteArray("ZORVANRP\x01\x00\x00\x00", 12) + zorvan::ZlibCompress(bytes);
    zorvan::PreparedReportContent content;
    try {
        content = zorvan::ReadPreparedReport(bytes);
    } catch (const zorvan::PreparedReportError& error) {
        if (error.message().isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    const auto pages
        = zorvan::LayOutReportPages(*content.document, content.pageLayout.paintRect(QPageLayout::Inch).size());
    if (timer.elapsed() > kLayoutSeconds * 1000) {
        std::fprintf(stderr, "a prepared report took %lld ms to lay out\n", static_cast<long long>(timer.elapsed()));
        std::abort();
    }
    // What was read is written back as a file that reads to the same file.
    const QByteArray written = zorvan::WritePreparedReport(*content.document, content.pageLayout);
    try {
        const zorvan::PreparedReportContent again = zorvan::ReadPreparedReport(written);
        if (zorvan::WritePreparedReport(*again.document, again.pageLayout) != written)
            std::abort();
    } catch (const zorvan::PreparedReportError&) {
        std::abort();
    }
    return 0;
}
