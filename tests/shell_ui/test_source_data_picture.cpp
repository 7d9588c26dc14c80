// The logo of the source-data report edited in the preview: a double click on it opens
// the picture editor; a picture loaded from a file replaces the logo at its size on OK
// (the exported PDF holds the new picture's pixels), Cancel leaves the report as it was.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "platform/report/report_object_edit.h"
#include "platform/report/report_template.h"
#include "platform/ui/report_object_editors.h"
#include "platform/ui/report_preview.h"
#include "shell/source_data_report.h"
#include "shell_ui/modal.h"
#include "support/building_fixture.h"
#include "support/preview_driver.h"
#include "support/scripted_dialogs.h"
#include "support/temp_env.h"

namespace zorvan::test {
namespace {

class SourceDataPicture : public IsolatedEnvironment { };

// The first picture the template marks, and its position.
int FirstPicture(QTextDocument& document)
{
    const QString text = document.toPlainText();
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == QChar::ObjectReplacementCharacter && ReportPictureAt(document, i))
            return i;
    return -1;
}

TEST_F(SourceDataPicture, TheLogoIsReplacedOnOkAndKeptOnCancel)
{
    BuildingFixture house;
    house.PrepareForCalculation();
    PreparedReport report = PrepareSourceDataReport(*house.project, {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)});
    ASSERT_EQ(report.outcome, ReportOutcome::Ready);
    // A small picture of four colours, not square like the logo's box.
    QImage picture(24, 24, QImage::Format_RGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            picture.setPixelColor(x, y, x < 12 ? (y < 12 ? Qt::red : Qt::blue) : (y < 12 ? Qt::green : Qt::yellow));
    const QString png = tempRoot.path() + "/Логотип фирмы.png";
    ASSERT_TRUE(picture.save(png, "PNG"));

    ScriptedFileDialogs dialogs;
    ReportPreviewDialog preview(std::move(report.document), dialogs);
    preview.resize(900, 1000);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QTextDocument& document = preview.Logic().Document();
    const int logo = FirstPicture(document);
    ASSERT_GE(logo, 0) << "the template marks its logo";
    const QString before = document.toHtml();
    const QSizeF size = ReportPictureAt(document, logo)->size;

    const auto exportPdf = [&](const QString& name) {
        const QString pdf = tempRoot.path() + "/" + name;
        dialogs.saveAnswers = {pdf};
        EXPECT_TRUE(preview.Logic().Export(ReportExportFormat::Pdf));
        QString error;
        const auto images = PdfImages(pdf, &error);
        EXPECT_TRUE(images) << error.toStdString();
        return std::make_pair(pdf, images.value_or(std::vector<PdfImage> {}));
    };
    const auto [oldPdf, oldImages] = exportPdf("old.pdf");
    ASSERT_LE(oldImages.size(), 1u) << "at most the empty logo";
    // The size on paper of the logo's box: the report is laid out at the screen's
    // resolution.
    const double dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());

    // Cancel: a picture loaded in the editor goes nowhere.
    dialogs.openAnswers = {png};
    bool opened = false;
    OnModal<ReportPictureEditor>([&](ReportPictureEditor* editor) {
        opened = true;
        EXPECT_EQ(editor->windowTitle(), "Рисунок");
        editor->LoadButton()->click();
        EXPECT_EQ(editor->Logic().Picture().size(), QSize(24, 24));
        editor->CancelButton()->click();
    });
    QTest::mouseDClick(preview.PageView()->viewport(), Qt::LeftButton, {}, PreviewPointOf(preview, logo));
    EXPECT_TRUE(opened);
    EXPECT_EQ(document.toHtml(), before);
    EXPECT_FALSE(preview.Logic().Modified());
    // The dialog offered the pictures the toolkit reads, in the project's folder.
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].folder, ReportPreviewLogic::PictureFolder());
    EXPECT_TRUE(dialogs.openRequests[0].filter.startsWith("Рисунки|"));
    EXPECT_TRUE(dialogs.openRequests[0].filter.contains("*.png;"));

    // OK: the report holds the new picture at the old size.
    dialogs.openAnswers = {png};
    opened = false;
    OnModal<ReportPictureEditor>([&](ReportPictureEditor* editor) {
        opened = true;
        editor->LoadButton()->click();
        editor->OkButton()->click();
    });
    QTest::mouseDClick(preview.PageView()->viewport(), Qt::LeftButton, {}, PreviewPointOf(preview, logo));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(preview.Logic().Modified());
    EXPECT_TRUE(document.isModified());
    const auto now = ReportPictureAt(document, logo);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->size, size);
    EXPECT_EQ(now->image.pixelColor(3, 3), QColor(Qt::red));

    const auto [newPdf, newImages] = exportPdf("new.pdf");
    ASSERT_EQ(newImages.size(), 1u);
    EXPECT_EQ(newImages[0].width, 24);
    EXPECT_EQ(newImages[0].height, 24);
    EXPECT_NEAR(newImages[0].WidthInch(), size.width() / dpi, 0.02) << "the size it prints at";
    EXPECT_NEAR(newImages[0].HeightInch(), size.height() / dpi, 0.02);
    for (const PdfImage& old : oldImages) {
        EXPECT_NEAR(newImages[0].WidthInch(), old.WidthInch(), 0.02);
        EXPECT_NEAR(newImages[0].HeightInch(), old.HeightInch(), 0.02);
    }
    const QStringList files = PdfImageFiles(newPdf, tempRoot.path() + "/extracted");
    ASSERT_FALSE(files.isEmpty());
    const QImage printed(files.front());
    ASSERT_EQ(printed.size(), QSize(24, 24));
    // The writer may store it as JPEG: the colours within a few steps.
    for (const QPoint at : {QPoint(3, 3), QPoint(20, 3), QPoint(3, 20), QPoint(20, 20)}) {
        const QColor got = printed.pixelColor(at);
        const QColor want = picture.pixelColor(at);
        EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                + std::abs(got.blue() - want.blue()),
            24)
            << at.x() << "," << at.y() << " " << got.name().toStdString();
    }

    // The page shows it too.
    QCoreApplication::processEvents();
    const QImage view = preview.PageView()->viewport()->grab().toImage();
    int red = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) {
            const QColor c = view.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(red, 10);
}

} // namespace
} // namespace zorvan::test
