/*
 * Carries the parameters dialog's values between the settings objects and a plain state struct,
 * and runs the orientation tools on the project. EditZorvanParametr drives the round trip: load
 * the state, hand it to the dialog callback and, when that answers true, write it back and save.
 * One table of option check boxes serves loading, saving and the list of names, so the three
 * cannot drift apart. The orientation tools bypass that state: they count the affected enclosures
 * first, announce the undo step, change the project and then report the count. Both tools rest on
 * the order and exact spelling of the eight names in TOrientationNames.
 */
#include "shell/parameters_logic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "climate/climate_database.h"
#include "model/building_walk.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/model_interfaces.h"
#include "model/project.h"
#include "platform/program_name.h"
#include "platform/settings.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"
#include "shell/app_settings.h"

namespace {

using zorvan::TrimText;

// Position of the enclosure's orientation among the eight names, or -1 for a blank or unknown
// text. Blanks around the name are ignored here, while the replacement table compares the text as
// it stands.
int orientationIndex(const TOgragdenie& aOgragdenie)
{
    const QString text = TrimText(aOgragdenie.Orintir());
    return text.isEmpty() ? -1 : static_cast<int>(TOrientationNames().indexOf(text));
}

// A check box's option: its value name and the option it edits.
struct TOptionCheck {
    QString name;
    // The getter is a pointer to a non-const method, which is why Загрузить takes the options by
    // non-const reference.
    bool (IZorvanSettings::*get)();
    void (IZorvanSettings::*set)(bool);
};

// A new boolean option needs one row here to be loaded, saved and listed by ИменаФлажков. The row
// order is the order of that list, and the name must match the one used in ПрименитьЗависимости if
// the box takes part in a rule.
const std::vector<TOptionCheck>& optionChecks()
{
    using S = IZorvanSettings;
    static const std::vector<TOptionCheck> kChecks = {
        {QStringLiteral("AddLossVentFloor"), &S::GetСчитатьОбъемВозСПола, &S::SetСчитатьОбъемВозСПола},
        {QStringLiteral("InfORVentFloor"), &S::GetСравнПотОбъемВозСПолаИнфильтр, &S::SetСравнПотОбъемВозСПолаИнфильтр},
        {QStringLiteral("CalcUpOgr"), &S::GetСчитатьВысотуДоВерха, &S::SetСчитатьВысотуДоВерха},
        {QStringLiteral("UprRaschInf"), &S::GetУпрощенРасчётИнфильтр, &S::SetУпрощенРасчётИнфильтр},
        {QStringLiteral("KitchenAddV"), &S::GetКухДобПотериЗадОбъема, &S::SetКухДобПотериЗадОбъема},
        {QStringLiteral("KitchenVExInf"), &S::GetКухСравПотери, &S::SetКухСравПотери},
        {QStringLiteral("JilRoomAddV"), &S::GetЖилДобПотериЗадОбъема, &S::SetЖилДобПотериЗадОбъема},
        {QStringLiteral("JilRoomVExInf"), &S::GetЖилСравПотери, &S::SetЖилСравПотери},
        {QStringLiteral("AddVToInf"), &S::GetДобПотОбъемКПотИнф, &S::SetДобПотОбъемКПотИнф},
        {QStringLiteral("SchetTPotSFPola"), &S::GetПотериОъемСПола, &S::SetПотериОъемСПола},
        {QStringLiteral("AddVToVPol"), &S::GetДобПотОбъемКПотПола, &S::SetДобПотОбъемКПотПола},
        {QStringLiteral("AddVtoTPotr"), &S::GetДобОбъемКТрансПот, &S::SetДобОбъемКТрансПот},
        {QStringLiteral("InfORVent"), &S::GetСравнВентИнфилтр, &S::SetСравнВентИнфилтр},
    };
    return kChecks;
}

// The option "VentPlotAyr" is a number; its box is checked when it is 1.
const QString kVentPlotAyr = QStringLiteral("VentPlotAyr");

// Tells the user how many enclosures were counted; both tools call it for a count of zero too, so
// a run without effect still gets an answer.
void reportCount(int aCount)
{
    zorvan::TaskDialogRequest request;
    request.title = zorvan::kProgramName;
    request.instruction = QStringLiteral("Внимание!");
    request.content = QStringLiteral("Произведено корректировок - %1").arg(aCount);
    request.buttons = {QStringLiteral("Закрыть")};
    zorvan::UserInteraction().TaskDialog(request);
}

} // namespace

