#pragma once
// The print preview of a rendered report: pages as they will print, the printer
// dialog, export to PDF or ODT from the preview's toolbar, and a double click on a text,
// a picture or a region of rich text to change it before printing (the report's data
// stay as they are). Its toolbar also finds a text (Ctrl+F, F3, Shift+F3), shows the
// report's outline in a side pane, and saves and opens the report as prepared; a window
// closed with edits that were neither saved nor exported asks first.

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>
#include <optional>

#include "platform/report/report_preview_logic.h"

class QAction;
class QCheckBox;
class QGraphicsItem;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QProgressDialog;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorvan {

class ReportPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // Takes the report; `dialogs` asks for export file names and must outlive the window.
    ReportPreviewDialog(std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs, QWidget* parent = nullptr);
    // Keeps `dialogs`; without them, asks for export file names with the widget dialogs.
    ReportPreviewDialog(
        std::unique_ptr<ReportDocument> document, std::unique_ptr<IFileDialogs> dialogs, QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    ReportPreviewLogic& Logic() { return m_logic; }

    // Lays the report out on the preview's pages before the window shows, with a
    // progress window over `progressParent` for a long report. False when the user
    // pressed "Отмена" there: the preview is not to be shown.
    bool LayOutPages(QWidget* progressParent);

    // Gives the preview most of the screen its parent is on (a window manager may not
    // honour "maximised") and shows the pages fitted to its width.
    void PlaceOver(QWidget* parent);

    // The double click on the pages, at `viewportPoint` (a point of the page view's
    // viewport): a picture the template marks opens the picture editor, a region of rich
    // text the rich-text editor, another text the box "Редактирование"; on OK the answer
    // replaces it and the pages are painted again. True when the report changed.
    bool EditAt(const QPoint& viewportPoint);
    // The view the pages are shown in (its viewport takes the double click).
    QGraphicsView* PageView() const;

    // The preview's print command accepts the dialog once the pages went to the printer:
    // the window stays open instead, with any text edited in place, and only its close
    // button, Esc or the window's owner end it.
    void accept() override;
    // The close button and Esc: a report with unsaved edits asks first (ConfirmLeave).
    void reject() override;

    // ---- Find ----
    // Shows the find bar with its text chosen (Ctrl+F, the toolbar's "Найти").
    void ShowFindBar();
    // The next (F3, "Далее") or previous (Shift+F3, "Назад") place of the bar's text:
    // highlighted on its page and scrolled into sight; "Не найдено" in the bar when
    // there is none. True when found.
    bool FindNext(bool forward = true);
    QWidget* FindBar() const { return m_findBar; }
    QLineEdit* FindText() const { return m_findText; }
    QCheckBox* FindCaseSensitive() const { return m_findCase; }
    // What the bar says of the last search ("Не найдено", ...).
    QLabel* FindStatus() const { return m_findStatus; }

    // ---- Outline ----
    // The side pane with the report's outline entries (hidden until its button is
    // pressed; the button is off for a report without entries). A click on an entry
    // shows its page.
    QTreeWidget* OutlinePane() const { return m_outline; }
    QAction* OutlineAction() const { return m_outlineAction; }

    // ---- The prepared report ----
    // "Сохранить отчёт…": the report with its edits and page setup into a file.
    bool SaveReport();
    // "Открыть отчёт…": a prepared report in place of the shown one (asking first about
    // unsaved edits). True when one was opened.
    bool OpenReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Prepare();
    void PaintPages(QPrinter* printer);
    // Puts the report's text on each page of the preview that has none yet.
    void AttachPages();
    // The view's pages (its top-level items), in page order.
    QList<QGraphicsItem*> Papers() const;
    std::optional<QString> AskText(const QString& present);
    void AddCommands();
    // The page setup the report is printed with (the preview's printer).
    QSizeF AreaInch() const;
    // Puts the highlight of the place found last on its pages (after the pages were
    // made again, too); `scroll` brings it into sight.
    void ShowFound(bool scroll);
    // The outline pane filled again from the report's entries.
    void FillOutline();
    void GoToEntry(QTreeWidgetItem* item);
    ReportPreviewLogic::ExportProgress ExportProgressWindow();

    ReportPreviewLogic m_logic;
    QWidget* m_findBar = nullptr;
    QLineEdit* m_findText = nullptr;
    QCheckBox* m_findCase = nullptr;
    QLabel* m_findStatus = nullptr;
    QTreeWidget* m_outline = nullptr;
    QAction* m_outlineAction = nullptr;
};

// Opens a prepared-report file (report_file.h) in a preview of its own, as
// OpenReportPreview does; the user is told why when the file is refused (nullptr then).
ReportPreviewDialog* OpenPreparedReportPreview(const QString& path, QWidget* parent = nullptr);

// Shows the report modally in the preview (the caller's window stays blocked until the
// preview is closed), after laying it out with a progress window (LayOutPages; nothing
// is shown when the user stops it there). PDF and ODT exports are offered where
// ReportExportPath says.
void ShowReportPreview(std::unique_ptr<ReportDocument> document, IFileDialogs& dialogs, QWidget* parent = nullptr);

// Shows the report in a preview of its own and returns at once: the caller's window stays
// usable while the preview is open. The preview owns the report and the file dialogs
// (widget dialogs when `dialogs` is empty), so it needs nothing of the caller once this
// returns; it is destroyed when it is closed, or with `parent`. Like ShowReportPreview
// it lays the report out first; nullptr when the user stopped that.
ReportPreviewDialog* OpenReportPreview(std::unique_ptr<ReportDocument> document, QWidget* parent = nullptr,
    std::unique_ptr<IFileDialogs> dialogs = nullptr);

// A progress window for a long report: the returned callback shows the rows rendered so
// far (after half a second) and says stop when the user presses "Отмена". The window
// lives as long as this object.
class ReportProgressWindow {
public:
    explicit ReportProgressWindow(QWidget* parent = nullptr);
    ~ReportProgressWindow();
    ReportProgress Callback();
    // The same window for laying out the pages: a bar in percent.
    ReportLayoutProgress LayoutCallback();
    // The same for writing the pages to a PDF file.
    ReportLayoutProgress ExportCallback();

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace zorvan
