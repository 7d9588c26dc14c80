#pragma once
// The building as a tree of nodes: the project at the root, floors below it, rooms
// below a floor, enclosures below a room and openings below an enclosure. The order
// of a node's children is the order in which calculations, sums, reports and the
// project file walk them.
//
// Ownership: a node owns its child nodes; a node below the root owns its model
// element. The root refers to the project, which owns the root.

#include <QString>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class TZorvanint;
class TEtaj;
class TPomeshenie;
class TOgragdenie;

class TElement;
class TZorvanTreeElement;

// Forward iteration over the children of a node, in their order.
class TElementEnumerator {
public:
    explicit TElementEnumerator(std::vector<TElement*> items)
        : m_items(std::move(items))
    {
    }
    bool MoveNext() { return ++m_index < static_cast<long>(m_items.size()); }
    TElement* Current() const { return m_items.at(static_cast<size_t>(m_index)); }

private:
    std::vector<TElement*> m_items;
    long m_index = -1;
};

// Abstract node of the building tree.
class TElement {
public:
    TElement() = default;
    virtual ~TElement() = default;
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;

    TElement* Parent = nullptr; // nullptr for a detached node and for the root
    TElement* Root = nullptr; // nullptr until the node is added

    // Takes ownership of AComponent.
    virtual void Добавить(std::unique_ptr<TElement> AComponent);
    virtual void SetItem(int aIndex, std::unique_ptr<TElement> aValue);
    virtual void СписокОчистить() = 0;
    // Removes and destroys the child; its former position, or -1 when it was no child.
    virtual int Удалить(TElement* AComponent);
    virtual std::unique_ptr<TElementEnumerator> Список();
    virtual int СписокCount() const;
    virtual TElement* СписокПервый() const = 0;
    virtual TElement* СписокПоследий() const = 0;
    virtual TElement* СписокПредПоследий() const = 0;
    virtual bool IsElementTrue(TElement* aElement) const;
    virtual TElement* GetItem(int aIndex) const;
    // The node as a building-tree node, nullptr for any other kind: a cheaper question
    // than a dynamic_cast on paths that visit every node.
    virtual TZorvanTreeElement* TreeNode() const { return nullptr; }

    TElement* Items(int aIndex) const { return GetItem(aIndex); }
};

// The node of the building tree: holds one model element and its children.
class TZorvanTreeElement : public TElement {
public:
    // The node owns aZorvanElement unless ownsElement is false (the project's root).
    explicit TZorvanTreeElement(TZorvanint* aZorvanElement, bool ownsElement = true);
    ~TZorvanTreeElement() override;

    void Добавить(std::unique_ptr<TElement> AComponent) override;
    void SetItem(int aIndex, std::unique_ptr<TElement> aValue) override;
    void СписокОчистить() override;
    int Удалить(TElement* AComponent) override;
    std::unique_ptr<TElementEnumerator> Список() override;
    int СписокCount() const override;
    TElement* СписокПервый() const override;
    TElement* СписокПоследий() const override;
    TElement* СписокПредПоследий() const override;
    bool IsElementTrue(TElement* aElement) const override;
    TElement* GetItem(int aIndex) const override;
    TZorvanTreeElement* TreeNode() const override { return const_cast<TZorvanTreeElement*>(this); }
    virtual bool IsEtaj() const;
    virtual bool IsPomeshenie() const;
    virtual bool IsOgragdenie() const;

    TElement* GetElement(TElement* aElement) const;
    bool Опустить(TElement* AComponent);
    bool Поднять(TElement* AComponent);
    bool Опустить();
    bool Поднять();

    TZorvanint* ZorvanElement() const { return m_element; }

    // Takes every child out of this node without destroying it, to move a building
    // from one project to another; the children are left detached.
    std::vector<std::unique_ptr<TElement>> ИзвлечьВсе();

    // Room for aCount children in all, for a reader that knows how many follow.
    void ReserveChildren(std::size_t aCount) { m_children.reserve(aCount); }

    // The children in their order, for range-for walks.
    const std::vector<std::unique_ptr<TElement>>& Children() const { return m_children; }

protected:
    // For a node that carries its element inside itself (TZorvanTreeNodeWith): binds the
    // element once it is built, and lets go of the children and the element before the
    // element is destroyed with the node.
    void bindInnerElement(TZorvanint* aElement);
    void releaseBeforeInnerElement();

private:
    int indexOf(const TElement* aElement) const;
    void childRemoved();
    void shareRoot();

    std::vector<std::unique_ptr<TElement>> m_children;
    TZorvanint* m_element;
    bool m_ownsElement;
};

// A node and its model element in one allocation: a large building has tens of
// thousands of them, and the element never leaves its node. Otherwise it is an ordinary
// node that owns its element.
template <class T> class TZorvanTreeNodeWith final : public TZorvanTreeElement {
public:
    template <class... Args>
    explicit TZorvanTreeNodeWith(Args&&... aArgs)
        : TZorvanTreeElement(nullptr, false)
        , m_inner(std::forward<Args>(aArgs)...)
    {
        bindInnerElement(&m_inner);
    }
    ~TZorvanTreeNodeWith() override { releaseBeforeInnerElement(); }

    T& Inner() { return m_inner; }

private:
    T m_inner;
};

// What a node holds, by its model element.
TEtaj* AsEtaj(const TElement* aNode);
TPomeshenie* AsPomeshenie(const TElement* aNode);
TOgragdenie* AsOgragdenie(const TElement* aNode);
bool DataIsEtaj(const TElement* aNode);
bool DataIsPomeshenie(const TElement* aNode);
bool DataIsOgragdenie(const TElement* aNode);
// The model element of a node; nullptr for a node of another kind or none.
TZorvanint* ElementOf(const TElement* aNode);
