/*
 * Lets a user replace or clear a report's picture and edit a piece of its rich text. For pictures,
 * Load asks the dialogs for a path, ReadPicture checks and decodes the file, and the held picture
 * changes only after a full success. Text commands work through the caller's cursor: character
 * formats go through Merge, while alignment and lists act on paragraphs. Pasted mark-up takes a
 * longer path, read into a SealedTextDocument and stripped by Clean before it reaches the edited
 * text.
 */
#include "platform/report/report_editor_logic.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>

#include <algorithm>
#include <vector>

#include "platform/user_interaction.h"

namespace zorvan {

namespace {

// Pictures wider or taller than this are not read: they would take gigabytes.
constexpr int kMaxPictureSide = 20000;

// Returns an empty text on success, otherwise the reason, worded to fit after the colon in Load's
// message. The checks that need no decoding come first.
QString ReadPicture(const QString& path, QImage& picture)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("файла нет");
    if (info.size() > kMaxPictureFileBytes)
        return QStringLiteral("файл больше %1 МБ").arg(kMaxPictureFileBytes / (1024 * 1024));
    QImageReader reader(path);
    if (!reader.canRead())
        return QStringLiteral("это не рисунок или его формат программа не читает");
    // Asked before read(), so that an oversized picture is refused without decoding its pixels. A
    // side of exactly 20000 still passes.
    const QSize size = reader.size();
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return QStringLiteral("рисунок больше %1 точек по стороне").arg(kMaxPictureSide);
    picture = reader.read();
    if (picture.isNull())
        return QStringLiteral("рисунок повреждён или не читается");
    return {};
}

} // namespace

// copy() is deep, so the held picture shares no pixels with the caller's image.
ReportPictureEditorLogic::ReportPictureEditorLogic(const QImage& picture, IFileDialogs& dialogs, const QString& folder)
    : m_picture(picture.copy())
    , m_dialogs(dialogs)
    , m_folder(folder)
{
}

// The list follows the image formats Qt can read at run time. With "jpg" and "png" it starts
// "Рисунки|*.jpg;*.png|", and the filter for any file follows.
QString ReportPictureEditorLogic::Filter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    patterns.removeDuplicates();
    return QStringLiteral("Рисунки|") + patterns.join(QLatin1Char(';')) + QLatin1Char('|')
        + FileFilter({FileKind::AnyFile});
}

FileDialogRequest ReportPictureEditorLogic::LoadRequest() const
{
    FileDialogRequest request;
    request.title = QStringLiteral("Загрузить рисунок");
    request.filter = Filter();
    request.folder = m_folder;
    return request;
}

// False means either a cancelled dialog, which stays silent, or a file that could not be read,
// which is reported. In both cases the picture and m_changed stay as they were.
bool ReportPictureEditorLogic::Load()
{
    const QString path = m_dialogs.OpenFileName(LoadRequest());
    if (path.isEmpty())
        return false;
    QImage picture;
    const QString fault = ReadPicture(path, picture);
    if (!fault.isEmpty()) {
        // One arg call fills both places in a single pass, so a path that itself contains "%2" is
        // shown unchanged.
        UserInteraction().MessageBox(QStringLiteral("Рисунок"),
            QStringLiteral("Рисунок \"%1\" не загружен: %2. Выберите файл рисунка (BMP, JPEG, PNG или другой "
                           "из списка \"Рисунки\").")
                .arg(QDir::toNativeSeparators(path), fault),
            MessageKind::Error, {MessageAnswer::Ok});
        return false;
    }
    m_picture = picture;
    m_changed = true;
    return true;
}

void ReportPictureEditorLogic::Clear()
{
    // Clearing an empty picture is no change and must not set the flag.
    if (m_picture.isNull())
        return;
    m_picture = QImage();
    m_changed = true;
}

SealedTextDocument::SealedTextDocument(QObject* parent)
    : QTextDocument(parent)
{
    // Asked before anything else, this one keeps the program's default provider out.
    setResourceProvider([](const QUrl&) { return QVariant(); });
}

// Qt comes here when the provider gave nothing. The base class could go on to read a local file;
// the empty answer ends the search.
QVariant SealedTextDocument::loadResource(int, const QUrl&)
{
    return {};
}

namespace {

// The properties a text must not bring along: links, named anchors, tool tips (the
// report's own marks) and background pictures.
bool Strip(QTextFormat& format)
{
    // Tells the callers whether to write the format back, since they hold only a copy of it;
    // untouched formats cause no edit of the document.
    bool stripped = false;
    for (const int property : {int(QTextFormat::TextToolTip), int(QTextFormat::IsAnchor), int(QTextFormat::AnchorHref),
             int(QTextFormat::AnchorName), int(QTextFormat::BackgroundImageUrl)}) {
        if (format.hasProperty(property)) {
            format.clearProperty(property);
            stripped = true;
        }
    }
    return stripped;
}

// Tables are frames too, so the recursion reaches nested ones.
void StripFrames(QTextFrame* frame)
{
    QTextFrameFormat format = frame->frameFormat();
    if (Strip(format))
        frame->setFrameFormat(format);
    for (QTextFrame* child : frame->childFrames())
        StripFrames(child);
}

// Removes images and the properties above from a text.
void Clean(QTextDocument& document)
{
    StripFrames(document.rootFrame());
    std::vector<int> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block's own character format is kept apart from its fragments, and an empty paragraph
        // has no fragments at all.
        QTextCharFormat blockChars = block.charFormat();
        if (Strip(blockChars))
            QTextCursor(block).setBlockCharFormat(blockChars);
        QTextBlockFormat paragraph = block.blockFormat();
        if (Strip(paragraph))
            QTextCursor(block).setBlockFormat(paragraph);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // Each image is one character, and equal neighbours can share a fragment: one at 10
            // with length 3 gives 10, 11 and 12. They are only noted here, as removing text would
            // upset the walk.
            if (format.isImageFormat()) {
                for (int i = 0; i < fragment.length(); ++i)
                    images.push_back(fragment.position() + i);
                continue;
            }
            if (!Strip(format))
                continue;
            QTextCursor part(&document);
            part.setPosition(fragment.position());
            part.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            part.setCharFormat(format);
        }
    }
    // From the end, so that the positions before stay where they were.
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        // With images at 4 and 9, removing 4 first would move the other to 8.
        QTextCursor cursor(&document);
        cursor.setPosition(*it);
        cursor.setPosition(*it + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

} // namespace

