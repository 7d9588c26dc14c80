// The energy-passport record with its typed cells, the solar radiation record it holds,
// and the rounding of its reals in the project file.
#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include "model/passport_data.h"
#include "storage/project_storage.h"

// GoogleTest prints a value by looking for PrintTo in the namespace of the value's type. QString
// is a global type, so this function has to stand outside the unnamed namespace below. The
// attribute keeps the build quiet if no comparison in this file ends up needing it.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using F = TZorvanEnData::TFieldValue;

// Turns a plain number into an index, so the tests can walk the record from 0 to kValueIndexCount
// - 1 or name a cell by position. The caller shares the record's own cell rather than getting a
// copy, so a store through the pointer changes the record.
std::shared_ptr<IFieldValue> cell(TZorvanEnData& record, int index)
{
    return record.GetFieldValue(static_cast<TValueIndex>(index));
}

// ---- Solar radiation record ----------------------------------------------------------

TEST(SolarRecord, NewRecordGivesNoGainAndAnEmptyName)
{
    TСолнечРадImpl solar;
    EXPECT_EQ(solar.ТеплопоступленияОтСолнечнойРадиации(0.8, 0.9, 0.5, 0.6, 10, 1, 2, 3, 4, 5), 0);
    EXPECT_EQ(solar.GetНаселенныйПункт(), QString());
}

TEST(SolarRecord, GainSumsWindowsByOrientationAndSkylights)
{
    // The six radiation values and the five areas are pairwise different, so exchanging two
    // orientations changes the sum instead of cancelling out.
    TСолнечРадImpl solar;
    solar.SetВеличСолнечРадС(100);
    solar.SetВеличСолнечРадЮ(300);
    solar.SetВеличСолнечРадЮВЮЗ(250);
    solar.SetВеличСолнечРадВЗ(200);
    solar.SetВеличСолнечРадСВ(120);
    solar.SetВеличСолнечРадГор(400);
    // a6 east/west 1, a7 north 2, a8 north-east/west 3, a9 south 4, a10 south-east/west 5:
    // 200 + 200 + 360 + 1200 + 1250 = 3210, times 0.8 · 0.9 = 2311.2, plus 0.5 · 0.6 · 10 · 400.
    EXPECT_DOUBLE_EQ(solar.ТеплопоступленияОтСолнечнойРадиации(0.8, 0.9, 0.5, 0.6, 10, 1, 2, 3, 4, 5), 3511.2);
    // Each orientation reaches its own area: only the south windows count here.
    EXPECT_DOUBLE_EQ(solar.ТеплопоступленияОтСолнечнойРадиации(1, 1, 0, 0, 0, 0, 0, 0, 2, 0), 600);
    // With both window coefficients at 0 the skylights still count in full: 1 · 1 · 3 · 400 =
    // 1200. The two products are added and do not scale each other.
    EXPECT_DOUBLE_EQ(solar.ТеплопоступленияОтСолнечнойРадиации(0, 0, 1, 1, 3, 0, 0, 0, 0, 0), 1200);
}

TEST(SolarRecord, KeepsTheNameAsGiven)
{
    // The name must come back with its leading spaces and its trailing one, so the record does no
    // trimming. QString compares null and empty as equal, so the last check does not tell which of
    // the two is returned.
    TСолнечРадImpl solar;
    solar.SetНаселенныйПункт(QStringLiteral("  Тверь "));
    EXPECT_EQ(solar.GetНаселенныйПункт(), QStringLiteral("  Тверь "));
    solar.SetНаселенныйПункт(QString());
    EXPECT_EQ(solar.GetНаселенныйПункт(), QString());
}

// ---- Passport record -----------------------------------------------------------------

