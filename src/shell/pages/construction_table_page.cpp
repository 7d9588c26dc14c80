/*
 * Keeps a flat list of pointers into the project's construction catalogue and turns cell edits,
 * marks and commands of the table into changes of those constructions. FillConstructionTable
 * copies the pointers into m_rows beside a parallel m_checked, and the other methods reach a
 * construction by its row index through Row. A change first passes its checks and, where needed, a
 * choice or question to the user; then changing is called, the model is altered, and filled tells
 * the widget. Renaming by command, deleting marked rows and applying sizes also end with
 * buildingChanged. The list holds plain pointers and owns nothing, so it must be refilled after
 * constructions are added or removed.
 */
#include "shell/pages/construction_table_page.h"

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <set>

#include "layers/layer_composition.h"
#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/editing.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/program_name.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"
#include "shell/app_settings.h"

using namespace Qt::StringLiterals;

namespace {

// The quotation marks belong to the text, because the name is appended as it is to the labels
// handed to changing.
const QString kTableName = u"\"Характеристика ограждений\""_s;

// Removes each stretch from "<" to the next ">" and keeps the text between tags; a "<" without a
// closing ">" stays.
QString StripTags(const QString& aText)
{
    static const QRegularExpression kTag(u"<[^>]*>"_s);
    // QString::remove works in place, so the copy keeps the caller's text unchanged.
    QString text = aText;
    return text.remove(kTag);
}

// A label of a number edit: "Ввод значения Ro 2,5 для "Стена"".
QString NumberLabel(const QString& aWhat, const QString& aText, const QString& aName)
{
    return u"Ввод значения "_s + aWhat + u" "_s + aText + u" для "_s + u"\""_s + aName + u"\""_s;
}

} // namespace

TConstructionTablePageLogic::TConstructionTablePageLogic(TConstructionTablePageContext aContext)
    : m_ctx(std::move(aContext))
{
}

TAllOgragKonstr* TConstructionTablePageLogic::catalogue() const
{
    // The result is nullptr without a project, so a command that has tested the catalogue may also
    // dereference m_ctx.project.
    return m_ctx.project ? m_ctx.project->AllOgragKonstr() : nullptr;
}

void TConstructionTablePageLogic::changing(const QString& aLabel) const
{
    // Calling an empty std::function throws, so this wrapper and the three below let a context
    // leave the callback out.
    if (m_ctx.projectChanging)
        m_ctx.projectChanging(aLabel);
}

void TConstructionTablePageLogic::message(const QString& aText, const QString& aTitle, bool aShow) const
{
    if (m_ctx.message)
        m_ctx.message(aText, aTitle, aShow);
}

void TConstructionTablePageLogic::buildingChanged() const
{
    if (m_ctx.buildingChanged)
        m_ctx.buildingChanged();
}

void TConstructionTablePageLogic::filled() const
{
    if (OnFilled)
        OnFilled();
}

// ---- Rows ---------------------------------------------------------------------------

void TConstructionTablePageLogic::FillConstructionTable()
{
    // Marks follow their constructions across a refill; a construction gone takes its
    // mark with it.
    std::set<const TOgragKonstr*> marked;
    // The marks must be collected before m_rows is cleared, since m_checked has meaning only by
    // position in it. Old pointers are merely compared here, not followed, because their
    // constructions may already be deleted.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_checked[i])
            marked.insert(m_rows[i]);
    m_rows.clear();
    // Empty catalogue slots are skipped, so a row index can be smaller than the construction's
    // index in the catalogue. Without a project the table is simply empty.
    if (TAllOgragKonstr* all = catalogue())
        for (int i = 0; i < all->Count(); ++i)
            if (TOgragKonstr* konstr = all->Items(i))
                m_rows.push_back(konstr);
    // Both vectors must have the same length at all times, as Checked and SetChecked test the
    // index against m_rows alone.
    m_checked.assign(m_rows.size(), false);
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_checked[i] = marked.count(m_rows[i]) > 0;
    // Keeps the current row inside the table: with row 4 current and three rows left it becomes 2,
    // and with no rows it becomes -1. A current row of -1 stays -1.
    if (m_current >= RowCount())
        m_current = RowCount() - 1;
    // Called last, so that the listener finds rows, marks and current row already in agreement.
    filled();
}

