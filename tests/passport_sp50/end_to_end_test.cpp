// The SP 50 passport of a realistic block of flats, end to end as the main window runs
// it: the heat-loss calculation of the whole project, the wizard accepted with its
// defaults, the calculation, the passport window's tables and the printed forms'
// data. Every check compares two parts of the program with each other or with the
// settlement's climate record, so none needs a number worked out by hand.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "calc/calc_driver.h"
#include "climate/climate_record.h"
#include "climate/solar_record.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/paths.h"
#include "model/sections.h"
#include "passport_sp50/master_grid.h"
#include "passport_sp50/passport_factory.h"
#include "passport_sp50/passport_grids.h"
#include "passport_sp50/passport_reports.h"
#include "passport_sp50/solar_base.h"
#include "platform/text_format.h"
#include "support/realistic_building.h"
#include "support/temp_env.h"

namespace {

using V = TValueIndex;
using zorvan::test::RealisticBuilding;

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

// The wizard as a user who accepts every default: the window's own steps without the
// widgets (the solar base opened on the record's settlement, the grid loaded from the
// record, finished when it may, both written back).
class DefaultWizardWindows : public IEnPaspWindows {
public:
    int wizards = 0;
    std::map<int, double> typedSolar;
    bool couldFinish = false;
    QString writeBackError;
    int windows = 0;
    QStringList protocol;

