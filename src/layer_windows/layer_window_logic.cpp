/*
 * Holds the state and rules of two calculations without any widgets: the heat calculation of an
 * enclosure's layers (TSlFormLogic) and the heat absorption of a floor (TfrmPolLogic). For an
 * enclosure, SetProjectData comes first, then LoadIshData fills the conditions from the climate
 * record and the composition, reads them back into FLayers and calculates into FRezData, from
 * which Labels takes its texts. Cell edits, moves, material changes and air gaps touch FLayers
 * alone, so the results stay those of the last Рассчитать until it runs again. The floor works the
 * same way on a smaller scale, with FSloi and РасчётY.
 */
#include "layer_windows/layer_window_logic.h"

#include <QFileInfo>

#include <cmath>

#include "layers/norm_table.h"
#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/folders.h"
#include "platform/numeric.h"
#include "platform/text_format.h"

using namespace zorvan;

namespace {

// The pattern is read as Latin-1, so it can hold only characters of that set. "0.#" turns 22 into
// "22" and -2.1 into "-2,1", the form the edit fields show.
QString num(const char* aPattern, double aValue)
{
    return FormatFloat(QString::fromLatin1(aPattern), aValue);
}

// Blank text, text that is no number, NaN and infinity all take the default without a message.
// Callers that must refuse a value check it before or after this call.
double numberOr(const QString& aText, double aDefault)
{
    const std::optional<double> value = ParseFloat(aText.trimmed());
    return value && std::isfinite(*value) ? *value : aDefault;
}

// A whole number typed as text; a fraction is rounded, a text that is no number takes
// the default.
double wholeOr(const QString& aText, double aDefault)
{
    // The limit of 1e9 sends absurd sizes to the default as well. Halves round away from zero:
    // 120.5 gives 121.
    const std::optional<double> value = ParseFloat(aText.trimmed());
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 1e9)
        return aDefault;
    return std::round(*value);
}

// A typed number below zero where only 0 or more is a value (what the composition file
// refuses too): said in the words of every number field, the old value kept.
QString belowZero(const QString& aWhat, const QString& aText, const char* aExample)
{
    return Format(QStringLiteral("%s: «%s» — меньше нуля, оставлено прежнее значение. Введите число 0 или больше, "
                                 "например %s."),
        {aWhat, aText.trimmed(), QString::fromUtf8(aExample)});
}

// The refusal of a typed number below zero; empty for any other text (a text that is no
// number takes the field's default, as before).
QString refusedBelowZero(const QString& aWhat, const QString& aText, const char* aExample)
{
    // "-5" gives the refusal text, while "0", "12" and "abc" give an empty one. Callers take an
    // empty result as leave to store the value, so this has to run before the assignment.
    const std::optional<double> value = ParseFloat(aText.trimmed());
    return value && std::isfinite(*value) && *value < 0 ? belowZero(aWhat, aText, aExample) : QString();
}

// Builds the subject of a refusal: "Толщина", a layer named "Кирпич" and ", мм" give "Толщина слоя
// «Кирпич», мм".
QString layerWhat(const char* aWhat, const TLayer& aLayer, const char* aUnit)
{
    return Format(
        QStringLiteral("%s слоя «%s»%s"), {QString::fromUtf8(aWhat), aLayer.Наименование, QString::fromUtf8(aUnit)});
}

// Fills a choice from the climate values; the composition's value selects an entry
// when it is 0, otherwise it is the edit's text.
TNumberChoice choice(const QList<double>& aValues, const QStringList& aNotes, double aCurrent, int aDefaultEntry)
{
    // Values and notes are paired by index, so both lists need the same order. With values 150,
    // 205 and 222 and default entry 1, a current value of 0 selects "205", while 190 gives the
    // text "190" although no entry has it.
    TNumberChoice result;
    for (const double v : aValues)
        result.values.append(num("0.#", v));
    result.notes = aNotes;
    result.text = IsZero(aCurrent) ? result.values.value(aDefaultEntry) : num("0.#", aCurrent);
    return result;
}

QString entryOrFirst(const QStringList& aEntries, const QString& aValue)
{
    // QStringList::value gives an empty string for an empty list, so this needs no check of its
    // own.
    return aEntries.contains(aValue) ? aValue : aEntries.value(0);
}

// A value of the climate record that the composition lacks: a text that is no number
// counts as none.
double monthTemperature(const TFullKlimData& aKlimat, TKlMesIndex aMonth)
{
    // The caller uses this only where its own value is zero, so returning 0 on failure leaves that
    // field as unset as it was.
    try {
        return aKlimat.Месяцы(aMonth).Value(TKlValueIndex::klРасчТемпер).DoubleVal();
    } catch (const zorvan::Exception&) {
        return 0;
    }
}

} // namespace

// ---- the project ---------------------------------------------------------------------