TOgragKonstr* TConstructionTablePageLogic::Row(int aRow) const
{
    // Any index outside the table, including the -1 of "no current row", gives nullptr; the
    // commands rely on this and pass m_current unchecked.
    return aRow >= 0 && aRow < RowCount() ? m_rows[static_cast<size_t>(aRow)] : nullptr;
}

int TConstructionTablePageLogic::RowOf(const TOgragKonstr* aKonstr) const
{
    // Compares addresses, not numbers or names, so two constructions with equal data are still
    // told apart.
    for (int i = 0; i < RowCount(); ++i)
        if (m_rows[static_cast<size_t>(i)] == aKonstr)
            return i;
    return -1;
}

QString TConstructionTablePageLogic::ColumnTitleHtml(int aColumn)
{
    switch (aColumn) {
    case colName: return u"Наименование ограждений"_s;
    case colRo: return u"<FONT color=\"#FF0000\">Сопротив.<BR>теплоп.</FONT><BR>Ro, м<SUP>2</SUP>°С/Вт"_s;
    case colRu:
        return u"<FONT color=\"#FF0000\">Окн,дв:</FONT><BR><FONT size=\"6\">Rинф, м<SUP>2</SUP>чПа/кг</FONT><BR>"
               u"<FONT color=\"#FF0000\">Стены:</FONT><BR><FONT size=\"6\">Gн, кг/(м2 ч)</FONT>,<BR>"
               u"<FONT color=\"#FF0000\">Стыки:</FONT><FONT size=\"6\">длина, м</FONT>"_s;
    case colLength: return u"Длина (не обязательно)"_s;
    case colHeight: return u"Высота (не обязательно)"_s;
    case colRemark: return u"Примечание"_s;
    // The object and number columns have no title here and end up in this branch.
    default: return QString();
    }
}

QString TConstructionTablePageLogic::ColumnTitle(int aColumn)
{
    QString html = ColumnTitleHtml(aColumn);
    // Line breaks and squares are replaced before the tags are stripped; afterwards the lines
    // would run together and "м<SUP>2</SUP>" would read "м2". The Ro title becomes three lines:
    // "Сопротив.", "теплоп." and "Ro, м²°С/Вт".
    html.replace(u"<BR>"_s, u"\n"_s).replace(u"<SUP>2</SUP>"_s, u"²"_s);
    return StripTags(html);
}

QString TConstructionTablePageLogic::CellText(int aRow, int aColumn) const
{
    const TOgragKonstr* konstr = Row(aRow);
    if (!konstr)
        return QString();
    switch (aColumn) {
    case colNumber: return QString::number(konstr->nOgr);
    case colName: return konstr->Name;
    case colRo: return zorvan::FormatFloat(u"0.###"_s, konstr->Ro());
    case colRu: return zorvan::FormatFloat(u"0.###"_s, konstr->Ru);
    case colLength: return zorvan::FormatFloat(u"0.##"_s, konstr->Dlina);
    case colHeight: return zorvan::FormatFloat(u"0.##"_s, konstr->Visota);
    case colRemark: return konstr->Comment;
    default: return QString();
    }
}

bool TConstructionTablePageLogic::Editable(int aColumn) const
{
    // Relies on the order of TColumn: the editable columns run without a gap from colName (2) to
    // colRemark (7), which leaves out the object and the number.
    return aColumn >= colName && aColumn <= colRemark;
}

