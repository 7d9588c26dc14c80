// The file dialogs' type column: a folder is "Папка", not the toolkit's English
// "Folder"; other texts stay with the toolkit's own translation.
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ui/toolkit_texts.h"

namespace {

TEST(ToolkitTexts, FileTypesTheInstalledTranslationLacksAreRussian)
{
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    zorvan::InstallToolkitTextsRu(app);
    zorvan::InstallToolkitTextsRu(app); // once is enough
    EXPECT_EQ(app.findChildren<zorvan::TToolkitTextsRu*>().size(), 1);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Папка"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("Диск"));
    // Anything else is not ours to answer.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Folder"), QStringLiteral("Folder"));
}

} // namespace
