/*
 * Reads the room reference tables, offers their rows for choice and backs the editor that changes
 * them. The index of an entry in RoomSections is the section number used throughout. For a choice,
 * Fill loads and filters the sections, SetTicked marks rows, and TickedLines writes each marked
 * row as a line of values separated by ";". On the receiving side, CheckRoomChoiceUnit and
 * ApplyRoomChoiceExtras take the split line and read its fields from the fifth on, so their
 * indexes must stay in step with ResultLine. The editor works on its own copy of the tables,
 * loaded when it is constructed.
 */
#include "shell/room_base.h"

#include "model/elements.h"
#include "model/exception.h"
#include "model/paths.h"
#include "platform/folders.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using namespace zorvan;

namespace {

// The purposes of TPomeshenie::TipN the sections name: "Жилое,Лечебно-проф. и детск,
// школа, интернат" (the rooms of dwellings, of medical and of children's buildings, the
// bathrooms and stairs of a house among them) and "Промышленное".
constexpr int kResidential = 2;
constexpr int kIndustrial = 1;

} // namespace

// The position of an entry is its identity: the table specs, the choice list and the hand-written
// order in ChangeListOrder all go by it, so an entry put in the middle renumbers those after it.
// An entry with no fourth value keeps the default purpose of TRoomSection.
const std::array<TRoomSection, kRoomSectionCount>& RoomSections()
{
    static const std::array<TRoomSection, kRoomSectionCount> sections = {{
        {"Jile.xml", "Квартирные дома и общежития (жилье)", "Квартирные дома и общежития (жилье) ", kResidential},
        {"Torgovlay.xml", "Предприятия розничной торговли", "Предприятия розничной торговли "},
        {"Obshepit.xml", "Предприятия общественного питания", "Предприятия общественного питания "},
        {"Byt.xml", "Предприятия бытового обслуживания населения", "Предприятия бытового обсл. насел. "},
        {"Childs1.xml", "Детские, дошкольные учереждения, школы ПТУ - 1ч.", "Детские, дошкольные учр.- 1ч. ",
            kResidential},
        {"Childs2.xml", "Детские, дошкольные учереждения, школы ПТУ - 2ч.", "Детские, дошкольные учр.- 2ч. ",
            kResidential},
        {"Childs3.xml", "Детские, дошкольные учереждения, школы ПТУ - 3ч.", "Детские, дошкольные учр.- 3ч. ",
            kResidential},
        {"Childs4.xml", "Детские, дошкольные учереждения, школы ПТУ - 4ч.", "Детские, дошкольные учр.- 4ч. ",
            kResidential},
        {"Cinema.xml", "Культурно - зрелищные учереждения (кинотеатры, клубы, театры)", "Культурно-зрелищные учр. "},
        {"Poliklinika.xml", "Здравоохранение - поликлиника", "Здравоохранение-поликлиника ", kResidential},
        {"Apteka.xml", "Аптека", "Аптека "},
        {"Mol.xml", "Молочно - раздаточный пункт", "Молочно-раздаточный пункт "},
        {"Jk.xml", "Женская консультация", "Женская консультация ", kResidential},
        {"Stomat.xml", "Стоматология", "Стоматология ", kResidential},
        {"Sport.xml", "Физкультурно оздоровительные учереждения", "Физкультурно оздоров. учр. "},
        {"KredFin.xml", "Кредитно - финансовые учереждения", "Кредитно - финансовые учр. "},
        {"Admin.xml", "Административные учереждения", "Административные учереждения "},
        {"Svayz.xml", "Отделения проводных средст связи и почтовой связи", "Отделения проводных средст ... "},
        {"PromPom.xml", "Промышленные здания", "Промышленные здания ", kIndustrial},
        {"Razn.xml", "Разного назначения", "Разного назначения "},
    }};
    return sections;
}

