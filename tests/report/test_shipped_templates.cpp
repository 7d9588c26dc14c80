// The four result templates shipped in Base/ render a small building into a PDF and an
// ODT that carry the values the program feeds them.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <map>

#include "platform/report/report_document.h"
#include "platform/report/report_outline.h"
#include "platform/report/report_template.h"
#include "report/fake_source.h"
#include "report/report_files.h"

namespace zorvan::test {
namespace {

// Values as the results window gives them: texts already formatted where the program
// formats them, numbers where it hands numbers.
FakeBuilding SmallBuilding(const QString& logo)
{
    FakeBuilding b;
    b.floors = {
        {{"Num", "1"}, {"Otmetka", "0"}, {"SumF", "61,4"}, {"SumPotInf", "210,5"}, {"SumPotTrans", "2456,75"},
            {"Rem", "Над неотапливаемым подвалом"}, {"TeploPotZad", 150}, {"PoteriAdditional", 361}, {"ParB", 2001},
            {"Telopost", 120}, {"RasRas", 2030}},
        {{"Num", "2"}, {"Otmetka", "3,3"}, {"SumF", "12"}, {"SumPotInf", "0"}, {"SumPotTrans", "400"},
            {"TeploPotZad", 0}, {"PoteriAdditional", 0}, {"ParB", 400}, {"Telopost", 0}, {"RasRas", 400}},
    };
    const auto room = [](const char* nomer, const char* name, double temp, int additional, int parB, int gains,
                          int load, double area, const char* rem) {
        return QVariantMap {{"Nomer", nomer}, {"Pomesh", name}, {"Temp", temp}, {"Tip", "Жилое"}, {"TipName", "Жилое"},
            {"PoteriAdditional", additional}, {"ParB", parB}, {"Telopost", gains}, {"RasRas", load}, {"SumF", area},
            {"SumPotInf", 105.25}, {"SumPotVent", 88.5}, {"SumPotTrans", 1228.4}, {"TeploPotZad", double(additional)},
            {"Rem", rem}};
    };
    b.rooms = {
        {room("101", "Гостиная", 20, 150, 1480, 120, 1510, 40.2, "Угловое помещение"),
            room("102", "<b>Кладовая</b>", 16, 0, 520, 0, 520, 21.2, "")},
        {room("201", "Спальня", 20, 0, 400, 0, 400, 12, "")},
    };
    const auto enclosure = [](const char* name, const char* orientation, const char* a, const char* b, const char* area,
                               const char* losses) {
        return QVariantMap {{"NameA", name}, {"RazAA", a}, {"RazAB", b}, {"RasAPl", area}, {"RasAOr", orientation},
            {"RasAPopr", "1"}, {"RasAVis", "2,7"}, {"RasARo", "3,15"}, {"RasARu", "0"}, {"RasANadOr", "0,1"},
            {"RasAInfB", "52,6"}, {"RasAVis4", "1"}, {"RasApotB", losses}};
    };
    b.enclosures = {
        {{enclosure("НС Наружная стена", "С", "6,2", "3", "16,8", "512,4"),
             enclosure("ДО Окно", "С", "1,5", "1,2", "1,8", "245,9")},
            {enclosure("ПЛ Пол над подвалом", "", "4", "5,3", "21,2", "318,2")}},
        {{enclosure("НС Наружная стена", "Ю", "4", "3", "12", "400")}},
    };
    b.appInfo = {{"Logo", logo}, {"CompanyName", "ООО «Теплопроект»"}, {"EXEDate", " от 01.02.2024"},
        {"EXEVer", "zorvan 24.0.0.1"}, {"ZorvanShifr", "Дом на Садовой (г. Примерный, ул. Садовая, 5)"},
        {"ZorvanPath", "/home/user/Проекты"}, {"klmGorValue", "Примерный"}, {"klmSkorvetra", "4,9"},
        {"klmOtopper", 214}, {"klmTempOtpPer", "-3,1°С"}, {"klmTempB", "-26°С"}, {"klmTempLet", "22,5°С"},
        {"klmOtnvlazim", 84}, {"klmOtnvlalet", 55}, {"klmRem", "Данные для проверки отчёта"}, {"OtnoshPolaPoter", 37},
        {"ItogTeploPotZad", 150}, {"ItogPoteriAdditional", 361}, {"ItogParB", 2401}, {"ItogTelopost", 120},
        {"ItogRasRas", 2430}};
    return b;
}

// For a person to look at: ZORVAN_REPORT_KEEP=<folder> keeps the PDFs.
void KeepForALook(const QString& pdf, const QString& name)
{
    const QString keep = qEnvironmentVariable("ZORVAN_REPORT_KEEP");
    if (keep.isEmpty())
        return;
    QDir().mkpath(keep);
    const QString kept = QDir(keep).filePath(name + ".pdf");
    QFile::remove(kept);
    QFile::copy(pdf, kept);
}

struct ShippedCase {
    const char* id; // the test's name
    const char* report;
    QStringList expected;
};

class ShippedTemplates : public ::testing::TestWithParam<ShippedCase> { };

TEST_P(ShippedTemplates, RenderTheBuildingToPdfAndOdt)
{
    const ShippedCase& c = GetParam();
    const QString base = QStringLiteral(ZORVAN_SOURCE_BASE_DIR);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // A logo outside the base folders is left out, not read.
    const QString logo = out.filePath("logo.png");
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(logo));