TEST(PassportRecord, NewRecordHasCellsOfTheirKindsAndTheSiteDefaults)
{
    TZorvanEnData record;
    int strings = 0, integers = 0, booleans = 0, doubles = 0;
    // Every index is visited and every kind is counted, with an unknown kind reported as a
    // failure. The four totals give 13 + 5 + 3 + 134 = 155, which matches 155 being the first
    // index refused in a later test. A new cell has to raise one of the totals.
    for (int i = 0; i < kValueIndexCount; ++i) {
        const auto c = cell(record, i);
        EXPECT_EQ(c->GetMode(), TFieldValueMode::fvlUser) << i;
        EXPECT_EQ(c->GetDataType(), TZorvanEnData::DataTypeOf(static_cast<TValueIndex>(i))) << i;
        switch (c->GetDataType()) {
        case F::kString: ++strings; break;
        case F::kInteger: ++integers; break;
        case F::kBoolean: ++booleans; break;
        case F::kDouble: ++doubles; break;
        default: ADD_FAILURE() << "cell " << i << " of kind " << c->GetDataType();
        }
        // Only the household heat cell carries a format mask.
        EXPECT_EQ(c->GetFrmtMaska().isEmpty(), i != 62) << i;
        EXPECT_EQ(c->GetFrmtValue(), QString()) << i;
    }
    EXPECT_EQ(strings, 13);
    EXPECT_EQ(integers, 5);
    EXPECT_EQ(booleans, 3);
    EXPECT_EQ(doubles, 134);

    // These checks hold the numeric values of the kinds, not just the enumerator names. The counts
    // above would still pass if F were renumbered, these would not.
    EXPECT_EQ(cell(record, 0)->GetDataType(), 256);
    EXPECT_EQ(cell(record, 21)->GetDataType(), 3);
    EXPECT_EQ(cell(record, 144)->GetDataType(), 11);
    EXPECT_EQ(cell(record, 1)->GetDataType(), 5);
    EXPECT_EQ(
        record.GetFieldValue(TValueIndex::enРазмещениеВЗастройке)->AsString(), QStringLiteral("Отдельно стоящее"));
    // Every letter is Cyrillic: the word reaches the printed passport.
    const QString frame = record.GetFieldValue(TValueIndex::enКонструктивноеРешение)->AsString();
    EXPECT_EQ(frame, QStringLiteral("Каркасное"));
    for (const QChar letter : frame)
        EXPECT_GE(letter.unicode(), 0x0400) << "a Latin look-alike in " << frame.toStdString();
    EXPECT_EQ(record.GetFieldValue(TValueIndex::enВеличБытТеплВыд1м2)->GetFrmtMaska(),
        QStringLiteral("17 + (10 - 17) / (45 - 20) * (%4.1f - 20) = %4.1f Вт/(м3С)"));

    // A new record already owns a solar record filled with zeros, while the construction and
    // section lists stay null until someone supplies them. Callers therefore have to test those
    // lists before use.
    ASSERT_TRUE(record.GetСолнечРад());
    EXPECT_EQ(record.GetСолнечРад()->GetВеличСолнечРадГор(), 0);
    EXPECT_FALSE(record.GetВсеКонструкции());
    EXPECT_FALSE(record.GetСекцияЗданияЛист());
    EXPECT_FALSE(record.GetВсеКонстрСортПоRo());
    EXPECT_FALSE(record.GetВсеКонстрСортПоИмени());
    EXPECT_TRUE(record.GetДатаЗаполнения().isValid());
    EXPECT_EQ(record.GetInputMode(), TFieldValueMode::fvlUser);
}

