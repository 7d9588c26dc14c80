// The preview's rich-text editor as a user works it: the buttons and keys format the
// selection, and a paste brings text only, loading nothing the pasted mark-up names
// (a recording resource provider is asked nothing, no file is read).
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/ui/report_object_editors.h"
#include "support/temp_env.h"

namespace zorvan::test {
namespace {

// Drives the real editor window in an isolated environment and judges the result by the document
// behind it. One test sends shortcuts and button clicks to a selection and reads the formats back
// block by block. The other pastes through the system clipboard while a resource provider records
// each name it is asked for, then looks for traces of the picture in the text and the HTML.
class RichTextEditorWindow : public IsolatedEnvironment { };

// Two paragraphs, so that list and alignment commands have to reach more than one block of the
// selection.
QString Paragraphs()
{
    return "<p>Первая строка</p><p>Вторая строка</p>";
}

TEST_F(RichTextEditorWindow, ButtonsAndKeysFormatTheSelection)
{
    ReportRichTextEditor editor(Paragraphs(), QFont("DejaVu Sans", 9));
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QTextEdit* field = editor.Field();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_U, Qt::ControlModifier);
    editor.Button("Нумерованный список")->click();
    editor.Button("По центру")->click();
    editor.SizeBox()->setValue(14);

    // A reference to the live document, so the checks after the second list click see its new
    // state.
    const QTextDocument& text = editor.Logic().Document();
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        // Must stop the test on null, because the next line dereferences the list.
        ASSERT_NE(block.textList(), nullptr);
        EXPECT_EQ(block.textList()->format().style(), QTextListFormat::ListDecimal);
        // The mask drops the vertical alignment bits, leaving just the horizontal part to compare.
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QTextCharFormat format = block.begin().fragment().charFormat();
        EXPECT_TRUE(format.fontItalic());
        EXPECT_TRUE(format.fontUnderline());
        EXPECT_EQ(format.fontPointSize(), 14);
    }
    EXPECT_TRUE(editor.Button("Курсив")->isChecked());
    // The list button again: plain paragraphs.
    editor.Button("Нумерованный список")->click();
    EXPECT_EQ(text.begin().textList(), nullptr);
    EXPECT_EQ(text.begin().next().textList(), nullptr);
    editor.CancelButton()->click();
}

TEST_F(RichTextEditorWindow, APasteLoadsNothingItNames)
{
    // A picture that could be read if anything tried.
    const QString file = tempRoot.path() + "/secret.png";
    QImage secret(8, 8, QImage::Format_RGB32);
    secret.fill(Qt::red);
    ASSERT_TRUE(secret.save(file, "PNG"));
    const QString url = QUrl::fromLocalFile(file).toString();
    QStringList asked;
    // Installed before the editor exists, so requests from its first layout on are recorded too.
    // The empty QVariant supplies no data.
    QTextDocument::setDefaultResourceProvider([&asked](const QUrl& name) {
        asked << name.toString();
        return QVariant();
    });

    ReportRichTextEditor editor(Paragraphs(), QFont("DejaVu Sans", 9));
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QTextEdit* field = editor.Field();
    field->moveCursor(QTextCursor::End);
    auto* pasted = new QMimeData;
    // The same URL stands in an image source, a link target and a table background, three places a
    // loader might follow.
    pasted->setHtml("<p>Вставка <img src=\"" + url + "\" width=\"40\" height=\"40\"><a href=\"" + url
        + "\">ссылка</a></p><table background=\"" + url + "\"><tr><td>ячейка</td></tr></table>");
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(pasted);
    field->paste();
    // Resources are typically requested during layout and painting, so both are forced before the
    // list of requests is checked.
    editor.repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
    const QString text = editor.Logic().Document().toPlainText();
    // The words around the image become neighbours once it is dropped: "Вставка " followed
    // directly by "ссылка".
    EXPECT_TRUE(text.contains("Вставка ссылка")) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter)) << "the image is left out";
    // The HTML would also reveal the file name in attributes that plain text does not show, such
    // as the link target.
    EXPECT_FALSE(editor.Logic().Document().toHtml().contains("secret.png"));

    // A picture alone on the clipboard is refused.
    const QString before = editor.Logic().Document().toHtml();
    auto* image = new QMimeData;
    image->setImageData(secret);
    QApplication::clipboard()->setMimeData(image);
    // Checks the refusal twice: canPaste reports it, and a direct paste call must still leave the
    // HTML identical.
    EXPECT_FALSE(field->canPaste());
    field->paste();
    EXPECT_EQ(editor.Logic().Document().toHtml(), before);

    QTextDocument::setDefaultResourceProvider(nullptr);
    editor.CancelButton()->click();
}

} // namespace
} // namespace zorvan::test
