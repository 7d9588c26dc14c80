/*
 * Turns one building result into the values that the report templates print. The floor, room and
 * enclosure sets are nested cursors: each holds only a record number and asks its parent for the
 * current item, so a step in an outer set changes what the inner ones read without resetting their
 * record numbers. A reader must therefore call First on an inner set after each step of the outer
 * one. Value looks a field up by name and returns no value at the end of a set or for an unknown
 * name. TRezReportData ties the sets to one lifetime, and PrepareResultsReport joins them with a
 * numbered template.
 */
#include "shell/results_reports.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>
#include <limits>

#include "calc/sum_rez.h"
#include "model/paths.h"
#include "platform/folders.h"
#include "platform/report/report_document.h"
#include "platform/settings_keys.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "shell/results_logic.h"

using zorvan::FormatFloat;
using zorvan::RoundDisplay;
using zorvan::SameText;

namespace {

// Gives text, not a number: up to two decimals with no trailing zeros, so 2.5 keeps one decimal, 3
// keeps none and 0.126 is cut to two.
QVariant F2(double aValue)
{
    return FormatFloat(QStringLiteral("0.##"), aValue);
}

// The unit is joined here, so a template that prints such a field must not add its own.
QVariant Degrees(const QString& aText)
{
    return aText + QStringLiteral("°С");
}

// The declared spelling of a name in a list compared without regard to case.
QString Declared(const QStringList& aFields, const QString& aField)
{
    // The Value methods replace the template's spelling with the declared one first, so their
    // chains of comparisons can stay exact: "sumf" becomes "SumF" and then matches.
    for (const QString& field : aFields)
        if (SameText(field, aField))
            return field;
    // An undeclared name becomes an empty one, which equals none of the names compared later, so
    // the caller ends with no value.
    return QString();
}

// The text after the last separator ("\" or "/").
QString FileNamePart(const QString& aPath)
{
    // The later of the two separators counts, so mixed paths work: in "a/b\c.x" the positions are
    // 1 and 3, and the text from 4 on is "c.x". With no separator both searches give -1, and the
    // text from 0 on is the whole path.
    const qsizetype slash = std::max(aPath.lastIndexOf(QLatin1Char('/')), aPath.lastIndexOf(QLatin1Char('\\')));
    return aPath.mid(slash + 1);
}

// The text up to and including the last separator; empty without one.
QString FolderPart(const QString& aPath)
{
    // With no separator the position is -1, so zero characters are taken. Otherwise the separator
    // itself stays: "a/b\c.x" gives "a/b\".
    const qsizetype slash = std::max(aPath.lastIndexOf(QLatin1Char('/')), aPath.lastIndexOf(QLatin1Char('\\')));
    return aPath.left(slash + 1);
}

// The losses, gains and load of a floor or of the whole building, each rounded once
// the way the results window shows it, so that paper and screen give one figure.
// Names without the prefix aPrefix are not totals.
std::optional<QVariant> Totals(IОбшиеРезультатыПотерьТепла& aRez, const QString& aField, const QString& aPrefix)
{
    // The floors pass an empty prefix, which every name starts with, so the name is compared
    // whole. "AppInfo" passes "Itog", so "ItogParB" is cut to "ParB" and reads the same getter for
    // the building.
    if (!aField.startsWith(aPrefix))
        return std::nullopt;
    const QString name = aField.mid(aPrefix.size());
    if (name == QLatin1String("TeploPotZad"))
        return RoundDisplay(aRez.GetТеплопотериЗаданные(), 0);
    if (name == QLatin1String("PoteriAdditional"))
        return RoundDisplay(aRez.GetДопПотери(), 0);
    if (name == QLatin1String("ParB"))
        return RoundDisplay(aRez.GetРасчПотери(), 0);
    if (name == QLatin1String("Telopost"))
        return aRez.GetТеплопоступления();
    if (name == QLatin1String("RasRas"))
        return aRez.GetНагрузкаСО();
    return std::nullopt;
}

// The floor set both declares these names and uses the list to decide what goes to Totals. A total
// added to Totals has to be added here too, or the floors never reach its branch; for the building
// it also needs its "Itog" name among the fields of "AppInfo".
const QStringList kTotals = {QStringLiteral("TeploPotZad"), QStringLiteral("PoteriAdditional"), QStringLiteral("ParB"),
    QStringLiteral("Telopost"), QStringLiteral("RasRas")};

} // namespace