TSlProjectData LayerProjectData(const TZorvan& aProject, const TOgragKonstr* aKonstr)
{
    // Finds the warmest room that uses aKonstr, either as an enclosure or as an opening within
    // one; a null aKonstr takes in every room of the project. Rooms at 18, 20 and 16 °C give 20
    // and a count of 3.
    TSlProjectData data;
    data.buildingHeight = aProject.ВысотаЗданияСтроительная();
    int rooms = 0;
    for (const TPomeshenie* room : AllRooms(aProject)) {
        bool uses = !aKonstr;
        for (TOgragdenie* enclosure : room->Ограждения()) {
            if (uses)
                break;
            // Plain assignment is enough, because the loop is left above as soon as uses is true.
            // The openings are then joined with "or", so a later one that differs does not undo a
            // match.
            uses = enclosure->nOgr() == aKonstr->nOgr;
            for (TOgragdenie* opening : enclosure->Проемы())
                uses = uses || opening->nOgr() == aKonstr->nOgr;
        }
        if (!uses)
            continue;
        ++rooms;
        // The optional marks "no room yet". Starting from 0 instead would lose a project whose
        // rooms are all at or below zero.
        if (!data.roomTemperature || room->Temper > *data.roomTemperature)
            data.roomTemperature = room->Temper;
    }
    // A project without rooms and without a given construction gets neither a temperature nor a
    // note.
    if (data.roomTemperature) {
        const QString where
            = aKonstr ? QStringLiteral("помещений, где применена конструкция") : QStringLiteral("помещений проекта");
        data.roomNote = QStringLiteral("tв = ") + num("0.#", *data.roomTemperature)
            + QStringLiteral(" °С — наибольшая из температур ") + where + QStringLiteral(" (помещений: ")
            + QString::number(rooms) + QStringLiteral(")");
    } else if (aKonstr) {
        data.roomNote = QStringLiteral("Конструкция не применена ни в одном помещении: укажите tв");
    }
    return data;
}

QString ProjectStartFolder(const QString& aProjectFile)
{
    // A relative path is not resolved against the working directory, which would give an unrelated
    // folder; it leads to the documents folder, as a blank name does. The project file itself need
    // not exist.
    const QFileInfo file(aProjectFile);
    if (!aProjectFile.trimmed().isEmpty() && file.isAbsolute())
        return file.absolutePath();
    return Folder(FolderKind::Documents);
}

// ---- lists ---------------------------------------------------------------------------

QStringList TSlFormLogic::GridHeaders()
{
    // The order has to match the col… constants used by CanEdit and SetCell and the eight cells of
    // each row made in GridRows.
    return {QStringLiteral("№"), QStringLiteral("t °C"), QStringLiteral("Наименование слоя"),
        QStringLiteral("Толщина, мм"), QStringLiteral("Вт/(Mx°C), коэф. теплопроводности"),
        QStringLiteral("Паропроницание"), QStringLiteral("Воздухопроницание"),
        QStringLiteral("Коэф. теплоусвоения Вт/(м2 ∙ °С)")};
}

QStringList TSlFormLogic::BuildingTypes()
{
    return TТипПомещенияR0();
}

QStringList TSlFormLogic::EnclosureKinds()
{
    return TНормДанныеОгражденияЛист::Instance().Items();
}

QStringList TSlFormLogic::HomogeneityMenu()
{
    // HomogeneityOf cuts the coefficient out of the chosen entry, so every entry has to begin with
    // its number in brackets, with a decimal comma like the other typed numbers.
    return {QStringLiteral("(1) Не учитывать"), QStringLiteral("(0,9) Из однослойных легкобетонных панелей"),
        QStringLiteral("(0,75) Из легкобетонных панелей с термовкладышами"),
        QStringLiteral("(0,7) Из трехслойных железобетонных панелей с эффективным утеплителем и гибкими связями"),
        QStringLiteral("(0,6) Из трехслойных железобетонных панелей с эффективным утеплителем и железобетонными "
                       "шпонками или ребрами из керамзитобетона"),
        QStringLiteral("(0,5) Из трехслойных железобетонных панелей с эффективным утеплителем и железобетонными "
                       "ребрами"),
        QStringLiteral("(0,75) Из трехслойных металлических панелей с эффективным утеплителем"),
        QStringLiteral("(0,7) Из трехслойных асбестоцементных панелей с эффективным утеплителем")};
}

QString TSlFormLogic::HomogeneityOf(const QString& aEntry)
{
    // Takes what stands between the first "(" and the next ")": "(0,75) Из…" gives "0,75".
    // Brackets later in the description play no part, and an entry without a pair gives an empty
    // string.
    const qsizetype open = aEntry.indexOf(QLatin1Char('('));
    const qsizetype close = aEntry.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0)
        return {};
    return aEntry.mid(open + 1, close - open - 1);
}

TNumberChoice TSlFormLogic::InnerAlphaChoice()
{
    // Each note explains the value at the same index. The text is left empty, because no current
    // value is passed in, unlike in choice().
    TNumberChoice c;
    c.values = {QStringLiteral("8,7"), QStringLiteral("7,6"), QStringLiteral("8,0"), QStringLiteral("9,9")};
    c.notes = {QStringLiteral("Стена, пол, плоский потолок, потолок с выступающими ребрами при отношении высоты "
                              "ребра h, м, к расстоянию а, м, между гранями соседних рёбер h/a меньше или равно 0,3"),
        QStringLiteral("Потолок с выступающими ребрами при отношении h/a больше 0,3"), QStringLiteral("Окно"),
        QStringLiteral("Зенитный фонарь")};
    return c;
}

