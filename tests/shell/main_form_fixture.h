/*
 * Implements IMainFormView without a window and keeps what it is told in public fields. Calls that
 * carry data overwrite or extend a field, and plain signals raise a counter. A test runs the logic
 * against this object and then reads the fields; the counters are not reset here, so compare them
 * with an earlier reading.
 */
#pragma once
// A window stand-in for the main window's logic: it records what the logic asks it
// to show.
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

#include "shell/main_form_logic.h"

namespace zorvan::test {

class FakeView : public IMainFormView {
public:
    int refreshes = 0;
    int resets = 0;
    int markClears = 0;
    int commits = 0;
    QString caption;
    // Holds the last text per panel number; a panel that was never written has no entry.
    std::map<int, QString> status;
    QStringList messageLines;
    // The element each message line leads to; null for a line about none.
    std::vector<const TElement*> messageElements;
    bool messageLineShown = false;
    std::vector<std::pair<QString, QString>> balloons;
    QStringList recentMenu;

    void RefreshFromProject() override { ++refreshes; }
    void ResetForNewProject() override { ++resets; }
    void SetCaption(const QString& aCaption) override { caption = aCaption; }
    void SetStatusText(int aPanel, const QString& aText) override { status[aPanel] = aText; }
    // Goes through the longer form so that messageLines and messageElements stay equally long,
    // with index i of both describing one line.
    void AppendMessageLine(const QString& aLine) override { AppendMessageLineFor(aLine, nullptr); }
    void AppendMessageLineFor(const QString& aLine, const TElement* aElement) override
    {
        messageLines << aLine;
        messageElements.push_back(aElement);
        messageLineShown = true;
    }
    void ClearMessageLine() override
    {
        messageLines.clear();
        messageElements.clear();
        messageLineShown = false;
    }
    void ShowBalloon(const QString& aTitle, const QString& aText) override { balloons.emplace_back(aTitle, aText); }
    void CommitPendingEdit() override { ++commits; }
    void ClearModifiedMarks() override { ++markClears; }
    void FillRecentFilesMenu(const QStringList& aFiles) override { recentMenu = aFiles; }
    // A fixed answer: the logic sees the tree as the active control in every test.
    QString GetActiveControl() override { return QStringLiteral("TreeView"); }
    void BuildTree(TElement* aSelect) override
    {
        ++builds;
        selected = aSelect;
    }
    void FillRecentRoomTypesMenu(const QStringList& aTypes) override { roomTypesMenu = aTypes; }
    void ExpandTree(bool) override { }
    void ShowRoomCalculation(const QStringList& aResults, const QStringList& aProtocol) override
    {
        roomResults = aResults;
        roomProtocol = aProtocol;
    }
    QStringList roomResults;
    QStringList roomProtocol;

    int builds = 0;
    // Not owned, and dangling once the element is destroyed.
    TElement* selected = nullptr;
    QStringList roomTypesMenu;
};

} // namespace zorvan::test
