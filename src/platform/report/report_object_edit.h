#pragma once
// The objects of a prepared report that the preview edits as a whole: a region of rich
// text and a picture, as the template marks them (ReportObjectMark). Only the report's
// document changes; whatever the report was made from is never reached from here.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextDocument>

#include <optional>

namespace zorvan {

// A region of rich text: the characters from `from` to `to` (not included) that carry
// the same mark, paragraphs and all.
struct ReportRichTextRegion {
    QString mark;
    int from = 0;
    int to = 0;
};

// The region `position` lies in; nullopt when the character there is not marked as rich
// text.
std::optional<ReportRichTextRegion> ReportRichTextAt(const QTextDocument& document, int position);

// The region's text with its formats (fonts, bold, alignment, lists) as a whole HTML
// document, the mark left out; ReportRichTextEditorLogic edits it.
QString ReportRichTextOf(const QTextDocument& document, const ReportRichTextRegion& region);

// Puts the text of `html` (a whole document, as ReportRichTextOf gives it) in place of
// the region (found in this document and not changed since), formats kept: a region that
// begins a paragraph takes the first paragraph's alignment and list too. Every character
// of the new text carries the region's mark, so that it is found again. The text is read
// loading nothing; an image in it shows only what the report's own loader allows.
// Returns the new region.
ReportRichTextRegion ReplaceReportRichText(
    QTextDocument& document, const ReportRichTextRegion& region, const QString& html);

// A picture: the image character at `position`, its picture and the size it takes on
// the page, in the document's units.
struct ReportPicture {
    QString mark;
    int position = 0;
    QImage image;
    QSizeF size;
};

// The picture at `position`; nullopt when no image marked as a picture is there.
std::optional<ReportPicture> ReportPictureAt(QTextDocument& document, int position);

// The picture as the report keeps it in a box of `size`: its aspect kept by transparent
// margins, no more pixels than print well at that size; an empty (transparent) picture
// for a null one.
QImage PictureForBox(const QImage& picture, const QSizeF& size);

// Puts `picture` (a null image clears it) in place of `old` at the same size on the page.
// The report holds it within itself (an inline image), so every copy of the report
// prints it and nothing is read from a file again.
void ReplaceReportPicture(QTextDocument& document, const ReportPicture& old, const QImage& picture);

} // namespace zorvan