bool TConstructionTablePageLogic::SetCellText(int aRow, int aColumn, const QString& aText)
{
    TOgragKonstr* konstr = Row(aRow);
    // The empty-text rule covers name and remark as well as the numbers, so an emptied editor
    // leaves the old value in place.
    if (!konstr || aText.isEmpty())
        return false;
    switch (aColumn) {
    case colName:
        if (aText == konstr->Name)
            return false;
        // The label is built and the change announced before the assignment, so the label carries
        // the old name and the announcement comes while the old state still stands.
        changing(u"Ввод наименование ограждения для "_s + konstr->Name);
        konstr->Name = aText;
        break;
    case colRemark:
        if (aText == konstr->Comment)
            return false;
        changing(u"Ввод комментариев ограждения для "_s + konstr->Name);
        konstr->Comment = aText;
        break;
    case colRo:
    case colRu:
    case colLength:
    case colHeight: {
        const std::optional<double> value = zorvan::ParseFloat(aText);
        // NaN has to be caught here: every comparison with it is false, so it would pass the range
        // check below.
        if (!value || !std::isfinite(*value)) {
            message(u"«"_s + aText + u"» — не число. Введите число, например 1,25; значение не изменено."_s,
                zorvan::kProgramName, true);
            return false;
        }
        // Both limits are allowed values: 0 and 9999999 are accepted.
        if (*value < 0 || *value > kMaxValue) {
            message(u"Значение должно быть от 0 до 9999999; значение не изменено."_s, zorvan::kProgramName, true);
            return false;
        }
        // Stays nullptr for Ro, which is read and written through Ro() and SetRo; the other three
        // columns are plain members written through this pointer.
        double* field = nullptr;
        double old = 0;
        double threshold = 0.001;
        QString what;
        switch (aColumn) {
        case colRo:
            old = konstr->Ro();
            what = u"Ro"_s;
            break;
        case colRu:
            field = &konstr->Ru;
            what = u"Ru"_s;
            break;
        case colLength:
            field = &konstr->Dlina;
            what = u"Длина"_s;
            threshold = 0.05;
            break;
        default:
            field = &konstr->Visota;
            what = u"Высота"_s;
            threshold = 0.05;
            break;
        }
        if (field)
            old = *field;
        // The thresholds are wider than the rounding of CellText, so confirming a cell as shown
        // changes nothing: 2.4996 is shown with three decimals as 2.5, and the difference of
        // 0.0004 is under 0.001. For sizes the limit is 0.05: from 1.2 an entry of 1.24 is ignored
        // and 1.26 is taken.
        if (std::abs(*value - old) <= threshold)
            return false;
        // Reached only after all refusals, so a rejected or unchanged entry announces no change.
        changing(NumberLabel(what, aText, konstr->Name));
        if (field)
            *field = *value;
        else
            konstr->SetRo(*value);
        break;
    }
    default: return false;
    }
    // The set of rows is the same after an edit, so the widget is told without a refill.
    filled();
    return true;
}

// ---- Marks --------------------------------------------------------------------------

bool TConstructionTablePageLogic::Checked(int aRow) const
{
    return aRow >= 0 && aRow < RowCount() && m_checked[static_cast<size_t>(aRow)];
}

void TConstructionTablePageLogic::SetChecked(int aRow, bool aChecked)
{
    // Sets only this row's mark: OnFilled is not called and m_allChecked keeps its value, so
    // AllChecked does not tell whether every row happens to be ticked.
    if (aRow >= 0 && aRow < RowCount())
        m_checked[static_cast<size_t>(aRow)] = aChecked;
}

void TConstructionTablePageLogic::SetAllChecked(bool aChecked)
{
    m_allChecked = aChecked;
    m_checked.assign(m_rows.size(), aChecked);
    // Either branch calls filled exactly once, since FillConstructionTable ends with it; clearing
    // the marks also reads the catalogue anew.
    if (!aChecked)
        FillConstructionTable();
    else
        filled();
}

// ---- Names --------------------------------------------------------------------------

bool TConstructionTablePageLogic::ЭтоОкноПодобное(const QString& aName)
{
    // Fragments are enough to match: "ФОН" covers "ФОНАРЬ ЗЕНИТНЫЙ" and "ВИТР" covers "ВИТРАЖ".
    return zorvan::ContainsAnyText(aName, {"ОКНО", "ФОН", "СПЛОШ", "ВИТР", "БАЛК"});
}

