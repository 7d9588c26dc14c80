// Both passports of one house as printed: the one-storey house in Новосибирск through
// the SNiP 23-02-2003 wizard and through the SP 50.13330.2012 passport, appendices Д
// and П and the SP 50 note and appendix read back from their PDFs. What both print from
// the same model is the same number on every page (heated area and volume, the
// envelope's areas by element, the glazing), ГСОП of each is its own norm's (here the
// same period and tв), and no normative is printed as 0.
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "calc/calc_driver.h"
#include "climate/solar_record.h"
#include "model/passport_data.h"
#include "passport_snip/norm_buildings.h"
#include "passport_snip/passport_reports.h"
#include "passport_snip/passport_window_logic.h"
#include "passport_snip/sp50_over_building.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/passport_reports.h"
#include "platform/text_format.h"
#include "report/report_files.h"
#include "support/temp_env.h"

namespace {

using V = TValueIndex;

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

class BothPassports : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        // The program prints in the Russian locale.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        ResetEnergoPaspUnitState();
        house = zorvan::test::MakeNovosibirskHouse();
        // SNiP: the wizard as a new user takes it.
        window = std::make_unique<TEnergoPasFormLogic>(house->project.get(), [](const QString&) {});
        ASSERT_TRUE(zorvan::test::RunSnipWizard(*house, *window, wizard));
        SetSnipSolarBaseFactory(nullptr);
        // SP 50: the record filled from the same model, its proposals kept, the same
        // settlement's radiation.
        record = zorvan::test::RunSp50Passport(*house);
        ASSERT_TRUE(record);

        const TZorvan_Enrgo_Pasp& p = window->Pasp();
        snipD = SnipPrinted("Приложение Д", SnipAppendixDSource(p));
        snipNote = SnipPrinted("Приложение П", SnipNoteSource(p));
        sp50Note = Sp50Printed(kEnPaspNoteReport);
        sp50D = Sp50Printed(kEnPaspAppendixDReport);
    }
    void TearDown() override
    {
        SetSnipSolarBaseFactory(nullptr);
        QLocale::setDefault(locale);
    }

    QString SnipPrinted(const char* aReport, zorvan::ReportSource aSource)
    {
        zorvan::ReportRequest request;
        request.reportName = U(aReport);
        request.folders = {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)};
        request.title = request.reportName;
        zorvan::PreparedReport prepared = zorvan::PrepareReport(request, aSource);
        if (prepared.outcome != zorvan::ReportOutcome::Ready)
            return U("<не подготовлен>");
        const QString pdf = tempRoot.filePath(request.reportName + U(".pdf"));
        zorvan::ExportReportPdf(*prepared.document, pdf);
        QString error;
        const std::optional<QString> text = zorvan::test::PdfText(pdf, &error);
        return text ? *text : error;
    }

    QString Sp50Printed(const QString& aReport)
    {
        std::unique_ptr<zorvan::ReportDocument> document
            = RunEnPaspReport(aReport, record, {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)}, {});
        if (!document)
            return U("<не подготовлен>");
        const QString pdf = tempRoot.filePath(aReport + U(".pdf"));
        zorvan::ExportReportPdf(*document, pdf);
        QString error;
        const std::optional<QString> text = zorvan::test::PdfText(pdf, &error);
        return text ? *text : error;
    }

    std::unique_ptr<zorvan::test::TSnipBuilding> house;
    std::unique_ptr<TEnergoPasFormLogic> window;
    std::unique_ptr<TEnergoVibFormLogic> wizard;
    std::shared_ptr<IДанЭнергоПаспорта> record;
    QString snipD, snipNote, sp50Note, sp50D;
    const QLocale locale;
};

