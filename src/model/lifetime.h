#pragma once
// Adapters hand model objects out as interfaces. The model object owns the adapter
// it keeps; an adapter holds its object by plain pointer. To keep a stale adapter
// from reading freed memory, every model object carries a life token and an adapter
// checks it before each access: a destroyed object makes the adapter raise
// EZorvanException instead.

#include <atomic>
#include <memory>
#include <mutex>

#include "model/exception.h"

// The token is made when the first adapter watches the object: most model objects (the
// rooms and enclosures of a large project read from a file) are never watched, and one
// allocation less for each of them is a good part of building the model. The adapters
// themselves are model objects made afresh on many requests (a calculation run makes
// thousands), so the first watch takes a plain lock shared by all objects, never a
// call of the system (a std::call_once wakes possible waiters through the kernel each
// time it runs).
class TModelLife {
public:
    TModelLife() = default;
    // A copy is another object with a life of its own.
    TModelLife(const TModelLife&) { }
    TModelLife& operator=(const TModelLife&) { return *this; }
    std::weak_ptr<void> watch() const
    {
        if (!m_made.load(std::memory_order_acquire)) {
            const std::lock_guard lock(madeMutex());
            if (!m_made.load(std::memory_order_relaxed)) {
                m_token = std::make_shared<char>(0);
                m_made.store(true, std::memory_order_release);
            }
        }
        return m_token;
    }

private:
    static std::mutex& madeMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    mutable std::atomic<bool> m_made = false;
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