QStringList TConstructionTablePageLogic::ПодсказкиПримечания(const QString& aName)
{
    struct TRule {
        QStringList names;
        QStringList suggestions;
    };
    // The order of the rules matters, because the search stops at the first match. "ФОНАРЬ
    // ЗЕНИТНЫЙ" must stand before "ФОНАРЬ", which is contained in it and would otherwise take its
    // names.
    static const std::vector<TRule> kRules = {
        {{u"СТЕНА НАР"_s}, {u"Стена наружная"_s}},
        {{u"ОКНО"_s, u"БАЛК"_s}, {u"Окно, балконная дв."_s}},
        {{u"СПЛОШ"_s}, {u"Витраж"_s}},
        {{u"ФОНАРЬ ЗЕНИТНЫЙ"_s}, {u"Фонарь зенитный"_s}},
        {{u"ФОНАРЬ"_s}, {u"Фонарь"_s}},
        {{u"ДВЕРЬ НАР"_s, u"ВОРОТ"_s},
            {u"Входная дверь, ворота"_s, u"Входная дверь в одноквартирный дом"_s,
                u"Дверь в квартиру выше первого этажа здания с отапливаемыми ЛК"_s}},
        {{u"ПОКР"_s},
            {u"Эксплуатируемая кровля"_s, u"Совмещенной кровельное покрытие"_s,
                u"Покрытие (в том числе вентилируемое наружным воздухом)"_s}},
        {{u"ПЕРЕКР"_s},
            {u"Эксплуатируемая кровля"_s, u"Перекр. над проездом"_s, u"Перекр. техподполья (технического подвала)"_s,
                u"Перекр. чердачное с кровлей из штучных материалов"_s,
                u"Перекр. над холодным (без ограждающих стенок) подпольем"_s,
                u"Перекр. над холодным подвалом, сообщающимся с наружным воздухом"_s,
                u"Перекр. чердачное (с кровлей из рулонных материалов)"_s,
                u"Перекр. над холодным (с ограждающими стенками) подпольем"_s, u"Перекр. над холодным этажом"_s,
                u"Перекр. над неотапл. подв. со световыми проемами в стенах"_s,
                u"Перекр. над неотапл. подв. без световых проемов в стенах, располож. выше уровня земли"_s,
                u"Перекр. над неотапл. техническим подпольем, расположенное ниже уровня земли"_s,
                u"Перекр. теплого чердака"_s}},
        {{u"СТЫКИ СТЕН"_s}, {u"Стыки стеновой панели"_s}},
    };
    // One matching fragment is enough for a rule, and suggestions of several rules are not merged.
    // A name that fits none gets an empty list.
    for (const TRule& rule : kRules)
        for (const QString& part : rule.names)
            if (zorvan::ContainsText(aName, part))
                return rule.suggestions;
    return {};
}

bool TConstructionTablePageLogic::ПредлагатьПримечания() const
{
    return m_ctx.appSettings ? m_ctx.appSettings->GetФормироватьВыпадающийСписок()
                             : app_settings_defaults::ФормироватьВыпадающийСписок;
}

QStringList TConstructionTablePageLogic::ПодсказкиПримечанияСтроки(int aRow) const
{
    const TOgragKonstr* konstr = Row(aRow);
    if (!konstr || !ПредлагатьПримечания())
        return {};
    return ПодсказкиПримечания(konstr->Name);
}

bool TConstructionTablePageLogic::ВзятьИзБазыОкон(int aRow)
{
    TOgragKonstr* konstr = Row(aRow);
    // Row, name and callback are tested before the window base is asked, so the user is not
    // offered a choice that could not be used.
    if (!konstr || !ЭтоОкноПодобное(konstr->Name) || !m_ctx.chooseWindow)
        return false;
    const std::optional<TWindowBaseRow> window = m_ctx.chooseWindow();
    // A cancelled choice stops at the first operand, before ПрименитьОкно could announce a change.
    return window && ПрименитьОкно(aRow, *window);
}

