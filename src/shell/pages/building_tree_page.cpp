/*
 * Carries out the commands of the building tree page: adding, deleting, moving, copying, pasting
 * and finding floors, rooms and enclosures. Most commands start from fSelElementTree, the selected
 * element, and look up the model object behind it. A command that edits the project calls
 * projectChanging with a label before its first change, then rebuilds the tree with the affected
 * element selected. Dialogs, the clipboard and the project itself come through m_ctx, and the tree
 * is drawn through m_view.
 */
#include "shell/pages/building_tree_page.h"

#include <QStringList>

#include "model/building_tree.h"
#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/editing.h"
#include "model/exception.h"
#include "model/paths.h"
#include "model/project.h"
#include "platform/program_name.h"
#include "platform/settings_keys.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"
#include "shell/room_base.h"
#include "storage/clipboard.h"

namespace {

// The number of stored slots, used both when the recent types are read and when they are written,
// so the two stay in step.
constexpr int kRecentRoomTypes = 7;
const QString kAttention = QStringLiteral("Внимание!");
const QString kNoFloorChosen = QStringLiteral("Для добавления помещений выберите этаж.");

TZorvanTreeElement* nodeOf(TElement* aElement)
{
    // dynamic_cast gives null for a null pointer as well as for another type, so callers may pass
    // an empty selection.
    return dynamic_cast<TZorvanTreeElement*>(aElement);
}

TZorvanint* objectOf(TElement* aElement)
{
    const TZorvanTreeElement* node = nodeOf(aElement);
    return node ? node->ZorvanElement() : nullptr;
}

// The room the element belongs to: itself, or the nearest room above it.
TPomeshenie* roomOf(TElement* aElement)
{
    // The walk starts at the element itself, so a selected room is its own answer, while an
    // enclosure or an opening climbs through Parent. Null means the top was reached without
    // meeting a room.
    for (TElement* up = aElement; up; up = up->Parent)
        if (auto* room = dynamic_cast<TPomeshenie*>(objectOf(up)))
            return room;
    return nullptr;
}

} // namespace

TBuildingTreePageLogic::TBuildingTreePageLogic(IBuildingTreeView& aView, TBuildingTreePageContext aContext)
    : m_view(aView)
    , m_ctx(std::move(aContext))
{
}

void TBuildingTreePageLogic::Clear()
{
    // Both members keep pointers to tree elements: the selection and the matches already found.
    // They are dropped together.
    fSelElementTree = nullptr;
    FListFindDialog.clear();
}

bool TBuildingTreePageLogic::HasSelection() const
{
    return fSelElementTree != nullptr;
}

// ---- Selection and the tree ----------------------------------------------------------

TZorvanint* TBuildingTreePageLogic::selectedObject() const
{
    return objectOf(fSelElementTree);
}

void TBuildingTreePageLogic::AllTreeViewClick(TElement* aElement, int aAbsoluteIndex)
{
    fSelElementTree = aElement;
    // A negative index means the position in the view is not known, as when findFrom calls this,
    // and the project's stored index then stays as it was.
    if (aElement && aAbsoluteIndex >= 0)
        m_ctx.project->FAllTreeViewSelectIndex = aAbsoluteIndex;
    // The callback is optional. It receives null when the selection was cleared or the element has
    // no object.
    if (m_ctx.selected)
        m_ctx.selected(objectOf(aElement));
}

void TBuildingTreePageLogic::BuildTree(TElement* aSelect)
{
    m_view.BuildTree(aSelect);
    // A null aSelect leaves the selection unchanged. A caller that wants nothing selected must
    // clear fSelElementTree itself, as ConfirmedDelete does.
    if (aSelect)
        fSelElementTree = aSelect;
}

void TBuildingTreePageLogic::RebindAndBuildTree(bool aReport, TElement* aSelect)
{
    TAllOgragKonstr* catalogue = m_ctx.project->AllOgragKonstr();
    // Looks the construction up by number in the project's catalogue. When the number is not
    // there, the enclosure keeps its present construction and false is returned.
    const auto rebind = [&](TOgragdenie* aOgragdenie) {
        TOgragKonstr* konstr = catalogue->SeekOgrN(aOgragdenie->nOgr());
        if (konstr)
            aOgragdenie->SetOgragKonstr(konstr);
        return konstr != nullptr;
    };
    // In the test below, the rebinding stands before aReport on purpose: with the order reversed,
    // a quiet rebuild would skip it. Each enclosure that fails gives its own message, so a room
    // with two bad ones is reported twice.
    for (const TPomeshenie* room : AllRooms(*m_ctx.project)) {
        for (TOgragdenie* ograg : room->Ограждения()) {
            // Numbers from 9001 up are the room's floor zones with their own catalogue.
            if (ograg->nOgr() < 9000 && !rebind(ograg) && aReport) {
                ShowSmartMessage(QStringLiteral("В помещении ") + room->Nomer() + QLatin1Char(' ') + room->name()
                        + QStringLiteral(" есть ошибки в описании ограждений"),
                    kAttention, false);
            }
            // Openings are rebound too, whatever the number of their enclosure, but a failure here
            // gives no message.
            for (TOgragdenie* proem : ograg->Проемы())
                rebind(proem);
        }
    }
    BuildTree(aSelect);
}