    const FakeBuilding building = SmallBuilding(logo);
    FakeSource fake(building);
    const PreparedReport report
        = PrepareReport({c.report, {base}, QStringLiteral("Дом - %1").arg(c.report), "Zorvan"}, fake.source);
    ASSERT_EQ(report.outcome, ReportOutcome::Ready) << c.report;
    // Room names are text, never markup.
    EXPECT_TRUE(report.document->toPlainText().contains("<b>Кладовая</b>"));

    const QString pdf = out.filePath("report.pdf");
    ExportReportPdf(*report.document, pdf);
    QString error;
    const auto text = PdfText(pdf, &error);
    ASSERT_TRUE(text) << error.toStdString();
    for (const QString& expected : c.expected)
        EXPECT_TRUE(text->contains(expected)) << "missing \"" << expected.toStdString() << "\" in\n"
                                              << text->toStdString();
    // The header names the object, once and before the report's title; never the
    // program that printed it.
    EXPECT_FALSE(text->contains("zorvan", Qt::CaseInsensitive)) << text->toStdString();
    EXPECT_FALSE(text->contains("01.02.2024")) << text->toStdString();
    const QString object = "Объект: Дом на Садовой (г. Примерный, ул. Садовая, 5)";
    EXPECT_EQ(text->count("Дом на Садовой"), 1) << text->toStdString();
    EXPECT_TRUE(text->contains(object)) << text->toStdString();
    EXPECT_LT(text->indexOf(object), text->indexOf(c.expected.front())) << text->toStdString();

    const QString odt = out.filePath("report.odt");
    ExportReportOdt(*report.document, odt);
    const auto zip = ReadZip(odt);
    ASSERT_TRUE(zip) << "not a zip archive";
    ASSERT_TRUE(zip->members.count("content.xml"));
    EXPECT_TRUE(QString::fromUtf8(zip->members.at("content.xml")).contains("Спальня"));
    // The logo from outside the base folders was not embedded.
    for (const auto& [name, bytes] : zip->members)
        EXPECT_FALSE(name.endsWith(".png")) << name.toStdString();