// ---- UDSFloor ----------------------------------------------------------------------

TRezFloorDataSet::TRezFloorDataSet(std::shared_ptr<IОбшиеРезультатыЗдание> aResult)
    : FResult(std::move(aResult))
{
}

QStringList TRezFloorDataSet::Fields() const
{
    return QStringList {QStringLiteral("Num"), QStringLiteral("Otmetka"), QStringLiteral("SumF"),
               QStringLiteral("SumPotInf"), QStringLiteral("SumPotTrans"), QStringLiteral("Rem"),
               QStringLiteral("Itog")}
    + kTotals;
}

// Stops at the end, so extra calls do not push the record number past the number of floors.
void TRezFloorDataSet::Next()
{
    if (!Eof())
        ++FRecNo;
}

// A missing result counts as an empty building; the test comes first because Count is asked of the
// result itself.
bool TRezFloorDataSet::Eof() const
{
    return !FResult || FRecNo >= FResult->Count();
}

// The nested sets reach their data through this method, so a null here puts the rooms, and through
// them the enclosures, at their end as well.
std::shared_ptr<IОбшиеРезультатыЭтаж> TRezFloorDataSet::Current() const
{
    return Eof() ? nullptr : FResult->Items(FRecNo);
}

// Reads the floor under the cursor. Areas and the two parts of the losses go out as text of up to
// two decimals, while the totals go through Totals, which the building's figures share.
std::optional<QVariant> TRezFloorDataSet::Value(const QString& aField) const
{
    const std::shared_ptr<IОбшиеРезультатыЭтаж> floor = Current();
    if (!floor)
        return std::nullopt;
    const QString field = Declared(Fields(), aField);
    if (field == QLatin1String("Num"))
        return floor->GetНомер();
    if (field == QLatin1String("Otmetka"))
        return F2(floor->GetОтметка());
    if (field == QLatin1String("SumF"))
        return F2(floor->GetСуммаПлощадейОграждений());
    if (field == QLatin1String("SumPotInf"))
        return F2(floor->GetИнфильтрация());
    if (field == QLatin1String("SumPotTrans"))
        return F2(floor->GetПотериБезИнфильтрации());
    if (field == QLatin1String("Rem"))
        return УбратьHTMLТеги(floor->GetКоментарииРасчёта());
    // The list is checked first, so only the five declared totals reach Totals, with no prefix to
    // cut off.
    if (kTotals.contains(field))
        return Totals(*floor, field, QString());
    return std::nullopt; // "Itog" is declared for the templates but has no value
}

// ---- UDSRoom -----------------------------------------------------------------------

QStringList TRezRoomDataSet::Fields() const
{
    return {QStringLiteral("Nomer"), QStringLiteral("Pomesh"), QStringLiteral("Temp"), QStringLiteral("Tip"),
        QStringLiteral("TipName"), QStringLiteral("PoteriAdditional"), QStringLiteral("ParB"),
        QStringLiteral("Telopost"), QStringLiteral("RasRas"), QStringLiteral("SumF"), QStringLiteral("SumPotInf"),
        QStringLiteral("SumPotVent"), QStringLiteral("SumPotTrans"), QStringLiteral("TeploPotZad"),
        QStringLiteral("Rem")};
}

// Eof is asked against the current floor, so the limit is that floor's number of rooms.
void TRezRoomDataSet::Next()
{
    if (!Eof())
        ++FRecNo;
}

// The record number outlives a change of floor. After a floor of 5 rooms it stands at 5; if the
// next floor has 3 rooms, the set is still at its end until First puts it back to 0.
bool TRezRoomDataSet::Eof() const
{
    const std::shared_ptr<IОбшиеРезультатыЭтаж> floor = FFloors.Current();
    return !floor || FRecNo >= floor->Count();
}