void TBuildingTreePageLogic::SelectElement(TZorvanint* aObject)
{
    // Without an object or its element nothing happens, not even a rebuild, so the result of a
    // paste can be passed in directly.
    if (!aObject || !aObject->Element)
        return;
    fSelElementTree = aObject->Element;
    // Rooms and enclosures may have just been created, copied or pasted, so they are bound to this
    // project's catalogue before the tree is drawn.
    RebindAndBuildTree(true, fSelElementTree);
}

// ---- Adding ---------------------------------------------------------------------------

void TBuildingTreePageLogic::AddEtActExecute()
{
    // Needs no selection, as a floor is added to the project itself. The label is registered
    // before the floor exists, the order the other commands follow too.
    projectChanging(QStringLiteral("Добавление этажа"));
    TEtaj* etaj = m_ctx.project->ДобавитьЭтаж();
    BuildTree(etaj->Element);
}

QStringList TBuildingTreePageLogic::RecentRoomTypes()
{
    // A missing value or one of another kind is no room type.
    QStringList types;
    // Empty slots are skipped, so the list may be shorter than seven and an index in it need not
    // equal the slot number.
    for (int i = 0; i < kRecentRoomTypes; ++i) {
        const QString type = zorvan::settings::program::ПоследнийТипПомещения(i).Read();
        if (!type.isEmpty())
            types << type;
    }
    return types;
}

void TBuildingTreePageLogic::AddKomnActExecute()
{
    if (!fSelElementTree || !selectedObject()) {
        ShowSmartMessage(kNoFloorChosen, kAttention, true);
        return;
    }
    QStringList lines;
    // A dialog that returns false ends the command silently, while an accepted choice with no
    // lines gets the message below.
    if (!m_ctx.chooseRooms || !m_ctx.chooseRooms(lines))
        return;
    if (lines.isEmpty()) {
        ShowSmartMessage(QStringLiteral("Не отмечены помещения для добавления!"), kAttention, false);
        return;
    }
    // Every line must hold its four fields before anything changes.
    std::vector<QStringList> rooms;
    QString names;
    // This first pass only checks and collects. An exception on the third line therefore leaves
    // the project without the rooms of the first two.
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < 4)
            throw EZorvanException(QStringLiteral("Неверная строка выбора помещения: \"%1\".").arg(line));
        CheckRoomChoiceUnit(fields);
        rooms.push_back(fields);
        names += fields[0] + QStringLiteral("; ");
    }
    // The selection may be a room or something deeper, so the floor is looked up from it. This too
    // comes before projectChanging, so a refusal leaves the project unmarked.
    TEtaj* etaj = TEditingZorvan::НайтиЭтаж(fSelElementTree);
    if (!etaj) {
        ShowSmartMessage(kNoFloorChosen, kAttention, true);
        return;
    }
    // The names of all chosen rooms can be long, so the label takes at most their first 50
    // characters.
    projectChanging(QStringLiteral("Добавление ") + names.left(50));

    QStringList recent = RecentRoomTypes();
    for (const QStringList& fields : rooms) {
        TPomeshenie* room = etaj->СоздатьПомещение();
        // The fields are name, temperature, KPrit and KVit: "Кухня;18;0;1" gives Кухня, 18, 0 and
        // 1. A temperature that cannot be read becomes kNewRoomTemperature, and an unreadable
        // factor becomes 0.
        room->Setname(fields[0]);
        room->Temper = zorvan::ParseFloat(fields[1]).value_or(kNewRoomTemperature);
        room->KPrit = zorvan::ParseFloat(fields[2]).value_or(0);
        room->KVit = zorvan::ParseFloat(fields[3]).value_or(0);
        ApplyRoomChoiceExtras(*room, fields);

        // Gives a caption such as "Кухня t=18". AddRecentRoomTypeClick takes this text apart again
        // at "t=", so the two formats must change together.
        const QString type = zorvan::Format("%s t=%s", {fields[0], fields[1]});
        // Removing the type before putting it in front keeps it from appearing twice and makes the
        // last room added the most recent.
        recent.removeAll(type);
        recent.prepend(type);
    }
    // The recent types are a convenience: a store that refuses leaves the rooms added.
    for (int i = 0; i < recent.size() && i < kRecentRoomTypes; ++i)
        zorvan::settings::program::ПоследнийТипПомещения(i).Write(recent[i]);
    // The menu is filled from the store rather than from the local list, so it shows what was
    // really kept if a write was refused.
    m_view.FillRecentRoomTypesMenu(RecentRoomTypes());
    SelectElement(etaj);
}

