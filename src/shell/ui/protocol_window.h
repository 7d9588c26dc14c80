#pragma once
// The protocol window: the lines of a calculation protocol as rich text, read only.
// Each opening shows the lines as they were at that moment (taken from the sink without
// making them texts); several may be open at once.
//
// A protocol has about forty lines per room, hundreds of thousands for a large
// building: the window never lays the whole of it out as one document. Its view keeps
// the lines as the sink holds them, packed, reads the lines on screen and lays out
// only those as rich text; what scrolls out of sight is dropped. Selecting and copying still take any part of the
// protocol, all of it included.

#include <QAbstractScrollArea>
#include <QMainWindow>
#include <QStringList>

#include <map>
#include <memory>

class IZorvanGetProtocol;
class TProtocolLines;
class QAction;
class QTextDocument;

// The lines of a protocol, scrolled by line: the scroll bar's value is the first line
// shown. A line wider than the view wraps. A place in the protocol is a line and a
// character of that line's shown text.
class TProtocolView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TProtocolView(QWidget* aParent = nullptr);
    ~TProtocolView() override;

    void SetLines(const QStringList& aLines);
    // Shows these lines, read one by one as they come on screen.
    void SetLines(std::shared_ptr<const TProtocolLines> aLines);
    qsizetype LineCount() const;
    // The first line shown and the lines laid out now (for tests: only what is seen).
    qsizetype FirstShownLine() const;
    qsizetype LaidOutLines() const { return static_cast<qsizetype>(m_shown.size()); }
    // Scrolls so that aLine is the first line shown (or as near as the end allows).
    void ScrollToLine(qsizetype aLine);
    // The lines on screen from the top, as shown.
    QStringList ShownText() const;
    // The shown text of lines aFirst .. aLast, one line each, joined by new lines.
    QString PlainText(qsizetype aFirst, qsizetype aLast) const;
    QString PlainText() const { return PlainText(0, LineCount() - 1); }

    // Selection; the selected text as it is copied.
    void SelectAll();
    bool HasSelection() const { return m_anchor != m_cursor; }
    QString SelectedText() const;
    // Puts the selected text on the clipboard.
    void Copy() const;

    // The document of a line on screen; nullptr for a line not laid out.
    QTextDocument* ShownLineDocument(qsizetype aLine) const;

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;
    void keyPressEvent(QKeyEvent* aEvent) override;
    void mousePressEvent(QMouseEvent* aEvent) override;
    void mouseMoveEvent(QMouseEvent* aEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
    void contextMenuEvent(QContextMenuEvent* aEvent) override;
    void scrollContentsBy(int aDx, int aDy) override;
    void changeEvent(QEvent* aEvent) override;

private:
    struct TPlace {
        qsizetype line = 0;
        int position = 0;
        auto operator<=>(const TPlace&) const = default;
    };

    // The laid-out document of a line at the view's width, made when first needed.
    QTextDocument& document(qsizetype aLine) const;
    // Lays out the lines from the first shown down to the bottom of the view and drops
    // every other line's document.
    void layOutShown();
    void updateScrollRange();
    // The place under a point of the viewport.
    TPlace placeAt(const QPoint& aPoint) const;
    void dropDocuments();

    // Never nullptr.
    std::shared_ptr<const TProtocolLines> m_lines;
    mutable std::map<qsizetype, std::unique_ptr<QTextDocument>> m_shown;
    TPlace m_anchor;
    TPlace m_cursor;
    bool m_selecting = false;
};

class TfrmProtocol : public QMainWindow {
    Q_OBJECT
public:
    // Frees itself when closed.
    explicit TfrmProtocol(const QStringList& aLines, QWidget* aParent = nullptr);
    explicit TfrmProtocol(std::shared_ptr<const TProtocolLines> aLines, QWidget* aParent = nullptr);

    // Opens a new window over a copy of the protocol's lines, maximised and without
    // waiting; nothing for no protocol or an empty one.
    static TfrmProtocol* ShowZorvanProtocol(const std::shared_ptr<IZorvanGetProtocol>& aProtocol);

    TProtocolView* advmProtocol = nullptr;
    QAction* acClose = nullptr;
};