// The floor is fetched once, so the range test and the item taken come from the same object. The
// test must precede Items, as a record number left from a longer floor can be out of range here.
std::shared_ptr<IОбшиеРезультатыПом> TRezRoomDataSet::Current() const
{
    const std::shared_ptr<IОбшиеРезультатыЭтаж> floor = FFloors.Current();
    return !floor || FRecNo >= floor->Count() ? nullptr : floor->Items(FRecNo);
}

std::optional<QVariant> TRezRoomDataSet::Value(const QString& aField) const
{
    const std::shared_ptr<IОбшиеРезультатыПом> room = Current();
    if (!room)
        return std::nullopt;
    const QString field = Declared(Fields(), aField);
    if (field == QLatin1String("Nomer"))
        return room->GetНомер();
    if (field == QLatin1String("Pomesh"))
        return УбратьHTMLТеги(room->GetНаименование());
    if (field == QLatin1String("Temp"))
        return room->GetТемператураВнутр();
    // Two field names for one value: both print the name of the room's type.
    if (field == QLatin1String("Tip") || field == QLatin1String("TipName"))
        return room->GetНазваниеТипа();
    // The additional and calculated losses are rounded to whole numbers, as Totals does for floors
    // and the building; the area and the separate parts of the losses below keep two decimals.
    if (field == QLatin1String("PoteriAdditional"))
        return RoundDisplay(room->GetДопПотери(), 0);
    if (field == QLatin1String("ParB"))
        return RoundDisplay(room->GetРасчПотери(), 0);
    if (field == QLatin1String("Telopost"))
        return room->GetТеплопоступления();
    if (field == QLatin1String("RasRas"))
        return room->GetНагрузкаСО();
    if (field == QLatin1String("SumF"))
        return RoundDisplay(room->GetСуммаПлощадей(), 2);
    if (field == QLatin1String("SumPotInf"))
        return RoundDisplay(room->GetИнфильтрация(), 2);
    if (field == QLatin1String("SumPotVent"))
        return RoundDisplay(room->GetПотериНаВентиляцию(), 2);
    if (field == QLatin1String("SumPotTrans"))
        return RoundDisplay(room->GetПотериБезИнфильтрации(), 2);
    if (field == QLatin1String("TeploPotZad"))
        return RoundDisplay(room->GetТеплопотериЗаданные(), 2);
    if (field == QLatin1String("Rem"))
        return УбратьHTMLТеги(room->GetКоментарииРасчёта());
    return std::nullopt;
}

// ---- UDSOgr ------------------------------------------------------------------------

QStringList TRezOgrDataSet::Fields() const
{
    return {QStringLiteral("NameA"), QStringLiteral("RazAA"), QStringLiteral("RazAB"), QStringLiteral("RasAPl"),
        QStringLiteral("RasAOr"), QStringLiteral("RasAPopr"), QStringLiteral("RasAVis"), QStringLiteral("RasARo"),
        QStringLiteral("RasARu"), QStringLiteral("RasANadOr"), QStringLiteral("RasAInfB"), QStringLiteral("RasAVis4"),
        QStringLiteral("RasApotB"), QStringLiteral("RasAInfA"), QStringLiteral("RasApotA")};
}

void TRezOgrDataSet::Next()
{
    if (!Eof())
        ++FRecNo;
}

// The question climbs the whole chain: the room set asks the floor set for its floor, then picks
// its room, whose number of items is the limit. A null at either level ends this set.
bool TRezOgrDataSet::Eof() const
{
    const std::shared_ptr<IОбшиеРезультатыПом> room = FRooms.Current();
    return !room || FRecNo >= room->Count();
}

// As with the rooms, the range is tested before the item is taken, because the record number may
// come from a room with more enclosures.
std::shared_ptr<IРезТрансмПотерьОгражд> TRezOgrDataSet::Current() const
{
    const std::shared_ptr<IОбшиеРезультатыПом> room = FRooms.Current();
    return !room || FRecNo >= room->Count() ? nullptr : room->Items(FRecNo);
}

