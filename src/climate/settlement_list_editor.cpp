/*
 * Keeps the editing state behind the settlement list window: one shown record, its values as text
 * rows, and the commands that add, delete, open and save. Selecting a settlement fills the rows
 * from the record, typing changes only a row, and a later write-back parses the edited rows into
 * the record and marks the list as changed. Adding, opening, saving and closing start with that
 * write-back and stop when a text is refused. The list owns the records, so the shown pointer has
 * to be dropped or renewed whenever records are removed or loaded anew.
 */
#include "climate/settlement_list_editor.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>
#include <variant>

#include "climate/climate_database.h"
#include "climate/settlement_list.h"
#include "platform/file_dialogs.h"
#include "platform/overloaded.h"
#include "platform/settings_keys.h"
#include "platform/settings_values.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"

namespace {

using zorvan::Overloaded;

const QString kCaption = QStringLiteral("Климатические данные места застройки");
const QString kNewSettlement = QStringLiteral("Новый город");
const QString kUserListName = QStringLiteral("klimat.libx");

// Picks the text form by the type of the member pointer held in Field. Reals are shown with at
// most two decimals, so 1.234 loses its last digit on screen; the record keeps it, because
// WriteBack skips rows that were not edited.
QString ShownValue(const TFullKlimData& aRecord, const TFullKlimData::TPropertyInfo& aProperty)
{
    return std::visit(
        Overloaded {
            [&](QString TFullKlimData::*m) { return aRecord.*m; },
            [&](int TFullKlimData::*m) { return QString::number(aRecord.*m); },
            [&](float TFullKlimData::*m) {
                return zorvan::FormatFloat(QStringLiteral("0.##"), zorvan::ShortestAsDouble(aRecord.*m));
            },
            [&](double TFullKlimData::*m) { return zorvan::FormatFloat(QStringLiteral("0.##"), aRecord.*m); },
            [&](bool TFullKlimData::*m) { return aRecord.*m ? QStringLiteral("Да") : QStringLiteral("Нет"); },
        },
        aProperty.Field);
}

// Accepts a whole number also when it is typed as a real: "-26,0" fails as an integer, is read as
// a real without a fraction and gives -26, while "2,5" gives nothing.
std::optional<int> ParseWhole(const QString& aText)
{
    if (const auto whole = zorvan::ParseInt(aText.trimmed()))
        return whole;
    const auto real = zorvan::ParseFloat(aText, zorvan::DecimalSeparators::Both);
    // The range is checked before the cast because converting a double that does not fit an int is
    // undefined behaviour.
    if (real && std::isfinite(*real) && std::trunc(*real) == *real
        && std::fabs(*real) <= std::numeric_limits<int>::max())
        return static_cast<int>(*real);
    return std::nullopt;
}

// Infinity and NaN count as no number, so neither can get into a record from a typed text.
std::optional<double> ParseReal(const QString& aText)
{
    const auto real = zorvan::ParseFloat(aText, zorvan::DecimalSeparators::Both);
    if (real && std::isfinite(*real))
        return real;
    return std::nullopt;
}

// Writes a typed text into the property; the reason when it is refused.
QString WriteValue(TFullKlimData& aRecord, const TFullKlimData::TPropertyInfo& aProperty, const QString& aText)
{
    const QString notReal = QStringLiteral("«%1» не является числом. Введите число, например -2,5 (дробная часть "
                                           "отделяется запятой или точкой).")
                                .arg(aText);
    // An empty result means the value was taken. On a refusal the field keeps its old value,
    // because each numeric branch returns before it assigns.
    return std::visit(Overloaded {
                          [&](QString TFullKlimData::*m) {
                              // Texts are stored exactly as typed, without trimming, and are never
                              // refused.
                              aRecord.*m = aText;
                              return QString();
                          },
                          [&](int TFullKlimData::*m) {
                              const auto value = ParseWhole(aText);
                              if (!value)
                                  return QStringLiteral("«%1» не является целым числом. Введите целое число, "
                                                        "например -26.")
                                      .arg(aText);
                              aRecord.*m = *value;
                              return QString();
                          },
                          [&](float TFullKlimData::*m) {
                              const auto value = ParseReal(aText);
                              // A finite double can still be too large for the float field: 1e39
                              // is a valid real, but lies above the float maximum of about 3.4e38,
                              // so it is refused like a text that is no number.
                              if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
                                  return notReal;
                              aRecord.*m = TFullKlimData::ToSingle(*value);
                              return QString();
                          },
                          [&](double TFullKlimData::*m) {
                              const auto value = ParseReal(aText);
                              if (!value)
                                  return notReal;
                              aRecord.*m = *value;
                              return QString();
                          },
                          [&](bool TFullKlimData::*) { return QString(); },
                      },
        aProperty.Field);
}

} // namespace

