/*
 * Serves one tree grid in two modes: the rooms of a floor, or the enclosures of a room with their
 * openings one level below them. A fill rebuilds a flat vector of rows inside a model reset; a
 * model index carries its row's position in that vector, while m_top and the children lists give
 * the order on screen. Reads branch on the mode, and an edit passes through setData to the rule
 * functions, after which the row is repainted and the room's result marked as overtaken. The
 * results themselves stay with the rooms; the model only remembers which ones no longer answer to
 * the project. Row positions must not shift between fills, so only the last row, the room total,
 * may come and go.
 */
#include "shell/pages/room_grid_model.h"

#include <algorithm>
#include <cmath>

#include "model/building_tree.h"
#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/editing.h"
#include "model/elements.h"
#include "model/project.h"
#include "model/sections.h"
#include "platform/text_format.h"

using namespace roomgrid;

namespace {

// Stands both in the grid cell and in the enclosure's tree node when its construction is gone.
const QString kMissingKonstr = QStringLiteral("ОШИБКА! Указано не доступное ограждение.");
const QString kMissingHint = QStringLiteral("Такого ограждения больше нет. Выберите другое.");
const QString kMissingMessage = QStringLiteral("Используется удаленное ограждение, необходимо выбрать другое.");
const QString kNoRoHint
    = QStringLiteral("Для этого ограждения не указан коэффициент Ro, см. Характеристика ограждений");
// A construction with Ro below this counts as having none: the cell gets the warning and
// kNoRoHint. Exactly 0.01 passes.
constexpr double kMinRo = 0.01;
// Used as a divisor: watts divided by it give kcal/h.
constexpr double kKcalPerWattHour = 1.163;

// Indexed by column number, so the order must follow the fc… columns. The first title is empty
// because column 0 holds text only in a total row.
const QStringList kFloorTitles = {
    QString(),
    QStringLiteral("Номер помещения"),
    QStringLiteral("Температура, °C"),
    QStringLiteral("Площадь пола, м²"),
    QStringLiteral("Тип"),
    QStringLiteral("Наименование помещения"),
    QStringLiteral("Объём не компенс.притока\nвоздуха, м³/час"),
    QStringLiteral("Pint, Па"),
    QStringLiteral("Дополнительные теплопоступления Вт"),
    QStringLiteral("Дополнительные потери тепла Вт"),
    QStringLiteral("Учёт теплоступлений с пола"),
    QStringLiteral("Тип для Энергопаспорта"),
    QStringLiteral("Секция\nздания"),
    QStringLiteral("Потери\nтепла"),
};

// Indexed by the rc… columns in the same way.
const QStringList kRoomTitles = {
    QString(),
    QStringLiteral("Ориентир"),
    QStringLiteral("Длина (а), м"),
    QStringLiteral("Высота (в), м"),
    QStringLiteral("Коэф. или t,°C"),
    QStringLiteral("Наименование ограждения"),
    QStringLiteral("Трансмиссионные\nпотери"),
};

// A loss of a result its room's edit has overtaken: still readable, plainly not current.
const QString kNotCurrentMark = QStringLiteral(" (не актуально)");

// The text goes in unescaped, so that setRoomTotal can pass a total that already carries its own
// tags.
QString notCurrentText(const QString& aText)
{
    return QStringLiteral("<FONT color=\"#808080\">") + aText + kNotCurrentMark + QStringLiteral("</FONT>");
}

QString shown(double aValue, const char* aPattern = "0.##")
{
    return zorvan::FormatFloat(QString::fromUtf8(aPattern), aValue);
}

// The bound keeps the rounding within 32 bits (at most 2147483647); a NaN, an infinity or anything
// from 2e9 up becomes 0. Halves go to the even number: 2.5 gives 2, 3.5 gives 4.
int wholeWatts(double aValue)
{
    return std::isfinite(aValue) && std::fabs(aValue) < 2e9 ? zorvan::RoundHalfEven32(aValue) : 0;
}

// Null when the enclosure has no results yet or they are of another kind, so each caller tests it.
// The enclosure itself must not be null.
std::shared_ptr<IРезТрансмПотерьОгражд> enclosureResult(TOgragdenie* aEnclosure)
{
    return std::dynamic_pointer_cast<IРезТрансмПотерьОгражд>(aEnclosure->GetInterface()->GetРезультаты());
}

struct TSpin {
    double minimum;
    double step;
    int decimals;
    // Last and with a default, so that an entry without an upper limit of its own can leave it
    // out.
    double maximum = TRoomGridModel::kSpinLimit;
};

// The spin editors of the floor mode, by column.
std::optional<TSpin> floorSpin(int aColumn)
{
    // These limits only describe the editor to the view; setData does not check a value against
    // them.
    switch (aColumn) {
    case fcTemper: return TSpin {-100, 1, 0, 100};
    case fcObNeKomVozd: return TSpin {0, 0.5, 1};
    case fcDavl: return TSpin {-TRoomGridModel::kSpinLimit, 0.5, 1};
    case fcTeplopost:
    case fcPoteri: return TSpin {0, 1, 1};
    default: return std::nullopt;
    }
}

std::optional<TSpin> roomSpin(int aColumn)
{
    switch (aColumn) {
    // A size of zero or below can be typed, so that the rule refuses it with a message
    // instead of the editor putting its own least value in its place.
    case rcRazmerA:
    case rcRazmerB: return TSpin {-TRoomGridModel::kSpinLimit, 0.5, 2};
    // The column takes a coefficient or a temperature, hence a lower limit that lets negative
    // degrees through.
    case rcPopKoef: return TSpin {-100, 0.5, 2};
    default: return std::nullopt;
    }
}

QVariant spinRole(const std::optional<TSpin>& aSpin, int aRole)
{
    // A column without a spin editor answers every spin role with an empty value, EditorRole
    // included.
    if (!aSpin)
        return {};
    switch (aRole) {
    case TRoomGridModel::EditorRole: return TRoomGridModel::edSpin;
    case TRoomGridModel::SpinMinimumRole: return aSpin->minimum;
    case TRoomGridModel::SpinMaximumRole: return aSpin->maximum;
    case TRoomGridModel::SpinStepRole: return aSpin->step;
    case TRoomGridModel::SpinDecimalsRole: return aSpin->decimals;
    default: return {};
    }
}

bool isSpinRole(int aRole)
{
    // Must list the same roles that spinRole answers: floorData and roomData send only these to
    // it, and a role missing here would end in their display branches.
    return aRole == TRoomGridModel::EditorRole || aRole == TRoomGridModel::SpinMinimumRole
        || aRole == TRoomGridModel::SpinMaximumRole || aRole == TRoomGridModel::SpinStepRole
        || aRole == TRoomGridModel::SpinDecimalsRole;
}

} // namespace

