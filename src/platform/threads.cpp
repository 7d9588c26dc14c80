#include "platform/threads.h"

#include <QCoreApplication>
#include <QThread>

#include <thread>

namespace zorvan {

namespace {

// Static initialisation runs on the process's first thread; this answers before a
// QCoreApplication exists (and after it is gone).
const std::thread::id g_firstThread = std::this_thread::get_id();

} // namespace

bool IsMainThread()
{
    if (const QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == g_firstThread;
}

} // namespace zorvan