bool TConstructionTablePageLogic::ПрименитьОкно(int aRow, const TWindowBaseRow& aWindow)
{
    // The name is not tested here, unlike in ВзятьИзБазыОкон; a direct caller decides for itself
    // whether the construction is a window.
    TOgragKonstr* konstr = Row(aRow);
    if (!konstr)
        return false;
    // An empty resistance in the base leaves the construction's own.
    const bool takeRo = aWindow.R0 > 0;
    // The label shows the Ro that will hold afterwards: the base's value if it is above 0,
    // otherwise the construction's present one.
    const QString roText = zorvan::FormatFloat(u"0.###"_s, takeRo ? aWindow.R0 : konstr->Ro());
    changing(NumberLabel(u"Ro"_s, roText, konstr->Name));
    if (takeRo)
        konstr->SetRo(aWindow.R0);
    // These three are taken over even when the base gave no resistance and Ro stays as it was.
    konstr->Tau = aWindow.Tau;
    konstr->K = aWindow.K;
    konstr->Vpr = aWindow.Vpr;
    filled();
    return true;
}

// ---- Commands -----------------------------------------------------------------------

void TConstructionTablePageLogic::actAddOgrTaplPropertExecute()
{
    TAllOgragKonstr* all = catalogue();
    if (!all || !m_ctx.chooseNames)
        return;
    QStringList names;
    // Cancelling and confirming without a ticked name both end here, before a change is announced.
    if (!m_ctx.chooseNames(names, {u"ПРОЕМЫ"_s, u"Ограждения"_s}, false) || names.isEmpty())
        return;
    changing(u"Добавление в табл. "_s + kTableName);
    for (const QString& name : names)
        TEditingZorvan::ДобавитьКонструкцию(name, *all);
    FillConstructionTable();
    // The refill has already called filled with the former current row, so filled must run again
    // once the last row has become current.
    m_current = RowCount() - 1;
    filled();
}

void TConstructionTablePageLogic::actReplsOgrTablExecute()
{
    TOgragKonstr* konstr = Row(m_current);
    if (!konstr || !m_ctx.chooseNames)
        return;
    QStringList kinds;
    // The catalogue groups offered follow the construction's present type, so an opening is
    // renamed from the openings; a construction of another type is offered both groups.
    switch (konstr->ТипКонструкции()) {
    case TOgragKonstr::TТипКонстр::кнстПроем: kinds = {u"ПРОЕМЫ"_s}; break;
    case TOgragKonstr::TТипКонстр::кнстОграждение: kinds = {u"Ограждения"_s}; break;
    default: kinds = {u"ПРОЕМЫ"_s, u"Ограждения"_s}; break;
    }
    QStringList names;
    if (!m_ctx.chooseNames(names, kinds, true) || names.isEmpty() || names.first().isEmpty())
        return;
    changing(u"Замена в табл. "_s + kTableName);
    // Only the name is replaced. The number nOgr, by which enclosures are matched to constructions
    // in this code, stays, and so do Ro, sizes and layers.
    konstr->Name = names.first();
    FillConstructionTable();
    buildingChanged();
}

void TConstructionTablePageLogic::actDelTablPropertExecute()
{
    TAllOgragKonstr* all = catalogue();
    if (!all)
        return;
    if (all->Count() < 2) {
        message(u"Хотя бы одна строка должна быть в таблице\n  Замените ограждение при необходимости. Удаление не "
                u"произведено!"_s,
            zorvan::kProgramName, true);
        return;
    }
    std::vector<TOgragKonstr*> doomed;
    // Runs from the bottom up, so both the list to delete and the names in the question are in
    // reverse table order.
    for (int row = RowCount() - 1; row >= 0; --row)
        if (Checked(row))
            doomed.push_back(Row(row));
    // The current row counts only when nothing is ticked: with rows 1 and 3 ticked and row 5
    // current, row 5 is kept.
    if (doomed.empty())
        if (TOgragKonstr* current = Row(m_current))
            doomed.push_back(current);
    if (doomed.empty()) {
        message(u"Нет отмеченных ограждений для удаления. Удаление не произведено!"_s, zorvan::kProgramName, true);
        return;
    }
    QString list;
    for (const TOgragKonstr* konstr : doomed)
        list += u"  -"_s + konstr->Name + u"\n"_s; // the dialog shows plain text
    zorvan::TaskDialogRequest request;
    request.title = zorvan::kProgramName;
    request.content = u"Удалить отмеченные ограждения? \n"_s + list;
    request.expandedText = u"Если удаляемые ограждения уже применялись в описании помещений, то необходимо в описании "
                           u"помещения выбрать ограждение снова. \n Замещения ограждений в таблице не происходит."_s;
    request.footer = u"Замещения ограждений не происходит. см.Подробности"_s;
    request.buttons = {u"Удалять"_s, u"Не удалять"_s};
    request.commandLinks = true;
    request.icon = zorvan::MessageKind::Question;
    // Any answer other than the first button's 100 leaves before changing, with the constructions
    // and the marks as they were.
    if (zorvan::UserInteraction().TaskDialog(request).result != 100)
        return;
    changing(u"Удаление в табл. "_s + kTableName);
    TEditingZorvan::УдалитьКонструкцию(doomed, *m_ctx.project, *all);
    m_allChecked = false;
    // The marks are dropped before the refill because m_rows still holds the removed
    // constructions; otherwise their addresses would be gathered as marked.
    m_checked.assign(m_rows.size(), false);
    FillConstructionTable();
    buildingChanged();
}

