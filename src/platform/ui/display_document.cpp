#include "platform/ui/display_document.h"

#include <QImage>

namespace {

TDisplayTextDocument::ResourceHook& hook()
{
    static TDisplayTextDocument::ResourceHook instance;
    return instance;
}

} // namespace

void TDisplayTextDocument::SetResourceHook(ResourceHook aHook)
{
    hook() = std::move(aHook);
}

QVariant TDisplayTextDocument::loadResource(int type, const QUrl& name)
{
    if (hook())
        hook()(type, name);
    // An image answered with nothing would make Qt's image handler read the file by
    // its name itself: a transparent point answers instead.
    if (type == QTextDocument::ImageResource) {
        QImage point(1, 1, QImage::Format_ARGB32);
        point.fill(Qt::transparent);
        return point;
    }
    return {};
}
