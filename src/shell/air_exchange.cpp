/*
 * Builds a table of room volumes with supply and exhaust air flows, presents it as a two-level
 * item model and starts the window that edits it. The command turns the project into rows, asking
 * before unset rates are filled in, and hands them to a registered opener together with a writer.
 * The table keeps cell texts plus a unit and a given rate for supply and exhaust. An edit goes
 * from the model into the table, then through the writer into the room, and is undone in the table
 * if the writer refuses. Volumes and totals are worked out in Calculate, not on an edit.
 */
#include "shell/air_exchange.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"
#include "shell/main_form_logic.h"

using namespace Qt::StringLiterals;

namespace {

// A function-local static is made on first use, so an opener may be registered during static
// initialisation, whatever the order of the files.
TAirExchangeWindowOpener& Opener()
{
    static TAirExchangeWindowOpener opener;
    return opener;
}

// A height or area the volume needs: the calculation cannot go on without it.
double RequiredNumber(const QString& aText)
{
    if (const std::optional<double> value = zorvan::ParseFloat(aText))
        return *value;
    throw EZorvanException(u"«%1» не является допустимым числом"_s.arg(aText));
}

} // namespace

// ---- The table ------------------------------------------------------------------------

const QStringList& TKratnTable::Titles()
{
    static const QStringList kTitles = {
        u""_s,
        u"№"_s,
        u"Наименование помещения"_s,
        u"Высота"_s,
        u"Площадь"_s,
        u"Кратность Приток"_s,
        u"Кратность Вытяжк"_s,
        u"Объём, м<SUP>3</SUP>"_s,
        u"Приток м<SUP>3</SUP>/час"_s,
        u"Вытяжка м<SUP>3</SUP>/час"_s,
    };
    return kTitles;
}

// A column outside the list gives an empty title, since value() does not fail on a bad index. The
// exponent becomes a character before the mark-up is converted, so it does not depend on how the
// tag is treated there.
QString TKratnTable::TitleText(int aColumn)
{
    QString title = Titles().value(aColumn);
    title.replace(u"<SUP>3</SUP>"_s, u"³"_s, Qt::CaseInsensitive);
    return zorvan::PlainFromHtml(title);
}

// Copies the source rows and puts total rows between them. Header A with two rooms and header B
// with one become A, room, room, floor total, B, room, floor total, building total. Rooms without
// a header get no floor total, and without rooms there is no building total.
TKratnTable::TKratnTable(const std::vector<TKratnRow>& aRows)
{
    const auto totalRow = [](TTotal aTotal) {
        TRow row;
        row.total = aTotal;
        row.cells.resize(kColumnCount);
        row.cells[colName] = aTotal == TTotal::Floor ? kFloorTotal : kBuildingTotal;
        return row;
    };
    bool floorOpen = false;
    bool anyRoom = false;
    for (const TKratnRow& source : aRows) {
        if (source.header && floorOpen)
            m_rows.push_back(totalRow(TTotal::Floor));
        TRow row;
        row.header = source.header;
        row.cells.resize(kColumnCount);
        // Source cells start at column 1, as column 0 is left empty for the tree. Cells past the
        // last column are dropped, missing ones stay empty.
        for (int i = 0; i < source.cells.size() && i + 1 < kColumnCount; ++i)
            row.cells[i + 1] = source.cells[i];
        if (!source.header) {
            if (source.room)
                row.room = TModelRef<TPomeshenie>(source.room, source.room->Life());
            for (int air = 0; air < 2; ++air) {
                row.units[air] = source.units[air];
                // A rate per hour lives in its cell text alone; in another unit the number is kept
                // in given, because the cell then holds the number with its unit and is not read
                // back.
                if (source.units[air] != TЕдиницаВоздуха::ВЧас) {
                    row.given[air] = source.rates[air];
                    row.cells[colSupplyRate + air] = RateText(source.rates[air], source.units[air]);
                }
            }
        }
        floorOpen = floorOpen || row.header;
        anyRoom = anyRoom || !row.header;
        m_rows.push_back(std::move(row));
    }
    if (floorOpen)
        m_rows.push_back(totalRow(TTotal::Floor));
    if (anyRoom)
        m_rows.push_back(totalRow(TTotal::Building));
}

