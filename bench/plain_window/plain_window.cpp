// The plain Qt program the start-up bench measures the program against: a main window
// with a menu bar and a few captions ("bare" as its argument: the window alone), linked
// with Qt Widgets only, so that it loads nothing of ours. It prints, one number a line,
// the monotonic clock's nanoseconds of its first picture and of the idle loop after it
// (two turns of zero timers, as the program does under its start-up mark), then ends.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

long long MonotonicNanoseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget* aWindow)
        : m_window(aWindow)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Paint && m_painted == 0 && aWatched->isWidgetType()
            && static_cast<QWidget*>(aWatched)->window() == m_window) {
            m_painted = MonotonicNanoseconds();
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    std::printf("%lld\n%lld\n", m_painted, MonotonicNanoseconds());
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    long long m_painted = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    QMainWindow window;
    if (!bare) {
        for (const char* menu : {"Файл", "Правка", "Вид", "Расчет", "Сервис", "Справка"})
            window.menuBar()->addMenu(QString::fromUtf8(menu));
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        for (const char* caption : {"Барометрическое давление, гПа", "Температура наиболее холодной пятидневки, °С",
                 "Продолжительность отопительного периода, сут", "Средняя скорость ветра за январь, м/с"}) {
            auto* label = new QLabel(QString::fromUtf8(caption));
            label->setWordWrap(true);
            layout->addWidget(label);
        }
        window.setCentralWidget(central);
    }
    window.resize(800, 600);
    FirstPaint watch(&window);
    window.show();
    return QApplication::exec();
}
