/*
 * Gives the general data page its texts and carries its edits into the project: the climate
 * record, the building fields and the list of building sections. Nothing is cached but the current
 * section row, so each read goes to the project again. An edit is parsed and checked first, then
 * announced through projectChanging, and only then written; a refused or unchanged input stops
 * before the announcement. Climate and section edits finish with OnFilled, while SetValue does not
 * call it. The Fill methods replace missing or too small values with defaults and can report each
 * repair.
 */
#include "shell/pages/general_data_page.h"

#include <QHash>

#include <algorithm>
#include <cmath>

#include "climate/climate_record.h"
#include "climate/climate_texts.h"
#include "climate/settlement_list.h"
#include "model/project.h"
#include "model/sections.h"
#include "platform/errors.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using namespace Qt::StringLiterals;

namespace {

const QString kClimateLabel = u"Изменение - климатических данных"_s;
// Written into the record itself as the place name, so the next fill finds a name there and does
// not repeat the repair.
const QString kNoData = u"нет данных"_s;
constexpr int kDefaultPressure = 1013;
// Pressures below this are replaced with kDefaultPressure; 300 itself is kept.
constexpr int kMinPressure = 300;
constexpr double kDefaultHeatFlow = 10;
// Terrain types count from 1, with 0 meaning not set, so this one has its caption at index 1 of
// TerrainCaptions().
constexpr int kDefaultTerrain = 2;
constexpr double kNewSectionHeight = 21;
// Upper limit for both the number and the height of a section; it also fits a 32-bit int, which
// the number needs.
constexpr double kSectionMax = 999999999;

const QString kConditions = u"Условия для расчёта"_s;
const QString kGeneral = u"Общие параметры"_s;
const QString kTemperature = u"Температура"_s;

// A climate value as a user writes it: "0", "3,8", "-5,9".
QString FloatText(double aValue)
{
    // At most two decimals are kept, so values that differ only further down give the same text
    // and count as equal wherever these texts are compared.
    return zorvan::FormatFloat(u"0.##"_s, aValue);
}

// Equality for values that went through text or binary rounding, so that entering the stored
// number again makes no undo step. The tolerance is absolute, not relative to the size of the
// values.
bool Same(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// What a climate link shows of a settlement's record; empty for the links that are
// the project's own (the probability and the heating period's bound).
QString RecordValue(const TFullKlimData& r, const QString& aLink)
{
    using P = TKlTempProdolOtopPerIndex;
    if (aLink == u"gorValue")
        return r.НаселенныйПункт;
    if (aLink == u"bardavl")
        return QString::number(r.БарометрическоеДавление);
    if (aLink == u"skorvetra")
        return FloatText(r.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь);
    if (aLink == u"otopper0")
        return QString::number(r.ПродолжительностьПериода(P::klt0));
    if (aLink == u"otopper8")
        return QString::number(r.ПродолжительностьПериода(P::klt8));
    if (aLink == u"otopper10")
        return QString::number(r.ПродолжительностьПериода(P::klt10));
    if (aLink == u"otnvlazim")
        return QString::number(r.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца);
    if (aLink == u"otnvlalet")
        return QString::number(r.СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца);
    if (aLink == u"t092")
        return QString::number(r.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092));
    if (aLink == u"t098")
        return QString::number(r.ТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп098));
    // Unlike the other fractional values this one is shown without decimals: a stored 22,4 reads
    // 22, and typing 22 over it counts as no change in SetParam.
    if (aLink == u"tempLet")
        return zorvan::FormatFloat(u"0"_s, r.ЛетоТемператураВоздухаОбеспеченностью099);
    if (aLink == u"tempOtpPer0")
        return FloatText(r.ТемператураОтопитПериода(P::klt0));
    if (aLink == u"tempOtpPer8")
        return FloatText(r.ТемператураОтопитПериода(P::klt8));
    if (aLink == u"tempOtpPer10")
        return FloatText(r.ТемператураОтопитПериода(P::klt10));
    // The project's own links and unknown links end here alike; ParamValue answers the project's
    // own ones before it asks this function.
    return QString();
}

// Two records are one settlement for the page when every value it shows of them is the
// same: the values a project file keeps of its settlement.
bool SameShownValues(const TFullKlimData& a, const TFullKlimData& b)
{
    // Compares the shown texts, not the stored numbers, so a difference lost in rounding does not
    // split one settlement in two. The project's own links give an empty text on both sides and
    // never tell two records apart.
    for (const TGeneralDataPageLogic::TClimateParam& param : TGeneralDataPageLogic::ClimateParams())
        if (RecordValue(a, param.link) != RecordValue(b, param.link))
            return false;
    return true;
}

// The 0,92 five-day temperature, used to tell settlements with the same name apart.
QString FiveDayText(const TFullKlimData& r)
{
    return RecordValue(r, u"t092"_s);
}

} // namespace

