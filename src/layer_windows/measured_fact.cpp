/*
 * Works out the actual thermal resistance of enclosures from temperatures measured on both sides,
 * using a list of records shown in two editable tables. TFactTable checks each typed cell;
 * GetFromTab then reads both tables into the records, Rach calculates, and SetInTab rebuilds the
 * tables from the records, replacing whatever text they held. Row 0 of a table is its title row,
 * so record i stands in row i + 1 of both. Перенести calculates first and then writes the current
 * record as a layer into the enclosure composition handed to the constructor.
 */
#include "layer_windows/measured_fact.h"

#include <cmath>

#include "layers/enclosure_heat_calc.h"
#include "layers/layer_composition.h"
#include "model/exception.h"
#include "platform/numeric.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

using namespace zorvan;

namespace {

// SetInTab writes records through this and GetFromTab reads the text back, so a value that makes
// the round trip keeps only the decimals of its pattern.
QString Number(double aValue, const char* aPattern = "0.##")
{
    return FormatFloat(QString::fromLatin1(aPattern), aValue);
}

// The radiation of a surface: Θ(t) = ((t + 273) / 100)^4.
double Theta(double aT)
{
    // aT is in °C. For 20 °C this is 2.93^4 ≈ 73.70, for 18 °C 2.91^4 ≈ 71.71.
    return std::pow((aT + 273) / 100, 4);
}

// The black body's radiation coefficient, W/(m²·K⁴) · 10⁸.
constexpr double kC0 = 5.77;

void Message(const QString& aText)
{
    UserInteraction().MessageBox(zorvan::kProgramName, aText, MessageKind::Warning, {MessageAnswer::Ok});
}

} // namespace

// ---- The tables ----------------------------------------------------------------------

const std::vector<TFactTable::TRadiationChoice>& TFactTable::RadiationChoices()
{
    // The first text is the coefficient with a decimal comma, the second the surface. Several
    // surfaces share a coefficient, so the number in a cell does not tell which one was chosen.
    static const std::vector<TRadiationChoice> choices = {
        {QStringLiteral("5,37"), QStringLiteral("Мрамор шлифованный серый")},
        {QStringLiteral("5,37"), QStringLiteral("Мрамор шлифованный темный")},
        {QStringLiteral("2,42"), QStringLiteral("Гранит серый светлый шлифованный")},
        {QStringLiteral("2,31"), QStringLiteral("Известняк шлифованный светлый")},
        {QStringLiteral("2,31"), QStringLiteral("Известняк шлифованный темный")},
        {QStringLiteral("3,29"), QStringLiteral("Песчаник шлифованный красный")},
        {QStringLiteral("3,58"), QStringLiteral("Бетон, гладкая поверхность")},
        {QStringLiteral("5,25"), QStringLiteral("Силикатный кирпич")},
        {QStringLiteral("5,25"), QStringLiteral("Штукатурка светлая")},
        {QStringLiteral("5,42"), QStringLiteral("Штукатурка темная")},
        {QStringLiteral("5,18"), QStringLiteral("Эмалевые краски")},
    };
    return choices;
}

TFactTable::TFactTable(TKind aKind, QObject* aParent)
    : QAbstractTableModel(aParent)
    , m_kind(aKind)
{
}

