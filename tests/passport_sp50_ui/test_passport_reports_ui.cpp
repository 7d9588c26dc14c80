// The passport's printed forms end to end: the shipped templates rendered over the
// shared house's calculated passport and exported as PDF, and the window's commands
// that run them.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "model/passport_data.h"
#include "model/protocol.h"
#include "model/sections.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/passport_reports.h"
#include "passport_sp50/ui/passport_window.h"
#include "platform/folders.h"
#include "platform/report/report_document.h"
#include "platform/ui/report_preview.h"
#include "support/building_fixture.h"
#include "support/pdf_text.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

using zorvan::test::PdfText;

class PassportReportsUiTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        fx.project->FullKlimData()->МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = 4;
        fx.project->ВысотаДоВытяжнойШахтыМаксимальная = 7.5;
        fx.project->СекцияЗданияЛист()->Add()->Высота = 7.5;
        const auto project = fx.project->GetInterface();
        protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
        TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, project, nullptr, protocol);
        record->GetFieldValue(TValueIndex::enСредняяТемпОтопитПериода)->SetDouble(-3.1);
        record->GetFieldValue(TValueIndex::enПродолжитОтопитПериода)->SetDouble(214);
        record->GetСолнечРад()->SetНаселенныйПункт(U("Тверь"));
        ASSERT_TRUE(TZorvanEnergoCalc::CalcЭнергоПаспорт(record, project, record->GetСолнечРад(), protocol));
        ASSERT_TRUE(record->GetВсеКонстрСортПоИмени());
        // A class and a characteristic that read unmistakably in the PDF.
        record->GetFieldValue(TValueIndex::enКлассЭнергоСбер)->SetString(U("В+"));
        record->GetFieldValue(TValueIndex::enРасчетУдельХарактРасхТеплЭнергии)->SetDouble(0.287);
    }

    // The shipped templates where the program keeps its own Base.
    void InstallShippedTemplates()
    {
        const QString base = ProgramBaseFolder();
        ASSERT_TRUE(QDir().mkpath(base));
        for (const QString& name : {kEnPaspNoteReport, kEnPaspAppendixDReport, kEnPaspTitleReport}) {
            const QString file = ReportTemplateFileName(name);
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVAN_SOURCE_BASE_DIR) + u'/' + file, base + u'/' + file));
        }
    }

    test::BuildingFixture fx;
    std::shared_ptr<IДанЭнергоПаспорта> record = std::make_shared<TZorvanEnData>();
    std::shared_ptr<TZorvanMultiProtocolStrategy> protocol;
};

TEST_F(PassportReportsUiTest, TheThreeMainFormsRenderToPdf)
{
    const QStringList folders {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)};
    for (const QString& name : {kEnPaspNoteReport, kEnPaspAppendixDReport, kEnPaspTitleReport}) {
        std::unique_ptr<ReportDocument> document = RunEnPaspReport(name, record, folders, {});
        ASSERT_NE(document, nullptr) << name.toStdString();
        EXPECT_GE(document->pageCount(), 1);
        const QString pdf = tempRoot.filePath(name + U(".pdf"));
        ExportReportPdf(*document, pdf);
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(U("В+"))) << name.toStdString() << ": " << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(U("0,287"))) << name.toStdString();
        EXPECT_TRUE(text.contains(U("Тверь"))) << name.toStdString();
        // Every field of the templates is known: nothing in brackets is left over.
        EXPECT_FALSE(text.contains(U("[frxPZ."))) << name.toStdString();
    }
}

TEST_F(PassportReportsUiTest, TheWindowsCommandsRunTheirReports)
{
    InstallShippedTemplates();
    QPointer<TfrmEnPasp> window = TfrmEnPasp::ShowEnPasp(record, protocol, {});
    ASSERT_TRUE(window);
    std::vector<QString> previewed;
    window->SetReportPreview(
        [&previewed](std::unique_ptr<ReportDocument> aDocument) { previewed.push_back(aDocument->Title()); });

    // The split button's own part: appendix D.
    QToolButton* button = window->AppendixButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), U("Приложение Д СП"));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(previewed[0], U("Приложение Д СП"));

    window->Action(U("actPrint"))->trigger();
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_EQ(previewed[1], kEnPaspNoteReport);

    // The drop-down: the title page, a user's appendix that is not there, appendix 24.
    const QList<QAction*> items = window->AppendixMenu()->actions();
    ASSERT_EQ(items.size(), 24);
    EXPECT_EQ(items[0]->text(), U("Титульный лист"));
    EXPECT_EQ(items[0]->data().toInt(), 1);
    EXPECT_EQ(items[8]->text(), U("Приложение 9"));
    EXPECT_EQ(items[8]->data().toInt(), 9);
    items[0]->trigger();
    ASSERT_EQ(previewed.size(), 3u);
    EXPECT_EQ(previewed[2], U("Титульный лист"));
    EXPECT_TRUE(ui->messages.empty());
    items[8]->trigger();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.startsWith(U("Файл не доступен: ")));
    EXPECT_TRUE(ui->messages[0].text.contains(U("Приложение 9.html"))) << ui->messages[0].text.toStdString();
    items[23]->trigger();
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[1].text, kEnPaspAppendix24Message);
    EXPECT_EQ(previewed.size(), 3u);

    // Before a calculation there are no summaries: the run says so and shows nothing.
    record->SetВсеКонстрСортПоИмени(nullptr);
    window->Action(U("actPrint"))->trigger();
    ASSERT_EQ(ui->messages.size(), 3u);
    EXPECT_EQ(ui->messages[2].text, kEnPaspNoSummariesMessage);
    EXPECT_EQ(previewed.size(), 3u);
    window->close();
}

// The preview does not hold the window up: the print command returns with the preview
// open, the window's commands still run, and the preview keeps its own report.
TEST_F(PassportReportsUiTest, ThePreviewLeavesTheWindowUsable)
{
    InstallShippedTemplates();
    QPointer<TfrmEnPasp> window = TfrmEnPasp::ShowEnPasp(record, protocol, {});
    ASSERT_TRUE(window);
    window->Action(U("actPrint"))->trigger();
    QPointer<ReportPreviewDialog> note = window->findChild<ReportPreviewDialog*>();
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(note->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(note->Logic().Document().toPlainText().contains(U("Тверь")));

    // A second report while the first is open; the window's record may change meanwhile.
    window->AppendixMenu()->actions().at(0)->trigger();
    EXPECT_EQ(window->findChildren<ReportPreviewDialog*>().size(), 2);
    record->SetВсеКонстрСортПоИмени(nullptr);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->Logic().Document().toPlainText().contains(U("Тверь")));

    // Closing the window takes its previews with it.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(note.isNull());
}

} // namespace