TGeneralDataPageLogic::TGeneralDataPageLogic(TGeneralDataPageContext aContext)
    : m_ctx(std::move(aContext))
{
}

// The record belongs to the project and is looked up on each call, so no pointer outlives a change
// of the project's record here. Callers must expect nullptr when there is no project.
TFullKlimData* TGeneralDataPageLogic::climate() const
{
    return m_ctx.project ? m_ctx.project->FullKlimData() : nullptr;
}

// Must run before the first write of a change, so that the receiver still meets the old state, and
// after the last check, so that a refused input announces nothing.
void TGeneralDataPageLogic::changing(const QString& aLabel) const
{
    if (m_ctx.projectChanging)
        m_ctx.projectChanging(aLabel);
}

// With aMark false the repair is still made, only not reported. The edit methods use that, because
// there the repair belongs to the user's own change.
void TGeneralDataPageLogic::repaired(bool aMark, const TProjectRepair& aRepair) const
{
    if (aMark && m_ctx.repaired)
        m_ctx.repaired(aRepair);
}

// Only tells the user; the caller has to return without writing.
void TGeneralDataPageLogic::refuse(const QString& aText) const
{
    if (m_ctx.message)
        m_ctx.message(aText, zorvan::kProgramName, true);
}

void TGeneralDataPageLogic::filled() const
{
    if (OnFilled)
        OnFilled();
}

// ---- Filling ------------------------------------------------------------------------

void TGeneralDataPageLogic::Fill(bool aMarkRepairs)
{
    // Neither part signals OnFilled itself, so listeners hear once, after both parts are
    // consistent. This also lets SetParam reuse the climate part alone.
    FillBuildingData(aMarkRepairs);
    FillClimateData(aMarkRepairs);
    filled();
}

void TGeneralDataPageLogic::FillBuildingData(bool aMarkRepairs)
{
    TZorvan_Obj* project = m_ctx.project;
    if (!project)
        return;
    // Zero stands for a terrain type that was never chosen. Type 2 is stored, and its caption is
    // taken from index 1 for the report.
    if (project->TipMestnBtn() == 0) {
        project->SetTipMestnBtn(kDefaultTerrain);
        repaired(aMarkRepairs,
            {Caption(TField::TipMestn), u"не задан"_s, TerrainCaptions().value(kDefaultTerrain - 1),
                u"без типа местности ветровое давление не рассчитать"_s});
    }
    // The same lower limit as the field's minimum in Fields(): 0,5 becomes 10, while 1 stays. The
    // old value is saved first because the report is made after the write.
    if (project->S_1m_pola < 1) {
        const double before = project->S_1m_pola;
        project->S_1m_pola = kDefaultHeatFlow;
        repaired(aMarkRepairs,
            {Caption(TField::S_1m_pola), zorvan::FormatFloat(u"0.##"_s, before),
                zorvan::FormatFloat(u"0.##"_s, kDefaultHeatFlow), u"значение меньше 1 не допускается"_s});
    }
    FillSections(aMarkRepairs);
}

void TGeneralDataPageLogic::FillClimateData(bool aMarkRepairs)
{
    TFullKlimData* record = climate();
    if (!record)
        return;
    // The project's settlement stays the project's: showing it never adds it to the
    // user's list (the place list shows it beside the listed ones).
    if (record->НаселенныйПункт.isEmpty()) {
        record->НаселенныйПункт = kNoData;
        repaired(aMarkRepairs, {u"Место застройки"_s, u"не задано"_s, kNoData, QString()});
    }
    // Catches a pressure that was never filled in (0) as well as one that is too low: 299 becomes
    // 1013. There is no upper limit at this point.
    if (record->БарометрическоеДавление < kMinPressure) {
        const int before = record->БарометрическоеДавление;
        record->БарометрическоеДавление = kDefaultPressure;
        repaired(aMarkRepairs,
            {u"Барометрическое давление, гПа"_s, QString::number(before), QString::number(kDefaultPressure),
                u"значение меньше 300 не допускается"_s});
    }
}

// Keeps two rules: a project has at least one section, and the current row does not point past the
// end of the list. It has to run after each change in the number of sections.
void TGeneralDataPageLogic::FillSections(bool aMarkRepairs)
{
    TZorvan_Obj* project = m_ctx.project;
    if (!project)
        return;
    TСекцияЗданияЛист* sections = project->СекцияЗданияЛист();
    if (sections->Count() == 0) {
        TСекцияЗдания* section = sections->Add();
        // The first section takes over the project's greatest height up to the exhaust shaft, not
        // the 21 m given to sections the user adds.
        section->Высота = project->ВысотаДоВытяжнойШахтыМаксимальная;
        repaired(aMarkRepairs,
            {u"Секции здания"_s, u"нет ни одной"_s,
                zorvan::Format(u"секция %s высотой %s м"_s,
                    {QString::number(section->Номер), zorvan::FormatFloat(u"0.##"_s, section->Высота)}),
                u"у здания должна быть хотя бы одна секция"_s});
    }
    // The list is not empty by now, so the result is at least 0. With row 2 current and two
    // sections left, row 1 becomes current.
    if (m_currentSection >= sections->Count())
        m_currentSection = sections->Count() - 1;
}