// Each field is one getter of the enclosure under the cursor. Sizes and corrections are cut to two
// decimals, while Ro and the losses have formats of their own.
std::optional<QVariant> TRezOgrDataSet::Value(const QString& aField) const
{
    const std::shared_ptr<IРезТрансмПотерьОгражд> rez = Current();
    if (!rez)
        return std::nullopt;
    const QString field = Declared(Fields(), aField);
    if (field == QLatin1String("NameA"))
        return rez->GetНаименование();
    if (field == QLatin1String("RazAA"))
        return F2(rez->GetРазмерА());
    if (field == QLatin1String("RazAB"))
        return F2(rez->GetРазмерБ());
    if (field == QLatin1String("RasAPl"))
        return F2(rez->GetРасчПлощадь());
    if (field == QLatin1String("RasAOr"))
        return rez->GetОриентация();
    if (field == QLatin1String("RasAPopr"))
        return F2(rez->GetПоправка());
    if (field == QLatin1String("RasAVis"))
        return F2(rez->GetРсчётнаяВысота());
    // Ro with the digits the losses are worked out from, so a checker reproduces the
    // line's losses to 0,1 W from what is printed (4,2735, not 4,27).
    if (field == QLatin1String("RasARo"))
        return FormatFloat(QStringLiteral("0.####"), rez->GetRo());
    if (field == QLatin1String("RasARu"))
        return F2(rez->GetRu());
    if (field == QLatin1String("RasANadOr"))
        return F2(rez->GetНадбавки());
    if (field == QLatin1String("RasAInfB"))
        return F2(rez->GetИнфильтрация());
    if (field == QLatin1String("RasAVis4"))
        return F2(rez->GetНадбавка4м());
    // One decimal is the precision to which the printed Ro lets the losses be worked out again; a
    // change to one format should be weighed against the other.
    if (field == QLatin1String("RasApotB"))
        return FormatFloat(QStringLiteral("0.#"), rez->GetПотериБезИнфильтрации());
    return std::nullopt; // "RasAInfA" and "RasApotA" are declared without a value
}

// ---- AppInfo -----------------------------------------------------------------------

TRezProgramFile CurrentProgramFile()
{
    // The version set on the Qt application wins; the built-in one fills in when none was set, so
    // "EXEVer" does not depend on the start-up code setting it.
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = TAppVer::Ver();
    return {QCoreApplication::applicationFilePath(), version};
}

TRezAppInfoDataSet::TRezAppInfoDataSet(std::shared_ptr<IОбшиеРезультатыЗдание> aResult, TRezProgramFile aProgram)
    : FResult(std::move(aResult))
    , FProgram(std::move(aProgram))
{
}

// Unlike the other three sets, this one has no Declared step, so each name here must match its
// comparison in Value letter for letter.
QStringList TRezAppInfoDataSet::Fields() const
{
    return {QStringLiteral("Logo"), QStringLiteral("CompanyName"), QStringLiteral("EXEDate"), QStringLiteral("EXEVer"),
        QStringLiteral("ZorvanShifr"), QStringLiteral("ZorvanPath"), QStringLiteral("klmGorValue"),
        QStringLiteral("klmSkorvetra"), QStringLiteral("klmOtopper"), QStringLiteral("klmTempOtpPer"),
        QStringLiteral("klmTempB"), QStringLiteral("klmTempLet"), QStringLiteral("klmOtnvlazim"),
        QStringLiteral("klmOtnvlalet"), QStringLiteral("klmRem"), QStringLiteral("OtnoshPolaPoter"),
        QStringLiteral("VentNote"), QStringLiteral("ItogTeploPotZad"), QStringLiteral("ItogPoteriAdditional"),
        QStringLiteral("ItogParB"), QStringLiteral("ItogTelopost"), QStringLiteral("ItogRasRas")};
}

// Sets the number rather than adding to it: the set has a single row, and any number of calls
// leaves it just past that row until First returns to it.
void TRezAppInfoDataSet::Next()
{
    FRecNo = 1;
}