QString TKratnTable::Cell(int aRow, int aColumn) const
{
    return Row(aRow).cells.value(aColumn);
}

QString TKratnTable::RateText(double aRate, TЕдиницаВоздуха aUnit)
{
    return zorvan::FormatFloat(u"0.##"_s, aRate) + u" "_s + ТекстЕдиницыВоздуха(aUnit);
}

// The result, 0 for supply and 1 for exhaust, indexes units and given and is also added to
// colSupplyRate and colSupply. The exhaust column must therefore stand right after its supply
// column in both pairs.
int TKratnTable::AirOf(int aColumn)
{
    switch (aColumn) {
    case colSupplyRate:
    case colSupply: return 0;
    case colExhaustRate:
    case colExhaust: return 1;
    default: return -1;
    }
}

// Gives the plain number an editor opens with, where the cell may show a number with a unit. A
// flow opens as m³/h in a flow column and as the equal rate per hour in a rate column: 90 m³/h in
// a room of 15 m² and 3 m is 90 / 45 = 2. Unreadable sizes count as 0 here instead of raising.
QString TKratnTable::EditText(int aRow, int aColumn) const
{
    const TRow& row = Row(aRow);
    const int air = AirOf(aColumn);
    if (!row.IsRoom() || air < 0 || row.units[air] == TЕдиницаВоздуха::ВЧас)
        return Cell(aRow, aColumn);
    const double area = zorvan::ParseFloat(row.cells[colArea]).value_or(0);
    const double height = zorvan::ParseFloat(row.cells[colHeight]).value_or(0);
    // The volume can be given as 0: rooms with a rate per hour, which depends on it, have already
    // returned above.
    const double flow = РасходВоздуха(row.given[air], row.units[air], area, 0);
    if (aColumn == colSupply || aColumn == colExhaust)
        return zorvan::FormatFloat(u"0.0"_s, flow);
    return zorvan::FormatFloat(u"0.0"_s, height * area > 0 ? flow / (height * area) : 0);
}

// Returns false and leaves the table untouched for a row that is no room, a column without
// numbers, unreadable text or a value outside kMinimum to kMaximum. Volume and totals keep their
// old texts until Calculate runs.
bool TKratnTable::SetNumber(int aRow, int aColumn, const QString& aText)
{
    if (aRow < 0 || aRow >= RowCount() || !Row(aRow).IsRoom() || !IsNumberColumn(aColumn))
        return false;
    const std::optional<double> value = zorvan::ParseFloat(zorvan::TrimText(aText));
    if (!value || *value < kMinimum || *value > kMaximum)
        return false;
    TRow& row = m_rows[static_cast<size_t>(aRow)];
    row.cells[aColumn] = zorvan::FormatFloat(u"0.0"_s, *value);
    // The unit is the column's: a rate per hour, or the room's m³/h.
    if (const int air = AirOf(aColumn); air >= 0) {
        const bool flow = aColumn == colSupply || aColumn == colExhaust;
        row.units[air] = flow ? TЕдиницаВоздуха::М3ВЧас : TЕдиницаВоздуха::ВЧас;
        // The flow is kept as typed, while the cell shows it to a tenth. For a rate per hour the
        // cell is the source, so given is cleared.
        row.given[air] = flow ? *value : 0;
        if (flow)
            row.cells[colSupplyRate + air] = RateText(*value, TЕдиницаВоздуха::М3ВЧас);
    }
    return true;
}

// Puts the text in unchecked and leaves units and given alone, so a rate set this way counts in
// Calculate only while the room's unit is per hour. A row out of range throws; other rows than
// rooms and bad columns are ignored.
void TKratnTable::SetCell(int aRow, int aColumn, const QString& aText)
{
    TRow& row = m_rows.at(static_cast<size_t>(aRow));
    if (row.IsRoom() && aColumn >= 0 && aColumn < kColumnCount)
        row.cells[aColumn] = aText;
}

