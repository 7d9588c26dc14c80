/*
 * Checks how dialog calls are answered without a person at the screen: by a scripted object that
 * takes queued answers and records the requests, and by the fallback that serves once a null
 * implementation is installed. Tests that go through UserInteraction() share one installed
 * implementation, so they set it first and leave a fresh scripted object behind. The silent tests
 * also swap the Qt message handler to catch what is logged. A last test checks main thread
 * detection from two threads.
 */
#include <QtGlobal>
#include <gtest/gtest.h>

#include <thread>

#include "platform/threads.h"
#include "platform/user_interaction.h"
#include "support/scripted_dialogs.h"

namespace zorvan {
namespace {

TEST(ScriptedUserInteraction, AnswersInOrderThenCancels)
{
    ScriptedUserInteraction ui;
    // Two answers for three calls: the third finds the queue empty and must get cancel with radio
    // index -1.
    ui.taskAnswers = {{kTaskDialogOk, 2}, {100, -1}};
    ui.messageAnswers = {MessageAnswer::Yes, MessageAnswer::No};

    TaskDialogRequest request;
    request.title = "Сохранение";
    request.radioButtons = {"Первый", "Второй", "Третий"};
    const TaskDialogAnswer first = ui.TaskDialog(request);
    // The same request object is changed and sent again. The record must keep its own copy, as
    // taskRequests[0] is still expected to hold the first title.
    request.title = "Второй вопрос";
    const TaskDialogAnswer second = ui.TaskDialog(request);
    const TaskDialogAnswer third = ui.TaskDialog(request);
    EXPECT_EQ(first.result, kTaskDialogOk);
    EXPECT_EQ(first.radioIndex, 2);
    EXPECT_EQ(second.result, 100);
    EXPECT_EQ(third.result, kTaskDialogCancel);
    EXPECT_EQ(third.radioIndex, -1);
    ASSERT_EQ(ui.taskRequests.size(), 3u);
    EXPECT_EQ(ui.taskRequests[0].title, "Сохранение");
    EXPECT_EQ(ui.taskRequests[0].radioButtons.size(), 3);
    EXPECT_EQ(ui.taskRequests[2].title, "Второй вопрос");

    const std::vector<MessageAnswer> yesNo = {MessageAnswer::Yes, MessageAnswer::No};
    EXPECT_EQ(ui.MessageBox("A", "first", MessageKind::Question, yesNo), MessageAnswer::Yes);
    EXPECT_EQ(ui.MessageBox("B", "second", MessageKind::Warning, yesNo), MessageAnswer::No);
    EXPECT_EQ(ui.MessageBox("C", "third", MessageKind::Error, yesNo), MessageAnswer::Cancel);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[1].text, "second");
    EXPECT_EQ(ui.messages[1].kind, MessageKind::Warning);
    EXPECT_EQ(ui.messages[2].caption, "C");

    ui.BalloonHint("Готово", "Файл сохранён");
    ASSERT_EQ(ui.balloons.size(), 1u);
    EXPECT_EQ(ui.balloons[0].text, "Файл сохранён");
}

class SilentUserInteractionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        logged().clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and writes to
        // the static list instead. That list outlives each test and is therefore cleared first.
        m_previousHandler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { logged().append(text); });
        SetUserInteraction(nullptr);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        SetUserInteraction(std::make_shared<ScriptedUserInteraction>());
    }
    static QStringList& logged()
    {
        static QStringList messages;
        return messages;
    }

private:
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(SilentUserInteractionTest, CancelsWhatItCanAndLogsWhatItWouldShow)
{
    TaskDialogRequest request;
    request.title = "Удаление";
    request.instruction = "Удалить помещение?";
    request.radioButtons = {"Да", "Нет"};
    const TaskDialogAnswer answer = UserInteraction().TaskDialog(request);
    EXPECT_EQ(answer.result, kTaskDialogCancel);
    EXPECT_EQ(answer.radioIndex, -1);
    EXPECT_TRUE(logged().join('\n').contains("Удалить помещение?"));

    using A = MessageAnswer;
    // Cancel wins wherever it stands in the list, then No, then Ok. An empty list also gives Ok.
    const struct {
        std::vector<MessageAnswer> buttons;
        MessageAnswer answer;
    } cases[] = {
        {{A::Yes, A::No, A::Cancel}, A::Cancel},
        {{A::Cancel, A::Ok}, A::Cancel},
        {{A::Yes, A::No}, A::No},
        {{A::Ok}, A::Ok},
        {{A::Abort, A::Ok}, A::Ok},
        {{}, A::Ok},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            UserInteraction().MessageBox("Заголовок", "Текст сообщения", MessageKind::Question, c.buttons), c.answer)
            << c.buttons.size();
    }
    EXPECT_TRUE(logged().join('\n').contains("Текст сообщения"));
    UserInteraction().BalloonHint("Подсказка", "Файл сохранён");
}

TEST(UserInteraction, InstalledImplementationAnswers)
{
    const auto ui = std::make_shared<ScriptedUserInteraction>();
    ui->messageAnswers = {MessageAnswer::Yes};
    SetUserInteraction(ui);
    EXPECT_EQ(&UserInteraction(), ui.get());
    EXPECT_EQ(
        UserInteraction().MessageBox("", "Продолжить?", MessageKind::Question, {MessageAnswer::Yes, MessageAnswer::No}),
        MessageAnswer::Yes);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, "Продолжить?");
    // Replaces the object whose one answer is used up, so later callers do not reach it.
    SetUserInteraction(std::make_shared<ScriptedUserInteraction>());
}

TEST(IsMainThread, OnlyOnTheFirstThread)
{
    EXPECT_TRUE(IsMainThread());
    // Starts as true so that the check fails if the worker never writes it. Reading it after
    // join() avoids a data race.
    bool onWorker = true;
    std::thread worker([&] { onWorker = IsMainThread(); });
    worker.join();
    EXPECT_FALSE(onWorker);
}

} // namespace
} // namespace zorvan