TRoomGridModel::TRoomGridModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

// ---- Filling ----------------------------------------------------------------------------

void TRoomGridModel::beginFill(TMode aMode, TZorvan* aProject)
{
    // Opens a reset that the caller has to close with endResetModel; in between, rows are added
    // without insert signals. m_notCurrent is left alone, so a mark outlives the change to another
    // floor or room.
    beginResetModel();
    m_mode = aMode;
    m_project = aProject;
    m_room = nullptr;
    m_rows.clear();
    m_top.clear();
    m_total.clear();
    m_wholeRoom = false;
}

int TRoomGridModel::addRow(TRow aRow)
{
    // The id is the place the row is about to take in m_rows. Parents and children refer to each
    // other by id, since pointers would break when the vector grows. A parent has to be added
    // before its openings.
    const int id = static_cast<int>(m_rows.size());
    if (aRow.parent < 0)
        m_top.push_back(id);
    else
        m_rows[static_cast<size_t>(aRow.parent)].children.push_back(id);
    m_rows.push_back(std::move(aRow));
    return id;
}

void TRoomGridModel::Clear()
{
    beginFill(TMode::None, nullptr);
    endResetModel();
}

void TRoomGridModel::FillFloor(TZorvan* aProject, TEtaj* aFloor)
{
    forgetOldResults();
    beginFill(TMode::Floor, aProject);
    // A null floor leaves the grid empty but in floor mode, so the headers stay.
    if (aFloor)
        for (TPomeshenie* room : aFloor->Помещения())
            addRow({room, nullptr, -1, {}, false});
    endResetModel();
}