    bool ShowMaster(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord, const std::shared_ptr<IZorvanAddToProtocol>&,
        const QString& aBaseFolder) override
    {
        ++wizards;
        TSolarBase solar;
        std::shared_ptr<IСолнечРад> copy = std::make_shared<TСолнечРадImpl>();
        if (const std::shared_ptr<IСолнечРад> own = aRecord->GetСолнечРад())
            copy->SetНаселенныйПункт(own->GetНаселенныйПункт());
        solar.LoadSunDataToSunGrid(copy, aBaseFolder);
        // The values the user types into the settlement's row (the shipped base has none).
        if (!typedSolar.empty()) {
            const int row = solar.Find(copy->GetНаселенныйПункт());
            if (row >= 0) {
                for (const auto& [field, value] : typedSolar)
                    solar.SetValue(row, field, value);
                solar.SetTicked(row, true);
            }
        }
        TMasterEnPaspGrid grid;
        grid.LoadDataToGrid(aRecord);
        couldFinish = grid.CanFinish();
        if (!couldFinish)
            return false;
        if (solar.HasChanges())
            solar.Save();
        writeBackError = grid.LoadGridToData(*aRecord);
        if (!writeBackError.isEmpty())
            return false;
        solar.LoadSunGridToSunData(*copy);
        aRecord->SetСолнечРад(copy);
        return true;
    }
    void ShowEnPasp(const std::shared_ptr<IДанЭнергоПаспорта>&, const std::shared_ptr<IZorvanGetProtocol>& aProtocol,
        const QString&) override
    {
        ++windows;
        if (aProtocol)
            protocol = aProtocol->GetList();
    }
};

using zorvan::test::ShownNumber;

// Half a unit of the last decimal a FormatFloat pattern shows ("0.##" → 0.005).
double HalfLastDigit(const QString& aPattern)
{
    const qsizetype dot = aPattern.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(aPattern.size() - dot - 1);
    return 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

class Sp50EndToEnd : public zorvan::test::IsolatedEnvironment {
protected:
    static constexpr const char* kSettlement = "Тверь";

    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        // The shipped solar base, where the program installs it.
        const QString installed = tempRoot.path() + QStringLiteral("/installed");
        ASSERT_TRUE(QDir().mkpath(installed));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVAN_SOURCE_BASE_DIR "/") + TSolarBase::FileName(),
            installed + QLatin1Char('/') + TSolarBase::FileName()));

        building = std::make_unique<RealisticBuilding>(RealisticBuilding::ShippedSettlementList(), U(kSettlement));
        windows = std::make_shared<DefaultWizardWindows>();
        SetEnPaspWindows(windows);
        RunHeatLoss();
        RunPassport();
    }
    void TearDown() override
    {
        SetEnPaspWindows(nullptr);
        IsolatedEnvironment::TearDown();
    }

    // F9: what the main window does before and for the whole-project calculation.
    void RunHeatLoss()
    {
        TZorvan_Obj& project = *building->project;
        project.AllOgragKonstr()->ApplyFloorZoneResistances();
        project.ПроверитьВысоты();
        project.ПосчитатьВысотуЭтажа();
        std::shared_ptr<IОбшиеРезультатыЗдание> result;
        TCalcZorvan::CalcZorvanProject(project, nullptr, building->settings, result);
        ASSERT_TRUE(result) << "the heat-loss calculation gave no result";
    }

    // The passport wizard command: the check of stored values, then the variant's wizard.
    void RunPassport(bool aFirst = true)
    {
        TZorvan_Obj& project = *building->project;
        project.ПосчитатьВысотуЭтажа();
        record = project.ДанныеЭнергоПаспорта;
        const std::shared_ptr<IПроект> adapter = project.GetInterface();
        TЭнергоПаспортаСП50 passport;
        const bool nothingStored = passport.ПроверитьИмеющиесяДанные(record, adapter)->GetСписок().isEmpty();
        if (aFirst) {
            EXPECT_TRUE(nothingStored);
        }
        passport.ЗапуститьМастер(
            record, adapter, project.GetСlimatology(), &project, TPathForZorvan().Path_BaseInstal() + "/", false);
        grids.LoadDataToGrid(record);
    }

    double get(V aIndex) const { return record->GetFieldValue(aIndex)->AsDouble(); }

    // The frxPZ value of a name, as the printed forms get it.
    std::optional<QVariant> printed(zorvan::ReportSource& aSource, const QString& aName) const
    {
        return aSource.FieldValue(QStringLiteral("frxPZ"), aName);
    }

    // The rows of a summary data set of the printed forms, field by field.
    static std::vector<std::map<QString, QString>> Rows(zorvan::ReportSource& aSource, const QString& aSet)
    {
        std::vector<std::map<QString, QString>> rows;
        zorvan::IReportDataSet* set = aSource.DataSet(aSet);
        if (!set)
            return rows;
        for (set->First(); !set->Eof(); set->Next()) {
            std::map<QString, QString> row;
            for (const QString& field : set->Fields()) {
                const std::optional<QVariant> value = set->Value(field);
                row[field] = value ? value->toString() : QString();
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // The enclosures and openings the heat-loss model calculated, with their results.
    struct TModelEnclosure {
        TPomeshenie* room;
        TOgragdenie* enclosure;
        std::shared_ptr<IРезТрансмПотерьОгражд> result;
    };
    std::vector<TModelEnclosure> ModelEnclosures() const
    {
        std::vector<TModelEnclosure> all;
        for (TEtaj* floor : building->project->Этажи())
            for (TPomeshenie* room : floor->Помещения())
                for (TOgragdenie* enclosure : room->Ограждения()) {
                    all.push_back({room, enclosure,
                        std::dynamic_pointer_cast<IРезТрансмПотерьОгражд>(enclosure->GetInterface()->GetРезультаты())});
                    for (TOgragdenie* opening : enclosure->Проемы())
                        all.push_back({room, opening,
                            std::dynamic_pointer_cast<IРезТрансмПотерьОгражд>(
                                opening->GetInterface()->GetРезультаты())});
                }
        return all;
    }

    // The lowest temperature of a heated room of the building.
    double LowestHeatedTemperature() const
    {
        double lowest = 1e9;
        for (TEtaj* floor : building->project->Этажи())
            for (TPomeshenie* room : floor->Помещения())
                lowest = std::min(lowest, room->Temper);
        return lowest;
    }

    // Whether the heat-loss model sees the enclosure as part of the envelope: losing heat
    // to the outside air (no coefficient, or a coefficient n up to 1) or to a space
    // colder than every heated room; an enclosure at the temperature of a heated
    // neighbour lies between two heated rooms.
    bool InEnvelope(const TOgragdenie& aEnclosure) const
    {
        const double p = aEnclosure.PopKoef;
        if (p >= 0 && p <= 1)
            return true;
        return p < LowestHeatedTemperature();
    }

    std::unique_ptr<RealisticBuilding> building;
    std::shared_ptr<DefaultWizardWindows> windows;
    std::shared_ptr<IДанЭнергоПаспорта> record;
    TEnPaspGrids grids;
};

TEST_F(Sp50EndToEnd, TheWizardWithItsDefaultsCalculatesThePassport)
{
    EXPECT_EQ(building->rooms, RealisticBuilding::kStoreys * RealisticBuilding::kSections * 10);
    EXPECT_EQ(windows->wizards, 1);
    EXPECT_TRUE(windows->couldFinish) << "the wizard's defaults let it finish";
    EXPECT_EQ(windows->writeBackError, QString());
    EXPECT_EQ(windows->windows, 1) << "the passport window opens after the calculation";
    EXPECT_GT(get(V::enОтаплОбъемЗдания), 0);
    EXPECT_GT(get(V::enУделТеплозащХарактЗдания), 0);
    // Told only that the settlement's solar values are to be typed (the shipped base has
    // no rows): added to the base, and missing.
    for (const auto& message : ui->messages)
        if (!message.text.contains(U("Тверь не найдено, запись будет добавлена"))
            && !message.text.contains(U("нехватает данных о солнечной радиации")))
            ADD_FAILURE() << "the user was told: " << message.text.toStdString();
}

TEST_F(Sp50EndToEnd, ClimateAndDegreeDaysAreTheSettlementsRecord)
{
    const TFullKlimData& climate = building->Climate();
    const TKlTempProdolOtopPerIndex period = building->project->ТемператураОтопительПериодаIndx;
    const double zot = climate.ПродолжительностьПериода(period);
    const double tot = climate.ТемператураОтопитПериода(period);
    ASSERT_GT(zot, 0) << "the shipped record of " << kSettlement << " has a heating period";
    EXPECT_NEAR(get(V::enПродолжитОтопитПериода), zot, 1e-9);
    EXPECT_NEAR(get(V::enСредняяТемпОтопитПериода), tot, 1e-6);
    EXPECT_NEAR(get(V::enСредняяТемпХолодПятиДневки),
        climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092, 1e-9);
    const double tv = get(V::enВнутрТемпература);
    EXPECT_GT(tv, tot);
    EXPECT_NEAR(get(V::enГСОП), (tv - tot) * zot, 0.5) << "degree-days of the passport's own temperatures";
}

TEST_F(Sp50EndToEnd, EnvelopeSumEqualsTheHeatLossModelsExternalEnclosures)
{
    // The passport's Σ n·A/R is kоб·Vот. The heat-loss model's side takes the areas and
    // resistances it calculated for the enclosures of the envelope, each with the
    // passport's own coefficient n of the room's part of the building.
    const std::shared_ptr<IВсеКонструкции> all = record->GetВсеКонструкции();
    ASSERT_TRUE(all);
    std::map<QString, std::shared_ptr<IКонструкция>> byName;
    for (int i = 0; i < all->GetКоличество(); ++i)
        byName[all->GetКонструкция(i)->GetName()] = all->GetКонструкция(i);

    double model = 0;
    QStringList terms;
    for (const TModelEnclosure& e : ModelEnclosures()) {
        ASSERT_TRUE(e.result) << "no heat-loss result for an enclosure of room " << e.room->Nomer().toStdString();
        if (!InEnvelope(*e.enclosure) || e.result->GetRo() <= 0)
            continue;
        const std::shared_ptr<IКонструкция>& konstr = byName[e.enclosure->OgragKonstr()->Name];
        ASSERT_TRUE(konstr);
        const double n = e.room->ПодвальнаяЧастьЗдания() ? konstr->GetNПодвальнойЧасти()
            : e.room->ТехничПомещЛЛУ()                   ? konstr->GetNТехничПомещЛЛУ()
                                                         : konstr->GetNОсновнойЧастиЗдания();
        model += n * e.result->GetРасчПлощадь() / e.result->GetRo();
    }
    const double passport = get(V::enУделТеплозащХарактЗдания) * get(V::enОтаплОбъемЗдания);
    EXPECT_GT(model, 0);
    EXPECT_NEAR(passport, model, 1e-6 * model + 0.01)
        << "kоб·Vот = " << passport << ", the heat-loss model's envelope gives " << model;
}

TEST_F(Sp50EndToEnd, EnvelopeConstructionsAreTheHeatLossModelsExternalOnes)
{
    // Each construction's share of n·A/R against the heat-loss model: a construction
    // of the envelope has one, a construction only between heated rooms none.
    std::set<QString> envelope;
    std::set<QString> used;
    for (const TModelEnclosure& e : ModelEnclosures()) {
        const QString name = e.enclosure->OgragKonstr()->Name;
        used.insert(name);
        if (e.result && InEnvelope(*e.enclosure))
            envelope.insert(name);
    }
    const std::shared_ptr<IВсеКонструкции> all = record->GetВсеКонструкции();
    ASSERT_TRUE(all);
    for (int i = 0; i < all->GetКоличество(); ++i) {
        const std::shared_ptr<IКонструкция> k = all->GetКонструкция(i);
        if (!used.count(k->GetName()))
            continue;
        const double share
            = k->nAdivRoОсновнойЧасти(nullptr) + k->nAdivRoПодвальнойЧасти(nullptr) + k->nAdivRoТехничПомещЛЛУ(nullptr);
        if (envelope.count(k->GetName())) {
            EXPECT_GT(share, 0) << "envelope construction left out of kоб: " << k->GetName().toStdString();
        } else {
            EXPECT_EQ(share, 0) << "construction between heated rooms counted in kоб: " << k->GetName().toStdString();
        }
    }
}

TEST_F(Sp50EndToEnd, AreaTableHoldsTheHeatLossModelsEnvelope)
{
    // The window's area table groups the constructions by kind; together its lines hold
    // the envelope's area as the heat-loss model calculated it, nothing more.
    double model = 0;
    for (const TModelEnclosure& e : ModelEnclosures())
        if (e.result && InEnvelope(*e.enclosure))
            model += e.result->GetРасчПлощадь();
    const std::shared_ptr<IМодифКонструцияЛист> byName = record->GetВсеКонстрСортПоИмени();
    ASSERT_TRUE(byName);
    double table = 0;
    QStringList lines;
    for (int i = 0; i < byName->GetКоличество(); ++i) {
        table += byName->GetЭлемент(i)->GetПлощадьРабочая();
        lines << byName->GetЭлемент(i)->GetНаименование() + QStringLiteral(": ")
                + QString::number(byName->GetЭлемент(i)->GetПлощадьРабочая());
    }
    EXPECT_GT(model, 0);
    EXPECT_NEAR(table, model, 0.01) << lines.join(QStringLiteral("; ")).toStdString();
}

TEST_F(Sp50EndToEnd, AppendixDAreasEqualThePassportsTables)
{
    // Appendix D lists the constructions by resistance with their areas; the window's
    // area table lists them by kind. Each kind has the same area in both.
    zorvan::ReportSource source = EnPaspReportSource(record);
    const auto appendix = Rows(source, QStringLiteral("UDSКонструкцииСортПоRo"));
    ASSERT_FALSE(appendix.empty());
    std::map<QString, double> printedByKind;
    for (const auto& row : appendix)
        printedByKind[row.at(QStringLiteral("Наименование")).trimmed()]
            += ShownNumber(row.at(QStringLiteral("ПлощадьРабочая"))).value_or(0);
    const std::shared_ptr<IМодифКонструцияЛист> byName = record->GetВсеКонстрСортПоИмени();
    ASSERT_TRUE(byName);
    std::map<QString, double> table;
    for (int i = 0; i < byName->GetКоличество(); ++i)
        table[byName->GetЭлемент(i)->GetНаименование().trimmed()] += byName->GetЭлемент(i)->GetПлощадьРабочая();
    ASSERT_FALSE(table.empty());
    for (const auto& [kind, area] : table)
        EXPECT_NEAR(printedByKind[kind], area, 0.01) << "appendix D area of \"" << kind.toStdString() << '"';
    for (const auto& [kind, area] : printedByKind)
        EXPECT_TRUE(table.count(kind)) << "appendix D lists \"" << kind.toStdString() << "\" the area table has not";

    // The areas appendix D prints by kind come from the same envelope.
    const struct {
        const char* field;
        TOgragKonstr* RealisticBuilding::*konstr;
    } kinds[] = {
        {"ПлощОболочкиЧердПерекрытий", &RealisticBuilding::atticFloor},
        {"ПлощОболочкиВходДверей", &RealisticBuilding::entranceDoor},
        {"ПлощВходДверей", &RealisticBuilding::entranceDoor},
    };
    for (const auto& kind : kinds) {
        double model = 0;
        for (const TModelEnclosure& e : ModelEnclosures())
            if (e.result && e.enclosure->OgragKonstr() == building.get()->*kind.konstr)
                model += e.result->GetРасчПлощадь();
        const std::optional<QVariant> value = printed(source, U(kind.field));
        EXPECT_NEAR(value ? value->toDouble() : 0, model, 0.01) << kind.field;
    }
}

// The norm gives no value for Kобщ, nв, qбыт, Kвент, Kбыт, Kрад and the coefficients'
// norm column: those print "—", never a 0 that reads as a norm; kоб.тр prints its value.
TEST_F(Sp50EndToEnd, QuantitiesWithoutANormPrintADashNotZero)
{
    zorvan::ReportSource source = EnPaspReportSource(record);
    for (const char* name :
        {"ОбщийКоэфТеплоперЗданияНорм", "СреднКратнВоздухообменаЗданияНорм", "ВеличБытТеплВыд1м2Норм",
            "УделВентХарактНорм", "УделХарактБытТепловыдНорм", "УделХарактТеплопостСолнРадНорм"}) {
        const std::optional<QVariant> value = printed(source, QString::fromUtf8(name));
        ASSERT_TRUE(value) << name;
        EXPECT_EQ(value->toString(), QStringLiteral("—")) << name;
    }
    const std::optional<QVariant> kобТр = printed(source, QStringLiteral("УделТеплозащХарактЗданияНорм"));
    ASSERT_TRUE(kобТр);
    EXPECT_GT(kобТр->toDouble(), 0);
    // An actual value nobody measured prints "—"; a measured one prints as typed.
    const std::optional<QVariant> unmeasured = printed(source, QStringLiteral("ОтаплОбъемЗданияФакт"));
    ASSERT_TRUE(unmeasured);
    EXPECT_EQ(unmeasured->toString(), QStringLiteral("—"));
    record->GetFieldValue(TValueIndex::enОтаплОбъемЗданияФакт)->SetDouble(480.5);
    zorvan::ReportSource again = EnPaspReportSource(record);
    const std::optional<QVariant> measured = printed(again, QStringLiteral("ОтаплОбъемЗданияФакт"));
    ASSERT_TRUE(measured);
    EXPECT_DOUBLE_EQ(measured->toDouble(), 480.5);
}

TEST_F(Sp50EndToEnd, EveryNumberTheNotePrintsIsTheWindows)
{
    // Each value cell of the window's grids bound to a record value against the same
    // value in the printed forms' data: equal to the last digit the window shows.
    zorvan::ReportSource source = EnPaspReportSource(record);
    int compared = 0;
    for (int g = 0; g < TEnPaspGrids::kGridCount; ++g) {
        const TEnPaspGrid& grid = grids.Grid(g);
        for (int r = 0; r < grid.RowCount(); ++r)
            for (int c = 0; c < int(grid.rows[r].size()); ++c) {
                const TEnPaspGrid::TCell& cell = grid.Cell(r, c);
                if (cell.target != TEnPaspGrid::TTarget::Field || cell.format.isEmpty())
                    continue;
                const QString name = QString::fromUtf8(TZorvanEnData::ValueName(cell.value));
                const std::optional<QVariant> value = printed(source, name);
                if (!value)
                    continue; // not among the printed names
                // A quantity without a norm shows "—" in the window and prints the same.
                if (cell.text == QStringLiteral("—")) {
                    EXPECT_EQ(value->toString(), cell.text) << name.toStdString();
                    ++compared;
                    continue;
                }
                const std::optional<double> shown = ShownNumber(cell.text);
                ASSERT_TRUE(shown) << name.toStdString() << " shows \"" << cell.text.toStdString() << '"';
                const double tolerance = cell.format == QStringLiteral("G") ? 1e-9 : HalfLastDigit(cell.format);
                EXPECT_NEAR(value->toDouble(), *shown, tolerance)
                    << grid.name.toStdString() << " row " << r << ": " << name.toStdString();
                ++compared;
            }
    }
    EXPECT_GT(compared, 30);
}

TEST_F(Sp50EndToEnd, NoIndicatorIsZeroOrEmptyWhenItsInputsArePresent)
{
    zorvan::ReportSource source = EnPaspReportSource(record);
    // The block has all of these: heated rooms, flats, windows on four sides, entrance
    // doors, an attic floor, a floor over the cellar, a climate and the norms.
    const char* const numbers[] = {"ОтаплОбъемЗдания", "ОтаплОбъемЖилойЧасти", "СуммаПлощЭтажЗдания",
        "ПлощПолаЖилПомещ", "ОбщаяПлощНарОгр", "ОбщаяПлощФасадов", "ПлощадьСтенЗдания", "ПлощОстеклС", "ПлощОстеклЮ",
        "ПлощОстеклВ", "ПлощОстеклЗ", "ПлощВсегоОстекл", "ПлощОболочкиВходДверей", "ПлощОболочкиЧердПерекрытий",
        "ПлощПерекрытНадПодвал", "КоэфКомпактн", "КоэфОстекления", "ВысотаДоВытяжнойШахты", "ГСОП",
        "ПродолжитОтопитПериода", "ВнутрТемпература", "УделТеплозащХарактЗдания", "УделТеплозащХарактЗданияНорм",
        "ОбщийКоэфТеплоперЗдания", "УделВентХаракт", "СреднКратнВоздухообменаЖил", "КолПриточВоздЖил",
        "СреднПлотнПриточнВоздуха", "УделХарактБытТепловыд", "ВеличБытТеплВыд1м2", "РасчетУдельХарактРасхТеплЭнергии",
        "НормирУдельХарактРасхТеплЭнергии", "РасхТеплЭнерОтоплВентЗданОтопПериод", "ОбщТеплопЗданЗаОтопПериод",
        "УдельРасхТеплЭнергииЗаОтопПериод"};
    for (const char* name : numbers) {
        const std::optional<QVariant> value = printed(source, U(name));
        EXPECT_TRUE(value && value->toDouble() != 0) << name << " is 0 or missing";
    }
    const char* const texts[] = {"КлассЭнергоСбер", "СоотвествуетПроект", "СтрокаРасчётУдельнТеплозащХаракт",
        "СтрокаРасчетСреднКратнЖил", "СтрокаРасчетКолПриточВоздЖил", "СтрокаРазностьДавленийВоздуха",
        "СтрокаКоличествоВоздухаЛКЖил", "СтрокаУдельнХарактерБытовыхТепловыделений", "СтрокаВеличБытТеплВыд1м2",
        "СтрокаРасчетУдельнХарактРасхТеплЭнерг", "СтрокаУделВентХаракт"};
    for (const char* name : texts) {
        const std::optional<QVariant> value = printed(source, U(name));
        EXPECT_TRUE(value && !value->toString().trimmed().isEmpty()) << name << " is empty";
    }
    // Appendix D: every construction line has its resistances and its area.
    for (const auto& row : Rows(source, QStringLiteral("UDSКонструкцииСортПоRo"))) {
        for (const char* field : {"Ro", "RoНомир", "ПлощадьРабочая"}) {
            EXPECT_NE(ShownNumber(row.at(U(field))).value_or(0), 0)
                << row.at(QStringLiteral("Наименование")).toStdString() << ": " << field;
        }
    }
}

TEST_F(Sp50EndToEnd, HouseholdGainsStayWithinTheNormsEndValues)
{
    // 17 W/m² up to 20 m² of flat per person, 10 W/m² from 45 m²: never beyond either.
    const double q = get(V::enВеличБытТеплВыд1м2);
    EXPECT_GE(q, 10 - 1e-9);
    EXPECT_LE(q, 17 + 1e-9);
}

TEST_F(Sp50EndToEnd, PressureDifferencesPrintTheSectionsHeights)
{
    zorvan::ReportSource source = EnPaspReportSource(record);
    const std::optional<QVariant> value = printed(source, U("СтрокаРазностьДавленийВоздуха"));
    ASSERT_TRUE(value);
    const QString text = value->toString();
    // " k * H * (γн - γв) + ...": every H printed is a section's height of the project.
    const QRegularExpression term(QStringLiteral("(\\d+,\\d+) \\* +(\\d+,\\d+) \\* \\("));
    std::set<QString> heights;
    const TСекцияЗданияЛист& sections = *building->project->СекцияЗданияЛист();
    for (int i = 1; i <= RealisticBuilding::kSections; ++i)
        heights.insert(zorvan::Format(QStringLiteral("%4.1f"), {sections.СекцияЗдания(i)->Высота}).trimmed());
    int found = 0;
    for (auto it = term.globalMatch(text); it.hasNext(); ++found) {
        const QString height = it.next().captured(2);
        EXPECT_TRUE(heights.count(height)) << "a pressure difference with the height " << height.toStdString();
    }
    EXPECT_GT(found, 0) << text.toStdString();
}

// The shipped solar base has no rows: the wizard adds the project's settlement for the
// user to type its values, and until they are typed the protocol names what is missing
// rather than computing the gains from zeros.
TEST_F(Sp50EndToEnd, SolarRadiationOfTheSettlementIsAskedForThenUsed)
{
    const std::shared_ptr<IСолнечРад> solar = record->GetСолнечРад();
    ASSERT_TRUE(solar);
    EXPECT_EQ(solar->GetНаселенныйПункт(), U(kSettlement));
    bool named = false;
    for (const QString& line : windows->protocol)
        named = named || line.contains(U("«Тверь» не заданы значения солнечной радиации"));
    EXPECT_TRUE(named) << windows->protocol.join('\n').toStdString();

    // The user types the radiation of the settlement (MJ/m² over the heating period).
    windows->typedSolar = {{TSolarBase::fGorPol, 1054}, {TSolarBase::fC, 190}, {TSolarBase::fCVCZ, 214},
        {TSolarBase::fVZ, 376}, {TSolarBase::fUVUZ, 574}, {TSolarBase::fU, 686}};
    RunPassport(false);
    const std::shared_ptr<IСолнечРад> typed = record->GetСолнечРад();
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->GetНаселенныйПункт(), U(kSettlement));
    EXPECT_EQ(typed->GetВеличСолнечРадС(), 190);
    EXPECT_EQ(typed->GetВеличСолнечРадЮ(), 686);
    EXPECT_EQ(typed->GetВеличСолнечРадВЗ(), 376);
    EXPECT_GT(get(V::enТеплопСолнцРад), 0);
    EXPECT_GT(get(V::enУделХарактТеплопостСолнРад), 0);
}

} // namespace
