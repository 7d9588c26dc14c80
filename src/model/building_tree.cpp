/*
 * Holds the project tree, in which a node owns its children and refers to a model element that
 * points back to it through Element. Adding a child gives it its parent, the common root and the
 * output and settings objects of the parent's element. Removal takes children out of the list,
 * destroys them and then informs the element, while extraction hands them over alive. The helpers
 * at the end lead from a node to its element and tell its kind by the element's class.
 */
#include "model/building_tree.h"

#include <algorithm>

#include "model/elements.h"
#include "model/project.h"
#include "platform/errors.h"

namespace {

// Being noreturn, it lets the defaults below that should return a value end without a return
// statement.
[[noreturn]] void notIntended(const char* operation)
{
    throw zorvan::Exception(QString::fromUtf8(operation) + QStringLiteral("():Not intended to be called"));
}

} // namespace

// ---- TElement: operations a concrete node must provide ----------------------------

void TElement::Добавить(std::unique_ptr<TElement>)
{
    notIntended("Добавить");
}

void TElement::SetItem(int, std::unique_ptr<TElement>)
{
    notIntended("SetItem");
}

int TElement::Удалить(TElement*)
{
    notIntended("Удалить");
}

// This default and СписокCount answer instead of throwing: a null enumerator and -1 mean that the
// node keeps no list, as distinct from an empty one with count 0.
std::unique_ptr<TElementEnumerator> TElement::Список()
{
    return nullptr;
}

int TElement::СписокCount() const
{
    return -1;
}

bool TElement::IsElementTrue(TElement*) const
{
    notIntended("IsElementTrue");
}

TElement* TElement::GetItem(int) const
{
    notIntended("GetItem");
}

// ---- TZorvanTreeElement --------------------------------------------------------

TZorvanTreeElement::TZorvanTreeElement(TZorvanint* aZorvanElement, bool ownsElement)
    : m_element(aZorvanElement)
    , m_ownsElement(ownsElement)
{
    if (m_element)
        m_element->Element = this;
}

TZorvanTreeElement::~TZorvanTreeElement()
{
    // Children go first: their elements may still look at this node's element.
    m_children.clear();
    if (!m_element)
        return;
    // The link is cleared only if it still leads here, since another node may have been bound to
    // the same element in the meantime.
    if (m_element->Element == this)
        m_element->Element = nullptr;
    if (m_ownsElement)
        delete m_element;
}

// For an element whose lifetime is managed elsewhere: the node's destructor will not delete it.
// aElement must not be null.
void TZorvanTreeElement::bindInnerElement(TZorvanint* aElement)
{
    m_element = aElement;
    m_ownsElement = false;
    m_element->Element = this;
}

// To be called while the bound element is still alive. Afterwards m_element is null, so the
// destructor returns early and does not touch an element that is already gone.
void TZorvanTreeElement::releaseBeforeInnerElement()
{
    // As for any node: the children go while this node's element still lives.
    m_children.clear();
    if (m_element && m_element->Element == this)
        m_element->Element = nullptr;
    m_element = nullptr;
}

void TZorvanTreeElement::Добавить(std::unique_ptr<TElement> AComponent)
{
    if (!AComponent)
        return;
    // A node that has no root when it gets its first child becomes the root itself.
    if (!Root)
        Root = this;
    AComponent->Parent = this;
    AComponent->Root = Root;
    if (TZorvanTreeElement* node = AComponent->TreeNode()) {
        // Nodes without an element can take part in the tree; the sinks are passed on only when
        // both sides have one.
        if (m_element && node->m_element) {
            const TZorvanint& sinks = m_element->SinksForChildren();
            node->m_element->ZorvanProtocolStrategy = sinks.ZorvanProtocolStrategy;
            node->m_element->ZorvanShowMessage = sinks.ZorvanShowMessage;
            node->m_element->ZorvanSettings = sinks.ZorvanSettings;
        }
        // Comes after Root is set, because shareRoot compares the children with this node's own
        // Root.
        node->shareRoot();
    }
    m_children.push_back(std::move(AComponent));
}

// Every node of a tree has its parent's root. A subtree added whole (a floor handed over
// from another project, a node that had children before it was added) takes the new root
// down to where the nodes already have it; below such a node the rest already agrees.
void TZorvanTreeElement::shareRoot()
{
    for (const auto& child : m_children) {
        if (child->Root == Root)
            continue;
        child->Root = Root;
        if (TZorvanTreeElement* node = child->TreeNode())
            node->shareRoot();
    }
}

void TZorvanTreeElement::SetItem(int aIndex, std::unique_ptr<TElement> aValue)
{
    // Replacing a child by position is not supported; the base version throws.
    TElement::SetItem(aIndex, std::move(aValue));
}

void TZorvanTreeElement::СписокОчистить()
{
    if (m_children.empty())
        return;
    // Move the children out first so the list is consistent while they are destroyed.
    auto doomed = std::move(m_children);
    m_children.clear();
    doomed.clear();
    // The element is told once for the whole clearing, not per child, and not at all if the list
    // was empty.
    childRemoved();
}

int TZorvanTreeElement::Удалить(TElement* AComponent)
{
    const int index = indexOf(AComponent);
    if (index < 0)
        return -1;
    // The child leaves the list before it is destroyed, so code run by its destructor finds a list
    // without it. AComponent is dangling after the reset; the returned index is the place it had.
    std::unique_ptr<TElement> doomed = std::move(m_children[static_cast<size_t>(index)]);
    m_children.erase(m_children.begin() + index);
    doomed.reset();
    childRemoved();
    return index;
}