TNumberChoice TSlFormLogic::OuterAlphaChoice()
{
    // The same pairing by index as for the inner surface: 23 belongs to the first note, 6 to the
    // last.
    TNumberChoice c;
    c.values = {QStringLiteral("23"), QStringLiteral("17"), QStringLiteral("12"), QStringLiteral("6")};
    c.notes = {QStringLiteral("Наружная стенна, покрытие, перекрытие над проездами и холодными подвалами."),
        QStringLiteral("Перекрытие над холодными подвалами, сообщающимися с наружным воздухом. Внутренняя стена"),
        QStringLiteral("Чердачное перекрытие, перекрытие над неотапливыми подвалами со световыми проемами в стенах."),
        QStringLiteral("Перекрытие над неотапливаемыми подвали без световых проемов в стенах, расположенных выше "
                       "уровня земли, и над неотапливаемыми техническим подпольями, расположенными ниже уровня "
                       "земли.")};
    return c;
}

// ---- conditions ----------------------------------------------------------------------

TSlFormLogic::TSlFormLogic(const TFullKlimData* aKlimat)
    : FKlimClass(aKlimat)
{
}

void TSlFormLogic::SetProjectData(const TSlProjectData& aData)
{
    // A height of 0 and a missing room temperature mean the project has no answer, so the
    // composition's own values stay. The call belongs before ЗаполнитьИсходныеДанные, which shows
    // these fields.
    if (aData.buildingHeight > 0)
        FLayers.ВысотЗдания = aData.buildingHeight;
    if (aData.roomTemperature)
        FLayers.ТемперВнутр = *aData.roomTemperature;
    // The note is replaced even by an empty one, so that it never describes an earlier
    // construction.
    m_roomNote = aData.roomNote;
}

TSlConditions TSlFormLogic::ЗаполнитьИсходныеДанные()
{
    // The constructor accepts a null climate record; this is where its absence is reported, before
    // the composition is changed.
    if (!FKlimClass)
        throw EZorvanException(QStringLiteral("Нет климатических данных, уточните место застройки"));
    const TFullKlimData& k = *FKlimClass;
    // The site's winds and July temperature come from its climate record unless the
    // composition already carries them (typed by the user).
    if (IsZero(FLayers.МаксСкорВетр))
        FLayers.МаксСкорВетр = ShortestAsDouble(k.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь);
    if (IsZero(FLayers.МинСкорВетр))
        FLayers.МинСкорВетр = k.МинимальнаяИзСреднихСкоростейВетраПоРумбамЗаИюль;
    if (IsZero(FLayers.CредТемпИюль))
        FLayers.CредТемпИюль = monthTemperature(k, TKlMesIndex::klИюль);
    // From here the values go into the window's texts. Outside temperature and heating period
    // reach FLayers only when СчитатьИсходныеДанные reads those texts back.
    TSlConditions c;
    c.roomNote = m_roomNote;
    // A zero length of the period below 8 °C is taken as a record without usable climate figures:
    // the window then gets a warning and the composition's own numbers, with no lists to choose
    // from.
    if (k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8 != 0) {
        const QStringList periodNotes = {QStringLiteral("при t меньше 0°С"), QStringLiteral("при t меньше 8°С"),
            QStringLiteral("при t меньше 10°С")};
        c.outside = choice({double(k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092),
                               double(k.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью098)},
            {QStringLiteral("Температура холодной пятидневки (0,92)"),
                QStringLiteral("Температура холодной пятидневки (0,98)")},
            FLayers.ТемперНар, 0);
        // The lengths here and the temperatures below follow the order of periodNotes, and both
        // default to entry 1. Keeping the two defaults equal keeps length and mean temperature
        // from the same period (below 8 °C).
        c.periodLength = choice({double(k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше0),
                                    double(k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше8),
                                    double(k.ПродолжительностьПериодаСоСреднейСуточнойТемпературойВоздухаМеньше10)},
            periodNotes, FLayers.ОтопитПериод, 1);
        c.periodTemperature
            = choice({double(k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше0),
                         double(k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше8),
                         double(k.СредняяТемператураВоздухаСоСреднейСуточнаяТемпературойВоздухаМеньше10)},
                periodNotes, FLayers.ТемпОтопитПериод, 1);
    } else {
        c.climateWarning = true;
        c.outside.text = num("0.#", FLayers.ТемперНар);
        c.periodLength.text = num("0.#", FLayers.ОтопитПериод);
        c.periodTemperature.text = num("0.#", FLayers.ТемпОтопитПериод);
    }
    c.room = num("0.#", FLayers.ТемперВнутр);
    c.adjacent = num("0.#", FLayers.ТемперСмежного);
    c.height = num("0.#", FLayers.ВысотЗдания);
    // A zero humidity means it was never set. The default is written to the composition too, not
    // only shown.
    if (IsZero(FLayers.ОтноситВлажнПомещ))
        FLayers.ОтноситВлажнПомещ = 55;
    c.humidity = num("0.#", FLayers.ОтноситВлажнПомещ);
    if (FLayers.ТипЗданияСтр.isEmpty())
        FLayers.ТипЗданияСтр = QStringLiteral("Жилое,Лечебно-проф. и детск, школа, интернат");
    // An unknown building type or enclosure shows the first entry, while FLayers keeps its own
    // text until the conditions are read back.
    c.buildingType = entryOrFirst(BuildingTypes(), FLayers.ТипЗданияСтр);
    c.enclosure = entryOrFirst(EnclosureKinds(), FLayers.ИмяОграждения());
    c.homogeneity = num("0.##", FLayers.КоэфОднородн());
    return c;
}

