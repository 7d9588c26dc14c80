// The size of every object of a report bound to a page before the report is laid out:
// the layout takes minutes over a margin or a picture millions of pixels tall, and past
// its own range of lengths it lays the report out as one empty page.
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextFragment>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/report/report_document.h"
#include "platform/report/report_document_internal.h"

namespace zorvan {

namespace report_internal {

namespace {

// A line of text may be at most this many times its font's height.
constexpr qreal kMaxLineHeightPercent = 1000;

// The printable area of the sheet in the layout's units.
QSizeF PageArea()
{
    return ReportPageLayout().paintRect(QPageLayout::Inch).size() * LayoutDpi();
}

QString Pixels(qreal aValue)
{
    return std::isfinite(aValue) ? QString::number(std::llround(aValue)) : QString::number(aValue);
}

class TBounds {
public:
    TBounds(const QString& aTemplatePath)
        : m_templatePath(aTemplatePath)
        , m_page(PageArea())
    {
    }
    const QSizeF& Page() const { return m_page; }

    // A length down the page: at most the page's height.
    void CheckHeight(qreal aValue, const char* aWhat) const
    {
        if (!(aValue <= m_page.height()))
            Refuse(QStringLiteral("%1 (%2 пикс.) больше высоты страницы (%3 пикс.)")
                       .arg(QString::fromUtf8(aWhat), Pixels(aValue), Pixels(m_page.height())));
    }
    void CheckLineHeight(const QTextBlockFormat& aFormat) const
    {
        const qreal value = aFormat.lineHeight();
        switch (aFormat.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (!(value <= kMaxLineHeightPercent))
                Refuse(QStringLiteral("высота строки (%1 %) больше допустимых %2 %")
                           .arg(Pixels(value), Pixels(kMaxLineHeightPercent)));
            break;
        case QTextBlockFormat::FixedHeight:
        case QTextBlockFormat::MinimumHeight: CheckHeight(value, "высота строки"); break;
        case QTextBlockFormat::LineDistanceHeight: CheckHeight(value, "расстояние между строками"); break;
        default: break;
        }
    }

    [[noreturn]] void Refuse(const QString& aWhy) const
    {
        const QString what = m_templatePath.isEmpty() ? QStringLiteral("Отчёт")
                                                      : QStringLiteral("Шаблон отчёта \"%1\"").arg(m_templatePath);
        throw ReportTemplateError(
            QStringLiteral("%1 не выводится: %2. Уменьшите это значение в шаблоне или удалите копию шаблона из своей "
                           "папки Base, чтобы программа взяла шаблон из поставки.")
                .arg(what, aWhy));
    }

private:
    QString m_templatePath;
    QSizeF m_page;
};

void CheckFormat(const QTextFormat& aFormat, const TBounds& aBounds)
{
    if (aFormat.isBlockFormat()) {
        const QTextBlockFormat block = aFormat.toBlockFormat();
        aBounds.CheckHeight(block.topMargin(), "отступ абзаца сверху");
        aBounds.CheckHeight(block.bottomMargin(), "отступ абзаца снизу");
        aBounds.CheckLineHeight(block);
    } else if (aFormat.isTableFormat()) {
        const QTextTableFormat table = aFormat.toTableFormat();
        aBounds.CheckHeight(table.topMargin(), "отступ таблицы сверху");
        aBounds.CheckHeight(table.bottomMargin(), "отступ таблицы снизу");
        aBounds.CheckHeight(table.padding(), "поле таблицы");
        aBounds.CheckHeight(table.border(), "рамка таблицы");
        aBounds.CheckHeight(table.cellSpacing(), "расстояние между ячейками таблицы");
        aBounds.CheckHeight(table.cellPadding(), "поле ячеек таблицы");
        if (table.height().type() == QTextLength::FixedLength)
            aBounds.CheckHeight(table.height().rawValue(), "высота таблицы");
    } else if (aFormat.isFrameFormat()) {
        const QTextFrameFormat frame = aFormat.toFrameFormat();
        aBounds.CheckHeight(frame.topMargin(), "отступ блока сверху");
        aBounds.CheckHeight(frame.bottomMargin(), "отступ блока снизу");
        aBounds.CheckHeight(frame.padding(), "поле блока");
        aBounds.CheckHeight(frame.border(), "рамка блока");
        if (frame.height().type() == QTextLength::FixedLength)
            aBounds.CheckHeight(frame.height().rawValue(), "высота блока");
    } else if (aFormat.isTableCellFormat()) {
        const QTextTableCellFormat cell = aFormat.toTableCellFormat();
        aBounds.CheckHeight(cell.topPadding(), "поле ячейки таблицы сверху");
        aBounds.CheckHeight(cell.bottomPadding(), "поле ячейки таблицы снизу");
        aBounds.CheckHeight(cell.topBorder(), "рамка ячейки таблицы сверху");
        aBounds.CheckHeight(cell.bottomBorder(), "рамка ячейки таблицы снизу");
    }
}

// The size a picture takes in the layout, as the layout works it out: the sizes the
// template gives, a missing one from the picture's proportions, both missing the
// picture's own size.
QSizeF ImageSize(ReportDocument& aDocument, const QTextImageFormat& aFormat)
{
    const bool hasWidth = aFormat.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = aFormat.hasProperty(QTextFormat::ImageHeight);
    QSizeF size(aFormat.width(), aFormat.height());
    if (hasWidth && hasHeight)
        return size;
    const QImage image = aDocument.resource(QTextDocument::ImageResource, QUrl(aFormat.name())).value<QImage>();
    const QSizeF own = image.isNull() ? QSizeF(0, 0) : image.deviceIndependentSize();
    if (!hasWidth)
        size.setWidth(!hasHeight ? own.width() : own.height() > 0 ? size.height() * own.width() / own.height() : 0);
    if (!hasHeight)
        size.setHeight(!hasWidth ? own.height() : own.width() > 0 ? size.width() * own.height() / own.width() : 0);
    return size;
}

} // namespace

void BoundObjectSizes(ReportDocument& aDocument, const QString& aTemplatePath)
{
    const TBounds bounds(aTemplatePath);
    for (const QTextFormat& format : aDocument.allFormats())
        CheckFormat(format, bounds);

    // The pictures larger than a page, found first and scaled after: a format set
    // changes the fragments being walked.
    std::vector<std::pair<std::pair<int, int>, QTextImageFormat>> scaled;
    for (QTextBlock block = aDocument.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QSizeF size = ImageSize(aDocument, image);
            const QSizeF& page = bounds.Page();
            if (size.width() <= page.width() && size.height() <= page.height())
                continue;
            // A size that is no number is no size: the picture takes the page.
            const qreal factor = std::isfinite(size.width()) && std::isfinite(size.height())
                ? std::min(page.width() / size.width(), page.height() / size.height())
                : 0;
            const QSizeF fitted = factor > 0 ? size * factor : page;
            image.setWidth(fitted.width());
            image.setHeight(fitted.height());
            scaled.push_back({{fragment.position(), fragment.length()}, image});
        }
    }
    QTextCursor cursor(&aDocument);
    for (const auto& [where, image] : scaled) {
        cursor.setPosition(where.first);
        cursor.setPosition(where.first + where.second, QTextCursor::KeepAnchor);
        cursor.setCharFormat(image);
    }
}

} // namespace report_internal

} // namespace zorvan
