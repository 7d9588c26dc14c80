#pragma once
// The settlement-list editor without its widgets: the list of settlements, the value
// table of the selected one ("Основные" or "Все параметры"), and the commands: create,
// delete, copy in from the reference database (local file or server), open, save,
// "Готово" and the close question. The window shows this state and forwards the user's
// actions. The shared library runs the same editor in its own variant (TKlimatEditorVariant).
//
// Values typed into the table are written back only for the cells the user edited, and
// only into the record the table shows. A text that is no number is refused: the cell
// keeps it with a message and the record keeps its value.

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

#include "climate/climate_record.h"

class TKlimatDataList;

namespace zorvan {
class IFileDialogs;
} // namespace zorvan

// The address of the reference database on a server, from the user's settings
// ("KlimatDataServer" under the program's key); empty when none is set.
QString KlimatDataServerAddress();

// Which program runs the editor. The shared library's variant copies settlements in from
// the database file only (no server), and "Сохранить" also makes the saved file the list
// file of the next start, as "Готово" does in both.
enum class TKlimatEditorVariant { Program, Library };

class TKlimatDataEditorLogic {
public:
    struct TRow {
        int property = -1; // position in TFullKlimData::Properties()
        QString key;
        QString value; // as shown: the record's value, or the text typed and refused
        bool editable = true;
        bool edited = false; // typed and not yet written back
        QString error; // why the typed text was refused
    };

    // Runs the database dialog over the source (a file name or an address) and copies the
    // settlement picked into the record; false when the user cancelled.
    using TPickFromDatabase = std::function<bool(const QString& aSource, TFullKlimData& aPick)>;

    // Answers of the close question.
    static constexpr int kAnswerSave = 100;
    static constexpr int kAnswerDiscard = 101;
    static constexpr int kAnswerStay = 102;

    TKlimatDataEditorLogic(TKlimatDataList& aList, zorvan::IFileDialogs& aDialogs, TPickFromDatabase aPick,
        TKlimatEditorVariant aVariant = TKlimatEditorVariant::Program);

    TKlimatEditorVariant Variant() const { return FVariant; }

    // The list and its selection.
    QStringList Names() const;
    int Selected() const { return FSelected; }
    // Writes back the shown record, then shows the record at aIndex (-1: none).
    void Select(int aIndex);
    // Refills after the list changed: the first record is selected.
    void ЗагрузитьСписокГородов();

    bool Extended() const { return FExtended; }
    void SetExtended(bool aExtended);
    static QString ExtendedCaption(bool aExtended);

    const std::vector<TRow>& Rows() const { return FRows; }
    // The user typed into the value cell of a row.
    void SetCellText(int aRow, const QString& aText);
    // Writes the edited cells into the shown record. False when a cell was refused.
    bool WriteBack();
    // The messages of the refused cells, one line each.
    QStringList RefusedCells() const;

    bool DataChanged() const { return FDataChange; }
    QString StatusText() const;
    QString StatusPath() const;

    // Commands. Each writes the table back first.
    void acAddExecute();
    void acDelExecute();
    bool acAddExExecute(); // "Из локальной базы" ("Из полной базы" in the library)
    static QString acAddExCaption(TKlimatEditorVariant aVariant);
    bool actAddCloudExecute(); // "Добавить с сервера", the program's variant only
    bool actAddCloudEnabled() const;
    QString actAddCloudHint() const;
    bool acSaveExecute();
    bool acOpenExecute();
    // "Готово": true when the list was saved and the editor may close with OK.
    bool acOkExecute();
    // The close question when there are unsaved changes; true when the editor may close.
    bool CanClose();
    // True once the list has been written to a file in this editor.
    bool Saved() const { return FSaved; }

private:
    void ShowRecord();
    TFullKlimData* ShownRecord() const;
    bool AddFromDatabase(const QString& aSource);
    bool WriteBackOrTell();
    int AskToSave();
    void ShowMessage(const QString& aText) const;

    TKlimatDataList& FList;
    zorvan::IFileDialogs& FDialogs;
    TPickFromDatabase FPick;
    TKlimatEditorVariant FVariant;
    bool FSaved = false;
    int FSelected = -1;
    TFullKlimData* FShown = nullptr;
    bool FExtended = false;
    bool FDataChange = false;
    std::vector<TRow> FRows;
};
