// The solar radiation base of the passport wizards: finding the project's settlement,
// adding a missing one to the user's base, the tick rules and the completeness check.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "model/exception.h"
#include "model/paths.h"
#include "passport_sp50/solar_base.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

struct TRow {
    const char* name;
    // horizontal, north, NE/NW, E/W, SE/SW, south; NaN for an empty cell
    double values[6];
};

constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

const QString kIncomplete = U("У выбранного Вами населённого пункта нехватает данных о солнечной радиации, внесите "
                              "или выбирите другой населённый пункт.");

class SolarBaseTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        installed = tempRoot.path() + "/installed";
        ASSERT_TRUE(QDir().mkpath(installed));
        Write({
            {"москва (центр)", {1100, 310, 330, 520, 760, 900}},
            {"Москва", {1000, 300, 320, 500, 700, 800}},
            {"Пенза", {1200, kEmpty, 400, 600, 800, 1000}},
            {"Омск", {kEmpty, 350, 380, 560, 780, 950}},
        });
        solar = std::make_shared<TСолнечРадImpl>();
    }

    void Write(const std::vector<TRow>& aRows)
    {
        TDataPacket table = TSolarBase::EmptyTable();
        for (const TRow& r : aRows) {
            const int row = table.AppendRow();
            table.SetValue(row, 0, U(r.name));
            for (int f = 0; f < 6; ++f)
                if (!std::isnan(r.values[f]))
                    table.SetValue(row, f + 1, r.values[f]);
        }
        table.SaveToFile(installed + "/" + TSolarBase::FileName());
    }

    QString UserFile() const { return TPathForZorvan::ПутькБазеПользоват() + TSolarBase::FileName(); }

    QString installed;
    std::shared_ptr<IСолнечРад> solar;
    TSolarBase base;
};

TEST_F(SolarBaseTest, FindsTheFirstRowBeginningWithTheNameWithoutRegardToCase)
{
    solar->SetНаселенныйПункт(U("Москва"));
    EXPECT_EQ(base.LoadSunDataToSunGrid(solar, installed + "/"), 0);
    EXPECT_EQ(base.TickedRow(), 0) << "«москва (центр)» comes first in the table";
    EXPECT_EQ(solar->GetВеличСолнечРадГор(), 1100);
    EXPECT_EQ(solar->GetВеличСолнечРадС(), 310);
    EXPECT_EQ(solar->GetВеличСолнечРадСВ(), 330);
    EXPECT_EQ(solar->GetВеличСолнечРадВЗ(), 520);
    EXPECT_EQ(solar->GetВеличСолнечРадЮВЮЗ(), 760);
    EXPECT_EQ(solar->GetВеличСолнечРадЮ(), 900);
    EXPECT_TRUE(ui->messages.empty()) << "a complete row raises no warning";
    EXPECT_EQ(base.Find(U("ОМ")), 3);
    EXPECT_EQ(base.Find(U("Тверь")), -1);
}

TEST_F(SolarBaseTest, RoundTripThroughTheTickedRowAndTheFile)
{
    solar->SetНаселенныйПункт(U("Омск"));
    base.LoadSunDataToSunGrid(solar, installed + "/");
    ui->messages.clear();
    // The user corrects the ticked row and saves: the row stays chosen through its edits,
    // and an edit of another row leaves the tick alone.
    base.SetValue(3, TSolarBase::fGorPol, U("1234,5"));
    EXPECT_EQ(base.TickedRow(), 3) << "an edited row keeps its tick";
    base.SetValue(3, TSolarBase::fName, U("Омск \"Левый берег\" <&>"));
    base.SetValue(1, TSolarBase::fU, U("900"));
    EXPECT_EQ(base.TickedRow(), 3);
    base.Save();

    auto target = std::make_shared<TСолнечРадImpl>();
    target->SetНаселенныйПункт(U("Омск"));
    base.LoadSunGridToSunData(*target);
    EXPECT_EQ(target->GetНаселенныйПункт(), U("Омск \"Левый берег\" <&>"));
    EXPECT_EQ(target->GetВеличСолнечРадГор(), 1234.5);
    EXPECT_EQ(target->GetВеличСолнечРадЮ(), 950);
    EXPECT_TRUE(ui->messages.empty());

    // Written to the user's folder; the installed base stays as shipped.
    TSolarBase reread;
    std::shared_ptr<IСолнечРад> again = std::make_shared<TСолнечРадImpl>();
    again->SetНаселенныйПункт(U("омск \"левый"));
    reread.LoadSunDataToSunGrid(again, installed + "/");
    EXPECT_EQ(reread.FileNameRead(), UserFile());
    EXPECT_EQ(reread.TickedRow(), 3);
    EXPECT_EQ(again->GetВеличСолнечРадГор(), 1234.5);
    TDataPacket shipped;
    shipped.LoadFromFile(installed + "/" + TSolarBase::FileName());
    EXPECT_FALSE(shipped.Value(3, 1).isValid());
}