void TRoomGridModel::FillRoom(TZorvan* aProject, TPomeshenie* aRoom)
{
    const std::vector<TOgragdenie*> enclosures = aRoom ? aRoom->Ограждения() : std::vector<TOgragdenie*>();
    // Comes before the reset, because it may report a project change, and that callback should
    // find the model with its former rows intact.
    alignOpenings(enclosures);
    forgetOldResults();
    beginFill(TMode::Room, aProject);
    m_room = aRoom;
    m_wholeRoom = true;
    for (TOgragdenie* enclosure : enclosures)
        addEnclosureRows(enclosure);
    // Has to come after all enclosures: TotalRowIndex and RefreshLosses rely on the total being
    // last in both m_top and m_rows.
    setRoomTotal();
    endResetModel();
}

void TRoomGridModel::FillEnclosure(TZorvan* aProject, TOgragdenie* aEnclosure)
{
    // Only a wall has openings to turn; an opening shown by itself has an owner and is skipped.
    // m_wholeRoom stays false in this fill, so no total row appears.
    if (aEnclosure && !aEnclosure->OgragdenieOwner)
        alignOpenings({aEnclosure});
    forgetOldResults();
    beginFill(TMode::Room, aProject);
    m_room = aEnclosure ? aEnclosure->Pomeshenie : nullptr;
    if (aEnclosure)
        addEnclosureRows(aEnclosure);
    endResetModel();
}

void TRoomGridModel::alignOpenings(const std::vector<TOgragdenie*>& aEnclosures)
{
    // An opening faces where its wall faces; the calculation reads the opening's own
    // orientation, so the grid turns it instead of only showing the wall's.
    std::vector<std::pair<TOgragdenie*, QString>> turns;
    // The differences are collected first, so that a room with nothing to turn takes no undo step
    // and does not mark the project as modified.
    for (TOgragdenie* enclosure : aEnclosures)
        for (TOgragdenie* opening : enclosure->Проемы())
            if (opening->Orintir() != enclosure->Orintir())
                turns.emplace_back(opening, enclosure->Orintir());
    if (turns.empty())
        return;
    // Announced before the first SetOrintir, so that the undo snapshot still holds the old
    // orientations. Three turned openings make one step, labelled with the first of them.
    changing(zorvan::Format(
        "Ввод ориентира %s для ограждения %s", {turns.front().second, EnclosureInLabel(*turns.front().first)}));
    for (const auto& [opening, orintir] : turns)
        opening->SetOrintir(orintir);
}

void TRoomGridModel::addEnclosureRows(TOgragdenie* aEnclosure)
{
    // Adds the grid row and also rewrites the text of the enclosure's tree node, if it has one, so
    // the tree follows each fill.
    const auto add = [this](TOgragdenie* aObject, int aParent) {
        const int id = addRow({nullptr, aObject, aParent, {}, false});
        TOgragKonstr* konstr = aObject->OgragKonstr();
        // The row is kept even without a construction, so that the user can pick another one in
        // it. The message goes out once for each such enclosure.
        if (!konstr) {
            if (m_message)
                m_message(kMissingMessage);
            if (aObject->Node)
                aObject->Node->SetText(kMissingKonstr);
            return id;
        }
        if (aObject->Node) {
            const std::shared_ptr<IРезТрансмПотерьОгражд> result = enclosureResult(aObject);
            const QString name = TEditingZorvan::ИмяКонструкции(aObject);
            // The node shows the bare name until there is a result, then the loss in whole watts:
            // 123.6 appears as 124.
            aObject->Node->SetText(result ? zorvan::Format("%s (<FONT color=\"#FF0000\">%d</FONT> Вт)",
                                       {name, wholeWatts(result->GetПотериБезИнфильтрации())})
                                          : name);
        }
        return id;
    };
    const int parent = add(aEnclosure, -1);
    // Goes one level deep only, which parent() depends on when it looks for a parent in m_top
    // alone.
    for (TOgragdenie* opening : aEnclosure->Проемы())
        add(opening, parent);
}

