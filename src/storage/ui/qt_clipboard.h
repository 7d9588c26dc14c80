#pragma once
// The system clipboard for the block copier: the block under its own format name and
// the text line, set together so that they replace the clipboard's former content.

#include "storage/clipboard.h"

class QClipboard;

namespace zorvan::storage {

class TQtClipboard : public IZorvanClipboard {
public:
    // The application's clipboard; a QGuiApplication must exist.
    TQtClipboard();
    void SetBlock(const QString& aFormat, const QByteArray& aData, const QString& aText) override;
    bool HasFormat(const QString& aFormat) const override;
    QByteArray Data(const QString& aFormat) const override;
    QString Text() const override;

private:
    QClipboard* m_clipboard;
};

} // namespace zorvan::storage