TEST_F(SolarBaseTest, AppendsAMissingSettlementToTheUsersBaseAndTicksIt)
{
    solar->SetНаселенныйПункт(U("Тверь"));
    solar->SetВеличСолнечРадС(250);
    EXPECT_EQ(base.LoadSunDataToSunGrid(solar, installed + "/"), 4);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, U("Название такого пункта - Тверь не найдено, запись будет добавлена"));
    EXPECT_EQ(base.RowCount(), 5);
    EXPECT_EQ(base.TickedRow(), 4);
    EXPECT_FALSE(base.HasChanges()) << "the new row is written at once";

    TDataPacket written;
    written.LoadFromFile(UserFile());
    ASSERT_EQ(written.RowCount(), 5);
    EXPECT_EQ(written.Value(4, 0).toString(), U("Тверь"));
    EXPECT_EQ(written.Value(4, 2).toDouble(), 250);
    EXPECT_EQ(written.Value(4, 1).toDouble(), 0);
    TDataPacket shipped;
    shipped.LoadFromFile(installed + "/" + TSolarBase::FileName());
    EXPECT_EQ(shipped.RowCount(), 4) << "the installed base is never written";
}

// The settlement is added with empty cells, not zeros, and the page asks for its values
// until they are typed and its row is ticked.
// The placeholder the project shows while no settlement is chosen is never added to the
// base nor kept as the record's settlement; the user is told where to choose one.
TEST_F(SolarBaseTest, ThePlaceholderOfNoSettlementIsNeverAdded)
{
    for (const char* placeholder : {"нет данных", " Нет данных "}) {
        SCOPED_TRACE(placeholder);
        ui->messages.clear();
        solar->SetНаселенныйПункт(U(placeholder));
        EXPECT_EQ(base.LoadSunDataToSunGrid(solar, installed + "/"), 0);
        EXPECT_EQ(base.RowCount(), 4);
        EXPECT_EQ(base.TickedRow(), -1);
        EXPECT_FALSE(base.HasChanges());
        EXPECT_FALSE(QFile::exists(UserFile()));
        EXPECT_EQ(base.Prompt(), QString());
        EXPECT_EQ(solar->GetНаселенныйПункт(), QString());
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text,
            U("Место застройки не выбрано, в базу солнечной радиации ничего не добавлено. Выберите населённый "
              "пункт на странице «Общие данные» главного окна или отметьте его строку в базе солнечной радиации "
              "на шаге 3."));
    }
}

TEST_F(SolarBaseTest, AnAddedSettlementIsEmptyUntilTypedAndThePromptSaysWhatIsMissing)
{
    solar->SetНаселенныйПункт(U("Тверь"));
    solar->SetВеличСолнечРадС(250);
    EXPECT_EQ(base.Prompt(), QString()) << "nothing asked before opening";
    ASSERT_EQ(base.LoadSunDataToSunGrid(solar, installed + "/"), 4);
    TDataPacket written;
    written.LoadFromFile(UserFile());
    ASSERT_EQ(written.RowCount(), 5);
    EXPECT_EQ(written.Value(4, 2).toDouble(), 250);
    for (int field : {1, 3, 4, 5, 6})
        EXPECT_FALSE(written.Value(4, field).isValid()) << "field " << field << " is left for the user to type";
    EXPECT_EQ(base.Prompt(),
        U("Населённый пункт «Тверь» добавлен в базу солнечной радиации без значений. Введите в его строке значения "
          "солнечной радиации за отопительный период, МДж/м² (не заданы: горизонтальная поверхность, северо-восток "
          "и северо-запад, восток и запад, юго-восток и юго-запад, юг), и отметьте строку."));

    // Typed in: the row stays ticked through the edits, so nothing more is asked.
    const char* typed[] = {"1000", "270", "420", "600", "700"};
    const int fields[] = {TSolarBase::fGorPol, TSolarBase::fCVCZ, TSolarBase::fVZ, TSolarBase::fUVUZ, TSolarBase::fU};
    for (int i = 0; i < 5; ++i)
        base.SetValue(4, fields[i], U(typed[i]));
    EXPECT_EQ(base.TickedRow(), 4);
    EXPECT_EQ(base.Prompt(), QString());
    // Unticked, the page asks for the tick.
    ASSERT_TRUE(base.SetTicked(4, false));
    EXPECT_EQ(base.Prompt(), U("Отметьте строку «Тверь», чтобы её значения солнечной радиации вошли в паспорт."));

    // A base that already has the row adds nothing and asks nothing.
    TSolarBase again;
    std::shared_ptr<IСолнечРад> other = std::make_shared<TСолнечРадImpl>();
    other->SetНаселенныйПункт(U("Москва"));
    again.LoadSunDataToSunGrid(other, installed + "/");
    EXPECT_EQ(again.Prompt(), QString());
}