    KeepForALook(pdf, c.report);
}

INSTANTIATE_TEST_SUITE_P(Base, ShippedTemplates,
    ::testing::Values(ShippedCase {"Results", "Результаты",
                          {"Результаты расчёта теплопотерь", "ООО «Теплопроект»", "Дом на Садовой", "Примерный",
                              "-26°С", "214", "Этаж № 1", "Гостиная", "1510", "Этаж № 2",
                              // The totals are the floor's and the building's own, rounded once (the
                              // rooms' rounded losses add up to 2000 and 2400).
                              // "Дополнительные": the air the calculation added and the user's
                              // losses (210,5 + 150), as the results window totals them.
                              "Итого по этажу:", "361 Вт", "2001 Вт", "Итого по зданию:", "2401 Вт", "2430 Вт",
                              "120 Вт", "Отношение расчётной тепловой нагрузки к площади пола: 37 Вт/м2"}},
        ShippedCase {"Details", "Подробности_2022",
            {"Подробности расчёта теплопотерь", "ООО «Теплопроект»", "Дом на Садовой", "Гостиная", "НС Наружная стена",
                "ДО Окно", "ПЛ Пол над подвалом", "512,4", "245,9", "16,8", "3,15", "Итого:", "40,2", "1228,4",
                "Угловое помещение", "Итого по этажу:", "2456,75", "Над неотапливаемым подвалом", "Спальня",
                "(этаж 2)"}},
        ShippedCase {"TableG1", "Результаты Г1",
            {"Расчёт теплопотерь помещений", "ООО «Теплопроект»", "Дом на Садовой", "101", "Гостиная", "t = 20 °С",
                "НС Наружная стена", "ДО Окно", "512,4", "Итого по помещению", "1228,4", "Спальня", "2430 Вт"}},
        ShippedCase {"TableG2", "Результаты Г2",
            {"Сводная таблица теплопотерь", "Дом на Садовой", "Гостиная", "Спальня", "Итого по этажу",
                "Итого по зданию", "2001", "2401", "2430", "37 Вт/м2"}}),
    [](const ::testing::TestParamInfo<ShippedCase>& info) { return std::string(info.param.id); });

// The room types the program offers, printed as the room's type.
const QStringList kRoomTypes {"Общественное, админ-бытовое", "Промышленное",
    "Жилое,Лечебно-проф. и детск, школа, интернат", "Общественное, Химлаборатории", "Техническое"};

// Many rooms over several pages, each room's row several lines high: its name is long
// and begins and ends with marks of its own ("R0012" ... "Z0012"), so a row cut by a
// page shows as the two marks on different pages.
FakeBuilding ManyRooms(int floorCount, int roomsPerFloor)
{
    FakeBuilding b = SmallBuilding(QString());
    const std::vector<QVariantMap> roomEnclosures = b.enclosures.front().front();
    b.floors.resize(floorCount, b.floors.front());
    b.rooms.assign(floorCount, {});
    b.enclosures.assign(floorCount, {});
    int number = 0;
    for (int f = 0; f < floorCount; ++f) {
        b.floors[f]["Num"] = QString::number(f + 1);
        for (int r = 0; r < roomsPerFloor; ++r, ++number) {
            const QString mark = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
            const QString type = kRoomTypes[number % kRoomTypes.size()];
            b.rooms[f].push_back({{"Nomer", QString::number(1000 + number)},
                {"Pomesh", "R" + mark + " Помещение для хранения уборочного инвентаря и моющих средств Z" + mark},
                {"Temp", 18}, {"Tip", type}, {"TipName", type}, {"PoteriAdditional", 0}, {"ParB", 1000 + number},
                {"Telopost", 0}, {"RasRas", 1000 + number}, {"SumF", 20.5}, {"SumPotInf", 12.5}, {"SumPotVent", 30},
                {"SumPotTrans", 900}, {"TeploPotZad", 0}, {"Rem", ""}});
            b.enclosures[f].push_back(roomEnclosures);
        }
    }
    return b;
}

// The shipped report `reportName` of `building` exported to PDF, as the text of each page,
// the PDF kept for a look as "<reportName> (<look>)"; nullopt, with the failure
// recorded, when the report or its text could not be had.
std::optional<QStringList> ExportedPages(const QString& reportName, const FakeBuilding& building, const QString& look)
{
    FakeSource fake(building);
    const PreparedReport report
        = PrepareReport({reportName, {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)}, reportName, "Zorvan"}, fake.source);
    if (report.outcome != ReportOutcome::Ready || !report.document) {
        ADD_FAILURE() << reportName.toStdString() << " was not prepared";
        return std::nullopt;
    }
    QTemporaryDir out;
    const QString pdf = out.filePath("report.pdf");
    ExportReportPdf(*report.document, pdf);
    QString error;
    auto pages = PdfPages(pdf, &error);
    if (!pages)
        ADD_FAILURE() << error.toStdString();
    KeepForALook(pdf, reportName + " (" + look + ")");
    return pages;
}