void TRoomGridModel::setRoomTotal()
{
    if (!m_room)
        return;
    // Without a result there is no total row at all, rather than an empty one.
    const std::shared_ptr<IОбшиеРезультатыПом> result = m_room->Результаты();
    if (!result)
        return;
    const double loss = result->GetПотериБезИнфильтрации();
    // A loss of 1163 W is shown with 1000 kcal/h below it.
    m_total = zorvan::Format("<B>%3.1f Вт<BR>%3.1f ккал/час</B>", {loss, loss / kKcalPerWattHour});
    if (notCurrent(result))
        m_total = notCurrentText(m_total);
    addRow({nullptr, nullptr, -1, {}, true});
}

bool TRoomGridModel::notCurrent(const std::shared_ptr<IОбшиеРезультатыПом>& aResult) const
{
    // Results are compared by address, so a newly calculated one is not found here and counts as
    // current. Null is not marked either.
    return aResult && m_notCurrent.contains(aResult.get());
}

void TRoomGridModel::markNotCurrent(const TPomeshenie& aRoom)
{
    // The map owns the result as well as using its address as the key: were it freed, a new result
    // could get the same address and wrongly appear overtaken. std::move is only a cast here, so
    // get() still sees the pointer. A second edit leaves the existing entry as it is.
    if (std::shared_ptr<IОбшиеРезультатыПом> result = aRoom.Результаты())
        m_notCurrent.try_emplace(result.get(), std::move(result));
}

// Run by the fills to keep the map from growing. A result that someone else still holds just stays
// until a later fill.
void TRoomGridModel::forgetOldResults()
{
    // A result held here alone is attached to no room any more.
    std::erase_if(m_notCurrent, [](const auto& aEntry) { return aEntry.second.use_count() == 1; });
}

void TRoomGridModel::RoomEdited(TPomeshenie* aRoom)
{
    if (!aRoom)
        return;
    // The mark is set before m_edited runs, since that call may calculate the room; in the reverse
    // order the fresh result would be the one marked.
    markNotCurrent(*aRoom);
    RefreshLosses();
    if (m_edited)
        m_edited(aRoom);
}

void TRoomGridModel::MarkAllNotCurrent(TZorvan* aProject)
{
    // Covers the whole project, not just the rows shown, so a room opened later carries the mark
    // too. A null project only repaints.
    if (aProject)
        for (const TPomeshenie* room : AllRooms(*aProject))
            markNotCurrent(*room);
    RefreshLosses();
}

void TRoomGridModel::RefreshLosses()
{
    if (m_mode == TMode::Floor) {
        // With no rooms the last row would be -1, which gives no valid index to report.
        if (!m_top.empty())
            emit dataChanged(index(0, fcLoss), index(static_cast<int>(m_top.size()) - 1, fcLoss));
        return;
    }
    if (m_mode != TMode::Room || !m_room)
        return;
    // Read before anything changes, as it decides which of the three cases below applies.
    const bool hadTotal = TotalRowIndex().isValid();
    // The total row comes or goes as a row of its own, never by filling the grid anew:
    // an edit in the grid calculates its room, and a reset would take every editor of
    // the grid with it (the one whose commit is running, the one Tab opens next).
    if (m_wholeRoom && !hadTotal && m_room->Результаты()) {
        // The total is appended, so it lands at the present count: with 3 walls it becomes row 3.
        // The condition has already found a result, so setRoomTotal adds exactly the one row
        // announced.
        const int row = static_cast<int>(m_top.size());
        beginInsertRows({}, row, row);
        setRoomTotal();
        endInsertRows();
    } else if (m_wholeRoom && hadTotal && !m_room->Результаты()) {
        // The total is the last entry in both vectors, so taking it off leaves the ids of the
        // other rows as they were.
        const int row = static_cast<int>(m_top.size()) - 1;
        beginRemoveRows({}, row, row);
        m_rows.pop_back();
        m_top.pop_back();
        m_total.clear();
        endRemoveRows();
    } else if (hadTotal) {
        // The total row is the last one made; setRoomTotal makes it anew.
        m_rows.pop_back();
        // The new total gets the same id and row as the old one, so existing indexes stay valid
        // and a dataChanged is enough.
        m_top.pop_back();
        setRoomTotal();
        const QModelIndex total = TotalRowIndex();
        emit dataChanged(index(total.row(), 0), index(total.row(), columnCount() - 1));
    }
    // Every bar is repainted, not just the edited one, because the room's total loss is the
    // maximum of them all.
    for (int top = 0; top < static_cast<int>(m_top.size()); ++top) {
        const QModelIndex first = index(top, rcLoss);
        emit dataChanged(first, first);
        const QModelIndex parent = index(top, 0);
        const int children = rowCount(parent);
        if (children > 0)
            emit dataChanged(index(0, rcLoss, parent), index(children - 1, rcLoss, parent));
    }
}

