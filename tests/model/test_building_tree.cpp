// The building tree: order, moves, removals and what a node hands down to its children.
#include <gtest/gtest.h>

#include "doubles.h"
#include "model/building_tree.h"
#include "model/elements.h"
#include "platform/errors.h"

namespace {

using zorvan::test::RecordingMessages;
using zorvan::test::RecordingProtocol;

// A model element that tells when it is destroyed.
class CountedElement : public TZorvanElement {
public:
    // The counter belongs to the test and must outlive the element, whose destructor writes to it.
    explicit CountedElement(int* destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~CountedElement() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

struct Tree {
    // Must stay declared before root. Members are destroyed in reverse order, so the counter is
    // still alive when the elements under root increment it.
    int destroyed = 0;
    // The node takes ownership of the raw element pointer and deletes it when it is destroyed
    // itself.
    TZorvanTreeElement root {new CountedElement(&destroyed)};

    TZorvanTreeElement* add(TZorvanTreeElement* parent)
    {
        auto node = std::make_unique<TZorvanTreeElement>(new CountedElement(&destroyed));
        // Taken before the move, which empties the unique_ptr. The parent then owns the node, so
        // the pointer holds only until that node is removed.
        auto* raw = node.get();
        parent->Добавить(std::move(node));
        return raw;
    }
};

std::vector<TElement*> order(const TZorvanTreeElement& node)
{
    std::vector<TElement*> result;
    for (const auto& child : node.Children())
        result.push_back(child.get());
    return result;
}

// The queries answer null on an empty list instead of raising. With a single child the first, the
// last and the last but one are all that same child.
TEST(BuildingTree, NeighbourQueriesOnEmptyOneAndTwoChildren)
{
    Tree t;
    EXPECT_EQ(t.root.СписокПервый(), nullptr);
    EXPECT_EQ(t.root.СписокПоследий(), nullptr);
    EXPECT_EQ(t.root.СписокПредПоследий(), nullptr);
    EXPECT_EQ(t.root.GetElement(&t.root), nullptr);

    auto* a = t.add(&t.root);
    EXPECT_EQ(t.root.СписокПредПоследий(), a);
    EXPECT_EQ(t.root.СписокПервый(), a);
    EXPECT_EQ(t.root.СписокПоследий(), a);

    auto* b = t.add(&t.root);
    EXPECT_EQ(t.root.СписокПредПоследий(), a);
    EXPECT_EQ(t.root.СписокПоследий(), b);
    EXPECT_EQ(t.root.СписокCount(), 2);
    // Null is refused even when there are children to find.
    EXPECT_EQ(t.root.GetElement(nullptr), nullptr);
    EXPECT_EQ(t.root.GetElement(b), a) << "every child answers true, so the first one is found";

    // The iterator starts in front of the first child, so MoveNext has to succeed before Current
    // is read.
    auto it = t.root.Список();
    std::vector<TElement*> walked;
    while (it->MoveNext())
        walked.push_back(it->Current());
    EXPECT_EQ(walked, (std::vector<TElement*> {a, b}));
}

// A lone node has neither root nor parent. Its first added child makes it its own root, and nodes
// added further down take that same root.
TEST(BuildingTree, RootAndParentAfterAdding)
{
    Tree t;
    TZorvanTreeElement detached(new CountedElement(&t.destroyed));
    EXPECT_EQ(detached.Root, nullptr);
    EXPECT_EQ(detached.Parent, nullptr);

    auto* child = t.add(&t.root);
    EXPECT_EQ(t.root.Root, &t.root) << "a detached parent becomes the root of both";
    EXPECT_EQ(child->Root, &t.root);
    EXPECT_EQ(child->Parent, &t.root);
    auto* grandchild = t.add(child);
    EXPECT_EQ(grandchild->Root, &t.root);

    // Adding null is ignored and leaves no empty entry in the list.
    t.root.Добавить(nullptr);
    EXPECT_EQ(t.root.СписокCount(), 1);
}

TEST(BuildingTree, ASubtreeAddedWholeTakesTheNewRootAllTheWayDown)
{
    Tree t;
    auto branch = std::make_unique<TZorvanTreeElement>(new CountedElement(&t.destroyed));
    auto* child = t.add(branch.get());
    auto* grandchild = t.add(child);
    // Until it is attached, the branch is the root of its own subtree. This is the value that has
    // to be replaced at each depth.
    ASSERT_EQ(grandchild->Root, branch.get());

    // Kept because branch is null after the move below.
    TZorvanTreeElement* top = branch.get();
    // Gives t.root its root, itself, before the branch arrives, so the branch is not the child
    // that sets it.
    t.add(&t.root);
    t.root.Добавить(std::move(branch));
    for (const TElement* node : {static_cast<const TElement*>(top), static_cast<const TElement*>(child),
             static_cast<const TElement*>(grandchild)})
        EXPECT_EQ(node->Root, &t.root);
}

// Поднять swaps a child with the sibling before it, Опустить with the one after it. At either end,
// or for a node that is not a child, the result is false and the order stays.
TEST(BuildingTree, MovesSwapNeighboursAndStopAtTheEnds)
{
    Tree t;
    auto* a = t.add(&t.root);
    auto* b = t.add(&t.root);
    auto* c = t.add(&t.root);

    EXPECT_FALSE(t.root.Поднять(a));
    EXPECT_FALSE(t.root.Опустить(c));
    EXPECT_EQ(order(t.root), (std::vector<TElement*> {a, b, c}));

    EXPECT_TRUE(t.root.Опустить(a));
    EXPECT_EQ(order(t.root), (std::vector<TElement*> {b, a, c}));
    // Called on the node itself, the move goes through its parent and has the same effect as
    // asking the parent.
    EXPECT_TRUE(c->Поднять());
    EXPECT_EQ(order(t.root), (std::vector<TElement*> {b, c, a}));
    // Two steps take a from the back to the front: {b, c, a}, {b, a, c}, {a, b, c}.
    EXPECT_TRUE(a->Поднять());
    EXPECT_TRUE(a->Поднять());
    EXPECT_FALSE(a->Поднять()) << "walked to the front, the next move is refused";
    EXPECT_EQ(order(t.root), (std::vector<TElement*> {a, b, c}));

    TZorvanTreeElement stranger(nullptr);
    EXPECT_FALSE(t.root.Опустить(&stranger));
    EXPECT_FALSE(stranger.Опустить()) << "a node without parent cannot move";
}

TEST(BuildingTree, RemovalDestroysTheSubtreeWithItsElements)
{
    Tree t;
    auto* a = t.add(&t.root);
    auto* b = t.add(&t.root);
    t.add(a);
    t.add(t.add(a));

    // a stood at index 0, while -1 below means that nothing was removed. The pointer a dangles
    // from here on.
    EXPECT_EQ(t.root.Удалить(a), 0);
    // a, its two children and one grandchild make 4.
    EXPECT_EQ(t.destroyed, 4);
    EXPECT_EQ(order(t.root), (std::vector<TElement*> {b}));

    TZorvanTreeElement stranger(nullptr);
    EXPECT_EQ(t.root.Удалить(&stranger), -1);
    EXPECT_EQ(t.root.Удалить(nullptr), -1);

    t.add(b);
    t.root.СписокОчистить();
    // b and its new child bring the 4 to 6. The root's own element is not counted, since clearing
    // removes only what lies below the root.
    EXPECT_EQ(t.destroyed, 6);
    EXPECT_EQ(t.root.СписокCount(), 0);
}

// Valid indexes run from 0 to count - 1, so with one child 1 is already out of range. SetItem
// raises even for the valid index 0.
TEST(BuildingTree, IndexAndUnsupportedOperationsRaise)
{
    Tree t;
    t.add(&t.root);
    EXPECT_NO_THROW(t.root.GetItem(0));
    EXPECT_THROW(t.root.GetItem(1), zorvan::ArgumentOutOfRange);
    EXPECT_THROW(t.root.GetItem(-1), zorvan::ArgumentOutOfRange);
    try {
        t.root.SetItem(0, nullptr);
        FAIL() << "SetItem must raise";
    } catch (const zorvan::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("SetItem():Not intended to be called"));
    }
}

TEST(BuildingTree, AddingHandsDownTheSinksAndOptionsButNotTheProjectOrNode)
{
    int destroyed = 0;
    auto* parentElement = new CountedElement(&destroyed);
    // Set before the child is added, because the handing down happens inside Добавить. Parent and
    // child then share the same objects.
    parentElement->ZorvanProtocolStrategy = std::make_shared<RecordingProtocol>();
    parentElement->ZorvanShowMessage = std::make_shared<RecordingMessages>();
    TZorvanTreeElement parent(parentElement);

    auto* childElement = new CountedElement(&destroyed);
    auto childNode = std::make_unique<TZorvanTreeElement>(childElement);
    // This link is made by the node's constructor, before there is any parent.
    EXPECT_EQ(childElement->Element, childNode.get());
    parent.Добавить(std::move(childNode));

    EXPECT_EQ(childElement->ZorvanProtocolStrategy, parentElement->ZorvanProtocolStrategy);
    EXPECT_EQ(childElement->ZorvanShowMessage, parentElement->ZorvanShowMessage);
    EXPECT_EQ(childElement->Node, nullptr);
    EXPECT_EQ(childElement->ZorvanOd, nullptr);
}

// The As helpers give the typed object, or null when the node is null or holds another kind. A
// caller can therefore test the result instead of checking the kind first.
TEST(BuildingTree, HelpersTellWhatANodeHolds)
{
    TZorvan_Obj project(nullptr, nullptr);
    TEtaj* floor = project.ДобавитьЭтаж();
    TPomeshenie* room = floor->СоздатьПомещение();
    TOgragdenie* wall = room->ДобавитьОграждение(std::make_unique<TOgragdenie>(project.AllOgragKonstr()));
    TOgragdenie* window = wall->СоздатьПроем();

    EXPECT_EQ(AsEtaj(floor->Element), floor);
    EXPECT_EQ(AsPomeshenie(floor->Element), nullptr);
    EXPECT_EQ(AsPomeshenie(room->Element), room);
    EXPECT_TRUE(DataIsOgragdenie(window->Element)) << "an opening is an enclosure";
    EXPECT_EQ(AsOgragdenie(window->Element), window);
    // Floors() is the node above the floors, the root of the tree, and not a floor itself.
    EXPECT_FALSE(DataIsEtaj(project.Floors()));
    EXPECT_EQ(AsOgragdenie(nullptr), nullptr);
    // An opening hangs below its wall and not directly below the room, so a walk over a room's
    // direct children does not meet it.
    EXPECT_EQ(window->Element->Parent, wall->Element);
    EXPECT_EQ(window->Element->Root, project.Floors());
}

} // namespace
