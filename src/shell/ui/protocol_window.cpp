/*
 * Shows a calculation protocol as read-only text that can be selected and copied, in a window that
 * opens maximized. The scroll bar counts lines rather than pixels, and lines become laid-out text
 * documents as painting or hit-testing reaches them, cached by line number. Painting, hit-testing
 * and the text queries walk down from the first shown line adding up document heights, so they
 * must agree on the top margin and text width. The cache depends on the lines, the font and the
 * viewport width; a change in one of them must drop it before the scroll range is recalculated.
 */
#include "shell/ui/protocol_window.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>

#include <algorithm>

#include "model/protocol.h"
#include "platform/ui/display_document.h"
#include "shell/protocol_logic.h"

namespace {

// The room left and right of the text, as the memo that showed it before had.
constexpr int kMargin = 4;
// Lines converted to text in one document when a long stretch is copied.
constexpr qsizetype kCopyChunk = 2048;

} // namespace

// Starts with an empty protocol rather than a null pointer; SetLines keeps to the same rule, which
// is why the other methods dereference m_lines without a check.
TProtocolView::TProtocolView(QWidget* aParent)
    : QAbstractScrollArea(aParent)
    , m_lines(std::make_shared<const TProtocolLines>())
{
    // Lines are wrapped to the viewport width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // The bar's value is a line index, so one step moves by one protocol line, whatever its height
    // in pixels.
    verticalScrollBar()->setSingleStep(1);
}

TProtocolView::~TProtocolView() = default;

void TProtocolView::SetLines(const QStringList& aLines)
{
    SetLines(std::make_shared<const TProtocolLines>(aLines));
}

qsizetype TProtocolView::LineCount() const
{
    return m_lines->Count();
}

// A null pointer is taken as an empty protocol. The selection and the cached documents refer to
// lines by index, so both are reset here; otherwise they would point into the new text with the
// old positions.
void TProtocolView::SetLines(std::shared_ptr<const TProtocolLines> aLines)
{
    m_lines = aLines ? std::move(aLines) : std::make_shared<const TProtocolLines>();
    m_anchor = m_cursor = {};
    dropDocuments();
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
}

qsizetype TProtocolView::FirstShownLine() const
{
    return verticalScrollBar()->value();
}

// Out-of-range values are clamped, so a caller may pass LineCount() to reach the end. The line
// lands at the top of the view only up to the bar's maximum; later lines appear lower down.
void TProtocolView::ScrollToLine(qsizetype aLine)
{
    verticalScrollBar()->setValue(static_cast<int>(std::clamp<qsizetype>(aLine, 0, verticalScrollBar()->maximum())));
}

// Builds the document on first request and returns the cached one afterwards. The reference lasts
// until layOutShown scrolls the line out or dropDocuments clears the cache, so it should not be
// held across either.
QTextDocument& TProtocolView::document(qsizetype aLine) const
{
    std::unique_ptr<QTextDocument>& slot = m_shown[aLine];
    if (!slot) {
        // The protocol loads nothing its text names (an <img> of a name is shown as text anyway).
        slot = std::make_unique<TDisplayTextDocument>();
        slot->setUndoRedoEnabled(false);
        slot->setDocumentMargin(0);
        slot->setDefaultFont(font());
        slot->setHtml(ProtocolHtml(*m_lines, aLine, 1));
        // Kept at 1 or more because Qt reads a text width of -1 as no wrapping: a viewport 7
        // pixels wide would give 7 - 8 = -1.
        slot->setTextWidth(std::max(1, viewport()->width() - 2 * kMargin));
    }
    return *slot;
}

void TProtocolView::layOutShown()
{
    const qsizetype first = FirstShownLine();
    const int height = viewport()->height();
    qsizetype last = first;
    qreal y = kMargin;
    for (qsizetype line = first; line < LineCount() && y < height; ++line) {
        y += document(line).size().height();
        last = line;
    }
    // What scrolled out of sight is dropped: the view keeps a screenful of documents.
    for (auto it = m_shown.begin(); it != m_shown.end();)
        it = it->first < first || it->first > last ? m_shown.erase(it) : std::next(it);
}

