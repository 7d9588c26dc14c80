// The printed passport of the brick house in Екатеринбург read back from its PDF: the
// areas by kind, the windows' normative resistance of the norm's table 3 and the
// indicators are the numbers the passport's own tables and the norm give.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

#include "model/passport_data.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/passport_reports.h"
#include "platform/report/report_document.h"
#include "platform/text_format.h"
#include "support/norm_block.h"
#include "support/pdf_text.h"
#include "support/temp_env.h"

namespace {

using V = TValueIndex;

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

using zorvan::test::PdfText;

class HousePdf : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        TZorvan_Obj& project = *house.project;
        project.ПроверитьВысоты();
        project.ПосчитатьВысотуЭтажа();
        record = project.ДанныеЭнергоПаспорта;
        record->GetFieldValue(V::enТипЗдания)->SetString(U("Жилые малоэтажные, одноквартирные"));
        const std::shared_ptr<IПроект> adapter = project.GetInterface();
        const auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
        TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, adapter, project.GetСlimatology(), protocol);
        ASSERT_TRUE(TZorvanEnergoCalc::CalcЭнергоПаспорт(record, adapter, record->GetСолнечРад(), protocol));
    }

    QString Printed(const QString& aReport)
    {
        std::unique_ptr<zorvan::ReportDocument> document
            = RunEnPaspReport(aReport, record, {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)}, {});
        if (!document)
            return {};
        const QString pdf = tempRoot.filePath(aReport + U(".pdf"));
        ExportReportPdf(*document, pdf);
        return PdfText(pdf);
    }

    zorvan::test::THouse house;
    std::shared_ptr<IДанЭнергоПаспорта> record;
};

TEST_F(HousePdf, AreasResistancesAndIndicatorsReadBackAsTheNormGivesThem)
{
    const double gsop = record->GetFieldValue(V::enГСОП)->AsDouble();
    const QString note = Printed(kEnPaspNoteReport);
    const QString appendix = Printed(kEnPaspAppendixDReport);
    ASSERT_FALSE(note.isEmpty());
    ASSERT_FALSE(appendix.isEmpty());
    const auto shown
        = [](const char* aPattern, double aValue) { return zorvan::FormatFloat(QString::fromUtf8(aPattern), aValue); };
    // Section 3's areas by kind, as the table of resistances files them (the table
    // layout puts the unit's "2" where it likes).
    const double slab = 79;
    const QString unit = U("\\s*(?:м ?2|2 м)\\s*");
    for (const QString& text : {note, appendix}) {
        EXPECT_TRUE(text.contains(QRegularExpression(U("Aчерд") + unit + shown("0.##", slab))));
        EXPECT_TRUE(
            text.contains(QRegularExpression(U("Aчерд\\.т") + unit + U("0 Aцок") + unit + shown("0.##", slab))));
        EXPECT_TRUE(text.contains(QRegularExpression(U("Aдв") + unit + U("2,1"))));
        // Section 4: each row its kind's label, its area, the normative resistance of
        // table 3 for a residential building (windows 0,000075·ГСОП + 0,15 below 6000
        // degree-days, 0,571, printed 0,57; walls 0,00035·ГСОП + 1,4; slabs
        // 0,00045·ГСОП + 1,9) and its own.
        const struct {
            const char* kind;
            double area, norm, ro;
        } rows[] = {
            {"окон и балконных дверей", 20.25, 0.000075 * gsop + 0.15, 0.55},
            {"стен наружных", 2 * (2 * (10 + 7.9) * 3) - 20.25 - 2.1, 0.00035 * gsop + 1.4, 3.3},
            {"чердачных перекрытий", slab, 0.00045 * gsop + 1.9, 4.6},
            {"перекрытий над техническими подпольями", slab, 0.00045 * gsop + 1.9, 3.5},
        };
        for (const auto& row : rows) {
            const QString line = QString::fromUtf8(row.kind) + U(" R\\S* ") + shown("0.##", row.area) + U(" ")
                + shown("0.##", row.norm) + U(" ") + shown("0.##", row.ro);
            EXPECT_TRUE(text.contains(QRegularExpression(line))) << line.toStdString();
        }
        EXPECT_FALSE(text.contains(U("окон лестнично-лифтовых узлов")));
    }
    EXPECT_EQ(shown("0.###", 0.000075 * gsop + 0.15), U("0,571"));
    // kоб and the indicators the note prints, as the window holds them.
    EXPECT_TRUE(note.contains(shown("0.###", record->GetFieldValue(V::enУделТеплозащХарактЗдания)->AsDouble())));
    EXPECT_TRUE(note.contains(U("tжил = 20 °С"))) << "the temperature the calculation took for the flats";
    EXPECT_TRUE(note.contains(U("0,95(Крег)")));
    EXPECT_TRUE(note.contains(house.project->АдресЗастройки));
}