// ---- Climate parameters -------------------------------------------------------------

const std::vector<TGeneralDataPageLogic::TClimateParam>& TGeneralDataPageLogic::ClimateParams()
{
    using K = TParamKind;
    // Built on the first call and kept for the whole run, so pointers from FindParam stay valid.
    // The link is the key that RecordValue, ParamValue and SetParam compare with, so a new row
    // needs its branch in them too. The kind decides how SetParam parses the text; List values are
    // not parsed as numbers.
    static const std::vector<TClimateParam> kParams = {
        {u"gorValue"_s, kConditions, u"Место застройки"_s, QString(), K::List},
        {u"ObespValue"_s, kConditions, u"Обеспеченность:"_s, QString(), K::List},
        {u"tOtopPerValue"_s, kConditions, u"Отоп. период для:"_s, QString(), K::List},
        {u"bardavl"_s, kGeneral, u"Барометрическое давление"_s, u"гПа"_s, K::Integer},
        {u"skorvetra"_s, kGeneral, u"Максимальная из средних скоростей ветра по румбам за январь"_s, u"м/с"_s,
            K::Float},
        {u"otopper0"_s, kGeneral, u"Продолжительность периода со средней суточной температурой воздуха ≤ 0 °С"_s,
            u"суток"_s, K::Integer},
        {u"otopper8"_s, kGeneral, u"Продолжительность периода со средней суточной температурой воздуха ≤ 8 °С"_s,
            u"суток"_s, K::Integer},
        {u"otopper10"_s, kGeneral, u"Продолжительность периода со средней суточной температурой воздуха ≤ 10 °С"_s,
            u"суток"_s, K::Integer},
        {u"otnvlazim"_s, kGeneral, u"Относительная влажность воздуха наиболее холодного месяца (в 15 ч)"_s, u"%"_s,
            K::Integer},
        {u"otnvlalet"_s, kGeneral, u"Относительная влажность воздуха наиболее теплого месяца (в 15 ч)"_s, u"%"_s,
            K::Integer},
        {u"t092"_s, kTemperature, u"Температура наиболее холодной пятидневки обеспеченностью 0,92"_s, u"°С"_s,
            K::Integer},
        {u"t098"_s, kTemperature, u"Температура наиболее холодной пятидневки обеспеченностью 0,98"_s, u"°С"_s,
            K::Integer},
        {u"tempLet"_s, kTemperature, u"Температура наружного воздуха летом обеспеченностью 0,99"_s, u"°С"_s, K::Float},
        {u"tempOtpPer0"_s, kTemperature, u"Средняя температура периода со средней суточной температурой ≤ 0 °С"_s,
            u"°С"_s, K::Float},
        {u"tempOtpPer8"_s, kTemperature, u"Средняя температура периода со средней суточной температурой ≤ 8 °С"_s,
            u"°С"_s, K::Float},
        {u"tempOtpPer10"_s, kTemperature, u"Средняя температура периода со средней суточной температурой ≤ 10 °С"_s,
            u"°С"_s, K::Float},
    };
    return kParams;
}

// Returns nullptr for a link that is not in the table, which SetParam uses to turn unknown links
// away before anything is written.
const TGeneralDataPageLogic::TClimateParam* TGeneralDataPageLogic::FindParam(const QString& aLink)
{
    for (const TClimateParam& param : ClimateParams())
        if (param.link == aLink)
            return &param;
    return nullptr;
}

// A record implies a project, so the single check on the record also covers the two links read
// from the project itself.
QString TGeneralDataPageLogic::ParamValue(const QString& aLink) const
{
    const TFullKlimData* r = climate();
    if (!r)
        return QString();
    if (aLink == u"ObespValue")
        return TKlimatUtill::ОбеспеченностьСтрока(m_ctx.project->ОбеспеченностьIndx);
    if (aLink == u"tOtopPerValue")
        return TKlimatUtill::ТемперОпределОтопитПериодаСтрока(m_ctx.project->ТемператураОтопительПериодаIndx);
    return RecordValue(*r, aLink);
}