// One quantity, one number: each page prints it in its own precision, both agree with
// the model's value and with each other within the coarser of the two.
TEST_F(BothPassports, SharedQuantitiesAgreeAcrossThePages)
{
    const zorvan::test::TSnipBuilding& b = *house;
    const TZorvan_Enrgo_Pasp& p = window->Pasp();
    const double tв = record->GetFieldValue(V::enВнутрТемпература)->AsInteger();
    const double tот = b.climate->ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8);
    const double zот = b.climate->ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8);
    // Both norms take the period of mean daily ≤ 8 °C for a dwelling and the living
    // rooms' tв: one ГСОП (5.2 of SP 50; (2) of SNiP 23-02).
    ASSERT_EQ(tв, b.livingRoomsTemperature);
    ASSERT_EQ(p.FSredTZdan, tв);
    const double gsop = (tв - tот) * zот;
    const double windows = b.windowArea, door = b.doorArea;
    const double walls = b.wallGross - windows - door;
    const double envelope = b.wallGross + b.atticArea + b.floorArea;
    const QString unit = U("\\s*(?:м ?[23]|[23] м|1/м)?\\s*");
    const auto shown = [](const char* aFormat, double aValue) {
        return QRegularExpression::escape(zorvan::FormatFloat(U(aFormat), aValue));
    };
    // Each quantity: the model's value, how SP 50 prints it after its symbol (note and
    // appendix alike) and how SNiP's appendix Д prints it after its own.
    const struct {
        const char* caption;
        double value;
        QString sp50, snip;
    } quantities[] = {
        {"heated area", b.heatedArea, U("Aот") + unit + shown("0.##", b.heatedArea) + U(" —"),
            U("Сумма площадей этажей здания м2 ") + shown("0.#", b.heatedArea * 3) + U(" ")
                + shown("0.#", b.heatedArea)},
        {"heated volume", b.heatedArea * 3, U("Vот") + unit + shown("0.##", b.heatedArea * 3) + U(" —"),
            U("Сумма площадей этажей здания м2 ") + shown("0.#", b.heatedArea * 3)},
        {"ГСОП", gsop, U("С·сут/год ") + shown("0", gsop), U("Dd °С·сут ") + shown("0", gsop)},
        {"envelope", envelope, U("Aнсум") + unit + shown("0.##", envelope) + U(" —"),
            U("Aesum, м2 ") + shown("0.#", envelope)},
        {"walls", walls, U("Aст") + unit + shown("0.##", walls), U("стен Aw ") + shown("0.#", walls)},
        {"windows", windows, U("Aок") + unit + shown("0.##", windows) + U(" —"),
            U("окон и балконных дверей AF ") + shown("0.#", windows)},
        {"door", door, U("Aдв") + unit + shown("0.##", door), U("входных дверей и ворот Aed ") + shown("0.#", door)},
        {"warm attic's floor", b.atticArea, U("Aчерд\\.т") + unit + shown("0.##", b.atticArea),
            U("перекрытий теплых чердаков ") + shown("0.#", b.atticArea)},
        {"floor over the underground", b.floorArea, U("Aцок") + unit + shown("0.##", b.floorArea),
            U("перекрытий над техническими подпольями ") + shown("0.#", b.floorArea)},
    };
    for (const auto& q : quantities) {
        EXPECT_TRUE(sp50Note.contains(QRegularExpression(q.sp50))) << q.caption << ": " << q.sp50.toStdString();
        EXPECT_TRUE(sp50D.contains(QRegularExpression(q.sp50))) << q.caption << ": " << q.sp50.toStdString();
        EXPECT_TRUE(snipD.contains(QRegularExpression(q.snip))) << q.caption << ": " << q.snip.toStdString();
    }
    // The SNiP note names the same areas with two decimals, and the same degree-days.
    for (const QString& text : {U("Aw = ") + shown("0.##", walls) + U(" м2"), U("AF = ") + shown("0.##", windows),
             U("Aed = ") + shown("0.##", door), U("Ac = ") + shown("0.##", b.atticArea),
             U("Af = ") + shown("0.##", b.floorArea), U("Dd = ") + shown("0", gsop) + U(" °С·сут")})
        EXPECT_TRUE(snipNote.contains(QRegularExpression(text))) << text.toStdString();
    // Each passport's glazing ratio by its own norm, so they differ: SP 50 f = Aок/Aфас of
    // the façades with their doors, SNiP 23-02 f = AF/A(W+F) of the walls and windows.
    const QString sp50f = zorvan::FormatFloat(U("0.###"), windows / b.wallGross);
    const QString snipf = zorvan::FormatFloat(U("0.###"), windows / (walls + windows));
    ASSERT_NE(sp50f, snipf);
    EXPECT_TRUE(sp50Note.contains(U("здания f ") + sp50f + U(" —")));
    EXPECT_TRUE(sp50D.contains(U("здания f ") + sp50f + U(" —")));
    EXPECT_TRUE(snipD.contains(QRegularExpression(U("остекленности фасада здания f \\S+ ") + snipf)));
}

