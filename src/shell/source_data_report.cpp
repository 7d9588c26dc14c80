/*
 * Feeds the source-data report from the project through four linked cursors: floors, rooms,
 * enclosures and openings. Each child works out its records from its parent's current one whenever
 * it is asked, and does not notice when the parent moves, so First() must be called on the child
 * after each step of the parent. The building and climate table is different: it is filled once,
 * as text, when the source is filled. PrepareSourceDataReport ties the steps together: it builds
 * the sets, fills a source with them and renders the template.
 */
#include "shell/source_data_report.h"

#include <QDate>
#include <QFileInfo>

#include "climate/climate_record.h"
#include "model/elements.h"
#include "model/paths.h"
#include "model/project.h"
#include "model/room_air.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"
#include "shell/pages/general_data_page.h"
#include "shell/results_reports.h"

namespace {

QString twoDecimals(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.00"), aValue);
}

// An enclosure's coefficient as the calculation takes it: 0 stands for n = 1, a value
// outside 0..1 is the temperature of the space behind the enclosure.
QString koefText(double aValue)
{
    // The limits themselves count as coefficients: 1 is printed as n, while 1.5 or -5 is printed
    // as a temperature. A stored 0 is printed as n equal to 1, never as n equal to 0.
    if (aValue < 0 || aValue > 1)
        return QStringLiteral("t = ") + twoDecimals(aValue) + QStringLiteral(" °C");
    return QStringLiteral("n = ") + twoDecimals(aValue == 0 ? 1.0 : aValue);
}

// A supply or exhaust rate with its unit ("3 м³/ч на 1 м²"); blank for none.
QVariant airRate(double aRate, TЕдиницаВоздуха aUnit)
{
    // Written as a negated "greater than" so that zero, negative rates and NaN all give the blank
    // text.
    if (!(aRate > 0))
        return QString();
    return zorvan::FormatFloat(QStringLiteral("0.##"), aRate) + QLatin1Char(' ') + ТекстЕдиницыВоздуха(aUnit);
}

} // namespace

// ---- Floors ---------------------------------------------------------------------------

QStringList TSourceFloorDataSet::Fields() const
{
    return {QStringLiteral("Nomer"), QStringLiteral("Otmetka"), QStringLiteral("Comment")};
}

void TSourceFloorDataSet::Next()
{
    // Stepping at the end does nothing, so extra calls cannot push the record number further past
    // the last floor.
    if (!Eof())
        ++m_recNo;
}

bool TSourceFloorDataSet::Eof() const
{
    return m_recNo >= static_cast<int>(m_project.Этажи().size());
}

TEtaj* TSourceFloorDataSet::Current() const
{
    // The floor is looked up by its number at each call and no pointer is kept between calls. Past
    // the last floor the result is null, which the room set takes as having no rooms.
    const auto floors = m_project.Этажи();
    return m_recNo < static_cast<int>(floors.size()) ? floors[m_recNo] : nullptr;
}

std::optional<QVariant> TSourceFloorDataSet::Value(const QString& aField) const
{
    // An empty optional means either that there is no current floor or that the field is unknown.
    // The names are compared with case, as Fields() spells them.
    const TEtaj* floor = Current();
    if (!floor)
        return std::nullopt;
    if (aField == u"Nomer")
        return floor->Number();
    if (aField == u"Otmetka")
        return floor->Otmetka();
    if (aField == u"Comment")
        return floor->Comment;
    return std::nullopt;
}

// ---- Rooms ----------------------------------------------------------------------------

QStringList TSourceRoomDataSet::Fields() const
{
    return {QStringLiteral("Npom"), QStringLiteral("Temp"), QStringLiteral("Plpol"), QStringLiteral("Tip"),
        QStringLiteral("Namepom"), QStringLiteral("Obem"), QStringLiteral("Pint"), QStringLiteral("Prit"),
        QStringLiteral("Vit"), QStringLiteral("VentObem")};
}