// Works in two passes, rooms first and totals after, because the totals read the texts the rooms
// have just been given. An unreadable height or area raises in the first pass: the rooms above it
// are already recalculated, and the totals are still the old ones.
void TKratnTable::Calculate()
{
    for (TRow& row : m_rows) {
        if (!row.IsRoom())
            continue;
        const double area = RequiredNumber(row.cells[colArea]);
        const double volume = RequiredNumber(row.cells[colHeight]) * area;
        // A room 2.7 m high with 15.5 m² holds 41.85 m³ and shows 42. At a rate of 4 per hour its
        // flow is 42 * 4 = 168, where the exact volume would show 167.
        row.cells[colVolume] = zorvan::FormatFloat(u"0"_s, volume);
        // The flows take the volume as shown, in whole cubic metres.
        const double shown = zorvan::ParseFloat(row.cells[colVolume]).value_or(0);
        for (int air = 0; air < 2; ++air) {
            QString& flow = row.cells[colSupply + air];
            if (row.units[air] != TЕдиницаВоздуха::ВЧас)
                flow = zorvan::FormatFloat(u"0.#"_s, РасходВоздуха(row.given[air], row.units[air], area, shown));
            else if (shown > 1)
                flow = zorvan::FormatFloat(
                    u"0"_s, shown * zorvan::ParseFloat(row.cells[colSupplyRate + air]).value_or(1));
            else
                flow.clear(); // flows of an earlier, larger volume must not stand next to this one
        }
    }
    // The totals add what the rooms show, so a column's figures add up on paper.
    const auto shown
        = [](const TRow& aRow, int aColumn) { return zorvan::ParseFloat(aRow.cells[aColumn]).value_or(0); };
    // The three sums are volume, supply and exhaust, in the order of the columns from colVolume
    // on. A total row stands below its rooms, so one walk down is enough: the floor sums start
    // anew at a header, the building sums run on to the end.
    double floor[3] = {0, 0, 0};
    double building[3] = {0, 0, 0};
    for (TRow& row : m_rows) {
        if (row.header) {
            std::fill(std::begin(floor), std::end(floor), 0);
            continue;
        }
        if (row.total != TTotal::None) {
            const double* sums = row.total == TTotal::Floor ? floor : building;
            // With the precision of the rows: whole volumes, flows to a tenth (a room's
            // 82,5 m³/h is not summed into a whole number).
            for (int i = 0; i < 3; ++i)
                row.cells[colVolume + i] = zorvan::FormatFloat(i == 0 ? u"0"_s : u"0.#"_s, sums[i]);
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            floor[i] += shown(row, colVolume + i);
            building[i] += shown(row, colVolume + i);
        }
    }
}

// The first row holds the titles. Headers are left out and totals kept, and the first column is
// cut off both the titles and the rows, so they stay aligned.
std::vector<QStringList> TKratnTable::CrossRows() const
{
    std::vector<QStringList> rows;
    QStringList titles;
    for (int column = colNomer; column < kColumnCount; ++column)
        titles << TitleText(column);
    rows.push_back(titles);
    for (const TRow& row : m_rows)
        if (!row.header)
            rows.push_back(row.cells.mid(colNomer));
    return rows;
}

// ---- The model ------------------------------------------------------------------------

TKratnModel::TKratnModel(TKratnTable aTable, QObject* aParent)
    : QAbstractItemModel(aParent)
    , m_table(std::move(aTable))
{
    Build();
}

// Sorts table rows into top rows and their children; m_children has one list for each entry of
// m_tops, empty for a row without children. A header, two rooms, a floor total and the building
// total give m_tops 0 and 4, children 1, 2, 3 under the first, and m_parentOf -1, 0, 0, 0, -1.
// Both lists are appended to, so they must be empty at the start.
void TKratnModel::Build()
{
    m_parentOf.assign(static_cast<size_t>(m_table.RowCount()), -1);
    int group = -1;
    for (int row = 0; row < m_table.RowCount(); ++row) {
        const bool header = m_table.Row(row).header;
        if (header || group < 0 || m_table.Row(row).total == TKratnTable::TTotal::Building) {
            // A header opens a group; a room before any header stands at the top alone.
            m_tops.push_back(row);
            m_children.emplace_back();
            if (header)
                group = static_cast<int>(m_tops.size()) - 1;
            continue;
        }
        m_children[static_cast<size_t>(group)].push_back(row);
        m_parentOf[static_cast<size_t>(row)] = group;
    }
}

