/*
 * Puts a block on the system clipboard as bytes under a caller-given format together with plain
 * text, and reads either back through a clipboard pointer that is checked once, at construction.
 */
#include "storage/ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "model/exception.h"

namespace zorvan::storage {

TQtClipboard::TQtClipboard()
    : m_clipboard(QGuiApplication::clipboard())
{
    if (!m_clipboard)
        throw EZorvanException(QStringLiteral("Буфер обмена системы недоступен."));
}

void TQtClipboard::SetBlock(const QString& aFormat, const QByteArray& aData, const QString& aText)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setData(aFormat, aData);
    mime->setText(aText);
    // The clipboard takes the data over.
    m_clipboard->setMimeData(mime.release());
}

bool TQtClipboard::HasFormat(const QString& aFormat) const
{
    const QMimeData* mime = m_clipboard->mimeData();
    return mime && mime->hasFormat(aFormat);
}

QByteArray TQtClipboard::Data(const QString& aFormat) const
{
    const QMimeData* mime = m_clipboard->mimeData();
    // Absent mime data and a missing format both give an empty array; HasFormat tells them from an
    // empty block.
    return mime ? mime->data(aFormat) : QByteArray();
}

QString TQtClipboard::Text() const
{
    return m_clipboard->text();
}

} // namespace zorvan::storage
