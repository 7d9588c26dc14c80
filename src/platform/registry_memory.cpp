// Settings store in memory: a tree of keys for each scope. Keys and value names are
// looked up case-folded and keep the spelling they were first written with.

#include "platform/registry.h"

#include <map>
#include <mutex>
#include <utility>

namespace zorvan {

namespace {

// Both separators count and empty segments are dropped, so "A\B/" gives A and B. An empty key, or
// one made of separators alone, gives an empty list, which find and create take as the root of the
// scope.
QStringList SplitKey(const QString& key)
{
    return QString(key).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Each key owns its subkeys, so erasing one entry of children frees the whole branch under it.
struct Node {
    struct Value {
        QString name; // as first written
        RegValue value;
    };
    QString name; // as first written
    std::map<QString, std::unique_ptr<Node>> children; // by folded name
    std::map<QString, Value> values; // by folded name
};

class MemorySettingsStore final : public ISettingsStore, public detail::SettingsSeeding {
public:
    explicit MemorySettingsStore(bool localMachineReadOnly)
        : m_localMachineReadOnly(localMachineReadOnly)
    {
    }

    bool keyExists(RegScope scope, const QString& key) const override
    {
        std::lock_guard lock(m_mutex);
        return find(scope, key) != nullptr;
    }

    bool createKey(RegScope scope, const QString& key) override
    {
        // create also hands back a key that is already there, so the answer is true for an
        // existing key too. In a read-only scope it is not reached, and the tree stays as it was.
        std::lock_guard lock(m_mutex);
        return writable(scope) && create(scope, key);
    }

    bool deleteKey(RegScope scope, const QString& key) override
    {
        std::lock_guard lock(m_mutex);
        if (!writable(scope))
            return false;
        QStringList segments = SplitKey(key);
        if (segments.isEmpty())
            return false; // the root stays
        // Folded here because erase works on the map directly, while find folds the parent's
        // segments itself. For "A/B/C" the parent is "A/B" and "c" is erased; for "A" the joined
        // path is empty and the parent is the root.
        const QString last = segments.takeLast().toLower();
        Node* parent = find(scope, segments.join(QLatin1Char('/')));
        return parent && parent->children.erase(last) > 0;
    }

    std::optional<RegValue> readValue(RegScope scope, const QString& key, const QString& name) const override
    {
        std::lock_guard lock(m_mutex);
        const Node* node = find(scope, key);
        if (!node)
            return std::nullopt;
        const auto it = node->values.find(name.toLower());
        if (it == node->values.end())
            return std::nullopt;
        // The returned copy is made before the lock is released.
        return it->second.value;
    }

    bool writeValue(RegScope scope, const QString& key, const QString& name, const RegValue& value) override
    {
        std::lock_guard lock(m_mutex);
        // A missing key is not created: find gives null and write answers false. seedValue differs
        // in this.
        return writable(scope) && write(find(scope, key), name, value);
    }

    bool deleteValue(RegScope scope, const QString& key, const QString& name) override
    {
        std::lock_guard lock(m_mutex);
        if (!writable(scope))
            return false;
        Node* node = find(scope, key);
        return node && node->values.erase(name.toLower()) > 0;
    }

    QStringList valueNames(RegScope scope, const QString& key) const override
    {
        std::lock_guard lock(m_mutex);
        QStringList names;
        if (const Node* node = find(scope, key)) {
            // The order is that of the folded names, not of writing. A missing key and a key
            // without values both give an empty list.
            for (const auto& [folded, value] : node->values)
                names.append(value.name);
        }
        return names;
    }

    QStringList subKeys(RegScope scope, const QString& key) const override
    {
        std::lock_guard lock(m_mutex);
        QStringList names;
        if (const Node* node = find(scope, key)) {
            for (const auto& [folded, child] : node->children)
                names.append(child->name);
        }
        return names;
    }

    bool seedValue(RegScope scope, const QString& key, const QString& name, const RegValue& value) override
    {
        // Does not ask writable, so the machine scope can be filled even when the store refuses
        // ordinary writes to it. Missing keys are created on the way.
        std::lock_guard lock(m_mutex);
        return write(create(scope, key), name, value);
    }

private:
    bool writable(RegScope scope) const { return scope == RegScope::CurrentUser || !m_localMachineReadOnly; }

    Node& root(RegScope scope) { return m_roots[scope == RegScope::CurrentUser ? 0 : 1]; }

    // The caller must hold m_mutex. Taking it here would lock it twice, which std::mutex does not
    // allow.
    const Node* find(RegScope scope, const QString& key) const
    {
        const Node* node = &m_roots[scope == RegScope::CurrentUser ? 0 : 1];
        for (const QString& segment : SplitKey(key)) {
            const auto it = node->children.find(segment.toLower());
            if (it == node->children.end())
                return nullptr;
            node = it->second.get();
        }
        return node;
    }

    // as_const picks the const overload; without it this function would call itself without end.
    Node* find(RegScope scope, const QString& key) { return const_cast<Node*>(std::as_const(*this).find(scope, key)); }

    Node* create(RegScope scope, const QString& key)
    {
        Node* node = &root(scope);
        for (const QString& segment : SplitKey(key)) {
            // operator[] adds an empty pointer for a new name, and the reference lets it be filled
            // in place. A key that exists keeps its first spelling.
            std::unique_ptr<Node>& child = node->children[segment.toLower()];
            if (!child) {
                child = std::make_unique<Node>();
                child->name = segment;
            }
            node = child.get();
        }
        return node;
    }

    static bool write(Node* node, const QString& name, const RegValue& value)
    {
        if (!node)
            return false;
        // An existing entry is left alone by try_emplace: after "Size" and then "SIZE" there is
        // one value, listed as "Size", with the later content.
        auto [it, inserted] = node->values.try_emplace(name.toLower());
        if (inserted)
            it->second.name = name;
        it->second.value = value;
        return true;
    }

    const bool m_localMachineReadOnly;
    // Mutable, since the const readers lock it too.
    mutable std::mutex m_mutex;
    // Index 0 is the current user, 1 the other scope; root and the const find must agree on this.
    Node m_roots[2];
};

} // namespace

std::shared_ptr<ISettingsStore> MakeMemorySettingsStore(bool localMachineReadOnly)
{
    return std::make_shared<MemorySettingsStore>(localMachineReadOnly);
}

} // namespace zorvan
