// The layer window's report: the field texts of its data sets, the shipped template
// rendered to PDF, the missing template, and the window's print commands and pictures.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "layer_windows/layer_picture_paint.h"
#include "layer_windows/layer_report.h"
#include "layer_windows/ui/layer_window.h"
#include "platform/report/report_document.h"
#include "platform/report/report_template.h"
#include "report/report_files.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// A composition and result as a calculation leaves them, with user texts that look like
// mark-up.
void FillComposition(TLayersB& l, TLayrsResult& r)
{
    // Inputs and results are both set by hand and no calculation runs, so the figures need not
    // agree with one another. Change one and only the texts expected from that field change with
    // it.
    l.ТемперВнутр = 20;
    l.ТемперНар = -26;
    l.ТемперСмежного = 5;
    l.ОтноситВлажнПомещ = 55;
    l.ОтопитПериод = 218;
    l.ТемпОтопитПериод = -3.2;
    l.ТипЗданияСтр = QStringLiteral("Жилое");
    l.SetИмяОграждения(QStringLiteral("Стена наружная"));
    TLayer* brick = l.Add(QStringLiteral("Кирпич <b>красный</b>"), 0.5f, 380);
    brick->Толщина = 380;
    brick->ТемпНаПоверОтПомещ = 18.46;
    brick->ТемпНаПоверОтУлицы = 12.3;
    // 380 mm at a conductivity of 0.5 gives 0.38 / 0.5 = 0.76. The field table expects it in the
    // brick's own row, and the wool's row expects it again as the resistance in front of that
    // layer.
    brick->ТермСопротивДо = 0.76;
    TLayer* wool = l.Add(QStringLiteral("Минвата"), 0.045f, 120);
    wool->Толщина = 120;
    wool->ТемпНаПоверОтПомещ = 12.3;
    // Kept apart from the -25.26 set on the result below: the heading's outer surface temperature
    // must print -25,10, taken from the last layer, while the results set prints -25,26.
    wool->ТемпНаПоверОтУлицы = -25.1;
    // Set on the wool alone, so the sheet can show both outcomes: an empty text in the brick's row
    // and the word in the wool's.
    wool->Утиплитель = true;
    r.ТермСопротТребСанГиг = 1.9;
    // Larger than the 1.9 above, so the report's governing requirement must come out as 3,08.
    r.ТермСопротТребЭнергоЭф = 3.08;
    r.ФактТермичСопрСтены = 3.5;
    // Degree-days that fit the conditions above: (20 + 3.2) × 218 = 5057.6, rounded to 5058.
    r.ГСОП = 5058;
    r.ТемпТочкиРосы = 10.7;
    r.КоэфN = 1;
    // The third decimal is there to be rounded away: 15.123 must print as 15,12, just as 3.7879
    // below must print as 3,79.
    r.ФактТеплПоток = 15.123;
    r.ТемпНарПовОгр = -25.26;
    r.РасчСопрПаропр = 3.7879;
    r.КолВоздуха = 18;
    l.МаксСкорВетр = 3.8;
    l.CредТемпИюль = 18.4;
    // Deliberately not zero: the report must leave this field without a value even when the
    // composition carries one.
    l.МаксСуммСолнРад = 743;
}

// The values go in by position. The angle brackets and the ampersand would be damaged if the
// report took them for mark-up, and the date comes back in the report as 06.05.2024.
TLayerReportInfo Info()
{
    return {QStringLiteral("ООО <Тепло>"), QStringLiteral("/проекты/Дом.zorvan"), {}, QDate(2024, 5, 6),
        QStringLiteral("Стена & угол")};
}

// What a field shows: mark-up as it is, other values as the report writes them.
QString FieldText(const ReportSource& aSource, const QString& aSet, const QString& aField)
{
    const std::optional<QVariant> value = aSource.FieldValue(aSet, aField);
    if (!value)
        return QStringLiteral("<none>");
    // Mark-up has to be unwrapped before the general conversion, so that the expected texts can
    // include the tags and the padding inside them.
    if (value->metaType() == QMetaType::fromType<ReportMarkup>())
        return value->value<ReportMarkup>().html;
    return ReportValueText(*value);
}

