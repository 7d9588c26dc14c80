#pragma once
// Special files a user can pick in a file dialog: a pipe (FIFO) and a link to /dev/zero.
// A reader must refuse both without blocking and without reading the endless device.
// `ReturnsOnPipe` runs a read on another thread; when it has not come back after a
// generous while, the test opens the pipe for writing and closes it, which ends the
// reader's wait, and reports that the reader blocked: a fault becomes a failure, never
// a hanging suite.
#include <QFile>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvan::test {

// Makes a pipe; false when the file system refuses it.
inline bool MakePipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Makes a symbolic link to /dev/zero; false when refused.
inline bool MakeZeroLink(const QString& path)
{
    return ::symlink("/dev/zero", QFile::encodeName(path).constData()) == 0;
}

// Runs the read; true when it came back on its own. When it blocked, the pipe is
// opened for writing and closed (twice, for a reader that opens it again) so that the
// call ends, and false is answered.
inline bool ReturnsOnPipe(const QString& pipe, const std::function<void()>& read)
{
    std::packaged_task<void()> task(read);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    bool returned = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    for (int attempt = 0; !returned && attempt < 100; ++attempt) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        if (done.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready)
            break;
    }
    thread.join();
    done.get(); // an exception of the read reaches the test
    return returned;
}

} // namespace zorvan::test
