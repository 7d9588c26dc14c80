/*
 * Shows the program's questions, messages and hints as modal Qt dialogs and tool tips. Each of
 * them takes its parent from DialogParent at the moment it is shown, so a question asked from
 * inside another dialog appears over that one. TaskDialog builds its window by hand from the parts
 * the request fills in, while MessageBox maps the program's answers to Qt's standard buttons and
 * back. Both block in exec and return the answer afterwards.
 */
#include "platform/ui/widget_user_interaction.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCommandLinkButton>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

using namespace zorvan;

namespace {

// A task dialog that may refuse to be dismissed: without a cancel way, Escape and the
// window manager's close request are ignored, so only one of its buttons answers.
class TaskDialogWindow : public QDialog {
public:
    TaskDialogWindow(QWidget* parent, bool cancellable)
        : QDialog(parent)
        , m_cancellable(cancellable)
    {
        // CustomizeWindowHint drops the default title bar controls and only the title is asked
        // back, so no close button is offered that reject would then ignore.
        if (!m_cancellable)
            setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    // Button answers go through done and not through here, so this check never holds them back.
    void reject() override
    {
        if (m_cancellable)
            QDialog::reject();
    }

private:
    bool m_cancellable;
};

QStyle::StandardPixmap StandardIcon(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QStyle::SP_MessageBoxInformation;
    case MessageKind::Warning: return QStyle::SP_MessageBoxWarning;
    case MessageKind::Error: return QStyle::SP_MessageBoxCritical;
    case MessageKind::Question: return QStyle::SP_MessageBoxQuestion;
    }
    // Reached only by a value outside the enumerators above.
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

QWidget* WidgetUserInteraction::DialogParent() const
{
    // The cast gives null for no owner as well as for an owner that is not a widget, and the
    // search then goes on. An owner deep inside a form is replaced by its top-level window.
    if (auto* owner = qobject_cast<QWidget*>(DialogOwner()))
        return owner->window();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_parent;
}

TaskDialogAnswer WidgetUserInteraction::TaskDialog(const TaskDialogRequest& request)
{
    TaskDialogWindow dialog(DialogParent(), request.cancellable);
    dialog.setWindowTitle(request.title);
    auto* layout = new QVBoxLayout(&dialog);

    // The icon of the kind stands beside the instruction and the content.
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel;
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(
        dialog.style()->standardIcon(StandardIcon(request.icon), nullptr, &dialog).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    head->addWidget(icon);
    auto* texts = new QVBoxLayout;
    if (!request.instruction.isEmpty()) {
        // The instruction is the one text shown as mark-up, for the bold type, so it is escaped
        // first: "a<b" shows as typed.
        auto* instruction = new QLabel(QStringLiteral("<b>%1</b>").arg(request.instruction.toHtmlEscaped()));
        instruction->setWordWrap(true);
        texts->addWidget(instruction);
    }
    if (!request.content.isEmpty()) {
        // Texts of the dialogs carry names and file names: plain, never mark-up.
        auto* content = new QLabel(request.content);
        content->setTextFormat(Qt::PlainText);
        texts->addWidget(content);
    }
    texts->addStretch();
    head->addLayout(texts, 1);
    layout->addLayout(head);

    // The ids are the positions in the request, and the first choice starts checked. With no radio
    // buttons the group stays empty and checkedId gives -1. The group is declared after the
    // dialog, so it is destroyed before it.
    QButtonGroup radios(&dialog);
    for (int i = 0; i < request.radioButtons.size(); ++i) {
        auto* radio = new QRadioButton(request.radioButtons[i]);
        radio->setChecked(i == 0);
        radios.addButton(radio, i);
        layout->addWidget(radio);
    }

    // Stays at cancel when the dialog closes without a button, as with Escape in a cancellable
    // one.
    int pressed = kTaskDialogCancel;
    // An answer from a button always closes the dialog, even one that cannot be
    // cancelled otherwise.
    const auto answer = [&](int result) {
        pressed = result;
        dialog.done(result == kTaskDialogCancel ? QDialog::Rejected : QDialog::Accepted);
    };
    // Command links need captions of their own; a request for links without any buttons gets the
    // plain Ok and Cancel box below.
    if (request.commandLinks && !request.buttons.isEmpty()) {
        for (int i = 0; i < request.buttons.size(); ++i) {
            auto* link = new QCommandLinkButton(request.buttons[i]);
            // The caller's own buttons answer 100 plus their position, so the second one gives
            // 101. The index is captured by value because the loop variable changes; answer can be
            // held by reference, as it lives until exec has returned.
            QObject::connect(link, &QCommandLinkButton::clicked, &dialog, [&answer, i] { answer(100 + i); });
            layout->addWidget(link);
        }
    } else {
        auto* box = new QDialogButtonBox;
        if (request.buttons.isEmpty()) {
            box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            QObject::connect(box, &QDialogButtonBox::accepted, &dialog, [&answer] { answer(kTaskDialogOk); });
            // Connected to answer and not to reject, so Cancel works even in a dialog that ignores
            // Escape.
            QObject::connect(box, &QDialogButtonBox::rejected, &dialog, [&answer] { answer(kTaskDialogCancel); });
        } else {
            for (int i = 0; i < request.buttons.size(); ++i) {
                // Buttons of the action role emit neither accepted nor rejected from the box,
                // hence the connection to each button's own click.
                QPushButton* button = box->addButton(request.buttons[i], QDialogButtonBox::ActionRole);
                QObject::connect(button, &QPushButton::clicked, &dialog, [&answer, i] { answer(100 + i); });
            }
        }
        layout->addWidget(box);
    }
    if (!request.expandedText.isEmpty()) {
        // The details stay folded until asked for, as the question itself comes first.
        auto* toggle = new QPushButton(QStringLiteral("Показать подробности"));
        toggle->setObjectName(QStringLiteral("btnDetails"));
        // Keeps Enter from pressing the toggle as an automatic default button in place of an
        // answer.
        toggle->setAutoDefault(false);
        toggle->setFlat(true);
        toggle->setCheckable(true);
        // Lines may end with a carriage return alone; a label breaks lines at "\n" only.
        QString detailsText = request.expandedText;
        // The pair is replaced first, or each "\r\n" would turn into two line breaks: "a\r\nb\rc"
        // becomes three lines with no blank one between.
        detailsText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        auto* details = new QLabel(detailsText);
        details->setObjectName(QStringLiteral("lblDetails"));
        details->setTextFormat(Qt::PlainText);
        details->setWordWrap(true);
        details->setVisible(false);
        QObject::connect(toggle, &QPushButton::toggled, &dialog, [toggle, details](bool shown) {
            details->setVisible(shown);
            toggle->setText(shown ? QStringLiteral("Скрыть подробности") : QStringLiteral("Показать подробности"));
        });
        layout->addWidget(toggle, 0, Qt::AlignLeft);
        layout->addWidget(details);
    }
    if (!request.footer.isEmpty()) {
        auto* footer = new QLabel(request.footer);
        footer->setTextFormat(Qt::PlainText);
        footer->setWordWrap(true);
        layout->addWidget(footer);
    }

    dialog.exec();
    // The radio choice is returned whatever closed the dialog, so a cancelled one still carries
    // the checked id.
    return {pressed, radios.checkedId()};
}

MessageAnswer WidgetUserInteraction::MessageBox(
    const QString& caption, const QString& text, MessageKind kind, const std::vector<MessageAnswer>& buttons)
{
    QMessageBox box(DialogParent());
    box.setWindowTitle(caption);
    // A message carries names, file names and error texts: plain, never mark-up.
    box.setTextFormat(Qt::PlainText);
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
    // Remembers which button object stands for which answer, so the click is matched by pointer
    // after exec. An empty list of buttons gets a single Ok.
    std::vector<std::pair<QAbstractButton*, MessageAnswer>> mapping;
    for (MessageAnswer answer : buttons)
        mapping.emplace_back(box.addButton(standard(answer)), answer);
    if (mapping.empty())
        mapping.emplace_back(box.addButton(QMessageBox::Ok), MessageAnswer::Ok);
    // The first answer in the caller's list becomes the default, so for Yes, No it is Yes that
    // Enter presses. The cast holds because addButton with a standard button returns a
    // QPushButton.
    box.setDefaultButton(static_cast<QPushButton*>(mapping.front().first));
    box.exec();
    for (const auto& [button, answer] : mapping)
        if (box.clickedButton() == button)
            return answer;
    // The answer when the box closed without a click on one of the mapped buttons.
    return MessageAnswer::Cancel;
}

void WidgetUserInteraction::BalloonHint(const QString& title, const QString& text)
{
    // The tip is mark-up, so both texts are escaped, and line breaks become tags only after that,
    // or the tags would be escaped too. Both values go into one arg call, so a "%2" inside the
    // title is not taken for a place marker.
    QToolTip::showText(QCursor::pos(),
        QStringLiteral("<b>%1</b><br>%2")
            .arg(title.toHtmlEscaped(), text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))),
        DialogParent());
}