class ManyRoomReports : public ::testing::TestWithParam<const char*> { };

// Every room's row is whole on one page (the table's header repeats on each page), and
// the type column breaks its texts only between words.
TEST_P(ManyRoomReports, RowsStayWholeOnAPageAndTypesUnbroken)
{
    const QString reportName = QString::fromUtf8(GetParam());
    const FakeBuilding building = ManyRooms(2, 45);
    const auto pages = ExportedPages(reportName, building, "many rooms");
    ASSERT_TRUE(pages);
    ASSERT_GE(pages->size(), 3) << "the fixture should fill several pages";

    const auto pageOf = [&pages](const QString& mark) {
        int found = -1;
        for (int i = 0; i < pages->size(); ++i)
            if ((*pages)[i].contains(mark))
                found = found == -1 ? i : -2;
        return found;
    };
    int rooms = 0;
    for (const auto& floorRooms : building.rooms) {
        for (std::size_t i = 0; i < floorRooms.size(); ++i, ++rooms) {
            const QString mark = QStringLiteral("%1").arg(rooms, 4, 10, QLatin1Char('0'));
            const int first = pageOf("R" + mark);
            EXPECT_GE(first, 0) << mark.toStdString() << " printed once";
            EXPECT_EQ(first, pageOf("Z" + mark)) << "room " << mark.toStdString() << " is cut by a page";
        }
    }
    EXPECT_EQ(rooms, 90);

    // The column titles print at the top of every page of the table.
    const QString title = reportName == "Результаты" ? "Потери теплоты"
        : reportName == "Подробности_2022"           ? "Наименование"
        : reportName == "Результаты Г1"              ? "Характеристика ограждения"
                                                     : "Наименование помещения";
    for (int i = 0; i < pages->size(); ++i)
        EXPECT_TRUE((*pages)[i].contains(title)) << "page " << i + 1 << ": " << (*pages)[i].toStdString();

    // Each word of each room's type prints whole, as often as the rooms name it: a line
    // may break after a hyphen (which pdftotext then drops), never inside a word.
    if (reportName == "Результаты" || reportName == "Подробности_2022") {
        const QString text = " " + pages->join(' ').remove('-') + " ";
        std::map<QString, int> expected;
        for (const auto& floorRooms : building.rooms)
            for (const QVariantMap& room : floorRooms)
                for (const QString& word : room["TipName"].toString().remove('-').split(' '))
                    if (word.size() > 4)
                        ++expected[word];
        for (const auto& [word, count] : expected)
            EXPECT_EQ(text.count(" " + word + " "), count) << word.toStdString();
    }
}

// The totals of the detailed report print whole however large: a floor's infiltration of
// 188178,24 W was split in its narrow column as "188178,2" above "4".
TEST(DetailsReport, LargeTotalsPrintWhole)
{
    FakeBuilding building = SmallBuilding(QString());
    building.floors.front()["SumF"] = "12345,5";
    building.floors.front()["SumPotInf"] = "188178,24";
    building.floors.front()["SumPotTrans"] = "100064,36";
    building.rooms.front().front()["SumF"] = "1234,56";
    building.rooms.front().front()["SumPotInf"] = "18817,24";
    building.rooms.front().front()["SumPotTrans"] = "10006,43";
    const auto pages = ExportedPages("Подробности_2022", building, "large totals");
    ASSERT_TRUE(pages);
    const QString text = pages->join(' ');
    for (const char* total : {"12345,5", "188178,24", "100064,36", "1234,56", "18817,24", "10006,43"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(total))) << total << " in " << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Base, ManyRoomReports,
    ::testing::Values("Результаты", "Подробности_2022", "Результаты Г1", "Результаты Г2"),
    [](const ::testing::TestParamInfo<const char*>& info) { return "Report" + std::to_string(info.index); });

// What a template marks for the preview: its pictures and regions of rich text by name,
// and its outline entries counted by level.
struct TemplateMarks {
    QStringList pictures;
    QStringList richTexts;
    std::map<int, int> outline;
    bool operator==(const TemplateMarks&) const = default;
};