// Fills the data sets without any template, so a wrong text here points at the field values and
// not at the rendering.
TEST(LayerReport, FieldTexts)
{
    TLayersB layers;
    TLayrsResult result;
    FillComposition(layers, result);
    ReportSource source;
    FillLayerReport(layers, result, Info(), {}, source);
    // Fields are read from the current row, so each set has to stand on its first one before the
    // table is checked.
    for (IReportDataSet* set : source.DataSets())
        set->First();
    struct Case {
        const char* set;
        const char* field;
        const char* text;
    };
    // Numbers inside the bold tags are padded on the left to eight characters: 55 gets six spaces
    // and -25,10 gets two. Changing the width breaks most of these rows at once.
    const Case cases[] = {
        {"frxСлои", "Организация", "ООО <Тепло>"},
        {"frxСлои", "Объект", "/проекты/Дом.zorvan"},
        {"frxСлои", "ВерсияПрограммы", "06.05.2024"},
        {"frxСлои", "ТипЗданияСтр", "Жилое"},
        {"frxСлои", "ОгрДляКоэфNСтр", "Стена & угол (тип: Стена наружная)"},
        {"frxСлои", "ОтноситВлажнПомещ", "<B>      55</B> %"},
        {"frxСлои", "АлфаВнутр", "8,7"},
        {"frxСлои", "АлфаНар", "23"},
        {"frxСлои", "ТемперВнутр", "<B>      20</B> °С"},
        {"frxСлои", "ТемперНар", "<B>     -26</B> °С"},
        // The conditions as the window shows them ("0.#"), the boundaries as its grid.
        {"frxСлои", "ТемперСмежного", "<B>       5</B> °С"},
        {"frxСлои", "ТемпНаПоверНаруж", "<B>  -25,10</B> °С"},
        {"frxСлои", "ТемпОтопитПериод", "<B>    -3,2</B> °С"},
        {"frxСлои", "ТемпНаПоверОтПомещ", "<B>   18,46</B>"},
        {"frxСлои", "ОтопитПериод", "<B>     218</B> сут/год"},
        {"frxСлои", "ЕстьСмежноеПомещ", "Нет"},
        {"frxСлои", "ТипПомещДляВлажн", "<none>"},
        {"frxСлои", "Рисунок", "<none>"},
        // The site's winds and July temperature as the composition carries them; the
        // values no result uses are left empty rather than printed as the site's.
        {"frxСлои", "МаксСкорВетр", "3,8"},
        {"frxСлои", "CредТемпИюль", "18,4"},
        {"frxСлои", "МаксСуммСолнРад", "<none>"},
        {"frxСлои", "СредЗначСуммСолнРад", "<none>"},
        {"frxСлои", "МаксАмплТемпНарВоз", "<none>"},
        {"frxСлои", "КоэфПоглМатНарПов", "<none>"},
        {"frxСлоиРез", "ТермСопротТребМакс", "<B>    3,08</B>(м<sup>2</sup>°С)/Вт"},
        {"frxСлоиРез", "ТермСопротТребСанГиг", "<B>    1,90</B>(м<sup>2</sup>°С)/Вт"},
        {"frxСлоиРез", "ФактТермичСопрСтены", "<B>    3,50</B>(м<sup>2</sup>°С)/Вт"},
        {"frxСлоиРез", "ГСОП", "<B>    5058</B> °С*сут/год"},
        // The same digits as the window's labels.
        {"frxСлоиРез", "ТемпТочкиРосы", "<B>   10,70</B> °С"},
        {"frxСлоиРез", "КоэфN", "<B>    1,00</B>"},
        {"frxСлоиРез", "ТемпНарПовОгр", "<B>  -25,26</B> °С"},
        {"frxСлоиРез", "РасчСопрПаропр", "<B>    3,79</B>"},
        {"frxСлоиРез", "КолВоздуха", "<B>    18,0</B>"},
        // Not worked out (no height or wind) or never computed: empty, never a 0,0.
        {"frxСлоиРез", "ТребСопрВоздПрон", "<none>"},
        {"frxСлоиРез", "ТребСопрПаропр", "<none>"},
        {"frxСлоиРез", "НормАмплКолеб", "<none>"},
        {"frxСлоиРез", "РасчётАмплКолеб", "<none>"},
        {"frxСлоиРез", "ФактТеплПоток", "<B>   15,12</B>"},
        {"frxСлоиЛист", "N", "1"},
        {"frxСлоиЛист", "Наименование", "Кирпич <b>красный</b>"},
        {"frxСлоиЛист", "Толщина", "<B>     380</B>"},
        {"frxСлоиЛист", "Теплопроводность", "<B>    0,50</B>"},
        {"frxСлоиЛист", "ТермСопротивПеред", "<B>    0,00</B>"},
        {"frxСлоиЛист", "ТемпНаПоверОтУлицы", "<B>   12,30</B>"},
        {"frxСлоиЛист", "ТермСопротивДо", "<B>    0,76</B>"},
        {"frxСлоиЛист", "Утеплитель", ""},
    };
    // EXPECT rather than ASSERT, so one run lists all the fields that differ.
    for (const Case& c : cases)
        EXPECT_EQ(FieldText(source, c.set, c.field), QString::fromUtf8(c.text)) << c.set << "." << c.field;
    // One row per layer.
    IReportDataSet* sheet = source.DataSet("frxСлоиЛист");
    // Moves the set that the source itself reads from, so the same FieldText calls now answer for
    // the wool.
    sheet->Next();
    EXPECT_EQ(FieldText(source, "frxСлоиЛист", "N"), "2");
    EXPECT_EQ(FieldText(source, "frxСлоиЛист", "Утеплитель"), "утеплитель");
    // λ with the digits the material has; "R до слоя" the sum of the layers before it.
    EXPECT_EQ(FieldText(source, "frxСлоиЛист", "Теплопроводность"), "<B>   0,045</B>");
    EXPECT_EQ(FieldText(source, "frxСлоиЛист", "ТермСопротивПеред"), "<B>    0,76</B>");
    // Two layers give exactly two rows; a second step has to reach the end.
    sheet->Next();
    EXPECT_TRUE(sheet->Eof());
}