// The internal id tells the level: 0 is a top row, anything else is the position of the parent in
// m_tops plus one. index(), parent() and IndexOf() must keep to the same scheme.
int TKratnModel::TableRow(const QModelIndex& aIndex) const
{
    if (!aIndex.isValid())
        return -1;
    if (aIndex.internalId() == 0)
        return m_tops.at(static_cast<size_t>(aIndex.row()));
    return m_children.at(aIndex.internalId() - 1).at(static_cast<size_t>(aIndex.row()));
}

// The reverse of TableRow: the position is looked up in the list that holds the row.
QModelIndex TKratnModel::IndexOf(int aTableRow, int aColumn) const
{
    if (aTableRow < 0 || aTableRow >= m_table.RowCount())
        return {};
    const int group = m_parentOf[static_cast<size_t>(aTableRow)];
    if (group < 0) {
        const auto at = std::find(m_tops.begin(), m_tops.end(), aTableRow) - m_tops.begin();
        return createIndex(static_cast<int>(at), aColumn, quintptr(0));
    }
    const std::vector<int>& rooms = m_children[static_cast<size_t>(group)];
    const auto at = std::find(rooms.begin(), rooms.end(), aTableRow) - rooms.begin();
    return createIndex(static_cast<int>(at), aColumn, quintptr(group + 1));
}

void TKratnModel::Calculate()
{
    // Whatever part was done before a faulty cell shows as well.
    struct Refresh {
        TKratnModel* model;
        // Runs when Calculate returns and also when it throws. As a destructor it must not let an
        // exception out, so a slot that throws on dataChanged would end the program.
        ~Refresh()
        {
            // One dataChanged can cover only indexes with the same parent, so the children of each
            // top row are reported apart from the top rows.
            for (int top = 0; top < model->rowCount(); ++top) {
                const QModelIndex parent = model->index(top, 0);
                if (const int rooms = model->rowCount(parent))
                    emit model->dataChanged(
                        model->index(0, 0, parent), model->index(rooms - 1, TKratnTable::kColumnCount - 1, parent));
            }
            if (model->rowCount())
                emit model->dataChanged(
                    model->index(0, 0), model->index(model->rowCount() - 1, TKratnTable::kColumnCount - 1));
        }
    } refresh {this};
    m_table.Calculate();
}

QModelIndex TKratnModel::index(int aRow, int aColumn, const QModelIndex& aParent) const
{
    if (aColumn < 0 || aColumn >= TKratnTable::kColumnCount || aRow < 0)
        return {};
    if (!aParent.isValid())
        return aRow < static_cast<int>(m_tops.size()) ? createIndex(aRow, aColumn, quintptr(0)) : QModelIndex();
    // The tree has two levels: a child is refused as a parent.
    if (aParent.internalId() != 0 || aParent.row() >= static_cast<int>(m_children.size()))
        return {};
    if (aRow >= static_cast<int>(m_children[static_cast<size_t>(aParent.row())].size()))
        return {};
    return createIndex(aRow, aColumn, quintptr(aParent.row() + 1));
}

QModelIndex TKratnModel::parent(const QModelIndex& aChild) const
{
    if (!aChild.isValid() || aChild.internalId() == 0)
        return {};
    // Column 0 by Qt's convention, and it matches rowCount, which gives children to the first
    // column alone.
    return createIndex(static_cast<int>(aChild.internalId() - 1), 0, quintptr(0));
}

int TKratnModel::rowCount(const QModelIndex& aParent) const
{
    if (!aParent.isValid())
        return static_cast<int>(m_tops.size());
    if (aParent.internalId() != 0 || aParent.column() != 0)
        return 0;
    return static_cast<int>(m_children.at(static_cast<size_t>(aParent.row())).size());
}