// Differs from ParamValue only for the settlement, whose entry in the list may carry a suffix
// after the name. While the list is still waiting to be loaded, the plain name is given instead of
// building the choices.
QString TGeneralDataPageLogic::ParamChoice(const QString& aLink) const
{
    if (aLink != u"gorValue" || !ParamChoicesReady(aLink))
        return ParamValue(aLink);
    const TFullKlimData* r = climate();
    if (!r)
        return QString();
    const std::vector<TSettlementChoice> choices = settlementChoices();
    // Matches by the shown values, not by name, since several settlements may share one. An entry
    // without a record is the project's own and matches at once; testing for it first also keeps
    // the null pointer from being dereferenced. Of several equal entries the first in sorted order
    // wins.
    for (const TSettlementChoice& choice : choices)
        if (!choice.record || SameShownValues(*choice.record, *r))
            return choice.text;
    return ParamValue(aLink);
}

// Builds the choices anew on each call, with a distinct text for settlements that share a name.
// The records are pointers into the settlement list, not copies, so they must be used before that
// list changes. A null record marks the project's own settlement when the list does not contain
// it.
std::vector<TGeneralDataPageLogic::TSettlementChoice> TGeneralDataPageLogic::settlementChoices() const
{
    std::vector<TSettlementChoice> choices;
    const TFullKlimData* own = climate();
    bool ownListed = false;
    if (m_ctx.settlements) {
        const auto& items = m_ctx.settlements->Items();
        // How many listed settlements share a name, and a name with a five-day temperature.
        QHash<QString, int> names;
        QHash<QString, int> namesAndFiveDays;
        // The line break between the two parts keeps the end of a name from running into the
        // temperature.
        const auto nameAndFiveDay = [](const TFullKlimData& r) { return r.НаселенныйПункт + u'\n' + FiveDayText(r); };
        for (const auto& item : items) {
            ++names[item->НаселенныйПункт];
            ++namesAndFiveDays[nameAndFiveDay(*item)];
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const TFullKlimData& item = *items[i];
            // Once one listed record matches the project's, the rest need no comparison, and no
            // separate entry for the project is added below.
            ownListed = ownListed || (own && SameShownValues(item, *own));
            QString text = item.НаселенныйПункт;
            // A shared name gets the temperature only if that tells it apart. For three
            // settlements of one name with -20, -20 and -25, the third gets its temperature and
            // the first two get their position in the list. That position is counted before the
            // sort, from 1.
            if (names.value(text) > 1 && namesAndFiveDays.value(nameAndFiveDay(item)) == 1)
                text += u" (пятидневка 0,92: "_s + FiveDayText(item) + u" °С)"_s;
            else if (names.value(text) > 1)
                text += zorvan::Format(u" (%s-й в списке)"_s, {QString::number(i + 1)});
            choices.push_back({text, &item});
        }
        // By name, not by region: typing the start of a name lands on it, and a name that
        // begins another ("Екатеринбург", "Екатерино-Никольское") comes first.
        const auto key = [](const QString& aText) { return zorvan::UpperCase(aText).replace(u'Ё', u'Е'); };
        // The key folds case and turns Ё into Е, because the code of Ё lies outside the run from А
        // to Я and would put such names in the wrong place. Equal keys keep the order of the list.
        std::stable_sort(choices.begin(), choices.end(),
            [&key](const TSettlementChoice& a, const TSettlementChoice& b) { return key(a.text) < key(b.text); });
    }
    // Added after the sort, so the project's own settlement stands last. Up to this point each
    // choice has a record, which is why the loop below can read them without a check.
    if (own && !ownListed) {
        QString text = own->НаселенныйПункт;
        // Compares with the bare name in the record, since the text of a choice may already carry
        // a suffix.
        for (const TSettlementChoice& choice : choices)
            if (choice.record->НаселенныйПункт == text) {
                text += u" (из проекта)"_s;
                break;
            }
        choices.push_back({text, nullptr});
    }
    return choices;
}

// Only the settlement list can be pending; the other links are ready at once, and so is the
// settlement when there is no list to wait for.
bool TGeneralDataPageLogic::ParamChoicesReady(const QString& aLink) const
{
    return aLink != u"gorValue" || !m_ctx.settlements || !m_ctx.settlements->LoadPending();
}

// Asks the list to load if it has not yet done so; the settlement's choices then no longer depend
// on a pending load.
void TGeneralDataPageLogic::LoadSettlements()
{
    if (m_ctx.settlements)
        m_ctx.settlements->EnsureLoaded();
}