// The trim makes a setting of blanks alone count as no server too.
QString KlimatDataServerAddress()
{
    // Empty (the default) means no server: the commands that need one stay disabled.
    return zorvan::settings::program::АдресСервераКлиматологии.Read().trimmed();
}

// The list cannot be copied and is held by reference, so it has to outlive this object.
TKlimatDataEditorLogic::TKlimatDataEditorLogic(
    TKlimatDataList& aList, zorvan::IFileDialogs& aDialogs, TPickFromDatabase aPick, TKlimatEditorVariant aVariant)
    : FList(aList)
    , FDialogs(aDialogs)
    , FPick(std::move(aPick))
    , FVariant(aVariant)
{
    // Asks the list for its count, so a read put off by LoadOnFirstUse runs here at the latest.
    ЗагрузитьСписокГородов();
}

// The names keep the order of the list, so a position here is the index that Select expects.
QStringList TKlimatDataEditorLogic::Names() const
{
    QStringList names;
    for (const auto& item : FList.Items())
        names << item->НаселенныйПункт;
    return names;
}

// Compares addresses only and never reads through FShown, so a pointer to a record that is no
// longer listed gives nullptr.
TFullKlimData* TKlimatDataEditorLogic::ShownRecord() const
{
    // The record may have gone with a list that was loaded anew.
    for (const auto& item : FList.Items())
        if (item.get() == FShown)
            return FShown;
    return nullptr;
}

void TKlimatDataEditorLogic::ЗагрузитьСписокГородов()
{
    // The shown record and its rows go before Select is called. Its write-back then finds no
    // record, and texts typed for the former list cannot reach the new one.
    FShown = nullptr;
    FRows.clear();
    FSelected = -1;
    Select(FList.Count() > 0 ? 0 : -1);
}

void TKlimatDataEditorLogic::Select(int aIndex)
{
    // Comes first because the rows still belong to the old FShown. A refused text is reported but
    // does not stop the change of selection, and ShowRecord then replaces it with the rows of the
    // new record.
    WriteBackOrTell();
    // An index outside the list means no selection: with three settlements 0 to 2 are taken, while
    // 3 or -1 gives -1 and an empty table.
    FSelected = aIndex >= 0 && aIndex < FList.Count() ? aIndex : -1;
    FShown = FSelected >= 0 ? FList.Items()[FSelected].get() : nullptr;
    ShowRecord();
}

QString TKlimatDataEditorLogic::ExtendedCaption(bool aExtended)
{
    return aExtended ? QStringLiteral("Все параметры") : QStringLiteral("Основные");
}

void TKlimatDataEditorLogic::SetExtended(bool aExtended)
{
    // The rows are built anew below, so typed values have to reach the record before that.
    WriteBackOrTell();
    FExtended = aExtended;
    ShowRecord();
}

void TKlimatDataEditorLogic::ShowRecord()
{
    FRows.clear();
    const TFullKlimData* record = ShownRecord();
    if (!record)
        return;
    const auto& properties = TFullKlimData::Properties();
    for (std::size_t i = 0; i < properties.size(); ++i) {
        // Properties not marked visible appear only in the extended view.
        if (!properties[i].Attribute.Visible && !FExtended)
            continue;
        TRow row;
        // Rows and properties are numbered differently once a property is skipped: if property 1
        // is hidden, row 1 holds property 2. WriteBack finds the field through this index.
        row.property = static_cast<int>(i);
        row.key = properties[i].Attribute.PropNameValue;
        row.value = ShownValue(*record, properties[i]);
        // Yes/no values are only shown; WriteValue has no parsing for them.
        row.editable = !std::holds_alternative<bool TFullKlimData::*>(properties[i].Field);
        FRows.push_back(row);
    }
}

