#pragma once
// The room grid as an item model (Qt Core, no widgets). Floor mode: one row per room of
// the selected floor, 14 columns. Room mode: one row per enclosure of the selected room
// (or the selected enclosure alone), its openings as child rows under it, so that a
// tree view folds and unfolds each group, and the room total row last. Column 0 is the
// narrow fixed column; the columns 1.. are those of roomgrid::TFloorColumn and
// roomgrid::TRoomColumn.
//
// Captions are small HTML texts for the shared HTML delegate; texts the user typed are
// marked plain (or escaped inside mark-up). The loss column carries the delegate's bar
// roles. Every edit goes through the rules of room_grid_rules.h; rows hold plain
// pointers into the model, valid until the next fill.

#include <QAbstractItemModel>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "shell/pages/room_grid_rules.h"

class IОбшиеРезультатыПом;
class TEtaj;
class TOgragdenie;
class TPomeshenie;
class TZorvan;

class TRoomGridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class TMode { None, Floor, Room };

    // bool: the cell shows the warning sign (a missing construction, Ro below 0.01).
    static constexpr int WarningRole = Qt::UserRole + 0x5201;
    // QStringList: the entries of a drop-down editor of the cell; absent for others.
    static constexpr int ChoicesRole = Qt::UserRole + 0x5202;
    // int: 1 for a spin editor (with SpinMinimumRole .. SpinDecimalsRole), 2 for the
    // floor area's calculator, 3 for a text with an ellipsis button, 4 for a drop-down
    // list, 5 for the section drop-down, 0 for a plain text.
    static constexpr int EditorRole = Qt::UserRole + 0x5203;
    static constexpr int SpinMinimumRole = Qt::UserRole + 0x5204;
    static constexpr int SpinMaximumRole = Qt::UserRole + 0x5205;
    static constexpr int SpinStepRole = Qt::UserRole + 0x5206;
    static constexpr int SpinDecimalsRole = Qt::UserRole + 0x5207;
    // QStringList: the notes of the section drop-down's items, in the order of ChoicesRole.
    static constexpr int ChoiceNotesRole = Qt::UserRole + 0x5208;
    // bool: the text is the user's own, shown as typed (never read as mark-up).
    static constexpr int PlainRole = Qt::UserRole + 0x5209;
    // int: the loss bar of the cell, from 0 to BarMaximumRole, at BarValueRole.
    static constexpr int BarMaximumRole = Qt::UserRole + 0x520A;
    static constexpr int BarValueRole = Qt::UserRole + 0x520B;
    enum TEditor { edText = 0, edSpin = 1, edCalculator = 2, edEllipsis = 3, edList = 4, edSection = 5 };

    static constexpr double kSpinLimit = 9999999;

    explicit TRoomGridModel(QObject* parent = nullptr);

    // The way every edit changes the project, and the message line.
    void SetProjectChanging(TProjectChanging aChanging) { m_changing = std::move(aChanging); }
    void SetMessage(std::function<void(const QString&)> aMessage) { m_message = std::move(aMessage); }
    // Where a typed value the rules refused is said (the message line when unset).
    void SetRefusal(std::function<void(const QString&)> aRefusal) { m_refusal = std::move(aRefusal); }
    // Called after an edit of a cell took effect, with the room whose losses it may
    // change (the row's room in floor mode, the shown room in room mode).
    void SetEdited(std::function<void(TPomeshenie*)> aEdited) { m_edited = std::move(aEdited); }
    // The losses shown again from the rooms' results, after a calculation. A result
    // that was attached when its room was edited is not current: its losses show
    // marked so until a calculation attaches a new one.
    void RefreshLosses();
    // An edit of aRoom took effect: the losses shown for it are not current; then the
    // edited call-back (which may calculate the room again).
    void RoomEdited(TPomeshenie* aRoom);
    // A change whose reach is not one room: the losses of every room of aProject are
    // shown marked as not current until a calculation attaches new results.
    void MarkAllNotCurrent(TZorvan* aProject);

    // Floor mode: the rooms of aFloor in tree order.
    void FillFloor(TZorvan* aProject, TEtaj* aFloor);
    // Room mode: every enclosure of aRoom with its openings, and the total row when the
    // room has a result. Openings that face elsewhere than their enclosure are turned to
    // it first (one undo step, only when something really changed).
    void FillRoom(TZorvan* aProject, TPomeshenie* aRoom);
    // Room mode: aEnclosure and its openings (the enclosure's room for the total).
    void FillEnclosure(TZorvan* aProject, TOgragdenie* aEnclosure);
    void Clear();

    TMode Mode() const { return m_mode; }
    // The room whose enclosures are shown (room mode), else nullptr.
    TPomeshenie* Room() const { return m_room; }
    // The model object of a row: a TPomeshenie or a TOgragdenie; nullptr for the total row.
    TPomeshenie* RoomAt(const QModelIndex& aIndex) const;
    TOgragdenie* EnclosureAt(const QModelIndex& aIndex) const;
    bool IsTotalRow(const QModelIndex& aIndex) const;
    // The index of the total row (invalid without one).
    QModelIndex TotalRowIndex() const;
    // The text of the total row: the room's heat loss in W and kcal/h.
    QString TotalText() const { return m_total; }
    // Count of data rows over all levels.
    int DataRowCount() const;

    // ---- The item model ----
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // EditRole: a typed text through the edit rules (the type column also takes the
    // index of the chosen type as an int); CheckStateRole: column 10.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    struct TRow {
        TPomeshenie* room = nullptr;
        TOgragdenie* enclosure = nullptr;
        int parent = -1;
        std::vector<int> children;
        bool total = false;
    };
    const TRow* rowOf(const QModelIndex& aIndex) const;
    QVariant floorData(const TRow& aRow, int aColumn, int aRole) const;
    QVariant roomData(const TRow& aRow, int aColumn, int aRole) const;
    void beginFill(TMode aMode, TZorvan* aProject);
    int addRow(TRow aRow);
    void addEnclosureRows(TOgragdenie* aEnclosure);
    void setRoomTotal();
    void alignOpenings(const std::vector<TOgragdenie*>& aEnclosures);
    void changed(const QModelIndex& aIndex);
    void changing(const QString& aLabel) const;

    TMode m_mode = TMode::None;
    TZorvan* m_project = nullptr;
    TPomeshenie* m_room = nullptr;
    std::vector<TRow> m_rows;
    std::vector<int> m_top;
    QString m_total;
    // The result a room had when the room was edited: not current any more.
    bool notCurrent(const std::shared_ptr<IОбшиеРезультатыПом>& aResult) const;
    void markNotCurrent(const TPomeshenie& aRoom);
    void forgetOldResults();

    TProjectChanging m_changing;
    std::function<void(const QString&)> m_message;
    std::function<void(const QString&)> m_refusal;
    void refused(const QString& aText) const;
    std::function<void(TPomeshenie*)> m_edited;
    // Kept alive here, so that no new result can take an old one's address.
    std::unordered_map<const IОбшиеРезультатыПом*, std::shared_ptr<IОбшиеРезультатыПом>> m_notCurrent;
    // Room mode showing a whole room (with its total row), not one enclosure.
    bool m_wholeRoom = false;
};
