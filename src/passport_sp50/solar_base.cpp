/*
 * Keeps a table of solar radiation by settlement and exchanges its rows with the project's record,
 * behind a grid model for editing. LoadSunDataToSunGrid comes first: it reads the base, finds or
 * adds the record's settlement and ticks its row. The user then edits through TSolarBaseModel,
 * which holds no rows itself and forwards to the TSolarBase it references. LoadSunGridToSunData
 * finally copies the ticked row into the record. The two directions share the ticked row number,
 * and the name of a settlement added on loading, which Prompt turns into advice. A radiation value
 * of zero counts as missing throughout.
 */
#include "passport_sp50/solar_base.h"

#include <QLocale>

#include "model/exception.h"
#include "model/paths.h"
#include "platform/numeric.h"
#include "platform/program_name.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

using namespace zorvan;

namespace {

struct TFieldInfo {
    const char* name;
    const char* title;
};

// The order must match the field constants of TSolarBase, because names, titles and grid columns
// are all looked up here by position.
const TFieldInfo kFields[TSolarBase::kFieldCount] = {
    {"Name", "Наименование "},
    {"GorPol", "Гор.пол."},
    {"C", "Север"},
    {"CVCZ", "СВ/CЗ"},
    {"VZ", "ВЗ"},
    {"UVUZ", "ЮВ/ЮЗ"},
    {"U", "Юг"},
};

const QString kNoSettlementText = QStringLiteral(
    "Место застройки не выбрано, в базу солнечной радиации ничего не добавлено. Выберите населённый пункт "
    "на странице «Общие данные» главного окна или отметьте его строку в базе солнечной радиации на шаге 3.");

// The box has a single Ok answer, so nothing is returned and the callers carry on regardless.
void Tell(const QString& aText)
{
    UserInteraction().MessageBox(zorvan::kProgramName, aText, MessageKind::Information, {MessageAnswer::Ok});
}

} // namespace

QString TSolarBase::FileName()
{
    return QStringLiteral("Base_Soln_Rad.xml");
}

// A number outside the table gives an empty string instead of reading past kFields.
QString TSolarBase::FieldName(int aField)
{
    return aField >= 0 && aField < kFieldCount ? QString::fromLatin1(kFields[aField].name) : QString();
}

QString TSolarBase::FieldTitle(int aField)
{
    return aField >= 0 && aField < kFieldCount ? QString::fromUtf8(kFields[aField].title) : QString();
}

// The required names come from kFields, the same source EmptyTable uses, so a field added there
// reaches both.
TReferenceTableSpec TSolarBase::Spec()
{
    TReferenceTableSpec spec;
    spec.file = FileName();
    spec.label = QStringLiteral("База солнечной радиации ");
    spec.kindText = QStringLiteral("таблица базы солнечной радиации");
    for (int f = 0; f < kFieldCount; ++f)
        spec.requiredFields.append(FieldName(f));
    spec.nameField = FieldName(fName);
    return spec;
}

TDataPacket TSolarBase::EmptyTable()
{
    TDataPacket table;
    table.AddField(FieldName(fName), QStringLiteral("string"), 150);
    // The loop starts after the name, which is the one text column and has been added above with
    // its own width.
    for (int f = fGorPol; f < kFieldCount; ++f)
        table.AddField(FieldName(f), QStringLiteral("r8"));
    return table;
}

// Compares by the beginning of the name, not for equality, so the first fitting row in table order
// wins; -1 means none fits.
int TSolarBase::Find(const QString& aName) const
{
    const TDataPacket& packet = m_table.Packet();
    for (int r = 0; r < packet.RowCount(); ++r) {
        if (StartsWithText(packet.Value(r, fName).toString(), aName))
            return r;
    }
    return -1;
}

