#pragma once
// The file dialogs of the program, shown with Qt's file dialog.

#include "platform/file_dialogs.h"

class QWidget;

class WidgetFileDialogs : public zorvan::IFileDialogs {
public:
    explicit WidgetFileDialogs(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    void setParent(QWidget* parent) { m_parent = parent; }

    QString OpenFileName(const zorvan::FileDialogRequest& request) override;
    // Asks before replacing an existing file.
    QString SaveFileName(const zorvan::FileDialogRequest& request) override;

private:
    QWidget* m_parent;
};

// The suffix Qt's dialog adds to a typed name: "*.zorvan" and ".zorvan" become "zorvan".
QString PlainSuffix(const QString& aDefaultSuffix);