void TProtocolView::dropDocuments()
{
    m_shown.clear();
}

// Measures backwards from the last line with the same font, margin and width as document(), since
// different settings would give other heights and a wrong maximum. The measuring documents are
// temporary and never enter the cache.
void TProtocolView::updateScrollRange()
{
    // The last line may come up to the bottom, no further: the lines that fit at the end
    // are laid out once to know how many they are.
    const int height = std::max(1, viewport()->height() - kMargin);
    qsizetype fit = 0;
    qreal used = 0;
    for (qsizetype line = LineCount() - 1; line >= 0; --line) {
        TDisplayTextDocument measure;
        measure.setDocumentMargin(0);
        measure.setDefaultFont(font());
        measure.setHtml(ProtocolHtml(*m_lines, line, 1));
        measure.setTextWidth(std::max(1, viewport()->width() - 2 * kMargin));
        used += measure.size().height();
        if (used > height)
            break;
        ++fit;
    }
    // With 100 lines of 20 pixels and 400 pixels of room, 20 lines fit and the maximum is 80. If
    // even the last line is too tall, fit counts as 1 and the maximum is 99, so that line can
    // still be brought to the top.
    const qsizetype maximum = std::max<qsizetype>(0, LineCount() - std::max<qsizetype>(fit, 1));
    verticalScrollBar()->setRange(0, static_cast<int>(maximum));
    verticalScrollBar()->setPageStep(static_cast<int>(std::max<qsizetype>(fit, 1)));
}

// Lays the lines out itself, so the answer does not depend on a paint having happened since the
// last scroll.
QStringList TProtocolView::ShownText() const
{
    const_cast<TProtocolView*>(this)->layOutShown();
    QStringList shown;
    qreal y = kMargin;
    for (qsizetype line = FirstShownLine(); line < LineCount() && y < viewport()->height(); ++line) {
        QTextDocument& doc = document(line);
        shown << doc.toPlainText();
        y += doc.size().height();
    }
    return shown;
}

QString TProtocolView::PlainText(qsizetype aFirst, qsizetype aLast) const
{
    aFirst = std::max<qsizetype>(aFirst, 0);
    aLast = std::min(aLast, LineCount() - 1);
    QString text;
    // A document of a few thousand lines at a time, read without being laid out.
    for (qsizetype start = aFirst; start <= aLast; start += kCopyChunk) {
        TDisplayTextDocument chunk;
        chunk.setUndoRedoEnabled(false);
        chunk.setHtml(ProtocolHtml(*m_lines, start, std::min(kCopyChunk, aLast - start + 1)));
        // A chunk's text has no line break at its end, so the break between two chunks is added
        // here.
        if (start > aFirst)
            text += QLatin1Char('\n');
        text += chunk.toPlainText();
    }
    return text;
}

// Looks in the cache without filling it; null means the line has no document at the moment.
QTextDocument* TProtocolView::ShownLineDocument(qsizetype aLine) const
{
    const auto it = m_shown.find(aLine);
    return it == m_shown.end() ? nullptr : it->second.get();
}

void TProtocolView::SelectAll()
{
    if (m_lines->IsEmpty())
        return;
    m_anchor = {0, 0};
    // The end position is the length of the last line's plain text, obtained without laying out
    // the lines in between.
    m_cursor = {LineCount() - 1, static_cast<int>(PlainText(LineCount() - 1, LineCount() - 1).size())};
    viewport()->update();
}

QString TProtocolView::SelectedText() const
{
    const TPlace from = std::min(m_anchor, m_cursor);
    const TPlace to = std::max(m_anchor, m_cursor);
    if (from == to)
        return {};
    const auto lineText = [this](qsizetype aLine) {
        if (const QTextDocument* doc = ShownLineDocument(aLine))
            return doc->toPlainText();
        return PlainText(aLine, aLine);
    };
    if (from.line == to.line)
        return lineText(from.line).mid(from.position, to.position - from.position);
    QString text = lineText(from.line).mid(from.position);
    // Skipped for neighbouring lines, where an empty middle part would still add a stray line
    // break.
    if (to.line - from.line > 1)
        text += QLatin1Char('\n') + PlainText(from.line + 1, to.line - 1);
    text += QLatin1Char('\n') + lineText(to.line).left(to.position);
    return text;
}