const QStringList& TOrientationNames()
{
    // The position is used in arithmetic: one step is 45° clockwise and a turn is an addition
    // modulo 8. Reordering the list would break Поворот and would also shift the rows of the
    // replacement table.
    static const QStringList kNames = {QStringLiteral("С"), QStringLiteral("СВ"), QStringLiteral("В"),
        QStringLiteral("ЮВ"), QStringLiteral("Ю"), QStringLiteral("ЮЗ"), QStringLiteral("З"), QStringLiteral("СЗ")};
    return kNames;
}

// ---- Orientation tools ----------------------------------------------------------------

TПересчётОриентации::TНовыеЗначенияОриентации::TНовыеЗначенияОриентации()
    : TНовыеЗначенияОриентации(TOrientationNames())
{
}

// Builds the row for each name from the new text at the same position. A shorter list leaves the
// remaining rows mapped to themselves, which means no change, and entries after the eighth are
// ignored.
TПересчётОриентации::TНовыеЗначенияОриентации::TНовыеЗначенияОриентации(const QStringList& aНовые)
{
    for (int i = 0; i < 8; ++i)
        Пары[i] = {TOrientationNames().at(i), i < aНовые.size() ? aНовые.at(i) : TOrientationNames().at(i)};
}

// Tells whether the table holds a changed row for this enclosure. A blank orientation is never
// replaced, and a row whose new text equals its name counts as unchanged.
bool TПересчётОриентации::TНовыеЗначенияОриентации::Изменит(const TOgragdenie& aOgragdenie) const
{
    const QString text = aOgragdenie.Orintir();
    if (TrimText(text).isEmpty())
        return false;
    for (const auto& [name, value] : Пары)
        if (name == text && value != name)
            return text != value;
    return false;
}

// Applies at most one row, and agrees with Изменит because it asks that method first; the count
// made in advance therefore matches the changes made later.
bool TПересчётОриентации::TНовыеЗначенияОриентации::СменитьОриентацию(TOgragdenie& aOgragdenie) const
{
    if (!Изменит(aOgragdenie))
        return false;
    for (const auto& [name, value] : Пары)
        if (name == aOgragdenie.Orintir() && value != name) {
            aOgragdenie.SetOrintir(value);
            // Leaving at once keeps rows from chaining. With the rows С→В and В→С, an enclosure
            // facing С becomes В and stays so; going on through the loop would match the new text
            // against the В row and turn it back.
            return true;
        }
    return false;
}

// The result is written as the plain name from the list, so blanks around the old text disappear
// even when the turn is by 0 steps.
bool TПересчётОриентации::Поворот(TOgragdenie& aOgragdenie, int aIndex)
{
    const int position = orientationIndex(aOgragdenie);
    if (position < 0)
        return false;
    // In C++ the remainder of a negative number is negative or zero, so 8 is added before the
    // second remainder. For aIndex -1 this gives -1 + 8 = 7 steps, and from С (position 0) the
    // result is position 7, СЗ.
    const int steps = ((aIndex % 8) + 8) % 8;
    aOgragdenie.SetOrintir(TOrientationNames().at((position + steps) % 8));
    return true;
}

int TПересчётОриентации::ПоворотОриентации(TZorvan& aProject, int aIndex)
{
    int count = 0;
    ForEachEnclosureAndOpening(
        aProject, [&](TOgragdenie& aOgragdenie) { count += Поворот(aOgragdenie, aIndex) ? 1 : 0; });
    return count;
}

