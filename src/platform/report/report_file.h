#pragma once
// The prepared-report file ("*.zrp"): a report as the preview shows it, with every edit
// made there and its page setup, kept to be opened, edited, printed and exported again
// without the project it was made from.
//
// The file is our own: a header naming the format and its version, then one zlib stream
// of the report's structure (paragraphs, tables with their merged cells, lists, frames)
// and of every format it uses, property by property with its type, the report's own
// marks included; the pictures go in as PNG. Nothing in it names a file or an address:
// an opened report loads nothing from outside. A file that is damaged, foreign or larger
// than the bounds below is refused with a Russian message before a report is shown.

#include <QByteArray>
#include <QByteArrayView>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

#include "platform/errors.h"
#include "platform/report/report_document.h"

namespace zorvan {

// A file that is not a prepared report, is damaged, or exceeds the bounds.
class PreparedReportError : public Exception {
public:
    using Exception::Exception;
};

// Bounds of a file and of what it may hold: far beyond the largest report the program
// makes (the details report of 30,000 rooms), far below what would exhaust memory.
inline constexpr qint64 kPreparedReportMaxFileBytes = qint64(128) * 1024 * 1024;
inline constexpr qint64 kPreparedReportMaxBodyBytes = qint64(512) * 1024 * 1024;
inline constexpr int kPreparedReportMaxFormats = 1'000'000;
inline constexpr int kPreparedReportMaxBlocks = 10'000'000;
inline constexpr int kPreparedReportMaxCells = 10'000'000;
inline constexpr int kPreparedReportMaxColumns = 1'000;
inline constexpr int kPreparedReportMaxImages = 10'000;
inline constexpr int kPreparedReportMaxImageSide = 10'000;

struct PreparedReportContent {
    std::unique_ptr<ReportDocument> document;
    QPageLayout pageLayout;
};

// The file's bytes for the report and its page setup.
QByteArray WritePreparedReport(const ReportDocument& document, const QPageLayout& pageLayout);
// How far a reading has come, in thousandths of the report's body; told now and then
// while the report is rebuilt (seconds for the largest reports), so a window can say so.
using PreparedReportProgress = std::function<void(int permille)>;

// The report of a file's bytes. Raises PreparedReportError.
PreparedReportContent ReadPreparedReport(QByteArrayView bytes, const PreparedReportProgress& progress = {});

// Writes the file through the atomic save (the old file stays as it was when the save
// fails). Raises SaveError.
void SavePreparedReport(const ReportDocument& document, const QPageLayout& pageLayout, const QString& path);
// Reads a file the user chose. Raises PreparedReportError, naming the file.
PreparedReportContent LoadPreparedReport(const QString& path, const PreparedReportProgress& progress = {});

} // namespace zorvan
