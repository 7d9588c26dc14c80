// The filters of the program's file dialogs: each kind of file named in Russian with its
// patterns, as the dialog shows it ("Объекты Zorvan (*.zorvan)"), never an English
// name or a bare extension ("libx", "CAD", "All files").
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "platform/file_dialogs.h"

namespace zorvan {
namespace {

TEST(FileFilters, EveryKindIsNamedInRussianWithItsPatterns)
{
    // The product and format names a Russian caption may carry.
    const QStringList names = {"Zorvan", "PDF", "OpenDocument"};
    const QRegularExpression shown(R"(^([^()|;]+) \((\*(?:\.[a-z0-9]+)?(?: \*\.[a-z0-9]+)*)\)$)");
    const QRegularExpression latinWord("[A-Za-z]+");
    const QRegularExpression cyrillic("[А-Яа-яЁё]{3,}");
    QStringList captions;
    for (FileKind kind : kAllFileKinds) {
        const QString filter = QtFileFilter(FileFilter({kind}));
        SCOPED_TRACE(filter.toStdString());
        const QRegularExpressionMatch match = shown.match(filter);
        ASSERT_TRUE(match.hasMatch());
        const QString caption = match.captured(1);
        EXPECT_TRUE(cyrillic.match(caption).hasMatch());
        for (auto words = latinWord.globalMatch(caption); words.hasNext();)
            EXPECT_TRUE(names.contains(words.next().captured())) << caption.toStdString();
        EXPECT_FALSE(captions.contains(caption)) << "two kinds share a caption";
        captions << caption;
    }
}

TEST(FileFilters, DialogsOfferTheirKindsInOrder)
{
    EXPECT_EQ(
        QtFileFilter(FileFilter({FileKind::Project, FileKind::AnyFile})), "Объекты Zorvan (*.zorvan);;Все файлы (*)");
    EXPECT_EQ(QtFileFilter(FileFilter({FileKind::SettlementListAny, FileKind::Picture})),
        "Списки населённых пунктов (*.libx *.lib);;Рисунки (*.bmp *.jpg)");
    EXPECT_EQ(FileFilter({}), "");
}

} // namespace
} // namespace zorvan