// Uses the same test as Поворот, a known orientation, so it equals the number that tool would
// answer for any number of steps.
int TПересчётОриентации::СколькоПоворотов(TZorvan& aProject)
{
    int count = 0;
    ForEachEnclosureAndOpening(
        aProject, [&](TOgragdenie& aOgragdenie) { count += orientationIndex(aOgragdenie) >= 0 ? 1 : 0; });
    return count;
}

TПересчётОриентации::TПересчётОриентации(TZorvan& aProject, const QStringList& aНовые)
    : m_project(aProject)
    , m_table(aНовые)
{
}

// The true or false of each replacement is added as 1 or 0, so the sum is the number of enclosures
// and openings whose text was changed.
int TПересчётОриентации::Замена()
{
    int count = 0;
    ForEachEnclosureAndOpening(
        m_project, [&](TOgragdenie& aOgragdenie) { count += m_table.СменитьОриентацию(aOgragdenie); });
    return count;
}

int TПересчётОриентации::ЗаменаОриентации(TZorvan& aProject, const QStringList& aНовые)
{
    return TПересчётОриентации(aProject, aНовые).Замена();
}

// Reads through Изменит and leaves the project untouched, so it can run before the undo step is
// announced.
int TПересчётОриентации::СколькоЗамен(TZorvan& aProject, const QStringList& aНовые)
{
    const TНовыеЗначенияОриентации table(aНовые);
    int count = 0;
    ForEachEnclosureAndOpening(
        aProject, [&](TOgragdenie& aOgragdenie) { count += table.Изменит(aOgragdenie) ? 1 : 0; });
    return count;
}

// ---- The dialog's state ---------------------------------------------------------------

const QStringList& TParamFrmLogic::МетодикиЭнергопаспорта()
{
    static const QStringList kItems = {QStringLiteral("СП 50.13330.2012"), QStringLiteral("СНиП 23-02-2003")};
    return kItems;
}

const QStringList& TParamFrmLogic::Языки()
{
    // The program speaks Russian only; the stored name is the one older versions wrote.
    static const QStringList kItems = {QStringLiteral("Russian")};
    return kItems;
}

QString TParamFrmLogic::ИмяЯзыка(const QString& aStored)
{
    return aStored == QLatin1String("Russian") ? QStringLiteral("Русский") : aStored;
}

// Describes in words the numbers new rooms would get under the settings in aState, which need not
// be saved yet.
QString TParamFrmLogic::ОписаниеНумерации(const TParamFrmState& aState)
{
    if (!aState.автонумерация)
        return QStringLiteral("Новые помещения получают пустой номер. Перенумеровать помещения этажа: меню "
                              "«Данные» → «Нумерация».");
    // The floor's own rule, so that the words never differ from what a new room gets.
    const auto first = [&](int aFloor) {
        // Each call numbers a temporary floor of its own, so the project's floors play no part in
        // the sample.
        TEtaj floor;
        floor.SetNumber(aFloor);
        floor.InsertEtNumCheck = aState.вставлятьНомерЭтажа;
        // A null separator has to become an empty string explicitly: QString built from a null
        // QChar would hold one null character and put it into the number.
        floor.CharacterSelector = aState.разделитель.isNull() ? QString() : QString(aState.разделитель);
        floor.KolSimNoerPomSpin = aState.числоЗнаков;
        return floor.НомерПослеПоследнего();
    };
    // The second number is made from the first by swapping its last character: 1001 loses the
    // final 1 and gets a 2, giving 1002. This relies on the first number ending in 1.
    QString second = first(1);
    // The running number of the second room: the first one's last digits plus one.
    second = second.left(second.size() - 1) + QLatin1Char('2');
    // The three texts go into one arg call, which fills the places in a single pass. With chained
    // calls a percent sign chosen as the separator could be taken for another place in the text.
    return QStringLiteral("Новые помещения получают номера %1, %2… на 1-м этаже, %3… на 2-м. Перенумеровать "
                          "помещения этажа: меню «Данные» → «Нумерация».")
        .arg(first(1), second, first(2));
}