void TProtocolView::Copy() const
{
    if (HasSelection())
        QGuiApplication::clipboard()->setText(SelectedText());
}

// Turns a viewport point into a line and a position in its document. A point above the text gives
// the start of the first shown line, which is what an upward drag past the edge relies on.
TProtocolView::TPlace TProtocolView::placeAt(const QPoint& aPoint) const
{
    const qsizetype first = FirstShownLine();
    if (m_lines->IsEmpty())
        return {};
    qreal y = kMargin;
    if (aPoint.y() < y)
        return {first, 0};
    qsizetype line = first;
    for (; line < LineCount(); ++line) {
        QTextDocument& doc = document(line);
        const qreal bottom = y + doc.size().height();
        // The last two conditions catch points below the text or the view. In a 100-pixel view
        // with line bottoms at 44, 84 and 124, a point at 150 takes the third line, because 124
        // already passes the edge.
        if (aPoint.y() < bottom || line + 1 == LineCount() || bottom >= viewport()->height()) {
            const int position
                = doc.documentLayout()->hitTest(QPointF(aPoint.x() - kMargin, aPoint.y() - y), Qt::FuzzyHit);
            return {line, std::max(position, 0)};
        }
        y = bottom;
    }
    return {LineCount() - 1, 0};
}

void TProtocolView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (m_lines->IsEmpty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, kПротоколПуст);
        return;
    }
    layOutShown();
    const TPlace from = std::min(m_anchor, m_cursor);
    const TPlace to = std::max(m_anchor, m_cursor);
    qreal y = kMargin;
    for (qsizetype line = FirstShownLine(); line < LineCount() && y < viewport()->height(); ++line) {
        QTextDocument& doc = document(line);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.clip = QRectF(0, 0, viewport()->width(), doc.size().height());
        if (from != to && line >= from.line && line <= to.line) {
            QTextCursor cursor(&doc);
            // characterCount includes the closing paragraph separator, so "abc" counts 4 and its
            // last cursor position is 3. Stored positions are limited to this end.
            const int end = doc.characterCount() - 1;
            // The first selected line starts at its own position and the last stops at its own;
            // lines between them are highlighted from 0 to the end.
            cursor.setPosition(line == from.line ? std::min(from.position, end) : 0);
            cursor.setPosition(line == to.line ? std::min(to.position, end) : end, QTextCursor::KeepAnchor);
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = cursor;
            selection.format.setBackground(palette().brush(QPalette::Highlight));
            selection.format.setForeground(palette().brush(QPalette::HighlightedText));
            context.selections.append(selection);
        }
        painter.save();
        // Each document draws from its own origin, so the painter is moved to the line's place and
        // restored before the next one.
        painter.translate(kMargin, y);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        y += doc.size().height();
    }
}

// A new width rewraps the lines and a new height changes how many fit, so both the documents and
// the range are redone.
void TProtocolView::resizeEvent(QResizeEvent* aEvent)
{
    QAbstractScrollArea::resizeEvent(aEvent);
    dropDocuments();
    updateScrollRange();
}

// The offsets are in lines, not pixels, so the existing picture cannot simply be shifted; the view
// is repainted from the new first line.
void TProtocolView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TProtocolView::changeEvent(QEvent* aEvent)
{
    QAbstractScrollArea::changeEvent(aEvent);
    // Cached documents hold the font they were built with and would keep the old one.
    if (aEvent->type() == QEvent::FontChange || aEvent->type() == QEvent::StyleChange) {
        dropDocuments();
        updateScrollRange();
    }
}

void TProtocolView::keyPressEvent(QKeyEvent* aEvent)
{
    if (aEvent == QKeySequence::Copy) {
        Copy();
    } else if (aEvent == QKeySequence::SelectAll) {
        SelectAll();
    } else if (aEvent == QKeySequence::MoveToStartOfDocument || aEvent->key() == Qt::Key_Home) {
        ScrollToLine(0);
    } else if (aEvent == QKeySequence::MoveToEndOfDocument || aEvent->key() == Qt::Key_End) {
        ScrollToLine(LineCount());
    } else {
        // Arrow and page keys are left to the base class, which moves the bar by its single and
        // page steps. The return leaves the event's accepted state as the base class set it.
        QAbstractScrollArea::keyPressEvent(aEvent);
        return;
    }
    aEvent->accept();
}

