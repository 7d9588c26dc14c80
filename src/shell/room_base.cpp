#include "shell/room_base.h"

#include "model/exception.h"
#include "model/paths.h"
#include "platform/folders.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"

using namespace zorvan;

const std::array<TRoomSection, kRoomSectionCount>& RoomSections()
{
    static const std::array<TRoomSection, kRoomSectionCount> sections = {{
        {"Jile.xml", "Квартирные дома и общежития (жилье)", "Квартирные дома и общежития (жилье) "},
        {"Torgovlay.xml", "Предприятия розничной торговли", "Предприятия розничной торговли "},
        {"Obshepit.xml", "Предприятия общественного питания", "Предприятия общественного питания "},
        {"Byt.xml", "Предприятия бытового обслуживания населения", "Предприятия бытового обсл. насел. "},
        {"Childs1.xml", "Детские, дошкольные учереждения, школы ПТУ - 1ч.", "Детские, дошкольные учр.- 1ч. "},
        {"Childs2.xml", "Детские, дошкольные учереждения, школы ПТУ - 2ч.", "Детские, дошкольные учр.- 2ч. "},
        {"Childs3.xml", "Детские, дошкольные учереждения, школы ПТУ - 3ч.", "Детские, дошкольные учр.- 3ч. "},
        {"Childs4.xml", "Детские, дошкольные учереждения, школы ПТУ - 4ч.", "Детские, дошкольные учр.- 4ч. "},
        {"Cinema.xml", "Культурно - зрелищные учереждения (кинотеатры, клубы, театры)", "Культурно-зрелищные учр. "},
        {"Poliklinika.xml", "Здравоохранение - поликлиника", "Здравоохранение-поликлиника "},
        {"Apteka.xml", "Аптека", "Аптека "},
        {"Mol.xml", "Молочно - раздаточный пункт", "Молочно-раздаточный пункт "},
        {"Jk.xml", "Женская консультация", "Женская консультация "},
        {"Stomat.xml", "Стоматология", "Стоматология "},
        {"Sport.xml", "Физкультурно оздоровительные учереждения", "Физкультурно оздоров. учр. "},
        {"KredFin.xml", "Кредитно - финансовые учереждения", "Кредитно - финансовые учр. "},
        {"Admin.xml", "Административные учереждения", "Административные учереждения "},
        {"Svayz.xml", "Отделения проводных средст связи и почтовой связи", "Отделения проводных средст ... "},
        {"PromPom.xml", "Промышленные здания", "Промышленные здания "},
        {"Razn.xml", "Разного назначения", "Разного назначения "},
    }};
    return sections;
}

void LoadRoomSection(int aSection, TDataPacket& aTable)
{
    if (aSection < 0 || aSection >= kRoomSectionCount)
        throw ArgumentOutOfRange(QStringLiteral("Нет раздела базы помещений №%1").arg(aSection + 1));
    const QString fileName = TPathForZorvan::GetFile(QString::fromUtf8(RoomSections()[aSection].file));
    TDataPacket table;
    table.LoadFromFile(fileName);
    // The choice and the grids need these fields; a table without them is some other table.
    for (const QString& field :
        {room_fields::Name, room_fields::Temperature, room_fields::Pritok, room_fields::Vyt, room_fields::Ed}) {
        if (table.FieldIndex(field) < 0) {
            throw DataPacketError(QStringLiteral("Файл «%1»: в таблице нет поля «%2»; это не раздел базы помещений")
                                      .arg(fileName, field));
        }
    }
    aTable = std::move(table);
}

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

QString TRoomChoiceRow::ResultLine() const
{
    // The line is split at ";" by its reader: a ";" in a name would shift every value
    // after it, so the name carries "," in its place.
    QString safeName = name;
    safeName.replace(QLatin1Char(';'), QLatin1Char(','));
    return Format(QStringLiteral("%s;%s;%s;%s;"), {safeName, TemperatureText(), PritokText(), VytText()});
}

void TPomFrmLogic::Fill(const QString& aFilter)
{
    m_groups.clear();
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
            group.rows.append(item);
        }
        if (!group.rows.isEmpty())
            groups.append(group);
    }
    m_groups = std::move(groups);
}

void TPomFrmLogic::SetTicked(int aGroup, int aRow, bool aTicked)
{
    if (aGroup < 0 || aGroup >= m_groups.size() || aRow < 0 || aRow >= m_groups[aGroup].rows.size())
        throw ArgumentOutOfRange(QStringLiteral("Нет строки %1 в группе %2 списка помещений").arg(aRow).arg(aGroup));
    m_groups[aGroup].rows[aRow].ticked = aTicked;
}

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

TBazaPomFrmLogic::TBazaPomFrmLogic()
{
    for (int section = 0; section < kRoomSectionCount; ++section)
        LoadRoomSection(section, m_tables[section]);
}

TDataPacket& TBazaPomFrmLogic::Table(int aSection)
{
    if (aSection < 0 || aSection >= kRoomSectionCount)
        throw ArgumentOutOfRange(QStringLiteral("Нет раздела базы помещений №%1").arg(aSection + 1));
    return m_tables[aSection];
}

const TDataPacket& TBazaPomFrmLogic::Table(int aSection) const
{
    return const_cast<TBazaPomFrmLogic*>(this)->Table(aSection);
}

int TBazaPomFrmLogic::ChangeCount(int aSection) const
{
    return Table(aSection).ChangeCount();
}

int TBazaPomFrmLogic::TotalChanges() const
{
    int total = 0;
    for (const TDataPacket& table : m_tables)
        total += table.ChangeCount();
    return total;
}

int TBazaPomFrmLogic::SaveChanged()
{
    int written = 0;
    QString folder;
    for (int section = 0; section < kRoomSectionCount; ++section) {
        if (m_tables[section].ChangeCount() == 0)
            continue;
        if (folder.isEmpty())
            folder = TPathForZorvan::ПутькБазеПользоват();
        m_tables[section].SaveToFile(JoinPath(folder, QString::fromUtf8(RoomSections()[section].file)));
        ++written;
    }
    return written;
}

TaskDialogRequest TBazaPomFrmLogic::CloseQuestion() const
{
    TaskDialogRequest request;
    request.title = QStringLiteral("Zorvan");
    request.instruction = QStringLiteral("ВНИМАНИЕ! ");
    request.content = QStringLiteral("Изменения не будут сохранены. Завершить работу с базой?");
    request.footer = QString::number(TotalChanges()) + QStringLiteral(" изменение(й), будут потеряны, см. Подробности");
    // The list has always named the residential section first and the retail section
    // after the communication offices.
    QList<int> order {0};
    for (int section = 2; section <= 17; ++section)
        order.append(section);
    order.append({1, 18, 19});
    QString details = QStringLiteral("Изменены разделы:\n");
    for (const int section : order) {
        const int count = m_tables[section].ChangeCount();
        if (count == 0)
            continue;
        details
            += QString::fromUtf8(RoomSections()[section].label) + QString::number(count) + QStringLiteral(" изм.\n");
    }
    request.expandedText = details;
    request.buttons = {QStringLiteral("Да"), QStringLiteral("Нет")};
    request.icon = MessageKind::Warning;
    return request;
}

bool TBazaPomFrmLogic::CanClose() const
{
    if (TotalChanges() == 0)
        return true;
    // "Да" is the first button.
    return UserInteraction().TaskDialog(CloseQuestion()).result == 100;
}