const QStringList& TParamFrmLogic::ИнтервалыКопий()
{
    // The settings store these words, not the position. Changing the wording of an item means a
    // value stored earlier is no longer found, and the state then holds -1.
    static const QStringList kItems
        = {QStringLiteral("5 минут"), QStringLiteral("10 минут"), QStringLiteral("20 минут"),
            QStringLiteral("30 минут"), QStringLiteral("1 час"), QStringLiteral("1.5 часа"), QStringLiteral("2 часа")};
    return kItems;
}

const QStringList& TParamFrmLogic::Округления()
{
    static const QStringList kItems = {QStringLiteral("5 Вт."), QStringLiteral("10 Вт.")};
    return kItems;
}

const QStringList& TParamFrmLogic::ПлотностьВоздуха()
{
    static const QStringList kItems
        = {QStringLiteral("по средней температуре"), QStringLiteral("по внутренней температуре"),
            QStringLiteral("по наружной температуре"), QStringLiteral("по температуре отопительного периода")};
    return kItems;
}

const QStringList& TParamFrmLogic::ИменаФлажков()
{
    static const QStringList kNames = [] {
        QStringList names;
        for (const TOptionCheck& check : optionChecks())
            names << check.name;
        // Added by hand because this option is a number and cannot have a row in the table of
        // boolean options.
        names << kVentPlotAyr;
        return names;
    }();
    return kNames;
}

// Fills the state from three sources: the calculation options, the application settings and the
// two addresses read directly from the program settings. Texts chosen from a list become positions
// in that list.
TParamFrmState TParamFrmLogic::Загрузить(IZorvanSettings& aOptions, const IAPPZorvanSettings& aApp)
{
    TParamFrmState s;
    // An unknown or empty stored text gives -1 from indexOf, which is raised to 0, so the first
    // method is shown. The language and the copy interval keep their -1 instead, meaning no
    // choice.
    s.методика = std::max<int>(0, МетодикиЭнергопаспорта().indexOf(aApp.GetМетодикаПодготовкиЭнергопаспорта()));
    s.формироватьСписок = aApp.GetФормироватьВыпадающийСписок();
    s.логотип = aApp.GetФайлСЛоготипом();
    s.язык = static_cast<int>(Языки().indexOf(aApp.GetЯзыкИнтерфейсаПрограммы()));
    const QString separator = aApp.GetАвтонумПомРаздНомЭтажаНомПом();
    // Only the first character of a stored separator is used; an empty text becomes the null
    // character that stands for none.
    s.разделитель = separator.isEmpty() ? QChar() : separator.at(0);
    // The stored number is forced into the range 2 to 5: a stored 1 is shown as 2 and a stored 9
    // as 5.
    s.числоЗнаков = std::clamp(aApp.GetАвтонумПомЧислоЗнаковВНомПом(), 2, 5);
    s.вставлятьНомерЭтажа = aApp.GetАвтонумПомВставНомерЭтажа();
    s.автонумерация = aApp.GetАвтонумерацияПомещений();
    s.аналитика = aApp.GetСобиратьАналитику();
    s.резервныеКопии = aApp.GetДелатьРезервнКопии();
    s.времяРезервныхКопий = static_cast<int>(ИнтервалыКопий().indexOf(aApp.GetВремяДелатьРезервнКопии()));
    s.базаКлиматологии = aApp.GetФайлСБазойКлиматологии();

    s.vstZ = aOptions.GetКоэфТеплоПотокаОбъмВозд();
    // The rounding in force, as the calculation reads the option: to fives when its text
    // holds a 5, else (an empty option of a fresh install included) up to tens.
    s.trunc = static_cast<int>(Округления().indexOf(
        zorvan::ContainsStr(aOptions.GetОкруглениеРезультатов(), QStringLiteral("5")) ? QStringLiteral("5 Вт.")
                                                                                      : QStringLiteral("10 Вт.")));
    s.hightWindows = aOptions.GetВысотаОтПолаДоОкна();
    s.ventPlot = std::clamp(aOptions.GetСчитатьПотериВентилПоТв(), 0, 3);
    // Indexing the map creates the entry for each name with its box enabled; the dependency rules
    // at the end of loading then decide which boxes are disabled.
    for (const TOptionCheck& check : optionChecks())
        s.checks[check.name].checked = (aOptions.*check.get)();
    s.checks[kVentPlotAyr].checked = aOptions.GetСчитатьПлотностьВоздуха() == 1;

    s.проверятьВерсию = aApp.GetПроверятьНовуюВерсию();
    s.адресОбновлений = zorvan::settings::program::АдресПапкиОбновлений.Read();
    s.адресКлиматологии = zorvan::settings::program::АдресСервераКлиматологии.Read();
    s.естьПрокси = aApp.GetСоединениеЕстьПрокси();
    s.аутентификация = aApp.GetСоединениеЕстьАутентификация();
    s.адрес = aApp.GetСоединениеАдресСервера();
    s.порт = aApp.GetСоединениеПорт();
    s.имя = aApp.GetСоединениеИмя();
    s.пароль = aApp.GetСоединениеПароль();
    // Must come after the check boxes are filled, since the rules read them. No clicked name is
    // passed, so only the enabled states are set and the loaded choices stay.
    ПрименитьЗависимости(s);
    return s;
}