void TBuildingTreePageLogic::AddPomPustoMnuClick()
{
    // No room dialog is involved here, so the floor is the one condition. The new room gets a
    // fixed name, the default temperature and both factors at 1.
    TEtaj* etaj = TEditingZorvan::НайтиЭтаж(fSelElementTree);
    if (!etaj) {
        ShowSmartMessage(kNoFloorChosen, kAttention, true);
        return;
    }
    projectChanging(QStringLiteral("Добавление помещения"));
    TPomeshenie* room = etaj->СоздатьПомещение();
    room->Setname(QStringLiteral("Новое"));
    room->Temper = kNewRoomTemperature;
    room->KPrit = 1;
    room->KVit = 1;
    SelectElement(etaj);
}

void TBuildingTreePageLogic::AddRecentRoomTypeClick(const QString& aCaption)
{
    TEtaj* etaj = TEditingZorvan::НайтиЭтаж(fSelElementTree);
    if (!etaj) {
        ShowSmartMessage(kNoFloorChosen, kAttention, true);
        return;
    }
    projectChanging(QStringLiteral("Добавление помещения \"") + aCaption + QLatin1Char('"'));
    // Must be taken before the new room is created. Afterwards the last room of the floor could be
    // the new one, and it would be copied onto itself.
    const std::vector<TPomeshenie*> before = etaj->Помещения();
    TPomeshenie* room = etaj->СоздатьПомещение();
    if (!before.empty()) {
        // The new room starts as a copy of the floor's last room, under its own number.
        const QString number = room->Nomer();
        room->Assign(*before.back());
        room->SetNomer(number);
    }
    // For "Кухня t=18" the mark is at index 6. The space before it is dropped, leaving the name
    // Кухня, and the text from index 8 gives 18. At most five characters are read, enough for
    // "-10,5".
    const qsizetype at = aCaption.indexOf(QStringLiteral("t="));
    if (at < 0) {
        // A caption without "t=" is taken whole as the name. In both branches just the name and
        // temperature are set, so the other values stay as copied from the floor's last room.
        room->Setname(aCaption);
        room->Temper = kNewRoomTemperature;
    } else {
        room->Setname(aCaption.left(at > 0 && aCaption[at - 1] == QLatin1Char(' ') ? at - 1 : at));
        room->Temper = zorvan::ParseFloat(aCaption.mid(at + 2, 5).trimmed()).value_or(kNewRoomTemperature);
    }
    SelectElement(etaj);
}