// Section 3 prints no actual value where none was measured, the coefficients carry the
// norm's symbols (ζ automatic control, ξ metering per flat), ξ, ν and βh say that the
// formula taken does not use them, and the normative characteristic names the table it came from.
TEST_F(HousePdf, PagesSayWhatHasNoValueAndWhereTheNormCameFrom)
{
    const QString note = Printed(kEnPaspNoteReport);
    const QString appendix = Printed(kEnPaspAppendixDReport);
    ASSERT_FALSE(note.isEmpty());
    ASSERT_FALSE(appendix.isEmpty());
    const auto shown = [](const char* aPattern, double aValue) {
        return QRegularExpression::escape(zorvan::FormatFloat(QString::fromUtf8(aPattern), aValue));
    };
    const auto value = [this](V aIndex) { return record->GetFieldValue(aIndex)->AsDouble(); };
    // A one-family house in a climate below 8000 degree-days: its norm
    // is read from the one-family table, not lowered.
    ASSERT_LT(value(V::enГСОП), 8000);
    const QString basis = U("по табл. 13 СП 50.13330.2012");
    const QString unit = U("\\s*(?:м ?[23]|[23] м|1/м)?\\s*");
    const struct {
        const char* symbol;
        V index;
        const char* format;
    } geometry[] = {
        {"Aот", V::enСуммаПлощЭтажЗдания, "0.##"},
        {"Aж", V::enПлощПолаЖилПомещ, "0.##"},
        {"Vот", V::enОтаплОбъемЗдания, "0.##"},
        {"f", V::enКоэфОстекления, "0.###"},
        {"kкомп", V::enКоэфКомпактн, "0.###"},
    };
    for (const QString& text : {note, appendix}) {
        const qsizetype from = text.indexOf(U("3. Показатели геометрические"));
        const qsizetype to = text.indexOf(U("4. Показатели теплотехнические"), from);
        ASSERT_TRUE(from >= 0 && to > from);
        const QString section3 = text.mid(from, to - from);
        for (const auto& row : geometry) {
            // The design value, then "—" where nothing was measured; never a 0 there.
            const QString line = QString::fromUtf8(row.symbol) + unit + shown(row.format, value(row.index)) + U(" —");
            EXPECT_TRUE(section3.contains(QRegularExpression(line))) << line.toStdString();
        }
        EXPECT_FALSE(section3.contains(QRegularExpression(U("[0-9] 0 [0-9]"))));
        EXPECT_TRUE(text.contains(QRegularExpression(
            U("авторегулирования отопления ζ — ") + shown("0.##", value(V::enКоэфЭффектАвторегОтопл)))));
        // Г.1 with Г.1а takes none of ξ, ν, βh: each row says so in place of a value.
        EXPECT_TRUE(
            text.contains(U("поквартирного учета тепловой энергии ξ не входит в расчет по формулам (Г.1), (Г.1а)")));
        EXPECT_TRUE(text.contains(U("ν не входит в расчет по формулам (Г.1), (Г.1а)")));
        EXPECT_TRUE(text.contains(U("βh не входит в расчет по формулам (Г.1), (Г.1а)")));
        // Row 28 and the conclusion: the value, then where it came from.
        EXPECT_TRUE(text.contains(
            QRegularExpression(shown("0.###", value(V::enНормирУдельХарактРасхТеплЭнергии)) + U(" ") + basis)));
        EXPECT_TRUE(text.contains(U("(нормируемое значение принято ") + basis + U(")")));
        // The conclusion's envelope sentence ends once.
        EXPECT_TRUE(text.contains(U("Теплозащитная оболочка здания: ")));
        EXPECT_FALSE(text.contains(U(".."))) << "a sentence ended twice";
    }
}

} // namespace