// Moves within the current floor only. When the floor set steps on, this number stays as it was:
// after three rooms of one floor it is 3, and without First() the first three rooms of the next
// floor would be skipped.
void TSourceRoomDataSet::Next()
{
    if (!Eof())
        ++m_recNo;
}

bool TSourceRoomDataSet::Eof() const
{
    const TEtaj* floor = m_floors.Current();
    // Without a current floor the set is at its end, so a project without floors gives no rooms
    // and no error.
    return !floor || m_recNo >= static_cast<int>(floor->Помещения().size());
}

TPomeshenie* TSourceRoomDataSet::Current() const
{
    const TEtaj* floor = m_floors.Current();
    if (!floor)
        return nullptr;
    const auto rooms = floor->Помещения();
    return m_recNo < static_cast<int>(rooms.size()) ? rooms[m_recNo] : nullptr;
}

std::optional<QVariant> TSourceRoomDataSet::Value(const QString& aField) const
{
    const TPomeshenie* room = Current();
    if (!room)
        return std::nullopt;
    if (aField == u"Npom")
        return room->Nomer();
    if (aField == u"Temp")
        return room->Temper;
    // The area goes out as text already rounded to two decimals, while the temperature and the
    // given volume go out as raw values.
    if (aField == u"Plpol")
        return twoDecimals(room->PloshPola);
    if (aField == u"Tip")
        return room->TypeName();
    if (aField == u"Namepom")
        return room->name();
    if (aField == u"Obem")
        return room->ObNeKomVozd;
    // The supply and exhaust as given, each with its unit, and the air the heat-loss
    // calculation heats, m³/h (what the rates come to, or the given volume).
    if (aField == u"Prit")
        return airRate(room->KPrit, room->EdPrit);
    if (aField == u"Vit")
        return airRate(room->KVit, room->EdVit);
    // The floor area is passed along because a rate may be given per 1 m². Only the volume is
    // taken from the result.
    if (aField == u"VentObem")
        return zorvan::FormatFloat(QStringLiteral("0.##"),
            ВентилируемыйОбъём(room->ObNeKomVozd, room->KPrit, room->EdPrit, room->KVit, room->EdVit, room->PloshPola)
                .Объём);
    if (aField == u"Pint")
        return room->Davl;
    return std::nullopt;
}

// ---- Enclosures and openings -----------------------------------------------------------

QStringList TSourceFencingDataSet::Fields() const
{
    return {QStringLiteral("Orient"), QStringLiteral("Dla"), QStringLiteral("Visb"), QStringLiteral("Kof"),
        QStringLiteral("NameOgr")};
}

// The two constructors set exactly one of m_rooms and m_owners, and that pointer decides between
// enclosures and openings here, in Eof() and in Current(). Constructing a set from another one
// links it as a child instead of copying it, so these sets must be passed by reference or pointer,
// not by value.
int TSourceFencingDataSet::count() const
{
    // The count is the true number of objects. The extra empty record for an enclosure without
    // openings is added only in Eof(), so Current() can still tell that record from a real one.
    if (m_rooms) {
        const TPomeshenie* room = m_rooms->Current();
        return room ? static_cast<int>(room->Ограждения().size()) : 0;
    }
    TOgragdenie* owner = m_owners->Current();
    return owner ? static_cast<int>(owner->Проемы().size()) : 0;
}

void TSourceFencingDataSet::Next()
{
    if (!Eof())
        ++m_recNo;
}

bool TSourceFencingDataSet::Eof() const
{
    if (m_owners) {
        // This test must come first: without a current enclosure count() is 0, and the rule below
        // would still give an empty record that belongs to nothing.
        if (!m_owners->Current())
            return true;
        // An enclosure without openings gives one empty record.
        return m_recNo >= std::max(1, count());
    }
    // Enclosures get no empty record: a room without any is at its end at once.
    return m_recNo >= count();
}

