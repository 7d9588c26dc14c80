// A block of flats whose rooms carry the room catalogue's air (living rooms 3 m³/h per
// m², kitchens 60 m³/h of exhaust, halls and stairwells their air as an uncompensated
// volume), calculated with the options as shipped: the rooms whose air the options leave
// out say so, naming the option, alike in the results grid, the details report and the
// protocol; the kitchens count theirs; the run says it once.
#include <gtest/gtest.h>

#include "calc/calc_driver.h"
#include "calc/sum_rez.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/strategies.h"
#include "platform/report/report_source.h"
#include "platform/text_rules.h"
#include "shell/results_logic.h"
#include "shell/results_reports.h"
#include "support/realistic_building.h"
#include "support/temp_env.h"

namespace {

using namespace zorvan::test;

QString U(const char* aText)
{
    return QString::fromUtf8(aText);
}

class VentilationLeftOut : public IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        building = std::make_unique<RealisticBuilding>(RealisticBuilding::ShippedSettlementList(), U("Тверь"));
        // The options as shipped: no "add" or "compare" option on.
        building->options.ЖилСравПотери = false;
        building->options.КухСравПотери = false;
        TZorvan_Obj& project = *building->project;
        for (TEtaj* floor : project.Этажи())
            for (TPomeshenie* room : floor->Помещения()) {
                if (room->name() == U("Жилая комната")) {
                    room->ObNeKomVozd = 0;
                    room->KPrit = 3;
                    room->EdPrit = room->EdVit = TЕдиницаВоздуха::М3ВЧасНаМ2;
                } else if (room->name() == U("Кухня")) {
                    room->ObNeKomVozd = 0;
                    room->KVit = 60;
                    room->EdPrit = room->EdVit = TЕдиницаВоздуха::М3ВЧас;
                }
            }
        project.ZorvanShowMessage = messages;
        project.AllOgragKonstr()->ApplyFloorZoneResistances();
        project.ПроверитьВысоты();
        project.ПосчитатьВысотуЭтажа();
        TCalcZorvan::CalcZorvanProject(project, nullptr, building->settings, result);
        ASSERT_TRUE(result);
    }

    std::unique_ptr<RealisticBuilding> building;
    std::shared_ptr<TZorvanShowMessageHint> messages = std::make_shared<TZorvanShowMessageHint>();
    std::shared_ptr<IОбшиеРезультатыЗдание> result;
};