int TKratnModel::columnCount(const QModelIndex&) const
{
    return TKratnTable::kColumnCount;
}

QVariant TKratnModel::data(const QModelIndex& aIndex, int aRole) const
{
    const int row = TableRow(aIndex);
    if (row < 0)
        return {};
    const bool header = m_table.Row(row).header;
    const bool total = m_table.Row(row).total != TKratnTable::TTotal::None;
    switch (aRole) {
    case Qt::DisplayRole:
        // A header's text stands in the spanned first column.
        if (header)
            return aIndex.column() == TKratnTable::colNode ? m_table.Cell(row, TKratnTable::colNomer) : QString();
        // The text is escaped before it is put in bold, so its own characters are not read as
        // mark-up. Empty cells stay empty.
        if (total && !m_table.Cell(row, aIndex.column()).isEmpty())
            return u"<b>"_s + zorvan::HtmlEscape(m_table.Cell(row, aIndex.column())) + u"</b>"_s;
        return m_table.Cell(row, aIndex.column());
    case Qt::EditRole: return m_table.EditText(row, aIndex.column());
    // The totals stand out in bold mark-up; their texts are our own names and numbers.
    case PlainTextRole: return !header && !total;
    case HeaderRowRole: return header;

    case Qt::TextAlignmentRole:
        if (!header && TKratnTable::IsNumberColumn(aIndex.column()))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

// Puts an edit into the table and, for a rate or flow, passes it to the writer. False means that
// nothing was changed. Other numbers, such as height and area, stay in the table and do not reach
// the room.
bool TKratnModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (aRole != Qt::EditRole)
        return false;
    const int row = TableRow(aIndex);
    if (row < 0)
        return false;
    const QString text
        = aValue.typeId() == QMetaType::Double ? zorvan::FormatFloat(u"0.0"_s, aValue.toDouble()) : aValue.toString();
    const int air = TKratnTable::AirOf(aIndex.column());
    // An editor left as it opened changes nothing: a rate in m³/h opened in its rate
    // column must not turn into a rate per hour.
    if (air >= 0) {
        const std::optional<double> now = zorvan::ParseFloat(m_table.EditText(row, aIndex.column()));
        const std::optional<double> typed = zorvan::ParseFloat(zorvan::TrimText(text));
        // The editor's text has one decimal, so less than half of its last digit counts as no
        // change: 2.04 typed over 2.0 is left alone, 2.1 is taken.
        if (now && typed && std::abs(*now - *typed) < 0.05)
            return true;
    }
    // Taken before SetNumber, as one edit can change two cells, the unit and the given flow; a
    // refusal by the writer restores them together.
    const TKratnTable before = m_table;
    if (!m_table.SetNumber(row, aIndex.column(), text))
        return false;
    const TKratnTable::TRow& changed = m_table.Row(row);
    if (air >= 0 && m_writer) {
        // A rate per hour is read back from its cell, so the room gets the rounded number the
        // table shows.
        const double value = changed.units[air] == TЕдиницаВоздуха::ВЧас
            ? zorvan::ParseFloat(changed.cells[TKratnTable::colSupplyRate + air]).value_or(0)
            : changed.given[air];
        if (!m_writer(changed.room, air, value, changed.units[air])) {
            m_table = before;
            return false;
        }
    }
    // The rate cell shows the unit of a flow typed next to it.
    emit dataChanged(index(aIndex.row(), TKratnTable::colSupplyRate, aIndex.parent()),
        index(aIndex.row(), TKratnTable::colExhaust, aIndex.parent()));
    return true;
}

Qt::ItemFlags TKratnModel::flags(const QModelIndex& aIndex) const
{
    const int row = TableRow(aIndex);
    if (row < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_table.Row(row).IsRoom() && TKratnTable::IsNumberColumn(aIndex.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TKratnModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole)
        return TKratnTable::TitleText(aSection);
    return QAbstractItemModel::headerData(aSection, aOrientation, aRole);
}

// ---- The command ----------------------------------------------------------------------

void SetAirExchangeWindow(TAirExchangeWindowOpener aOpener)
{
    Opener() = std::move(aOpener);
}

bool HasAirExchangeWindow()
{
    return static_cast<bool>(Opener());
}

// Of 20 changes the first 15 are listed, followed by a line that tells of 5 more. Any answer but
// Yes counts as a refusal.
bool AskToFillRates(const QStringList& aChanges)
{
    // A long list is cut short; the table shows every room afterwards.
    constexpr qsizetype kShown = 15;
    QStringList lines = aChanges.mid(0, kShown);
    if (aChanges.size() > kShown)
        lines << zorvan::Format("… и ещё %s", {QString::number(aChanges.size() - kShown)});
    const QString text = QStringLiteral("Кратность воздухообмена не задана, в помещения будет записано значение 1:\n")
        + lines.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nЗаписать эти значения в помещения? «Нет» покажет таблицу с помещениями как есть.");
    return zorvan::UserInteraction().MessageBox(zorvan::kProgramName, text, zorvan::MessageKind::Question,
               {zorvan::MessageAnswer::Yes, zorvan::MessageAnswer::No})
        == zorvan::MessageAnswer::Yes;
}

QString AirRateUndoLabel(const TPomeshenie& aRoom, int aAir, double aValue, TЕдиницаВоздуха aUnit)
{
    return u"Расход воздуха помещения "_s + aRoom.Nomer() + u" «"_s + aRoom.name() + u"»: "_s
        + (aAir == 0 ? u"приток "_s : u"вытяжка "_s) + TKratnTable::RateText(aValue, aUnit);
}

// Makes the function that stores an edited rate in its room. It returns false when the room or the
// form is gone, on which the model takes the edit back.
TKratnModel::TWriter AirRateWriter(TZorvanMainFormLogic& aLogic)
{
    // The window may outlive the main window's logic; the logic's form tells.
    const std::weak_ptr<IFormZorvan> form = aLogic.FormZorvan();
    // A plain pointer, valid only as long as the form lives: the form has to be checked before it
    // is used.
    TZorvanMainFormLogic* logic = &aLogic;
    return [form, logic](const TModelRef<TPomeshenie>& aRoom, int aAir, double aValue, TЕдиницаВоздуха aUnit) {
        if (form.expired() || !aRoom.attached()) {
            zorvan::UserInteraction().MessageBox(
                zorvan::kProgramName, kAirRateRoomGone, zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
            return false;
        }
        TPomeshenie* room = aRoom.get();
        double& rate = aAir == 0 ? room->KPrit : room->KVit;
        TЕдиницаВоздуха& unit = aAir == 0 ? room->EdPrit : room->EdVit;
        // An equal value and unit succeed without announcing a change, so no project change is
        // recorded for them.
        if (rate == aValue && unit == aUnit)
            return true;
        // Announced while the room still holds its old rate and unit; the assignments have to stay
        // below it.
        logic->ProjectChanging(AirRateUndoLabel(*room, aAir, aValue, aUnit));
        rate = aValue;
        unit = aUnit;
        logic->ОбновитьДанныеНаФорме(logic->Project());
        return true;
    };
}

// Does nothing without a project, floors or a registered opener. When the user refuses the
// fill-in, the window still opens, with the rates as they are.
void RaschVozActExecute(TZorvanMainFormLogic& aLogic)
{
    TZorvan_Obj* project = aLogic.Project();
    if (!project || project->Этажи().empty() || !Opener())
        return;
    bool changed = false;
    const std::vector<TKratnRow> rows = AirExchangeRows(*project, [&](const QStringList& aChanges) {
        if (!AskToFillRates(aChanges))
            return false;
        // Announced inside the callback, before AirExchangeRows gets its consent. The flag then
        // has the form refreshed before the window opens.
        aLogic.ProjectChanging(kAirExchangeUndoLabel);
        changed = true;
        return true;
    });
    // The rooms show the rates they were given.
    if (changed)
        aLogic.ОбновитьДанныеНаФорме(project);
    Opener()(rows, AirExchangeCaption(*project), project->FilePoject, AirRateWriter(aLogic));
}