// Returns the row that belongs to the record: the one found, or the one just added. Without a
// settlement it returns row 0, or -1 for an empty table, and leaves nothing ticked. A null record
// is created first, so the caller holds one afterwards.
int TSolarBase::LoadSunDataToSunGrid(std::shared_ptr<IСолнечРад>& aСолнечРад, const QString& aBaseFolder)
{
    if (!aСолнечРад)
        aСолнечРад = std::make_shared<TСолнечРадImpl>();
    // The lookup is made only for its exception, which is replaced by a text naming the folder and
    // the consequence. It precedes the load, so a missing file leaves the current table and tick
    // as they were. aBaseFolder serves this text alone.
    try {
        (void)TPathForZorvan::GetFile(FileName());
    } catch (const EZorvanException&) {
        throw EZorvanException(QStringLiteral("Файл не доступен: ") + aBaseFolder + FileName()
            + QStringLiteral(". Данные о солнечной радиации не загружены"));
    }
    m_table.Load();
    // The old row number and added name belong to the previous contents, so they are dropped
    // before any of the returns below.
    m_ticked = -1;
    m_added.clear();
    const int first = RowCount() > 0 ? 0 : -1;

    const QString name = aСолнечРад->GetНаселенныйПункт();
    if (name.isEmpty())
        return first;
    // What the project shows while no settlement is chosen is no settlement: it is
    // neither looked up nor stored in the base, and the record does not keep it.
    if (TrimText(name).compare(kНетДанных, Qt::CaseInsensitive) == 0) {
        // With the name emptied, LoadSunGridToSunData will leave the record with zero radiation
        // values unless a row is ticked by then.
        aСолнечРад->SetНаселенныйПункт(QString());
        Tell(kNoSettlementText);
        return first;
    }
    const int row = Find(name);
    if (row >= 0) {
        m_ticked = row;
        // An empty cell converts to 0, which overwrites the record's value and is then reported by
        // CheckSunData as missing.
        const auto value = [&](int aField) { return Value(row, aField).toDouble(); };
        aСолнечРад->SetВеличСолнечРадС(value(fC));
        aСолнечРад->SetВеличСолнечРадСВ(value(fCVCZ));
        aСолнечРад->SetВеличСолнечРадВЗ(value(fVZ));
        aСолнечРад->SetВеличСолнечРадЮВЮЗ(value(fUVUZ));
        aСолнечРад->SetВеличСолнечРадЮ(value(fU));
        aСолнечРад->SetВеличСолнечРадГор(value(fGorPol));
        CheckSunData(*aСолнечРад);
        return row;
    }

    Tell(QStringLiteral("Название такого пункта - ") + name + QStringLiteral(" не найдено, запись будет добавлена"));
    TDataPacket& packet = m_table.Packet();
    const int added = m_table.AppendRow();
    packet.SetValue(added, fName, name);
    // A value the record does not have (0 counts as missing) stays an empty cell, so
    // the row shows what is still to be typed and is never read as a measured 0.
    const auto put = [&](int aField, double aValue) {
        if (!IsZero(aValue))
            packet.SetValue(added, aField, aValue);
    };
    put(fGorPol, aСолнечРад->GetВеличСолнечРадГор());
    put(fC, aСолнечРад->GetВеличСолнечРадС());
    put(fCVCZ, aСолнечРад->GetВеличСолнечРадСВ());
    put(fVZ, aСолнечРад->GetВеличСолнечРадВЗ());
    put(fUVUZ, aСолнечРад->GetВеличСолнечРадЮВЮЗ());
    put(fU, aСолнечРад->GetВеличСолнечРадЮ());
    m_table.Save();
    // Set directly, since SetTicked would refuse the new row when its north cell is still empty.
    m_ticked = added;
    m_added = name;
    return added;
}

// Lists the surfaces in a fixed order for both the message and the prompt; with only north and
// south at zero the result is "север", "юг".
QStringList TSolarBase::MissingValues(IСолнечРад& aСолнечРад)
{
    QStringList missing;
    const auto check = [&](double aValue, const char* aSurface) {
        if (IsZero(aValue))
            missing << QString::fromUtf8(aSurface);
    };
    check(aСолнечРад.GetВеличСолнечРадГор(), "горизонтальная поверхность");
    check(aСолнечРад.GetВеличСолнечРадС(), "север");
    check(aСолнечРад.GetВеличСолнечРадСВ(), "северо-восток и северо-запад");
    check(aСолнечРад.GetВеличСолнечРадВЗ(), "восток и запад");
    check(aСолнечРад.GetВеличСолнечРадЮВЮЗ(), "юго-восток и юго-запад");
    check(aСолнечРад.GetВеличСолнечРадЮ(), "юг");
    return missing;
}