void TBuildingTreePageLogic::AddOgrActExecute()
{
    if (!fSelElementTree)
        return;
    TZorvanint* selected = selectedObject();
    // A floor has no single room to add to, so the user is asked to choose one.
    if (dynamic_cast<TEtaj*>(selected)) {
        ShowSmartMessage(
            QStringLiteral("Укажите помещение к которому необходимо добавить ограждение."), kAttention, true);
        return;
    }
    auto* enclosure = dynamic_cast<TOgragdenie*>(selected);
    // Openings are added when the selection is an enclosure that is not itself an opening and
    // whose name allows them. In other cases, a selected window for example, the new enclosures go
    // to the room above the selection.
    const bool openings
        = enclosure && !enclosure->OgragdenieOwner && TEditingZorvan::МожноВставитьПроемВОгражд(enclosure->Name());
    TPomeshenie* room = roomOf(fSelElementTree);
    if (!openings && !room)
        return;

    // When openings are added, an enclosure with no room above it still passes the check, so the
    // label must do without the room.
    const QString label = room
        ? zorvan::Format("Добавление ограждения к помещению %s %s", {room->Nomer(), room->name()})
        : QStringLiteral("Добавление ограждения к помещению");
    TAllOgragKonstr* catalogue = m_ctx.project->AllOgragKonstr();
    std::vector<TOgragKonstr*> chosen;
    const TOgragKonstr::TТипКонстр kind
        = openings ? TOgragKonstr::TТипКонстр::кнстПроем : TOgragKonstr::TТипКонстр::кнстОграждение;
    // No dialog, a declined one and an empty choice all end here, before projectChanging, so none
    // of them marks the project as changed.
    if (!m_ctx.chooseConstructions || !m_ctx.chooseConstructions(chosen, catalogue, kind) || chosen.empty())
        return;

    projectChanging(label);
    TOgragdenie* last = nullptr;
    for (TOgragKonstr* konstr : chosen) {
        TElement* parent = openings ? enclosure->Element : room->Element;
        const TZorvanTreeElement* parentNode = nodeOf(parent);
        TOgragdenie* previous = nullptr;
        // Read before the new element is added, while the last child is still the preceding one.
        // It is found anew for each construction, so the second addition can take its orientation
        // from the first.
        if (parentNode && !parentNode->Children().empty())
            previous = dynamic_cast<TOgragdenie*>(objectOf(parentNode->Children().back().get()));
        TOgragdenie* added = nullptr;
        if (openings) {
            // An opening whose construction gives no size takes the size the openings of
            // that construction (else the windows) already have, not 0 x 0.
            const auto [a, b] = TEditingZorvan::РазмерНовогоПроема(*m_ctx.project, *konstr);
            added = enclosure->СоздатьПроем();
            added->SetnOgr(konstr->nOgr);
            added->RazmerA = a;
            added->RazmerB = b;
        } else {
            added = room->ДобавитьОграждение(konstr->nOgr, catalogue);
            added->RazmerA = konstr->Dlina;
            added->RazmerB = konstr->Visota;
        }
        // The orientation is carried over from the preceding enclosure, except for horizontal
        // ones.
        if (previous && !TEditingZorvan::ЭтоГоризонтОгражд(added->Name()))
            added->SetOrintir(previous->Orintir());
        last = added;
    }
    // The last element added becomes the selection, so the user sees the end of the new group.
    BuildTree(last ? last->Element : fSelElementTree);
}

// ---- Deleting and moving ------------------------------------------------------------

bool TBuildingTreePageLogic::DelPomOgrTreeActExecute()
{
    // With nothing selected this returns false without a message, unlike the table command below,
    // which reports a row that has no element.
    return fSelElementTree && ConfirmedDelete(fSelElementTree);
}

bool TBuildingTreePageLogic::DelPomOgrTablActExecute(TZorvanint* aRowObject)
{
    if (!aRowObject || !aRowObject->Element) {
        ShowSmartMessage(QStringLiteral("Произошла ошибка при удалении"), zorvan::kProgramName, true);
        return false;
    }
    return ConfirmedDelete(aRowObject->Element);
}