// Changes the row alone; the text is checked and stored in the record by the next WriteBack.
void TKlimatDataEditorLogic::SetCellText(int aRow, const QString& aText)
{
    if (aRow < 0 || aRow >= static_cast<int>(FRows.size()) || !FRows[aRow].editable)
        return;
    TRow& row = FRows[aRow];
    // A row with an error goes on even when its text is the same, so the error is cleared and the
    // text is tried again.
    if (row.value == aText && row.error.isEmpty())
        return; // entering and leaving a cell changes nothing
    row.value = aText;
    row.edited = true;
    row.error.clear();
}

// Writes each edited row on its own, so one refusal does not hold back the others: with "abc" in a
// whole-number field and "5" in another, the 5 is stored, the list counts as changed, and the
// result is still false. With no record shown there is nothing to refuse, and the result is true.
bool TKlimatDataEditorLogic::WriteBack()
{
    TFullKlimData* record = ShownRecord();
    if (!record)
        return true;
    bool allWritten = true;
    bool written = false;
    const auto& properties = TFullKlimData::Properties();
    for (TRow& row : FRows) {
        if (!row.edited)
            continue;
        const QString refused = WriteValue(*record, properties[row.property], row.value);
        if (!refused.isEmpty()) {
            // The row stays marked as edited and keeps the typed text, so the user can correct it
            // and the next write-back tries it again.
            row.error = refused;
            allWritten = false;
            continue;
        }
        row.edited = false;
        row.error.clear();
        // Read back from the record, so the cell shows the stored value in its usual form: "-26,0"
        // in a whole-number field becomes "-26".
        row.value = ShownValue(*record, properties[row.property]);
        written = true;
    }
    if (written)
        FDataChange = true;
    return allWritten;
}

QStringList TKlimatDataEditorLogic::RefusedCells() const
{
    QStringList out;
    for (const TRow& row : FRows)
        if (!row.error.isEmpty())
            out << QStringLiteral("%1: %2").arg(row.key, row.error);
    return out;
}

// Callers that must not go on with unwritten values test the result; Select and SetExtended only
// need the message.
bool TKlimatDataEditorLogic::WriteBackOrTell()
{
    if (WriteBack())
        return true;
    ShowMessage(QStringLiteral("Значения не записаны:\n%1").arg(RefusedCells().join(QLatin1Char('\n'))));
    return false;
}

// Without a valid list date the place after the first label stays blank.
QString TKlimatDataEditorLogic::StatusText() const
{
    const QString date = FList.DateKlimatLib.isValid()
        ? QLocale().toString(FList.DateKlimatLib.date(), QLocale::ShortFormat)
        : QString();
    return QStringLiteral("изменения - ") + date + QStringLiteral(" автор - ") + FList.Author;
}

QString TKlimatDataEditorLogic::StatusPath() const
{
    return QDir::toNativeSeparators(FList.GetKlimLibName());
}

