#pragma once
// Test doubles of the questions and file names the program asks the user for: they
// answer from queues in order and record every request.

#include <deque>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/user_interaction.h"

namespace zorvan {

// Task dialogs, message boxes and balloon hints. An empty queue answers as a dialog
// closed without a choice (task dialogs) or with Cancel (message boxes).
class ScriptedUserInteraction : public IUserInteraction {
public:
    std::deque<TaskDialogAnswer> taskAnswers;
    std::deque<MessageAnswer> messageAnswers;

    std::vector<TaskDialogRequest> taskRequests;
    // The asking window (DialogOwner()) of each task dialog, in order.
    std::vector<QObject*> taskOwners;
    struct MessageRecord {
        QString caption, text;
        MessageKind kind;
        // The asking window, the one the dialog would be shown over.
        QObject* owner = nullptr;
    };
    std::vector<MessageRecord> messages;
    struct Balloon {
        QString title, text;
    };
    std::vector<Balloon> balloons;

    TaskDialogAnswer TaskDialog(const TaskDialogRequest& request) override
    {
        taskRequests.push_back(request);
        taskOwners.push_back(DialogOwner());
        if (taskAnswers.empty())
            return TaskDialogAnswer {};
        const TaskDialogAnswer answer = taskAnswers.front();
        taskAnswers.pop_front();
        return answer;
    }
    MessageAnswer MessageBox(
        const QString& caption, const QString& text, MessageKind kind, const std::vector<MessageAnswer>&) override
    {
        messages.push_back({caption, text, kind, DialogOwner()});
        if (messageAnswers.empty())
            return MessageAnswer::Cancel;
        const MessageAnswer answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    void BalloonHint(const QString& title, const QString& text) override { balloons.push_back({title, text}); }
};

// File dialogs: an empty queue answers "cancelled".
class ScriptedFileDialogs : public IFileDialogs {
public:
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;

    QString OpenFileName(const FileDialogRequest& request) override
    {
        openRequests.push_back(request);
        return next(openAnswers);
    }
    QString SaveFileName(const FileDialogRequest& request) override
    {
        saveRequests.push_back(request);
        return next(saveAnswers);
    }

private:
    static QString next(std::deque<QString>& aAnswers)
    {
        if (aAnswers.empty())
            return {};
        QString answer = aAnswers.front();
        aAnswers.pop_front();
        return answer;
    }
};

} // namespace zorvan