// The values a record lacks are named, in the order of the table.
TEST_F(SolarBaseTest, MissingValuesAreNamedInWords)
{
    TСолнечРадImpl values;
    EXPECT_EQ(TSolarBase::MissingValues(values).size(), 6);
    values.SetВеличСолнечРадГор(1);
    values.SetВеличСолнечРадС(1);
    values.SetВеличСолнечРадСВ(1);
    values.SetВеличСолнечРадЮВЮЗ(1e-13); // at the zero tolerance: missing
    EXPECT_EQ(
        TSolarBase::MissingValues(values), QStringList({U("восток и запад"), U("юго-восток и юго-запад"), U("юг")}));
    values.SetВеличСолнечРадВЗ(1);
    values.SetВеличСолнечРадЮВЮЗ(1);
    values.SetВеличСолнечРадЮ(1);
    EXPECT_TRUE(TSolarBase::MissingValues(values).isEmpty());
}

TEST_F(SolarBaseTest, AMissingFileIsToldAndNothingElseHappens)
{
    QFile::remove(installed + "/" + TSolarBase::FileName());
    solar->SetНаселенныйПункт(U("Москва"));
    try {
        base.LoadSunDataToSunGrid(solar, U("/opt/base/"));
        FAIL() << "no exception";
    } catch (const EZorvanException& error) {
        EXPECT_EQ(error.message(),
            U("Файл не доступен: /opt/base/Base_Soln_Rad.xml. Данные о солнечной радиации не загружены"));
    }
    EXPECT_EQ(solar->GetВеличСолнечРадС(), 0);
    EXPECT_FALSE(QFile::exists(UserFile()));
}

TEST_F(SolarBaseTest, TicksOnlyRowsWithANorthValueAndOneAtATime)
{
    base.LoadSunDataToSunGrid(solar, installed + "/");
    EXPECT_EQ(base.TickedRow(), -1) << "a project without a settlement ticks nothing";
    EXPECT_FALSE(base.SetTicked(2, true)) << "Пенза has no north value";
    EXPECT_EQ(base.TickedRow(), -1);
    EXPECT_TRUE(base.SetTicked(0, true));
    EXPECT_TRUE(base.SetTicked(1, true));
    EXPECT_EQ(base.TickedRow(), 1);

    TSolarBaseModel model(base);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(1, 3), U("12.5")));
    EXPECT_EQ(model.data(model.index(1, 3)).toString(), U("12,5"));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked) << "the edited row stays chosen";
    EXPECT_FALSE(model.setData(model.index(1, 3), U("много")));
    EXPECT_FALSE(model.LastError().isEmpty());
}

TEST_F(SolarBaseTest, WritingBackWithoutATickAndTheCompletenessWarning)
{
    // No settlement, no tick: an empty name and six zeros.
    solar->SetВеличСолнечРадС(99);
    base.LoadSunDataToSunGrid(solar, installed + "/");
    EXPECT_EQ(solar->GetВеличСолнечРадС(), 99) << "opening without a name copies nothing";
    base.LoadSunGridToSunData(*solar);
    EXPECT_EQ(solar->GetНаселенныйПункт(), QString());
    EXPECT_EQ(solar->GetВеличСолнечРадС(), 0);

    // A named settlement without a tick keeps its values, and the user hears which of
    // them are missing: those are what the passport will use.
    solar->SetНаселенныйПункт(U("Свой"));
    solar->SetВеличСолнечРадЮ(5);
    ui->messages.clear();
    base.LoadSunGridToSunData(*solar);
    EXPECT_EQ(solar->GetНаселенныйПункт(), U("Свой"));
    EXPECT_EQ(solar->GetВеличСолнечРадЮ(), 5);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text,
        kIncomplete
            + U("\nНе заданы значения: горизонтальная поверхность, север, северо-восток и северо-запад, восток и "
                "запад, юго-восток и юго-запад."));

    // A ticked row with an empty horizontal cell gives 0 and the warning.
    ASSERT_TRUE(base.SetTicked(3, true));
    ui->messages.clear();
    base.LoadSunGridToSunData(*solar);
    EXPECT_EQ(solar->GetНаселенныйПункт(), U("Омск"));
    EXPECT_EQ(solar->GetВеличСолнечРадГор(), 0);
    EXPECT_EQ(solar->GetВеличСолнечРадС(), 350);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, kIncomplete + U("\nНе заданы значения: горизонтальная поверхность."));
}

TEST_F(SolarBaseTest, DeletingARowAsksAndKeepsTheTickOnItsRow)
{
    solar->SetНаселенныйПункт(U("Омск"));
    base.LoadSunDataToSunGrid(solar, installed + "/");
    ui->messageAnswers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(base.DeleteRow(1));
    EXPECT_EQ(ui->messages.back().text, U("Удалить запись «Москва»?"));
    EXPECT_EQ(base.TickedRow(), 2);
    EXPECT_EQ(base.Value(2, TSolarBase::fName).toString(), U("Омск"));
}

} // namespace
