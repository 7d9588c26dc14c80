// The program's binding against the real library: the program's own operations for a
// new project's name and the about box, through the built libDravex.so in the program's
// folder, with the dialogs answered by script.
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/folders.h"
#include "shell/dravex_binding.h"
#include "shell_ui/modal.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

class DravexRealBindingTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        SetFolderOverride(FolderKind::Program, QFileInfo(QStringLiteral(DRAVEX_LIBRARY_PATH)).absolutePath());
    }
};

TEST_F(DravexRealBindingTest, NewProjectNameComesThroughTheLibrary)
{
    const QString folder = tempRoot.path();
    test::OnModal([&](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "TNameDlg");
        EXPECT_EQ(dialog->findChild<QLineEdit*>("PathDirectoryEdit")->text(), folder);
        dialog->findChild<QPushButton*>("AdvGlowButton1")->click();
    });
    EXPECT_EQ(TLibraryDravex::ИмяНовогоОбъекта(folder), folder + "/Новый");
    EXPECT_TRUE(ui->messages.empty());

    test::OnModal([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(TLibraryDravex::ИмяНовогоОбъекта(folder), QString());
}

TEST_F(DravexRealBindingTest, AboutBoxOpensThroughTheLibrary)
{
    bool shown = false;
    test::OnModal([&](QDialog* dialog) {
        shown = dialog->objectName() == "TAboutBox1";
        dialog->accept();
    });
    TLibraryDravex::ОПрограмме(QStringLiteral("Zorvan v.24.0"), QStringLiteral("2024"), QStringLiteral("24.0"));
    EXPECT_TRUE(shown);
}

} // namespace
