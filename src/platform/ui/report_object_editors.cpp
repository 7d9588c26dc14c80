/*
 * Builds two modal dialogs over widget-free logic objects that hold the edited state. In the
 * picture editor the buttons change the logic's picture and Show draws it again. In the text
 * editor the field works on the logic's own document: toolbar commands run through Apply on a
 * cursor, and ShowFormat carries the format at the caret back to the toolbar. Closing a dialog
 * copies nothing out: "OK" and "Отмена" differ only in the dialog's result, so the caller checks
 * that before reading Logic().
 */
#include "platform/ui/report_object_editors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvan {

ReportPictureEditor::ReportPictureEditor(
    const QImage& picture, IFileDialogs& dialogs, const QString& folder, QWidget* parent)
    : QDialog(parent)
    , m_logic(picture, dialogs, folder)
{
    setWindowTitle(QStringLiteral("Рисунок"));
    setModal(true);
    m_view = new QLabel(this);
    m_view->setAlignment(Qt::AlignCenter);
    // Show also fits pictures to this minimum size, less a small margin, so it sets the scale of
    // the preview as well.
    m_view->setMinimumSize(360, 240);
    m_view->setFrameShape(QFrame::StyledPanel);
    m_load = new QPushButton(QStringLiteral("Загрузить..."), this);
    m_load->setToolTip(QStringLiteral("Загрузить рисунок из файла"));
    m_clear = new QPushButton(QStringLiteral("Очистить"), this);
    m_clear->setToolTip(QStringLiteral("Убрать рисунок из отчёта"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Отмена"), this);

    auto* tools = new QVBoxLayout;
    tools->addWidget(m_load);
    tools->addWidget(m_clear);
    tools->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_view, 1);
    top->addLayout(tools);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // When Load returns false the view is left as it stands.
    connect(m_load, &QPushButton::clicked, this, [this] {
        if (m_logic.Load())
            Show();
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_logic.Clear();
        Show();
    });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    Show();
}

void ReportPictureEditor::Show()
{
    const QImage& picture = m_logic.Picture();
    // The report's empty picture (no logo given) is one transparent point.
    const bool empty = picture.isNull() || (picture.size() == QSize(1, 1) && picture.pixelColor(0, 0).alpha() == 0);
    if (empty) {
        m_view->setPixmap({});
        m_view->setText(QStringLiteral("Нет рисунка"));
        return;
    }
    // On white, as on paper; a small picture is not blown up.
    const QSize room = m_view->minimumSize() - QSize(8, 8);
    // The room is 352 by 232, taken from the minimum size and not from the window's present one. A
    // picture of 704 by 232 is too wide and becomes 352 by 116; one of 100 by 50 stays as it is.
    const QImage shown = picture.width() > room.width() || picture.height() > room.height()
        ? picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    QPixmap paper(shown.size());
    paper.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so painting on the pixmap is over
    // before the label gets it.
    QPainter(&paper).drawImage(0, 0, shown);
    m_view->setPixmap(paper);
}

ReportRichTextField::ReportRichTextField(ReportRichTextEditorLogic& logic, QWidget* parent)
    : QTextEdit(parent)
    , m_logic(logic)
{
    // The field edits the logic's document itself, not a copy: what is typed is in the logic at
    // once, and "OK" has nothing to transfer.
    setDocument(&logic.Document());
    setAcceptRichText(true);
}

bool ReportRichTextField::canInsertFromMimeData(const QMimeData* source) const
{
    return ReportRichTextEditorLogic::CanInsert(source);
}

void ReportRichTextField::insertFromMimeData(const QMimeData* source)
{
    // textCursor() returns a copy, so the visible caret moves only when the cursor is set back
    // after a successful insert. The base class is not called, which keeps QTextEdit's own
    // rich-text insertion out of the way.
    QTextCursor cursor = textCursor();
    if (m_logic.Insert(cursor, source)) {
        setTextCursor(cursor);
        ensureCursorVisible();
    }
}

void ReportRichTextField::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked out, so it does not spoil the match. Ctrl with Shift or Alt as
    // well does not match and goes on to QTextEdit.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_B:
        case Qt::Key_I:
        case Qt::Key_U:
            // The field does not format by itself: the dialog answers the signal by clicking the
            // matching button, so key and mouse take one path.
            emit formatKey(event->key());
            event->accept();
            return;
        // Handled here because QTextEdit follows the platform's redo key, which is not Ctrl+Y
        // everywhere. Ctrl+Z needs no case and reaches the base class.
        case Qt::Key_Y:
            redo();
            event->accept();
            return;
        default: break;
        }
    }
    QTextEdit::keyPressEvent(event);
}

