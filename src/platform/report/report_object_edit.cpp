/*
 * Finds the marked objects of a report's document and replaces their contents while keeping their
 * marks. A mark travels as the tooltip of a character format, so a position is turned into an
 * object by comparing tooltips run by run. Text goes out as HTML and comes back through a separate
 * document, with the first paragraph's format and list carried over by hand both ways. A picture
 * is fitted to its old box and stored under a data URL. Regions and pictures are held as plain
 * positions, so a replacement needs one found since the document last changed.
 */
#include "platform/report/report_object_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/report/report_editor_logic.h"
#include "platform/report/report_template.h"

namespace zorvan {

namespace {

// A stretch of one block with one format; an empty block is one stretch of no
// characters with the block's own character format.
struct Run {
    int from = 0;
    int to = 0;
    QString mark;
};

// The result is never empty, so callers take front(), back() and size() - 1 unchecked. A
// paragraph's separator falls in no run: ten characters starting at 10 give runs that end at 20,
// where the separator stands.
std::vector<Run> RunsOf(const QTextBlock& block)
{
    std::vector<Run> runs;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid())
            runs.push_back(
                {fragment.position(), fragment.position() + fragment.length(), fragment.charFormat().toolTip()});
    }
    if (runs.empty())
        runs.push_back({block.position(), block.position(), block.charFormat().toolTip()});
    return runs;
}

QTextFrame* FrameOf(const QTextDocument& document, const QTextBlock& block)
{
    // QTextCursor takes only a non-const document; this cursor just reads.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(block.position());
    return cursor.currentFrame();
}

// What the first paragraph of a text is: merged into the paragraph it is inserted into,
// it would lose this, and one in a list would leave an empty paragraph before it.
struct FirstBlock {
    QTextBlockFormat format; // without the list
    std::optional<QTextListFormat> list;
    bool listGoesOn = false; // the next paragraph is in the same list
};

FirstBlock FirstBlockOf(const QTextBlock& block)
{
    FirstBlock first;
    first.format = block.blockFormat();
    // The object index ties a paragraph to its list within one document; in the document this
    // format is given to, it could point at another object.
    first.format.clearProperty(QTextFormat::ObjectIndex);
    if (QTextList* list = block.textList()) {
        first.list = list->format();
        first.listGoesOn = block.next().isValid() && block.next().textList() == list;
    }
    return first;
}

// Gives `target` the format and the list of `first`; when the list goes on, it is the
// list of the paragraph after `target`.
void GiveFirstBlock(const QTextBlock& target, const FirstBlock& first)
{
    // Leaving a list adds the list's indent to the paragraph, so this comes before setBlockFormat,
    // which overwrites that. The list is joined last, because membership is stored in the block
    // format, which setBlockFormat replaces whole.
    if (QTextList* present = target.textList())
        present->remove(target);
    QTextCursor cursor(target);
    cursor.setBlockFormat(first.format);
    if (!first.list)
        return;
    // A region can end before the next item of its list. Then no paragraph follows `target`, and a
    // new list is made from the stored format.
    QTextList* next = first.listGoesOn && target.next().isValid() ? target.next().textList() : nullptr;
    if (next)
        next->add(target);
    else
        cursor.createList(*first.list);
}

// The report's marks left out of a text.
void RemoveMarks(QTextDocument& text)
{
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        // An empty paragraph has no fragments, so its block character format is the only place it
        // can carry a mark.
        QTextCharFormat blockChars = block.charFormat();
        if (blockChars.hasProperty(QTextFormat::TextToolTip)) {
            blockChars.clearProperty(QTextFormat::TextToolTip);
            QTextCursor(block).setBlockCharFormat(blockChars);
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(QTextFormat::TextToolTip))
                continue;
            format.clearProperty(QTextFormat::TextToolTip);
            QTextCursor part(&text);
            part.setPosition(fragment.position());
            part.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // The format is set, not merged: merging adds or changes properties but cannot take
            // one away.
            part.setCharFormat(format);
        }
    }
}

} // namespace