TEST(PassportRecord, TypedStoresAcceptOnlyTheirKindAndLeaveTheCellOtherwise)
{
    TZorvanEnData record;
    const auto temperature = record.GetFieldValue(TValueIndex::enВнутрТемпература);
    temperature->SetInteger(21);
    EXPECT_EQ(temperature->AsInteger(), 21);

    // The two names go into the expected message as its %1 and %2, so they must be spelled as the
    // program spells the kinds.
    struct Case {
        TValueIndex index;
        const char* setter;
        const char* cellKind;
        std::function<void(IFieldValue&)> store;
    };
    // No widening takes place between kinds: even the whole number 4 is refused by a real cell,
    // and 1 is refused by a Boolean one.
    const Case cases[] = {
        {TValueIndex::enВнутрТемпература, "Double", "Integer", [](IFieldValue& c) { c.SetDouble(20.5); }},
        {TValueIndex::enТипЗдания, "Double", "String", [](IFieldValue& c) { c.SetDouble(1); }},
        {TValueIndex::enГСОП, "String", "Double", [](IFieldValue& c) { c.SetString(QStringLiteral("x")); }},
        {TValueIndex::enГСОП, "Integer", "Double", [](IFieldValue& c) { c.SetInteger(4); }},
        {TValueIndex::enПервыйЭтажОбщПом, "Integer", "Boolean", [](IFieldValue& c) { c.SetInteger(1); }},
        {TValueIndex::enЭтажность, "Boolean", "String", [](IFieldValue& c) { c.SetBoolean(true); }},
    };
    for (const Case& c : cases) {
        const auto target = record.GetFieldValue(c.index);
        // The value is taken before the store so that the check after the exception proves the
        // refusal happened before the cell was changed.
        const TFieldVariant before = target->GetValue();
        try {
            c.store(*target);
            ADD_FAILURE() << c.setter << " into " << c.cellKind << " was accepted";
        } catch (const TZorvanEnData::EFieldValue& error) {
            EXPECT_EQ(error.message(),
                QStringLiteral("Нельзя поместить данные типа %1 в поле типа %2!")
                    .arg(QString::fromLatin1(c.setter), QString::fromLatin1(c.cellKind)));
        }
        EXPECT_EQ(target->GetValue(), before) << c.setter << " into " << c.cellKind;
    }
    EXPECT_EQ(temperature->AsInteger(), 21);
}

TEST(PassportRecord, UncheckedValuesKeepTheCellKindAndConvertOnReading)
{
    TZorvanEnData record;
    const auto gsop = record.GetFieldValue(TValueIndex::enГСОП);
    EXPECT_EQ(gsop->AsDouble(), 0) << "an empty cell reads as 0";
    EXPECT_EQ(gsop->AsString(), QString());
    EXPECT_FALSE(gsop->AsBoolean());

    // SetValue skips the kind check that SetString makes, so the cell now holds text while still
    // calling itself a real. Conversion waits until reading, which is why text that is no number
    // raises the exception in AsDouble and not here. Both "," and "." are read as the decimal
    // separator.
    gsop->SetValue(QStringLiteral("4949,5"));
    EXPECT_EQ(gsop->GetDataType(), 5);
    EXPECT_EQ(gsop->AsDouble(), 4949.5);
    EXPECT_EQ(gsop->AsInteger(), 4950) << "a half goes to the even neighbour";
    gsop->SetValue(QStringLiteral("4949.5"));
    EXPECT_EQ(gsop->AsDouble(), 4949.5);
    gsop->SetValue(QStringLiteral("много"));
    EXPECT_THROW(gsop->AsDouble(), zorvan::Exception);
    EXPECT_THROW(gsop->AsInteger(), zorvan::Exception);

    // Ties go to the even neighbour, so 2.5 gives 2 while 4949.5 above gave 4950. Text made from a
    // real uses the comma.
    gsop->SetDouble(2.5);
    EXPECT_EQ(gsop->AsInteger(), 2);
    EXPECT_EQ(gsop->AsString(), QStringLiteral("2,5"));
    EXPECT_TRUE(gsop->AsBoolean());
    gsop->SetDouble(std::numeric_limits<double>::quiet_NaN());
    EXPECT_THROW(gsop->AsInteger(), zorvan::Exception) << "no whole number is not a number";

    const auto flag = record.GetFieldValue(TValueIndex::enЕстьНаПоследнемЭтажТехПом);
    flag->SetBoolean(true);
    EXPECT_EQ(flag->AsInteger(), 1);
    EXPECT_EQ(flag->AsDouble(), 1);
    flag->SetValue(QStringLiteral("FALSE"));
    EXPECT_FALSE(flag->AsBoolean());
    flag->SetValue(QStringLiteral("да"));
    EXPECT_THROW(flag->AsBoolean(), zorvan::Exception);
}