// Ownership passes to the caller and the element is not notified. Only the top nodes lose their
// Root; deeper ones keep the old value until Добавить places the subtree again and shareRoot
// corrects them.
std::vector<std::unique_ptr<TElement>> TZorvanTreeElement::ИзвлечьВсе()
{
    std::vector<std::unique_ptr<TElement>> children = std::move(m_children);
    m_children.clear();
    for (auto& child : children) {
        child->Parent = nullptr;
        child->Root = nullptr;
    }
    return children;
}

std::unique_ptr<TElementEnumerator> TZorvanTreeElement::Список()
{
    // The enumerator walks a copy of the pointers, so reordering the children does not disturb it,
    // but a child must not be destroyed before its turn.
    std::vector<TElement*> items;
    items.reserve(m_children.size());
    for (const auto& child : m_children)
        items.push_back(child.get());
    return std::make_unique<TElementEnumerator>(std::move(items));
}

int TZorvanTreeElement::СписокCount() const
{
    return static_cast<int>(m_children.size());
}

TElement* TZorvanTreeElement::СписокПервый() const
{
    return m_children.empty() ? nullptr : m_children.front().get();
}

TElement* TZorvanTreeElement::СписокПоследий() const
{
    return m_children.empty() ? nullptr : m_children.back().get();
}

TElement* TZorvanTreeElement::СписокПредПоследий() const
{
    if (m_children.empty())
        return nullptr;
    // An only child counts as the last but one too, so nullptr means an empty list.
    if (m_children.size() == 1)
        return m_children.front().get();
    return m_children[m_children.size() - 2].get();
}

bool TZorvanTreeElement::IsElementTrue(TElement*) const
{
    return true;
}

TElement* TZorvanTreeElement::GetItem(int aIndex) const
{
    if (aIndex < 0 || aIndex >= СписокCount())
        throw zorvan::ArgumentOutOfRange(QStringLiteral("Индекс за пределами списка (%1)").arg(aIndex));
    return m_children[static_cast<size_t>(aIndex)].get();
}

// Nothing in the program asks a node what it holds this way (the helpers below look
// at the element), so the node answers from its element like they do.
bool TZorvanTreeElement::IsEtaj() const
{
    return DataIsEtaj(this);
}

bool TZorvanTreeElement::IsPomeshenie() const
{
    return DataIsPomeshenie(this);
}

bool TZorvanTreeElement::IsOgragdenie() const
{
    return DataIsOgragdenie(this);
}

TElement* TZorvanTreeElement::GetElement(TElement* aElement) const
{
    if (!aElement)
        return nullptr;
    // Returns the first child that accepts aElement. IsElementTrue here accepts anything, so the
    // search distinguishes children only where a derived node overrides it.
    for (const auto& child : m_children)
        if (child->IsElementTrue(aElement))
            return child.get();
    return nullptr;
}

bool TZorvanTreeElement::Опустить(TElement* AComponent)
{
    const int index = indexOf(AComponent);
    // False both for a node that is not a child here and for the last one, which has nowhere to
    // go.
    if (index < 0 || index + 1 >= СписокCount())
        return false;
    std::swap(m_children[static_cast<size_t>(index)], m_children[static_cast<size_t>(index) + 1]);
    return true;
}

bool TZorvanTreeElement::Поднять(TElement* AComponent)
{
    const int index = indexOf(AComponent);
    if (index <= 0)
        return false;
    std::swap(m_children[static_cast<size_t>(index)], m_children[static_cast<size_t>(index) - 1]);
    return true;
}

bool TZorvanTreeElement::Опустить()
{
    // A root has a null Parent, the cast keeps it null, and the move is refused with false.
    auto* parent = dynamic_cast<TZorvanTreeElement*>(Parent);
    return parent && parent->Опустить(this);
}

bool TZorvanTreeElement::Поднять()
{
    auto* parent = dynamic_cast<TZorvanTreeElement*>(Parent);
    return parent && parent->Поднять(this);
}

int TZorvanTreeElement::indexOf(const TElement* aElement) const
{
    if (!aElement)
        return -1;
    const auto it = std::find_if(
        m_children.begin(), m_children.end(), [aElement](const auto& child) { return child.get() == aElement; });
    return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

void TZorvanTreeElement::childRemoved()
{
    if (m_element)
        m_element->ChildNodeRemoved();
}

// ---- Helpers ---------------------------------------------------------------------

TZorvanint* ElementOf(const TElement* aNode)
{
    // Null passes through, as does a node that is not a tree node, so the As... and DataIs...
    // helpers below accept either and answer nullptr or false.
    const TZorvanTreeElement* node = aNode ? aNode->TreeNode() : nullptr;
    return node ? node->ZorvanElement() : nullptr;
}

TEtaj* AsEtaj(const TElement* aNode)
{
    return dynamic_cast<TEtaj*>(ElementOf(aNode));
}

TPomeshenie* AsPomeshenie(const TElement* aNode)
{
    return dynamic_cast<TPomeshenie*>(ElementOf(aNode));
}

TOgragdenie* AsOgragdenie(const TElement* aNode)
{
    return dynamic_cast<TOgragdenie*>(ElementOf(aNode));
}

bool DataIsEtaj(const TElement* aNode)
{
    return AsEtaj(aNode) != nullptr;
}

bool DataIsPomeshenie(const TElement* aNode)
{
    return AsPomeshenie(aNode) != nullptr;
}

bool DataIsOgragdenie(const TElement* aNode)
{
    return AsOgragdenie(aNode) != nullptr;
}
