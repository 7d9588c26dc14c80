#pragma once

// The text of a PDF file through pdftotext, for tests that read printed reports back.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace zorvan::test {

// The PDF's text with runs of blanks made one space; the reason when pdftotext is
// missing, so a comparison fails saying why.
inline QString PdfText(const QString& aPath)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QStringLiteral("pdftotext is not on PATH (Debian package poppler-utils)");
    QProcess process;
    process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), aPath, QStringLiteral("-")});
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace zorvan::test