QStringList TSlFormLogic::СчитатьИсходныеДанные(const TSlConditions& aConditions)
{
    // Only the humidity can be refused here. The other fields are stored even when it is, and
    // their unreadable texts take the defaults given beside them.
    QStringList refused;
    // The height is kept as given: Δp of the air-permeation check is worked out for it.
    FLayers.ВысотЗдания = numberOr(aConditions.height, 55);
    // A relative humidity is 0 to 100 %; another number keeps the value before.
    const double humidity = numberOr(aConditions.humidity, 75);
    // Blank text has already become 75 and passes. "120" is refused with "больше 100" and "-3"
    // with "меньше нуля"; 0 and 100 themselves are accepted.
    if (humidity < 0 || humidity > 100) {
        refused << Format(QStringLiteral("Относительная влажность, %%: «%s» — %s, оставлено прежнее значение. Введите "
                                         "число от 0 до 100, например 55."),
            {aConditions.humidity.trimmed(),
                humidity < 0 ? QStringLiteral("меньше нуля") : QStringLiteral("больше 100")});
    } else {
        FLayers.ОтноситВлажнПомещ = humidity;
    }
    FLayers.ТипЗданияСтр = aConditions.buildingType;
    FLayers.SetИмяОграждения(aConditions.enclosure);
    FLayers.ТемперНар = numberOr(aConditions.outside.text, -25);
    FLayers.ТемперВнутр = numberOr(aConditions.room, 22);
    FLayers.ТемперСмежного = numberOr(aConditions.adjacent, 16);
    // Days are whole: "204,6" is stored as 205.
    FLayers.ОтопитПериод = wholeOr(aConditions.periodLength.text, 170);
    FLayers.ТемпОтопитПериод = numberOr(aConditions.periodTemperature.text, -2.1);
    FLayers.SetКоэфОднородн(numberOr(aConditions.homogeneity, 1));
    return refused;
}

void TSlFormLogic::Рассчитать()
{
    // Cleared first, because the steps below add their lines and those of an earlier run would
    // otherwise remain.
    m_protocol.clear();
    TТеплоРасчетОграждения::Расчёт(FLayers, FRezData, &m_protocol);
    {
        TТеплоРасчетОграждения calc(&FLayers, &FRezData);
        // Uses КоэфN and ФактТермичСопрСтены from FRezData, so it has to follow the main
        // calculation above, which is given that record to fill.
        calc.РасчетТемпНаНарПовОгр(FRezData.КоэфN, FLayers.ТемпВнешняя(), FRezData.ФактТермичСопрСтены);
        FRezData.РасчСопрПаропр = calc.РасчПаропронСтеныОтУлицы();
        m_protocol += calc.СтатусРасчётаЛист();
    }
    QStringList air;
    TТеплоРасчетОграждения::РасчётВоздухопроницаемости(FLayers, &FRezData, &air);
    m_protocol += air;

    // One layer with an air permeability is enough for the air result. The vapour result needs a
    // layer with both a permeability and a thickness: 0.11 at 0 mm does not count.
    bool anyAir = false;
    m_vapourComputed = false;
    for (int i = 0; i < FLayers.Count(); ++i) {
        const TLayer& layer = *FLayers.Items(i);
        anyAir = anyAir || layer.Воздухопроницаемость >= 0.0001f;
        m_vapourComputed = m_vapourComputed || (layer.КоэфПаропрониц > 0.0001f && layer.Толщина > 0.0001);
    }
    m_airMissing = anyAir ? QString() : QStringLiteral("у слоёв не задано воздухопроницание");
    QStringList missing;
    // Written as "not greater than zero" so that a NaN is also reported as missing.
    if (!(FLayers.ВысотЗдания > 0))
        missing << QStringLiteral("не задана высота здания");
    if (!(FLayers.МаксСкорВетр > 0))
        missing << QStringLiteral("не задана скорость ветра за январь");
    if (!(FLayers.НорПопВоздПрон > 0))
        missing << QStringLiteral("не задана нормируемая воздухопроницаемость Gн");
    // An empty text means all three inputs are there; otherwise it holds the reasons that Labels
    // puts after "не рассчитано".
    m_requiredAirMissing = missing.join(QStringLiteral(", "));
    // A value that could not be worked out is not kept as a 0 that looks like one.
    if (!m_airMissing.isEmpty())
        FRezData.КолВоздуха = 0;
    if (!m_requiredAirMissing.isEmpty())
        FRezData.ТребСопрВоздПрон = 0;
    // These resets have to stay after the calculations, which write the same fields. The report
    // prints a zero in them as an empty cell.
    if (!m_vapourComputed)
        FRezData.РасчСопрПаропр = 0;
}