// Copies the state back into both objects. It does not call the store or SaveReg, so apart from
// the two addresses written directly below, the caller has to do the saving.
void TParamFrmLogic::Сохранить(const TParamFrmState& s, IZorvanSettings& aOptions, IAPPZorvanSettings& aApp)
{
    // A position outside the list falls back to the first item, so a text from the list is stored
    // whatever the state holds. The rounding below is treated the same way.
    aApp.SetМетодикаПодготовкиЭнергопаспорта(
        МетодикиЭнергопаспорта().value(s.методика, МетодикиЭнергопаспорта().at(0)));
    aApp.SetФормироватьВыпадающийСписок(s.формироватьСписок);
    aApp.SetФайлСЛоготипом(s.логотип);
    // For the position -1, value returns an empty string, so a language that was not recognised on
    // loading is stored as empty. The copy interval below behaves the same.
    aApp.SetЯзыкИнтерфейсаПрограммы(Языки().value(s.язык));
    // No separator chosen is stored as a single space, which numbering trims away.
    aApp.SetАвтонумПомРаздНомЭтажаНомПом(s.разделитель.isNull() ? QStringLiteral(" ") : QString(s.разделитель));
    aApp.SetАвтонумПомЧислоЗнаковВНомПом(s.числоЗнаков);
    aApp.SetАвтонумПомВставНомерЭтажа(s.вставлятьНомерЭтажа);
    aApp.SetАвтонумерацияПомещений(s.автонумерация);
    aApp.SetСобиратьАналитику(s.аналитика);
    aApp.SetДелатьРезервнКопии(s.резервныеКопии);
    aApp.SetВремяДелатьРезервнКопии(ИнтервалыКопий().value(s.времяРезервныхКопий));
    aApp.SetФайлСБазойКлиматологии(s.базаКлиматологии);

    aOptions.SetКоэфТеплоПотокаОбъмВозд(s.vstZ);
    aOptions.SetОкруглениеРезультатов(Округления().value(s.trunc, Округления().at(0)));
    aOptions.SetВысотаОтПолаДоОкна(s.hightWindows);
    aOptions.SetСчитатьПотериВентилПоТв(s.ventPlot);
    // Each option in the table is written, and a name absent from the state counts as unchecked. A
    // caller that fills the state by hand must therefore supply each box it wants to keep checked.
    for (const TOptionCheck& check : optionChecks()) {
        const auto found = s.checks.find(check.name);
        (aOptions.*check.set)(found != s.checks.end() && found->second.checked);
    }
    const auto ayr = s.checks.find(kVentPlotAyr);
    aOptions.SetСчитатьПлотностьВоздуха(ayr != s.checks.end() && ayr->second.checked ? 1 : 0);

    aApp.SetПроверятьНовуюВерсию(s.проверятьВерсию);
    // Trimming turns an address of blanks alone into an empty one, which means that no server is
    // set.
    zorvan::settings::program::АдресПапкиОбновлений.Write(s.адресОбновлений.trimmed());
    zorvan::settings::program::АдресСервераКлиматологии.Write(s.адресКлиматологии.trimmed());
    aApp.SetСоединениеЕстьПрокси(s.естьПрокси);
    aApp.SetСоединениеЕстьАутентификация(s.аутентификация);
    aApp.SetСоединениеАдресСервера(s.адрес);
    aApp.SetСоединениеПорт(s.порт);
    aApp.SetСоединениеИмя(s.имя);
    aApp.SetСоединениеПароль(s.пароль);
}

