#pragma once
// The font database read on a second thread while the main window is built: reading
// the system's font configuration takes about as long as building the window, and the
// window needs it only for its first measured text. The font database guards itself
// with its own lock; the first text measured simply waits for the read to end.

#include <QFontDatabase>

#include <thread>

class TFontPreparation {
public:
    // Starts the read; needs the application object, which must outlive this object.
    TFontPreparation()
        : m_thread([] { (void)QFontDatabase::families(); })
    {
    }
    ~TFontPreparation() { m_thread.join(); }
    TFontPreparation(const TFontPreparation&) = delete;
    TFontPreparation& operator=(const TFontPreparation&) = delete;

private:
    std::thread m_thread;
};