TSlConditions TSlFormLogic::LoadIshData()
{
    // The texts are read back at once because the values picked from the climate lists exist only
    // there so far. With no outside temperature set and -28 as the list's first entry, the
    // calculation would otherwise run with 0.
    const TSlConditions conditions = ЗаполнитьИсходныеДанные();
    СчитатьИсходныеДанные(conditions);
    Рассчитать();
    return conditions;
}

// ---- results -------------------------------------------------------------------------

TSlResultLabels TSlFormLogic::Labels() const
{
    const TLayrsResult& r = FRezData;
    // Each pattern takes a single number, so a label with two values cannot go through this
    // helper.
    const auto f = [](const char* aPattern, double aValue) { return Format(QString::fromUtf8(aPattern), {aValue}); };
    TSlResultLabels l;
    l.Rf = f("Rфакт., %4.2f (м2*°С)/Вт", r.ФактТермичСопрСтены);
    l.Fakt = f("Фактическое общее сопротивление теплопередачи всех слоёв ограждения с учетом коэф. однородности "
               "%4.2f (м2*°С)/Вт",
        r.ФактТермичСопрСтены);
    l.EnroRtr = f("а) Условия энергосбережения. Rтр = %4.2f (м2*°С)/Вт", r.ТермСопротТребЭнергоЭф);
    l.SanGigRtr = f("б) Условия комфортности и сангигиены. Rтр = %4.2f (м2*°С)/Вт", r.ТермСопротТребСанГиг);
    l.Rtr = f("Принять за расчётное Rтр, %4.2f (м2*°С)/Вт", r.ТермичСопротРасчётн());
    l.GSOP = f("ГСОП %4.0f (°С*сутки)", r.ГСОП);
    l.KoefN = f("Коэффициент n %4.2f", r.КоэфN);
    l.NormPerep = f("Нормируемый перепад tв-tв.пов dT = %4.1f °С", r.ПерепадТемперПоверхн);
    l.Tros = f("t точки росы %4.2f °С", r.ТемпТочкиРосы);
    l.tVP = f("t на внутр. поверх. ограждения %4.1f°С", r.ТемпНаВнутрПовОгр);
    l.TUgl = f("t на внутр. поверх. наружнего угла %4.1f °С", r.ТемпНаВнутрПоверхНарУгла);
    l.Q = f("Фактический тепловой поток q = %1f Вт/м2", r.ФактТеплПоток);
    // Where the input was missing, the label gives the reason instead of the 0 that Рассчитать
    // left in the record.
    l.SumRashVozd = AirResistanceComputed()
        ? f("Суммарное расчётное воздухопроницание Ru = %4.1f м2*ч*Па/кг", r.КолВоздуха)
        : QStringLiteral("Суммарное расчётное воздухопроницание Ru не рассчитано: ") + m_airMissing;
    l.TrebRashVozd = RequiredAirResistanceComputed()
        ? f("Требуемое воздухопроницание Ruтр = %4.1f м2*ч*Па/кг", r.ТребСопрВоздПрон)
        : QStringLiteral("Требуемое воздухопроницание Ruтр не рассчитано: ") + m_requiredAirMissing;
    l.RaschParop = m_vapourComputed
        ? f("Расчётное сопротивление паропроницанию Rni = %4.2f м2*ч*Па/мг", r.РасчСопрПаропр)
        : QStringLiteral(
            "Расчётное сопротивление паропроницанию Rni не рассчитано: у слоёв не задан коэффициент паропроницаемости");
    // The dew point is compared with the outer corner and not with the flat inner surface: a dew
    // point of 10.7 °C against 9.5 °C in the corner turns the label red.
    l.dewPointRed = r.ТемпТочкиРосы > r.ТемпНаВнутрПоверхНарУгла;
    return l;
}

// ---- the layer grid ------------------------------------------------------------------