std::optional<ReportRichTextRegion> ReportRichTextAt(const QTextDocument& document, int position)
{
    if (position < 0 || position >= document.characterCount())
        return std::nullopt;
    QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    std::vector<Run> runs = RunsOf(block);
    // The last run is the default for a position no run contains: the paragraph's separator, or an
    // empty paragraph, whose only run has no characters.
    std::size_t at = runs.size() - 1;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (position >= runs[i].from && position < runs[i].to) {
            at = i;
            break;
        }
    }
    const QString mark = runs[at].mark;
    if (ReportObjectKindOf(mark) != ReportObjectKind::RichText)
        return std::nullopt;
    QTextFrame* frame = FrameOf(document, block);

    // Back to the first character with the mark, across paragraphs of the same frame.
    QTextBlock first = block;
    std::vector<Run> firstRuns = runs;
    std::size_t i = at;
    for (;;) {
        // Stopping above 0 means a run with another mark comes before, so the region starts here;
        // at 0 it may go on in the previous paragraph. With runs 0-5 unmarked and 5-9 marked, then
        // a paragraph 10-15 with the same mark, a search from 12 steps back to the run at 5 and
        // stops there.
        while (i > 0 && firstRuns[i - 1].mark == mark)
            --i;
        if (i > 0)
            break;
        const QTextBlock previous = first.previous();
        if (!previous.isValid() || FrameOf(document, previous) != frame)
            break;
        std::vector<Run> previousRuns = RunsOf(previous);
        if (previousRuns.back().mark != mark)
            break;
        first = previous;
        firstRuns = std::move(previousRuns);
        i = firstRuns.size() - 1;
    }
    const int from = firstRuns[i].from;

    // On to the last one.
    QTextBlock last = block;
    std::vector<Run> lastRuns = std::move(runs);
    std::size_t j = at;
    for (;;) {
        while (j + 1 < lastRuns.size() && lastRuns[j + 1].mark == mark)
            ++j;
        if (j + 1 < lastRuns.size())
            break;
        const QTextBlock next = last.next();
        if (!next.isValid() || FrameOf(document, next) != frame)
            break;
        std::vector<Run> nextRuns = RunsOf(next);
        if (nextRuns.front().mark != mark)
            break;
        last = next;
        lastRuns = std::move(nextRuns);
        j = 0;
    }
    // The end leaves out the last paragraph's separator; for a region of one empty paragraph,
    // `from` equals `to`.
    return ReportRichTextRegion {mark, from, lastRuns[j].to};
}

QString ReportRichTextOf(const QTextDocument& document, const ReportRichTextRegion& region)
{
    SealedTextDocument text;
    text.setDefaultFont(document.defaultFont());
    QTextCursor selection(const_cast<QTextDocument*>(&document));
    selection.setPosition(region.from);
    selection.setPosition(region.to, QTextCursor::KeepAnchor);
    QTextCursor(&text).insertFragment(selection.selection());
    const QTextBlock regionFirst = document.findBlock(region.from);
    // A region that starts inside a paragraph shares that paragraph's format with the text before
    // it, so the format is taken only when the region starts the paragraph.
    if (regionFirst.position() == region.from) {
        // A first paragraph in a list comes with an empty one before it.
        if (text.blockCount() > 1 && text.begin().length() <= 1 && regionFirst.length() > 1) {
            // Deleting the separator joins the empty paragraph to the one after it. If the
            // region's own first paragraph is empty, the empty one belongs to the text and stays.
            QTextCursor empty(&text);
            empty.deleteChar();
        }
        GiveFirstBlock(text.begin(), FirstBlockOf(regionFirst));
    }
    RemoveMarks(text);
    return text.toHtml();
}

ReportRichTextRegion ReplaceReportRichText(
    QTextDocument& document, const ReportRichTextRegion& region, const QString& html)
{
    const bool startsBlock = document.findBlock(region.from).position() == region.from;
    SealedTextDocument source;
    source.setDefaultFont(document.defaultFont());
    source.setHtml(html);
    // Taken before the list is removed below, while the paragraph still has its list and its own
    // indent.
    const FirstBlock firstBlock = FirstBlockOf(source.begin());
    if (QTextList* list = source.begin().textList()) {
        list->remove(source.begin());
        // Puts back the indent that leaving the list has changed.
        QTextCursor(source.begin()).setBlockFormat(firstBlock.format);
    }

    QTextCursor cursor(&document);
    // Removal, insertion and marking form one undo step.
    cursor.beginEditBlock();
    cursor.setPosition(region.from);
    cursor.setPosition(region.to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertFragment(QTextDocumentFragment(&source));
    // The cursor ends up behind the inserted text: four characters put in place of 10-20 give 14.
    // The steps below change only formats, so this stays right.
    const int to = cursor.position();
    const QTextBlock first = document.findBlock(region.from);
    if (startsBlock)
        GiveFirstBlock(first, firstBlock);

    // Every character and paragraph of the new text is the region's.
    QTextCharFormat mark;
    mark.setToolTip(region.mark);
    QTextCursor marked(&document);
    marked.setPosition(region.from);
    marked.setPosition(to, QTextCursor::KeepAnchor);
    // Merging sets the tooltip alone and leaves fonts, bold and the like as inserted.
    marked.mergeCharFormat(mark);
    for (QTextBlock block = first; block.isValid() && block.position() <= to; block = block.next()) {
        // Skips a first paragraph that begins before the region. The loop's `<=` takes in an empty
        // last paragraph, which starts exactly at `to` and could not be found again without this
        // mark.
        if (block.position() >= region.from)
            QTextCursor(block).mergeBlockCharFormat(mark);
    }
    cursor.endEditBlock();
    return ReportRichTextRegion {region.mark, region.from, to};
}

std::optional<ReportPicture> ReportPictureAt(QTextDocument& document, int position)
{
    if (position < 0 || position + 1 >= document.characterCount()
        || document.characterAt(position) != QChar::ObjectReplacementCharacter)
        return std::nullopt;
    QTextCursor cursor(&document);
    // A cursor reports the format of the character before it, hence one past the image.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    if (!format.isImageFormat() || ReportObjectKindOf(format.toolTip()) != ReportObjectKind::Picture)
        return std::nullopt;
    const QTextImageFormat image = format.toImageFormat();
    ReportPicture picture;
    picture.mark = image.toolTip();
    picture.position = position;
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(image.name()));
    // A resource may be held as a decoded image, a pixmap or the encoded bytes; with anything else
    // the image stays null.
    if (resource.userType() == QMetaType::QImage)
        picture.image = resource.value<QImage>();
    else if (resource.userType() == QMetaType::QPixmap)
        picture.image = resource.value<QPixmap>().toImage();
    else if (resource.userType() == QMetaType::QByteArray)
        picture.image = QImage::fromData(resource.toByteArray());
    // The layout's handler takes account of a width and height set in the format, which the
    // picture's pixels do not show.
    if (QTextObjectInterface* handler = document.documentLayout()->handlerForObject(QTextFormat::ImageObject))
        picture.size = handler->intrinsicSize(&document, position, image);
    if (picture.size.isEmpty() && !picture.image.isNull())
        picture.size = picture.image.size();
    return picture;
}

