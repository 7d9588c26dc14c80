#pragma once
// A real small disk for the tests of a full disk: a 1 MiB tmpfs mounted in a temporary
// folder (the suite runs as root in CI). Where mounting is not permitted the tests that
// need it skip with the reason.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace zorvan::test {

class SmallDisk {
public:
    SmallDisk()
    {
        if (!m_folder.isValid()) {
            m_why = QStringLiteral("no temporary folder for the small disk");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=1m,mode=0777")
            != 0) {
            m_why = QStringLiteral("cannot mount a 1 MiB tmpfs (%1): the full-disk test needs root")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    QString Why() const { return m_why; }
    QString Path(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }
    // The names in the disk's folder, hidden ones included: a failed save leaves no
    // temporary file behind.
    QStringList Entries() const
    {
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // Takes every free byte with a filler file; true when the disk is full.
    bool Fill() const
    {
        const int fd = ::open(QFile::encodeName(Path(QStringLiteral("filler"))).constData(),
            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        int code = 0;
        for (;;) {
            const ssize_t written = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
            if (written <= 0) {
                code = written < 0 ? errno : ENOSPC;
                if (code == EINTR)
                    continue;
                break;
            }
        }
        ::close(fd);
        return code == ENOSPC;
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_why;
};

} // namespace zorvan::test
