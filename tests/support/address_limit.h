#pragma once
// Holds the process's address space to what it maps now plus a headroom, for as long
// as the guard lives: a reader that sizes a buffer by its cap instead of by the file
// fails under it. The sanitizers map terabytes of shadow memory, so there the guard
// does nothing and says so (Active() is false).
#include <QFile>
#include <QString>

#include <sys/resource.h>

namespace zorvan::test {

#if defined(__SANITIZE_ADDRESS__)
#define ZORVAN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVAN_TEST_ASAN 1
#endif
#endif

class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(unsigned long long headroom)
    {
#if !defined(ZORVAN_TEST_ASAN)
        if (::getrlimit(RLIMIT_AS, &m_previous) != 0)
            return;
        const unsigned long long mapped = Mapped();
        if (mapped == 0)
            return;
        struct rlimit tight = m_previous;
        tight.rlim_cur = mapped + headroom;
        if (m_previous.rlim_cur != RLIM_INFINITY && m_previous.rlim_cur < tight.rlim_cur)
            return;
        m_active = ::setrlimit(RLIMIT_AS, &tight) == 0;
#else
        (void)headroom;
#endif
    }
    ~AddressSpaceLimit()
    {
        if (m_active)
            ::setrlimit(RLIMIT_AS, &m_previous);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    bool Active() const
    {
        return m_active;
    }

    // What the process maps now, in bytes (VmSize of /proc/self/status); 0 when unknown.
    static unsigned long long Mapped()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
            return 0;
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
        return 0;
    }

private:
    struct rlimit m_previous { };
    bool m_active = false;
};

} // namespace zorvan::test