// Googletest does not allow TEST and TEST_F under one suite name, so the tests that need the
// temporary folder and the recorded messages get a suite of their own.
class LayerReportFiles : public test::IsolatedEnvironment { };

TEST_F(LayerReportFiles, TheShippedTemplateRendersToPdf)
{
    TLayersB layers;
    TLayrsResult result;
    FillComposition(layers, result);
    const QImage picture = MakeLayerDrawingImage(
        &layers, QSize(kLayerReportPictureWidth, kLayerReportPictureHeight), Qt::white, LayerPictureFont(), 2);
    PreparedReport prepared = PrepareLayerReport(layers, result, Info(), picture, {ZORVAN_SOURCE_BASE_DIR});
    // ASSERT, because the document is dereferenced from here on.
    ASSERT_EQ(prepared.outcome, ReportOutcome::Ready);
    // The picture is in the document at the template's size.
    const QString html = prepared.document->toHtml();
    // A data URI means the image travels inside the document and needs no file beside it.
    EXPECT_TRUE(html.contains("data:image/png;base64,"));
    EXPECT_FALSE(html.contains("<b>красный</b>")) << "a user's text never becomes mark-up";

    const QString pdf = tempRoot.path() + "/Стена.pdf";
    ExportReportPdf(*prepared.document, pdf);
    QString error;
    const std::optional<QString> text = test::PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    // The brick's name must be legible with its tags. Had they been taken as mark-up, the page
    // would read "Кирпич красный" and the search would fail.
    for (const char* expected : {"Теплотехнический расчет конструкции", "ООО <Тепло>", "/проекты/Дом.zorvan",
             "Стена & угол (тип: Стена наружная)", "Кирпич <b>красный</b>", "Минвата", "380", "0,045", "3,08", "5058",
             "сут/год", "Падение температуры"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(expected))) << expected << "\n" << text->toStdString();
}

// The heading names the construction and its kind; a free calculation has no
// construction and names the kind alone rather than an empty name before "(тип: …)".
TEST(LayerReport, HeadingNamesTheEnclosure)
{
    TLayersB layers;
    layers.SetИмяОграждения(QStringLiteral("Стена наружная"));
    // A name of spaces alone counts as no name, the same as an empty one.
    const struct {
        const char* nameWall;
        const char* heading;
    } cases[] = {
        {"Стена 1", "Стена 1 (тип: Стена наружная)"},
        {"", "Стена наружная"},
        {"  ", "Стена наружная"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayerEnclosureTitle(QString::fromUtf8(c.nameWall), layers), QString::fromUtf8(c.heading))
            << c.nameWall;
        // Result and source are new for each case, so no heading from the case before can satisfy
        // the check.
        TLayrsResult result;
        ReportSource source;
        TLayerReportInfo info = Info();
        info.nameWall = QString::fromUtf8(c.nameWall);
        FillLayerReport(layers, result, info, {}, source);
        source.DataSet("frxСлои")->First();
        EXPECT_EQ(FieldText(source, "frxСлои", "ОгрДляКоэфNСтр"), QString::fromUtf8(c.heading));
    }
}

