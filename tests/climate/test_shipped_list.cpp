// The settlement list shipped in Base/ against values of the climate table it was made from.
#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "climate/settlement_list.h"

namespace {

// The source tree's Base/, else the copy next to the test program.
QString ShippedListPath()
{
    // The base folder macro expands to a string literal, so the compiler joins it with the file
    // name before QStringLiteral sees it; a run-time QString would not work here.
    const QString fromSource = QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/klim_st.lib");
    // The test comes first because canonicalFilePath() gives an empty string for a path that does
    // not exist. A folder of that name fails isFile() too and leads to the copy next to the
    // program.
    if (QFileInfo(fromSource).isFile())
        return QFileInfo(fromSource).canonicalFilePath();
    return QCoreApplication::applicationDirPath() + "/Base/klim_st.lib";
}

// The list is read once for the whole suite and shared by its tests, so a test must not change it:
// the next one would see the change.
class ShippedList : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The result is only kept here, not asserted. Each test therefore starts with
        // ASSERT_TRUE(loaded) and stops before it looks anything up in a list that was not read.
        list = new TKlimatDataList;
        loaded = list->Load(ShippedListPath());
    }
    static void TearDownTestSuite()
    {
        delete list;
        list = nullptr;
    }

    // The reference points into the shared list and is good until the suite is torn down. An
    // unknown name throws, which GoogleTest reports as a failure of that one test, instead of a
    // null record being read.
    static const TFullKlimData& Settlement(const char* name)
    {
        const TFullKlimData* record = list->НайтиПоИмени(QString::fromUtf8(name));
        if (!record)
            throw std::runtime_error(std::string("no settlement ") + name);
        return *record;
    }

    static double Month(const TFullKlimData& record, TKlMesIndex month, TKlValueIndex value)
    {
        return record.Месяцы(month).Value(value).DoubleVal();
    }

    static TKlimatDataList* list;
    static bool loaded;
};

TKlimatDataList* ShippedList::list = nullptr;
bool ShippedList::loaded = false;

TEST_F(ShippedList, IsReadCompletely)
{
    ASSERT_TRUE(loaded) << ShippedListPath().toStdString() << ": " << list->LastError().toStdString();
    EXPECT_FALSE(list->LoadedPartially());
    // The count is exact: adding or removing a settlement in the shipped file means changing this
    // number with it.
    EXPECT_EQ(list->Count(), 409);
    EXPECT_TRUE(list->DateKlimatLib.isValid());
}

TEST_F(ShippedList, MoscowHasTheValuesOfTheNorm)
{
    ASSERT_TRUE(loaded);
    const TFullKlimData& moscow = Settlement("Москва");
    EXPECT_EQ(moscow.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092), -26);
    EXPECT_EQ(moscow.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп098), -29);
    EXPECT_EQ(moscow.ТемператураВоздухаНаиболееХолодныхСуток(TKlObespechIndex::klОбесп092), -29);
    EXPECT_EQ(moscow.ТемператураВоздухаНаиболееХолодныхСуток(TKlObespechIndex::klОбесп098), -34);
    EXPECT_EQ(moscow.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8), 204);
    // The expected value is the float nearest to -2.2, about -2.20000005. The comparison is exact,
    // so the double -2.2 would not match it.
    EXPECT_EQ(moscow.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -2.2f);
    EXPECT_EQ(moscow.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt0), 135);
    EXPECT_EQ(moscow.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt10), 222);
    EXPECT_EQ(moscow.ТемператураВоздухаОбеспеченностью094, -13);
    EXPECT_EQ(moscow.БарометрическоеДавление, 997);
    EXPECT_EQ(moscow.ПреобладающееНаправлениеВетраЗаДекабрьФевраль, "З");
    EXPECT_EQ(moscow.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь, 2.0f);
    EXPECT_EQ(moscow.ЛетоТемператураВоздухаОбеспеченностью095, 23.0f);
    EXPECT_EQ(moscow.ЛетоТемператураВоздухаОбеспеченностью099, 26.0f); // fed from the 0.98 value
    EXPECT_EQ(moscow.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца, 57);
    EXPECT_EQ(moscow.СуточныйМаксимумОсадков, 88);
    EXPECT_EQ(moscow.МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль, 0.0);
    // The monthly values come back as doubles, so plain double literals match here, unlike the
    // period temperatures above.
    EXPECT_EQ(Month(moscow, TKlMesIndex::klЯнварь, TKlValueIndex::klРасчТемпер), -7.8);
    EXPECT_EQ(Month(moscow, TKlMesIndex::klДекабрь, TKlValueIndex::klУпругостьПара), 3.9);
    EXPECT_EQ(moscow.Год().Value(TKlValueIndex::klРасчТемпер).DoubleVal(), 5.6);
    EXPECT_EQ(moscow.Год().Value(TKlValueIndex::klУпругостьПара).DoubleVal(), 8.2);
}

