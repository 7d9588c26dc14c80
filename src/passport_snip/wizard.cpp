// The passport wizard's logic: what each grid row holds, the defaults and questions
// when it opens, the steps, the solar radiation of the settlement and the last step.
#include "passport_snip/wizard.h"

#include <QDateTime>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

#include "model/building_walk.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/paths.h"
#include "passport_sp50/energo_calc.h"
#include "passport_sp50/floor_summation.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"
#include "platform/xml.h"

namespace {

// The factory lives in a function-local static, so it is built on first use and
// SetSnipSolarBaseFactory may be called before the globals of this file are initialised. Until it
// is set it is an empty std::function, which Execute tests for.
TSnipSolarBaseFactory& SolarFactory()
{
    static TSnipSolarBaseFactory factory;
    return factory;
}

// The index is the grid row. Entry 0 is blank because row 0 is not a parameter and LoadTitleGrid
// starts from 1. The titles may carry markup such as <sup>, so messages pass them through
// GetClearHtml first. Moving an entry means moving its hint, its choices and the row numbers used
// in LoadFromMaster, LoadInMaster and MissingInput.
const char* const kTitles1[] = {"", "Коэффициент эффективности авторегулирования подачи теплоты в системах отопления",
    "Тип здания - расширенный", "Удельные бытовые тепловыделения в здании", "Размещение в застройке",
    "Конструктивное решение", "Наличие механической вентиляции",
    "Kоличество приточного воздуха в здание при неорганизованном притоке м<sup>3</sup>/ч",
    "Коэффициент снижения теплопоступлений за счет тепловой инерции ограждающих конструкций, прил Г.2 к Снип "
    "23-02-2003 ",
    "Относительная влажность, Фint %, воздуха в помещении", "Учитывать доп. теплопотери на ориентацию",
    "Число часов работы механической вентиляции в течение недели"};

// Same layout as kTitles1, for the second grid. The dwelling kind and the number of flats are
// addressed as kDwellingRow and kFlatsRow, the other rows by plain numbers.
const char* const kTitles2[] = {"", "Отапливаемый объем здания, м<sup>3</sup>",
    "Отапливаемая площадь этажа (наибольшего) м<sup>2</sup>", "Назначение",
    "Расчетная температура внутреннего воздуха <sup>o</sup>C", "Расчетная температура теплого чердака <sup>o</sup>C",
    "Расчетная температура техподполья <sup>o</sup>C", "Вид жилого здания", "Количество квартир"};

const char* const kHints1[] = {"", "Коэффициент эффективности авторегулирования подачи теплоты в системах отопления",
    "Ввод этого параметра влияет на расчет нескольких параметров \"коэффициент, учитывающий дополнительное "
    "теплопотребление системы отопления\" и др. ",
    "Пункт Г.6 Снип 23-02-2003",
    "Ввод этого параметра влияет на расчет параметра \"Нормируемый удельный расход тепловой энергии на отопления "
    "здания\" и др.",
    "Ввод этого параметра влияет на расчет параметра \"Нормируемый удельный расход тепловой энергии на отопления "
    "здания\" и др.",
    "Наличие механической вентиляции",
    "Kоличество приточного воздуха в здание при неорганизованном притоке м3/ч, при отсутствии площадей в описании "
    "здания, показатель не будет расчитан, введите вручную. Для жилого здания 0,35·h·Al (Al - площадь жилых комнат "
    "и кухонь-столовых), но не менее 30 м3/ч на жителя (число жителей паспорта СП 50)",
    "коэффициент снижения теплопоступлений за счет тепловой инерции ограждающих конструкций; рекомендуемое значение "
    "v = 0.8;",
    "Фint- относительная влажность внутреннего воздуха, %, принимаемая для различных зданий в соответствии с "
    "примечанием к 5.9 Снипа 23-02-2003;",
    "Учет дополнительных теплопотерь на ориентацию, угловые помещения и поступление холодного воздуха через входы в "
    "здание (ТСН). 1.13 для жилых зданий, 1.1 для остальных.",
    ""};

const char* const kHints2[] = {"",
    "Сумма объемов отапливаемых помещений: площадь каждого, умноженная на высоту его этажа (как в мастере СП 50). "
    "Вы можете ввести свое значение",
    "Площадь отапливаемых помещений наибольшего этажа, Вы можете ввести свое значение",
    "Функциональное назначение; предлагается по помещениям здания",
    "Для жилого здания - температура жилых комнат, для остальных - средняя по площади температура отапливаемых "
    "помещений; можно задать вручную",
    "Расчетная температура теплого чердака", "Расчетная температура техподполья",
    "Одноквартирный дом или многоквартирный; предлагается по типу здания паспорта СП 50 или по кухням, можно "
    "изменить",
    "Количество квартир; предлагается по кухням многоквартирного дома, можно изменить"};

// The wording of one step. StepDescription picks one of the first three by the step's mode, and
// StepHint returns the fourth.
struct TStepText {
    const char* active;
    const char* inactive;
    const char* done;
    const char* hint;
};
const TStepText kStepTexts[] = {
    {"Исключить помещения из расчёта", "Исключаем помещения из расчёта", "Исключённые помещения из расчёта",
        "Выбор помещений для исключения из расчёта"},
    {"Расчётные данные", "Расчётные данные", "Расчётные данные", "Ввод температур и необходимых данных  для расчёта"},
    {"Расширенные данные для расчёта", "Расширенные данные для расчёта", "Расширенные данные для расчёта",
        "Ввод дополнительных данных для расчёта"},
    {"Климатические данные", "Климатические данные", "Климатические данные", "Ввод климатических данных"},
    {"Готово, приступить к расчёту", "Готово, приступить к расчёту", "Готово, приступить к расчёту", "Готово"},
};

const char* const kClimateTitles[] = {
    "Расчетная температура наружного воздуха (наиболее холодной пятидневки обеспеченностью 0,92), °C",
    "Продолжительность отопительного периода, сут", "Средняя температура наружного воздуха отопительного периода, °C"};

// The one text form of a design value, with up to five decimals. SetCell2 compares these texts to
// learn whether a field still holds what the climate gave, so each place that fills m_climate with
// a number has to format it here.
QString ClimateNumber(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.#####"), aValue);
}

QStringList List(std::initializer_list<const char*> aItems)
{
    QStringList result;
    for (const char* item : aItems)
        result << QString::fromUtf8(item);
    return result;
}

// Two optional decimals, used for values read back from the passport. Proposals from the building
// use F1, with one decimal.
QString F2(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.##"), aValue);
}
QString F1(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.#"), aValue);
}

// Reads blank or unreadable text as 0. It suits values where 0 already means "not given"; where a
// typing error must stop the calculation, LoadInMaster uses its strict readers and NotANumber
// instead.
double Tolerant(const QString& aText)
{
    return zorvan::ParseFloat(aText).value_or(0.0);
}

// Throws and never returns, which lets the callers dereference their optional on the next line
// without an else branch.
[[noreturn]] void NotANumber(const QString& aTitle, const QString& aText)
{
    throw zorvan::xml::ConversionError(
        QStringLiteral("«%1» в строке «%2» не является числом. Введите число и повторите.").arg(aText, aTitle));
}

// These texts are data as well as captions: the passport stores them, and LoadFromMaster, SetCell1
// and LoadInMaster compare against them. They must stay equal to the literals that Choices1 offers
// for rows 6 and 10.
const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Нет");

} // namespace

void SetSnipSolarBaseFactory(TSnipSolarBaseFactory aFactory)
{
    SolarFactory() = std::move(aFactory);
}

