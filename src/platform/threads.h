#pragma once

namespace zorvan {

// True on the thread that runs the user interface (the process's first thread).
bool IsMainThread();

} // namespace zorvan