// No normative printed as 0 on either passport; a quantity without a norm prints "—".
TEST_F(BothPassports, NoNormativeOfZero)
{
    const TZorvan_Enrgo_Pasp& p = window->Pasp();
    // SP 50, section 4: each kind, its symbol, area, normative and design resistance.
    const QRegularExpression row(U("(стен наружных|окон и балконных дверей|входных дверей|перекрытий теплых чердаков|"
                                   "перекрытий над техническими подпольями) R\\S+ ([0-9,]+) ([0-9,]+) ([0-9,]+)"));
    for (const QString& text : {sp50Note, sp50D}) {
        int rows = 0;
        for (auto it = row.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ++rows;
            EXPECT_NE(zorvan::ParseFloat(m.captured(3)).value_or(0), 0) << m.captured(0).toStdString();
        }
        EXPECT_EQ(rows, 5);
        // Sections 5 and 6: each normative a number above 0 or "—" (the layout may move a
        // unit's superscripts out of it).
        const QRegularExpression indicator(
            U("(K ?общ|n ?в|q ?быт|k ?об|k ?вент|k ?быт|k ?рад) (?:Вт/\\([^)]*\\)|ч-1|Вт/м2) (\\S+) (\\S+)"));
        int indicators = 0;
        for (auto it = indicator.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ++indicators;
            EXPECT_TRUE(m.captured(2) == U("—") || zorvan::ParseFloat(m.captured(2)).value_or(0) > 0)
                << m.captured(0).toStdString();
        }
        EXPECT_EQ(indicators, 7);
        EXPECT_FALSE(text.contains(QRegularExpression(U("q ?от ?тр Вт/\\(м3·оС\\) 0 "))));
    }
    // SNiP: the normatives of appendix Д's resistances as its note prints them, none 0.
    for (const QString& normative : {p.FTeplStenNorm, p.FTeplOkonBalDverNorm, p.FTeplVhDverVorotNorm,
             p.FTeplPerTeplCherdNorm, p.FTeplPerTehpodpolNorm}) {
        EXPECT_GT(zorvan::ParseFloat(normative).value_or(0), 0);
        EXPECT_TRUE(snipD.contains(normative)) << normative.toStdString();
        EXPECT_TRUE(snipNote.contains(U("— ") + normative)) << normative.toStdString();
    }
    // And the same normatives agree across the passports where both norms give one rule:
    // walls and windows by the same table values, the door by 0,6 of the sanitary R.
    const auto sp50Normative = [&](const char* aKind) {
        const QRegularExpressionMatch m = QRegularExpression(U(aKind) + U(" R\\S+ [0-9,]+ ([0-9,]+)")).match(sp50D);
        return m.hasMatch() ? zorvan::ParseFloat(m.captured(1)).value_or(0) : 0.0;
    };
    EXPECT_NEAR(sp50Normative("стен наружных"), zorvan::ParseFloat(p.FTeplStenNorm).value_or(0), 0.005);
    EXPECT_NEAR(
        sp50Normative("окон и балконных дверей"), zorvan::ParseFloat(p.FTeplOkonBalDverNorm).value_or(0), 0.005);
    EXPECT_NEAR(sp50Normative("входных дверей"), zorvan::ParseFloat(p.FTeplVhDverVorotNorm).value_or(0), 0.005);
    EXPECT_NEAR(
        sp50Normative("перекрытий теплых чердаков"), zorvan::ParseFloat(p.FTeplPerTeplCherdNorm).value_or(0), 0.005);
    EXPECT_NEAR(sp50Normative("перекрытий над техническими подпольями"),
        zorvan::ParseFloat(p.FTeplPerTehpodpolNorm).value_or(0), 0.005);
}

} // namespace
