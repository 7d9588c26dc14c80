/*
 * Turns a text typed into a grid cell into a change of a room or an enclosure, or into nothing, by
 * looking its column up in a table of rules. Each table is built once from small factories that
 * bind a getter, a setter and a label pattern. Replacements and list choices have functions of
 * their own that keep the same order: check the input, call aChanging with the undo label, then
 * write. A rule that returns false does not say why; RefusedRoomEdit and RefusedEnclosureEdit work
 * out the message from the same text. The column widths go to the program settings and touch no
 * project data.
 */
#include "shell/pages/room_grid_rules.h"

#include <cmath>
#include <optional>

#include "model/constructions.h"
#include "model/elements.h"
#include "passport_sp50/passport_catalogues.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "shell/room_base.h"

namespace roomgrid {

namespace {

// The caps are applied on loading only. SaveColumnWidth writes the width as given, so a floor mode
// column stored as 800 stays 800 in the settings and comes back as 500.
constexpr int kFloorWidthCap = 500;
constexpr int kRoomWidthCap = 300;

std::optional<double> number(const QString& aText)
{
    return TypedNumber(aText);
}

// A number shown in a label as the grid shows it.
QString shown(double aValue)
{
    // At most two decimals reach the label, while the setter gets the full number: a length of
    // 2.501 is stored as such and labelled as 2.5.
    return zorvan::FormatFloat(QStringLiteral("0.##"), aValue);
}

// A lambda does not deduce T through std::function, which is why the tables below name the type:
// numberRule<E>(...), textRule<R>(...).
template <class T> using TGetter = std::function<double(const T&)>;
template <class T> using TSetter = std::function<void(T&, double)>;

// A number rule: the text, or aFallback for a text that is no number, replaces the
// value when it differs by aThreshold or more. A size (aSize) refuses a number of zero or
// below.
template <class T>
TGridEditRule<T> numberRule(int aColumn, const char* aPattern, double aThreshold, double aFallback, TGetter<T> aGet,
    TSetter<T> aSet, std::function<QString(T&)> aWho, bool aSize = false)
{
    TGridEditRule<T> rule;
    rule.column = aColumn;
    const QString pattern = QString::fromUtf8(aPattern);
    // Captures by value: the rule sits in a table that lives on after this factory and its
    // parameters are gone.
    rule.apply = [=](T& aObject, const QString& aText, const TProjectChanging& aChanging) {
        // A text that is no number is not refused here, unlike in a room's rule: "abc" typed as a
        // length stands for aFallback, 1.
        const double value = number(aText).value_or(aFallback);
        // With the enclosure threshold of 0.001, 3 to 3.0005 is no change and 3 to 3.002 is one.
        // For a size, 0 and -2 end here as well, and the stored value stays.
        if (!std::isfinite(value) || std::fabs(value - aGet(aObject)) < aThreshold || (aSize && !(value > 0)))
            return false;
        // Must come before aSet: the undo snapshot has to hold the old value.
        aChanging(zorvan::Format(pattern, {shown(value), aWho(aObject)}));
        aSet(aObject, value);
        return true;
    };
    return rule;
}

// A room's number rule: EditRoomNumber, the one the panels above the grid follow.
TGridEditRule<TPomeshenie> roomNumberRule(int aColumn, const char* aPattern, TGetter<TPomeshenie> aGet,
    TSetter<TPomeshenie> aSet, std::optional<double> aMinimum = std::nullopt)
{
    TGridEditRule<TPomeshenie> rule;
    rule.column = aColumn;
    const QString pattern = QString::fromUtf8(aPattern);
    rule.apply = [=](TPomeshenie& aRoom, const QString& aText, const TProjectChanging& aChanging) {
        // Refused and Unchanged both end in false. With 20 stored, "abc" is refused, "20,005" is
        // unchanged and "20,5" is a change.
        const TNumberEdit edit = EditRoomNumber(aGet(aRoom), aText, aMinimum);
        if (edit.kind != TNumberEdit::Changed)
            return false;
        aChanging(zorvan::Format(pattern, {shown(edit.value), RoomInLabel(aRoom)}));
        aSet(aRoom, edit.value);
        return true;
    };
    return rule;
}

// A text rule: any difference counts.
template <class T>
TGridEditRule<T> textRule(int aColumn, std::function<QString(const T&)> aGet,
    std::function<void(T&, const QString&)> aSet, std::function<QString(T&, const QString&)> aLabel)
{
    TGridEditRule<T> rule;
    rule.column = aColumn;
    rule.apply = [=](T& aObject, const QString& aText, const TProjectChanging& aChanging) {
        // The text is compared and stored untrimmed, so "101 " counts as a change from "101".
        if (aText == aGet(aObject))
            return false;
        aChanging(aLabel(aObject, aText));
        aSet(aObject, aText);
        return true;
    };
    return rule;
}

// The fixed column, the floor gains flag and the loss column have no rule, so a text typed there
// changes nothing; the flag is set through SetFloorGainsCounted. The order of the rows does not
// matter, since the lookup goes by column.
std::vector<TGridEditRule<TPomeshenie>> makeRoomRules()
{
    using R = TPomeshenie;
    const auto roomLabel = [](const char* aPattern) {
        const QString pattern = QString::fromUtf8(aPattern);
        // The label is made before the setter runs, so it names the room as it was: renaming "101
        // Кухня" to "Спальня" gives "Ввод Наименования помещения Спальня для помещения 101 Кухня".
        return [pattern](R& aRoom, const QString& aText) {
            return zorvan::Format(pattern, {aText, RoomInLabel(aRoom)});
        };
    };
    std::vector<TGridEditRule<R>> rules;
    // The label ignores the typed text and quotes the number being replaced, which still stands in
    // the room when the label is built.
    rules.push_back(textRule<R>(
        fcNomer, [](const R& r) { return r.Nomer(); }, [](R& r, const QString& v) { r.SetNomer(v); },
        [](R& r, const QString&) { return QStringLiteral("Изменение номера помещения  \"") + r.Nomer() + '"'; }));
    rules.push_back(roomNumberRule(
        fcTemper, "Ввод температуры %s для помещения %s", [](const R& r) { return r.Temper; },
        [](R& r, double v) { r.Temper = v; }));
    // The only room number with a lower bound. The others take negative values, so a temperature
    // of -5 is accepted.
    rules.push_back(roomNumberRule(
        fcPloshPola, "Ввод площади пола %s для помещения %s", [](const R& r) { return r.PloshPola; },
        [](R& r, double v) { r.PloshPola = v; }, kMinimumFloorArea));
    rules.push_back(textRule<R>(
        fcType, [](const R& r) { return r.TypeName(); }, [](R& r, const QString& v) { r.SetTypeName(v); },
        roomLabel("Ввод типа помещения %s для помещения %s")));
    rules.push_back(textRule<R>(
        fcName, [](const R& r) { return r.name(); }, [](R& r, const QString& v) { r.Setname(v); },
        roomLabel("Ввод Наименования помещения %s для помещения %s")));
    rules.push_back(roomNumberRule(
        fcObNeKomVozd, "Ввод объём не комп. воздуха %s для помещения %s", [](const R& r) { return r.ObNeKomVozd; },
        [](R& r, double v) { r.ObNeKomVozd = v; }));
    rules.push_back(roomNumberRule(
        fcDavl, "Ввод Pint %s для помещения %s", [](const R& r) { return r.Davl; },
        [](R& r, double v) { r.Davl = v; }));
    rules.push_back(roomNumberRule(
        fcTeplopost, "Ввод дополн. теплопоступлений %s для помещения %s",
        [](const R& r) { return r.TeplopostAdditional; }, [](R& r, double v) { r.TeplopostAdditional = v; }));
    rules.push_back(roomNumberRule(
        fcPoteri, "Ввод дополн. потерь тепла  %s для помещения %s", [](const R& r) { return r.PoteriAdditional; },
        [](R& r, double v) { r.PoteriAdditional = v; }));
    rules.push_back(textRule<R>(
        fcPasportType, [](const R& r) { return r.ТипДляЭенргопаспорта; },
        [](R& r, const QString& v) { r.ТипДляЭенргопаспорта = v; }, roomLabel("Выбор типа %s для помещения %s")));
    // The section: a whole number; a text that is no number is section 1.
    TGridEditRule<R> section;
    section.column = fcSection;
    section.apply = [](R& aRoom, const QString& aText, const TProjectChanging& aChanging) {
        // "abc" in a room of section 3 moves it to section 1; in a room already in section 1 it
        // changes nothing and pushes no undo step.
        const int value = zorvan::ParseInt(aText.trimmed()).value_or(kDefaultSection);
        if (value == aRoom.НомерСекции)
            return false;
        aChanging(zorvan::Format("Выбор секции %s для помещения %s", {QString::number(value), RoomInLabel(aRoom)}));
        aRoom.НомерСекции = value;
        return true;
    };
    rules.push_back(section);
    return rules;
}

// Serves enclosures and openings alike, for the orientation, the two sizes and the correction
// value. The construction column has no rule, because a construction is bound by
// ReplaceConstruction and not by a typed name.
std::vector<TGridEditRule<TOgragdenie>> makeEnclosureRules()
{
    using E = TOgragdenie;
    const auto who = [](E& e) { return EnclosureInLabel(e); };
    std::vector<TGridEditRule<E>> rules;
    // The orientation; an enclosure's openings face where it faces.
    TGridEditRule<E> orintir;
    orintir.column = rcOrintir;
    orintir.apply = [](E& aEnclosure, const QString& aText, const TProjectChanging& aChanging) {
        const QString value = aText.trimmed();
        // Both sides are trimmed, so spaces around the stored orientation do not make a change.
        // When the enclosure's own value is the same, its openings are not touched either, even if
        // one of them faces elsewhere.
        if (value == aEnclosure.Orintir().trimmed())
            return false;
        aChanging(zorvan::Format("Ввод ориентира %s для ограждения %s", {value, EnclosureInLabel(aEnclosure)}));
        aEnclosure.SetOrintir(value);
        // The openings are written after the single aChanging call, so the enclosure and its
        // openings belong to one undo step.
        for (TOgragdenie* opening : aEnclosure.Проемы())
            opening->SetOrintir(value);
        return true;
    };
    rules.push_back(orintir);
    rules.push_back(numberRule<E>(
        rcRazmerA, "Ввод длины %s для ограждения %s", kEnclosureThreshold, kDefaultSize,
        [](const E& e) { return e.RazmerA; }, [](E& e, double v) { e.RazmerA = v; }, who, true));
    rules.push_back(numberRule<E>(
        rcRazmerB, "Ввод высоты %s для ограждения %s", kEnclosureThreshold, kDefaultSize,
        [](const E& e) { return e.RazmerB; }, [](E& e, double v) { e.RazmerB = v; }, who, true));
    // No size check here: zero and negative numbers are valid, as the value may be a temperature.
    // A text that is no number, an empty one included, sets it to 0.
    rules.push_back(numberRule<E>(
        rcPopKoef, "Ввод поправочного коэф. или t %s для ограждения %s", kEnclosureThreshold, 0,
        [](const E& e) { return e.PopKoef; }, [](E& e, double v) { e.PopKoef = v; }, who));
    return rules;
}

template <class T>
bool applyRule(const std::vector<TGridEditRule<T>>& aRules, T& aObject, int aColumn, const QString& aText,
    const TProjectChanging& aChanging)
{
    // The first rule of a column wins, so a second rule for the same column would never run.
    for (const TGridEditRule<T>& rule : aRules)
        if (rule.column == aColumn)
            return rule.apply(aObject, aText, aChanging);
    return false;
}

} // namespace

std::optional<double> TypedNumber(const QString& aText)
{
    const std::optional<double> value = zorvan::ParseFloat(aText.trimmed());
    // Infinity and NaN are turned away here, so the callers compare and store finite numbers only.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

TNumberEdit EditRoomNumber(double aStored, const QString& aText, std::optional<double> aMinimum)
{
    const std::optional<double> value = TypedNumber(aText);
    // The minimum itself is allowed: with a minimum of 0, "0" passes and "-0,5" is refused. This
    // test comes before the threshold, so "-0,001" on a stored 0 is refused, not unchanged.
    if (!value || (aMinimum && *value < *aMinimum))
        return {TNumberEdit::Refused, aStored};
    if (!IsRoomNumberChange(aStored, *value))
        return {TNumberEdit::Unchanged, aStored};
    return {TNumberEdit::Changed, *value};
}

bool IsRoomNumberChange(double aBefore, double aAfter)
{
    // Written as "not less than" so that a stored NaN counts as different and can be overwritten;
    // a plain >= would be false for it. 20 to 20.02 is a change, 20 to 20.005 is not.
    return !(std::fabs(aAfter - aBefore) < kRoomThreshold);
}

QString NotNumberMessage(const QString& aWhat, const QString& aText)
{
    return zorvan::Format("%s: «%s» — не число, оставлено прежнее значение. Введите число, например 20 или 20,5.",
        {aWhat, aText.trimmed()});
}

QString BelowZeroMessage(const QString& aWhat, const QString& aText)
{
    return zorvan::Format(
        "%s: «%s» — меньше нуля, оставлено прежнее значение. Введите число 0 или больше, например 20 или 20,5.",
        {aWhat, aText.trimmed()});
}

QString NotPositiveSizeMessage(const QString& aWhat, const QString& aText)
{
    return zorvan::Format("%s: «%s» — размер должен быть больше нуля, оставлено прежнее значение. Введите число "
                          "больше нуля, например 3 или 1,5.",
        {aWhat, aText.trimmed()});
}

QString RefusedEnclosureEdit(int aColumn, const QString& aText)
{
    const std::optional<double> value = TypedNumber(aText);
    // A text that is no number gets no message, because the size rules put 1 in its place instead
    // of refusing it.
    if (!value || *value > 0)
        return {};
    if (aColumn == rcRazmerA)
        return NotPositiveSizeMessage(QStringLiteral("Длина"), aText);
    if (aColumn == rcRazmerB)
        return NotPositiveSizeMessage(QStringLiteral("Высота"), aText);
    return {};
}

QString RefusedRoomEdit(int aColumn, const QString& aText)
{
    // Only a real number below zero is reported here; "abc" in this column goes on to the table
    // below and is reported as no number.
    if (aColumn == fcPloshPola) {
        if (const std::optional<double> value = TypedNumber(aText); value && *value < kMinimumFloorArea)
            return BelowZeroMessage(QStringLiteral("Площадь пола"), aText);
    }
    // Lists the columns built with roomNumberRule. A new rule of that kind needs a row here too,
    // or its refusals stay without a message. The section is absent because its rule falls back to
    // 1.
    static const std::pair<int, const char*> columns[] = {{fcTemper, "Температура"}, {fcPloshPola, "Площадь пола"},
        {fcObNeKomVozd, "Объём не компенсируемого воздуха"}, {fcDavl, "Pint"},
        {fcTeplopost, "Дополнительные теплопоступления"}, {fcPoteri, "Дополнительные потери тепла"}};
    if (TypedNumber(aText))
        return {};
    for (const auto& [column, what] : columns)
        if (column == aColumn)
            return NotNumberMessage(QString::fromUtf8(what), aText);
    return {};
}

const std::vector<TGridEditRule<TPomeshenie>>& RoomEditRules()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<TGridEditRule<TPomeshenie>> rules = makeRoomRules();
    return rules;
}

const std::vector<TGridEditRule<TOgragdenie>>& EnclosureEditRules()
{
    static const std::vector<TGridEditRule<TOgragdenie>> rules = makeEnclosureRules();
    return rules;
}

bool ApplyRoomEdit(TPomeshenie& aRoom, int aColumn, const QString& aText, const TProjectChanging& aChanging)
{
    return applyRule(RoomEditRules(), aRoom, aColumn, aText, aChanging);
}

bool ApplyEnclosureEdit(TOgragdenie& aEnclosure, int aColumn, const QString& aText, const TProjectChanging& aChanging)
{
    return applyRule(EnclosureEditRules(), aEnclosure, aColumn, aText, aChanging);
}

bool ChooseRoomType(TPomeshenie& aRoom, int aIndex, const TProjectChanging& aChanging)
{
    // The range is tested before the cast to quint16, which would turn -1, a list's "nothing
    // selected", into 65535.
    if (aIndex < 0 || aIndex >= TТипПомещения().size() || aIndex == aRoom.TipN())
        return false;
    aChanging(QStringLiteral("Изменение типа помещения ") + aRoom.Nomer());
    aRoom.SetTipN(static_cast<quint16>(aIndex));
    return true;
}

bool SetFloorGainsCounted(TPomeshenie& aRoom, bool aCounted, const TProjectChanging& aChanging)
{
    if (aRoom.UchetTeplopostPola == aCounted)
        return false;
    aChanging(zorvan::Format("Учёт теплопоступлений с пола для помещения %s", {RoomInLabel(aRoom)}));
    aRoom.UchetTeplopostPola = aCounted;
    return true;
}

bool ReplaceRoomFromBase(TPomeshenie& aRoom, const QString& aLine, const TProjectChanging& aChanging)
{
    const QStringList fields = aLine.split(QLatin1Char(';'));
    // "Кухня;19;0;60;" splits into five fields, the last one empty because of the closing
    // semicolon; the four before it are required.
    if (aLine.trimmed().isEmpty() || fields.size() < 4)
        return false;
    // Called before aChanging, so an exception thrown from here would leave the room as it was and
    // push no undo step.
    CheckRoomChoiceUnit(fields);
    // Reads the old name, so it has to stay above Setname. There is no comparison with the stored
    // values: choosing the same room type again still counts as a change.
    aChanging(QStringLiteral("Замена помещения \"") + aRoom.name() + QStringLiteral("\" на \"") + fields[0] + '"');
    aRoom.Setname(fields[0]);
    // A field that is no number does not stop the replacement: the temperature falls back to
    // kNewRoomTemperature, the two air values to 0.
    aRoom.Temper = number(fields[1]).value_or(kNewRoomTemperature);
    aRoom.KPrit = number(fields[2]).value_or(0);
    aRoom.KVit = number(fields[3]).value_or(0);
    ApplyRoomChoiceExtras(aRoom, fields);
    return true;
}

bool ReplaceConstruction(
    TOgragdenie& aEnclosure, TOgragKonstr* aNew, TAllOgragKonstr& aCatalogue, const TProjectChanging& aChanging)
{
    if (!aNew)
        return false;
    TOgragKonstr* old = aEnclosure.OgragKonstr();
    // Compared by pointer, so another catalogue entry with the same name is still a replacement.
    if (old == aNew)
        return false;
    // An enclosure without a construction can be repaired this way; there is no old name to quote
    // then, hence the second label.
    aChanging(old ? QStringLiteral("Замена ограждения \"") + old->Name + QStringLiteral("\" на \"") + aNew->Name + '"'
                  : QStringLiteral("Замена некорректного ограждения на \"") + aNew->Name + '"');
    // A floor zone takes a construction of the project's catalogue: it is no zone of
    // its room any more.
    if (aEnclosure.Pomeshenie && aEnclosure.Pomeshenie->PolRec()->SeekZone(&aEnclosure))
        aEnclosure.Pomeshenie->PolRec()->ClaerZone(&aEnclosure);
    // Catalogue, number and pointer are set together so that all three mean the same construction;
    // changing one alone would leave the enclosure pointing two ways.
    aEnclosure.SetAllOgragKonstr(&aCatalogue);
    aEnclosure.SetnOgr(aNew->nOgr);
    aEnclosure.SetOgragKonstr(aNew);
    return true;
}

QStringList OrientationList(bool aTypicalProject)
{
    if (aTypicalProject)
        return {QString(), QStringLiteral("T")};
    // Clockwise from north, after the empty entry that clears the orientation.
    return {QString(), QStringLiteral("С"), QStringLiteral("СВ"), QStringLiteral("В"), QStringLiteral("ЮВ"),
        QStringLiteral("Ю"), QStringLiteral("ЮЗ"), QStringLiteral("З"), QStringLiteral("СЗ")};
}

QStringList PassportPartList()
{
    return TНазначПомещДляЭнергопаспортаЛист();
}

QString RoomInLabel(const TPomeshenie& aRoom)
{
    return aRoom.Nomer() + QLatin1Char(' ') + aRoom.name();
}

QString EnclosureInLabel(TOgragdenie& aEnclosure)
{
    // The fallback text lets an enclosure without a construction be edited like any other.
    const TOgragKonstr* konstr = aEnclosure.OgragKonstr();
    return konstr ? konstr->Name : QStringLiteral("некорректоное ограждение");
}

// ---- Column widths ----------------------------------------------------------------------

std::vector<int> LoadColumnWidths(bool aFloorMode)
{
    const int count = aFloorMode ? static_cast<int>(kFloorColumns) : static_cast<int>(kRoomColumns);
    const int cap = aFloorMode ? kFloorWidthCap : kRoomWidthCap;
    std::vector<int> widths(static_cast<size_t>(count), kDefaultColumnWidth);
    // The fixed column is set apart from the settings: the loop starts at 1, and SaveColumnWidth
    // ignores column 0.
    widths[0] = kFixedColumnWidth;
    // A missing or damaged width keeps the default; a width beyond the cap is cut to it.
    for (int column = 1; column < count; ++column)
        if (const auto stored = zorvan::settings::program::ШиринаСтолбцаСеткиПомещений(aFloorMode, column).Find())
            widths[static_cast<size_t>(column)] = std::min(*stored, cap);
    return widths;
}

void SaveColumnWidth(bool aFloorMode, int aColumn, int aWidth)
{
    // A width of 0 is not stored, so a collapsed column comes back with the last positive width
    // saved for it.
    if (aColumn <= 0 || aWidth <= 0)
        return;
    // The widths are a convenience; a store that cannot be written keeps the defaults.
    zorvan::settings::program::ШиринаСтолбцаСеткиПомещений(aFloorMode, aColumn).Write(aWidth);
}

} // namespace roomgrid