// Worked out afresh from the table at each call, so the text follows the user's typing. It asks
// first for the missing values, then for the tick, and is empty once both are done or when no
// settlement was added.
QString TSolarBase::Prompt() const
{
    if (m_added.isEmpty())
        return QString();
    // Looked up by name because deleting rows above would shift a remembered number.
    const int row = Find(m_added);
    if (row < 0)
        return QString();
    // A temporary record lets MissingValues judge the row by the same rule as the project's own
    // record.
    TСолнечРадImpl values;
    const auto value = [&](int aField) { return Value(row, aField).toDouble(); };
    values.SetВеличСолнечРадГор(value(fGorPol));
    values.SetВеличСолнечРадС(value(fC));
    values.SetВеличСолнечРадСВ(value(fCVCZ));
    values.SetВеличСолнечРадВЗ(value(fVZ));
    values.SetВеличСолнечРадЮВЮЗ(value(fUVUZ));
    values.SetВеличСолнечРадЮ(value(fU));
    const QStringList missing = MissingValues(values);
    const QString name = Value(row, fName).toString();
    if (!missing.isEmpty()) {
        return QStringLiteral("Населённый пункт «") + name
            + QStringLiteral("» добавлен в базу солнечной радиации без значений. Введите в его строке значения "
                             "солнечной радиации за отопительный период, МДж/м² (не заданы: ")
            + missing.join(QStringLiteral(", ")) + QStringLiteral("), и отметьте строку.");
    }
    // Loading ticks the added row itself, so this is reached when the tick has since been removed
    // or moved.
    if (m_ticked != row)
        return QStringLiteral("Отметьте строку «") + name
            + QStringLiteral("», чтобы её значения солнечной радиации вошли в паспорт.");
    return QString();
}

void TSolarBase::LoadSunGridToSunData(IСолнечРад& aСолнечРад) const
{
    // A record without a settlement must not keep radiation values from an earlier one. The zeros
    // are set before the tick is examined, so a ticked row still replaces them below.
    if (aСолнечРад.GetНаселенныйПункт().isEmpty()) {
        aСолнечРад.SetНаселенныйПункт(QString());
        aСолнечРад.SetВеличСолнечРадС(0);
        aСолнечРад.SetВеличСолнечРадСВ(0);
        aСолнечРад.SetВеличСолнечРадВЗ(0);
        aСолнечРад.SetВеличСолнечРадЮВЮЗ(0);
        aСолнечРад.SetВеличСолнечРадЮ(0);
        aСолнечРад.SetВеличСолнечРадГор(0);
    }
    if (m_ticked < 0 || m_ticked >= RowCount()) {
        // The record keeps the values it had; those are what the passport will use, so
        // the user hears of any it lacks.
        if (!aСолнечРад.GetНаселенныйПункт().isEmpty())
            CheckSunData(aСолнечРад);
        return;
    }
    const auto value = [&](int aField) { return Value(m_ticked, aField).toDouble(); };
    aСолнечРад.SetНаселенныйПункт(Value(m_ticked, fName).toString());
    aСолнечРад.SetВеличСолнечРадС(value(fC));
    aСолнечРад.SetВеличСолнечРадСВ(value(fCVCZ));
    aСолнечРад.SetВеличСолнечРадВЗ(value(fVZ));
    aСолнечРад.SetВеличСолнечРадЮВЮЗ(value(fUVUZ));
    aСолнечРад.SetВеличСолнечРадЮ(value(fU));
    aСолнечРад.SetВеличСолнечРадГор(value(fGorPol));
    CheckSunData(aСолнечРад);
}

// True only when all six values are non-zero. The message is the whole effect for the callers
// here: they ignore the result, and neither loading nor writing back is stopped.
bool TSolarBase::CheckSunData(IСолнечРад& aСолнечРад)
{
    const bool complete = !IsZero(aСолнечРад.GetВеличСолнечРадС()) && !IsZero(aСолнечРад.GetВеличСолнечРадЮ())
        && !IsZero(aСолнечРад.GetВеличСолнечРадЮВЮЗ()) && !IsZero(aСолнечРад.GetВеличСолнечРадВЗ())
        && !IsZero(aСолнечРад.GetВеличСолнечРадСВ()) && !IsZero(aСолнечРад.GetВеличСолнечРадГор());
    if (!complete) {
        Tell(QStringLiteral("У выбранного Вами населённого пункта нехватает данных о солнечной радиации, внесите или "
                            "выбирите другой населённый пункт.\nНе заданы значения: ")
            + MissingValues(aСолнечРад).join(QStringLiteral(", ")) + QLatin1Char('.'));
    }
    return complete;
}

// One number holds the tick, so ticking a row unticks the previous one. Unticking a row that is
// not ticked succeeds and changes nothing.
bool TSolarBase::SetTicked(int aRow, bool aTicked)
{
    if (aRow < 0 || aRow >= RowCount())
        return false;
    if (!aTicked) {
        if (m_ticked == aRow)
            m_ticked = -1;
        return true;
    }
    // The north cell decides whether a row can be ticked: it must hold a value, and a typed 0 is
    // one.
    if (!Value(aRow, fC).isValid())
        return false;
    m_ticked = aRow;
    return true;
}