TOgragdenie* TSourceFencingDataSet::Current() const
{
    if (m_rooms) {
        const TPomeshenie* room = m_rooms->Current();
        if (!room)
            return nullptr;
        const auto enclosures = room->Ограждения();
        return m_recNo < static_cast<int>(enclosures.size()) ? enclosures[m_recNo] : nullptr;
    }
    // For openings the parent's current enclosure is null when the room has none or the parent has
    // passed its last one.
    TOgragdenie* owner = m_owners->Current();
    if (!owner)
        return nullptr;
    // With no openings record 0 exists for Eof() but has no object, so null is returned and
    // Value() gives no value for any field.
    const auto openings = owner->Проемы();
    return m_recNo < static_cast<int>(openings.size()) ? openings[m_recNo] : nullptr;
}

std::optional<QVariant> TSourceFencingDataSet::Value(const QString& aField) const
{
    TOgragdenie* item = Current();
    if (!item)
        return std::nullopt; // the empty record of an enclosure without openings
    if (aField == u"Orient")
        return item->Orintir();
    if (aField == u"Dla")
        return twoDecimals(item->RazmerA);
    if (aField == u"Visb")
        return twoDecimals(item->RazmerB);
    if (aField == u"Kof")
        return koefText(item->PopKoef);
    if (aField == u"NameOgr")
        return item->Name();
    return std::nullopt;
}

// ---- The data table ---------------------------------------------------------------------

QList<QPair<QString, QString>> SourceDataTable(TZorvan_Obj& aProject)
{
    using F = TGeneralDataPageLogic::TField;
    // Only the project is set in the context. The page logic is used here for its captions and its
    // formatted values.
    TGeneralDataPageContext context;
    context.project = &aProject;
    const TGeneralDataPageLogic page(context);
    const QStringList norms = TGeneralDataPageLogic::NormsCaptions();
    const TFullKlimData* climate = aProject.FullKlimData();
    // Without a climate record the reader is not called and the text is empty, so the row still
    // appears and the table keeps its fifteen rows.
    const auto climateNumber = [&](auto aRead) { return climate ? aRead(*climate) : QString(); };
    // The same index picks both the average temperature and the number of days, so that the two
    // rows describe one heating period.
    const auto periodIndex = aProject.ТемператураОтопительПериодаIndx;

    QList<QPair<QString, QString>> rows;
    const auto row = [&](F aField, const QString& aValue) {
        rows.append({TGeneralDataPageLogic::Caption(aField), aValue});
    };
    // The numbers as the page shows them, so that the paper and the screen agree.
    row(F::VisZdan, page.ShownText(F::VisZdan));
    row(F::VisCher, page.ShownText(F::VisCher));
    row(F::Pol, page.ShownText(F::Pol));
    row(F::S_1m_pola, page.ShownText(F::S_1m_pola));
    row(F::HeightPer, QString::number(page.Value(F::HeightPer).toInt()));
    // The stored value is an index into the captions; an index outside the list gives an empty
    // text.
    row(F::SNiP, norms.value(page.Value(F::SNiP).toInt()));
    row(F::Adress, page.Value(F::Adress).toString());
    // Rows read through ParamValue have their captions written here, not taken from the page, so a
    // caption changed on the page must be changed here too.
    rows.append({QStringLiteral("Место застройки"), page.ParamValue(QStringLiteral("gorValue"))});
    rows.append({QStringLiteral("Температура наружного воздуха летом"), page.ParamValue(QStringLiteral("tempLet"))});
    rows.append(
        {QStringLiteral("Температура наружного воздуха зимой"), climateNumber([&](const TFullKlimData& c) {
             return zorvan::FormatFloat(QStringLiteral("0.#"),
                 static_cast<double>(c.ТемператураВоздухаНаиболееХолоднойПятидневки(aProject.ОбеспеченностьIndx)));
         })});
    rows.append(
        {QStringLiteral("Средняя температура отопительного периода"), climateNumber([&](const TFullKlimData& c) {
             return zorvan::FormatFloat(QStringLiteral("0.#"), c.ТемператураОтопитПериода(periodIndex));
         })});
    rows.append({QStringLiteral("Отопительный период в сутках"), climateNumber([&](const TFullKlimData& c) {
                     return QString::number(c.ПродолжительностьПериода(periodIndex));
                 })});
    rows.append(
        {QStringLiteral("Максимальная скорость ветра за январь"), page.ParamValue(QStringLiteral("skorvetra"))});
    rows.append({QStringLiteral("Относительная влажность зимой"), page.ParamValue(QStringLiteral("otnvlazim"))});
    rows.append({QStringLiteral("Относительная влажность летом"), page.ParamValue(QStringLiteral("otnvlalet"))});
    return rows;
}