std::vector<TSlGridRow> TSlFormLogic::GridRows() const
{
    // Row 0 is the inner surface, rows 1 to n are the layers and row n + 1 is the outer surface,
    // so three layers give rows 0 to 4. SetCell, MoveRow and ReplaceMaterial convert row numbers
    // by this layout.
    std::vector<TSlGridRow> rows;
    TSlGridRow inner;
    inner.kind = TSlGridRow::InnerSurface;
    // The surface's heat transfer coefficient stands in the λ column, the only one CanEdit opens
    // on a surface row. The name is mark-up, so the grid has to render it as such.
    inner.cells = {QStringLiteral("-"), num("0.##", FLayers.ТемперВнутр),
        QStringLiteral("<b>Коэф-т теплоотдачи у внутренней поверхности</b>"), QStringLiteral("-"),
        num("0.##", FLayers.АлфаВнутр()), QStringLiteral("-"), QStringLiteral("-"), QString()};
    rows.push_back(inner);
    for (int i = 0; i < FLayers.Count(); ++i) {
        const TLayer& layer = *FLayers.Items(i);
        TSlGridRow row;
        row.cells = {QString::number(i + 1), num("0.##", layer.ТемпНаПоверОтПомещ), layer.Наименование,
            num("0", layer.Толщина), num("0.####", layer.Теплопроводность), num("0.####", layer.КоэфПаропрониц),
            num("0.####", layer.Воздухопроницаемость), num("0.####", layer.КоэфТеплоусв)};
        // The note appears only for an earlier thickness above 1; smaller values count as none.
        if (layer.ПредыдушТолщина > 1)
            row.thicknessNote
                = Format(QStringLiteral("Ранее заданная толщина = %2f"), {static_cast<double>(layer.ПредыдушТолщина)});
        rows.push_back(row);
    }
    TSlGridRow outer;
    outer.kind = TSlGridRow::OuterSurface;
    outer.cells = {QStringLiteral("-"), num("0.##", FLayers.ТемпНаПоверНаруж()),
        QStringLiteral("<b>Коэф-т теплоотдачи у наружней поверхности</b>"), QStringLiteral("-"),
        num("0.##", FLayers.АлфаНар()), QString(), QString(), QString()};
    rows.push_back(outer);
    return rows;
}

bool TSlFormLogic::CanEdit(const std::vector<TSlGridRow>& aRows, int aRow, int aColumn)
{
    // The rows passed in are those the grid shows, and their kind is read below, so the bounds
    // have to be checked first.
    if (aRow < 0 || aRow >= static_cast<int>(aRows.size()) || aColumn < 0 || aColumn > colAbsorption)
        return false;
    if (aRows[static_cast<std::size_t>(aRow)].kind != TSlGridRow::Layer)
        return aColumn == colLambda;
    // The number and the temperature stand before the name column and are worked out, so they
    // cannot be typed.
    return aColumn >= colName;
}

QString TSlFormLogic::SetCell(int aRow, int aColumn, const QString& aText)
{
    // Returns a refusal for the user, or an empty text when the value was stored or the cell takes
    // none. The results are not recalculated here.
    const bool inner = aRow == 0;
    if (inner || aRow == FLayers.Count() + 1) {
        if (aColumn != colLambda)
            return {};
        // The refusal is settled before the setter runs, so a negative number leaves the old
        // coefficient. Text that is no number passes and takes 8.7 or 23.
        if (QString refused = refusedBelowZero(inner ? QStringLiteral("Коэффициент теплоотдачи внутренней поверхности")
                                                     : QStringLiteral("Коэффициент теплоотдачи наружной поверхности"),
                aText, inner ? "8,7" : "23");
            !refused.isEmpty())
            return refused;
        if (inner)
            FLayers.SetАлфаВнутр(numberOr(aText, 8.7));
        else
            FLayers.SetАлфаНар(numberOr(aText, 23));
        return {};
    }
    TLayer* layer = FLayers.Items(aRow - 1);
    if (!layer)
        return {};
    QString refused;
    // This switch only judges the text and the one below only stores it, so a refused value leaves
    // the layer untouched.
    switch (aColumn) {
    case colThickness: refused = refusedBelowZero(layerWhat("Толщина", *layer, ", мм"), aText, "120"); break;
    case colLambda: refused = refusedBelowZero(layerWhat("Теплопроводность", *layer, ""), aText, "0,81"); break;
    case colVapour: refused = refusedBelowZero(layerWhat("Паропроницаемость", *layer, ""), aText, "0,11"); break;
    case colAbsorption:
        refused = refusedBelowZero(layerWhat("Коэффициент теплоусвоения", *layer, ""), aText, "9,2");
        break;
    default: break;
    }
    if (!refused.isEmpty())
        return refused;
    switch (aColumn) {
    case colName: layer->Наименование = aText; break;
    // Thickness is kept in whole millimetres, as the grid shows it with the pattern "0": "119,6"
    // becomes 120. The floor's SetCell keeps the fraction.
    case colThickness: layer->Толщина = wholeOr(aText, 55); break;
    case colLambda: layer->Теплопроводность = static_cast<float>(numberOr(aText, 0.01)); break;
    case colVapour: layer->КоэфПаропрониц = static_cast<float>(numberOr(aText, 0.1)); break;
    case colAir: layer->Воздухопроницаемость = static_cast<float>(numberOr(aText, 0.1)); break;
    case colAbsorption: layer->КоэфТеплоусв = numberOr(aText, 0.1); break;
    default: break;
    }
    return {};
}