// Gives the texts that SetParam takes back: settlements are found again by their exact text, the
// other two through the index functions of TKlimatUtill. Parameters that are typed in have no
// choices and give an empty list.
QStringList TGeneralDataPageLogic::ParamChoices(const QString& aLink) const
{
    using P = TKlTempProdolOtopPerIndex;
    if (aLink == u"gorValue") {
        QStringList names;
        for (const TSettlementChoice& choice : settlementChoices())
            names << choice.text;
        return names;
    }
    if (aLink == u"tOtopPerValue")
        return {TKlimatUtill::ТемперОпределОтопитПериодаСтрока(P::klt10),
            TKlimatUtill::ТемперОпределОтопитПериодаСтрока(P::klt8),
            TKlimatUtill::ТемперОпределОтопитПериодаСтрока(P::klt0)};
    if (aLink == u"ObespValue")
        return {TKlimatUtill::ОбеспеченностьСтрока(TKlObespechIndex::klОбесп092),
            TKlimatUtill::ОбеспеченностьСтрока(TKlObespechIndex::klОбесп098)};
    return {};
}

// Stores one climate value from its text and returns true only if the change was carried out. All
// parsing comes before the announcement, so a refused text leaves both the record and the undo
// history alone.
bool TGeneralDataPageLogic::SetParam(const QString& aLink, const QString& aText)
{
    TFullKlimData* r = climate();
    const TClimateParam* param = FindParam(aLink);
    // Compares with what is shown, suffix included, so leaving a cell without editing it changes
    // nothing even if the stored value has more decimals than its text.
    if (!r || !param || aText == ParamChoice(aLink))
        return false;
    using P = TKlTempProdolOtopPerIndex;

    // Filled according to the kind of the parameter. An Integer or Float that cannot be read has
    // returned before the assignments below, so those may dereference the matching one.
    std::optional<int> whole;
    std::optional<double> real;
    if (param->kind == TParamKind::Integer) {
        whole = zorvan::ParseInt(aText.trimmed());
        if (!whole) {
            refuse(u"«"_s + aText + u"» — не целое число. Введите целое число, например 20; значение не изменено."_s);
            return false;
        }
    } else if (param->kind == TParamKind::Float) {
        real = zorvan::ParseFloat(aText);
        // Infinity and NaN are treated like text that is no number.
        if (real && !std::isfinite(*real))
            real.reset();
        // The summer temperature is the exception to the refusal: text that cannot be read is
        // taken as 22.
        if (!real && aLink == u"tempLet")
            real = 22;
        if (!real) {
            refuse(u"«"_s + aText + u"» — не число. Введите число, например -3,5; значение не изменено."_s);
            return false;
        }
    }

    if (aLink == u"gorValue") {
        const TFullKlimData* found = nullptr;
        bool own = false;
        // Looks for the exact text of a choice first, because the suffix picks the right one among
        // settlements of the same name. A hit without a record is the project's own entry.
        for (const TSettlementChoice& choice : settlementChoices())
            if (choice.text == aText) {
                found = choice.record;
                own = !choice.record;
                break;
            }
        // The project's own settlement, chosen again, changes nothing.
        if (own)
            return false;
        // For text that is not one of the choices, such as a bare name that is listed only with
        // suffixes.
        if (!found && m_ctx.settlements)
            found = m_ctx.settlements->НайтиПоИмени(aText);
        // Thrown before the change is announced, so the project is untouched when the exception
        // leaves.
        if (!found)
            throw zorvan::Exception(u"Нет данных о месте застройки, ошибка загрузки базы климатологии"_s);
        changing(kClimateLabel);
        // Fills the project's existing record from the listed one; r stays the project's record,
        // so the lines below work on the new contents.
        r->Assign(*found);
        // The list does not say where its values come from: a source line the program
        // wrote for an earlier pick goes, what the user typed stays.
        r->Коментарии = ЗаменитьСтрокуИсточника(r->Коментарии, QString());
        // What the fill rules put right is part of this change and goes with its step.
        FillClimateData(false);
        filled();
        return true;
    }

    // One undo label serves all climate parameters, the two kept in the project included.
    changing(kClimateLabel);
    if (aLink == u"ObespValue")
        m_ctx.project->ОбеспеченностьIndx = TKlimatUtill::ОбеспеченностьIndex(aText);
    else if (aLink == u"tOtopPerValue")
        m_ctx.project->ТемператураОтопительПериодаIndx = TKlimatUtill::ТемперОпределОтопитПериодаIndex(aText);
    else if (aLink == u"bardavl")
        r->БарометрическоеДавление = *whole;
    else if (aLink == u"skorvetra")
        r->МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = TFullKlimData::ToSingle(*real);
    else if (aLink == u"otopper0")
        r->SetПродолжительностьПериода(P::klt0, *whole);
    else if (aLink == u"otopper8")
        r->SetПродолжительностьПериода(P::klt8, *whole);
    else if (aLink == u"otopper10")
        r->SetПродолжительностьПериода(P::klt10, *whole);
    else if (aLink == u"otnvlazim")
        r->СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца = *whole;
    else if (aLink == u"otnvlalet")
        r->СредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца = *whole;
    else if (aLink == u"t092")
        r->SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп092, *whole);
    else if (aLink == u"t098")
        r->SetТемператураВоздухаНаиболееХолоднойПятидневки(TKlObespechIndex::klОбесп098, *whole);
    else if (aLink == u"tempLet")
        r->ЛетоТемператураВоздухаОбеспеченностью099 = TFullKlimData::ToSingle(*real);
    else if (aLink == u"tempOtpPer0")
        r->SetТемператураОтопитПериода(P::klt0, *real);
    else if (aLink == u"tempOtpPer8")
        r->SetТемператураОтопитПериода(P::klt8, *real);
    else if (aLink == u"tempOtpPer10")
        r->SetТемператураОтопитПериода(P::klt10, *real);
    // Runs in the same undo step and reports nothing. A typed pressure of 200 is stored above and
    // replaced here with 1013, so listeners only see the final value.
    FillClimateData(false);
    filled();
    return true;
}

