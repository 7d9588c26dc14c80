// The undo stack: labelled snapshots of the whole project, the undo menu, and undo
// that never loses the open project.
#include "project_file_support.h"
#include "storage/project_text.h"
#include "storage/undo_stack.h"

namespace {

using namespace zorvan::test;

// A popup menu that records its items and can be clicked.
class RecordingMenu : public IUndoPopupMenu {
public:
    struct Item {
        QString caption;
        int image;
        std::function<void(int)> onClick;
    };
    std::vector<Item> items;
    int clears = 0;

    int Count() const override { return static_cast<int>(items.size()); }
    void Insert(int aIndex, const QString& aCaption, int aImageIndex, std::function<void(int)> aOnClick) override
    {
        // Valid from 0 up to Count(), where the item goes to the end.
        items.insert(items.begin() + aIndex, Item {aCaption, aImageIndex, std::move(aOnClick)});
    }
    void Delete(int aIndex) override { items.erase(items.begin() + aIndex); }
    void Clear() override
    {
        items.clear();
        // Counts the calls, so a clear of a menu that was already empty can still be seen.
        ++clears;
    }
    // The handler gets the position at the moment of the click, since an item's place shifts as
    // newer ones are inserted above it.
    void click(int aIndex) { items.at(static_cast<size_t>(aIndex)).onClick(aIndex); }
    QStringList captions() const
    {
        QStringList result;
        for (const Item& item : items)
            result << item.caption;
        return result;
    }
};

// Hands out a text no reader accepts for the next snapshot, then the real ones.
class BreakingCodec : public IProjectTextCodec {
public:
    QString SaveAsString(TZorvan_Obj& aProject) override
    {
        if (breakNext) {
            // Works once: the flag spoils one snapshot and resets itself. The spoiled text is
            // well-formed XML but lacks the Zorvan element, so it fails in the real reader and not
            // at the push.
            breakNext = false;
            return QStringLiteral("<?xml version=\"1.0\"?><KELMAR><Other/></KELMAR>");
        }
        return zorvan::storage::ProjectToText(aProject);
    }
    void RestoreFromString(TZorvan_Obj& aProject, const QString& aData) override
    {
        zorvan::storage::ReadProjectText(aProject, aData);
    }
    bool breakNext = false;
};

// Gives each test a stack over the open project, with recording menus and a recording form in
// place of the window's own.
class UndoStackTest : public ProjectFileTest {
protected:
    void SetUp() override
    {
        ProjectFileTest::SetUp();
        undoMenu = std::make_shared<RecordingMenu>();
        redoMenu = std::make_shared<RecordingMenu>();
        form = std::make_shared<RecordingForm>();
        stack = std::make_unique<TZorvanStateStack>(project.get(), undoMenu, redoMenu);
        stack->FormZorvan = form;
    }
    void TearDown() override
    {
        // The stack holds a plain pointer to the project, so it goes before the base tears down.
        // The regular codec is put back because a test may have installed another one for the
        // whole process.
        stack.reset();
        zorvan::storage::InstallProjectTextCodec();
        ProjectFileTest::TearDown();
    }

    // One change of the building, announced to the stack first as the window does.
    void change(const QString& aLabel)
    {
        // The push comes before the change, so a snapshot holds the state that undoing the step
        // returns to. Each change adds one floor, which makes the floor count a measure of the
        // steps still in effect.
        stack->Push(aLabel);
        project->ДобавитьЭтаж()->Comment = aLabel;
    }
    QStringList labels() const
    {
        QStringList result;
        for (const TProjectState& state : stack->States())
            result << state.Name;
        return result;
    }