TReferenceTableSpec RoomSectionSpec(int aSection)
{
    // Sections count from 0 in the code and from 1 in the message, so index 20 is reported as 21.
    if (aSection < 0 || aSection >= kRoomSectionCount)
        throw ArgumentOutOfRange(QStringLiteral("Нет раздела базы помещений №%1").arg(aSection + 1));
    const TRoomSection& section = RoomSections()[aSection];
    TReferenceTableSpec spec;
    spec.file = QString::fromUtf8(section.file);
    spec.label = QString::fromUtf8(section.label);
    spec.kindText = QStringLiteral("раздел базы помещений");
    // The same five fields that Fill reads from each row.
    spec.requiredFields
        = {room_fields::Name, room_fields::Temperature, room_fields::Pritok, room_fields::Vyt, room_fields::Ed};
    spec.nameField = room_fields::Name;
    return spec;
}

void LoadRoomSection(int aSection, TDataPacket& aTable)
{
    aTable = TReferenceTable::Read(RoomSectionSpec(aSection));
}

// An empty answer means the value is accepted. Only the temperature is checked, both limits are
// allowed, and an unset or blank value passes.
QString RoomValueRefusal(const QString& aField, const QVariant& aValue)
{
    if (aField != room_fields::Temperature || !aValue.isValid())
        return {};
    const QString text = aValue.toString().trimmed();
    if (text.isEmpty())
        return {};
    const std::optional<int> value = ParseInt(text);
    if (value && (*value < kRoomTemperatureMin || *value > kRoomTemperatureMax))
        return QStringLiteral("Температура должна быть от %1 до %2 °C")
            .arg(kRoomTemperatureMin)
            .arg(kRoomTemperatureMax);
    return {}; // a text that is no whole number is refused by the table itself
}

// ---- the room choice ----

QString TRoomChoiceRow::TemperatureText() const
{
    return QString::number(temperature);
}

QString TRoomChoiceRow::PritokText() const
{
    return FormatFloat(QStringLiteral("0.##"), pritok);
}

QString TRoomChoiceRow::VytText() const
{
    return FormatFloat(QStringLiteral("0.##"), vyt);
}

// Gives the exhaust rate of a kitchen when it is a volume per hour for the room, otherwise 0. All
// three conditions must hold: a positive exhaust, "КУХ" in the name and the unit м3/ч. A rate in
// another unit is not a volume in m³/h, so it is not passed on.
double TRoomChoiceRow::UncompensatedVolume() const
{
    QString unit = ed.trimmed();
    // The superscript three becomes a plain 3, so "м³/ч" and "м3/ч" count as one unit.
    unit.replace(QChar(0x00B3), QLatin1Char('3'));
    if (vyt > 0 && ContainsText(name, "КУХ") && SameText(unit, QStringLiteral("м3/ч")))
        return vyt;
    return 0;
}

// Four values are written each time; the purpose and the volume follow as a pair, then the unit. A
// row "КУХНЯ" with 18 degrees, supply 0, exhaust 90 in м³/ч and purpose 2 gives
// "КУХНЯ;18;0;90;2;90;м³/ч;".
QString TRoomChoiceRow::ResultLine() const
{
    // The line is split at ";" by its reader: a ";" in a name would shift every value
    // after it, so the name carries "," in its place.
    QString safeName = name;
    safeName.replace(QLatin1Char(';'), QLatin1Char(','));
    QString line = Format(QStringLiteral("%s;%s;%s;%s;"), {safeName, TemperatureText(), PritokText(), VytText()});
    const double volume = UncompensatedVolume();
    // The unit of the supply and exhaust, as the section gives it, when there is a rate.
    QString unit = (pritok != 0 || vyt != 0) ? ed.trimmed() : QString();
    unit.replace(QLatin1Char(';'), QLatin1Char(','));
    // The reader finds values by position, so the pair is written even when only the unit is
    // known. With no purpose and no volume two empty fields hold the places, and the unit still
    // lands at index 6.
    if (purpose >= 0 || volume > 0 || !unit.isEmpty())
        line += (purpose >= 0 ? QString::number(purpose) : QString()) + QLatin1Char(';')
            + (volume > 0 ? FormatFloat(QStringLiteral("0.##"), volume) : QString()) + QLatin1Char(';');
    if (!unit.isEmpty())
        line += unit + QLatin1Char(';');
    return line;
}

