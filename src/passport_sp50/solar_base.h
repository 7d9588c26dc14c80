#pragma once
// The solar radiation base "Base_Soln_Rad.xml": one row per settlement with the
// radiation that reaches a horizontal surface and vertical surfaces of five
// orientations during the heating period, MJ/m². Both passport wizards show it, tick
// the row of the project's settlement and copy the ticked row into the passport's
// solar record (IСолнечРад).
//
// The table is a reference table: read from the first base folder that has it (the
// user's, the installed, the program's) and written only to the user's base folder.
// At most one row is ticked; a row without a north value cannot be ticked. An edit
// leaves the tick where it is: a row corrected after ticking stays chosen, and what it
// lacks is said when its values go into the passport. Ticks are never stored in the
// file.
//
// TSolarBase never touches a widget: messages go through the process-wide user
// interaction. TSolarBaseModel is the grid's item model (column 0 the tick).

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "climate/solar_record.h"
#include "model/reference_table.h"

class TSolarBase {
public:
    // The fields, in the table's order.
    enum TField { fName, fGorPol, fC, fCVCZ, fVZ, fUVUZ, fU, kFieldCount };

    static QString FileName(); // "Base_Soln_Rad.xml"
    static QString FieldName(int aField);
    // The title of the field's grid column.
    static QString FieldTitle(int aField);
    static TReferenceTableSpec Spec();
    // A table with the seven fields and no rows.
    static zorvan::TDataPacket EmptyTable();

    // The settlement's values go into the record: north, north-east/north-west,
    // east/west, south-east/south-west, south, horizontal; a null cell gives 0.
    // LoadSunDataToSunGrid: reads the table (raising EZorvanException "Файл не
    // доступен: " + aBaseFolder + "Base_Soln_Rad.xml. Данные о солнечной радиации не
    // загружены" when no base folder holds it, DataPacketError for a file that is no
    // such table), clears the ticks, then, for a named settlement, ticks its row (the
    // first row whose name begins with it, without regard to case) and copies the row
    // into the record, or appends it with the record's values, writes the table at
    // once and ticks it; a value the record lacks (0) is left an empty cell for the user
    // to type (Prompt). The placeholder "нет данных" names no settlement: the user is
    // told to choose one, the record's name is cleared and the base is left as read. A
    // null record is replaced by a new empty one. Gives the row to make current (0, or
    // -1 for an empty table).
    int LoadSunDataToSunGrid(std::shared_ptr<IСолнечРад>& aСолнечРад, const QString& aBaseFolder);
    // Copies the ticked row into the record, then checks it. A record without a
    // settlement name is emptied first; without a ticked row nothing more happens.
    void LoadSunGridToSunData(IСолнечРад& aСолнечРад) const;
    // Tells the user when a value of the record is missing (0), naming the missing ones;
    // true when complete.
    static bool CheckSunData(IСолнечРад& aСолнечРад);
    // The surfaces whose value the record lacks (0), in words, in the order horizontal,
    // north, north-east/north-west, east/west, south-east/south-west, south.
    static QStringList MissingValues(IСолнечРад& aСолнечРад);
    // What the solar page asks of the user about the settlement that opening added to
    // the base: to type its missing values, then to tick its row; empty when nothing is
    // asked (no row was added, or it is complete and ticked).
    QString Prompt() const;

    // The first row whose name begins with aName (without regard to case); -1 when none.
    int Find(const QString& aName) const;

    int RowCount() const { return m_table.RowCount(); }
    zorvan::TDataPacket& Packet() { return m_table.Packet(); }
    const zorvan::TDataPacket& Packet() const { return m_table.Packet(); }
    QVariant Value(int aRow, int aField) const { return m_table.Packet().Value(aRow, aField); }
    // The ticked row; -1 when none.
    int TickedRow() const { return m_ticked; }
    // Ticks aRow (clearing every other tick) or clears its tick. Ticking a row whose
    // north value is empty is refused: false.
    bool SetTicked(int aRow, bool aTicked);
    // Writes one cell (a text number takes "," or "."); the tick stays where it is.
    // Raises DataPacketError for a value that does not fit.
    void SetValue(int aRow, int aField, const QVariant& aValue);
    int AppendRow();
    // Deletes the row after "Удалить запись «…»?"; false when declined.
    bool DeleteRow(int aRow);

    bool HasChanges() const { return m_table.ChangeCount() > 0; }
    // Writes the table to the user's base folder.
    void Save() { m_table.Save(); }
    // The file the table was read from or last written to.
    QString FileNameRead() const { return m_table.Packet().FileName(); }

private:
    TReferenceTable m_table {Spec()};
    int m_ticked = -1;
    // The settlement that opening added to the base; empty when none.
    QString m_added;
};

// The grid over a solar base: column 0 the tick box, then the seven fields under their
// titles; numbers shown with ",". Edits go through the base (the tick stays);
// a value that does not fit is refused and LastError() says why.
class TSolarBaseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TSolarBaseModel(TSolarBase& aBase, QObject* aParent = nullptr);

    // Shows the base's rows again after it was loaded or changed outside the model.
    void Reload();
    const QString& LastError() const { return m_lastError; }

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

    bool AppendRecord();
    bool RemoveRecord(int aRow);

private:
    TSolarBase& m_base;
    QString m_lastError;
};
