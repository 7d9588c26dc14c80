// The building tree as an item model: it follows the project's floors, rooms,
// enclosures and openings, passes Qt's model checks, and shows a renamed room at once.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "model/building_tree.h"
#include "model/constructions.h"
#include "model/editing.h"
#include "model/elements.h"
#include "model/project.h"
#include "shell/building_tree_model.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

class BuildingTreeModelTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        TOgragKonstr* wall = TEditingZorvan::ДобавитьКонструкцию("Стена наружная", *project.AllOgragKonstr());
        TOgragKonstr* window = TEditingZorvan::ДобавитьКонструкцию("Окно", *project.AllOgragKonstr());
        for (int f = 0; f < 2; ++f) {
            TEtaj* etaj = project.ДобавитьЭтаж();
            for (int r = 0; r < 2; ++r) {
                TPomeshenie* room = etaj->СоздатьПомещение();
                room->Setname(QStringLiteral("Комната %1").arg(r));
                TOgragdenie* outside = room->ДобавитьОграждение(wall->nOgr, project.AllOgragKonstr());
                outside->СоздатьПроем()->SetnOgr(window->nOgr);
            }
        }
    }
    TZorvan project {nullptr, nullptr};
};

TEST_F(BuildingTreeModelTest, FollowsTheProjectAndPassesTheModelChecks)
{
    TBuildingTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.Rebuild(&project);
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex floor = model.index(1, 0);
    ASSERT_EQ(model.rowCount(floor), 2);
    const QModelIndex room = model.index(0, 0, floor);
    ASSERT_EQ(model.rowCount(room), 1);
    const QModelIndex wall = model.index(0, 0, room);
    ASSERT_EQ(model.rowCount(wall), 1);
    const QModelIndex opening = model.index(0, 0, wall);
    EXPECT_EQ(model.rowCount(opening), 0);
    EXPECT_EQ(model.parent(opening), wall);
    EXPECT_EQ(model.parent(room), floor);
    EXPECT_FALSE(model.parent(floor).isValid());

    TPomeshenie* second = project.Этажи()[1]->Помещения()[0];
    EXPECT_EQ(model.ElementOf(room), second->Element);
    EXPECT_EQ(model.IndexOf(second->Element), room);
    EXPECT_TRUE(model.data(floor).toString().startsWith("этаж №<FONT"));
    EXPECT_EQ(model.data(room).toString(), second->Nomer() + " Комната 0");

    // Tree order: floor, room, wall, opening, room, ... (4 nodes per room).
    EXPECT_EQ(model.NodeCount(), 2 + 2 * 2 * 3);
    EXPECT_EQ(model.AbsoluteIndex(second->Element), 8);
    EXPECT_EQ(model.ElementAtAbsoluteIndex(8), second->Element);
    EXPECT_EQ(model.ElementAtAbsoluteIndex(99), nullptr);

    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.IndexOf(second->Element), QModelIndex());
}

TEST_F(BuildingTreeModelTest, ARenamedRoomIsShownAtOnce)
{
    TBuildingTreeModel model;
    model.Rebuild(&project);
    TPomeshenie* room = project.Этажи()[0]->Помещения()[1];
    ASSERT_NE(room->Node, nullptr);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    room->Setname("Кабинет");
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).value<QModelIndex>(), model.IndexOf(room->Element));
    EXPECT_EQ(room->Node->GetText(), room->Nomer() + " Кабинет");

    // Nodes of an older build go quiet once the tree is built again.
    const std::shared_ptr<INode> old = room->Node;
    model.Rebuild(&project);
    EXPECT_EQ(old->GetText(), QString());
}

// A tool tip is shown as plain text: it carries the caption's text without the caption's
// mark-up, and the user's texts as typed (the tool tip filter escapes what looks like
// mark-up before Qt sees it).
TEST_F(BuildingTreeModelTest, ToolTipsAreTheCaptionsAsPlainText)
{
    TEtaj* floor = project.Этажи()[0];
    floor->SetOtmetka(3);
    floor->Comment = QStringLiteral("<i>Склад</i> & гараж");
    TPomeshenie* room = floor->Помещения()[0];
    room->Setname(QStringLiteral("<b>Зал</b> & холл"));
    TBuildingTreeModel model;
    model.Rebuild(&project);
    const QModelIndex floorIndex = model.IndexOf(floor->Element);
    const QModelIndex roomIndex = model.IndexOf(room->Element);
    EXPECT_TRUE(model.data(floorIndex).toString().contains("<FONT")) << "the caption keeps its colours";
    EXPECT_EQ(model.data(floorIndex, Qt::ToolTipRole).toString(),
        QStringLiteral("этаж №%1 Отметка  3,00  <i>Склад</i> & гараж").arg(floor->Number()));
    EXPECT_EQ(model.data(roomIndex, Qt::ToolTipRole).toString(), room->Nomer() + " <b>Зал</b> & холл");
    const QModelIndex wall = model.index(0, 0, roomIndex);
    EXPECT_EQ(model.data(wall, Qt::ToolTipRole).toString(), room->Ограждения()[0]->Name());
}

} // namespace