// The state must already hold the clicked box's new value when this is called. The exclusions run
// first and the enabled states are worked out from their result, so the order of the two steps
// matters. Disabling a box does not uncheck it, so a stored option can be checked and disabled at
// once.
void TParamFrmLogic::ПрименитьЗависимости(TParamFrmState& aState, const QString& aClicked)
{
    auto& c = aState.checks;
    // Reading a box that is not in the map inserts it unchecked and enabled, so the rules also
    // work on a state that was only partly filled.
    const auto on = [&](const char* aName) { return c[QString::fromLatin1(aName)].checked; };
    const auto set = [&](const char* aName, bool aChecked) { c[QString::fromLatin1(aName)].checked = aChecked; };
    const auto enable = [&](const char* aName, bool aEnabled) { c[QString::fromLatin1(aName)].enabled = aEnabled; };
    const auto clicked = [&](const char* aName) { return aClicked == QLatin1String(aName); };

    // A click unchecks what it excludes; loading only sets the enabled states, so the
    // stored options stay as they are until the user changes one.
    // Kitchen and living rooms: adding the given volume excludes comparing it.
    for (const auto& [add, compare] : {std::pair {"KitchenAddV", "KitchenVExInf"}, {"JilRoomAddV", "JilRoomVExInf"}}) {
        // Only checking the adding box clears its comparison; unchecking it merely makes the
        // comparison available again, without restoring an earlier choice.
        if (clicked(add) && on(add))
            set(compare, false);
        enable(compare, !on(add));
    }
    // The comparison over the floor-area volume only with that volume.
    if (clicked("AddLossVentFloor") && !on("AddLossVentFloor"))
        set("InfORVentFloor", false);
    // Uses the value after the click: unchecking AddLossVentFloor has just cleared this box, and
    // now it is disabled as well.
    enable("InfORVentFloor", on("AddLossVentFloor"));
    // Other rooms.
    if (clicked("AddVToInf")) {
        set("AddVToVPol", false);
        set("AddVtoTPotr", false);
    } else if (clicked("AddVToVPol")) {
        set("AddVToInf", false);
        set("AddVtoTPotr", false);
    } else if (clicked("SchetTPotSFPola")) {
        set("AddVToVPol", false);
        set("InfORVent", false);
    }
    // A click on SchetTPotSFPola clears InfORVent and AddVToVPol whether it was checked or
    // unchecked. After checking it both start empty, and InfORVent becomes available.
    enable("InfORVent", on("SchetTPotSFPola"));
    // Needs the floor-area box on and AddVToInf off. With SchetTPotSFPola and AddVToInf both
    // checked it is disabled; unchecking AddVToInf makes it available.
    enable("AddVToVPol", on("SchetTPotSFPola") && !on("AddVToInf"));
    enable("AddVToInf", !on("AddVToVPol"));
    // AddVToInf and AddVToVPol each lock this box. A click on AddVtoTPotr itself has no branch
    // above, so it clears nothing.
    enable("AddVtoTPotr", !on("AddVToInf") && !on("AddVToVPol"));
}