QStringList TFactTable::Titles(TKind aKind)
{
    // A title's position is its column number, and ColumnWidths has to keep the same length: ten
    // entries for the measurements, seven for the results.
    if (aKind == Measurements)
        return {QString(), QStringLiteral("Наименование<br>ограждения"), QStringLiteral("Толщина<br>огражд<br>мм"),
            QStringLiteral("Температу-<br>ра замер<br>в помещении<br>°С"),
            QStringLiteral("Температу-<br>ра замер<br>снаружи<br>°С"),
            QStringLiteral("Температу-<br>ра  замер<br>внутренней<br>поверхности<br>°С"),
            QStringLiteral("Температу-<br>ра замер<br>внешней<br>поверхности<br>°С"),
            QStringLiteral("Скорость<br>ветра при замере<br>температур<br>м/сек"),
            QStringLiteral(" Коэффициент излучения С внутренней поверхности ограждения"),
            QStringLiteral(" Коэффициент излучения С наружней поверхности ограждения")};
    return {QString(), QStringLiteral("Коэффициент теплоотдачи<br>у внутрен<br>поверхности<br>Вт/(M2 x°C)"),
        QStringLiteral("Коэффициент теплоотдачи<br>у внешней<br>поверхности<br>Вт/(M2 x°C)"),
        QStringLiteral("Расчётный<br>коэффициент<br>теплопроводн<br>опр.из нутри<br>Вт/(M2 x°C)"),
        QStringLiteral("Расчётный<br>коэффициент<br>теплопроводн<br>опр.снаружи<br>Вт/(M2 x°C)"),
        QStringLiteral("Учётный конструк<br>коэффициент<br>теплопроводн<br>ограждения<br>Вт/(M2 x°C)"),
        QStringLiteral("Коэффициент теплоотдачи<br>у внеш, ветер<br>поверхности<br>Вт/(M2 x°C)")};
}

QString TFactTable::PlainTitle(TKind aKind, int aColumn)
{
    QString title = Titles(aKind).value(aColumn);
    // The hyphenated breaks must go first: "Температу-<br>ра замер" has to become "Температура
    // замер". Replacing the plain breaks first would leave "Температу- ра замер".
    title.replace(QStringLiteral("-<br>"), QString());
    title.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    return title.simplified();
}

TFactTable::TEditor TFactTable::Editor(TKind aKind, int aColumn)
{
    // Unless told otherwise a number column steps by 0.5 and refuses an empty cell.
    const auto number = [](double aMin, double aMax, int aDecimals, double aStep = 0.5, bool aEmpty = false) {
        TEditor e;
        e.type = TEditor::Number;
        e.minimum = aMin;
        e.maximum = aMax;
        e.decimals = aDecimals;
        e.step = aStep;
        e.emptyAllowed = aEmpty;
        return e;
    };
    if (aKind == Measurements) {
        switch (aColumn) {
        case fcName: return {TEditor::Text};
        case fcTols: return number(0, 1900, 0, 5);
        case fcTVnOkr: return number(-6, 60, 1);
        case fcTNarOkr: return number(-60, 60, 1);
        case fcTVn:
        case fcTNar: return number(-50, 100, 2);
        case fcVeter: return number(0, 25, 1);
        case fcCIzlVn:
        case fcCIzlNar: {
            // Only the type is set. Edit and GetFromTab treat this column as a number as well,
            // with the limits, decimals and empty rule that TEditor has by default.
            TEditor e;
            e.type = TEditor::Radiation;
            return e;
        }
        default: return {};
        }
    }
    // Each results column edits its own quantity: the heat-transfer coefficients, the
    // resistances (which the measurements may make negative) and the wind's αн.
    switch (aColumn) {
    case rcKvn:
    case rcKnar: return number(0, 100, 2);
    // Empty has to be allowed for the three resistances and the wind coefficient: SetInTab blanks
    // these cells for a record without a result, and GetFromTab would otherwise throw on its own
    // blanks.
    case rcRfactV:
    case rcRfactN: return number(-100, 100, 2, 0.5, true);
    case rcRfakt: return number(-100, 100, 3, 0.5, true);
    case rcKnarVetr: return number(0, 100, 2, 0.5, true);
    default: return {};
    }
}

std::vector<int> TFactTable::ColumnWidths(TKind aKind)
{
    if (aKind == Measurements)
        return {30, 200, 60, 90, 80, 85, 85, 85, 85, 85};
    return {30, 116, 116, 116, 116, 116, 100};
}

