#pragma once
// The message display beside the building tree, as the model and the calculations see it.

#include <QList>

#include "model/model_interfaces.h"

// Hints beside the tree: a balloon for the visible ones and a list of all of them,
// each line stamped with the time.
class TZorvanShowMessageHint : public IZorvanShowMessage {
public:
    // The text of a message as the balloon shows it: plain, one line per break.
    static QString BalloonText(const QString& aMessage);
    void ZorvanShowMessage(const QString& aStr, TZorvanint* aObj, bool aVisible) override;
    void CleanList() override { FListMessages.clear(); }
    const QList<TZorvanMessageLine>& ListMessages() const override { return FListMessages; }

private:
    QList<TZorvanMessageLine> FListMessages;
};