QString TGeneralDataPageLogic::ClimateDatabaseHint()
{
    return u"Недоступно: нет окна базы климатологии"_s;
}

QString TGeneralDataPageLogic::SettlementListHint()
{
    return u"Недоступно: нет редактора списка населённых пунктов"_s;
}

// Without the callback, or when it returns false, nothing is signalled. The record is fetched only
// after the callback has run, and the list is extended before OnFilled, so listeners that rebuild
// the choices find the settlement there.
void TGeneralDataPageLogic::OpenClimateDatabase()
{
    if (!m_ctx.openClimateDatabase || !m_ctx.openClimateDatabase())
        return;
    // The user picked it: it may be chosen again from the list.
    if (m_ctx.settlements && climate())
        m_ctx.settlements->AddIfUnknown(*climate());
    filled();
}

// OnFilled is called only when the editor reports success; the project's own record is not touched
// here.
void TGeneralDataPageLogic::EditSettlementList()
{
    if (m_ctx.editSettlementList && m_ctx.editSettlementList())
        filled();
}

// ---- Building characteristics -------------------------------------------------------

const std::vector<TGeneralDataPageLogic::TFieldInfo>& TGeneralDataPageLogic::Fields()
{
    // Holds the undo label and the inclusive limits of each building field. SetValue handles the
    // address and the standard-project flag before it looks at limits, so their numbers have no
    // effect there.
    static const std::vector<TFieldInfo> kFields = {
        {TField::VisZdan, u"VisZdan"_s, u"Изменение строительной высоты здание"_s, 0.1, 99999},
        {TField::VisCher, u"VisCher"_s, u"Изменение Высоты до вытяжной шахты"_s, 0.1, 99999},
        {TField::Pol, u"Pol"_s, u"Изменение Расстояния от чистого пола до поверхности земли"_s, -99999, 99999},
        {TField::TipovPr, u"TipovPr"_s, u"Изменение - Типовой проект "_s, 0, 1},
        {TField::S_1m_pola, u"edtS_1m_pola"_s, u"Изменение - Тепловой поток"_s, 1, 50},
        {TField::HeightPer, u"edtHeightPer"_s, u"Изменение - Толщина перекрытия"_s, 0, 100000000},
        {TField::SNiP, u"cbbSNiP"_s, u"Изменение - Применяемые нормы"_s, 0, 1},
        {TField::Adress, u"edtAdress"_s, u"Изменение - Адрес Застройки"_s, 0, 0},
        {TField::TipMestn, u"TipMestnBtn"_s, u"Изменение Типа местности"_s, 1, 3},
    };
    return kFields;
}

// A field missing from the table would get the first entry, so the reference is valid in any case
// and, the table being static, for the whole run.
const TGeneralDataPageLogic::TFieldInfo& TGeneralDataPageLogic::Info(TField aField)
{
    for (const TFieldInfo& info : Fields())
        if (info.field == aField)
            return info;
    return Fields().front();
}

QString TGeneralDataPageLogic::Caption(TField aField)
{
    switch (aField) {
    case TField::VisZdan: return u"Строительная высота здания, м"_s;
    case TField::VisCher: return u"Высота до вытяжной шахты наиболее высокой секции, м"_s;
    case TField::Pol: return u"Расстояние от чистого пола  до поверхности земли, м"_s;
    case TField::TipovPr: return u"Типовой проект"_s;
    case TField::S_1m_pola: return u"Тепловой поток на 1 м² пола, Вт/м²"_s;
    case TField::HeightPer: return u"Толщина межэтажного перекрытия, мм"_s;
    case TField::SNiP: return u"Применяемые нормы"_s;
    case TField::Adress: return u"Адрес места застройки"_s;
    case TField::TipMestn: return u"Тип местности"_s;
    }
    return QString();
}

