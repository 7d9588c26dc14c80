#pragma once
// The room characteristics base: one reference table per building type listing
// typical room types with their design inside temperature and air quantities, the
// room choice without its window (TPomFrmLogic) and the base editor without its window
// (TBazaPomFrmLogic).
//
// Section files are found through TPathForZorvan::GetFile (the user's base folder,
// the installed one, the program's own) and written only to the user's base folder.
// A file found nowhere raises EZorvanException ("Нет переменной Path_Base, не удалось
// загрузить " + file name); a file that is no readable table raises
// zorvan::DataPacketError naming the file.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

#include "model/reference_table.h"
#include "platform/data_packet.h"
#include "platform/user_interaction.h"

class TPomeshenie;

// One section of the base: its file, its group caption in the room choice and its
// label in the editor's list of unsaved changes.
struct TRoomSection {
    const char* file;
    const char* name;
    const char* label;
    // The room purpose (TPomeshenie::TipN) of every room of the section's buildings; -1
    // where the section names none and the room's own name decides.
    int purpose = -1;
};

inline constexpr int kRoomSectionCount = 20;
// The sections in the order they are always shown.
const std::array<TRoomSection, kRoomSectionCount>& RoomSections();

// Field names of a section table.
namespace room_fields {
inline const QString N = QStringLiteral("N");
inline const QString Name = QStringLiteral("Name");
inline const QString Temperature = QStringLiteral("Temperature");
inline const QString Pritok = QStringLiteral("Pritok");
inline const QString Vyt = QStringLiteral("Vyt");
inline const QString Ed = QStringLiteral("Ed");
inline const QString Podrras = QStringLiteral("Podrras");
inline const QString Koled = QStringLiteral("Koled");
inline const QString Prim = QStringLiteral("Prim");
} // namespace room_fields

// What section `aSection` (0-based) is as a reference table: the fields Name,
// Temperature, Pritok, Vyt and Ed are required, Name names a row.
TReferenceTableSpec RoomSectionSpec(int aSection);
// Reads section `aSection` (0-based) from the first base folder that has it. The
// table must have the fields Name, Temperature, Pritok, Vyt and Ed; one without them
// raises DataPacketError.
void LoadRoomSection(int aSection, zorvan::TDataPacket& aTable);

// The design temperature a room type may have, °C.
inline constexpr int kRoomTemperatureMin = -99;
inline constexpr int kRoomTemperatureMax = 99;
// Why a value typed for `aField` of a section table is refused beyond its type (a
// temperature outside -99..99); empty when it is allowed.
QString RoomValueRefusal(const QString& aField, const QVariant& aValue);

// One room type as the room choice lists it.
struct TRoomChoiceRow {
    QString name;
    int temperature = 0;
    double pritok = 0;
    double vyt = 0;
    QString ed;
    // The purpose of the row's section (-1: none).
    int purpose = -1;
    bool ticked = false;

    // As the list shows them: a whole number, and supply and exhaust as "0.##".
    QString TemperatureText() const;
    QString PritokText() const;
    QString VytText() const;
    // The air a room of this type takes in uncompensated, m³/h: a kitchen's exhaust
    // given in m³/h (replaced by outdoor air that must be heated); 0 for other rows.
    double UncompensatedVolume() const;
    // What the choice gives the main window: "name;temperature;supply;exhaust;", then,
    // when the row has either or a unit, "purpose;uncompensated volume;" (each empty when
    // none), then the unit of the supply and exhaust when the row has a rate and a unit.
    QString ResultLine() const;
};

// Applies the fields of a choice line after the first four to a room that has taken its
// name, temperature, supply and exhaust: the purpose of the line, else the one its name
// gives (residential, else public, else industrial); the uncompensated volume when the
// line gives one (a volume the user typed is never cleared); the unit of the supply and
// exhaust the line names (ЕдиницаВоздухаИзТекста), else air changes per hour.
void ApplyRoomChoiceExtras(TPomeshenie& aRoom, const QStringList& aFields);

// Raises EZorvanException, naming the room kind and the unit, when a choice line names
// a unit of its supply and exhaust that is none of the units the program counts air in
// (a rate per person, per place, ...): such a rate must not be taken as air changes per
// hour. Called before anything changes.
void CheckRoomChoiceUnit(const QStringList& aFields);

struct TRoomChoiceGroup {
    int section = 0; // index into RoomSections()
    QString name; // the section's name
    QList<TRoomChoiceRow> rows;
};

// The room choice dialog without its window.
class TPomFrmLogic {
public:
    // Clears the list and fills it again from the section files, read anew. A record
    // is listed when the filter, trimmed, is empty or when the filter occurs in the
    // room name, both in lower case; a section without listed records gets no group.
    // Raises like LoadRoomSection; the list is then left empty.
    void Fill(const QString& aFilter = QString());

    const QList<TRoomChoiceGroup>& Groups() const { return m_groups; }
    void SetTicked(int aGroup, int aRow, bool aTicked);

    // The result lines of the ticked rows, group by group in list order.
    QStringList TickedLines() const;
    // The first ticked row's line; empty when nothing is ticked.
    QString FirstTickedLine() const;

private:
    QList<TRoomChoiceGroup> m_groups;
};

// The base editor without its window: all sections loaded into their own tables.
class TBazaPomFrmLogic {
public:
    // Loads every section; raises like LoadRoomSection (the editor then does not open).
    TBazaPomFrmLogic();

    int SectionCount() const { return kRoomSectionCount; }
    TReferenceTable& Section(int aSection) { return m_base.Table(aSection); }
    zorvan::TDataPacket& Table(int aSection);
    const zorvan::TDataPacket& Table(int aSection) const;

    int ChangeCount(int aSection) const;
    int TotalChanges() const;

    // "Удалить запись": asks "Удалить запись «name»?" and deletes the row of a section
    // on "Да"; false when declined or there is no such row.
    bool DeleteRow(int aSection, int aRow);

    // "Готово": writes every changed section, in section order, to the user's base
    // folder under its file name; that file becomes the table's file. A section that
    // cannot be written raises DataPacketError; sections written before it stay written.
    // Returns how many files were written.
    int SaveChanged();

    // The question asked before closing with unsaved changes.
    zorvan::TaskDialogRequest CloseQuestion() const;
    // Whether the window may close: at once without unsaved changes, otherwise only
    // when the user answers "Да" to CloseQuestion().
    bool CanClose() const;

private:
    TReferenceBase m_base;
};
