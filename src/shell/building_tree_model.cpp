#include "shell/building_tree_model.h"

#include <memory>
#include <vector>

#include "model/building_tree.h"
#include "model/editing.h"
#include "model/project.h"
#include "platform/text_rules.h"

namespace {

// The view nodes of one build, made in one block: every element holds its node through
// the block, which lives while any element still holds one.
class TNodeTreeZorvanFormVCL;
struct TViewNodes {
    static constexpr std::size_t kChunk = 1024;
    std::weak_ptr<TBuildingTreeModel*> model;
    // Chunks filled up to their reserved size only, so a node never moves.
    std::vector<std::vector<TNodeTreeZorvanFormVCL>> chunks;
};

// The view node of one element: the caption shown is always the element's current
// one, so setting a text only tells the view to draw it again.
class TNodeTreeZorvanFormVCL : public INode {
public:
    TNodeTreeZorvanFormVCL(const TViewNodes* aBlock, TZorvanTreeElement* aElement)
        : m_block(aBlock)
        , fTreeNode(aElement)
    {
    }
    void SetText(const QString&) override
    {
        if (const auto model = m_block->model.lock())
            (*model)->CaptionChanged(fTreeNode);
    }
    QString GetText() override
    {
        if (m_block->model.expired())
            return {};
        return TEditingZorvan::ИмяКонструкции(fTreeNode->ZorvanElement());
    }

private:
    const TViewNodes* m_block;
    TZorvanTreeElement* fTreeNode;
};

// Asked of the element itself: a tree is walked without a type look-up per node.
TZorvanTreeElement* asNode(const TElement* aElement)
{
    return aElement ? aElement->TreeNode() : nullptr;
}

int rowIn(const TZorvanTreeElement* aParent, const TElement* aChild)
{
    const auto& children = aParent->Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == aChild)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TBuildingTreeModel::TBuildingTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_alive(std::make_shared<TBuildingTreeModel*>(this))
{
}

TBuildingTreeModel::~TBuildingTreeModel() = default;

void TBuildingTreeModel::Rebuild(TZorvan* aProject)
{
    beginResetModel();
    // Nodes made for the previous build go quiet: a new token, the old ones expire.
    m_alive = std::make_shared<TBuildingTreeModel*>(this);
    m_root = aProject ? aProject->Floors() : nullptr;
    if (m_root) {
        // One walk: each node's view node is made in the block's current chunk, whose
        // places never move, and handed to the element through the block.
        auto block = std::make_shared<TViewNodes>();
        block->model = m_alive;
        const auto attach = [&](auto&& self, TZorvanTreeElement* aNode) -> void {
            for (const auto& child : aNode->Children()) {
                TZorvanTreeElement* node = asNode(child.get());
                if (!node)
                    continue;
                if (TZorvanint* element = node->ZorvanElement()) {
                    if (block->chunks.empty() || block->chunks.back().size() == TViewNodes::kChunk) {
                        block->chunks.emplace_back();
                        block->chunks.back().reserve(TViewNodes::kChunk);
                    }
                    TNodeTreeZorvanFormVCL& made = block->chunks.back().emplace_back(block.get(), node);
                    element->Node = std::shared_ptr<INode>(block, &made);
                }
                self(self, node);
            }
        };
        attach(attach, m_root);
    }
    endResetModel();
}

TZorvanTreeElement* TBuildingTreeModel::nodeOf(const QModelIndex& aIndex) const
{
    if (!aIndex.isValid())
        return m_root;
    return static_cast<TZorvanTreeElement*>(aIndex.internalPointer());
}

TElement* TBuildingTreeModel::ElementOf(const QModelIndex& aIndex) const
{
    return aIndex.isValid() ? nodeOf(aIndex) : nullptr;
}

QModelIndex TBuildingTreeModel::IndexOf(const TElement* aElement) const
{
    if (!aElement || !m_root || aElement == m_root)
        return {};
    const auto* parent = asNode(aElement->Parent);
    if (!parent)
        return {};
    const int row = rowIn(parent, aElement);
    if (row < 0)
        return {};
    // The element must hang below this model's root.
    for (const TElement* up = parent; up != m_root; up = up->Parent)
        if (!up)
            return {};
    return createIndex(row, 0, const_cast<TElement*>(aElement));
}

QModelIndex TBuildingTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    TZorvanTreeElement* node = nodeOf(parent);
    if (!node || column != 0 || row < 0 || row >= static_cast<int>(node->Children().size()))
        return {};
    return createIndex(row, column, asNode(node->Children()[static_cast<size_t>(row)].get()));
}

QModelIndex TBuildingTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    TElement* up = nodeOf(child)->Parent;
    if (!up || up == m_root)
        return {};
    return IndexOf(up);
}

int TBuildingTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    TZorvanTreeElement* node = nodeOf(parent);
    return node ? static_cast<int>(node->Children().size()) : 0;
}

int TBuildingTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TBuildingTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    TZorvanTreeElement* node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole: return TEditingZorvan::ИмяКонструкции(node->ZorvanElement());
    // The caption is mark-up (coloured numbers, the user's texts escaped); a tool tip is
    // shown as plain text, so it gets the text the caption shows.
    case Qt::ToolTipRole: return zorvan::PlainFromHtml(TEditingZorvan::ИмяКонструкции(node->ZorvanElement()));
    case ElementRole: return QVariant::fromValue(static_cast<void*>(static_cast<TElement*>(node)));
    default: return {};
    }
}

Qt::ItemFlags TBuildingTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TBuildingTreeModel::CaptionChanged(const TElement* aElement)
{
    const QModelIndex index = IndexOf(aElement);
    if (index.isValid())
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::ToolTipRole});
}

namespace {

template <class Visit> bool walk(const TZorvanTreeElement* aNode, Visit&& aVisit)
{
    for (const auto& child : aNode->Children()) {
        if (aVisit(child.get()))
            return true;
        if (const auto* node = asNode(child.get()); node && walk(node, aVisit))
            return true;
    }
    return false;
}

} // namespace

int TBuildingTreeModel::AbsoluteIndex(const TElement* aElement) const
{
    if (!m_root || !aElement)
        return -1;
    int position = 0;
    int found = -1;
    walk(m_root, [&](const TElement* aNode) {
        if (aNode == aElement) {
            found = position;
            return true;
        }
        ++position;
        return false;
    });
    return found;
}

TElement* TBuildingTreeModel::ElementAtAbsoluteIndex(int aIndex) const
{
    if (!m_root || aIndex < 0)
        return nullptr;
    int position = 0;
    TElement* found = nullptr;
    walk(m_root, [&](const TElement* aNode) {
        if (position++ == aIndex) {
            found = const_cast<TElement*>(aNode);
            return true;
        }
        return false;
    });
    return found;
}

int TBuildingTreeModel::NodeCount() const
{
    if (!m_root)
        return 0;
    int count = 0;
    walk(m_root, [&](const TElement*) {
        ++count;
        return false;
    });
    return count;
}
