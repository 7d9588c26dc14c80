#include "shell/ui/main_window.h"

#include <QLabel>

#include "model/options.h"
#include "model/paths.h"
#include "model/project.h"

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      m_settings(std::make_unique<TZorvanSettings>(std::make_shared<TRTZorvanSettingsStoreRegStrategy>()))
{
    m_project = std::make_unique<TZorvan_Obj>(nullptr, m_settings->GetInterface());
    SetТекущийПроект(m_project.get());
    setWindowTitle(TAppVer::AppName() + QStringLiteral(" ") + TAppVer::Ver());
    setObjectName(QStringLiteral("ZorvanMainForm"));
    resize(1024, 700);
}

MainWindow::~MainWindow()
{
    SetТекущийПроект(nullptr);
}