// Without a proxy the answer is a default TProxySetup, whatever is still typed in the disabled
// fields.
TProxySetup TParamFrmLogic::ProxySetup(const TParamFrmState& aState)
{
    TProxySetup setup;
    if (!aState.естьПрокси)
        return setup;
    setup.address = aState.адрес;
    // A port text that cannot be read as a number gives 21, the same port as the default set-up.
    setup.port = zorvan::ParseInt(aState.порт).value_or(21);
    // A name and password left in the fields are passed on only while authentication is checked;
    // otherwise both stay empty in the set-up.
    if (aState.аутентификация) {
        setup.user = aState.имя;
        setup.password = aState.пароль;
    }
    return setup;
}

// Acts on the stored settings at once and not through the dialog's state, so leaving the dialog
// with Cancel does not bring the layouts back.
bool TParamFrmLogic::СброситьНастройкиТаблиц()
{
    return zorvan::settings::DeleteGroup(zorvan::settings::program::kGridLayoutsGroup);
}

// Answers the path of the file to open for editing, which lies in the user's base folder; the
// chosen template itself is not changed.
QString TParamFrmLogic::КопияШаблонаДляПравки(const QString& aFileName, const QString& aUserBaseFolder)
{
    const QFileInfo source(aFileName);
    const auto unavailable = [&] { return EZorvanException(QStringLiteral("Файл не доступен: ") + aFileName); };
    if (!source.isFile() || !source.isReadable())
        throw unavailable();
    const QString target = QDir(aUserBaseFolder).filePath(source.fileName());
    // A file already in the base folder is returned as it is, which keeps the user's earlier
    // edits. The test is also needed because QFile::copy does not overwrite: it would fail on an
    // existing target and end in the exception below.
    if (QFileInfo(target).absoluteFilePath() == source.absoluteFilePath() || QFileInfo::exists(target))
        return target;
    // mkpath also succeeds when the folder already exists, so only a real failure to create it, or
    // a failed copy, raises the error.
    if (!QDir().mkpath(aUserBaseFolder) || !QFile::copy(source.absoluteFilePath(), target))
        throw unavailable();
    // A copy of a read-only shipped file must be editable.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return target;
}

// Reports one problem at a time: the climate address is looked at only after the update folder has
// passed.
QString TParamFrmLogic::ПроблемаАдресов(const TParamFrmState& aState)
{
    if (const QString problem = WebUpdateFolderProblem(aState.адресОбновлений); !problem.isEmpty())
        return problem;
    // A blank climate address means no server and is accepted without a check.
    if (!aState.адресКлиматологии.trimmed().isEmpty())
        return TKlimatLibStorage::CheckAddress(aState.адресКлиматологии);
    return {};
}

QString TParamFrmLogic::ТекстВерсии(const TUpdateOffer& aOffer, const QString& aProgramDate)
{
    // The offer's date is read as a date and the version as digits and dots: nothing
    // from the server reaches the mark-up unread.
    const QString offered
        = aOffer.date.isValid() ? aOffer.date.toString(QStringLiteral("dd.MM.yyyy")) : aOffer.version.toHtmlEscaped();
    // Both texts go into mark-up: the program date and an offered version are escaped, while a
    // formatted offer date holds only digits and dots.
    return zorvan::Format(
        "Доступна версия от <B>%s</B>, текущая версия от <B>%s</b>", {offered, aProgramDate.toHtmlEscaped()});
}

