#pragma once
// Driving a shown report preview from a test: where a character of the report shows in
// the page view, typing text the way QTest::keyClicks cannot (Cyrillic), and reading the
// images of an exported PDF back with pdfimages (poppler-utils).
#include <QDir>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/ui/report_preview.h"

namespace zorvan::test {

// Where the preview shows the character at `position` (the preview's pages must be
// shown), in its page view's viewport.
inline QPoint PreviewPointOf(ReportPreviewDialog& preview, int position)
{
    QPrinter* printer = preview.printer();
    const QPageLayout layout = printer->pageLayout();
    const auto point = preview.Logic().PagePointOf(layout.paintRect(QPageLayout::Inch).size(), position);
    EXPECT_TRUE(point);
    if (!point)
        return {};
    QGraphicsView* view = preview.PageView();
    QList<QGraphicsItem*> pages;
    for (QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder))
        if (!item->parentItem())
            pages.push_back(item);
    QGraphicsItem* page = pages.at(point->first);
    const QPointF local
        = QPointF(layout.paintRectPixels(printer->resolution()).topLeft()) + point->second * printer->resolution();
    return view->mapFromScene(page->mapToScene(local));
}

// Types `text` into `widget` key by key.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// One image of a PDF as "pdfimages -list" gives it (from poppler-utils).
struct PdfImage {
    int width = 0;
    int height = 0;
    double xPpi = 0;
    double yPpi = 0;
    // The size it prints at, in inches.
    double WidthInch() const { return xPpi > 0 ? width / xPpi : 0; }
    double HeightInch() const { return yPpi > 0 ? height / yPpi : 0; }
};

// The images of a PDF, soft masks left out; nullopt (with `error`) when it cannot be read.
inline std::optional<std::vector<PdfImage>> PdfImages(const QString& path, QString* error)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (tool.isEmpty()) {
        *error = "pdfimages is not on PATH (Debian package poppler-utils)";
        return std::nullopt;
    }
    QProcess process;
    process.start(tool, {QStringLiteral("-list"), path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = "pdfimages failed: " + QString::fromUtf8(process.readAllStandardError());
        return std::nullopt;
    }
    std::vector<PdfImage> images;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        const QStringList columns = line.simplified().split(' ');
        if (columns.size() < 14 || columns[2] != "image")
            continue;
        bool ok = false;
        columns[0].toInt(&ok);
        if (!ok)
            continue;
        images.push_back({columns[3].toInt(), columns[4].toInt(), columns[12].toDouble(), columns[13].toDouble()});
    }
    return images;
}

// The images of a PDF written out as PNG files under `prefix` (pdfimages -png), sorted.
inline QStringList PdfImageFiles(const QString& path, const QString& prefix)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdfimages")), {"-png", path, prefix});
    process.waitForFinished(60000);
    const QFileInfo info(prefix);
    QStringList files;
    for (const QString& name : QDir(info.path()).entryList({info.fileName() + "-*.png"}, QDir::Files, QDir::Name))
        files << info.path() + "/" + name;
    return files;
}

} // namespace zorvan::test