bool TSlFormLogic::MoveRow(int aFrom, int aTo)
{
    // Grid rows start with the inner surface, hence the minus one: moving row 1 to row 3 moves
    // layer 0 to place 2.
    return FLayers.Move(aFrom - 1, aTo - 1);
}

void TSlFormLogic::ReplaceMaterial(int aRow, const std::optional<TSelectMaterial>& aMaterial)
{
    // Only the material's name and properties are replaced; the layer keeps its thickness. A
    // selection without a material changes nothing.
    TLayer* layer = FLayers.Items(aRow - 1);
    if (!layer || !aMaterial)
        return;
    layer->Наименование = aMaterial->Name;
    layer->Теплопроводность = static_cast<float>(aMaterial->Lamda);
    layer->КоэфПаропрониц = static_cast<float>(aMaterial->Paropronic);
    layer->Воздухопроницаемость = static_cast<float>(aMaterial->Vozduhopronic);
    layer->КоэфТеплоусв = aMaterial->Teplous;
}

double TSlFormLogic::Изоляция(const TSlConditions& aConditions)
{
    // The search for the insulation thickness works on FLayers, so the window's conditions are
    // stored and calculated first.
    СчитатьИсходныеДанные(aConditions);
    Рассчитать();
    QStringList protocol;
    const double thickness = TТеплоРасчетОграждения::ПосчитатьТолщУтеплителя(FLayers, protocol);
    // A thickness was found: the conditions are stored once more and everything is recalculated,
    // so that FRezData belongs to the composition after the search.
    if (thickness > 0.01) {
        СчитатьИсходныеДанные(aConditions);
        Рассчитать();
    }
    // The search writes to a list of its own because Рассчитать clears m_protocol. Its lines go in
    // front of those of the last calculation.
    m_protocol = protocol + m_protocol;
    return thickness > 0.01 ? thickness : 0;
}

// ---- the air gap ---------------------------------------------------------------------

int TSlFormLogic::AirGapThickness(int aThickness)
{
    // Gaps thinner than 5 mm, zero and below included, are worked out as 10 mm: 3 gives 10, while
    // 5 stays 5.
    return aThickness < 5 ? 10 : aThickness;
}

double TSlFormLogic::AirGapResistance(int aThickness, bool aHorizontal, bool aPositive, bool aUpward)
{
    // Converts millimetres to metres, 50 to 0.05. The divisor is a double, since whole-number
    // division would give 0 for gaps under a metre.
    return TТеплоРасчетОграждения::ПостчитатьRoВоздушПрослойки(
        AirGapThickness(aThickness) / 1000.0, aHorizontal, aPositive, aUpward);
}

QString TSlFormLogic::AirGapText(double aResistance)
{
    return num("0.##", aResistance);
}

bool TSlFormLogic::InsertAirGap(int aThickness, const QString& aResistanceText)
{
    // A thickness of zero or less adds no layer, and the false result tells the caller so. A
    // resistance text that is no number counts as 0.1.
    if (aThickness <= 0)
        return false;
    FLayers.Add(QStringLiteral("(R) Воздушная прослойка"), static_cast<float>(numberOr(aResistanceText, 0.1)),
        static_cast<float>(aThickness));
    return true;
}

// ---- the floor -----------------------------------------------------------------------

double FloorHeatAbsorption(TLayersB& aLayers)
{
    // Works out the absorption index of the floor's surface, layer 0 being the top one. It first
    // finds the layer where the inertia summed from the top reaches 0.5, then goes back up from
    // there, each layer correcting the index of what lies beneath it.
    const int n = aLayers.Count();
    // a: the number (from 1) of the layer in which the summed inertia reaches 0.5.
    int a = 1;
    // With inertias of 0.2 and 0.4 the sum is 0.2, then 0.6, and a ends at 2. If the sum never
    // reaches 0.5, a ends at n + 1, one past the last layer.
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += aLayers.Items(i)->Din();
        if (sum < 0.5)
            ++a;
        else
            break;
    }
    // Thickness is in millimetres, hence the 1000: 40 mm at 0.76 gives about 0.053. A conductivity
    // near zero counts as no resistance, which avoids dividing by it.
    const auto resistance = [](const TLayer& aLayer) {
        return aLayer.Теплопроводность > 0.001 ? aLayer.Толщина / aLayer.Теплопроводность / 1000 : 0.0;
    };
    // An empty floor arrives here too, because the loop never ran, and gives 0.
    if (a == 1) {
        // The surface layer alone is thick enough: its own index, 2·s.
        return n > 0 ? 2 * aLayers.Items(0)->КоэфТеплоусв : 0;
    }
    // The absorption of the layer that reached the limit, or 1 when a points past the last layer.
    const double b = a <= n ? aLayers.Items(a - 1)->КоэфТеплоусв : 1;
    // Here a is at least 2, so at least one layer was counted and the index a - 2 exists.
    const TLayer& above = *aLayers.Items(a - 2);
    const double r1 = resistance(above);
    const double s1 = above.КоэфТеплоусв;
    // For r1 = 0.05, s1 = 9.6 and b = 16 this is (9.216 + 16) / (0.5 + 0.8), about 19.4.
    double y = (2 * r1 * s1 * s1 + b) / (0.5 + r1 * b);
    // Runs from the next layer up to the surface, and the order matters because each step needs
    // the y of the layer below. With r = 0.02, s = 5 and y = 19.4 the new y is 21.4 / 1.388, about
    // 15.4. For a = 2 there is nothing left to do.
    for (int i = a - 3; i >= 0; --i) {
        const TLayer& layer = *aLayers.Items(i);
        const double r = resistance(layer);
        const double s = layer.КоэфТеплоусв;
        y = (4 * r * s * s + y) / (1 + r * y);
    }
    return y;
}

