#pragma once
// What the preview's two object editors do, widget-free so that tests drive it: the
// picture editor (a copy of the report's picture, another one loaded from a file, or
// none) and the rich-text editor (a region's text with its formats, changed in a
// document that loads nothing). The windows are in platform/ui.

#include <QFont>
#include <QImage>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextListFormat>

#include "platform/file_dialogs.h"

class QMimeData;

namespace zorvan {

// Files larger than this are not read as pictures.
constexpr qint64 kMaxPictureFileBytes = 16 * 1024 * 1024;

class ReportPictureEditorLogic {
public:
    // `picture` is copied; `dialogs` must outlive the logic; the file dialog starts in
    // `folder`.
    ReportPictureEditorLogic(const QImage& picture, IFileDialogs& dialogs, const QString& folder);

    // The picture as it is now; a null image when cleared.
    const QImage& Picture() const { return m_picture; }
    bool Changed() const { return m_changed; }

    // The dialog that picks a picture: the image formats the program reads, in the
    // program's Russian filters, starting in the folder given.
    FileDialogRequest LoadRequest() const;
    // Asks for a file and reads the picture from it. False when the user cancelled or the
    // file is no picture the program reads (the user is told why).
    bool Load();
    void Clear();

    // "Рисунки|*.bmp;*.jpg;*.png;...|Все файлы|*": every format the toolkit reads.
    static QString Filter();

private:
    QImage m_picture;
    IFileDialogs& m_dialogs;
    QString m_folder;
    bool m_changed = false;
};

// A text document that loads nothing: no file, no network, no resource of the program,
// no style sheet. An image it shows is one put in it (addResource); any other stays empty.
class SealedTextDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit SealedTextDocument(QObject* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

class ReportRichTextEditorLogic {
public:
    // The text to edit, a whole HTML document (ReportRichTextOf), shown in `font` where
    // it names none. Nothing it names is loaded.
    ReportRichTextEditorLogic(const QString& html, const QFont& font);

    // The document the editor window shows; its undo history starts empty.
    QTextDocument& Document() { return m_document; }
    // The text with its formats as a whole HTML document, for ReplaceReportRichText.
    QString Text() const;

    // The formats the buttons and keys set on the selection (or the word at the cursor).
    static void SetBold(QTextCursor& cursor, bool on);
    static void SetItalic(QTextCursor& cursor, bool on);
    static void SetUnderline(QTextCursor& cursor, bool on);
    static void SetFontSize(QTextCursor& cursor, qreal points);
    static void SetAlignment(QTextCursor& cursor, Qt::Alignment alignment);
    // Makes the paragraphs a list of `style`, or plain paragraphs again when they already
    // are a list of that style.
    static void ToggleList(QTextCursor& cursor, QTextListFormat::Style style);

    // What a paste or a drop may bring: text, plain or marked up. A picture alone is not
    // taken.
    static bool CanInsert(const QMimeData* data);
    // Inserts the text of `data` at the cursor: marked-up text keeps its fonts and
    // paragraphs, but loses its images and links, and nothing it names is loaded. False
    // when there was no text to insert.
    bool Insert(QTextCursor& cursor, const QMimeData* data);

private:
    SealedTextDocument m_document;
};

} // namespace zorvan
