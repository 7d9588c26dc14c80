#include <QApplication>

#include "calc/ui/progress_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/widget_user_interaction.h"
#include "storage/project_text.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvan"));
    QApplication::setOrganizationName(QStringLiteral("Kelmar"));

    auto ui = std::make_shared<WidgetUserInteraction>();
    zorvan::SetUserInteraction(ui);
    InstallCalcProgressWindow();
    zorvan::storage::InstallProjectTextCodec();

    MainWindow window;
    ui->setParent(&window);
    window.show();
    return QApplication::exec();
}