void CollectMarks(const std::vector<ReportTemplateNode>& nodes, TemplateMarks& marks)
{
    for (const ReportTemplateNode& node : nodes) {
        if (node.kind == ReportTemplateNode::Kind::Object) {
            if (node.text == "picture")
                marks.pictures << node.name;
            else if (node.text == "rich")
                marks.richTexts << node.name;
            else if (node.text == "outline")
                ++marks.outline[node.name.toInt()];
        }
        CollectMarks(node.children, marks);
    }
}

// A template edited later cannot silently lose its editors or its outline.
TEST(ShippedTemplateMarks, EachTemplateHoldsItsEditorsAndOutline)
{
    const struct {
        const char* report;
        TemplateMarks marks;
    } cases[] = {
        {"Подробности_2022", {{"Логотип"}, {}, {{1, 1}, {2, 1}}}},
        {"Результаты", {{"Логотип"}, {}, {{1, 1}, {2, 1}}}},
        {"Результаты Г1", {{}, {}, {{1, 1}, {2, 1}}}},
        {"Результаты Г2", {{}, {}, {{1, 1}, {2, 1}}}},
        {"Исходные данные", {{"Picture1"}, {}, {{1, 1}, {2, 1}}}},
        {"Воздухообмен", {{"Логотип"}, {}, {}}},
        {"Замеры ограждений", {{"Логотип"}, {}, {}}},
        {"Теплотехнический расчет конструкции", {{"Логотип", "Рисунок"}, {}, {}}},
        {"Энергетический паспорт здания с пояснительной запиской", {{}, {}, {{1, 2}, {2, 15}}}},
        {"Приложение Д СП", {{}, {}, {{1, 8}}}},
        {"Титульный лист", {{}, {}, {}}},
        {"Приложение Д", {{}, {}, {{1, 8}}}},
        {"Приложение Д-СП", {{}, {}, {{1, 11}}}},
        {"Приложение П", {{}, {"Rich20"}, {{1, 4}}}},
        {"Приложение 24", {{}, {}, {}}},
    };
    const QString base = QStringLiteral(ZORVAN_SOURCE_BASE_DIR);
    QStringList listed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        listed << ReportTemplateFileName(c.report);
        TemplateMarks marks;
        CollectMarks(ReportTemplate::Load(QDir(base).filePath(ReportTemplateFileName(c.report))).Nodes(), marks);
        EXPECT_EQ(marks.pictures, c.marks.pictures);
        EXPECT_EQ(marks.richTexts, c.marks.richTexts);
        EXPECT_EQ(marks.outline, c.marks.outline);
    }
    // Every shipped template is in the table.
    for (const QString& file : QDir(base).entryList({"*.html"}, QDir::Files))
        EXPECT_TRUE(listed.contains(file)) << file.toStdString();
}

// The details report lists its floors and, under each, its rooms.
TEST(ShippedTemplateMarks, TheDetailsReportOutlinesFloorsAndRooms)
{
    const FakeBuilding building = SmallBuilding(QString());
    FakeSource fake(building);
    const PreparedReport report = PrepareReport(
        {"Подробности_2022", {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)}, "Дом - Подробности", "Zorvan"}, fake.source);
    ASSERT_EQ(report.outcome, ReportOutcome::Ready);
    std::vector<std::pair<int, QString>> entries;
    for (const ReportOutlineEntry& entry : ReportOutline(*report.document)) {
        entries.emplace_back(entry.level, entry.text);
        // An entry begins where its heading prints.
        EXPECT_EQ(report.document->find(entry.text.left(5), entry.position).selectionStart(), entry.position);
    }
    const std::vector<std::pair<int, QString>> expected
        = {{1, "Этаж № 1"}, {2, "Гостиная № 101"}, {2, "<b>Кладовая</b> № 102"}, {1, "Этаж № 2"}, {2, "Спальня № 201"}};
    EXPECT_EQ(entries, expected);
    // The marks are no text of the report and no tool tip of it.
    EXPECT_FALSE(report.document->toPlainText().contains("outline"));
    EXPECT_FALSE(report.document->toHtml().contains("zorvan:outline"));
}

} // namespace
} // namespace zorvan::test