TEST_F(VentilationLeftOut, ResultsDetailsAndProtocolAgree)
{
    const QString living = ВентиляцияНеУчтена(true);
    const QString others = ВентиляцияНеУчтена(false);
    // The details report's remark of every room, by number.
    QHash<QString, QString> details;
    auto data = TRezReportData::Make(result, {});
    auto floors = data->Floors();
    auto rooms = data->Rooms();
    for (floors->First(); !floors->Eof(); floors->Next())
        for (rooms->First(); !rooms->Eof(); rooms->Next())
            details.insert(rooms->Value(U("Nomer"))->toString(), rooms->Value(U("Rem"))->toString());
    const TSpanGrid podrob = TfrmRezLogic::BuildPodrob(*result);
    QStringList gridTexts;
    for (int row = 0; row < podrob.RowCount(); ++row)
        for (const TGridCell& cell : podrob.rows.at(row).cells)
            gridTexts << zorvan::PlainFromHtml(cell.text);
    const QStringList protocol = building->protocol->GetList();

    int leftOut = 0;
    int kitchens = 0;
    for (int f = 0; f < result->Count(); ++f) {
        const std::shared_ptr<IОбшиеРезультатыЭтаж> floor = result->Items(f);
        for (int r = 0; r < floor->Count(); ++r) {
            const std::shared_ptr<IОбшиеРезультатыПом> room = floor->Items(r);
            const QString name = room->GetНаименование();
            SCOPED_TRACE((room->GetНомер() + U(" ") + name).toStdString());
            const QString remark = zorvan::PlainFromHtml(room->GetКоментарииРасчёта());
            ASSERT_GT(room->GetКолВентилирВоздуха(), 0) << "every room of the block has air";
            // A room with both lines keeps both in the details report's remark.
            if (room->GetИнфильтрация() > 0.5 && room->GetПотериНаВентиляцию() > 0.5) {
                EXPECT_TRUE(details.value(room->GetНомер()).contains(U("Инфильтрация :")))
                    << details.value(room->GetНомер()).toStdString();
                EXPECT_TRUE(details.value(room->GetНомер()).contains(U("Вентиляция :")));
            }
            if (name == U("Жилая комната")) {
                EXPECT_DOUBLE_EQ(room->GetКолВентилирВоздуха(), 3 * room->GetПлощадьПола());
            }
            if (name == U("Кухня")) {
                // The kitchen's 60 m³/h reaches its load (the larger of it and infiltration).
                ++kitchens;
                EXPECT_DOUBLE_EQ(room->GetКолВентилирВоздуха(), 60);
                EXPECT_FALSE(remark.contains(U("не учтена")));
                EXPECT_DOUBLE_EQ(
                    room->GetДопРасчПотери(), std::max(room->GetИнфильтрация(), room->GetПотериНаВентиляцию()));
                continue;
            }
            ++leftOut;
            const bool residential = name != U("Прихожая") && name != U("Лестничная клетка");
            const QString& note = residential ? living : others;
            EXPECT_TRUE(remark.contains(note)) << remark.toStdString();
            // What the load holds: the infiltration, not the ventilation.
            EXPECT_GT(room->GetПотериНаВентиляцию(), 0);
            if (residential) {
                EXPECT_DOUBLE_EQ(room->GetДопРасчПотери(), room->GetИнфильтрация());
            }
            // The same words in the details report, the results grid and the protocol.
            EXPECT_TRUE(details.value(room->GetНомер()).contains(note))
                << details.value(room->GetНомер()).toStdString();
        }
    }
    // The results window's details grid shows each such room's note once.
    EXPECT_EQ(std::count_if(gridTexts.begin(), gridTexts.end(),
                  [&](const QString& aText) { return aText.contains(living) || aText.contains(others); }),
        leftOut);
    EXPECT_EQ(kitchens, RealisticBuilding::kStoreys * RealisticBuilding::kSections * 2);
    EXPECT_EQ(leftOut, building->rooms - kitchens);
    EXPECT_EQ(protocol.count(zorvan::HtmlEscapeText(living)) + protocol.count(zorvan::HtmlEscapeText(others)), leftOut);
    // Said once for the project: one message, which the results window lists.
    const QStringList shown = TfrmRezLogic(result).Messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains(U("Вентиляция не учтена в нагрузке помещений (%1)").arg(leftOut)))
        << shown.front().toStdString();
    // The results report says it once too, in the window's words (without the time).
    auto info = data->AppInfo();
    info->First();
    const QString printed = info->Value(U("VentNote")).value_or(QVariant()).toString();
    EXPECT_TRUE(printed.startsWith(U("Вентиляция не учтена в нагрузке помещений (%1)").arg(leftOut)))
        << printed.toStdString();
    EXPECT_TRUE(shown.front().endsWith(U(": ") + printed));
}

// With the options that count the air the remarks say nothing of the kind and no
// message is given.
TEST_F(VentilationLeftOut, OptionsThatCountTheAirSilenceIt)
{
    building->options.ЖилСравПотери = true;
    building->options.СравнВентИнфилтр = true;
    messages->CleanList();
    result.reset();
    TCalcZorvan::CalcZorvanProject(*building->project, nullptr, building->settings, result);
    ASSERT_TRUE(result);
    for (int f = 0; f < result->Count(); ++f)
        for (int r = 0; r < result->Items(f)->Count(); ++r)
            EXPECT_FALSE(result->Items(f)->Items(r)->GetКоментарииРасчёта().contains(U("не учтена")));
    EXPECT_TRUE(TfrmRezLogic(result).Messages().isEmpty());
    auto info = TRezReportData::Make(result, {})->AppInfo();
    info->First();
    EXPECT_FALSE(info->Value(U("VentNote")).has_value());
}

} // namespace