// Tries the names in the order listed and returns the full path of the first one that
// findExecutable locates, or an empty string when none is installed.
QString FindCalculatorProgram()
{
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

TEnergoVibFormLogic::TEnergoVibFormLogic(
    TZorvan_Enrgo_Pasp* aPasp, std::function<void(const QString&)> aProjectChanging)
    : m_pasp(aPasp)
    , m_projectChanging(std::move(aProjectChanging))
{
}

QString TEnergoVibFormLogic::RowHint1(int aRow)
{
    return aRow >= 0 && aRow < int(std::size(kHints1)) ? QString::fromUtf8(kHints1[aRow]) : QString();
}

QString TEnergoVibFormLogic::RowHint2(int aRow)
{
    return aRow >= 0 && aRow < int(std::size(kHints2)) ? QString::fromUtf8(kHints2[aRow]) : QString();
}

QStringList TEnergoVibFormLogic::Choices1(int aRow)
{
    switch (aRow) {
    case 1:
        return List({"0. однотр. сист. с термост. и с пофасадным авторег. на вводе или покварт. горизонт. разводкой",
            "1. двухтр. сист. отопл. с термостатами и с центральным авторег. на вводе",
            "2. однотр. сист. с термостатами и с центральным авторег. на вводе",
            "3. однотр. сист. без термостатов и с пофасадным авторег. на вводе",
            "4. двухтрубная система отопления с термостатами и без авторег. на вводе",
            "5. однотрубная система отопления с термостатами и без авторег. на вводе",
            "6. сист. без термостатов и с центральным авторег. на вводе с коррекцией по температуре внутр. воздуха",
            "7. сист. без термостатов и без авторег. на вводе - регулирование центральное в ЦТП или котельной",
            "8. Другое"});
    case 2:
        return List({"0. многосекционные и другие протяженные здания", "1. здания башенного типа",
            "2. здания с отапливаемыми подвалами",
            "3. здания с отапливаемыми чердаками, а также с квартирными генераторами теплоты", "4. Другое"});
    case 3: return List({"17", "10", "90"});
    case 4: return List({"Отдельностоящее", "Встроенное", "Пристроенное", "Блокированное"});
    case 5: return List({"Кирпичное", "Крупнопанельное", "Железобетонное", "Многослойное"});
    case 6:
    case 10: return List({"Да", "Нет"});
    case 9: return List({"40", "45", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95"});
    default: return {};
    }
}

// Gives the texts offered for a row of the second grid, and an empty list for a row that has none.
QStringList TEnergoVibFormLogic::Choices2(int aRow)
{
    if (aRow == kDwellingRow)
        return {ВидЖильяТекст(TВидЖилья::одноквартирное), ВидЖильяТекст(TВидЖилья::многоквартирное)};
    if (aRow != 3)
        return {};
    // The number before the dot is significant. NaznachNumber reads it back, GetLv picks its
    // factor by it, MissingInput stops its checks above 6, and ProposedPurpose takes items 0 and 5
    // by position. Position and number must therefore stay the same.
    return List({"0. Жилое, гостиница, общежитие", "1. Учреждение образования", "2. Детское дошкольное учреждение",
        "3. Лечебно-профилактическое учреждение, дом-интернат", "4. Спортивное, зрелищное учреждение",
        "5. Общественное, административное, бытовое", "6. Офис, объект сервисного обслуживания", "7. Производственное",
        "8. Помещения (здание) с мокрым и влажным режимом", "9. Производственное с сухим или нормальным режимом",
        "10. Производственное с избытками явной теплоты более 23 Вт/м"});
}

QString TEnergoVibFormLogic::StepCaption(int aStep)
{
    return aStep >= 0 && aStep < kSteps ? QStringLiteral("Шаг %1").arg(aStep + 1) : QString();
}

// The table is indexed only after the range check, so a step outside 0..kSteps-1 gives an empty
// string. A mode other than Active or Inactive takes the wording for a finished step.
QString TEnergoVibFormLogic::StepDescription(int aStep, TStepMode aMode)
{
    if (aStep < 0 || aStep >= kSteps)
        return QString();
    const TStepText& text = kStepTexts[aStep];
    switch (aMode) {
    case TStepMode::Active: return QString::fromUtf8(text.active);
    case TStepMode::Inactive: return QString::fromUtf8(text.inactive);
    default: return QString::fromUtf8(text.done);
    }
}

QString TEnergoVibFormLogic::StepHint(int aStep)
{
    return aStep >= 0 && aStep < kSteps ? QString::fromUtf8(kStepTexts[aStep].hint) : QString();
}

// Turns the calendar year into the class stored in FDataYear. The upper bounds are inclusive: 2010
// gives 1, 2011 and 2015 give 2, 2016 and 2019 give 3, and 2020 gives 4.
int TEnergoVibFormLogic::YearClass(int aYear)
{
    if (aYear <= 2010)
        return 1;
    if (aYear <= 2015)
        return 2;
    if (aYear <= 2019)
        return 3;
    return 4;
}

// Prepares what does not depend on the project: the row titles and a freshly created solar base.
// It throws when there is no passport, no factory, or when the factory returns nothing, so a true
// result means m_solar is set. No record is ticked yet.
bool TEnergoVibFormLogic::Execute()
{
    if (!m_pasp)
        throw EZorvanException(QStringLiteral("Ошибка: FZorvan_Enrgo_Pasp не доступен, передайте данные разработчику"));
    LoadTitleGrid();
    if (!SolarFactory())
        throw EZorvanException(QStringLiteral("База солнечной радиации не подключена к мастеру энергопаспорта. "
                                              "Передайте данные разработчику."));
    m_solar = SolarFactory()();
    if (!m_solar)
        throw EZorvanException(
            QStringLiteral("Нет переменной Path_Base, не удалось загрузить ") + QStringLiteral("Base_Soln_Rad.xml"));
    m_ticked = -1;
    return true;
}

QString TEnergoVibFormLogic::ClimateTitle(int aField)
{
    return aField >= 0 && aField < kClimateFields ? QString::fromUtf8(kClimateTitles[aField]) : QString();
}

QString TEnergoVibFormLogic::ClimateText(int aField) const
{
    return aField >= 0 && aField < kClimateFields ? m_climate[aField] : QString();
}

// A readable number is rewritten in the form of ClimateNumber before it is compared, so retyping
// 205 with trailing zeros changes nothing and leaves Modify alone. Unreadable text is kept as
// typed; loadClimateInMaster rejects it at the last step.
void TEnergoVibFormLogic::SetClimateText(int aField, const QString& aText)
{
    if (aField < 0 || aField >= kClimateFields)
        return;
    const QString text = zorvan::TrimText(aText);
    const std::optional<double> value = zorvan::ParseFloat(text);
    const QString shown = value ? ClimateNumber(*value) : text;
    if (shown == m_climate[aField])
        return;
    m_climate[aField] = shown;
    Modify = true;
}

// The purpose is passed on because the heating period depends on it. An empty result means that
// the project offers no usable climate, and callers then leave the fields to the user.
std::optional<TSnipClimate> TEnergoVibFormLogic::projectClimate(const QString& aNaznach) const
{
    if (!m_pasp || !m_pasp->Zorvan_Obj)
        return std::nullopt;
    return SnipClimate(*m_pasp->Zorvan_Obj->FullKlimData(), aNaznach);
}

void TEnergoVibFormLogic::takeClimate(const TSnipClimate& aClimate)
{
    m_climate[cfTempB] = ClimateNumber(aClimate.tempB);
    m_climate[cfOtopper] = ClimateNumber(aClimate.otopper);
    m_climate[cfTempOtpPer] = ClimateNumber(aClimate.tempOtpPer);
}

// Empty when the project can supply the climate for the current purpose. Otherwise it explains
// what is lacking and names the daily mean temperature, 8 or 10 °C, that bounds the heating period
// for this purpose.
QString TEnergoVibFormLogic::ClimateNote() const
{
    const QString purpose = m_grid2.Cell(1, 3);
    if (projectClimate(purpose))
        return QString();
    const int bound = SnipHeatingPeriod(purpose) == TKlTempProdolOtopPerIndex::klt10 ? 10 : 8;
    return QStringLiteral("В климатических данных проекта нет продолжительности и средней температуры "
                          "отопительного периода (периода со средней суточной температурой воздуха не более "
                          "%1 °C). Выберите место строительства на странице «Общие данные» или введите расчетную "
                          "температуру наружного воздуха, продолжительность и среднюю температуру отопительного "
                          "периода на первой странице мастера.")
        .arg(bound);
}

QString TEnergoVibFormLogic::Caption() const
{
    return m_pasp && m_pasp->Zorvan_Obj ? m_pasp->Zorvan_Obj->FilePoject : QStringLiteral("Мастер");
}

void TEnergoVibFormLogic::LoadTitleGrid()
{
    for (int row = 1; row < int(std::size(kTitles1)); ++row)
        m_grid1.SetCell(0, row, QString::fromUtf8(kTitles1[row]));
    for (int row = 1; row < int(std::size(kTitles2)); ++row)
        m_grid2.SetCell(0, row, QString::fromUtf8(kTitles2[row]));
}

// Fills all grids from the passport and the project. The order matters: stored answers come first,
// then proposals for what they leave open, then the construction kinds. Only after that can the
// space temperatures be proposed, since they need the indoor temperature, the outdoor temperature
// and the kinds.
void TEnergoVibFormLogic::FormShow()
{
    if (!m_pasp)
        throw EZorvanException(QStringLiteral("Ошибка: FZorvan_Enrgo_Pasp не доступен, передайте данные разработчику"));
    if (!m_pasp->Zorvan_Obj)
        throw EZorvanException(QStringLiteral("Ошибка: Zorvan_Obj не доступен, передайте данные разработчику"));
    // A passport without a stored date opens on today, which makes the current year decide the
    // norm edition unless the user picks another date.
    m_calendar = master().FCalendarDataYear.isValid() ? master().FCalendarDataYear : QDate::currentDate();
    LoadFromMaster();
    LoadInAllTable();
    loadKinds();
    proposeSpaceTemperatures();
    proposeDwelling();
    loadTree();
}

// Runs the passport's Dwelling() on a temporary passport over the same project, so the rule stays
// in one place and the real passport's answers are not touched. A kind or count that the user has
// not stated goes in as blank or 0, which keeps an earlier proposal from being taken for a
// statement.
TЖильё TEnergoVibFormLogic::ProposedDwelling() const
{
    // The passport's own rule over the wizard's purpose and statements as they stand.
    TZorvan_Enrgo_Pasp probe(m_pasp->Zorvan_Obj);
    probe.MasterEn()->FVidZdan = m_dwellingStated ? zorvan::TrimText(m_grid2.Cell(1, kDwellingRow)) : QString();
    probe.MasterEn()->FKolKvartir = m_flatsStated ? static_cast<int>(Tolerant(m_grid2.Cell(1, kFlatsRow))) : 0;
    const QString purpose = m_grid2.Cell(1, 3);
    const qsizetype dot = purpose.indexOf(QLatin1Char('.'));
    // A numbered purpose loses its number: "0. Жилое, гостиница, общежитие" becomes "Жилое,
    // гостиница, общежитие". Text without a recognised number is passed whole. LoadInMaster
    // derives FFunkNaznach in the same way, and the two must agree.
    probe.FFunkNaznach = NaznachNumber(purpose) >= 0 ? zorvan::TrimText(purpose.mid(dot + 1)) : purpose;
    return probe.Dwelling();
}

// Refreshes the cells that the user has not stated; a non-residential result blanks them. It has
// to run again after each change of purpose, kind or count, as SetCell2 does.
void TEnergoVibFormLogic::proposeDwelling()
{
    const TЖильё dwelling = ProposedDwelling();
    const bool residential = dwelling.вид != TВидЖилья::нежилое;
    if (!m_dwellingStated)
        m_grid2.SetCell(1, kDwellingRow, residential ? ВидЖильяТекст(dwelling.вид) : QString());
    // A single-flat house determines the count by itself, so here even a stated number is
    // replaced. A count of 0 is shown as a blank cell.
    if (!m_flatsStated || dwelling.вид == TВидЖилья::одноквартирное)
        m_grid2.SetCell(
            1, kFlatsRow, residential && dwelling.квартир > 0 ? QString::number(dwelling.квартир) : QString());
}

// Copies the project's floors and rooms with their present exclusion marks. From here on the ticks
// live in m_exclude, and the project does not see them until applyExclusions.
void TEnergoVibFormLogic::loadTree()
{
    m_exclude.clear();
    for (TEtaj* etaj : m_pasp->Zorvan_Obj->Этажи()) {
        TExcludeFloor floor;
        floor.caption
            = QStringLiteral("Этаж № %1, отметка %2")
                  .arg(QString::number(etaj->Number()), zorvan::FormatFloat(QStringLiteral("0.##"), etaj->Otmetka()));
        for (TPomeshenie* room : etaj->Помещения())
            floor.rooms.push_back(
                {zorvan::TrimText(room->Nomer() + QLatin1Char(' ') + room->name()), room, room->Check()});
        m_exclude.push_back(std::move(floor));
    }
}

// A negative aRoom means the whole floor, which is how SelectAll uses it. Modify is set only when
// a mark really changes, so repeating a tick does not cause a question on closing.
void TEnergoVibFormLogic::SetExcluded(int aFloor, int aRoom, bool aExcluded)
{
    if (aFloor < 0 || aFloor >= static_cast<int>(m_exclude.size()))
        return;
    std::vector<TExcludeRoom>& rooms = m_exclude[static_cast<std::size_t>(aFloor)].rooms;
    if (aRoom >= static_cast<int>(rooms.size()))
        return;
    for (int i = 0; i < static_cast<int>(rooms.size()); ++i)
        if ((aRoom < 0 || i == aRoom) && rooms[static_cast<std::size_t>(i)].excluded != aExcluded) {
            rooms[static_cast<std::size_t>(i)].excluded = aExcluded;
            Modify = true;
        }
}

void TEnergoVibFormLogic::SelectAll(bool aValue)
{
    for (int floor = 0; floor < static_cast<int>(m_exclude.size()); ++floor)
        SetExcluded(floor, -1, aValue);
}

// Writes the ticks into the project. aChanging tells whether the project change has already been
// announced, and the result says whether it has been by now, so applyKinds, applyExclusions and
// applyGlazing can be chained with a single announcement.
bool TEnergoVibFormLogic::applyExclusions(bool aChanging)
{
    // The project may have changed while the wizard was open: only a room that is still
    // in it is marked.
    const TBuildingWalk<TPomeshenie> rooms = AllRooms(*m_pasp->Zorvan_Obj);
    std::vector<TPomeshenie*> present(rooms.begin(), rooms.end());
    // The addresses are sorted once so that each remembered room can be looked up by binary
    // search.
    std::sort(present.begin(), present.end());
    bool changing = aChanging;
    for (const TExcludeFloor& floor : m_exclude)
        for (const TExcludeRoom& entry : floor.rooms) {
            // The lookup must stay the first operand: for a room no longer in the project the ||
            // stops there and the stored pointer is not dereferenced.
            if (!std::binary_search(present.begin(), present.end(), entry.room)
                || entry.room->Check() == entry.excluded)
                continue;
            // The announcement goes out before the first mark is altered, so its receiver still
            // sees the project in its previous state.
            if (!changing && m_projectChanging)
                m_projectChanging(QStringLiteral("Мастер энергопаспорта"));
            changing = true;
            entry.room->SetCheck(entry.excluded);
        }
    return changing;
}

// Lists the constructions that the building uses, with the kind found for each. τ and k are worked
// out for every row, not just for glazing, so that a row later given a window kind in SetKind
// already has values to show.
void TEnergoVibFormLogic::loadKinds()
{
    m_kindRows.clear();
    for (const TSnipKonstrKind& entry : SnipKinds(*m_pasp->Zorvan_Obj))
        if (entry.used)
            m_kindRows.push_back({TModelRef<TOgragKonstr>(entry.konstr, entry.konstr->Life()), entry.kind, QString(),
                QString(), QString()});
    // Row 0 holds the headings, so grid row i + 1 shows m_kindRows[i]. SetKind depends on this
    // offset. Names and remarks are escaped because they are the user's plain text and may contain
    // characters that would read as markup.
    m_kindGrid = TEnergoPasGridTable(3, static_cast<int>(m_kindRows.size()) + 1);
    m_kindGrid.SetCell(0, 0, QStringLiteral("Конструкция"));
    m_kindGrid.SetCell(1, 0, QStringLiteral("Примечание"));
    m_kindGrid.SetCell(2, 0, QStringLiteral("Вид ограждения по СНиП 23-02-2003"));
    for (int i = 0; i < static_cast<int>(m_kindRows.size()); ++i) {
        const TOgragKonstr& konstr = *m_kindRows[static_cast<std::size_t>(i)].konstr.get();
        m_kindGrid.SetCell(0, i + 1, zorvan::HtmlEscape(konstr.Name));
        m_kindGrid.SetCell(1, i + 1, zorvan::HtmlEscape(konstr.Comment));
        m_kindGrid.SetCell(2, i + 1, zorvan::HtmlEscape(m_kindRows[static_cast<std::size_t>(i)].found));
    }
    // τ and k: the construction's own, else the project's SP 50 record's, else the SP 50
    // wizard's proposals.
    double recordTau[2] = {0, 0};
    double recordK[2] = {0, 0};
    if (const auto& record = m_pasp->Zorvan_Obj->ДанныеЭнергоПаспорта) {
        recordTau[0] = record->GetFieldValue(TValueIndex::enКоэфЗетененияОкн)->AsDouble();
        recordTau[1] = record->GetFieldValue(TValueIndex::enКоэфЗетененияФон)->AsDouble();
        recordK[0] = record->GetFieldValue(TValueIndex::enКоэфОтносПронСолнРадиацииОкн)->AsDouble();
        recordK[1] = record->GetFieldValue(TValueIndex::enКоэфОтносПронСолнРадиацииФон)->AsDouble();
    }
    for (TKindRow& row : m_kindRows) {
        const TOgragKonstr& konstr = *row.konstr.get();
        // Index 1 selects the record's values for skylights, recognised by "ФОН" in the found
        // kind; everything else takes index 0, the values for windows.
        const int skylight = zorvan::ContainsText(row.found, QStringLiteral("ФОН")) ? 1 : 0;
        // Zero means "not set" at each level. With an own τ of 0 and 0.75 in the record the row
        // gets 0.75; with 0 in both it gets kProposedTau; an own 0.6 wins over either.
        const auto pick = [](double aOwn, double aRecord, double aProposed) {
            return aOwn > 0 ? aOwn : aRecord > 0 ? aRecord : aProposed;
        };
        row.tau = F2(pick(konstr.Tau, recordTau[skylight], kProposedTau));
        row.k = F2(pick(konstr.K, recordK[skylight], kProposedK));
    }
    loadGlazing();
}

// The user's choice overrides the found kind, so changing a kind can bring a row into the glazing
// grid or take it out. The text is upper-cased first because the fragments are compared in
// capitals.
bool TEnergoVibFormLogic::TKindRow::glazing() const
{
    const QString kind = zorvan::UpperCase(chosen.isEmpty() ? found : chosen);
    return kind.contains(QStringLiteral("ОКН")) || kind.contains(QStringLiteral("ФОН"))
        || kind.contains(QStringLiteral("ВИТР"));
}

// Rebuilds the glazing grid as a filtered view of m_kindRows. Typed τ and k survive a rebuild
// because they are kept in the kind rows and not in this grid.
void TEnergoVibFormLogic::loadGlazing()
{
    m_glazingRows.clear();
    // m_glazingRows holds indexes into m_kindRows. For the kinds wall, window, roof, skylight it
    // becomes {1, 3}, and grid row 2 then leads to m_kindRows[3], the skylight.
    for (int i = 0; i < static_cast<int>(m_kindRows.size()); ++i)
        if (m_kindRows[static_cast<std::size_t>(i)].glazing())
            m_glazingRows.push_back(i);
    m_glazingGrid = TEnergoPasGridTable(3, static_cast<int>(m_glazingRows.size()) + 1);
    m_glazingGrid.SetCell(0, 0, QStringLiteral("Светопрозрачная конструкция"));
    m_glazingGrid.SetCell(1, 0, QStringLiteral("τ - затенение проема"));
    m_glazingGrid.SetCell(2, 0, QStringLiteral("k - относительное проникание солнечной радиации"));
    for (int i = 0; i < static_cast<int>(m_glazingRows.size()); ++i) {
        const TKindRow& row = m_kindRows[static_cast<std::size_t>(m_glazingRows[static_cast<std::size_t>(i)])];
        m_glazingGrid.SetCell(0, i + 1, zorvan::HtmlEscape(row.konstr.get()->Name));
        m_glazingGrid.SetCell(1, i + 1, zorvan::HtmlEscape(row.tau));
        m_glazingGrid.SetCell(2, i + 1, zorvan::HtmlEscape(row.k));
    }
}

// Column 1 is τ and column 2 is k; column 0 and the heading row are refused. The value goes to the
// kind row as well as to the grid, since applyGlazing and MissingInput read the former.
void TEnergoVibFormLogic::SetGlazing(int aCol, int aRow, const QString& aText)
{
    if (aCol < 1 || aCol > 2 || aRow < 1 || aRow > static_cast<int>(m_glazingRows.size()))
        return;
    TKindRow& row = m_kindRows[static_cast<std::size_t>(m_glazingRows[static_cast<std::size_t>(aRow - 1)])];
    const QString text = zorvan::TrimText(aText);
    const std::optional<double> value = zorvan::ParseFloat(text);
    // Text that is not a number is kept as typed so that the user sees it. MissingInput reads it
    // as 0 and reports it as not given.
    const QString shown = value ? F2(*value) : text;
    (aCol == 1 ? row.tau : row.k) = shown;
    m_glazingGrid.SetCell(aCol, aRow, zorvan::HtmlEscape(shown));
    Modify = true;
}

// Writes τ and k into the constructions, continuing the announcement chain of applyExclusions.
// Rows whose construction is no longer attached are passed over before the reference is
// dereferenced.
bool TEnergoVibFormLogic::applyGlazing(bool aChanging)
{
    bool changed = aChanging;
    for (const int index : m_glazingRows) {
        const TKindRow& row = m_kindRows[static_cast<std::size_t>(index)];
        if (!row.konstr.attached())
            continue;
        TOgragKonstr& konstr = *row.konstr.get();
        const double tau = zorvan::ParseFloat(row.tau).value_or(0);
        const double k = zorvan::ParseFloat(row.k).value_or(0);
        // The comparison is with the construction's own values, so a proposal the user never
        // touched is written too. With an own τ of 0 and 0.75 shown, 0.75 becomes the
        // construction's own.
        if (konstr.Tau == tau && konstr.K == k)
            continue;
        if (!changed && m_projectChanging)
            m_projectChanging(QStringLiteral("Мастер энергопаспорта"));
        changed = true;
        konstr.Tau = tau;
        konstr.K = k;
    }
    return changed;
}

// Returns the first gap found, as page, grid, row and message, or a default TMissing when nothing
// is lacking. StepClick tells the two apart by the page, so every real gap must carry a page of 0
// or more. Grid 3 stands for the glazing grid.
TEnergoVibFormLogic::TMissing TEnergoVibFormLogic::MissingInput() const
{
    const auto title1 = [this](int aRow) { return TZorvan_Enrgo_Pasp::GetClearHtml(m_grid1.Cell(0, aRow)); };
    const auto title2 = [this](int aRow) { return TZorvan_Enrgo_Pasp::GetClearHtml(m_grid2.Cell(0, aRow)); };
    const auto missing = [](int aPage, int aGrid, int aRow, const QString& aWhat) {
        return TMissing {aPage, aGrid, aRow,
            QStringLiteral("Класс энергетической эффективности не может быть определен: не задано «%1». Введите "
                           "значение на открытой странице мастера и повторите расчет.")
                .arg(aWhat)};
    };
    const int purpose = NaznachNumber(zorvan::TrimText(m_grid2.Cell(1, 3)));
    if (purpose < 0)
        return missing(2, 2, 3, title2(3));
    // Written as a negated "greater than" so that blank, unreadable, zero and negative text all
    // count as missing. Volume is required for every purpose, which is why it is tested before
    // purposes above 6 leave the method.
    if (!(Tolerant(m_grid2.Cell(1, 1)) > 0))
        return missing(2, 2, 1, title2(1));
    // The norm classes residential and public buildings only.
    if (purpose > 6)
        return TMissing();
    if (zorvan::TrimText(m_grid1.Cell(1, 1)).isEmpty())
        return missing(1, 1, 1, title1(1));
    if (zorvan::TrimText(m_grid1.Cell(1, 2)).isEmpty())
        return missing(1, 1, 2, title1(2));
    if (!(Tolerant(m_grid1.Cell(1, 3)) > 0))
        return missing(1, 1, 3, title1(3));
    // Reached only for purposes 0 to 6. A construction that has gone from the model is still
    // reported, with an empty name, because its Name cannot be read any more.
    for (int i = 0; i < static_cast<int>(m_glazingRows.size()); ++i) {
        const TKindRow& row = m_kindRows[static_cast<std::size_t>(m_glazingRows[static_cast<std::size_t>(i)])];
        const QString name = row.konstr.attached() ? row.konstr.get()->Name : QString();
        if (!(zorvan::ParseFloat(row.tau).value_or(0) > 0))
            return missing(3, 3, i + 1, QStringLiteral("τ остекления «%1»").arg(name));
        if (!(zorvan::ParseFloat(row.k).value_or(0) > 0))
            return missing(3, 3, i + 1, QStringLiteral("k остекления «%1»").arg(name));
    }
    return TMissing();
}

// aRow counts from 1 below the heading. The choice is only remembered here; applyKinds writes it
// into the construction at the last step.
void TEnergoVibFormLogic::SetKind(int aRow, const QString& aKind)
{
    if (aRow < 1 || aRow > static_cast<int>(m_kindRows.size()))
        return;
    TKindRow& row = m_kindRows[static_cast<std::size_t>(aRow - 1)];
    // Only a kind of the list can be a remark the passport recognises.
    const QString kind = SnipKindOfRemark(aKind);
    // An empty choice means "leave the construction's remark alone". It arises when the user picks
    // the found kind again and when the text is not a kind of the list; in the second case the
    // cell goes back to the found kind.
    row.chosen = kind == row.found ? QString() : kind;
    m_kindGrid.SetCell(2, aRow, zorvan::HtmlEscape(kind.isEmpty() ? row.found : kind));
    Modify = true;
    // The new kind can add or remove a glazing row, and it can make the slab one of a warm attic
    // or a technical underground, so both dependants are renewed after the choice is stored.
    loadGlazing();
    proposeSpaceTemperatures();
}

// Writes the chosen kinds as remarks. Rows without a choice, rows no longer attached and remarks
// that already match are skipped, so confirming an unchanged wizard announces nothing from here.
bool TEnergoVibFormLogic::applyKinds(bool aChanging)
{
    bool changed = aChanging;
    for (const TKindRow& row : m_kindRows) {
        if (row.chosen.isEmpty() || !row.konstr.attached())
            continue;
        TOgragKonstr& konstr = *row.konstr.get();
        if (konstr.Comment == row.chosen)
            continue;
        if (!changed && m_projectChanging)
            m_projectChanging(QStringLiteral("Мастер энергопаспорта"));
        changed = true;
        konstr.Comment = row.chosen;
    }
    return changed;
}

// Shows the passport's stored answers before any proposal is made, so LoadInAllTable can tell an
// answer from a gap. The stated flags are derived here too, because afterwards a proposal and an
// answer look alike in the cells.
void TEnergoVibFormLogic::LoadFromMaster()
{
    const TMasterEn& m = master();
    m_grid1.SetCell(1, 1, m.FKofEfAvtoreg);
    m_grid1.SetCell(1, 2, m.FTipZdanRash);
    m_grid1.SetCell(1, 3, F2(m.FEnUdBitTeplRas));
    m_grid1.SetCell(1, 4, m.FFunkRameshZastr);
    m_grid1.SetCell(1, 5, m.FFunkKonstrResh);
    m_grid1.SetCell(1, 6, m.FVent);
    m_grid1.SetCell(1, 7, F2(m.Flv));
    m_grid1.SetCell(1, 8, F2(m.FKofSnigTeplpost));
    m_grid1.SetCell(1, 9, QString::number(m.FOtnvlVozVpom));
    m_grid1.SetCell(1, 10, m.FDopPotForOrient);
    // The count includes row 0, so 11 shows rows 1 to 10. Row 11, the weekly hours of mechanical
    // ventilation, is visible and loaded only when the ventilation answer is kYes.
    m_rowCount1 = 11;
    if (m.FVent == kYes) {
        m_rowCount1 = 12;
        m_grid1.SetCell(1, 11, F2(m.FNv));
    }
    m_grid2.SetCell(1, 1, F2(m.FOtopObem));
    m_grid2.SetCell(1, 2, F2(m.FDopVvod2PloshEtaj));
    m_grid2.SetCell(1, 3, m.FNaznach);
    m_grid2.SetCell(1, 4, F2(m.FSredTZdan));
    m_grid2.SetCell(1, 5, m.FRasTempTeplCherd);
    m_grid2.SetCell(1, 6, m.FRasTempTehpodpol);
    m_dwellingStated = !m.FVidZdan.isEmpty();
    m_flatsStated = m.FKolKvartir > 0;
    m_grid2.SetCell(1, kDwellingRow, m.FVidZdan);
    m_grid2.SetCell(1, kFlatsRow, m.FKolKvartir > 0 ? QString::number(m.FKolKvartir) : QString());
    // Stored design values (a heating period of some days) are the user's or were taken
    // before; without them the fields wait for the project's climate.
    for (QString& text : m_climate)
        text.clear();
    // The length of the period decides whether design values are stored. The temperatures cannot
    // serve for this, since 0 °C is a possible value for them.
    if (m.FOtopper > 0)
        takeClimate({m.FTempB, m.FOtopper, m.FtempOtpPer});
}

double TEnergoVibFormLogic::ProposedVolume() const
{
    return TZorvanEnergoCalc::CalcОтаплОбъемаЗдан(m_pasp->Zorvan_Obj->GetInterface(), nullptr);
}

// Takes the heated area of each floor from the summation table shared with the SP 50 passport and
// keeps the largest. A building without floors gives 0, and the offer in LoadInAllTable does not
// let 0 replace a positive value.
double TEnergoVibFormLogic::ProposedFloorArea() const
{
    double largest = 0;
    const auto table = TЭтажиПрогона::Таблица(m_pasp->Zorvan_Obj->GetInterface());
    for (const TЭтажПрогона& floor : table->этажи)
        largest = std::max(largest, floor.отаплПлощадь);
    return largest;
}

namespace {

// The limit is strict: a room at exactly 8 °C is not heated. Check() is the exclusion mark in the
// project, so ticks made in the wizard's tree do not affect proposals before applyExclusions has
// written them.
bool Heated(const TPomeshenie& aRoom)
{
    return !aRoom.Check() && aRoom.Temper > 8;
}

// A living room proper: the living rooms less kitchens and dining rooms.
bool LivingRoom(const TPomeshenie& aRoom)
{
    return aRoom.Жилое() && !zorvan::ContainsAnyText(aRoom.name(), {"КУХН", "СТОЛ"});
}

} // namespace

// Compares the floor areas of heated living and public rooms and returns a ready text from
// Choices2. A room that is both public and living counts as public because that test comes first.
QString TEnergoVibFormLogic::ProposedPurpose() const
{
    double living = 0;
    double pub = 0;
    for (const TPomeshenie* room : AllRooms(*m_pasp->Zorvan_Obj)) {
        if (!Heated(*room))
            continue;
        if (room->Обществ())
            pub += room->PloshPola;
        else if (room->Жилое())
            living += room->PloshPola;
    }
    // A tie goes to the residential purpose: 300 m² of each gives item 0, while 300 living against
    // 301 public gives item 5. With neither kind of room the purpose stays blank, and MissingInput
    // later asks for it.
    if (living > 0 && living >= pub)
        return Choices2(3).value(0);
    if (pub > 0)
        return Choices2(3).value(5);
    return QString();
}

// Mean indoor temperature weighted by floor area. For 20 m² at 20 °C and 10 m² at 23 °C it is (400
// + 230) / 30 = 21 °C. A residential purpose counts living rooms without kitchens and dining
// rooms; other purposes count all heated rooms.
double TEnergoVibFormLogic::ProposedTint(const QString& aNaznach) const
{
    const bool residential = NaznachNumber(aNaznach) == 0;
    double area = 0;
    double sum = 0;
    auto add = [&](bool aLivingOnly) {
        for (const TPomeshenie* room : AllRooms(*m_pasp->Zorvan_Obj))
            if (Heated(*room) && (!aLivingOnly || LivingRoom(*room))) {
                area += room->PloshPola;
                sum += room->PloshPola * room->Temper;
            }
    };
    add(residential);
    // A residential building with no heated living room falls back to all heated rooms instead of
    // giving 0. The sums can be reused because the first pass added nothing to them.
    if (residential && area <= 0)
        add(false);
    // The guard avoids dividing by zero; 0 tells the callers that there is nothing to propose.
    return area > 0 ? sum / area : 0;
}

// Supply air for the natural inflow, from the purpose and the areas of the building. With 100 m²
// of living area the residential formula gives 105 m³/h; 5 residents raise it to 150, while 3
// would need only 90 and leave 105.
double TEnergoVibFormLogic::GetLv() const
{
    const QString purpose = m_grid2.Cell(1, 3);
    double total = 0;
    for (TEtaj* etaj : m_pasp->Zorvan_Obj->Этажи())
        total += etaj->ПлощадьПомещений();
    // The norm's living area A_l: living rooms and kitchen-dining rooms, not plain kitchens.
    const double living = ЖилаяПлощадьПоНорме(*m_pasp->Zorvan_Obj).площадь;
    double result = 0;
    // Multipliers of the total room area, indexed by purpose number. Entry 0 is a placeholder, as
    // the residential case uses the living area times 1.05, which is 0.35 times a height of 3 m.
    const double factors[] = {0, 5, 6, 5, 6, 4, 4};
    for (int i = 0; i <= 6; ++i)
        if (zorvan::ContainsText(purpose, QStringLiteral("%1.").arg(i)))
            result = i == 0 ? living * 1.05 : total * factors[i];
    // A residential building: 0,35·h·A_l, but not less than 30 m³/h per resident.
    if (NaznachNumber(purpose) == 0 && result > 0)
        result = std::max(result, 30.0 * Residents());
    return result;
}

// The number of residents from the project's SP 50 record. It is 0 without a record or for a
// building type that is not residential, and then the minimum per resident in GetLv has no effect.
int TEnergoVibFormLogic::Residents() const
{
    const auto& record = m_pasp->Zorvan_Obj->ДанныеЭнергоПаспорта;
    if (!record)
        return 0;
    const QString type = record->GetFieldValue(TValueIndex::enТипЗдания)->AsString();
    if (!zorvan::ContainsText(type, QStringLiteral("Жилые")))
        return 0;
    return std::max(0, record->GetFieldValue(TValueIndex::enРасчКолЖителей)->AsInteger());
}

void TEnergoVibFormLogic::proposeSpaceTemperatures()
{
    // The temperatures behind the warm attic's floor and over the technical underground,
    // as the model's enclosures give them (a typed n as the temperature it stands for with
    // this t_int and t_ext), while the user has typed none and the building has such a slab.
    const std::optional<double> tint = zorvan::ParseFloat(m_grid2.Cell(1, 4));
    const std::optional<double> text = zorvan::ParseFloat(m_climate[cfTempB]);
    // Both temperatures are needed for the calculation. A blank or unreadable one ends the method
    // quietly; SetKind calls it again later, when they may have been filled in.
    if (!tint || !text)
        return;
    bool warmAttic = false;
    bool underground = false;
    for (const TKindRow& row : m_kindRows) {
        // The user's choice counts before the found kind. The comparison is with the full text, so
        // these literals must match the names in the list of kinds exactly.
        const QString& kind = row.chosen.isEmpty() ? row.found : row.chosen;
        warmAttic = warmAttic || kind == QStringLiteral("Перекр. теплого чердака");
        underground = underground || kind == QStringLiteral("Перекр. техподполья (технического подвала)");
    }
    const TZorvan::TТемпературыЗаПерекрытиями t = m_pasp->Zorvan_Obj->ТемпературыЗаПерекрытиями(*tint, *text);
    // Only a blank cell is filled. Once written, the proposal counts like a typed value: later
    // calls leave it, even if the indoor or outdoor temperature has changed since.
    if (warmAttic && t.чердак && zorvan::TrimText(m_grid2.Cell(1, 5)).isEmpty())
        m_grid2.SetCell(1, 5, F1(*t.чердак));
    if (underground && t.подполье && zorvan::TrimText(m_grid2.Cell(1, 6)).isEmpty())
        m_grid2.SetCell(1, 6, F1(*t.подполье));
}

// Completes the loaded answers with proposals from the building and defaults. It relies on
// LoadFromMaster having filled the cells, and it may ask the user up to three questions, one for
// each offer.
void TEnergoVibFormLogic::LoadInAllTable()
{
    TZorvan& project = *m_pasp->Zorvan_Obj;
    // The volume proposal is the room areas times the storey heights, so the heights are brought
    // up to date before it is made.
    project.ПосчитатьВысотуЭтажа();
    // A proposal from the building replaces a value of the user's only when asked, and
    // a proposal of 0 (no rooms to sum) never replaces one.
    auto offer = [this](int aRow, double aProposal, const QString& aQuestion) {
        const QString text = m_grid2.Cell(1, aRow);
        const std::optional<double> value = zorvan::ParseFloat(text);
        const QString proposal = F1(aProposal);
        // The texts are compared at the precision shown. A stored 1250.5 against a new 1250.46
        // raises no question, as the proposal also reads 1250.5; a new 1300 does, and the cell
        // changes only on Yes.
        if (value && *value > 0) {
            if (text != proposal && aProposal > 0
                && zorvan::UserInteraction().MessageBox(zorvan::kProgramName, aQuestion.arg(text, proposal),
                       zorvan::MessageKind::Question, {zorvan::MessageAnswer::Yes, zorvan::MessageAnswer::No})
                    == zorvan::MessageAnswer::Yes)
                m_grid2.SetCell(1, aRow, proposal);
        } else {
            // With no positive value in the cell there is nothing of the user's to protect, so the
            // proposal goes in without a question.
            m_grid2.SetCell(1, aRow, proposal);
        }
    };
    offer(1, ProposedVolume(), QStringLiteral("Изменился объём здания (был %1м3 стал %2 м3), обновить днные?"));
    offer(2, ProposedFloorArea(),
        QStringLiteral("Изменилась максимальная площадь этажа(было %1м2 стало %2 м2), обновить днные?"));
    // The purpose first: the indoor temperature and the heating period follow it.
    if (zorvan::TrimText(m_grid2.Cell(1, 3)).isEmpty())
        m_grid2.SetCell(1, 3, ProposedPurpose());
    offer(4, ProposedTint(m_grid2.Cell(1, 3)),
        QStringLiteral("Изменилась расчетная температура внутреннего воздуха (была %1 °C стала %2 °C), обновить "
                       "данные?"));
    if (zorvan::TrimText(m_grid1.Cell(1, 6)).isEmpty())
        m_grid1.SetCell(1, 6, kNo);
    // A blank or unreadable cell reads as 0 and also falls under the limit, so this covers a new
    // passport as well as a value too small to use. The humidity below works in the same way.
    if (Tolerant(m_grid1.Cell(1, 8)) < 0.2)
        m_grid1.SetCell(1, 8, QStringLiteral("0,8"));
    if (Tolerant(m_grid1.Cell(1, 9)) < 1)
        m_grid1.SetCell(1, 9, QStringLiteral("55"));
    // The norm's β of the transmission losses (1,13 residential, 1,1 others) applies
    // unless the user answers otherwise.
    if (zorvan::TrimText(m_grid1.Cell(1, 10)).isEmpty())
        m_grid1.SetCell(1, 10, kYes);
    // Stored design values are kept. The project's climate is taken only while the period is
    // blank, and for the purpose settled above, since the heating period depends on it.
    if (m_climate[cfOtopper].isEmpty())
        if (const std::optional<TSnipClimate> climate = projectClimate(m_grid2.Cell(1, 3)))
            takeClimate(*climate);
}

// Returns the page to show, or -1 once the calculation is done. Negative steps count as 0. For the
// last step the result can be an earlier page, when an input is missing there.
int TEnergoVibFormLogic::StepClick(int aStepIndex)
{
    const int step = std::max(aStepIndex, 0);
    if (step >= kPages) {
        // The settlement's solar radiation is taken as the climate page takes it, also
        // when the user went to the last step without opening that page.
        if (!m_climateShown) {
            // The flag keeps the settlement lookup and its messages from repeating each time the
            // user retries the last step.
            m_climateShown = true;
            FindNamesolnrad();
        }
        // Never a passport without its class for want of an input: the user is told
        // which one and taken to it.
        m_focus = MissingInput();
        // m_focus keeps the page, grid and row of the gap after the message is closed. Any other
        // step resets it, so it does not point to a gap from an earlier attempt.
        if (m_focus.page >= 0) {
            zorvan::UserInteraction().MessageBox(
                zorvan::kProgramName, m_focus.text, zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
            return m_focus.page;
        }
        Finish();
        return -1;
    }
    m_focus = TMissing();
    switch (step) {
    case 1: {
        if (m_rowCount1 == 12)
            m_grid1.SetCell(0, 11, QString::fromUtf8(kTitles1[11]));
        // The proposal replaces the typed quantity only when the building gives one.
        const double lv = GetLv();
        // This runs at each opening of the page, so the quantity follows the purpose and the
        // rooms. A result of 0 leaves the typed value in place.
        if (lv != 0)
            m_grid1.SetCell(1, 7, F2(lv));
        break;
    }
    case 2:
        // Records the norm edition for the date as it stands now. SetCalendar stores only the
        // date, so a later change reaches FDataYear at the next visit or in Finish.
        master().FDataYear = YearClass(m_calendar.year());
        m_step3Shown = true;
        break;
    case 3:
        m_climateShown = true;
        FindNamesolnrad();
        break;
    default: break;
    }
    return step;
}

void TEnergoVibFormLogic::SetCalendar(const QDate& aDate)
{
    m_calendar = aDate;
    if (m_pasp)
        master().FCalendarDataYear = aDate;
}

// Row 6 is the answer about mechanical ventilation. It controls whether the row with the weekly
// hours exists, so the row count is updated together with the cell.
void TEnergoVibFormLogic::SetCell1(int aRow, const QString& aText)
{
    m_grid1.SetCell(1, aRow, aText);
    Modify = true;
    if (aRow == 6)
        HaveVent(aText == kYes);
}

void TEnergoVibFormLogic::SetCell2(int aRow, const QString& aText)
{
    // Another purpose may take another heating period: the values follow it while they
    // are still the ones the climate gave for the purpose before.
    const std::optional<TSnipClimate> before = aRow == 3 ? projectClimate(m_grid2.Cell(1, 3)) : std::nullopt;
    // The indoor temperature follows the purpose while it is the one proposed before.
    if (aRow == 3 && m_pasp && m_pasp->Zorvan_Obj && m_grid2.Cell(1, 4) == F1(ProposedTint(m_grid2.Cell(1, 3))))
        m_grid2.SetCell(1, 4, F1(ProposedTint(aText)));
    // The old purpose is overwritten only now. The climate and the indoor temperature proposed for
    // it had to be compared with the cells first, and after this line they could no longer be
    // worked out from the grid.
    m_grid2.SetCell(1, aRow, aText);
    Modify = true;
    if (aRow == kDwellingRow || aRow == kFlatsRow || aRow == 3) {
        // A typed kind or count is the user's statement; emptied, it is proposed again.
        if (aRow == kDwellingRow)
            m_dwellingStated = !zorvan::TrimText(aText).isEmpty();
        // A count below 1, or text that is not a number, withdraws the statement, and
        // proposeDwelling then fills the cell again.
        if (aRow == kFlatsRow)
            m_flatsStated = Tolerant(aText) >= 1;
        proposeDwelling();
    }
    if (aRow != 3)
        return;
    const std::optional<TSnipClimate> after = projectClimate(aText);
    // Tells whether the period and its mean temperature are still those of the climate. If the
    // climate gave 205 days for the old purpose and the field reads 205, it may follow the new
    // purpose; a typed 210 stays. If there was no climate before, both fields must be blank.
    const bool taken = before ? m_climate[cfOtopper] == ClimateNumber(before->otopper)
            && m_climate[cfTempOtpPer] == ClimateNumber(before->tempOtpPer)
                              : m_climate[cfOtopper].isEmpty() && m_climate[cfTempOtpPer].isEmpty();
    if (after && taken) {
        m_climate[cfOtopper] = ClimateNumber(after->otopper);
        m_climate[cfTempOtpPer] = ClimateNumber(after->tempOtpPer);
        // The outdoor design temperature is not part of that comparison, so an existing one is
        // kept and only a blank one is filled.
        if (m_climate[cfTempB].isEmpty())
            m_climate[cfTempB] = ClimateNumber(after->tempB);
    }
}

// Without ventilation the hours become 0 in the passport, but the text in the hidden row is kept.
// Switching back to "Да" shows it again and restores the hours from it.
void TEnergoVibFormLogic::HaveVent(bool aVent)
{
    if (!aVent) {
        master().FNv = 0;
        m_rowCount1 = 11;
        return;
    }
    m_rowCount1 = 12;
    m_grid1.SetCell(0, 11, QString::fromUtf8(kTitles1[11]));
    if (!m_grid1.Cell(1, 11).isEmpty())
        master().FNv = Tolerant(m_grid1.Cell(1, 11));
}

// Stores the air exchange rate entered by hand. No answer, a blank or unreadable text all store 0,
// which also removes a rate entered before; only a positive rate leaves a line in the protocol.
void TEnergoVibFormLogic::SetNa(const std::optional<QString>& aAnswer)
{
    const double value = Tolerant(aAnswer.value_or(QStringLiteral("0")));
    master().FTeplKratVozdhoobRas = value;
    if (value > 0)
        m_pasp->Protokol << QStringLiteral(
                                "Средняя кратность воздухообмена здания за отопительный период n<sub>a</sub> - ")
                + F2(value) + QStringLiteral("  <b>Задана вручную</b>");
}

// Makes one solar record the passport's settlement by copying its name and six radiation values.
// At most one record is ticked, as m_ticked holds a single index.
void TEnergoVibFormLogic::TickSolar(int aIndex, bool aTicked)
{
    TMasterEn& m = master();
    if (!aTicked || !m_solar || aIndex < 0 || aIndex >= m_solar->Count()) {
        // Unticking and an invalid index both clear the name along with the values. With the name
        // blank, the next FindNamesolnrad starts from the project's settlement again.
        m_ticked = -1;
        m.FNameSunrad.clear();
        m.FGorPol = m.FC = m.FCVCZ = m.FVZ = m.FUVUZ = m.FU = 0;
        return;
    }
    m_ticked = aIndex;
    const TSnipSunRecord record = m_solar->Record(aIndex);
    m.FNameSunrad = record.Name;
    m.FC = record.C;
    m.FCVCZ = record.CVCZ;
    m.FVZ = record.VZ;
    m.FUVUZ = record.UVUZ;
    m.FU = record.U;
    m.FGorPol = record.GorPol;
}

// Connects the passport's settlement with a record of the solar base, ticks it and copies its
// values. It ends quietly if no name can be found or no base is loaded. The text that stands for
// "no data" in the climate is not accepted as a settlement.
void TEnergoVibFormLogic::FindNamesolnrad()
{
    TMasterEn& m = master();
    // A passport that names no settlement yet takes the project's: it is found in the
    // solar base, or added there for the user to type its values.
    if (m.FNameSunrad.isEmpty() && m_pasp && m_pasp->Zorvan_Obj && m_pasp->Zorvan_Obj->FullKlimData()) {
        const QString settlement = zorvan::TrimText(m_pasp->Zorvan_Obj->FullKlimData()->НаселенныйПункт);
        if (settlement.compare(kНетДанных, Qt::CaseInsensitive) != 0)
            m.FNameSunrad = settlement;
    }
    if (m.FNameSunrad.isEmpty() || !m_solar)
        return;
    // Takes the first record whose name begins with the passport's name, so a record name may
    // carry an addition after it. The order of the base decides between several matches.
    auto find = [&]() {
        for (int i = 0; i < m_solar->Count(); ++i)
            if (zorvan::StartsWithText(m_solar->Record(i).Name, m.FNameSunrad))
                return i;
        return -1;
    };
    int index = find();
    if (index < 0) {
        zorvan::UserInteraction().MessageBox(zorvan::kProgramName,
            QStringLiteral("Название такого пункта - ") + m.FNameSunrad
                + QStringLiteral(" не найдено, запись будет добавлена"),
            zorvan::MessageKind::Information, {zorvan::MessageAnswer::Ok});
        // The new record starts with the values the passport already holds, so radiation data
        // missing from the base is carried into it. The order in the braces must follow the fields
        // of TSnipSunRecord.
        index = m_solar->Append({m.FNameSunrad, m.FGorPol, m.FC, m.FCVCZ, m.FVZ, m.FUVUZ, m.FU});
        m_ticked = index;
        warnMissingSolar();
        return;
    }
    m_ticked = index;
    // When a record exists, the base takes precedence: its values replace those in the passport,
    // including ones stored earlier.
    const TSnipSunRecord record = m_solar->Record(index);
    m.FGorPol = record.GorPol;
    m.FC = record.C;
    m.FCVCZ = record.CVCZ;
    m.FVZ = record.VZ;
    m.FUVUZ = record.UVUZ;
    m.FU = record.U;
    warnMissingSolar();
}

// Warns once if at least one of the six values is practically zero, then stops looking. It is only
// a message: the step goes on and the calculation is not blocked by it.
void TEnergoVibFormLogic::warnMissingSolar()
{
    const TMasterEn& m = master();
    for (double value : {m.FGorPol, m.FC, m.FCVCZ, m.FVZ, m.FUVUZ, m.FU})
        if (std::abs(value) <= 1e-12) {
            zorvan::UserInteraction().MessageBox(zorvan::kProgramName,
                QStringLiteral("У выбранного Вами населённого пункта нехватает данных о солнечной радиации, внесите "
                               "или выбирите другой населённый пункт."),
                zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
            break;
        }
}

// Saves the base only if it was edited, and reports whether it did. SaveAsMast below saves without
// this test.
bool TEnergoVibFormLogic::SavePasp()
{
    if (!m_solar || !m_solar->HasChanges())
        return false;
    m_solar->SaveToUserBase();
    return true;
}

void TEnergoVibFormLogic::SaveAsMast()
{
    if (m_solar)
        m_solar->SaveToUserBase();
}

// Returns the index of the new empty record, or -1 without a base. The record is not ticked, so
// the passport keeps its settlement.
int TEnergoVibFormLogic::AppendSolar()
{
    if (!m_solar)
        return -1;
    Modify = true;
    return m_solar->AppendEmpty();
}

void TEnergoVibFormLogic::SetSolarValue(int aIndex, int aField, const QString& aText)
{
    if (!m_solar || aIndex < 0 || aIndex >= m_solar->Count())
        return;
    m_solar->SetValue(aIndex, aField, aText);
    Modify = true;
    // The passport holds copies of the ticked record's values, so an edit of that record has to be
    // copied over again.
    if (aIndex == m_ticked)
        TickSolar(aIndex, true);
}

// The base may refuse a deletion, and then nothing else changes. The bounds are tested before
// Delete is called.
bool TEnergoVibFormLogic::DeleteSolar(int aIndex)
{
    if (!m_solar || aIndex < 0 || aIndex >= m_solar->Count() || !m_solar->Delete(aIndex))
        return false;
    Modify = true;
    // Deleting the ticked record also clears the passport's copy of it. Deleting one above it
    // shifts the others up: with record 5 ticked, removing record 2 makes it record 4.
    if (aIndex == m_ticked)
        TickSolar(aIndex, false);
    else if (aIndex < m_ticked)
        --m_ticked;
    return true;
}

// Checks the three design values before storing them. Blank fields are collected so that one
// message names them all, while a field that is not a number throws at once.
void TEnergoVibFormLogic::loadClimateInMaster()
{
    QStringList missing;
    double values[kClimateFields] = {};
    for (int field = 0; field < kClimateFields; ++field) {
        const QString text = zorvan::TrimText(m_climate[field]);
        if (text.isEmpty()) {
            missing << QStringLiteral("«") + ClimateTitle(field) + QStringLiteral("»");
            continue;
        }
        const std::optional<double> value = zorvan::ParseFloat(text);
        if (!value)
            NotANumber(ClimateTitle(field), text);
        values[field] = *value;
    }
    // A period of 0 days or less is refused, while the temperatures may be zero or negative. The
    // test waits until nothing is blank, because a blank period would also read as 0 here and
    // deserves the other message.
    if (missing.isEmpty() && !(values[cfOtopper] > 0))
        throw EZorvanException(QStringLiteral("Продолжительность отопительного периода «%1» сут: расчет невозможен. "
                                              "Введите число суток больше нуля на первой странице мастера.")
                                   .arg(m_climate[cfOtopper]));
    if (!missing.isEmpty()) {
        const QString note = ClimateNote();
        throw EZorvanException(QStringLiteral("Расчет энергопаспорта невозможен: не заданы ")
            + missing.join(QStringLiteral(", ")) + QStringLiteral(". ")
            + (note.isEmpty() ? QStringLiteral("Введите эти значения на первой странице мастера.") : note));
    }
    // The passport is written only after all checks have passed, so a refusal leaves its previous
    // climate whole.
    TMasterEn& m = master();
    m.FTempB = values[cfTempB];
    m.FOtopper = values[cfOtopper];
    m.FtempOtpPer = values[cfTempOtpPer];
}

void TEnergoVibFormLogic::LoadInMaster()
{
    // Without the site's climate nothing below is worth computing: refused first.
    loadClimateInMaster();
    TMasterEn& m = master();
    auto cell1 = [this](int aRow) { return m_grid1.Cell(1, aRow); };
    // The strict reader for the first grid: text that is not a number throws with the row's title,
    // its markup removed, where Tolerant would silently give 0.
    auto real = [this](int aRow) {
        const QString text = m_grid1.Cell(1, aRow);
        const std::optional<double> value = zorvan::ParseFloat(text);
        if (!value)
            NotANumber(TZorvan_Enrgo_Pasp::GetClearHtml(m_grid1.Cell(0, aRow)), text);
        return *value;
    };
    // Target fields by row number. The null entries are the rows read as numbers; each of those
    // has its own case in the switch, so the default branch does not meet a null pointer. A new
    // numeric row needs both a null here and a case there.
    QString* texts[] = {nullptr, &m.FKofEfAvtoreg, &m.FTipZdanRash, nullptr, &m.FFunkRameshZastr, &m.FFunkKonstrResh,
        &m.FVent, nullptr, nullptr, nullptr, &m.FDopPotForOrient};
    for (int row = 1; row <= 10; ++row) {
        // A blank cell leaves the passport's earlier value as it is.
        if (cell1(row).isEmpty())
            continue;
        switch (row) {
        case 3: m.FEnUdBitTeplRas = real(row); break;
        case 7: m.Flv = real(row); break;
        case 8: m.FKofSnigTeplpost = real(row); break;
        case 9: {
            const std::optional<int> value = zorvan::ParseInt(zorvan::TrimText(cell1(row)));
            if (!value)
                NotANumber(TZorvan_Enrgo_Pasp::GetClearHtml(m_grid1.Cell(0, row)), cell1(row));
            m.FOtnvlVozVpom = *value;
            break;
        }
        default: *texts[row] = cell1(row); break;
        }
    }
    // Uses FVent as the loop above has just stored it, so this must come after the loop. Without
    // ventilation the hours are 0 even if the hidden row still holds a number.
    m.FNv = m.FVent == kYes && !cell1(11).isEmpty() ? Tolerant(cell1(11)) : 0;
    auto cell2 = [this](int aRow) { return m_grid2.Cell(1, aRow); };
    if (!cell2(1).isEmpty())
        m.FOtopObem = Tolerant(cell2(1));
    if (!cell2(2).isEmpty())
        m.FDopVvod2PloshEtaj = Tolerant(cell2(2));
    if (!cell2(3).isEmpty())
        m.FNaznach = cell2(3);
    if (!cell2(4).isEmpty())
        m.FSredTZdan = Tolerant(cell2(4));
    if (!cell2(5).isEmpty())
        m.FRasTempTeplCherd = cell2(5);
    if (!cell2(6).isEmpty())
        m.FRasTempTehpodpol = cell2(6);
    // Only what the user stated is kept; a proposal is made again from the model.
    m.FVidZdan = m_dwellingStated ? zorvan::TrimText(cell2(kDwellingRow)) : QString();
    m.FKolKvartir = m_flatsStated ? static_cast<int>(Tolerant(cell2(kFlatsRow))) : 0;
    // The purpose without its number: "10. Производственное ..." gives "Производственное ...",
    // which is what the building kind is recognised by.
    if (!m.FNaznach.isEmpty()) {
        const qsizetype dot = m.FNaznach.indexOf(QLatin1Char('.'));
        m.FFunkNaznach = NaznachNumber(m.FNaznach) >= 0 ? zorvan::TrimText(m.FNaznach.mid(dot + 1)) : m.FNaznach;
    }
    m.FKofUchetaNorm = m_pasp->Zorvan_Obj->Vst_Z();
}

// Moves the answers into the passport, applies the edits to the project, calculates, and copies
// the result's input into the project's own passport. m_finished is set last, so an exception on
// the way leaves it unset.
void TEnergoVibFormLogic::Finish()
{
    if (!m_pasp || !m_pasp->Zorvan_Obj)
        throw EZorvanException(QStringLiteral("Ошибка: Zorvan_Obj не доступен, передайте данные разработчику"));
    // This can throw on a bad or missing value. It stands first so that a refusal happens before
    // the solar base is written and before the project is changed.
    LoadInMaster();
    // Edits of the solar base are kept as the other wizard keeps them: written at the end.
    if (m_solar && m_solar->HasChanges())
        m_solar->SaveToUserBase();
    // The norm edition comes from the calendar even when step 3 was never opened.
    master().FDataYear = YearClass(m_calendar.year());
    // The answers are in the passport now, so FormCloseQuery lets the window close without a
    // question.
    Modify = false;
    const QString line(20, QLatin1Char('-'));
    m_pasp->Protokol << line << QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) << line;
    // The kinds the user chose become the constructions' remarks, and the rooms ticked on
    // the first page are left out, before the calculation reads them; those changes and
    // the passport's are one undo step.
    const bool changing = applyGlazing(applyExclusions(applyKinds(false)));
    // The geometry has to be calculated after the three apply steps above. They run from the
    // inside out: kinds, then exclusions, then glazing, each receiving whether the change was
    // already announced.
    m_pasp->RashGeomPok();

    TZorvan& project = *m_pasp->Zorvan_Obj;
    // If none of the apply steps had anything to write, the change is announced here, still ahead
    // of the first write to the project's passport.
    if (!changing && m_projectChanging)
        m_projectChanging(QStringLiteral("Мастер энергопаспорта"));
    // The cast fails both when the project has no passport and when it holds one of another type;
    // in either case a new one takes its place. This is also what makes the static_cast below
    // valid.
    if (!dynamic_cast<TZorvan_Enrgo_Pasp*>(project.Zorvan_Enrgo_Pasp.get()))
        project.Zorvan_Enrgo_Pasp = std::make_unique<TZorvan_Enrgo_Pasp>(&project);
    static_cast<TZorvan_Enrgo_Pasp&>(*project.Zorvan_Enrgo_Pasp).MasterEn()->Assign(m_pasp->MasterEn());
    m_finished = true;
}

// Returns true when the window may close. With no unsaved edits it does not ask; otherwise the
// user's answer decides.
bool TEnergoVibFormLogic::FormCloseQuery()
{
    if (!Modify)
        return true;
    zorvan::TaskDialogRequest request;
    request.title = kTitle;
    request.instruction = QStringLiteral("Вы действительно хотите выйти?");
    request.buttons = {kYes, kNo};
    request.icon = zorvan::MessageKind::Question;
    return zorvan::UserInteraction().TaskDialog(request).result == 100;
}