TEST_F(LayerReportFiles, AMissingTemplateIsReported)
{
    TLayersB layers;
    TLayrsResult result;
    FillComposition(layers, result);
    // The temporary folder is the only place searched and holds no template.
    EXPECT_EQ(
        PrepareLayerReport(layers, result, Info(), {}, {tempRoot.path()}).outcome, ReportOutcome::TemplateNotFound);
    EXPECT_EQ(LayerReportMissingMessage("/opt/zorvan/Base/"),
        "Ошибка загрузки файла - /opt/zorvan/Base/Теплотехнический расчет конструкции.html Шаблон не доступен.");
    // Has to be in place before the window prints, since the message expected at the end names
    // this folder. The folder comes back with a closing slash, which the message relies on when it
    // appends the file name.
    SetFolderOverride(FolderKind::InstalledData, tempRoot.path() + "/installed");
    EXPECT_EQ(LayerReportInstalledFolder(), tempRoot.path() + "/installed/");

    // The window: the message, and no preview.
    TFullKlimData klimat;
    TSlForm form(&klimat);
    form.Layers().Add(QStringLiteral("Кирпич"), 0.81f, 380);
    form.LoadIshData();
    int previews = 0;
    // Stands in for the preview dialog and counts how often a report gets that far.
    form.OnReportPreview = [&previews](std::unique_ptr<ReportDocument>, const QImage&) { ++previews; };
    form.Command("actPrint")->trigger();
    EXPECT_EQ(previews, 0);
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_EQ(ui->messages.back().text, LayerReportMissingMessage(tempRoot.path() + "/installed/"));
}

TEST_F(LayerReportFiles, TheWindowShowsBothPicturesAndPrintsTheChosenOne)
{
    SetFolderOverride(FolderKind::InstalledData, ZORVAN_SOURCE_BASE_DIR);
    TFullKlimData klimat;
    klimat.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = -25;
    klimat.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 = 205;
    klimat.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8 = -2.2f;
    TSlForm form(&klimat);
    form.NameWall = QStringLiteral("Стена наружная кирпичная");
    form.Shifr = QStringLiteral("/проекты/Дом.zorvan");
    form.Layers().Add(QStringLiteral("Кирпич"), 0.81f, 380);
    form.Layers().Add(QStringLiteral("Минвата"), 0.045f, 120);
    form.LoadIshData();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The drawing at its tab's size, remade after a calculation.
    TLayerPictureView* drawing = form.DrawingView();
    EXPECT_EQ(drawing->Picture().size(), drawing->size());
    // The old picture is kept for comparison; the thickness then goes from 120 to 240 mm, so the
    // redrawn section cannot look the same.
    const QImage before = drawing->Picture();
    form.Layers().Items(1)->Толщина = 240;
    form.Command("actCalc")->trigger();
    EXPECT_NE(drawing->Picture(), before);
    EXPECT_EQ(form.ChartView()->Picture().size(), form.ChartView()->size());

    // Holds the text instead of the document, because the hook owns the document and destroys it
    // on return.
    struct Printed {
        QString text;
        QImage picture;
    };
    std::vector<Printed> printed;
    form.OnReportPreview = [&printed](std::unique_ptr<ReportDocument> aDocument, const QImage& aPicture) {
        printed.push_back({aDocument->toPlainText(), aPicture});
    };
    const QSize size(kLayerReportPictureWidth, kLayerReportPictureHeight);
    // Both expected pictures are made after the calculation, at the report's size and in the
    // window's font; otherwise they would not match the printed ones pixel for pixel.
    const QImage chart = MakeLayerChartImage(ПостроитьГрафик(form.Layers()), size, LayerPictureFont(form.font()), 2);
    const QImage cut = MakeLayerDrawingImage(&form.Layers(), size, Qt::white, LayerPictureFont(form.font()), 2);
    // If the two were equal, the checks below could not tell which one was printed.
    ASSERT_NE(chart, cut);

    // The menu: the "(схематично)" entry prints the chart, the other one and "Печать" the
    // drawing; the entry used last becomes the menu's default.
    QAction* schematic = form.Command("actPrint_Draw");
    QAction* layers = form.Command("actPrint_Chart");
    ASSERT_TRUE(schematic && layers);
    EXPECT_TRUE(schematic->text().endsWith("(схематично)"));
    EXPECT_TRUE(form.PrintMenu()->actions().contains(schematic));
    EXPECT_TRUE(form.PrintMenu()->actions().contains(layers));
    // The chart comes first and last, so the choice is seen to switch to the drawing and back
    // again. Plain printing follows the drawing entry and must leave that entry as the default.
    const struct {
        QAction* command;
        bool chart;
    } presses[] = {{schematic, true}, {layers, false}, {form.Command("actPrint"), false}, {schematic, true}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.command->text().toStdString());
        printed.clear();
        press.command->trigger();
        // One press, one preview; it also guards the access to the first element below.
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(form.ПечататьГрафик(), press.chart);
        EXPECT_EQ(printed[0].picture, press.chart ? chart : cut);
        EXPECT_EQ(form.PrintMenu()->defaultAction(), press.chart ? schematic : layers);
        EXPECT_TRUE(printed[0].text.contains("Минвата"));
        EXPECT_TRUE(printed[0].text.contains("/проекты/Дом.zorvan"));
    }
}

} // namespace