// Takes the optional fields of a split line: purpose at index 4, volume at 5, unit at 6. A short
// line is allowed, as each index is checked against the size first. An unrecognised unit is not
// reported here but read as air changes per hour, so CheckRoomChoiceUnit has to run before this.
void ApplyRoomChoiceExtras(TPomeshenie& aRoom, const QStringList& aFields)
{
    const std::optional<int> purpose = aFields.size() > 4 ? ParseInt(aFields[4].trimmed()) : std::nullopt;
    // A purpose that is missing, is no number or lies outside the list of purposes is replaced by
    // one derived from the room's own kind: 2 for Жилое, else 0 for Обществ, else 1.
    if (purpose && *purpose >= 0 && *purpose < TТипПомещения().size())
        aRoom.SetTipN(static_cast<quint16>(*purpose));
    else
        aRoom.SetTipN(aRoom.Жилое() ? 2 : aRoom.Обществ() ? 0 : 1);
    const std::optional<double> volume = aFields.size() > 5 ? ParseFloat(aFields[5].trimmed()) : std::nullopt;
    // Only a positive volume is written; otherwise the room keeps the value it had.
    if (volume && *volume > 0)
        aRoom.ObNeKomVozd = *volume;
    // The rates keep the unit the section gives them; a line without one (or with a
    // unit of another kind) gives air changes per hour, as before units were kept.
    const TЕдиницаВоздуха unit
        = (aFields.size() > 6 ? ЕдиницаВоздухаИзТекста(aFields[6]) : std::nullopt).value_or(TЕдиницаВоздуха::ВЧас);
    // The line carries one unit, which applies to supply and exhaust alike.
    aRoom.EdPrit = unit;
    aRoom.EdVit = unit;
}

// Changes nothing and raises only for a unit that is present but not recognised. A line with fewer
// than seven fields, or with a blank unit, passes.
void CheckRoomChoiceUnit(const QStringList& aFields)
{
    const QString unit = aFields.size() > 6 ? TrimText(aFields[6]) : QString();
    if (unit.isEmpty() || ЕдиницаВоздухаИзТекста(unit))
        return;
    throw EZorvanException(QStringLiteral("Помещение «%1» из базы помещений не взято: единица притока и вытяжки «%2» "
                                          "не распознана. Воздух задаётся в 1/ч (кратность), в м³/ч на "
                                          "помещение или в м³/ч на 1 м² площади пола; исправьте единицу в базе "
                                          "помещений или задайте воздух помещения в окне воздухообмена.")
                               .arg(TrimText(aFields.value(0)), unit));
}

// Reads every section again on each call and builds new rows, so ticks set before a change of
// filter are not carried over.
void TPomFrmLogic::Fill(const QString& aFilter)
{
    // The old list goes first and the new one is stored only when complete. If a section raises
    // while loading, the list is left empty rather than partly filled.
    m_groups.clear();
    // Trimming serves only to recognise a blank filter, which lets all rows through. A filter with
    // text is used with its spaces; both sides are lowered, so case does not matter.
    const bool all = aFilter.trimmed().isEmpty();
    const QString filter = aFilter.toLower();
    QList<TRoomChoiceGroup> groups;
    for (int section = 0; section < kRoomSectionCount; ++section) {
        TDataPacket table;
        LoadRoomSection(section, table);
        const int name = table.FieldIndex(room_fields::Name);
        const int temperature = table.FieldIndex(room_fields::Temperature);
        const int pritok = table.FieldIndex(room_fields::Pritok);
        const int vyt = table.FieldIndex(room_fields::Vyt);
        const int ed = table.FieldIndex(room_fields::Ed);
        TRoomChoiceGroup group;
        group.section = section;
        group.name = QString::fromUtf8(RoomSections()[section].name);
        for (int row = 0; row < table.RowCount(); ++row) {
            TRoomChoiceRow item;
            item.name = table.Value(row, name).toString();
            if (!all && !ContainsStr(item.name.toLower(), filter))
                continue;
            item.temperature = static_cast<int>(table.Value(row, temperature).toLongLong());
            item.pritok = table.Value(row, pritok).toDouble();
            item.vyt = table.Value(row, vyt).toDouble();
            item.ed = table.Value(row, ed).toString();
            item.purpose = RoomSections()[section].purpose;
            group.rows.append(item);
        }
        // Sections with no matching row are left out, so a group's index is not its section
        // number. If only sections 0 and 9 match, they become groups 0 and 1, and group.section
        // tells which they are.
        if (!group.rows.isEmpty())
            groups.append(group);
    }
    m_groups = std::move(groups);
}