    std::shared_ptr<RecordingMenu> undoMenu;
    std::shared_ptr<RecordingMenu> redoMenu;
    std::shared_ptr<RecordingForm> form;
    std::unique_ptr<TZorvanStateStack> stack;
};

TEST_F(UndoStackTest, RepeatedLabelsKeepOnlyTheFirstSnapshot)
{
    const QString before = project->SaveAsString();
    change(QStringLiteral("L1"));
    change(QStringLiteral("L1"));
    change(QStringLiteral("L2"));
    // The second L1 adds a floor but no snapshot. L1 therefore holds the empty building and L2 the
    // one with two floors, so a single undo of L1 takes back both of its changes.
    EXPECT_EQ(labels(), (QStringList {QStringLiteral("L1"), QStringLiteral("L2")})) << "oldest first";
    ASSERT_NE(stack->LastState(), nullptr);
    EXPECT_EQ(stack->LastState()->Name, QStringLiteral("L2"));
    // The menu runs newest first, the reverse of States().
    EXPECT_EQ(undoMenu->captions(), (QStringList {QStringLiteral("Отменить: L2"), QStringLiteral("Отменить: L1")}));
    EXPECT_EQ(undoMenu->items[0].image, -1);
    EXPECT_EQ(stack->States().front().Data, before) << "the first L1 snapshot is the one kept";
}

TEST_F(UndoStackTest, LabelsThatDifferOnlyInMarkupAreTheSame)
{
    change(QStringLiteral("Добавление помещения \"<B>Жилое</B>\""));
    change(QStringLiteral("Добавление помещения \"Жилое\""));
    // The markup is removed from the stored label too, not just for the comparison.
    EXPECT_EQ(labels(), QStringList {QStringLiteral("Добавление помещения \"Жилое\"")});
    EXPECT_EQ(undoMenu->captions(), QStringList {QStringLiteral("Отменить: Добавление помещения \"Жилое\"")});
    // Case is kept in the comparison.
    change(QStringLiteral("добавление помещения \"Жилое\""));
    EXPECT_EQ(stack->Count(), 2);
}

TEST_F(UndoStackTest, MorePushesThanTheLimitKeepTheNewestThirtyOne)
{
    for (int i = 1; i <= 40; ++i)
        change(QStringLiteral("Шаг %1").arg(i));
    // Steps 10 to 40 remain, which is 40 - 10 + 1 = 31; the oldest nine fell out of the stack and
    // off the end of the menu together.
    EXPECT_EQ(stack->Count(), 31);
    EXPECT_EQ(undoMenu->Count(), 31);
    EXPECT_EQ(stack->States().front().Name, QStringLiteral("Шаг 10"));
    EXPECT_EQ(stack->States().back().Name, QStringLiteral("Шаг 40"));
    EXPECT_EQ(undoMenu->captions().front(), QStringLiteral("Отменить: Шаг 40"));
    EXPECT_EQ(undoMenu->captions().back(), QStringLiteral("Отменить: Шаг 10"));
}

TEST_F(UndoStackTest, UndoRestoresTheNewestSnapshotAndRefreshesTheWindow)
{
    change(QStringLiteral("Первый"));
    const QString beforeSecond = project->SaveAsString();
    change(QStringLiteral("Второй"));
    ASSERT_EQ(project->Этажи().size(), 2u);

    stack->Undo();
    EXPECT_EQ(project->SaveAsString(), beforeSecond);
    EXPECT_EQ(labels(), QStringList {QStringLiteral("Первый")});
    EXPECT_EQ(undoMenu->captions(), QStringList {QStringLiteral("Отменить: Первый")});
    EXPECT_EQ(form->refreshes, 1);

    // The form is optional: undo still restores the project, and the refresh count stays at 1.
    stack->FormZorvan = nullptr;
    stack->Undo();
    EXPECT_TRUE(project->Этажи().empty());
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(form->refreshes, 1);
}

TEST_F(UndoStackTest, ClickingAMenuItemUndoesEveryStepDownToIt)
{
    QStringList before;
    for (int i = 1; i <= 5; ++i) {
        // before[i - 1] is the state ahead of step i, so before[2] is the building with two floors
        // that step 3 started from.
        before << project->SaveAsString();
        change(QStringLiteral("Шаг %1").arg(i));
    }
    // The third item is the third newest change, "Шаг 3".
    ASSERT_EQ(undoMenu->items[2].caption, QStringLiteral("Отменить: Шаг 3"));
    // Index 2 means three steps back: 5, 4 and 3 are undone in one go, with a single refresh at
    // the end.
    undoMenu->click(2);
    EXPECT_EQ(project->SaveAsString(), before[2]);
    EXPECT_EQ(project->Этажи().size(), 2u);
    EXPECT_EQ(labels(), (QStringList {QStringLiteral("Шаг 1"), QStringLiteral("Шаг 2")}));
    EXPECT_EQ(
        undoMenu->captions(), (QStringList {QStringLiteral("Отменить: Шаг 2"), QStringLiteral("Отменить: Шаг 1")}));
    EXPECT_EQ(form->refreshes, 1);

    // A call from no menu item undoes one step.
    stack->UndoMenuItemClick(-1);
    EXPECT_EQ(project->SaveAsString(), before[1]);
}

TEST_F(UndoStackTest, NothingToUndoRaisesAndChangesNothing)
{
    try {
        stack->Undo();
        ADD_FAILURE() << "undo of an empty stack went through";
    } catch (const EZorvanException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Сбой в функции отката"));
    }
    change(QStringLiteral("Один"));
    const QString now = project->SaveAsString();
    // Index 1 asks for two steps while there is one snapshot. The count has to be checked first,
    // or the single step would be undone before the error.
    EXPECT_THROW(stack->UndoMenuItemClick(1), EZorvanException) << "more steps than snapshots";
    EXPECT_EQ(project->SaveAsString(), now);
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_EQ(form->refreshes, 0);
}

TEST_F(UndoStackTest, ASnapshotThatCannotBeReadLeavesTheProjectAndTheStack)
{
    auto codec = std::make_shared<BreakingCodec>();
    // Installed before the first push, since snapshots are written through whichever codec is set
    // at that moment.
    SetProjectTextCodec(codec);
    change(QStringLiteral("Первый"));
    codec->breakNext = true;
    change(QStringLiteral("Второй"));
    const QString now = project->SaveAsString();
    // Comparing floor pointers is stricter than comparing text: a project that was emptied and
    // then rebuilt would have equal text but other objects.
    const std::vector<TEtaj*> floors = project->Этажи();

    EXPECT_THROW(stack->Undo(), EZorvanException);
    EXPECT_EQ(project->Этажи(), floors);
    EXPECT_EQ(project->SaveAsString(), now);
    // The unreadable snapshot stays on the stack with its menu item, so a failed undo can be
    // followed by a longer one.
    EXPECT_EQ(stack->Count(), 2);
    EXPECT_EQ(undoMenu->Count(), 2);
    EXPECT_EQ(form->refreshes, 0);

    // Undoing past it from the menu reads only the snapshot it ends at.
    undoMenu->click(1);
    EXPECT_TRUE(project->Этажи().empty());
    EXPECT_EQ(stack->Count(), 0);
}

TEST_F(UndoStackTest, TheFocusedControlTravelsWithTheSnapshot)
{
    form->activeControl = QStringLiteral("TreeView");
    change(QStringLiteral("Первый"));
    form->activeControl = QStringLiteral("Grid");
    // Changed on both the form and the project, so TreeView can only come back out of the
    // snapshot.
    project->FActiveControlName = QStringLiteral("Grid");
    stack->Undo();
    EXPECT_EQ(project->FActiveControlName, QStringLiteral("TreeView"));

    stack->FormZorvan = nullptr;
    change(QStringLiteral("Второй"));
    // Push writes the focused control's name into the project itself, and without a form that name
    // is empty, replacing the TreeView restored above.
    EXPECT_TRUE(project->FActiveControlName.isEmpty());
}

TEST_F(UndoStackTest, ClearEmptiesSnapshotsAndBothMenus)
{
    change(QStringLiteral("Первый"));
    change(QStringLiteral("Второй"));
    stack->Clear();
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(stack->LastState(), nullptr);
    EXPECT_EQ(undoMenu->Count(), 0);
    // Nothing here ever fills the redo menu, so the number of clears is the only sign that it was
    // emptied too.
    EXPECT_EQ(redoMenu->clears, 1);
    // The same label as before the clear is a new step again.
    change(QStringLiteral("Второй"));
    EXPECT_EQ(stack->Count(), 1);
}

TEST_F(UndoStackTest, MenusAreOptionalAndOutliveTheStack)
{
    // A second stack over the same project, with neither menu nor form, has to push and undo just
    // the same.
    TZorvanStateStack bare(project.get(), nullptr, nullptr);
    bare.Push(QStringLiteral("Первый"));
    project->ДобавитьЭтаж();
    bare.Undo();
    EXPECT_TRUE(project->Этажи().empty());

    change(QStringLiteral("Первый"));
    stack.reset();
    // The menu is shared with the fixture and so outlives the stack with its item in place; the
    // check is fatal because the click needs that item.
    ASSERT_EQ(undoMenu->Count(), 1);
    undoMenu->click(0); // the stack is gone: nothing happens
    // The one floor is the one added by the last change: the click did not take it back.
    EXPECT_EQ(project->Этажи().size(), 1u);
}

} // namespace
