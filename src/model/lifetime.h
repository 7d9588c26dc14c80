#pragma once
// Adapters hand model objects out as interfaces. The model object owns the adapter
// it keeps; an adapter holds its object by plain pointer. To keep a stale adapter
// from reading freed memory, every model object carries a life token and an adapter
// checks it before each access: a destroyed object makes the adapter raise
// EZorvanException instead.

#include <memory>
#include <mutex>

#include "model/exception.h"

// The token is made when the first adapter watches the object: most model objects (the
// rooms and enclosures of a large project read from a file) are never watched, and one
// allocation less for each of them is a good part of building the model.
class TModelLife {
public:
    TModelLife() = default;
    // A copy is another object with a life of its own.
    TModelLife(const TModelLife&) { }
    TModelLife& operator=(const TModelLife&) { return *this; }
    std::weak_ptr<void> watch() const
    {
        std::call_once(m_made, [this] { m_token = std::make_shared<char>(0); });
        return m_token;
    }

private:
    mutable std::once_flag m_made;
    mutable std::shared_ptr<char> m_token;
};

template <class T> class TModelRef {
public:
    TModelRef() = default;
    TModelRef(T* object, const TModelLife& life)
        : m_object(object)
        , m_alive(life.watch())
    {
    }

    bool attached() const { return m_object && !m_alive.expired(); }
    T* get() const
    {
        if (!attached())
            throw EZorvanException(QStringLiteral("Объект модели уже удалён: обращение к нему невозможно."));
        return m_object;
    }
    T* operator->() const { return get(); }

private:
    T* m_object = nullptr;
    std::weak_ptr<void> m_alive;
};
