#pragma once
// The protocol window: the lines of a calculation protocol as rich text, read only.
// Each opening shows a copy of the lines as they were at that moment; several may be
// open at once.

#include <QMainWindow>
#include <QStringList>

#include <memory>

class IZorvanGetProtocol;
class QAction;
class QTextEdit;

class TfrmProtocol : public QMainWindow {
    Q_OBJECT
public:
    // Frees itself when closed.
    explicit TfrmProtocol(const QStringList& aLines, QWidget* aParent = nullptr);

    // Opens a new window over a copy of the protocol's lines, maximised and without
    // waiting; nothing for no protocol or an empty one.
    static TfrmProtocol* ShowZorvanProtocol(const std::shared_ptr<IZorvanGetProtocol>& aProtocol);

    QTextEdit* advmProtocol = nullptr;
    QAction* acClose = nullptr;
};