void TKlimatDataEditorLogic::ShowMessage(const QString& aText) const
{
    zorvan::UserInteraction().MessageBox(kCaption, aText, zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
}

void TKlimatDataEditorLogic::acAddExecute()
{
    // On a refusal nothing is added and the refused cells stay on screen for correction.
    if (!WriteBackOrTell())
        return;
    FList.Add()->НаселенныйПункт = kNewSettlement;
    FDataChange = true;
    // The old record is already written, so Select has nothing left to write back before it moves
    // to the appended one.
    FShown = nullptr;
    Select(FList.Count() - 1);
}

// Does not write back first: typed values, even unreadable ones, are dropped together with the
// record and cannot block its removal.
void TKlimatDataEditorLogic::acDelExecute()
{
    TFullKlimData* record = ShownRecord();
    if (FList.Count() == 0 || !record)
        return;
    const int index = FSelected;
    FShown = nullptr; // its pending edits go with it
    FRows.clear();
    // Frees the record, which is why FShown is cleared before this call.
    FList.Del(record);
    FDataChange = true;
    // Moves to the settlement before the deleted one: after deleting index 2 index 1 is shown,
    // after deleting index 0 the new first one, and in an emptied list none.
    Select(FList.Count() == 0 ? -1 : std::max(index - 1, 0));
}

// Shared by the local and the server command; the source handed to the pick function is a file
// path for the one and an address for the other.
bool TKlimatDataEditorLogic::AddFromDatabase(const QString& aSource)
{
    if (!WriteBackOrTell())
        return false;
    TFullKlimData pick;
    // Picks into a local record, so a cancelled pick leaves no empty settlement in the list.
    if (!FPick || !FPick(aSource, pick))
        return false;
    TFullKlimData* record = FList.Add();
    record->Assign(pick);
    // Set after Assign, so the new settlement is visible whatever the picked record holds.
    record->Visible = true;
    FDataChange = true;
    FShown = nullptr;
    Select(FList.Count() - 1);
    return true;
}

bool TKlimatDataEditorLogic::acAddExExecute()
{
    return AddFromDatabase(FList.GetFileBaseName());
}

QString TKlimatDataEditorLogic::acAddExCaption(TKlimatEditorVariant aVariant)
{
    return aVariant == TKlimatEditorVariant::Library ? QStringLiteral("Из полной базы")
                                                     : QStringLiteral("Из локальной базы");
}

// An empty answer from CheckAddress means that the address is accepted.
bool TKlimatDataEditorLogic::actAddCloudEnabled() const
{
    return FVariant == TKlimatEditorVariant::Program
        && TKlimatLibStorage::CheckAddress(KlimatDataServerAddress()).isEmpty();
}

// When the address is refused, the hint gives the reason instead of describing the command.
QString TKlimatDataEditorLogic::actAddCloudHint() const
{
    const QString refused = TKlimatLibStorage::CheckAddress(KlimatDataServerAddress());
    return refused.isEmpty() ? QStringLiteral("Добавить данные о населенном пункте из базы на сервере") : refused;
}

// Repeats the checks behind actAddCloudEnabled, so the call does not depend on the button being
// disabled. The address is read once, and the one that was checked is the one used.
bool TKlimatDataEditorLogic::actAddCloudExecute()
{
    if (FVariant != TKlimatEditorVariant::Program)
        return false;
    const QString address = KlimatDataServerAddress();
    const QString refused = TKlimatLibStorage::CheckAddress(address);
    if (!refused.isEmpty()) {
        ShowMessage(refused);
        return false;
    }
    return AddFromDatabase(address);
}

// Returns true only when the file was written. A cancelled dialog gives false as well, which makes
// acOpenExecute and CanClose stop.
bool TKlimatDataEditorLogic::acSaveExecute()
{
    if (!WriteBackOrTell())
        return false;
    zorvan::FileDialogRequest request;
    request.filter = zorvan::FileFilter({zorvan::FileKind::SettlementList});
    request.defaultSuffix = QStringLiteral("libx");
    request.folder = TKlimatDataList::GetUserPath();
    request.proposedName = TKlimatDataList::GetUserPath() + kUserListName;
    const QString name = FDialogs.SaveFileName(request);
    if (name.isEmpty())
        return false;
    // Saves without force, so a list that was read only in part is not written over its own file;
    // the reason is shown instead.
    if (!FList.SaveToXMLFile(name)) {
        ShowMessage(FList.LastError());
        return false;
    }
    // Only the library variant makes the chosen file the list's own; in the program this command
    // leaves the stored path alone.
    if (FVariant == TKlimatEditorVariant::Library)
        FList.SetFileName(name);
    FDataChange = false;
    FSaved = true;
    return true;
}

bool TKlimatDataEditorLogic::acOpenExecute()
{
    if (!WriteBackOrTell())
        return false;
    if (FDataChange) {
        const int answer = AskToSave();
        // Choosing to save and then cancelling the file dialog, or failing to write, also cancels
        // the opening, so the changes are not replaced unsaved.
        if (answer == kAnswerSave && !acSaveExecute())
            return false;
        if (answer != kAnswerSave && answer != kAnswerDiscard)
            return false;
    }
    zorvan::FileDialogRequest request;
    request.filter = zorvan::FileFilter({zorvan::FileKind::SettlementListAny});
    request.folder = TKlimatDataList::GetUserPath();
    const QString name = FDialogs.OpenFileName(request);
    if (name.isEmpty())
        return false;
    // The result is not tested because Load tells the user about a failure itself, and a list read
    // in part is still shown.
    FList.Load(name);
    FDataChange = false;
    // Loading may have replaced the records, so the selection and rows are built again from the
    // list as it now stands.
    ЗагрузитьСписокГородов();
    return true;
}

// Saves to the list's own path without a file dialog in the usual case, and does so even when
// nothing was changed.
bool TKlimatDataEditorLogic::acOkExecute()
{
    if (!WriteBackOrTell())
        return false;
    QString target = FList.GetKlimLibName();
    // The installed initial list is never written: the user's own list takes the changes.
    if (zorvan::Pos(QStringLiteral("klim_st"), target) > 1) {
        const QString folder = TKlimatDataList::GetUserPath();
        target = folder + kUserListName;
        // When the user's own list does not exist yet it is created without a question; an
        // existing one is replaced only after the user agrees.
        if (QFileInfo::exists(target)) {
            zorvan::TaskDialogRequest question;
            question.title = kCaption;
            question.instruction = QStringLiteral("Файл «%1» уже существует.").arg(QDir::toNativeSeparators(target));
            question.content = QStringLiteral("Сейчас используется начальный список программы. Заменить ваш файл "
                                              "списком из редактора или сохранить список под другим именем?");
            question.buttons = {QStringLiteral("Заменить файл"), QStringLiteral("Сохранить под другим именем")};
            question.commandLinks = true;
            question.icon = zorvan::MessageKind::Question;
            const int answer = zorvan::UserInteraction().TaskDialog(question).result;
            // The answers follow the order of the buttons from 100: 100 replaces the file and goes
            // on to the save with the target unchanged, 101 asks for another name, and anything
            // else cancels with nothing written.
            if (answer == 101) {
                zorvan::FileDialogRequest request;
                request.filter = zorvan::FileFilter({zorvan::FileKind::SettlementList});
                request.defaultSuffix = QStringLiteral("libx");
                request.folder = folder;
                request.proposedName = target;
                target = FDialogs.SaveFileName(request);
                if (target.isEmpty())
                    return false;
            } else if (answer != 100) {
                return false;
            }
        }
    }
    if (!FList.SaveToXMLFile(target)) {
        ShowMessage(QStringLiteral("Ошибка, не получается сохранить: ") + QDir::toNativeSeparators(target) + "\n"
            + FList.LastError());
        return false;
    }
    // Comes after the successful save, so the remembered path never moves to a file that could not
    // be written.
    FList.SetFileName(target);
    FDataChange = false;
    FSaved = true;
    return true;
}

// Callers compare the result with kAnswerSave and kAnswerDiscard, so the order of the buttons has
// to stay in step with those constants.
int TKlimatDataEditorLogic::AskToSave()
{
    zorvan::TaskDialogRequest question;
    question.title = QStringLiteral("Климатические данные.");
    question.instruction = QStringLiteral("Сохранить изменения?");
    question.buttons = {QStringLiteral("Да, сохранить."), QStringLiteral("Нет, не сохранять."),
        QStringLiteral("Не закрывать, продолжить работу. ")};
    question.commandLinks = true;
    question.icon = zorvan::MessageKind::Question;
    return zorvan::UserInteraction().TaskDialog(question).result;
}

bool TKlimatDataEditorLogic::CanClose()
{
    // Typed values count as changes too.
    if (!WriteBackOrTell())
        return false;
    // Tested after the write-back, which sets the flag when a typed value was stored.
    if (!FDataChange)
        return true;
    switch (AskToSave()) {
    // A cancelled or failed save keeps the window open with the changes still in it.
    case kAnswerSave: return acSaveExecute();
    case kAnswerDiscard: return true;
    default: return false; // "Не закрывать" and a question closed without an answer
    }
}
