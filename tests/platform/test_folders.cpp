/*
 * Checks where the program looks for its folders and how paths are put together. A folder comes
 * from the system unless an override is set for its kind; overrides outlive a single call, so the
 * fixture clears them after each test. Paths come out with forward slashes and no separator at the
 * end, which the joining helpers then add where one is needed.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "platform/folders.h"

namespace zorvan {
namespace {

constexpr FolderKind kAllKinds[]
    = {FolderKind::Documents, FolderKind::AppData, FolderKind::Temp, FolderKind::Program, FolderKind::InstalledData};

class FoldersTest : public ::testing::Test {
protected:
    // Runs even when a check fails midway, so an override cannot leak into the next test.
    void TearDown() override { ClearFolderOverrides(); }
};

TEST_F(FoldersTest, SystemFoldersHaveNoTrailingSeparator)
{
    for (const FolderKind kind : kAllKinds) {
        const QString folder = Folder(kind);
        // The root "/" is the one path that may end in a separator: without it nothing would be
        // left.
        EXPECT_FALSE(folder.size() > 1 && folder.endsWith('/')) << folder.toStdString();
    }
    EXPECT_EQ(Folder(FolderKind::Program), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    EXPECT_TRUE(QFileInfo(Folder(FolderKind::Temp)).isDir());
    EXPECT_EQ(Folder(FolderKind::AppData), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    EXPECT_TRUE(QDir::isAbsolutePath(Folder(FolderKind::InstalledData)));
}

TEST_F(FoldersTest, OverrideWinsUntilRemoved)
{
    for (const FolderKind kind : kAllKinds) {
        // Read before the override is set, to compare with once the empty text has removed it.
        const QString system = Folder(kind);
        SetFolderOverride(kind, "/tmp/zorvan test/Папка/");
        EXPECT_EQ(Folder(kind), "/tmp/zorvan test/Папка");
        // Backslashes become forward slashes on every platform, not just on Windows.
        SetFolderOverride(kind, "C:\\Data\\Zorvan\\");
        EXPECT_EQ(Folder(kind), "C:/Data/Zorvan");
        SetFolderOverride(kind, "");
        EXPECT_EQ(Folder(kind), system);
    }

    // Overrides are kept per kind: AppData, which has none here, still gives the system folder.
    SetFolderOverride(FolderKind::Documents, "/home/a");
    SetFolderOverride(FolderKind::Temp, "/");
    EXPECT_EQ(Folder(FolderKind::Temp), "/");
    EXPECT_EQ(Folder(FolderKind::AppData), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    ClearFolderOverrides();
    EXPECT_EQ(Folder(FolderKind::Temp), QDir::tempPath());
    EXPECT_NE(Folder(FolderKind::Documents), "/home/a");
}

TEST_F(FoldersTest, ProgramBaseFolderFollowsTheProgramFolder)
{
    SetFolderOverride(FolderKind::Program, "/opt/zorvan/bin/");
    EXPECT_EQ(ProgramBaseFolder(), "/opt/zorvan/bin/Base");
    ClearFolderOverrides();
    // The folder is worked out at each call, so removing the override takes effect at once.
    EXPECT_EQ(ProgramBaseFolder(), QCoreApplication::applicationDirPath() + "/Base");
}

TEST(JoinPath, PutsExactlyOneSeparatorBetween)
{
    // Separators of either sort at the joint collapse into one, even two on each side. An empty
    // name still leaves a trailing separator, while an empty folder adds none, so the name stays
    // relative instead of moving to the root.
    const struct {
        QString folder, name, joined;
    } cases[] = {
        {"/home/user", "file.zrv", "/home/user/file.zrv"},
        {"/home/user/", "file.zrv", "/home/user/file.zrv"},
        {"/home/user", "/file.zrv", "/home/user/file.zrv"},
        {"/home/user//", "\\\\file.zrv", "/home/user/file.zrv"},
        {"C:\\Data\\", "Base\\Climate.dat", "C:/Data/Base/Climate.dat"},
        {"/", "etc", "/etc"},
        {"relative", "sub/name", "relative/sub/name"},
        {"/home/user", "", "/home/user/"},
        {"", "name", "name"},
        {"/Документы", "Дом.zrv", "/Документы/Дом.zrv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder.toStdString() << " + " << c.name.toStdString();
    }
}

TEST(WithTrailingSeparator, AddsOneUnlessPresentOrEmpty)
{
    // The empty path stays empty: a separator added to it would turn "no folder" into the root.
    const struct {
        QString path, result;
    } cases[] = {
        {"/home/user", "/home/user/"},
        {"/home/user/", "/home/user/"},
        {"C:\\Data", "C:/Data/"},
        {"C:\\Data\\", "C:/Data/"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithTrailingSeparator(c.path), c.result) << c.path.toStdString();
}

} // namespace
} // namespace zorvan