TEST_F(ShippedList, OtherSettlementsMatchTheTable)
{
    ASSERT_TRUE(loaded);
    const TFullKlimData& spb = Settlement("Санкт-Петербург");
    EXPECT_EQ(spb.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092), -24);
    EXPECT_EQ(spb.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8), 211);
    // The method returns a double that was widened from a float. The expected -1.2f is widened the
    // same way, since -1.2 as a double differs from about the eighth digit on.
    EXPECT_EQ(spb.ТемператураОтопитПериода(TKlTempProdolOtopPerIndex::klt8), static_cast<double>(-1.2f));
    EXPECT_EQ(spb.ПреобладающееНаправлениеВетраЗаДекабрьФевраль, "ЮЗ, З");

    const TFullKlimData& novosibirsk = Settlement("Новосибирск");
    EXPECT_EQ(novosibirsk.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092), -37);
    EXPECT_EQ(novosibirsk.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt8), 222);
    EXPECT_EQ(novosibirsk.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8, -7.9f);
    EXPECT_EQ(Month(novosibirsk, TKlMesIndex::klЯнварь, TKlValueIndex::klРасчТемпер), -17.6);

    // The comma belongs to the name, so the lookup needs the whole text. The 365 days checked next
    // are the edge case of a period that lasts all year.
    const TFullKlimData& cape = Settlement("Лопатка, мыс");
    EXPECT_EQ(cape.ПродолжительностьПериода(TKlTempProdolOtopPerIndex::klt10), 365);

    // Empty cells of the table keep the defaults of a new record.
    const TFullKlimData& yalta = Settlement("Ялта");
    EXPECT_EQ(yalta.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0, 0.0f);
    // Compares the stored TValue itself, where Month() would first turn it into a double.
    EXPECT_EQ(yalta.Месяцы(TKlMesIndex::klЯнварь).Value(TKlValueIndex::klУпругостьПара).Value(),
        TFullKlimData::TFieldMesValue::TFieldKlValue::TValue(0));
    // A January temperature other than zero shows that the record was really read, so the zeros
    // above come from empty cells.
    EXPECT_NE(Month(yalta, TKlMesIndex::klЯнварь, TKlValueIndex::klРасчТемпер), 0.0);
    EXPECT_TRUE(Settlement("Нерчинск").ПреобладающееНаправлениеВетраЗаДекабрьФевраль.isEmpty());
}

TEST_F(ShippedList, SavesAndRereadsUnchanged)
{
    ASSERT_TRUE(loaded);
    TKlimatDataList reread;
    ASSERT_TRUE(reread.LoadFromXMLBytes(list->SaveToXMLBytes())) << reread.LastError().toStdString();
    // Equal counts must be certain before the loop, because one index is used for both lists.
    // Records are paired by position, so saving has to keep their order as well.
    ASSERT_EQ(reread.Count(), list->Count());
    for (int i = 0; i < list->Count(); ++i) {
        const TFullKlimData& a = *list->Items()[i];
        const TFullKlimData& b = *reread.Items()[i];
        EXPECT_EQ(a.НаселенныйПункт, b.НаселенныйПункт);
        // Exact equality is meant: the number written as text has to read back as the very same
        // value, with no tolerance for rounding.
        EXPECT_EQ(a.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8,
            b.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8);
        EXPECT_EQ(a.УпругостВодПараЗаПериод(), b.УпругостВодПараЗаПериод());
    }
}

} // namespace