// ---- Rows ---------------------------------------------------------------------------------

const TRoomGridModel::TRow* TRoomGridModel::rowOf(const QModelIndex& aIndex) const
{
    // Null for the root, for an index of another model such as a proxy, and for an id past the
    // end. The pointer lasts only until m_rows next changes.
    if (!aIndex.isValid() || aIndex.model() != this)
        return nullptr;
    const auto id = static_cast<size_t>(aIndex.internalId());
    return id < m_rows.size() ? &m_rows[id] : nullptr;
}

TPomeshenie* TRoomGridModel::RoomAt(const QModelIndex& aIndex) const
{
    // Null for enclosure rows and for the total, so a caller can tell the kinds of row apart by
    // it.
    const TRow* row = rowOf(aIndex);
    return row ? row->room : nullptr;
}

TOgragdenie* TRoomGridModel::EnclosureAt(const QModelIndex& aIndex) const
{
    const TRow* row = rowOf(aIndex);
    return row ? row->enclosure : nullptr;
}

bool TRoomGridModel::IsTotalRow(const QModelIndex& aIndex) const
{
    const TRow* row = rowOf(aIndex);
    return row && row->total;
}

QModelIndex TRoomGridModel::TotalRowIndex() const
{
    // Looks only at the last top row, the one place a total can stand.
    if (m_top.empty() || !m_rows[static_cast<size_t>(m_top.back())].total)
        return {};
    return index(static_cast<int>(m_top.size()) - 1, 0);
}

int TRoomGridModel::DataRowCount() const
{
    // Counts openings too: a wall with two windows and the total row give 3.
    int count = 0;
    for (const TRow& row : m_rows)
        count += row.total ? 0 : 1;
    return count;
}

QModelIndex TRoomGridModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount(parent))
        return {};
    if (!parent.isValid()) {
        if (row >= static_cast<int>(m_top.size()))
            return {};
        // The id is the place in m_rows, not the row on screen. For a wall with two openings
        // followed by a second wall, the second wall is row 1 but has id 3.
        return createIndex(row, column, static_cast<quintptr>(m_top[static_cast<size_t>(row)]));
    }
    const TRow* up = rowOf(parent);
    // Only column 0 has children, as Qt's tree views expect; rowCount keeps the same rule.
    if (!up || parent.column() != 0 || row >= static_cast<int>(up->children.size()))
        return {};
    return createIndex(row, column, static_cast<quintptr>(up->children[static_cast<size_t>(row)]));
}

QModelIndex TRoomGridModel::parent(const QModelIndex& child) const
{
    const TRow* row = rowOf(child);
    if (!row || row->parent < 0)
        return {};
    // A row knows its parent's id but not the parent's screen row, so that is searched for. Column
    // 0 must be returned to match what index() was given as the parent.
    for (size_t i = 0; i < m_top.size(); ++i)
        if (m_top[i] == row->parent)
            return createIndex(static_cast<int>(i), 0, static_cast<quintptr>(row->parent));
    return {};
}

int TRoomGridModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_top.size());
    const TRow* row = rowOf(parent);
    return row && parent.column() == 0 ? static_cast<int>(row->children.size()) : 0;
}

int TRoomGridModel::columnCount(const QModelIndex&) const
{
    switch (m_mode) {
    case TMode::Floor: return kFloorColumns;
    case TMode::Room: return kRoomColumns;
    // With no columns, index() refuses everything after Clear.
    default: return 0;
    }
}