// Turns the outcome of a check into what the dialog shows, without opening anything itself. The
// request prepared here reaches the caller only in the Same and Failed cases; otherwise the dialog
// field stays empty.
TParamFrmLogic::TVersionCheckView TParamFrmLogic::ПослеПроверкиВерсии(
    const TWebUpdateCheck& aCheck, const QString& aProgramDate)
{
    TVersionCheckView view;
    zorvan::TaskDialogRequest request;
    request.title = zorvan::kProgramName;
    request.buttons = {QStringLiteral("Закрыть")};
    switch (aCheck.Result()) {
    case TWebUpdateCheck::TResult::Newer:
        view.info = ТекстВерсии(aCheck.Offer(), aProgramDate);
        // The news box shows plain text, so the list of changes is passed on unescaped, unlike the
        // texts for the info label.
        view.news = aCheck.Offer().changes;
        break;
    case TWebUpdateCheck::TResult::Same:
        request.instruction = QStringLiteral("Внимание!");
        request.content = QStringLiteral("Нет доступных обновлений");
        request.icon = zorvan::MessageKind::Information;
        view.dialog = request;
        break;
    case TWebUpdateCheck::TResult::Failed:
        request.instruction = QStringLiteral("Ошибка!");
        request.content = QStringLiteral("Произошла ошибка № ") + QString::number(aCheck.ErrorCode());
        request.footer = QStringLiteral("Файл обновлений не получен с адреса ") + aCheck.Address()
            + QStringLiteral(". Проверьте адрес папки обновлений и соединение с сетью (страница «Соединение»).");
        request.icon = zorvan::MessageKind::Error;
        view.dialog = request;
        break;
    case TWebUpdateCheck::TResult::NoAddress:
        // The info label takes mark-up, so the status text is escaped before the hint is added to
        // it.
        view.info = aCheck.Status().toHtmlEscaped()
            + QStringLiteral(": введите адрес вида https://сервер/webupdate/ в поле «Адрес папки обновлений».");
        break;
    // For the remaining results the label simply shows the status of the check.
    default: view.info = aCheck.Status().toHtmlEscaped(); break;
    }
    return view;
}

// Runs the whole dialog and answers true only when the state was written back. Missing options or
// a missing dialog callback give false before anything is read.
bool TParamFrmLogic::EditZorvanParametr(const std::shared_ptr<IZorvanSettings>& aOptions, IAPPZorvanSettings& aApp,
    IZorvanSettingsStore& aStore, const std::function<bool(TParamFrmState&)>& aDialog)
{
    if (!aOptions || !aDialog)
        return false;
    // The dialog works on this copy, so a refusal can simply drop it: neither settings object has
    // been touched by then.
    TParamFrmState state = Загрузить(*aOptions, aApp);
    if (!aDialog(state))
        return false;
    // Must come before the two saves, because they store the objects that are filled here.
    Сохранить(state, *aOptions, aApp);
    aStore.Save(aOptions, QString());
    TAPPZorvanSettingsStorage::SaveReg(aApp);
    return true;
}

// The answer is the number of enclosures and openings with a known orientation, not of altered
// texts: with 5 of them and aIndex 8 the project stays as it is and 5 is still reported.
int TParamFrmLogic::ВыполнитьПоворот(TZorvan& aProject, int aIndex, const TProjectChanging& aProjectChanging)
{
    const int count = TПересчётОриентации::СколькоПоворотов(aProject);
    // Turning by a whole circle changes nothing: no undo step for it.
    if (count > 0 && aIndex % 8 != 0) {
        // The undo step is announced before the turn, while the project still holds the old
        // orientations. An empty callback is allowed; the turn then runs without an undo step.
        if (aProjectChanging)
            aProjectChanging(QStringLiteral("Поворот ориентации"));
        TПересчётОриентации::ПоворотОриентации(aProject, aIndex);
    }
    reportCount(count);
    return count;
}

// Same order as in ВыполнитьПоворот: count, announce, change, report. The count covers only texts
// that will really change, so a table of unchanged rows gives 0, adds no undo step and reports
// zero.
int TParamFrmLogic::ВыполнитьЗамену(
    TZorvan& aProject, const QStringList& aНовые, const TProjectChanging& aProjectChanging)
{
    const int count = TПересчётОриентации::СколькоЗамен(aProject, aНовые);
    if (count > 0) {
        if (aProjectChanging)
            aProjectChanging(QStringLiteral("Замена ориентации"));
        TПересчётОриентации::ЗаменаОриентации(aProject, aНовые);
    }
    reportCount(count);
    return count;
}