// The indexes are positions in the list made by the last Fill. Both are checked before the row is
// touched, so a stale pair that no longer fits raises and changes nothing.
void TPomFrmLogic::SetTicked(int aGroup, int aRow, bool aTicked)
{
    if (aGroup < 0 || aGroup >= m_groups.size() || aRow < 0 || aRow >= m_groups[aGroup].rows.size())
        throw ArgumentOutOfRange(QStringLiteral("Нет строки %1 в группе %2 списка помещений").arg(aRow).arg(aGroup));
    m_groups[aGroup].rows[aRow].ticked = aTicked;
}

// The lines follow the order of the list, by group and then by row, not the order of ticking.
QStringList TPomFrmLogic::TickedLines() const
{
    QStringList lines;
    for (const TRoomChoiceGroup& group : m_groups) {
        for (const TRoomChoiceRow& row : group.rows) {
            if (row.ticked)
                lines.append(row.ResultLine());
        }
    }
    return lines;
}

QString TPomFrmLogic::FirstTickedLine() const
{
    const QStringList lines = TickedLines();
    return lines.isEmpty() ? QString() : lines.front();
}

// ---- the base editor ----

namespace {

// Built in section order, so that table N of m_base is section N.
QList<TReferenceTableSpec> RoomSectionSpecs()
{
    QList<TReferenceTableSpec> specs;
    for (int section = 0; section < kRoomSectionCount; ++section)
        specs.append(RoomSectionSpec(section));
    return specs;
}

// The list of changes has always named the residential section first and the retail
// section after the communication offices.
QList<int> ChangeListOrder()
{
    // Gives 0, 2 to 17, 1, 18, 19, which names each of the twenty sections once. The numbers are
    // written out and do not follow kRoomSectionCount, so a new section must be added here by
    // hand.
    QList<int> order {0};
    for (int section = 2; section <= 17; ++section)
        order.append(section);
    order.append({1, 18, 19});
    return order;
}

} // namespace

TBazaPomFrmLogic::TBazaPomFrmLogic()
    : m_base(RoomSectionSpecs())
{
    m_base.Load();
}

// Returns the packet held by m_base itself, not a copy, so edits made through the reference are
// edits of the base.
TDataPacket& TBazaPomFrmLogic::Table(int aSection)
{
    if (aSection < 0 || aSection >= kRoomSectionCount)
        throw ArgumentOutOfRange(QStringLiteral("Нет раздела базы помещений №%1").arg(aSection + 1));
    return m_base.Table(aSection).Packet();
}

const TDataPacket& TBazaPomFrmLogic::Table(int aSection) const
{
    // Borrows the other overload to keep the range check in one place. That overload modifies
    // nothing itself, and the result is handed out as const.
    return const_cast<TBazaPomFrmLogic*>(this)->Table(aSection);
}

int TBazaPomFrmLogic::ChangeCount(int aSection) const
{
    return Table(aSection).ChangeCount();
}

int TBazaPomFrmLogic::TotalChanges() const
{
    return m_base.TotalChanges();
}

bool TBazaPomFrmLogic::DeleteRow(int aSection, int aRow)
{
    Table(aSection); // refuses a section that is not there
    return m_base.Table(aSection).DeleteRow(aRow);
}

int TBazaPomFrmLogic::SaveChanged()
{
    return m_base.SaveChanged();
}

// The question and CanClose pass the same order, so both name the changed sections in one
// sequence.
TaskDialogRequest TBazaPomFrmLogic::CloseQuestion() const
{
    return m_base.DiscardQuestion(ChangeListOrder());
}

bool TBazaPomFrmLogic::CanClose() const
{
    return m_base.CanCloseDiscarding(ChangeListOrder());
}