QVariant TRoomGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const QStringList& titles = m_mode == TMode::Floor ? kFloorTitles : kRoomTitles;
    // The titles picked above are the room's even in mode None, so the mode is tested before they
    // are used.
    if (m_mode == TMode::None || section < 0 || section >= titles.size())
        return {};
    if (role == Qt::DisplayRole)
        return titles[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role == Qt::ToolTipRole && m_mode == TMode::Room && section == rcPopKoef)
        return QStringLiteral("Температура смежного помещения");
    return {};
}

QVariant TRoomGridModel::data(const QModelIndex& index, int role) const
{
    const TRow* row = rowOf(index);
    if (!row)
        return {};
    // The total is one text in column 0, the other cells of its row being empty. It is also the
    // tooltip.
    if (row->total) {
        if (index.column() == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return m_total;
        return {};
    }
    if (index.column() == 0)
        return {};
    // With the total row dealt with, a floor row always has its room and a room row its enclosure,
    // so both functions dereference them without a test.
    return m_mode == TMode::Floor ? floorData(*row, index.column(), role) : roomData(*row, index.column(), role);
}

QVariant TRoomGridModel::floorData(const TRow& aRow, int aColumn, int aRole) const
{
    TPomeshenie& room = *aRow.room;
    if (isSpinRole(aRole)) {
        // The floor area has no entry in floorSpin, so its other spin roles stay empty.
        if (aColumn == fcPloshPola && aRole == EditorRole)
            return edCalculator;
        if (aRole == EditorRole) {
            switch (aColumn) {
            case fcType:
            case fcPasportType: return edList;
            case fcName: return edEllipsis;
            case fcSection: return edSection;
            case fcNomer: return edText;
            // Columns not named here go on to spinRole, which reports a spin editor or nothing.
            default: break;
            }
        }
        return spinRole(floorSpin(aColumn), aRole);
    }
    if (aRole == ChoicesRole) {
        if (aColumn == fcType)
            return TТипПомещения();
        if (aColumn == fcPasportType)
            return PassportPartList();
        if (aColumn == fcSection && m_project) {
            QStringList numbers;
            for (const auto& section : m_project->СекцияЗданияЛист()->Лист)
                numbers << QString::number(section->Номер);
            // Given as text, like the EditRole value of this column, so that the current section
            // can be found among the choices.
            return numbers;
        }
        return {};
    }
    if (aRole == ChoiceNotesRole && aColumn == fcSection && m_project) {
        QStringList notes;
        // Walks the same list as the section choices, so note i belongs to number i. The remark is
        // escaped because it stands next to mark-up.
        for (const auto& section : m_project->СекцияЗданияЛист()->Лист)
            notes << zorvan::Format("Высота <B>%4.1f</B> м %s", {section->Высота, section->Примечание.toHtmlEscaped()});
        return notes;
    }
    if (aColumn == fcUchetPola) {
        if (aRole == Qt::CheckStateRole)
            return room.UchetTeplopostPola ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (aRole == PlainRole)
        return aColumn == fcNomer || aColumn == fcName || aColumn == fcType || aColumn == fcPasportType;
    // Editing starts from the stored value, display from the rounded one: an area of 12.346 is
    // edited as 12.346 but shown as 12.35.
    if (aRole == Qt::EditRole) {
        switch (aColumn) {
        case fcNomer: return room.Nomer();
        case fcTemper: return room.Temper;
        case fcPloshPola: return room.PloshPola;
        case fcType: return room.TypeName();
        case fcName: return room.name();
        case fcObNeKomVozd: return room.ObNeKomVozd;
        case fcDavl: return room.Davl;
        case fcTeplopost: return room.TeplopostAdditional;
        case fcPoteri: return room.PoteriAdditional;
        case fcPasportType: return room.ТипДляЭенргопаспорта;
        case fcSection: return QString::number(room.НомерСекции);
        default: return {};
        }
    }
    if (aRole != Qt::DisplayRole)
        return {};
    switch (aColumn) {
    case fcNomer: return room.Nomer();
    case fcTemper: return shown(room.Temper, "0.#");
    case fcPloshPola: return shown(room.PloshPola);
    case fcType: return room.TypeName();
    case fcName: return room.name();
    case fcObNeKomVozd: return shown(room.ObNeKomVozd);
    case fcDavl: return shown(room.Davl);
    case fcTeplopost: return shown(room.TeplopostAdditional);
    case fcPoteri: return shown(room.PoteriAdditional);
    case fcPasportType: return room.ТипДляЭенргопаспорта;
    case fcSection: return QString::number(room.НомерСекции);
    case fcLoss: {
        const std::shared_ptr<IОбшиеРезультатыПом> result = room.Результаты();
        if (!result)
            return QStringLiteral("ещё нет данных");
        // The room's load as the results show it: the same number, the same text.
        const QString load = zorvan::Format("%d Вт", {result->GetНагрузкаСО()});
        if (notCurrent(result))
            return notCurrentText(load);
        return QStringLiteral("<FONT color=\"#FF0000\"><B>") + load + QStringLiteral("</B></FONT>");
    }
    default: return {};
    }
}

QVariant TRoomGridModel::roomData(const TRow& aRow, int aColumn, int aRole) const
{
    TOgragdenie& enclosure = *aRow.enclosure;
    if (isSpinRole(aRole)) {
        if (aRole == EditorRole && aColumn == rcOrintir)
            return edList;
        if (aRole == EditorRole && aColumn == rcKonstr)
            return edEllipsis;
        return spinRole(roomSpin(aColumn), aRole);
    }
    if (aRole == ChoicesRole) {
        if (aColumn == rcOrintir)
            return OrientationList(m_project && m_project->ТиповойПроект);
        return {};
    }
    TOgragKonstr* konstr = enclosure.OgragKonstr();
    if (aColumn == rcKonstr) {
        // The null test comes first, so Ro is asked only of a construction that exists.
        if (aRole == WarningRole)
            return !konstr || konstr->Ro() < kMinRo;
        // A missing construction outranks a missing Ro, and the enclosure's own comment shows only
        // when neither applies.
        if (aRole == Qt::ToolTipRole)
            return !konstr ? kMissingHint : konstr->Ro() < kMinRo ? kNoRoHint : enclosure.Comment().toHtmlEscaped();
        if (aRole == Qt::DisplayRole) {
            if (!konstr)
                return kMissingKonstr;
            // The name is escaped because it sits inside mark-up; the EditRole below returns it as
            // stored.
            return QStringLiteral("(%1) <FONT color=\"#FF0000\">").arg(enclosure.nOgr()) + konstr->Name.toHtmlEscaped()
                + QStringLiteral("</FONT>");
        }
        if (aRole == Qt::EditRole)
            return konstr ? konstr->Name : QString();
        return {};
    }
    if (aColumn == rcPopKoef && aRole == Qt::ToolTipRole)
        return QStringLiteral("Температура смежного помещения");
    if (aColumn == rcLoss) {
        const std::shared_ptr<IОбшиеРезультатыПом> roomResult = m_room ? m_room->Результаты() : nullptr;
        const std::shared_ptr<IРезТрансмПотерьОгражд> result = enclosureResult(&enclosure);
        // The room's total is the bar's maximum, so without a positive one there is nothing to
        // measure against. Written as a negated comparison, the test also refuses a NaN.
        if (!roomResult || !result || !(roomResult->GetПотериБезИнфильтрации() > 0))
            return {};
        const int loss = wholeWatts(result->GetПотериБезИнфильтрации());
        switch (aRole) {
        case Qt::DisplayRole:
            // The bar paints its text as it is: the mark is words, not mark-up.
            return notCurrent(roomResult) ? zorvan::Format("%d Вт", {loss}) + kNotCurrentMark
                                          : zorvan::Format("%d Вт", {loss});
        // Rounded like the bar's value, so the two stay comparable: 250.4 W out of 1000 W gives a
        // bar of 250 out of 1000.
        case TRoomGridModel::BarMaximumRole: return wholeWatts(roomResult->GetПотериБезИнфильтрации());
        case TRoomGridModel::BarValueRole: return loss;
        default: return {};
        }
    }
    if (aRole == PlainRole)
        return aColumn == rcOrintir;
    if (aRole == Qt::EditRole) {
        switch (aColumn) {
        case rcOrintir: return enclosure.Orintir();
        case rcRazmerA: return enclosure.RazmerA;
        case rcRazmerB: return enclosure.RazmerB;
        case rcPopKoef: return enclosure.PopKoef;
        default: return {};
        }
    }
    if (aRole != Qt::DisplayRole)
        return {};
    switch (aColumn) {
    case rcOrintir: return enclosure.Orintir();
    case rcRazmerA: return shown(enclosure.RazmerA);
    case rcRazmerB: return shown(enclosure.RazmerB);
    case rcPopKoef: return shown(enclosure.PopKoef);
    default: return {};
    }
}

Qt::ItemFlags TRoomGridModel::flags(const QModelIndex& index) const
{
    const TRow* row = rowOf(index);
    if (!row)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (row->total || index.column() == 0)
        return result;
    if (m_mode == TMode::Floor) {
        // The tick is changed by a click through CheckStateRole, so the cell gets no editor.
        if (index.column() == fcUchetPola)
            return result | Qt::ItemIsUserCheckable;
        if (index.column() != fcLoss)
            result |= Qt::ItemIsEditable;
    } else if (index.column() != rcLoss && !(index.column() == rcOrintir && row->enclosure->OgragdenieOwner)) {
        // An opening faces where its wall faces: its orientation follows the wall's.
        result |= Qt::ItemIsEditable;
    }
    return result;
}

// ---- Editing ----------------------------------------------------------------------------

void TRoomGridModel::changing(const QString& aLabel) const
{
    // Without a callback the edit still goes ahead, just with no undo step.
    if (m_changing)
        m_changing(aLabel);
}

void TRoomGridModel::changed(const QModelIndex& aIndex)
{
    // Taken in column 0 because only that index has children to count in the loop below.
    const QModelIndex first = index(aIndex.row(), 0, aIndex.parent());
    emit dataChanged(first, index(aIndex.row(), columnCount() - 1, aIndex.parent()));
    // An enclosure's openings follow its orientation.
    for (int child = 0; child < rowCount(first); ++child)
        emit dataChanged(index(child, 0, first), index(child, columnCount() - 1, first));
}

void TRoomGridModel::refused(const QString& aText) const
{
    // An empty text means nothing was refused, which lets setData call this after each text edit.
    // The refusal callback takes the place of the message, so the user is not told twice.
    if (aText.isEmpty())
        return;
    if (m_refusal)
        m_refusal(aText);
    else if (m_message)
        m_message(aText);
}

bool TRoomGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const TRow* row = rowOf(index);
    if (!row || row->total)
        return false;
    // Handed to the rule functions, which receive it along with the value and so can announce a
    // change before making it.
    const TProjectChanging changingFn = [this](const QString& aLabel) { changing(aLabel); };
    bool applied = false;
    if (row->room) {
        if (role == Qt::CheckStateRole && index.column() == fcUchetPola)
            applied = SetFloorGainsCounted(
                *row->room, static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked, changingFn);
        else if (role == Qt::EditRole && index.column() == fcType && value.typeId() == QMetaType::Int)
            applied = ChooseRoomType(*row->room, value.toInt(), changingFn);
        else if (role == Qt::EditRole) {
            // A room type chosen from the list arrives as an integer and is caught by the branch
            // above; here it would be taken for typed text.
            applied = ApplyRoomEdit(*row->room, index.column(), value.toString(), changingFn);
            // A room's number refuses a text that is no number (and the floor area a
            // number below zero): the user learns why the value stayed.
            refused(RefusedRoomEdit(index.column(), value.toString()));
        }
    } else if (row->enclosure && role == Qt::EditRole) {
        applied = ApplyEnclosureEdit(*row->enclosure, index.column(), value.toString(), changingFn);
        // Asked with the column and the typed text alone, whether or not the edit was applied.
        refused(RefusedEnclosureEdit(index.column(), value.toString()));
    }
    // A refused edit repaints nothing and leaves the room's result current.
    if (applied) {
        changed(index);
        // The losses shown for the room no longer answer to it until it is calculated again.
        RoomEdited(m_mode == TMode::Floor ? row->room : m_room);
    }
    return applied;
}
