/*
 * Puts the program's questions and hints on screen as Qt widgets and hands the user's choice back
 * in the program's own answer types. The two question methods build a dialog on the stack, block
 * in exec() and then turn the button taken into an answer; the tooltip method returns at once and
 * reports nothing. All of them use m_parent as the parent window, and nothing is kept between
 * calls.
 */
#include "shell/ui/widget_user_interaction.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace zorvan;

TaskDialogAnswer WidgetUserInteraction::TaskDialog(const TaskDialogRequest& request)
{
    QDialog dialog(m_parent);
    dialog.setWindowTitle(request.title);
    auto* layout = new QVBoxLayout(&dialog);
    if (!request.instruction.isEmpty()) {
        auto* instruction = new QLabel(QStringLiteral("<b>%1</b>").arg(request.instruction.toHtmlEscaped()));
        layout->addWidget(instruction);
    }
    if (!request.content.isEmpty())
        layout->addWidget(new QLabel(request.content));

    // Declared after the dialog, so it is destroyed first and leaves its parent's list of
    // children; the dialog then does not delete it a second time. The id of a radio button is its
    // index in the request, and checkedId() gives -1 when there are none.
    QButtonGroup radios(&dialog);
    for (int i = 0; i < request.radioButtons.size(); ++i) {
        auto* radio = new QRadioButton(request.radioButtons[i]);
        radio->setChecked(i == 0);
        radios.addButton(radio, i);
        layout->addWidget(radio);
    }

    auto* box = new QDialogButtonBox;
    // Stands until a button changes it, so Esc or the window's close box is reported as cancel.
    int pressed = kTaskDialogCancel;
    if (request.buttons.isEmpty()) {
        box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QObject::connect(box, &QDialogButtonBox::accepted, &dialog, [&] {
            pressed = kTaskDialogOk;
            dialog.accept();
        });
        QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    } else {
        for (int i = 0; i < request.buttons.size(); ++i) {
            QPushButton* button = box->addButton(request.buttons[i], QDialogButtonBox::ActionRole);
            // i is copied because the loop variable is gone when the click comes; pressed and
            // dialog may be references, since exec() runs inside their scope. The third button, i
            // = 2, gives 102.
            QObject::connect(button, &QPushButton::clicked, &dialog, [&, i] {
                pressed = 100 + i;
                dialog.accept();
            });
        }
    }
    layout->addWidget(box);
    if (!request.footer.isEmpty()) {
        auto* footer = new QLabel(request.footer);
        footer->setWordWrap(true);
        layout->addWidget(footer);
    }

    dialog.exec();
    return {pressed, radios.checkedId()};
}

MessageAnswer WidgetUserInteraction::MessageBox(const QString& caption, const QString& text, MessageKind kind,
                                                const std::vector<MessageAnswer>& buttons)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (kind) {
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Question: box.setIcon(QMessageBox::Question); break;
    }
    const auto standard = [](MessageAnswer answer) {
        switch (answer) {
        case MessageAnswer::Ok: return QMessageBox::Ok;
        case MessageAnswer::Cancel: return QMessageBox::Cancel;
        case MessageAnswer::Yes: return QMessageBox::Yes;
        case MessageAnswer::No: return QMessageBox::No;
        case MessageAnswer::Abort: return QMessageBox::Abort;
        }
        return QMessageBox::Ok;
    };
    // clickedButton() gives a pointer, so each button is remembered with the answer it stands for.
    std::vector<std::pair<QAbstractButton*, MessageAnswer>> mapping;
    for (MessageAnswer answer : buttons)
        mapping.emplace_back(box.addButton(standard(answer)), answer);
    // Without answers asked for, one Ok is added; front() below needs at least one entry.
    if (mapping.empty())
        mapping.emplace_back(box.addButton(QMessageBox::Ok), MessageAnswer::Ok);
    box.setDefaultButton(static_cast<QPushButton*>(mapping.front().first));
    box.exec();
    for (const auto& [button, answer] : mapping)
        if (box.clickedButton() == button)
            return answer;
    return MessageAnswer::Cancel;
}

void WidgetUserInteraction::BalloonHint(const QString& title, const QString& text)
{
    QToolTip::showText(QCursor::pos(), QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), text.toHtmlEscaped()),
                       m_parent);
}