void TProtocolView::mousePressEvent(QMouseEvent* aEvent)
{
    if (aEvent->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(aEvent);
        return;
    }
    m_cursor = placeAt(aEvent->position().toPoint());
    // With Shift held the old anchor stays, so the click extends the selection instead of starting
    // a new one.
    if (!(aEvent->modifiers() & Qt::ShiftModifier))
        m_anchor = m_cursor;
    m_selecting = true;
    viewport()->update();
}

void TProtocolView::mouseMoveEvent(QMouseEvent* aEvent)
{
    if (!m_selecting || !(aEvent->buttons() & Qt::LeftButton))
        return;
    const QPoint point = aEvent->position().toPoint();
    // Dragging past the top or the bottom scrolls on, a line at a time.
    if (point.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Taken after the scroll step, so the place is worked out against the new first line.
    m_cursor = placeAt(point);
    viewport()->update();
}

void TProtocolView::mouseDoubleClickEvent(QMouseEvent* aEvent)
{
    if (aEvent->button() != Qt::LeftButton)
        return;
    const TPlace place = placeAt(aEvent->position().toPoint());
    QTextCursor cursor(&document(place.line));
    cursor.setPosition(place.position);
    cursor.select(QTextCursor::WordUnderCursor);
    m_anchor = {place.line, cursor.selectionStart()};
    m_cursor = {place.line, cursor.selectionEnd()};
    // Ends the drag begun by the first press, so moving the mouse with the button still down does
    // not replace the selected word.
    m_selecting = false;
    viewport()->update();
}

void TProtocolView::contextMenuEvent(QContextMenuEvent* aEvent)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Копировать"), this, &TProtocolView::Copy);
    // Shows the key in the menu; in the view itself keyPressEvent handles it.
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    menu.addSeparator();
    QAction* all = menu.addAction(QStringLiteral("Выделить всё"), this, &TProtocolView::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!m_lines->IsEmpty());
    menu.exec(aEvent->globalPos());
}

TfrmProtocol::TfrmProtocol(const QStringList& aLines, QWidget* aParent)
    : TfrmProtocol(std::make_shared<const TProtocolLines>(aLines), aParent)
{
}

// The window must be created with new, because closing it deletes it, and pointers to it are
// invalid after that.
TfrmProtocol::TfrmProtocol(std::shared_ptr<const TProtocolLines> aLines, QWidget* aParent)
    : QMainWindow(aParent)
{
    // A window per opening, each with its own copy of a possibly long protocol: closing
    // frees it rather than keeping it hidden until the program ends.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmProtocol"));
    setWindowTitle(QStringLiteral("Протокол расчета"));

    advmProtocol = new TProtocolView;
    advmProtocol->setObjectName(QStringLiteral("advmProtocol"));
    advmProtocol->SetLines(std::move(aLines));
    setCentralWidget(advmProtocol);

    acClose = new QAction(QStringLiteral("Закрыть"), this);
    acClose->setObjectName(QStringLiteral("acClose"));
    acClose->setToolTip(QStringLiteral("Закрыть форму"));
    acClose->setStatusTip(QStringLiteral("Закрыть форму"));
    connect(acClose, &QAction::triggered, this, &QWidget::close);
    QToolBar* toolBar = addToolBar(QStringLiteral("Панель инструментов"));
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(acClose);
    resize(900, 640);
}

// Returns null and opens nothing when there are no lines. The window has no parent to delete it,
// so it lives until it is closed.
TfrmProtocol* TfrmProtocol::ShowZorvanProtocol(const std::shared_ptr<IZorvanGetProtocol>& aProtocol)
{
    std::shared_ptr<const TProtocolLines> lines = ProtocolLinesForWindow(aProtocol);
    if (lines->IsEmpty())
        return nullptr;
    auto* window = new TfrmProtocol(std::move(lines));
    window->showMaximized();
    return window;
}