// Fields without decimals here include the whole-number ones, for which SetValue also refuses
// fractions.
int TGeneralDataPageLogic::Decimals(TField aField)
{
    switch (aField) {
    case TField::VisZdan:
    case TField::VisCher:
    case TField::Pol:
    case TField::S_1m_pola: return 1;
    default: return 0;
    }
}

QString TGeneralDataPageLogic::ShownText(TField aField) const
{
    // Rounding and formatting are two steps: with one decimal, 2.96 becomes "3.0", then the number
    // 3, and is shown as "3".
    const int decimals = Decimals(aField);
    // A spin box keeps its value rounded to its decimals as the fixed notation of the
    // stored double rounds it (-0.15 is held as -0.1499..., so -0,1), then shows it
    // without trailing zeros.
    const double shown = QString::number(Value(aField).toDouble(), 'f', decimals).toDouble();
    // One decimal gives the pattern "0.#" and none gives "0".
    QString pattern = u"0"_s;
    if (decimals > 0)
        pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('#'));
    return zorvan::FormatFloat(pattern, shown);
}

// Returns the value in the type the project stores it in, or an invalid QVariant without a
// project. Read as a number, that is 0, so ShownText then shows "0".
QVariant TGeneralDataPageLogic::Value(TField aField) const
{
    const TZorvan_Obj* p = m_ctx.project;
    if (!p)
        return QVariant();
    switch (aField) {
    case TField::VisZdan: return p->ВысотаЗданияСтроительная();
    case TField::VisCher: return p->ВысотаДоВытяжнойШахтыМаксимальная;
    case TField::Pol: return p->ОтметкаПола1этажа;
    case TField::TipovPr: return p->ТиповойПроект;
    case TField::S_1m_pola: return p->S_1m_pola;
    case TField::HeightPer: return p->ТолщинаПерекрытия;
    case TField::SNiP: return p->НормыСтраны;
    case TField::Adress: return p->АдресЗастройки;
    case TField::TipMestn: return p->TipMestnBtn();
    }
    return QVariant();
}

// Checks in a fixed order: number, limits, whole number, real change. The undo step is opened only
// after all of them, and false means that nothing was written.
bool TGeneralDataPageLogic::SetValue(TField aField, const QVariant& aValue)
{
    TZorvan_Obj* p = m_ctx.project;
    if (!p)
        return false;
    const TFieldInfo& info = Info(aField);
    // The address is free text and must leave before the number parsing below.
    if (aField == TField::Adress) {
        const QString text = aValue.toString();
        if (text == p->АдресЗастройки)
            return false;
        changing(info.undoLabel);
        p->АдресЗастройки = text;
        return true;
    }
    if (aField == TField::TipovPr) {
        const bool on = aValue.toBool();
        if (on == p->ТиповойПроект)
            return false;
        changing(info.undoLabel);
        p->ТиповойПроект = on;
        return true;
    }
    std::optional<double> number;
    // Strings go through ParseFloat because QVariant's own conversion does not accept a decimal
    // comma.
    if (aValue.typeId() == QMetaType::QString) {
        number = zorvan::ParseFloat(aValue.toString());
    } else {
        bool ok = false;
        const double value = aValue.toDouble(&ok);
        if (ok)
            number = value;
    }
    // NaN has to be caught here: its comparisons with the limits are false, so it would pass the
    // range check below.
    if (!number || !std::isfinite(*number)) {
        refuse(u"«"_s + aValue.toString() + u"» — не число. Введите число; значение не изменено."_s);
        return false;
    }
    // Both limits are allowed: the heat flow takes 1 and 50 but not 0,9 or 50,1.
    if (*number < info.minimum || *number > info.maximum) {
        refuse(zorvan::Format(u"Значение должно быть от %s до %s; значение не изменено."_s,
            {zorvan::FormatFloat(u"0.##"_s, info.minimum), zorvan::FormatFloat(u"0.##"_s, info.maximum)}));
        return false;
    }
    // These three are cast to int when stored, which would silently cut a fraction. A terrain type
    // of 2,5 lies within its limits and is refused only here.
    const bool whole = aField == TField::HeightPer || aField == TField::SNiP || aField == TField::TipMestn;
    if (whole && *number != std::floor(*number)) {
        refuse(u"Введите целое число; значение не изменено."_s);
        return false;
    }
    if (Same(Value(aField).toDouble(), *number))
        return false;
    changing(info.undoLabel);
    switch (aField) {
    case TField::VisZdan: p->SetВысотаЗданияСтроительная(*number); break;
    case TField::VisCher: p->ВысотаДоВытяжнойШахтыМаксимальная = *number; break;
    case TField::Pol: p->ОтметкаПола1этажа = *number; break;
    case TField::S_1m_pola: p->S_1m_pola = *number; break;
    case TField::HeightPer: p->ТолщинаПерекрытия = static_cast<int>(*number); break;
    case TField::SNiP: p->НормыСтраны = static_cast<int>(*number); break;
    case TField::TipMestn: p->SetTipMestnBtn(static_cast<int>(*number)); break;
    // The address and the standard-project flag have already returned above.
    default: break;
    }
    return true;
}