TEST(PassportRecord, InputModeReachesOnlyCellsPutInLater)
{
    TZorvanEnData record;
    record.SetInputMode(TFieldValueMode::fvlCalc);
    EXPECT_EQ(record.InputMode(), TFieldValueMode::fvlCalc);
    for (int i = 0; i < kValueIndexCount; ++i)
        EXPECT_EQ(cell(record, i)->GetMode(), TFieldValueMode::fvlUser) << i;

    // The record keeps the very object it is given and stamps its own input mode on it, so the
    // caller's replacement changes from its former mode to fvlCalc. Cells already in the record
    // are not restamped.
    auto replacement = std::make_shared<TZorvanEnData::TFieldValue>(F::kDouble);
    replacement->SetDouble(7);
    record.SetFieldValue(TValueIndex::enГСОП, replacement);
    EXPECT_EQ(record.GetFieldValue(TValueIndex::enГСОП), replacement);
    EXPECT_EQ(replacement->GetMode(), TFieldValueMode::fvlCalc);
    EXPECT_EQ(cell(record, 41)->GetMode(), TFieldValueMode::fvlUser);
}

TEST(PassportRecord, RefusesIndexesOutsideTheRecordAndMissingCells)
{
    TZorvanEnData record;
    // 155 is one past the last cell and -1 one before the first, so both ends of the range check
    // are covered, for reading and, at the upper end, for storing.
    EXPECT_THROW(record.GetFieldValue(static_cast<TValueIndex>(155)), zorvan::ArgumentOutOfRange);
    EXPECT_THROW(record.GetFieldValue(static_cast<TValueIndex>(-1)), zorvan::ArgumentOutOfRange);
    EXPECT_THROW(record.SetFieldValue(static_cast<TValueIndex>(155), std::make_shared<F>(F::kDouble)),
        zorvan::ArgumentOutOfRange);
    // A null cell is refused before the old one is released, so the record keeps a usable cell at
    // this index.
    const auto before = record.GetFieldValue(TValueIndex::enГСОП);
    EXPECT_THROW(record.SetFieldValue(TValueIndex::enГСОП, nullptr), zorvan::Exception);
    EXPECT_EQ(record.GetFieldValue(TValueIndex::enГСОП), before);
}

TEST(PassportRecord, RealsAreStoredRoundedHalfAwayFromZeroAtTwoDecimals)
{
    struct Case {
        double value;
        double stored;
    };
    // The exact binary value is rounded, not the decimal text. The double for 12.345 lies slightly
    // above it and gives 12.35, while the one for 1.005 lies slightly below and gives 1.0. Adding
    // a small correction before rounding would break the 2.675 and 1.005 rows.
    const Case cases[] = {
        {12.345, 12.35},
        {-12.345, -12.35},
        {2.675, 2.67}, // the double nearest to 2.675 lies just below it
        {0.125, 0.13}, // exact in binary: a true half goes away from zero
        {-0.125, -0.13},
        {1.005, 1.0},
        {4949.6, 4949.6},
        {0, 0},
        {1e-5, 0},
        {123456789.994, 123456789.99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundPassportValue(c.value), c.stored) << c.value;
    // Values without decimals to round pass through unchanged. NaN needs isnan because it compares
    // unequal even to itself.
    EXPECT_TRUE(std::isnan(RoundPassportValue(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(RoundPassportValue(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

} // namespace
