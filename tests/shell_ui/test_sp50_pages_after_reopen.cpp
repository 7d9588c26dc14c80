// An SP 50 passport saved with its project and shown again prints the pages it printed
// before the save. The project file keeps the record's reals to two decimals and none of
// the formula texts the pages quote, so what the pages print is worked out again from what
// the file holds; a value that differs from that (typed in the window) stays as stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "model/passport_data.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/passport_factory.h"
#include "passport_sp50/passport_reports.h"
#include "platform/report/report_document.h"
#include "platform/text_format.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "support/norm_block.h"
#include "support/pdf_text.h"
#include "support/temp_env.h"

namespace {

using V = TValueIndex;

// The passport window as far as these pages go: what it was asked to show.
class ShownRecord : public IEnPaspWindows {
public:
    bool ShowMaster(const std::shared_ptr<IДанЭнергоПаспорта>&, const std::shared_ptr<IZorvanAddToProtocol>&,
        const QString&) override
    {
        return false;
    }
    void ShowEnPasp(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord, const std::shared_ptr<IZorvanGetProtocol>&,
        const QString&) override
    {
        shown = aRecord;
    }
    std::shared_ptr<IДанЭнергоПаспорта> shown;
};

// Where two printed texts first differ, with a few words around, for a readable
// failure; empty when they are the same.
std::string FirstDifference(const QString& aAfter, const QString& aBefore)
{
    const QStringList after = aAfter.split(QLatin1Char(' '));
    const QStringList before = aBefore.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < std::max(after.size(), before.size()); ++i) {
        if (after.value(i) == before.value(i))
            continue;
        const qsizetype from = std::max<qsizetype>(0, i - 8);
        return QStringLiteral("«%1» where «%2» was printed")
            .arg(after.mid(from, 16).join(QLatin1Char(' ')), before.mid(from, 16).join(QLatin1Char(' ')))
            .toStdString();
    }
    return {};
}

class Sp50AfterReopen : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        zorvan::storage::InstallProjectTextCodec();
        windows = std::make_shared<ShownRecord>();
        SetEnPaspWindows(windows);
        TZorvan_Obj& project = *house.project;
        project.ПроверитьВысоты();
        project.ПосчитатьВысотуЭтажа();
        const std::shared_ptr<IДанЭнергоПаспорта> record = project.ДанныеЭнергоПаспорта;
        record->GetFieldValue(V::enТипЗдания)->SetString(QStringLiteral("Жилые малоэтажные, одноквартирные"));
        const std::shared_ptr<IПроект> adapter = project.GetInterface();
        const auto protocol = std::make_shared<TZorvanMultiProtocolStrategy>();
        TZorvanEnergoCalc::CalcДанныеЭнергоПаспорта(record, adapter, project.GetСlimatology(), protocol);
        ASSERT_TRUE(TZorvanEnergoCalc::CalcЭнергоПаспорт(record, adapter, record->GetСолнечРад(), protocol));
    }
    void TearDown() override
    {
        SetEnPaspWindows(nullptr);
        IsolatedEnvironment::TearDown();
    }

    QString Printed(const QString& aReport, const std::shared_ptr<IДанЭнергоПаспорта>& aRecord, const QString& aName)
    {
        std::unique_ptr<zorvan::ReportDocument> document
            = RunEnPaspReport(aReport, aRecord, {QStringLiteral(ZORVAN_SOURCE_BASE_DIR)}, {});
        if (!document)
            return {};
        const QString pdf = tempRoot.filePath(aName + QStringLiteral(".pdf"));
        ExportReportPdf(*document, pdf);
        return zorvan::test::PdfText(pdf);
    }

    // The project saved, read into another project, and its passport shown as the menu
    // command shows it.
    std::shared_ptr<IДанЭнергоПаспорта> Reopened(TZorvan_Obj& aCopy)
    {
        const QByteArray bytes = TProjectStorage(house.project.get(), false, nullptr).SaveToBytes();
        TProjectStorage(&aCopy, false, nullptr).LoadFromBytes(bytes, tempRoot.filePath(QStringLiteral("Дом.zorvan")));
        TЭнергоПаспортаСП50().ПоказатьПаспорт(aCopy.GetInterface(), aCopy.ДанныеЭнергоПаспорта, &aCopy, QString());
        return windows->shown;
    }

    zorvan::test::THouse house;
    std::shared_ptr<ShownRecord> windows;
};

TEST_F(Sp50AfterReopen, TheNoteAndAppendixPrintAsBeforeTheSave)
{
    const std::shared_ptr<IДанЭнергоПаспорта> record = house.project->ДанныеЭнергоПаспорта;
    const QString note = Printed(kEnPaspNoteReport, record, QStringLiteral("before-note"));
    const QString appendix = Printed(kEnPaspAppendixDReport, record, QStringLiteral("before-d"));
    ASSERT_TRUE(note.contains(QStringLiteral("kоб = 1 /")));
    // The pages print kоб to the thousandth, a figure the file's two decimals alone
    // could not give back.
    const double kоб = record->GetFieldValue(V::enУделТеплозащХарактЗдания)->AsDouble();
    ASSERT_NE(zorvan::FormatFloat(QStringLiteral("0.###"), kоб), zorvan::FormatFloat(QStringLiteral("0.##"), kоб));
    ASSERT_TRUE(note.contains(zorvan::FormatFloat(QStringLiteral("0.###"), kоб)));

    TZorvan_Obj copy(house.protocol, house.settings);
    const std::shared_ptr<IДанЭнергоПаспорта> shown = Reopened(copy);
    ASSERT_TRUE(shown);
    EXPECT_EQ(FirstDifference(Printed(kEnPaspNoteReport, shown, QStringLiteral("after-note")), note), "");
    EXPECT_EQ(FirstDifference(Printed(kEnPaspAppendixDReport, shown, QStringLiteral("after-d")), appendix), "");
}

// A value typed in the passport window after the calculation (here the heated volume's
// actual value and the normative class line) is the user's: the reopened passport keeps it.
TEST_F(Sp50AfterReopen, AValueTypedInTheWindowIsKept)
{
    const std::shared_ptr<IДанЭнергоПаспорта> record = house.project->ДанныеЭнергоПаспорта;
    record->GetFieldValue(V::enОтаплОбъемЗданияФакт)->SetDouble(612.5);
    record->GetFieldValue(V::enКоэфКомпактн)->SetDouble(0.61);
    TZorvan_Obj copy(house.protocol, house.settings);
    const std::shared_ptr<IДанЭнергоПаспорта> shown = Reopened(copy);
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(shown->GetFieldValue(V::enОтаплОбъемЗданияФакт)->AsDouble(), 612.5);
    EXPECT_DOUBLE_EQ(shown->GetFieldValue(V::enКоэфКомпактн)->AsDouble(), 0.61);
    EXPECT_EQ(shown->GetДатаЗаполнения().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        record->GetДатаЗаполнения().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        << "the passport keeps the date of its calculation";
}

} // namespace