std::vector<TOgragKonstr*> TConstructionTablePageLogic::НеиспользуемыеКонструкции(const TZorvan& aZorvan)
{
    // Use is judged by number: with constructions 1, 2 and 3 and enclosures that carry 1 and 3,
    // only construction 2 is returned. Constructions sharing a used number all count as used.
    std::set<int> used;
    ForEachEnclosureAndOpening(aZorvan, [&used](TOgragdenie& aEnclosure) { used.insert(aEnclosure.nOgr()); });
    std::vector<TOgragKonstr*> unused;
    // The catalogue is followed without a test, so the project passed in must have one; the
    // command below checks this first.
    const TAllOgragKonstr* all = aZorvan.AllOgragKonstr();
    for (int i = 0; i < all->Count(); ++i)
        if (TOgragKonstr* konstr = all->Items(i); konstr && used.count(konstr->nOgr) == 0)
            unused.push_back(konstr);
    return unused;
}

void TConstructionTablePageLogic::actDelOgrNoUseTablProptyExecute()
{
    TAllOgragKonstr* all = catalogue();
    if (!all)
        return;
    const std::vector<TOgragKonstr*> unused = НеиспользуемыеКонструкции(*m_ctx.project);
    if (unused.empty()) {
        message(u"Все ограждения используются, удалять нечего"_s, u"Удаление"_s, true);
    } else {
        const QString count = QString::number(unused.size());
        QString names;
        for (const TOgragKonstr* konstr : unused)
            names += u"\n-"_s + konstr->Name;
        zorvan::TaskDialogRequest request;
        request.title = zorvan::kProgramName;
        request.content = u"Удалить неиспользуемые ограждения? ("_s + count + u")"_s;
        request.footer = u"Количество удаляемых ограждений - "_s + count + u". см.Подробности"_s;
        request.expandedText = u"Будут удалены:"_s + names;
        request.buttons = {u"Удалять"_s, u"Не удалять"_s};
        request.commandLinks = true;
        request.icon = zorvan::MessageKind::Question;
        if (zorvan::UserInteraction().TaskDialog(request).result == 100) {
            changing(u"Удаление неиспользуемых ограждений в табл. "_s + kTableName);
            // These are taken straight out of the catalogue, last one first. No enclosure or
            // opening carries their numbers, so the building is not touched and buildingChanged is
            // not called.
            for (auto it = unused.rbegin(); it != unused.rend(); ++it)
                all->Remove(*it);
        }
    }
    // Runs on every path past the catalogue check, so the marks are cleared even when nothing was
    // unused or the answer was no.
    m_allChecked = false;
    m_checked.assign(m_rows.size(), false);
    FillConstructionTable();
}

