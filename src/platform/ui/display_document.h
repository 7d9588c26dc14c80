#pragma once
// The text document of every rich text the program shows on screen (the HTML item
// delegate, the protocol window, the results): it loads nothing. An <img> or a style
// sheet named in the text is never read from disk or network, whatever its address;
// an image shows as an empty point. Only the report layer loads images, from the base
// folders. User texts are escaped where they are put into mark-up as well: this
// document is the second line, not the first.
//
// QLabel, QMessageBox and tool tips keep their own documents: their texts are plain
// (Qt::PlainText) or our own mark-up with every user part escaped.

#include <QTextDocument>

#include <functional>

class TDisplayTextDocument : public QTextDocument {
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

    // For tests: called with every resource a display document is asked for (none is
    // loaded either way). An empty function removes the hook.
    using ResourceHook = std::function<void(int aType, const QUrl& aName)>;
    static void SetResourceHook(ResourceHook aHook);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
