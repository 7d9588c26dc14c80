#pragma once
// The preview's editors of a report's objects, both modal: the picture editor (a copy
// of the picture; "Загрузить...", "Очистить", "OK", "Отмена") and the rich-text editor
// (bold, italic, underline, font size, alignment, lists; Ctrl+B/I/U, Ctrl+Z/Y). Their
// logic is widget-free (platform/report/report_editor_logic.h).

#include <QDialog>
#include <QTextEdit>

#include "platform/report/report_editor_logic.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace zorvan {

class ReportPictureEditor : public QDialog {
    Q_OBJECT
public:
    // `dialogs` must outlive the window; the file dialog starts in `folder`.
    ReportPictureEditor(const QImage& picture, IFileDialogs& dialogs, const QString& folder, QWidget* parent = nullptr);

    ReportPictureEditorLogic& Logic() { return m_logic; }
    QPushButton* LoadButton() const { return m_load; }
    QPushButton* ClearButton() const { return m_clear; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void Show();

    ReportPictureEditorLogic m_logic;
    QLabel* m_view = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The editing field of the rich-text editor: a paste or a drop goes through the logic,
// which keeps text only and loads nothing.
class ReportRichTextField : public QTextEdit {
    Q_OBJECT
public:
    ReportRichTextField(ReportRichTextEditorLogic& logic, QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void formatKey(int key);

private:
    ReportRichTextEditorLogic& m_logic;
};

class ReportRichTextEditor : public QDialog {
    Q_OBJECT
public:
    // `html`: the text to edit as a whole HTML document (ReportRichTextOf).
    ReportRichTextEditor(const QString& html, const QFont& font, QWidget* parent = nullptr);

    ReportRichTextEditorLogic& Logic() { return m_logic; }
    ReportRichTextField* Field() const { return m_field; }
    // The buttons by their tool tips ("Полужирный", "Нумерованный список"...).
    QToolButton* Button(const QString& toolTip) const;
    QSpinBox* SizeBox() const { return m_size; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    // Applies a format change to the field's selection and keeps the buttons true to it.
    void Apply(const std::function<void(QTextCursor&)>& change);
    void ShowFormat();

    ReportRichTextEditorLogic m_logic;
    ReportRichTextField* m_field = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_underline = nullptr;
    QSpinBox* m_size = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_showing = false;
};

} // namespace zorvan