// Asks for confirmation, then deletes the element with all it contains. Returns true after a
// completed deletion; a declined question, a missing object and a failed removal all give false.
bool TBuildingTreePageLogic::ConfirmedDelete(TElement* aElement)
{
    TZorvanint* object = objectOf(aElement);
    if (!object) {
        ShowSmartMessage(QStringLiteral("Произошла ошибка при удалении"), zorvan::kProgramName, true);
        return false;
    }
    // The caption the tree shows; the same text when the element has no view node yet.
    // The caption is mark-up with the user's texts escaped: read back as the text it shows.
    QString description
        = zorvan::PlainFromHtml(object->Node ? object->Node->GetText() : TEditingZorvan::ИмяКонструкции(object));
    if (description.isEmpty())
        description = QStringLiteral("Без наименования");

    zorvan::TaskDialogRequest request;
    request.title = zorvan::kProgramName;
    request.content = QStringLiteral("Удалить ") + description + QStringLiteral(" ?");
    request.buttons = {QStringLiteral("Удалять"), QStringLiteral("Не удалять")};
    request.commandLinks = true;
    request.icon = zorvan::MessageKind::Question;
    QStringList details;
    // The details list what goes along with the element. Enclosures and rooms get a footer when
    // they contain something, while a floor gets one even with a count of 0.
    if (auto* ograg = dynamic_cast<TOgragdenie*>(object)) {
        const std::vector<TOgragdenie*> openings = ograg->Проемы();
        if (!openings.empty()) {
            request.footer = QStringLiteral("Ограждение имеет %1 вложенния, см.Подробности.").arg(openings.size());
            details << QStringLiteral("Вместе с ограждением будут удалены проемы:");
            for (TOgragdenie* opening : openings)
                details << QStringLiteral("- ") + opening->Name();
        }
    } else if (auto* room = dynamic_cast<TPomeshenie*>(object)) {
        const std::vector<TOgragdenie*> enclosures = room->Ограждения();
        if (!enclosures.empty()) {
            request.footer
                = QStringLiteral("В помещении есть %1 ограждений(я), см.Подробности.").arg(enclosures.size());
            details << QStringLiteral("Вместе с помещением будут удалены ограждения:");
            for (TOgragdenie* enclosure : enclosures)
                details << QStringLiteral("- ") + enclosure->Name();
        }
    } else if (auto* etaj = dynamic_cast<TEtaj*>(object)) {
        const std::vector<TPomeshenie*> rooms = etaj->Помещения();
        request.footer = QStringLiteral("На удаляемом этаже есть %1 помещения, см.Подробности.").arg(rooms.size());
        details << QStringLiteral("Вместе с этажом будут удалены помещения:");
        for (TPomeshenie* room : rooms)
            details << QStringLiteral("- ") + room->Nomer() + QLatin1Char(' ') + room->name();
    }
    if (!details.isEmpty())
        request.expandedText = details.join(QLatin1Char('\r')) + QLatin1Char('\r');
    // A declined deletion changes nothing, so it leaves no step to undo.
    if (zorvan::UserInteraction().TaskDialog(request).result != 100)
        return false;
    // The description was built before the deletion and is reused here, so the label names the
    // same thing the question did.
    projectChanging(QStringLiteral("Удаление - ") + description);

    // Read before the removal, because the element cannot be relied on afterwards and its parent
    // is to be selected next.
    TElement* parent = aElement->Parent;
    // Despite its name, this call also removes rooms and floors: any element that reached this
    // point is passed to it.
    if (!TEditingZorvan::УдалитьОграждение(aElement)) {
        ShowSmartMessage(QStringLiteral("Произошла ошибка при удалении"), zorvan::kProgramName, true);
        return false;
    }
    // The root of the floors is no element to show.
    fSelElementTree = parent == m_ctx.project->Floors() ? nullptr : parent;
    ShowSmartMessage(QStringLiteral("Успешно удалена запись"), zorvan::kProgramName, false);
    // When the parent was the root, null is passed and BuildTree leaves the selection empty, as
    // just set.
    BuildTree(fSelElementTree);
    return true;
}

void TBuildingTreePageLogic::errorBox(const QString& aText)
{
    zorvan::UserInteraction().MessageBox(
        zorvan::kProgramName, aText, zorvan::MessageKind::Error, {zorvan::MessageAnswer::Ok});
}

void TBuildingTreePageLogic::move(int aSelectedCount, bool aUp)
{
    if (aSelectedCount > 1) {
        errorBox(QStringLiteral("Не допускается перемещение нескольких элементов."));
        return;
    }
    TZorvanTreeElement* node = nodeOf(fSelElementTree);
    if (!node)
        return;
    // A move past the end changes nothing, so it leaves no step to undo.
    const auto* parent = dynamic_cast<const TZorvanTreeElement*>(node->Parent);
    // The node's place among its siblings tells in advance whether a move is possible. With three
    // children, index 2 can go up, but down fails since 2 + 1 is not below 3. Without a parent the
    // index stays -1 and neither way is open.
    int index = -1;
    const int count = parent ? static_cast<int>(parent->Children().size()) : 0;
    for (int i = 0; i < count; ++i)
        if (parent->Children()[static_cast<size_t>(i)].get() == node)
            index = i;
    const bool possible = index >= 0 && (aUp ? index > 0 : index + 1 < count);
    if (possible) {
        projectChanging(aUp ? QStringLiteral("Изменение: переместили элемент в дереве выше")
                            : QStringLiteral("Изменение: переместили элемент в дереве ниже"));
        // The tree is rebuilt only if the node reports that it moved, and the node stays selected.
        if (aUp ? node->Поднять() : node->Опустить())
            BuildTree(node);
        return;
    }
    // Reached when the node is already first or last in its direction, or has no parent node.
    m_ctx.project->ShowMessage(aUp ? QStringLiteral("Достигнут предел. Переместить выше не получится.")
                                   : QStringLiteral("Достигнут предел. Переместить ниже не получится."),
        nullptr, true);
}

