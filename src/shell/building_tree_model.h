#pragma once
// The building tree as an item model: floors, their rooms, the rooms' enclosures and
// the enclosures' openings, in the project's order. Each index stands for one node of
// the project's tree (TZorvanTreeElement); the display text is the element's caption,
// a small HTML text that the window's delegate draws. The model is rebuilt after every
// structural change (Rebuild); a caption changed by a model setter reaches the view at
// once through the element's view node (INode).

#include <QAbstractItemModel>

#include <memory>

class TElement;
class TZorvanTreeElement;
class TZorvan;

class TBuildingTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The tree node an index stands for.
    static constexpr int ElementRole = Qt::UserRole + 1;

    explicit TBuildingTreeModel(QObject* parent = nullptr);
    ~TBuildingTreeModel() override;

    // Shows the floors of aProject (nullptr: nothing) and attaches a view node to every
    // element, so captions changed later are shown.
    void Rebuild(TZorvan* aProject);
    void Clear() { Rebuild(nullptr); }

    TElement* ElementOf(const QModelIndex& aIndex) const;
    QModelIndex IndexOf(const TElement* aElement) const;
    // The element's position counted over all nodes in tree order (floors, then their
    // rooms, ...), as the project keeps the selected node; -1 when not in the tree.
    int AbsoluteIndex(const TElement* aElement) const;
    TElement* ElementAtAbsoluteIndex(int aIndex) const;
    int NodeCount() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Called by the view nodes when a caption changed.
    void CaptionChanged(const TElement* aElement);

private:
    TZorvanTreeElement* nodeOf(const QModelIndex& aIndex) const;
    TZorvanTreeElement* m_root = nullptr;
    std::shared_ptr<TBuildingTreeModel*> m_alive;
};