// In the order of the terrain types, which start at 1: the caption of type n is at index n - 1.
QStringList TGeneralDataPageLogic::TerrainCaptions()
{
    return {u"A - побережье, степи, пустыни"_s, u"B - гор. застройка и др. препятствия  до 10 м"_s,
        u"С - гор. застройка и др. препятствия  до 25 м"_s};
}

// Two captions, as many as the values 0 and 1 that SetValue accepts for the norms.
QStringList TGeneralDataPageLogic::NormsCaptions()
{
    return {u"Россия"_s, u"Белоруссия"_s};
}

// ---- Sections -----------------------------------------------------------------------

QStringList TGeneralDataPageLogic::SectionTitles()
{
    return {u"Секция"_s, u"Высота"_s, u"Примечания"_s};
}

// Giving 0 without a project also protects Section, which then rejects any row before it reaches
// the project.
int TGeneralDataPageLogic::SectionCount() const
{
    return m_ctx.project ? m_ctx.project->СекцияЗданияЛист()->Count() : 0;
}

// The list keeps ownership, so the pointer must not be used after the section has been deleted.
TСекцияЗдания* TGeneralDataPageLogic::Section(int aRow) const
{
    if (aRow < 0 || aRow >= SectionCount())
        return nullptr;
    return m_ctx.project->СекцияЗданияЛист()->Лист[static_cast<size_t>(aRow)].get();
}

QString TGeneralDataPageLogic::SectionText(int aRow, int aColumn) const
{
    const TСекцияЗдания* section = Section(aRow);
    if (!section)
        return QString();
    switch (aColumn) {
    case 0: return QString::number(section->Номер);
    // One decimal is always written, so 21 is shown as "21,0". SetSectionText compares typed text
    // with this form first.
    case 1: return zorvan::FormatFloat(u"0.0"_s, section->Высота);
    case 2: return section->Примечание;
    default: return QString();
    }
}

// Writes one cell of the section table. Text equal to the shown one is dropped at once; a column
// outside 0 to 2 falls through to the default branch and is turned down without an undo step.
bool TGeneralDataPageLogic::SetSectionText(int aRow, int aColumn, const QString& aText)
{
    TСекцияЗдания* section = Section(aRow);
    if (!section || aText == SectionText(aRow, aColumn))
        return false;
    const QString label = u"Изменение - Секции здания"_s;
    switch (aColumn) {
    case 0: {
        const std::optional<int> number = zorvan::ParseInt(aText.trimmed());
        if (!number || *number < 1 || *number > kSectionMax) {
            refuse(u"Номер секции — целое число от 1 до 999999999; значение не изменено."_s);
            return false;
        }
        // Text such as "01" differs from the shown "1" but means the same number, so it must not
        // make an undo step.
        if (*number == section->Номер)
            return false;
        changing(label);
        section->Номер = *number;
        break;
    }
    case 1: {
        const std::optional<double> height = zorvan::ParseFloat(aText);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!height || !(*height >= 1 && *height <= kSectionMax)) {
            refuse(u"Высота секции — число от 1 до 999999999; значение не изменено."_s);
            return false;
        }
        // Typing "21" over the shown "21,0" passes the text comparison above and ends here.
        if (Same(*height, section->Высота))
            return false;
        changing(label);
        section->Высота = *height;
        break;
    }
    case 2:
        changing(label);
        section->Примечание = aText;
        break;
    default: return false;
    }
    filled();
    return true;
}

// The announcement comes before the list grows, so one undo step covers both the new section and
// its height. The last row then becomes the current one.
void TGeneralDataPageLogic::actAddSetkExecute()
{
    if (!m_ctx.project)
        return;
    changing(u"Изменение - Добавление секции здания"_s);
    m_ctx.project->СекцияЗданияЛист()->Add()->Высота = kNewSectionHeight;
    m_currentSection = SectionCount() - 1;
    FillSections(false);
    filled();
}

// Deletes the current section; a current row outside the list does nothing. The section pointer
// must not be used after Delete.
void TGeneralDataPageLogic::actDelSetkExecute()
{
    TСекцияЗдания* section = Section(m_currentSection);
    if (!section)
        return;
    changing(u"Изменение - Удаление секции здания"_s);
    m_ctx.project->СекцияЗданияЛист()->Delete(section);
    // Restores the rules of the list within the same step: deleting the only section brings in a
    // new one with the project's greatest shaft height, and deleting the last of three moves the
    // current row from 2 to 1.
    FillSections(false);
    filled();
}