void TBuildingTreePageLogic::btnUpButClick(int aSelectedCount)
{
    move(aSelectedCount, true);
}

void TBuildingTreePageLogic::btnDownElButClick(int aSelectedCount)
{
    move(aSelectedCount, false);
}

// ---- Clipboard and block files ------------------------------------------------------

void TBuildingTreePageLogic::acCopyToClipboardExecute(int aSelectedCount)
{
    if (aSelectedCount > 1) {
        errorBox(QStringLiteral("Недопускается копирование нескольких элементов."));
        return;
    }
    // With nothing selected the copy is skipped, but the callback below still runs if one is set.
    if (TZorvanint* object = selectedObject())
        m_ctx.clipboard->Copy(object);
    if (m_ctx.clipboardChanged)
        m_ctx.clipboardChanged();
}

void TBuildingTreePageLogic::acCopyToFileExecute(int aSelectedCount)
{
    if (aSelectedCount > 1) {
        errorBox(QStringLiteral("Недопускается сохранение нескольких элементов."));
        return;
    }
    if (TZorvanint* object = selectedObject())
        m_ctx.clipboard->CopyToFile(object);
}

// Tells whether pasting is possible and fills the hint for the command. One of the three formats,
// floor, room or enclosure, is enough.
bool TBuildingTreePageLogic::acPasteFromClipBoardUpdate(QString& aHint) const
{
    bool available = false;
    try {
        // The system clipboard may be missing, which counts as nothing to paste. An exception
        // while asking for a format counts the same, so updating the command's state does not fail
        // with it.
        const auto& clipboard = m_ctx.systemClipboard;
        available = clipboard
            && (clipboard->HasFormat(TClipBoardForZorvan::kFormatEtaj)
                || clipboard->HasFormat(TClipBoardForZorvan::kFormatPomeshenie)
                || clipboard->HasFormat(TClipBoardForZorvan::kFormatOgragdenie));
    } catch (const std::exception&) {
        available = false;
    }
    aHint = available ? m_ctx.clipboard->GetNameDataOfClipBoard() : QString();
    return available;
}

void TBuildingTreePageLogic::acPasteFromClipBoardExecute(const QString& aSelectedCaption)
{
    QString hint;
    TZorvanint* target = selectedObject();
    // Availability is checked again at the moment of pasting, since the clipboard may have changed
    // since the command was last updated. The hint is not used here.
    if (!acPasteFromClipBoardUpdate(hint) || !target)
        return;
    const QString suffix = aSelectedCaption.isEmpty() ? QString() : QStringLiteral(" к  ") + aSelectedCaption;
    // The suffix names the target in the label and is empty when there is no caption.
    projectChanging(zorvan::Format("Добавление данных из буфера обмена %s", {suffix}));
    SelectElement(m_ctx.clipboard->Paste(target));
}

void TBuildingTreePageLogic::acPasteFromFileExecute(const QString& aSelectedCaption)
{
    const QString suffix = aSelectedCaption.isEmpty() ? QString() : QStringLiteral(" к  ") + aSelectedCaption;
    projectChanging(zorvan::Format("Добавление данных из файла %s", {suffix}));
    // The pasted object becomes the selection. If null is returned, SelectElement does nothing and
    // the tree keeps its present state.
    SelectElement(m_ctx.clipboard->PasteFromFile(selectedObject()));
}

// ---- Find --------------------------------------------------------------------------------

void TBuildingTreePageLogic::FindDialogShow()
{
    // Opening the dialog forgets earlier matches, so the first search starts from the beginning.
    FListFindDialog.clear();
}

bool TBuildingTreePageLogic::FindDialogFind(const QString& aText)
{
    // When no further match follows, the list is emptied and the search starts over. With two
    // matches, the third search returns to the first one. False therefore means the whole project
    // holds no match.
    if (findFrom(aText))
        return true;
    FListFindDialog.clear();
    return findFrom(aText);
}

bool TBuildingTreePageLogic::findFrom(const QString& aText)
{
    TElement* element = TEditingZorvan::НайтиДалее(*m_ctx.project, aText, FListFindDialog);
    if (!element)
        return false;
    // A match of any kind, a floor included, is remembered, so that the next search
    // goes on after it instead of stopping at the same floor again.
    FListFindDialog.push_back(element);
    BuildTree(element);
    // Treats the match as if it had been clicked, so the rest of the window follows through the
    // callback. The -1 keeps the project's stored tree index.
    AllTreeViewClick(element, -1);
    return true;
}