// ---- The report ---------------------------------------------------------------------------

TSourceReportData::TSourceReportData(TZorvan_Obj& aProject)
    : m_project(aProject)
    , m_floors(std::make_shared<TSourceFloorDataSet>(aProject))
    , m_rooms(std::make_shared<TSourceRoomDataSet>(*m_floors))
    , m_fencing(std::make_shared<TSourceFencingDataSet>(*m_rooms))
    , m_openings(std::make_shared<TSourceFencingDataSet>(*m_fencing))
{
}

// The source gets shared pointers to this object's own sets, not copies. Two sources filled from
// one object would therefore move the same cursors.
void TSourceReportData::Fill(zorvan::ReportSource& aSource)
{
    aSource.AddDataSet(m_floors, zorvan::ReportNameCase::IgnoreCase);
    aSource.AddDataSet(m_rooms);
    aSource.AddDataSet(m_fencing);
    aSource.AddDataSet(m_openings);
    for (int zone = 1; zone <= 4; ++zone)
        aSource.AddDataSet(std::make_shared<zorvan::ReportTableDataSet>(
            QStringLiteral("frxZona%1").arg(zone), QStringList {QStringLiteral("NameOgr")}));
    // The rows are copied at this point: a change to the project after Fill() reaches the linked
    // sets but not this table.
    auto table = std::make_shared<zorvan::ReportTableDataSet>(
        QStringLiteral("cross1"), QStringList {QStringLiteral("Label"), QStringLiteral("Value")});
    for (const auto& [label, value] : SourceDataTable(m_project))
        table->AddRow({label, value});
    aSource.AddDataSet(table);

    // For a project without a file path both the name and the path variable are empty.
    const QFileInfo project(m_project.FilePoject);
    aSource.SetVariable(QStringLiteral("ProjectFile"), project.fileName());
    aSource.SetVariable(QStringLiteral("ProjectPath"), m_project.FilePoject);
    // The date is that of the last change to the program's file, not the day the report is made.
    aSource.SetVariable(QStringLiteral("ProgramDate"), QFileInfo(CurrentProgramFile().path).lastModified().date());
    aSource.SetVariable(QStringLiteral("Company"), zorvan::settings::family::Компания.Read());
    aSource.SetVariable(QStringLiteral("Logo"), TPathForZorvan().LogoFile());
}

// Fill() must run before PrepareReport, which reads the sets and variables from the source. The
// project is held by reference and has to stay alive and unchanged until the render is done.
zorvan::PreparedReport PrepareSourceDataReport(TZorvan_Obj& aProject, const QStringList& aFolders)
{
    // The data sets refer to each other; the source keeps them alive through the render.
    TSourceReportData data(aProject);
    zorvan::ReportSource source;
    data.Fill(source);
    return zorvan::PrepareReport(zorvan::MakeReportRequest(kSourceDataReportName, kSourceDataReportName,
                                     TPathForZorvan::TemplateFolders(aFolders), TAppVer::ReportAuthor()),
        source);
}
