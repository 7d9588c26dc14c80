/*
 * Each double implements one reporting interface and keeps what it receives in public members, so
 * a test can drive the model and then inspect texts, order and call counts. Nothing is displayed
 * or passed on.
 */
#pragma once
// Recording doubles of the sinks and view nodes the model reports through.
#include <QList>
#include <QStringList>

#include <memory>

#include "model/model_interfaces.h"

namespace zorvan::test {

class RecordingProtocol : public IZorvanAddToProtocol {
public:
    QStringList lines;
    int clears = 0;

    int AddToProtocol(const QString& aStr) override
    {
        lines << aStr;
        // The result is the zero-based index of the line just stored: 0 for the first call, 2 for
        // the third, and 0 again after Clear.
        return static_cast<int>(lines.size()) - 1;
    }
    std::shared_ptr<IZorvanAddToProtocol> GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип) override
    {
        return nullptr;
    }
    void Clear() override
    {
        lines.clear();
        ++clears;
    }
};

class RecordingMessages : public IZorvanShowMessage {
public:
    struct Shown {
        QString text;
        TZorvanint* object;
        bool visible;
    };
    QList<Shown> shown;
    QList<TZorvanMessageLine> list;

    void ZorvanShowMessage(const QString& aStr, TZorvanint* aObj, bool aVisible) override
    {
        // A message goes into both lists, but CleanList empties just the second, so shown still
        // holds the history, with aVisible, after the model has cleaned its list.
        shown.append({aStr, aObj, aVisible});
        list.append({aStr, aObj});
    }
    void CleanList() override { list.clear(); }
    const QList<TZorvanMessageLine>& ListMessages() const override { return list; }
};

class RecordingNode : public INode {
public:
    QString text;
    int writes = 0;
    void SetText(const QString& aText) override
    {
        text = aText;
        ++writes;
    }
    QString GetText() override { return text; }
};

// The main window as the undo stack sees it.
class RecordingForm : public IFormZorvan {
public:
    int refreshes = 0, saves = 0, savesAs = 0;
    QString activeControl;
    void RefreshFromProject() override { ++refreshes; }
    void SaveProject() override { ++saves; }
    void SaveProjectAs() override { ++savesAs; }
    QString GetActiveControl() override { return activeControl; }
};

} // namespace zorvan::test