namespace {

QToolButton* ToolButton(QWidget* parent, const QString& text, const QString& toolTip, bool checkable)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setCheckable(checkable);
    // A click on the button leaves the keyboard focus where it was, so typing in the field can go
    // on.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

} // namespace

ReportRichTextEditor::ReportRichTextEditor(const QString& html, const QFont& font, QWidget* parent)
    : QDialog(parent)
    , m_logic(html, font)
{
    setWindowTitle(QStringLiteral("Текст с оформлением"));
    setModal(true);
    resize(720, 420);
    // Made before the toolbar, whose undo and redo buttons connect to it.
    m_field = new ReportRichTextField(m_logic, this);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    m_bold = ToolButton(this, QStringLiteral("Ж"), QStringLiteral("Полужирный (Ctrl+B)"), true);
    QFont boldFont = m_bold->font();
    boldFont.setBold(true);
    m_bold->setFont(boldFont);
    m_italic = ToolButton(this, QStringLiteral("К"), QStringLiteral("Курсив (Ctrl+I)"), true);
    QFont italicFont = m_italic->font();
    italicFont.setItalic(true);
    m_italic->setFont(italicFont);
    m_underline = ToolButton(this, QStringLiteral("Ч"), QStringLiteral("Подчёркнутый (Ctrl+U)"), true);
    QFont underlineFont = m_underline->font();
    underlineFont.setUnderline(true);
    m_underline->setFont(underlineFont);
    for (QToolButton* button : {m_bold, m_italic, m_underline})
        tools->addWidget(button);

    tools->addSpacing(8);
    auto* sizeLabel = new QLabel(QStringLiteral("Размер:"), this);
    m_size = new QSpinBox(this);
    // The box clamps what ShowFormat gives it: text of 120 points shows as 96, and the m_showing
    // guard keeps that 96 from being written into the text.
    m_size->setRange(4, 96);
    m_size->setSuffix(QStringLiteral(" пт"));
    m_size->setToolTip(QStringLiteral("Размер шрифта в пунктах"));
    sizeLabel->setBuddy(m_size);
    tools->addWidget(sizeLabel);
    tools->addWidget(m_size);

    tools->addSpacing(8);
    const struct {
        const char16_t* text;
        const char16_t* tip;
        // AlignAbsolute makes left and right mean the sides of the page; without it Qt swaps them
        // in right-to-left paragraphs.
        Qt::Alignment alignment;
    } aligns[] = {{u"Влево", u"По левому краю", Qt::AlignLeft | Qt::AlignAbsolute},
        {u"Центр", u"По центру", Qt::AlignHCenter}, {u"Вправо", u"По правому краю", Qt::AlignRight | Qt::AlignAbsolute},
        {u"Ширина", u"По ширине", Qt::AlignJustify}};
    for (const auto& align : aligns) {
        QToolButton* button = ToolButton(this, QString::fromUtf16(align.text), QString::fromUtf16(align.tip), false);
        // Copied by value for the lambda, which outlives both the loop and the local array.
        const Qt::Alignment alignment = align.alignment;
        connect(button, &QToolButton::clicked, this, [this, alignment] {
            Apply([alignment](QTextCursor& c) { ReportRichTextEditorLogic::SetAlignment(c, alignment); });
        });
        tools->addWidget(button);
    }

    tools->addSpacing(8);
    QToolButton* bullets = ToolButton(this, QStringLiteral("•"), QStringLiteral("Маркированный список"), false);
    connect(bullets, &QToolButton::clicked, this,
        [this] { Apply([](QTextCursor& c) { ReportRichTextEditorLogic::ToggleList(c, QTextListFormat::ListDisc); }); });
    QToolButton* numbers = ToolButton(this, QStringLiteral("1."), QStringLiteral("Нумерованный список"), false);
    connect(numbers, &QToolButton::clicked, this, [this] {
        Apply([](QTextCursor& c) { ReportRichTextEditorLogic::ToggleList(c, QTextListFormat::ListDecimal); });
    });
    tools->addWidget(bullets);
    tools->addWidget(numbers);

    tools->addSpacing(8);
    QToolButton* undo = ToolButton(this, QStringLiteral("↶"), QStringLiteral("Отменить (Ctrl+Z)"), false);
    QToolButton* redo = ToolButton(this, QStringLiteral("↷"), QStringLiteral("Повторить (Ctrl+Y)"), false);
    // Both start disabled, because the field reports availability only when it changes.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(undo, &QToolButton::clicked, m_field, &QTextEdit::undo);
    connect(redo, &QToolButton::clicked, m_field, &QTextEdit::redo);
    connect(m_field, &QTextEdit::undoAvailable, undo, &QWidget::setEnabled);
    connect(m_field, &QTextEdit::redoAvailable, redo, &QWidget::setEnabled);
    tools->addWidget(undo);
    tools->addWidget(redo);
    tools->addStretch();

    // clicked is used and not toggled: ShowFormat calls setChecked, which emits toggled, and that
    // would apply the format again each time the caret moved.
    connect(m_bold, &QToolButton::clicked, this,
        [this](bool on) { Apply([on](QTextCursor& c) { ReportRichTextEditorLogic::SetBold(c, on); }); });
    connect(m_italic, &QToolButton::clicked, this,
        [this](bool on) { Apply([on](QTextCursor& c) { ReportRichTextEditorLogic::SetItalic(c, on); }); });
    connect(m_underline, &QToolButton::clicked, this,
        [this](bool on) { Apply([on](QTextCursor& c) { ReportRichTextEditorLogic::SetUnderline(c, on); }); });
    // valueChanged also comes from ShowFormat's setValue, so m_showing tells a user's change from
    // a mere display.
    connect(m_size, &QSpinBox::valueChanged, this, [this](int points) {
        if (!m_showing)
            Apply([points](QTextCursor& c) { ReportRichTextEditorLogic::SetFontSize(c, points); });
    });
    connect(m_field, &ReportRichTextField::formatKey, this, [this](int key) {
        QToolButton* button = key == Qt::Key_B ? m_bold : key == Qt::Key_I ? m_italic : m_underline;
        // click() flips the checkable button first and then emits clicked with the new state, just
        // as the mouse does.
        button->click();
    });
    // Both signals are needed: the format can change with the caret standing still, and a move to
    // a paragraph's start can change what ShowFormat reads.
    connect(m_field, &QTextEdit::currentCharFormatChanged, this, [this] { ShowFormat(); });
    connect(m_field, &QTextEdit::cursorPositionChanged, this, [this] { ShowFormat(); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Отмена"), this);
    // Push buttons in a dialog are auto-default, so without this Enter in the size box would press
    // "OK" and close the window.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_field, 1);
    layout->addLayout(buttons);
    m_field->setFocus();
    // Last, when every control it sets exists; until then the size box holds its minimum, 4.
    ShowFormat();
}

// Matches the beginning of the tool tip, so "Курсив" finds "Курсив (Ctrl+I)". Changing a tip's
// first words breaks such lookups. A short prefix like "По" fits several buttons and gives the
// first one found; no match gives null.
QToolButton* ReportRichTextEditor::Button(const QString& toolTip) const
{
    for (QToolButton* button : findChildren<QToolButton*>())
        if (button->toolTip().startsWith(toolTip))
            return button;
    return nullptr;
}

void ReportRichTextEditor::Apply(const std::function<void(QTextCursor&)>& change)
{
    // The change works on a copy of the field's cursor; its effect on position, selection or
    // typing format reaches the field only through setTextCursor.
    QTextCursor cursor = m_field->textCursor();
    change(cursor);
    m_field->setTextCursor(cursor);
    m_field->setFocus();
    // A clicked button has already flipped its own mark, so the marks are read again from the text
    // even if the field sent no signal.
    ShowFormat();
}

void ReportRichTextEditor::ShowFormat()
{
    m_showing = true;
    // At the start of a paragraph the format is the first character's, not the
    // paragraph's own.
    QTextCursor cursor = m_field->textCursor();
    // Qt reports the format of the character before the cursor, so the local copy steps over the
    // first one; the field's caret stays put. An empty paragraph is left out, as the step would
    // land in the next paragraph.
    if (!cursor.hasSelection() && cursor.atBlockStart() && !cursor.atBlockEnd())
        cursor.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = cursor.charFormat();
    // Heavier weights count as bold too: 900 shows pressed, 600 does not.
    m_bold->setChecked(format.fontWeight() >= QFont::Bold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    // Text without a size of its own reports 0 points, which the box would show as 4; the
    // document's default size is taken instead.
    const qreal points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                        : m_logic.Document().defaultFont().pointSizeF();
    // The box holds whole points: 10.5 shows as 11 while the text keeps 10.5, since m_showing is
    // still set.
    m_size->setValue(qRound(points));
    m_showing = false;
}

} // namespace zorvan