int TConstructionTablePageLogic::ПрименитьРазмеры(const TZorvan& aZorvan, const TOgragKonstr& aKonstr)
{
    // A size of 0 means "not given". With both at 0 there is nothing to apply, and the walk is
    // skipped.
    if (aKonstr.Dlina == 0 && aKonstr.Visota == 0)
        return 0;
    int count = 0;
    // The walk hands out enclosures that can be written although aZorvan is const, so this alters
    // the project; the caller has to announce the change beforehand.
    ForEachEnclosureAndOpening(aZorvan, [&](TOgragdenie& aEnclosure) {
        if (aEnclosure.nOgr() != aKonstr.nOgr)
            return;
        // Each size is applied on its own: with Dlina 1.5 and Visota 0, RazmerA becomes 1.5 and
        // RazmerB keeps its value.
        if (aKonstr.Dlina != 0)
            aEnclosure.RazmerA = aKonstr.Dlina;
        if (aKonstr.Visota != 0)
            aEnclosure.RazmerB = aKonstr.Visota;
        // Counts every enclosure with the number, including one that already had these sizes.
        ++count;
    });
    return count;
}

int TConstructionTablePageLogic::actReplsOgrTablPropertsExecute()
{
    const TOgragKonstr* konstr = Row(m_current);
    if (!konstr)
        return 0;
    // The snapshot goes before the count is known; a step that changed nothing is
    // harmless to undo.
    changing(u"Замена размеров ограждений по шаблону табл. "_s + kTableName);
    const int count = ПрименитьРазмеры(*m_ctx.project, *konstr);
    message(u"Произведено замен: "_s + QString::number(count), u"Внимание!"_s, true);
    buildingChanged();
    return count;
}

QString TConstructionTablePageLogic::ОтказРасчетаТеплотех(const TOgragKonstr* aKonstr)
{
    // Must come first, as the tests below read the type and name of the construction.
    if (!aKonstr)
        return u"Ошибка: Класс не создан"_s;
    // Two conditions must hold for the calculation: the type is an enclosure, which rules out
    // openings, and the name contains none of the three fragments. An enclosure named "СТЫКИ СТЕН"
    // is refused for its name alone.
    if (aKonstr->ТипКонструкции() != TOgragKonstr::TТипКонстр::кнстОграждение
        || zorvan::ContainsAnyText(aKonstr->Name, {"ЗОНА", "ПОЛ", "СТЫК"}))
        return zorvan::Format(u"Невозможно выполнить расчет для %s"_s, {aKonstr->Name});
    return QString();
}

bool TConstructionTablePageLogic::actCalcTeplteh()
{
    TOgragKonstr* konstr = Row(m_current);
    // Works for a missing row too, so the text is ready in both cases below; they differ only in
    // the title and the last argument of message.
    const QString refusal = ОтказРасчетаТеплотех(konstr);
    if (!konstr) {
        message(refusal, zorvan::kProgramName, false);
        return false;
    }
    if (!refusal.isEmpty()) {
        message(refusal, u"Расчет доступен только для ограждений"_s, true);
        return false;
    }
    if (!m_ctx.calculateLayers)
        return false;
    // The calculation edits this copy, so if it ends without a result the construction's own
    // layers are still the old ones and no change has to be announced.
    TLayersB copy;
    copy.Assign(*konstr->FLayers());
    const std::optional<double> ro = m_ctx.calculateLayers(copy, *konstr);
    if (!ro) {
        filled();
        return false;
    }
    changing(u"Редактирование списка ограждений в табл. "_s + kTableName);
    // Layers and resistance are taken over together, so that the stored Ro belongs to the stored
    // layers.
    konstr->FLayers()->Assign(copy);
    konstr->SetRo(*ro);
    filled();
    return true;
}

// ---- Column widths ------------------------------------------------------------------

std::vector<int> TConstructionTablePageLogic::ColumnWidths()
{
    // A missing or damaged width reads as 0: the column keeps its default width.
    std::vector<int> widths(colCount, 0);
    // The index in the result is the TColumn value, so there are always colCount entries, the
    // object column included.
    for (int c = 0; c < colCount; ++c)
        widths[static_cast<size_t>(c)] = zorvan::settings::program::ШиринаСтолбцаКонструкций(c).Read();
    return widths;
}

void TConstructionTablePageLogic::SaveColumnWidths(const std::vector<int>& aWidths)
{
    // Writes one setting per entry, taking the position as the column number; a shorter list
    // leaves the stored widths of the remaining columns alone.
    for (size_t c = 0; c < aWidths.size(); ++c)
        zorvan::settings::program::ШиринаСтолбцаКонструкций(static_cast<int>(c)).Write(aWidths[c]);
}