QStringList TfrmPolLogic::GridHeaders()
{
    return {QStringLiteral("№"), QStringLiteral("Наименование слоя"), QStringLiteral("Толщина, мм"),
        QStringLiteral("Вт/(Mx°C), коэф. теплопроводности"), QStringLiteral("Коэф. теплоусвоения Вт/(м2 ∙ °С)")};
}

std::vector<QStringList> TfrmPolLogic::GridRows() const
{
    // The floor has no surface rows, so a row number is the layer's index and the first row is
    // layer 0.
    std::vector<QStringList> rows;
    for (int i = 0; i < FSloi.Count(); ++i) {
        const TLayer& layer = *FSloi.Items(i);
        rows.push_back({QString::number(i + 1), layer.Наименование, num("0.##", layer.Толщина),
            num("0.####", layer.Теплопроводность), num("0.####", layer.КоэфТеплоусв)});
    }
    return rows;
}

bool TfrmPolLogic::CanEdit(int aRow)
{
    // Every column is let through; SetCell stores nothing for one it does not know, such as the
    // row number.
    return aRow >= 0;
}

QString TfrmPolLogic::SetCell(int aRow, int aColumn, const QString& aText)
{
    // The row is used without the minus one of TSlFormLogic::SetCell, because no surface row comes
    // before the layers.
    TLayer* layer = FSloi.Items(aRow);
    if (!layer)
        return {};
    QString refused;
    switch (aColumn) {
    case colThickness: refused = refusedBelowZero(layerWhat("Толщина", *layer, ", мм"), aText, "40"); break;
    case colLambda: refused = refusedBelowZero(layerWhat("Теплопроводность", *layer, ""), aText, "0,76"); break;
    case colAbsorption:
        refused = refusedBelowZero(layerWhat("Коэффициент теплоусвоения", *layer, ""), aText, "9,6");
        break;
    default: break;
    }
    if (!refused.isEmpty())
        return refused;
    switch (aColumn) {
    case colName: layer->Наименование = aText; break;
    // Fractions of a millimetre are kept, which matters for thin coverings: "2,5" stays 2.5.
    case colThickness: layer->Толщина = numberOr(aText, 55); break;
    case colLambda: layer->Теплопроводность = static_cast<float>(numberOr(aText, 0.01)); break;
    case colAbsorption: layer->КоэфТеплоусв = numberOr(aText, 0.1); break;
    default: break;
    }
    return {};
}

double TfrmPolLogic::РасчётY()
{
    // Without layers there is no floor to judge: no result, no verdict.
    m_calculated = FSloi.Count() > 0;
    // Without layers m_calculated is false, and the texts below go by that flag, so the 0 stored
    // here is not shown as a result.
    m_y = m_calculated ? FloorHeatAbsorption(FSloi) : 0;
    return m_y;
}

QString TfrmPolLogic::NormativeText() const
{
    return QStringLiteral("Нормируемое значение теплоусвоения поверхности полов :<b><font color=\"clred\">")
        + num("0.##", Normative) + QStringLiteral("</b></font>") + QStringLiteral("Вт/(м2 ∙ °С)");
}

QString TfrmPolLogic::CalculatedText() const
{
    // Tells apart two reasons for having no number: a floor without layers, and one that has
    // layers but has not been calculated.
    if (!m_calculated)
        return FSloi.Count() == 0
            ? QStringLiteral("Расчётное значение теплоусвоения поверхности полов : нет слоёв — добавьте слои пола")
            : QStringLiteral("Расчётное значение теплоусвоения поверхности полов : нажмите «Расчёт»");
    return QStringLiteral("Расчётное значение теплоусвоения поверхности полов : <b><font color=\"clred\">")
        + num("0.##", m_y) + QStringLiteral("</b></font>") + QStringLiteral("Вт/(м2 ∙ °С)");
}

QString TfrmPolLogic::VerdictText() const
{
    // Checked before Satisfies, so that a floor without a calculated value gets no verdict at all.
    if (!m_calculated)
        return {};
    if (Satisfies())
        return QStringLiteral(
            "Вывод : данная конструкция пола <b><font color=\"clgreen\">удовлетворяет требованиям</b></font>");
    return QStringLiteral(
        "Вывод :  данная конструкция пола <b><font color=\"clred\">не удовлетворяет требованиям</b></font>");
}
