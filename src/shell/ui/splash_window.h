#pragma once
// The window shown while the program starts: the product's mark and caption, the
// registered company and a line that follows the start-up steps.

#include <QWidget>

class QLabel;

class TZactavka : public QWidget {
    Q_OBJECT
public:
    explicit TZactavka(QWidget* parent = nullptr);

    // Shows the step the start-up has reached and paints it at once, since the event
    // loop does not run until the main window stands.
    void ShowProgress(const QString& aText);

    QLabel* lblCaption = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblProgress = nullptr;
    QLabel* lblFooter = nullptr;

private:
    void FormCreate();
};
