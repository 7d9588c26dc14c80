// The passport variants behind the main window's commands: the factory's names, the
// read-only check of the stored values and the SP 50 flow around a scripted wizard.
#include <gtest/gtest.h>

#include <vector>

#include <functional>

#include "model/adapters.h"
#include "model/project.h"
#include "passport_sp50/passport_factory.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

using zorvan::test::BuildingFixture;
using V = TValueIndex;

namespace {

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

TEST(PassportFactory, MakesTheVariantOfTheNormNamedExactly)
{
    const struct {
        const char* name;
        int kind; // 0 SP 50, 1 SNiP, -1 none
    } cases[] = {
        {"СП 50.13330.2012", 0},
        {"СНиП 23-02-2003", 1},
        {"сп 50.13330.2012", -1}, // Cyrillic letters must match exactly
        {"СНИП 23-02-2003", -1},
        {"CП 50.13330.2012", -1}, // a Latin C in place of the Cyrillic С
        {"СП 50.13330.2012 ", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        const auto passport = TFactoryEnPasport::CreateПаспорт(U(c.name));
        const int kind = dynamic_cast<TЭнергоПаспортаСП50*>(passport.get()) ? 0
            : dynamic_cast<TЭнергоПаспортаСНиП*>(passport.get())            ? 1
                                                                            : -1;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    EXPECT_NE(dynamic_cast<TЭнергоПаспортаСП50*>(TFactoryEnPasport::CreateПаспорт(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<TЭнергоПаспортаСНиП*>(TFactoryEnPasport::CreateПаспорт(1).get()), nullptr);
    EXPECT_EQ(TFactoryEnPasport::CreateПаспорт(2), nullptr);
}

// A scripted wizard and window: what the flow handed them.
class ScriptedWindows : public IEnPaspWindows {
public:
    std::function<bool(IДанЭнергоПаспорта&)> wizard;
    int windowsShown = 0;
    QStringList protocol;

    bool ShowMaster(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord, const std::shared_ptr<IZorvanAddToProtocol>&,
        const QString&) override
    {
        return wizard(*aRecord);
    }
    void ShowEnPasp(const std::shared_ptr<IДанЭнергоПаспорта>&, const std::shared_ptr<IZorvanGetProtocol>& aProtocol,
        const QString&) override
    {
        ++windowsShown;
        if (aProtocol)
            protocol = aProtocol->GetList();
    }
};

class PassportVariantTest : public zorvan::test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        fx.PrepareForCalculation();
        windows = std::make_shared<ScriptedWindows>();
        SetEnPaspWindows(windows);
    }
    void TearDown() override
    {
        SetEnPaspWindows(nullptr);
        IsolatedEnvironment::TearDown();
    }
    void set(V aIndex, double aValue) { record->GetFieldValue(aIndex)->SetDouble(aValue); }
    double get(V aIndex) { return record->GetFieldValue(aIndex)->AsDouble(); }
    QStringList check()
    {
        return TЭнергоПаспортаСП50().ПроверитьИмеющиесяДанные(record, fx.project->GetInterface())->GetСписок();
    }

    BuildingFixture fx;
    std::shared_ptr<IДанЭнергоПаспорта> record = std::make_shared<TZorvanEnData>();
    std::shared_ptr<ScriptedWindows> windows;
};

TEST_F(PassportVariantTest, CheckListsOnlyStoredValuesThatARecalculationChanges)
{
    EXPECT_TRUE(check().isEmpty()) << "a new project's record asks nothing";

    // North glazing of the fixture: 1.5·1.5 + 1.2·1.5 + 1.5·1.5 = 6.3 m².
    set(V::enПлощОстеклС, 9);
    set(V::enПлощОстеклЗ, 1); // at its threshold of 1: never compared
    set(V::enПлощОстеклЮ, 2.6); // south: 1.0·2.1 door only, no glazing → differs by 2.6
    set(V::enКоэфКомпактн, 0.9); // a compactness of 1 or less is never listed
    set(V::enПлощВсегоОстекл, 50);
    const QStringList lines = check();
    EXPECT_TRUE(lines.contains(U("Площадь остекления (Север) было 9,0, станет 6,3"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(U("Площадь остекления (Юг) было 2,6, станет 0,0"))) << lines.join('\n').toStdString();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(U("Площадь остекления (Запад"))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(U("Коэффициент компактности"))) << line.toStdString();
    }
    EXPECT_TRUE(lines.last().startsWith(U("Площадь всего остекления части было 50,0, станет ")));
    EXPECT_EQ(get(V::enПлощВсегоОстекл), 50) << "the check never writes the record";

    // A difference of 1 or less is no finding.
    record = std::make_shared<TZorvanEnData>();
    set(V::enПлощОстеклС, 7.25);
    EXPECT_TRUE(check().isEmpty());
}

TEST_F(PassportVariantTest, ChangedStoreyHeightReachesEveryFloorAndTheVolumes)
{
    double seenNorthGlazing = -1;
    windows->wizard = [&](IДанЭнергоПаспорта& aRecord) {
        seenNorthGlazing = aRecord.GetFieldValue(V::enПлощОстеклС)->AsDouble();
        aRecord.GetFieldValue(V::enВысотаТиповогоЭтажа)->SetDouble(3.5);
        return true;
    };
    set(V::enПлощОстеклС, 9);
    fx.floor1->Height = 3.7;
    ui->messageAnswers = {zorvan::MessageAnswer::Yes};
    TЭнергоПаспортаСП50().ЗапуститьМастер(
        record, fx.project->GetInterface(), nullptr, fx.project.get(), U("/base/"), false);
    EXPECT_NEAR(seenNorthGlazing, 6.3, 1e-9) << "the geometry is recalculated before the wizard";
    // The user was asked first, with every floor that changes, old → new.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].kind, zorvan::MessageKind::Question);
    EXPECT_TRUE(ui->messages[0].text.contains(U("Этаж 1: 3,7 м → 3,5 м"))) << ui->messages[0].text.toStdString();
    EXPECT_TRUE(ui->messages[0].text.contains(U("Этаж 2: 3 м → 3,5 м"))) << ui->messages[0].text.toStdString();
    EXPECT_EQ(fx.floor1->Height, 3.5);
    EXPECT_EQ(fx.floor2->Height, 3.5);
    // Heated floor area 18 + 9 + 12 + 15 + 14 = 68 m², every floor 3.5 m high.
    EXPECT_NEAR(get(V::enОтаплОбъемЗдания), 68 * 3.5, 1e-9);
    EXPECT_EQ(windows->windowsShown, 1);
    const qsizetype note
        = windows->protocol.indexOf(U("\r\n!!! Изменилась высота типового этажа, пересчет объёмов помещений."));
    ASSERT_GE(note, 0);
    EXPECT_TRUE(windows->protocol.mid(note).contains(U("-------\r\n")));
}

TEST_F(PassportVariantTest, DecliningTheStoreyHeightLeavesTheBuildingAsItIs)
{
    windows->wizard = [&](IДанЭнергоПаспорта& aRecord) {
        aRecord.GetFieldValue(V::enВысотаТиповогоЭтажа)->SetDouble(3.3);
        // What the wizard's grid does with the new height: area × height.
        aRecord.GetFieldValue(V::enОтаплОбъемЗдания)->SetDouble(68 * 3.3);
        return true;
    };
    fx.floor1->Height = 3.7;
    ui->messageAnswers = {zorvan::MessageAnswer::No};
    TЭнергоПаспортаСП50().ЗапуститьМастер(record, fx.project->GetInterface(), nullptr, fx.project.get(), {}, false);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(fx.floor1->Height, 3.7) << "nothing is written into the building";
    EXPECT_EQ(fx.floor2->Height, 3.0);
    // The passport is computed with the floors as they are: 54 m² at 3.7 m, 14 m² at 3 m.
    EXPECT_NEAR(get(V::enОтаплОбъемЗдания), 54 * 3.7 + 14 * 3.0, 1e-9);
    EXPECT_EQ(get(V::enВысотаТиповогоЭтажа), 3.3) << "the passport keeps the value the user typed";
    EXPECT_EQ(windows->windowsShown, 1);
    EXPECT_FALSE(windows->protocol.join(QString()).contains(U("Изменилась высота")));

    // Floors that already have the height are not asked about and not written.
    ui->messages.clear();
    fx.floor1->Height = 3.3;
    fx.floor2->Height = 3.3;
    record = std::make_shared<TZorvanEnData>();
    TЭнергоПаспортаСП50().ЗапуститьМастер(record, fx.project->GetInterface(), nullptr, fx.project.get(), {}, false);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(PassportVariantTest, KeptValuesAnUnchangedHeightAndACancelledWizard)
{
    double seenNorthGlazing = -1;
    windows->wizard = [&](IДанЭнергоПаспорта& aRecord) {
        seenNorthGlazing = aRecord.GetFieldValue(V::enПлощОстеклС)->AsDouble();
        return true;
    };
    set(V::enПлощОстеклС, 9);
    set(V::enВысотаТиповогоЭтажа, 3);
    TЭнергоПаспортаСП50().ЗапуститьМастер(record, fx.project->GetInterface(), nullptr, fx.project.get(), {}, true);
    EXPECT_EQ(seenNorthGlazing, 9) << "kept values are not recalculated before the wizard";
    EXPECT_EQ(windows->windowsShown, 1);
    EXPECT_FALSE(windows->protocol.join(QString()).contains(U("Изменилась высота")));

    windows->wizard = [](IДанЭнергоПаспорта&) { return false; };
    TЭнергоПаспортаСП50().ЗапуститьМастер(record, fx.project->GetInterface(), nullptr, fx.project.get(), {}, true);
    EXPECT_EQ(windows->windowsShown, 1) << "a cancelled wizard opens no window";
}

// A passport naming no settlement looks for the project's; one that names its own
// keeps it. A settlement without solar values is told in the protocol, not taken as 0
// in silence.
TEST_F(PassportVariantTest, TheWizardLooksForTheProjectsSettlementAndTheCalculationNamesMissingValues)
{
    fx.project->FullKlimData()->НаселенныйПункт = U(" Тверь <центр> ");
    QString seen;
    windows->wizard = [&](IДанЭнергоПаспорта& aRecord) {
        seen = aRecord.GetСолнечРад()->GetНаселенныйПункт();
        aRecord.GetСолнечРад()->SetВеличСолнечРадС(250);
        return true;
    };
    TЭнергоПаспортаСП50().ЗапуститьМастер(
        record, fx.project->GetInterface(), fx.project->GetСlimatology(), fx.project.get(), {}, false);
    EXPECT_EQ(seen, U("Тверь <центр>"));
    const QString protocol = windows->protocol.join(QLatin1Char('\n'));
    EXPECT_TRUE(protocol.contains(U("Для населённого пункта «Тверь &lt;центр&gt;» не заданы значения солнечной "
                                    "радиации: горизонтальная поверхность, северо-восток и северо-запад, восток и "
                                    "запад, юго-восток и юго-запад, юг. Теплопоступления от солнечной радиации через "
                                    "эти поверхности приняты равными 0; введите значения на шаге 3 мастера "
                                    "энергопаспорта.")))
        << protocol.toStdString();

    // Its own settlement, complete: kept, and the protocol has no such warning.
    record->GetСолнечРад()->SetНаселенныйПункт(U("Омск"));
    for (auto set : {&IСолнечРад::SetВеличСолнечРадГор, &IСолнечРад::SetВеличСолнечРадСВ,
             &IСолнечРад::SetВеличСолнечРадВЗ, &IСолнечРад::SetВеличСолнечРадЮВЮЗ, &IСолнечРад::SetВеличСолнечРадЮ})
        (record->GetСолнечРад().get()->*set)(500);
    TЭнергоПаспортаСП50().ЗапуститьМастер(
        record, fx.project->GetInterface(), fx.project->GetСlimatology(), fx.project.get(), {}, false);
    EXPECT_EQ(seen, U("Омск"));
    EXPECT_FALSE(windows->protocol.join(QString()).contains(U("значения солнечной радиации")));

    // No settlement anywhere: the protocol says none was chosen.
    fx.project->FullKlimData()->НаселенныйПункт.clear();
    record = std::make_shared<TZorvanEnData>();
    windows->wizard = [](IДанЭнергоПаспорта&) { return true; };
    TЭнергоПаспортаСП50().ЗапуститьМастер(
        record, fx.project->GetInterface(), fx.project->GetСlimatology(), fx.project.get(), {}, false);
    EXPECT_TRUE(windows->protocol.join(QString()).contains(
        U("Населённый пункт базы солнечной радиации не выбран: теплопоступления от солнечной радиации приняты "
          "равными 0. Выберите или добавьте его на шаге 3 мастера энергопаспорта.")));
}

// Showing the passport opens the stored values as they are; a record never calculated
// is not shown, and the user is told how to make the passport.
TEST_F(PassportVariantTest, ShowingThePassportNeedsACalculatedRecordAndNeverRecalculates)
{
    TЭнергоПаспортаСП50 passport;
    passport.ПоказатьПаспорт(fx.project->GetInterface(), record, fx.project.get(), {});
    EXPECT_EQ(windows->windowsShown, 0);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text,
        U("Энергетический паспорт здания ещё не рассчитан. Чтобы подготовить его, выберите «Мастер подготовки "
          "Энергопаспорта» в меню «Инструменты» или «Мастер Энергопаспорта» в меню кнопки расчёта."));

    // The user's values of the wizard: the indoor temperature and the heating period.
    windows->wizard = [](IДанЭнергоПаспорта& aRecord) {
        for (const auto& [index, value] : {std::pair {V::enВнутрТемпература, 20}, {V::enПродолжитОтопитПериода, 214}}) {
            if (TZorvanEnData::DataTypeOf(index) == TZorvanEnData::TFieldValue::kInteger)
                aRecord.GetFieldValue(index)->SetInteger(value);
            else
                aRecord.GetFieldValue(index)->SetDouble(value);
        }
        return true;
    };
    passport.ЗапуститьМастер(record, fx.project->GetInterface(), nullptr, fx.project.get(), {}, false);
    ASSERT_TRUE(TЭнергоПаспортаСП50::Рассчитан(*record));
    ASSERT_EQ(windows->windowsShown, 1);
    // A value corrected in the passport window stays: showing does not recalculate.
    set(V::enРасчетУдельХарактРасхТеплЭнергии, 0.123);
    set(V::enОтаплОбъемЗдания, 777);
    ui->messages.clear();
    passport.ПоказатьПаспорт(fx.project->GetInterface(), record, fx.project.get(), {});
    EXPECT_EQ(windows->windowsShown, 2);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(get(V::enРасчетУдельХарактРасхТеплЭнергии), 0.123);
    EXPECT_EQ(get(V::enОтаплОбъемЗдания), 777);
}

TEST_F(PassportVariantTest, TheSnipVariantSaysItIsNotAvailable)
{
    TЭнергоПаспортаСНиП snip;
    EXPECT_TRUE(snip.ПроверитьИмеющиесяДанные(record, fx.project->GetInterface())->GetСписок().isEmpty());
    snip.ЗапуститьМастер(record, fx.project->GetInterface(), nullptr, fx.project.get(), {}, false);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, TЭнергоПаспортаСНиП::NotAvailableText());
    EXPECT_EQ(windows->windowsShown, 0);
}

// With the program's opener installed, the SNiP variant opens its wizard or its window
// for the project, and says nothing.
TEST_F(PassportVariantTest, TheSnipVariantOpensThroughTheInstalledOpener)
{
    std::vector<std::pair<TZorvan_Obj*, bool>> opened;
    SetSnipPassportOpener([&](TZorvan_Obj* aProject, bool aRunWizard) { opened.emplace_back(aProject, aRunWizard); });
    TЭнергоПаспортаСНиП snip;
    snip.ЗапуститьМастер(record, fx.project->GetInterface(), nullptr, fx.project.get(), {}, false);
    snip.ПоказатьПаспорт(fx.project->GetInterface(), record, fx.project.get(), {});
    SetSnipPassportOpener({});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, fx.project.get());
    EXPECT_TRUE(opened[0].second);
    EXPECT_FALSE(opened[1].second);
    EXPECT_TRUE(ui->messages.empty());
}

} // namespace