void TFactTable::SetRecordCount(int aCount)
{
    beginResetModel();
    // All former texts are dropped, not just the surplus rows, so the caller has to fill the cells
    // again. A negative count is taken as 0.
    m_rows.assign(static_cast<std::size_t>(std::max(aCount, 0)), QStringList());
    const int columns = columnCount();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i].resize(columns);
        // The first column holds the record's number from 1, which is also its row in the model.
        m_rows[i][0] = QString::number(i + 1);
    }
    endResetModel();
}

QString TFactTable::Cell(int aRow, int aColumn) const
{
    // The title row is not stored in m_rows, hence the shift by one below. A row or column outside
    // the table gives an empty text.
    if (aRow == 0)
        return Titles(m_kind).value(aColumn);
    if (aRow < 0 || aRow > static_cast<int>(m_rows.size()))
        return {};
    return m_rows[static_cast<std::size_t>(aRow - 1)].value(aColumn);
}

void TFactTable::SetCell(int aRow, int aColumn, const QString& aText)
{
    // Row 0 is refused because the titles are fixed. The text itself is not checked here; that is
    // the work of Edit, while SetInTab writes directly.
    if (aRow < 1 || aRow > static_cast<int>(m_rows.size()) || aColumn < 0 || aColumn >= columnCount())
        return;
    m_rows[static_cast<std::size_t>(aRow - 1)][aColumn] = aText;
    emit dataChanged(index(aRow, aColumn), index(aRow, aColumn));
}

bool TFactTable::Edit(int aRow, int aColumn, const QString& aText)
{
    // The flags rule out the title row, the number column and an invalid index, so the code below
    // can count on a real data cell.
    if (!(flags(index(aRow, aColumn)) & Qt::ItemIsEditable))
        return false;
    const TEditor editor = Editor(m_kind, aColumn);
    if (editor.type == TEditor::Text) {
        SetCell(aRow, aColumn, aText);
        return true;
    }
    const QString title = PlainTitle(m_kind, aColumn);
    // A blank clears the cell only where the column allows it; elsewhere it goes on to the number
    // check.
    if (editor.emptyAllowed && TrimText(aText).isEmpty()) {
        SetCell(aRow, aColumn, QString());
        return true;
    }
    const std::optional<double> value = ParseFloat(aText);
    // NaN has to be stopped here: both comparisons of the range check below are false for it, so
    // it would pass as a valid value.
    if (!value || !std::isfinite(*value)) {
        Message(QStringLiteral("«%1» не число (столбец «%2», строка %3). Введите число, например 20,5.")
                    .arg(aText, title)
                    .arg(aRow));
        return false;
    }
    // The limits themselves are accepted: a thickness of 1900 passes, 1901 does not. The typed
    // value is compared, before any rounding.
    if (*value < editor.minimum || *value > editor.maximum) {
        Message(
            QStringLiteral("Значение %1 вне пределов от %2 до %3 (столбец «%4», строка %5). Введите значение в этих "
                           "пределах.")
                .arg(Number(*value, "0.###"), Number(editor.minimum), Number(editor.maximum), title)
                .arg(aRow));
        return false;
    }
    // The cell gets the number in the table's own format, not the text as typed. Only a column
    // with more than two decimals, the resistance of the enclosure itself, keeps a third one.
    SetCell(aRow, aColumn, Number(*value, editor.decimals > 2 ? "0.###" : "0.##"));
    return true;
}

int TFactTable::rowCount(const QModelIndex& aParent) const
{
    // The title row is counted too, so a table without records still has one row. The model is
    // flat: no cell has children.
    return aParent.isValid() ? 0 : static_cast<int>(m_rows.size()) + 1;
}

int TFactTable::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : (m_kind == Measurements ? int(fcCount) : int(rcCount));
}