QImage PictureForBox(const QImage& picture, const QSizeF& size)
{
    // One transparent pixel instead of a null image, which could not be saved as PNG.
    if (picture.isNull() || size.isEmpty()) {
        QImage empty(1, 1, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }
    // The picture keeps its proportions: margins fill the rest of the box.
    const qreal box = size.width() / size.height();
    const qreal own = qreal(picture.width()) / picture.height();
    QImage fitted = picture;
    const int wide = qRound(picture.height() * box);
    const int tall = qRound(picture.width() / box);
    // Margins are added only when the proportions differ by over 1% and by more than a pixel, so
    // that rounding alone does not cause them. A 100x100 picture for a 200x100 box gives wide =
    // 200 and tall = 50; it is padded to 200x100 and drawn at x = 50.
    if (std::abs(own - box) > 0.01 * box
        && (std::abs(wide - picture.width()) > 1 || std::abs(tall - picture.height()) > 1)) {
        const QSize padded
            = own > box ? QSize(picture.width(), std::max(1, tall)) : QSize(std::max(1, wide), picture.height());
        fitted = QImage(padded, QImage::Format_ARGB32_Premultiplied);
        fitted.fill(Qt::transparent);
        QPainter painter(&fitted);
        painter.drawImage(
            QPoint((padded.width() - picture.width()) / 2, (padded.height() - picture.height()) / 2), picture);
    }
    // Four pixels to a point of the box print sharp; more only make the report bigger.
    const QSize most(std::max(1, int(std::ceil(size.width() * 4))), std::max(1, int(std::ceil(size.height() * 4))));
    // Only scales down: for a 200x100 box the limit is 800x400, so 4000x2000 shrinks to that and
    // 200x100 stays as it is.
    if (fitted.width() > most.width() || fitted.height() > most.height())
        fitted = fitted.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return fitted;
}

void ReplaceReportPicture(QTextDocument& document, const ReportPicture& old, const QImage& picture)
{
    const QImage fitted = PictureForBox(picture, old.size);
    QByteArray png;
    {
        // The inner scope closes the buffer before `png` is read.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        fitted.save(&buffer, "PNG");
    }
    // The picture's own bytes name it: a copy of the report finds it without a file.
    const QString name = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    document.addResource(QTextDocument::ImageResource, QUrl(name), fitted);

    QTextCursor cursor(&document);
    cursor.setPosition(old.position + 1);
    // Starting from the old format keeps the mark and whatever else the image character carries.
    QTextImageFormat format = cursor.charFormat().toImageFormat();
    format.setName(name);
    // The size is written out because the pixel count no longer tells it: an 800x400 image still
    // takes its 200x100 box.
    format.setWidth(old.size.width());
    format.setHeight(old.size.height());
    cursor.setPosition(old.position);
    cursor.setPosition(old.position + 1, QTextCursor::KeepAnchor);
    // Only the format of the image character changes, so no position in the document shifts.
    cursor.setCharFormat(format);
}

} // namespace zorvan