// The order of the branches matters. The program's fields come first and work without a building
// result, the project's fields need the result, and the climate fields at the end need its climate
// as well. A new field belongs below the check that guards the object it reads.
std::optional<QVariant> TRezAppInfoDataSet::Value(const QString& aField) const
{
    if (Eof())
        return std::nullopt;
    if (aField == QLatin1String("Logo"))
        return ПрочитатьСтрокуИзРеестра(kKelmarKey, QStringLiteral("FileLogo"));
    if (aField == QLatin1String("CompanyName")) {
        // No company set: the line stays empty rather than printing the reader's
        // placeholder under the user's reports.
        const QString company = ПрочитатьСтрокуИзРеестра(kKelmarKey, QStringLiteral("Company"));
        return company == QStringLiteral("нет данных") ? QString() : company;
    }
    if (aField == QLatin1String("EXEDate")) {
        const QFileInfo info(FProgram.path);
        // Not every file system records a creation time, in which case Qt gives an invalid date
        // and the time of the last change stands in. A file that does not exist has neither, so
        // the field has no value.
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.lastModified();
        if (!created.isValid())
            return std::nullopt;
        return QStringLiteral(" от ") + created.date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    if (aField == QLatin1String("EXEVer"))
        return QFileInfo(FProgram.path).fileName() + QStringLiteral(" ") + FProgram.version;
    if (!FResult)
        return std::nullopt;
    if (aField == QLatin1String("ZorvanShifr")) {
        // Without an address the name stands alone, not followed by empty parentheses.
        const QString address = zorvan::TrimText(FResult->GetАдресЗастройки());
        // A project "d/house.x" with the address "A" prints "house.x (A)"; with a blank address it
        // prints "house.x".
        const QString name = FileNamePart(FResult->GetФайлПроекта());
        return address.isEmpty() ? name : zorvan::Format(QStringLiteral("%s (%s)"), {name, address});
    }
    // Whatever follows the last separator is dropped, so a folder that ends in a separator comes
    // back whole.
    if (aField == QLatin1String("ZorvanPath"))
        return FolderPart(FResult->GetFolderPoject());
    // For a name that does not begin with "Itog" this gives nothing and the search goes on below.
    if (const std::optional<QVariant> total = Totals(*FResult, aField, QStringLiteral("Itog")))
        return total;
    if (aField == QLatin1String("OtnoshPolaPoter")) {
        const QString perArea = TfrmRezLogic::LoadPerFloorArea(*FResult);
        if (perArea.isEmpty())
            return std::nullopt;
        return perArea;
    }
    // The first message that yields a note is printed and later ones are not looked at; with no
    // message sink or no such message the field has no value.
    if (aField == QLatin1String("VentNote")) {
        // The run's one word on ventilation air left out, as the window lists it (without
        // the time the list puts before it).
        if (const std::shared_ptr<IZorvanShowMessage> sink = FResult->GetZorvanShowMessage())
            for (const TZorvanMessageLine& line : sink->ListMessages())
                if (QString note = ВентиляцияНеУчтенаВПроектеИзСтроки(line.text); !note.isEmpty())
                    return note;
        return std::nullopt;
    }

    const std::shared_ptr<IКлиматология> climate = FResult->GetКлиматология();
    if (!climate)
        return std::nullopt;
    // The same index picks the length and the mean temperature of the heating period, so the two
    // printed figures describe one period.
    const TKlTempProdolOtopPerIndex period = FResult->GetТемператураОтопительПериодаIndx();
    if (aField == QLatin1String("klmGorValue"))
        return climate->GetНаселенныйПункт();
    if (aField == QLatin1String("klmSkorvetra"))
        return F2(zorvan::ShortestAsDouble(climate->GetМаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь()));
    if (aField == QLatin1String("klmOtopper"))
        return climate->GetПродолжительностьПериода(period);
    if (aField == QLatin1String("klmTempOtpPer"))
        return Degrees(FormatFloat(QStringLiteral("0.##"), climate->GetТемператураОтопитПериода(period)));
    // The header names the outside temperature the lines were calculated with: the
    // transmission losses always take the five-day period of probability 0.92, whatever
    // the project chose for the infiltration.
    if (aField == QLatin1String("klmTempB"))
        return Degrees(QString::number(climate->GetТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092()));
    if (aField == QLatin1String("klmTempLet"))
        return Degrees(FormatFloat(
            QStringLiteral("0.##"), zorvan::ShortestAsDouble(climate->GetЛетоТемператураВоздухаОбеспеченностью099())));
    if (aField == QLatin1String("klmOtnvlazim"))
        return climate->GetСредняяМесячнаяОтносительнаяВлажностьВоздухаВ15ЧасовНаиболееХолодногоМесяца();
    if (aField == QLatin1String("klmOtnvlalet"))
        return climate->GetСредняяМесячнаяОтносительнаяВлажностьВоздухаВ15чНаиболееТеплогоМесяца();
    if (aField == QLatin1String("klmRem"))
        return climate->GetКоментарии();
    return std::nullopt;
}

// ---- Together ----------------------------------------------------------------------

TRezReportData::TRezReportData(std::shared_ptr<IОбшиеРезультатыЗдание> aResult, TRezProgramFile aProgram)
    : m_floors(aResult)
    , m_rooms(m_floors)
    , m_enclosures(m_rooms)
    , m_appInfo(std::move(aResult), std::move(aProgram))
{
}

// Use this instead of the constructor. Only here is m_self filled, and without it the accessors
// below would return pointers that own nothing and dangle once the object is gone.
std::shared_ptr<TRezReportData> TRezReportData::Make(
    std::shared_ptr<IОбшиеРезультатыЗдание> aResult, TRezProgramFile aProgram)
{
    auto data = std::make_shared<TRezReportData>(std::move(aResult), std::move(aProgram));
    // A weak pointer, since a shared one to itself would keep the object alive for good.
    data->m_self = data;
    return data;
}

// The returned pointer leads to the member but counts as an owner of the whole object. Holding any
// one set therefore keeps its parents alive too, which the nested sets refer to by plain
// reference. The other three accessors work the same way.
std::shared_ptr<TRezFloorDataSet> TRezReportData::Floors()
{
    return {m_self.lock(), &m_floors};
}

std::shared_ptr<TRezRoomDataSet> TRezReportData::Rooms()
{
    return {m_self.lock(), &m_rooms};
}

std::shared_ptr<TRezOgrDataSet> TRezReportData::Enclosures()
{
    return {m_self.lock(), &m_enclosures};
}

std::shared_ptr<TRezAppInfoDataSet> TRezReportData::AppInfo()
{
    return {m_self.lock(), &m_appInfo};
}

zorvan::ReportSource TRezReportData::Source()
{
    zorvan::ReportSource source;
    // Case can be ignored for these three because their Value methods map the name through
    // Declared; "AppInfo" compares directly and so is registered as exact.
    source.AddDataSet(Floors(), zorvan::ReportNameCase::IgnoreCase);
    source.AddDataSet(Rooms(), zorvan::ReportNameCase::IgnoreCase);
    source.AddDataSet(Enclosures(), zorvan::ReportNameCase::IgnoreCase);
    source.AddDataSet(AppInfo(), zorvan::ReportNameCase::Exact);
    return source;
}

zorvan::PreparedReport PrepareResultsReport(
    const TfrmRezLogic& aLogic, int aNumber, const zorvan::ReportProgress& aProgress)
{
    // Asked first, so a number outside 0 to 3 raises before any data set is made.
    const TRezReport report = TfrmRezLogic::Report(aNumber);
    // The pointer from Make lasts only for this statement. From then on the data lives through the
    // shares held by the source, so the source must outlive the rendering below.
    zorvan::ReportSource source = TRezReportData::Make(aLogic.Result())->Source();

    return zorvan::PrepareReport(zorvan::MakeReportRequest(report.templateName, aLogic.ReportFileName(aNumber),
                                     TPathForZorvan().BaseFolders(), TAppVer::ReportAuthor()),
        source, aProgress);
}