void TSolarBase::SetValue(int aRow, int aField, const QVariant& aValue)
{
    m_table.Packet().SetValue(aRow, aField, aValue);
}

int TSolarBase::AppendRow()
{
    return m_table.AppendRow();
}

bool TSolarBase::DeleteRow(int aRow)
{
    if (!m_table.DeleteRow(aRow))
        return false;
    // Keeps the tick on the same settlement as rows move up: with row 5 ticked, deleting row 2
    // makes it 4, deleting row 5 clears it, and deleting row 7 leaves it.
    if (m_ticked == aRow)
        m_ticked = -1;
    else if (m_ticked > aRow)
        --m_ticked;
    return true;
}

// ---- the grid model ----

TSolarBaseModel::TSolarBaseModel(TSolarBase& aBase, QObject* aParent)
    : QAbstractTableModel(aParent)
    , m_base(aBase)
{
}

// The model caches nothing, so an empty reset is enough to make the views read the base again.
void TSolarBaseModel::Reload()
{
    beginResetModel();
    endResetModel();
}

int TSolarBaseModel::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : m_base.RowCount();
}

int TSolarBaseModel::columnCount(const QModelIndex& aParent) const
{
    // The extra column is the tick box at 0, so grid column n shows field n - 1.
    return aParent.isValid() ? 0 : TSolarBase::kFieldCount + 1;
}

QVariant TSolarBaseModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid() || aIndex.row() >= m_base.RowCount())
        return {};
    const int row = aIndex.row();
    if (aIndex.column() == 0) {
        if (aRole == Qt::CheckStateRole)
            return m_base.TickedRow() == row ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    const int field = aIndex.column() - 1;
    const QVariant value = m_base.Value(row, field);
    switch (aRole) {
    case Qt::DisplayRole:
        // An empty cell shows as blank, not as 0, so a missing value stays visible.
        if (!value.isValid())
            return QString();
        if (field == TSolarBase::fName)
            return value.toString();
        // The shortest form that reads back as the same number, with a decimal comma: 12.5 shows
        // as "12,5".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
            .replace(QLatin1Char('.'), QLatin1Char(','));
    case Qt::EditRole:
        if (field == TSolarBase::fName)
            return value.toString();
        return value;
    case Qt::TextAlignmentRole:
        if (field != TSolarBase::fName)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

bool TSolarBaseModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (!aIndex.isValid() || aIndex.row() >= m_base.RowCount())
        return false;
    const int row = aIndex.row();
    if (aIndex.column() == 0) {
        if (aRole != Qt::CheckStateRole)
            return false;
        // Remembered before SetTicked moves the tick, because the row that loses it must be
        // repainted too.
        const int before = m_base.TickedRow();
        const bool ticked = aValue.toInt() == Qt::Checked;
        if (!m_base.SetTicked(row, ticked))
            return false;
        if (before >= 0 && before != row)
            emit dataChanged(index(before, 0), index(before, 0), {Qt::CheckStateRole});
        emit dataChanged(aIndex, aIndex, {Qt::CheckStateRole});
        return true;
    }
    if (aRole != Qt::EditRole)
        return false;
    // A value the table rejects by exception becomes a refused edit, with the text kept in
    // m_lastError until an edit succeeds.
    try {
        m_base.SetValue(row, aIndex.column() - 1, aValue);
    } catch (const zorvan::Exception& error) {
        m_lastError = error.message();
        return false;
    }
    m_lastError.clear();
    emit dataChanged(aIndex, aIndex, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TSolarBaseModel::flags(const QModelIndex& aIndex) const
{
    if (!aIndex.isValid())
        return Qt::NoItemFlags;
    if (aIndex.column() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TSolarBaseModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    // Row headers fall through to Qt's default, which numbers them from 1.
    if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
    return aSection == 0 ? QString() : TSolarBase::FieldTitle(aSection - 1);
}

bool TSolarBaseModel::AppendRecord()
{
    const int row = m_base.RowCount();
    // Qt needs the position announced before the row exists; it is the current row count because
    // the new row goes to the end.
    beginInsertRows({}, row, row);
    m_base.AppendRow();
    endInsertRows();
    return true;
}

bool TSolarBaseModel::RemoveRecord(int aRow)
{
    if (aRow < 0 || aRow >= m_base.RowCount())
        return false;
    // The question comes first; the rows are announced only once the row is gone.
    if (!m_base.DeleteRow(aRow))
        return false;
    // A full reset also refreshes the tick column, whose row number may have shifted with the
    // deletion.
    Reload();
    return true;
}