QVariant TFactTable::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid())
        return {};
    const bool title = aIndex.row() == 0;
    switch (aRole) {
    case Qt::DisplayRole:
    // Display and edit give the same text, so an editor opens with exactly what the cell shows.
    case Qt::EditRole: return Cell(aIndex.row(), aIndex.column());
    case TitleRowRole: return title;
    case Qt::TextAlignmentRole:
        if (title || aIndex.column() == 0)
            return int(Qt::AlignCenter);
        return int(Qt::AlignVCenter | Qt::AlignLeft);
    default: return {};
    }
}

Qt::ItemFlags TFactTable::flags(const QModelIndex& aIndex) const
{
    if (!aIndex.isValid())
        return Qt::NoItemFlags;
    // Titles can be neither selected nor edited; the number column can be selected only. Edit
    // relies on this as its own guard.
    if (aIndex.row() == 0)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (aIndex.column() > 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TFactTable::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (aRole != Qt::EditRole || !aIndex.isValid())
        return false;
    // A refused value gives false and leaves the old text in the cell; Edit has already told the
    // user why.
    return Edit(aIndex.row(), aIndex.column(), aValue.toString());
}

// ---- The records ---------------------------------------------------------------------

TMainFact::TMainFact(TLayersB* aSloi)
    : FSloi(aSloi)
    , fTabFakt(TFactTable::Measurements)
    , fTabRez(TFactTable::Results)
{
}

TFactOgr* TMainFact::Items(int aIndex) const
{
    // The pointer stays good while records are added or recalculated, because the list holds
    // pointers and GetFromTab assigns into the existing objects. It ends when DelOrg removes that
    // record.
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return fFactOgrList[static_cast<std::size_t>(aIndex)].get();
}

void TMainFact::AddOgr()
{
    auto record = std::make_unique<TFactOgr>();
    if (!fFactOgrList.empty()) {
        // What was typed has to reach the records first: the copy below should have it, and
        // SetInTab at the end rewrites every cell. If a cell is refused, this throws before the
        // new record is in the list.
        GetFromTab();
        // The copy is made from the last record, not the selected one. The resistances, the wind
        // coefficient and the result flag are not copied, so the new record starts without a
        // result of its own.
        const TFactOgr& last = *fFactOgrList.back();
        record->fName = last.fName;
        record->fTols = last.fTols;
        record->fTVn_okr = last.fTVn_okr;
        record->fTNar_okr = last.fTNar_okr;
        record->fTVn = last.fTVn;
        record->fTnar = last.fTnar;
        record->fVeter = last.fVeter;
        record->fKvn = last.fKvn;
        record->fKnar = last.fKnar;
        record->fC_izlVn = last.fC_izlVn;
        record->fC_izlNar = last.fC_izlNar;
    } else {
        // The "(R)" in the name matters: Перенести then stores the resistance itself in the layer
        // and does not ask for a thickness.
        record->fName = QStringLiteral("(R) Новое ограждение");
        record->fC_izlVn = 5.25;
        record->fC_izlNar = 5.37;
        if (FSloi) {
            TLayersB& sloi = *FSloi;
            for (int i = 0; i < sloi.Count(); ++i)
                record->fTols += sloi.Items(i)->Толщина;
            record->fTVn_okr = sloi.ТемперВнутр;
            record->fTNar_okr = sloi.ТемпВнешняя();
            // The calculation gets a pointer to this result, so it is declared first and outlives
            // it.
            TLayrsResult result;
            TТеплоРасчетОграждения calc(&sloi, &result);
            const double r = calc.ФактТермичСопротивСтены();
            const double n = TТеплоРасчетОграждения::КоэфN(sloi.ИмяОграждения());
            // The surface temperatures start as calculated values for the present layers, not as
            // measurements; the user types the measured ones over them.
            record->fTVn = calc.РасчетТемпНаВнутрПовОгр(n, record->fTNar_okr, r);
            record->fTnar = calc.РасчетТемпНаНарПовОгр(n, record->fTNar_okr, r);
            record->fKnar = sloi.АлфаНар();
            record->fKvn = sloi.АлфаВнутр();
        } else {
            // Without a composition these stand in for its two heat-transfer coefficients. They
            // must not be zero, since Rach refuses a zero coefficient when there is no wind.
            record->fKnar = 23;
            record->fKvn = 8.7;
        }
    }
    fFactOgrList.push_back(std::move(record));
    SetInTab();
}

void TMainFact::GetFromTab()
{
    // Everything is checked before anything is written, so a refused cell leaves every
    // record as it was.
    std::vector<TFactOgr> read;
    read.reserve(fFactOgrList.size());
    for (int i = 0; i < Count(); ++i) {
        const int row = i + 1;
        // Starting from a copy keeps whatever fields of the record the tables do not show.
        TFactOgr r = *fFactOgrList[static_cast<std::size_t>(i)];
        // Assumed true until a blank result cell turns it false. SetInTab blanks those cells when
        // the flag is false, so the flag survives the trip through the tables.
        r.fЕстьРезультат = true;
        const auto number = [&](TFactTable& aTable, int aColumn, double& aField) {
            const QString text = aTable.Cell(row, aColumn);
            const TFactTable::TEditor editor = TFactTable::Editor(aTable.Kind(), aColumn);
            if (editor.emptyAllowed && TrimText(text).isEmpty()) {
                aField = 0;
                r.fЕстьРезультат = false;
                return;
            }
            const std::optional<double> value = ParseFloat(text);
            if (!value || !std::isfinite(*value))
                throw EZorvanException(
                    QStringLiteral("В строке %1 таблицы %2, столбец «%3», не число: «%4». Исправьте значение.")
                        .arg(row)
                        .arg(aTable.Kind() == TFactTable::Measurements ? QStringLiteral("замеров")
                                                                       : QStringLiteral("результатов"))
                        .arg(TFactTable::PlainTitle(aTable.Kind(), aColumn))
                        .arg(text));
            aField = *value;
        };
        r.fName = fTabFakt.Cell(row, TFactTable::fcName);
        number(fTabFakt, TFactTable::fcTols, r.fTols);
        number(fTabFakt, TFactTable::fcTVnOkr, r.fTVn_okr);
        number(fTabFakt, TFactTable::fcTNarOkr, r.fTNar_okr);
        number(fTabFakt, TFactTable::fcTVn, r.fTVn);
        number(fTabFakt, TFactTable::fcTNar, r.fTnar);
        number(fTabFakt, TFactTable::fcVeter, r.fVeter);
        number(fTabFakt, TFactTable::fcCIzlVn, r.fC_izlVn);
        number(fTabFakt, TFactTable::fcCIzlNar, r.fC_izlNar);
        // These two are inputs although they stand in the results table: with no wind Rach
        // calculates with the coefficients typed there.
        number(fTabRez, TFactTable::rcKvn, r.fKvn);
        number(fTabRez, TFactTable::rcKnar, r.fKnar);
        number(fTabRez, TFactTable::rcRfactV, r.fRfactV);
        number(fTabRez, TFactTable::rcRfactN, r.fRfactN);
        number(fTabRez, TFactTable::rcRfakt, r.fRfakt);
        number(fTabRez, TFactTable::rcKnarVetr, r.fKnarVetr);
        read.push_back(r);
    }
    for (std::size_t i = 0; i < read.size(); ++i)
        *fFactOgrList[i] = read[i];
    // The two tables show the same records, so the results follow the row chosen in the
    // measurements.
    fTabRez.SetCurrentRow(fTabFakt.CurrentRow());
}

void TMainFact::SetInTab()
{
    // Taken before the rows are rebuilt, so the selection can be put back afterwards.
    const int current = fTabFakt.CurrentRow();
    fTabFakt.SetRecordCount(Count());
    fTabRez.SetRecordCount(Count());
    for (int i = 0; i < Count(); ++i) {
        const TFactOgr& r = *fFactOgrList[static_cast<std::size_t>(i)];
        const int row = i + 1;
        fTabFakt.SetCell(row, TFactTable::fcName, r.fName);
        fTabFakt.SetCell(row, TFactTable::fcTols, Number(r.fTols));
        fTabFakt.SetCell(row, TFactTable::fcTVnOkr, Number(r.fTVn_okr));
        fTabFakt.SetCell(row, TFactTable::fcTNarOkr, Number(r.fTNar_okr));
        fTabFakt.SetCell(row, TFactTable::fcTVn, Number(r.fTVn));
        fTabFakt.SetCell(row, TFactTable::fcTNar, Number(r.fTnar));
        fTabFakt.SetCell(row, TFactTable::fcVeter, Number(r.fVeter));
        fTabFakt.SetCell(row, TFactTable::fcCIzlVn, Number(r.fC_izlVn));
        fTabFakt.SetCell(row, TFactTable::fcCIzlNar, Number(r.fC_izlNar));
        fTabRez.SetCell(row, TFactTable::rcKvn, Number(r.fKvn));
        fTabRez.SetCell(row, TFactTable::rcKnar, Number(r.fKnar));
        const bool shown = r.fЕстьРезультат;
        fTabRez.SetCell(row, TFactTable::rcRfactV, shown ? Number(r.fRfactV) : QString());
        fTabRez.SetCell(row, TFactTable::rcRfactN, shown ? Number(r.fRfactN) : QString());
        fTabRez.SetCell(row, TFactTable::rcRfakt, shown ? Number(r.fRfakt, "0.###") : QString());
        fTabRez.SetCell(row, TFactTable::rcKnarVetr, shown ? Number(r.fKnarVetr) : QString());
    }
    // After the last of three records is deleted, row 3 becomes row 2; with no record left it is
    // 0, the title row.
    const int row = std::min(current, Count());
    fTabFakt.SetCurrentRow(row);
    fTabRez.SetCurrentRow(row);
}

QStringList TMainFact::Rach()
{
    // This throws on a cell that is no number, before any record is changed; problems of the
    // calculation itself are collected per record instead.
    GetFromTab();
    QStringList problems;
    for (int i = 0; i < Count(); ++i) {
        TFactOgr& r = *fFactOgrList[static_cast<std::size_t>(i)];
        // A surface temperature of exactly 0 means "not measured": the record keeps
        // its former results.
        if (r.fTnar == 0 || r.fTVn == 0)
            continue;
        // Set again only when a wind speed is given, so a calm or failed record does not keep a
        // former wind coefficient.
        r.fKnarVetr = 0;
        const QString row = QStringLiteral("Строка %1 «%2»: ").arg(i + 1).arg(r.fName);
        // A failed record loses its resistances and its result flag but keeps both heat-transfer
        // coefficients, which are the user's input for the next attempt.
        const auto fail = [&](const QString& aWhy) {
            problems << row + aWhy;
            r.fЕстьРезультат = false;
            r.fRfactV = 0;
            r.fRfactN = 0;
            r.fRfakt = 0;
        };
        const double tв = r.fTVn_okr;
        const double tн = r.fTNar_okr;
        const double τв = r.fTVn;
        const double τн = r.fTnar;
        // This difference divides in the inner resistance and in the inner coefficient; the next
        // check does the same for the outer side.
        if (IsZero(tв - τв)) {
            fail(QStringLiteral("температура воздуха в помещении равна температуре внутренней поверхности, расчёт "
                                "невозможен. Проверьте замеры."));
            continue;
        }
        if (IsZero(τн - tн)) {
            fail(QStringLiteral("температура наружной поверхности равна температуре наружного воздуха, расчёт "
                                "невозможен. Проверьте замеры."));
            continue;
        }
        double αв = r.fKvn;
        double αн = r.fKnar;
        double αнВетер = 0;
        // With wind both coefficients are calculated from the measurements; without it the ones in
        // the results table are used.
        if (r.fVeter > 0) {
            const double v = r.fVeter;
            // Radiation plus a wind part. For C = 5.37, a surface at -8 °C, air at -10 °C and 1
            // m/s: 5.37 · 1.472 / 2 ≈ 3.95, and 7.34 + 0.56 = 7.90, together about 11.85.
            αнВетер = r.fC_izlNar * (Theta(τн) - Theta(tн)) / (τн - tн) + 7.34 * std::pow(v, 0.656)
                + 3.78 * std::exp(-1.91 * v);
            // The cube root below would turn negative here and take heat transfer away. Without
            // wind a warmer surface is let through and simply gives a negative resistance.
            if (tв - τв < 0) {
                fail(QStringLiteral("температура внутренней поверхности выше температуры воздуха в помещении, "
                                    "коэффициент теплоотдачи внутренней поверхности при ветре не рассчитать. "
                                    "Проверьте замеры."));
                continue;
            }
            // A zero coefficient is caught before it divides. For C = 5.25 the value is 0.3810 -
            // 0.1733 = 0.2076, which makes c about 4.82.
            const double знаменатель = IsZero(r.fC_izlVn) ? 0 : 2 / r.fC_izlVn - 1 / kC0;
            if (IsZero(знаменатель)) {
                fail(QStringLiteral("коэффициент излучения внутренней поверхности %1 не подходит для расчёта. "
                                    "Выберите коэффициент из списка.")
                         .arg(Number(r.fC_izlVn)));
                continue;
            }
            const double c = 1 / знаменатель;
            // For air at 20 °C, a surface at 18 °C and c = 4.82: 4.82 · 1.992 / 2 ≈ 4.80 by
            // radiation and 1.66 · ∛2 ≈ 2.09 by convection, together about 6.89.
            αв = c * (Theta(tв) - Theta(τв)) / (tв - τв) + 1.66 * std::cbrt(tв - τв);
            αн = αнВетер;
        }
        if (IsZero(αв) || IsZero(αн)) {
            fail(QStringLiteral("коэффициент теплоотдачи у %1 поверхности равен нулю, расчёт невозможен. Укажите "
                                "коэффициент в таблице результатов.")
                     .arg(IsZero(αв) ? QStringLiteral("внутренней") : QStringLiteral("наружной")));
            continue;
        }
        // The coefficients calculated for wind replace the ones in the record, so a later run with
        // the wind set to 0 starts from them.
        r.fKvn = αв;
        r.fKnar = αн;
        r.fKnarVetr = αнВетер;
        // The heat flow through the surface is αв · (tв - τв), and the resistance is the whole
        // temperature drop over it. With αв = 8.7, air at 20 and -10 °C and an inner surface at 18
        // °C: 30 / 17.4 ≈ 1.724.
        r.fRfactV = (1 / αв) * (tв - tн) / (tв - τв);
        r.fRfactN = (1 / αн) * (tв - tн) / (τн - tн);
        // The enclosure alone, without the air layers at its surfaces, taken from the inner side;
        // the outer figure is only shown for comparison. With 1.724, αв = 8.7 and αн = 23: 1.724 -
        // 0.115 - 0.043 ≈ 1.566.
        r.fRfakt = r.fRfactV - 1 / αв - 1 / αн;
        r.fЕстьРезультат = true;
    }
    SetInTab();
    return problems;
}

void TMainFact::Рассчитать()
{
    // All problems go into one message, so a table with many bad records does not open a window
    // for each.
    const QStringList problems = Rach();
    if (!problems.isEmpty())
        Message(QStringLiteral("Не все записи рассчитаны:\n") + problems.join(QLatin1Char('\n')));
}

bool TMainFact::DelOrg(int DelIndex)
{
    if (DelIndex < 0 || DelIndex >= Count())
        return false;
    // The records after it move up by one; SetInTab then gives them new row numbers.
    fFactOgrList.erase(fFactOgrList.begin() + DelIndex);
    SetInTab();
    return true;
}

int TMainFact::CurrentRecord() const
{
    if (fFactOgrList.empty())
        return -1;
    const int row = fTabFakt.CurrentRow();
    // With the title row or no row current, the first record is taken, so -1 means an empty list
    // and nothing else.
    return row >= 1 && row <= Count() ? row - 1 : 0;
}

TMainFact::TИтогПереноса TMainFact::Перенести()
{
    if (fFactOgrList.empty())
        return TИтогПереноса::НетЗаписей;
    // Calculated first so that what is moved matches the cells as they are now. A calculated
    // record holds the unrounded resistance, as SetInTab rounds only the texts.
    Рассчитать();
    const TFactOgr& r = *fFactOgrList[static_cast<std::size_t>(CurrentRecord())];
    // A layer named "(R)" holds its resistance where the others hold their conductivity.
    const bool resistanceLayer = ContainsText(r.fName, QStringLiteral("(R)"));
    // The resistance divides below and is stored as it is for an "(R)" layer, so zero, negative
    // and missing results stop here.
    if (!r.fЕстьРезультат || r.fRfakt <= 0) {
        Message(QStringLiteral("Термическое сопротивление ограждения «%1» не больше нуля, перенести его в состав "
                               "ограждения нельзя. Проверьте замеры и выполните расчёт.")
                    .arg(r.fName));
        return TИтогПереноса::Отказ;
    }
    // The conductivity is thickness over resistance and needs a thickness; an "(R)" layer does
    // without.
    if (!resistanceLayer && r.fTols <= 0) {
        Message(QStringLiteral("Не указана толщина ограждения «%1», коэффициент теплопроводности не определить. "
                               "Укажите толщину.")
                    .arg(r.fName));
        return TИтогПереноса::Отказ;
    }
    TaskDialogRequest request;
    request.icon = MessageKind::Warning;
    request.title = QStringLiteral("Внимание!!!");
    request.instruction = QStringLiteral("Заменить имеющиеся данные по слоям ограждения?");
    request.content = QStringLiteral("Нет - ограждение будет добавлено к существуюшим");
    request.buttons = {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отменить")};
    // One of the three buttons always answers.
    request.cancellable = false;
    const int answer = UserInteraction().TaskDialog(request).result;
    // 102 is the third button, "Отменить". Without a composition there is nothing to write to,
    // which ends the same way.
    if (answer == 102 || !FSloi)
        return TИтогПереноса::Отменено;
    TLayersB& sloi = *FSloi;
    const bool replace = answer == 100;
    if (replace) {
        // The layers are replaced; the enclosure's other conditions (humidity, heating
        // period, building) stay.
        while (sloi.Count() > 0)
            sloi.УдалитьСлой(sloi.Items(0));
        // Only a replacement takes over the coefficients and temperatures of the measurement;
        // adding a layer leaves those of the composition as they are.
        sloi.SetАлфаВнутр(r.fKvn);
        sloi.SetАлфаНар(r.fKnar);
        // The measured outer temperature is that of the neighbouring room when the enclosure
        // borders on one, else that of the outdoor air.
        if (sloi.ЕстьСмежноеПомещ())
            sloi.ТемперСмежного = r.fTNar_okr;
        else
            sloi.ТемперНар = r.fTNar_okr;
        sloi.ТемперВнутр = r.fTVn_okr;
    }
    TLayer* layer = sloi.ДобавитьНовыйСлой();
    layer->Наименование = r.fName;
    layer->Толщина = r.fTols;
    // The thickness is in millimetres, hence the 1000: 510 mm with a resistance of 0.85 gives 0.51
    // / 0.85 = 0.6 W/(m·°C). An "(R)" layer would get 0.85 itself.
    layer->Теплопроводность = static_cast<float>(resistanceLayer ? r.fRfakt : r.fTols / 1000 / r.fRfakt);
    // Called last, when the layer has all its values; the callback may be left unset.
    if (SlForm)
        SlForm();
    return replace ? TИтогПереноса::Заменено : TИтогПереноса::Добавлено;
}