ReportRichTextEditorLogic::ReportRichTextEditorLogic(const QString& html, const QFont& font)
{
    m_document.setDefaultFont(font);
    m_document.setUndoRedoEnabled(false);
    // Sealed: an image of the region itself stays in the text, shown empty here.
    m_document.setHtml(html);
    // Undo goes back to the text as it came, no further.
    m_document.setUndoRedoEnabled(true);
    // From here on the modified flag stands for edits made after loading.
    m_document.setModified(false);
}

// Qt writes a whole HTML page of its own, so the result need not match the text that came in, even
// without edits.
QString ReportRichTextEditorLogic::Text() const
{
    return m_document.toHtml();
}

namespace {

// Merging sets only the properties present in the format, so making italic text bold keeps it
// italic.
void Merge(QTextCursor& cursor, const QTextCharFormat& format)
{
    if (!cursor.hasSelection()) {
        // No selection: the word at the cursor, as word processors do; in the space
        // between words, what is typed next.
        QTextCursor word = cursor;
        // Selecting on a copy leaves the caller's cursor where it was, with no selection.
        word.select(QTextCursor::WordUnderCursor);
        if (word.hasSelection()) {
            word.mergeCharFormat(format);
            return;
        }
    }
    cursor.mergeCharFormat(format);
}

} // namespace

void ReportRichTextEditorLogic::SetBold(QTextCursor& cursor, bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    Merge(cursor, format);
}

void ReportRichTextEditorLogic::SetItalic(QTextCursor& cursor, bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    Merge(cursor, format);
}

void ReportRichTextEditorLogic::SetUnderline(QTextCursor& cursor, bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    Merge(cursor, format);
}

void ReportRichTextEditorLogic::SetFontSize(QTextCursor& cursor, qreal points)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(points > 0))
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    Merge(cursor, format);
}

// Reaches every paragraph the selection touches, or the cursor's own when nothing is selected.
void ReportRichTextEditorLogic::SetAlignment(QTextCursor& cursor, Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
}

void ReportRichTextEditorLogic::ToggleList(QTextCursor& cursor, QTextListFormat::Style style)
{
    // Groups the changes below into one undo step; each branch must reach endEditBlock.
    cursor.beginEditBlock();
    // The list at the cursor's position decides for the whole selection.
    QTextList* list = cursor.currentList();
    if (list && list->format().style() == style) {
        // Back to plain paragraphs.
        const QTextBlock first = cursor.document()->findBlock(cursor.selectionStart());
        const QTextBlock last = cursor.document()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            // Checked for each block, since a selection may also take in plain paragraphs or items
            // of other lists.
            if (QTextList* own = block.textList())
                own->remove(block);
            QTextCursor plain(block);
            // Read after the removal: an earlier copy would still tie the block to its list. Qt
            // adds the list's indent to a removed paragraph, hence the reset to 0.
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            plain.setBlockFormat(format);
            if (block == last)
                break;
        }
    } else if (list) {
        // Restyles the whole list, items outside the selection included.
        QTextListFormat format = list->format();
        format.setStyle(style);
        list->setFormat(format);
    } else {
        QTextListFormat format;
        format.setStyle(style);
        cursor.createList(format);
    }
    cursor.endEditBlock();
}

bool ReportRichTextEditorLogic::CanInsert(const QMimeData* data)
{
    return data && (data->hasHtml() || data->hasText());
}

bool ReportRichTextEditorLogic::Insert(QTextCursor& cursor, const QMimeData* data)
{
    if (!data)
        return false;
    // HTML goes first, because a source often offers both forms and the plain one would lose the
    // formatting.
    if (data->hasHtml()) {
        // Read in a sealed document, which answers every style sheet or image the
        // mark-up names with nothing, and cleaned there before it is shown anywhere.
        SealedTextDocument pasted;
        pasted.setDefaultFont(m_document.defaultFont());
        // Passing the sealed document to fromHtml makes the parser ask it for resources. The
        // fragment is then placed in it because Clean needs a whole document to walk.
        QTextCursor(&pasted).insertFragment(QTextDocumentFragment::fromHtml(data->html(), &pasted));
        Clean(pasted);
        cursor.insertFragment(QTextDocumentFragment(&pasted));
        return true;
    }
    if (data->hasText()) {
        // Plain text takes on the character format at the cursor.
        cursor.insertText(data->text());
        return true;
    }
    return false;
}

} // namespace zorvan
