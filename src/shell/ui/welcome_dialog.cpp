/*
 * Shows the start menu: new project, open, the recent files and exit, as one column of buttons.
 * Each click asks m_logic, and the dialog ends when the answer is true, accepted for the project
 * choices and rejected for exit; otherwise it stays open. A key filter installed on the buttons
 * lets the arrows walk them as one ring. The window's geometry is restored at the end of
 * construction and saved in done.
 */
#include "shell/ui/welcome_dialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/window_geometry.h"

namespace {

// Shared by the constructor and done, so that what is saved is what is restored.
const QString kGeometryName = QStringLiteral("HlpDlg");

QLabel* CategoryHeader(const QString& aCaption)
{
    auto* header = new QLabel(aCaption);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    // A label does not fill its background by default, and the Mid role would then not show.
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Mid);
    header->setForegroundRole(QPalette::BrightText);
    header->setContentsMargins(6, 3, 6, 3);
    return header;
}

} // namespace

// A null aHistory is replaced by the list from MakeHistoryFilesList.
THlpDlg::THlpDlg(IStartActions& aActions, zorvan::IFileDialogs& aDialogs, std::shared_ptr<IHistoryFilesList> aHistory,
    QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_logic(aHistory ? std::move(aHistory) : MakeHistoryFilesList(), aActions, aDialogs)
{
    setWindowTitle(QStringLiteral("Zorvan - Добро пожаловать !"));
    setSizeGripEnabled(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the content follow the width of the view, so the buttons stretch with the dialog.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    auto* categories = new QWidget;
    auto* layout = new QVBoxLayout(categories);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    layout->addWidget(CategoryHeader(QStringLiteral("Новый, открыть...")));
    btnNew = AddButton(layout, QStringLiteral("Новый проект"), QString(), style()->standardIcon(QStyle::SP_FileIcon));
    btnNew->setObjectName(QStringLiteral("btnNew"));
    connect(btnNew, &QAbstractButton::clicked, this, [this] { Choose(m_logic.NewProject()); });
    btnOpen = AddButton(
        layout, QStringLiteral("Открыть существующий"), QString(), style()->standardIcon(QStyle::SP_DialogOpenButton));
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    connect(btnOpen, &QAbstractButton::clicked, this, [this] { Choose(m_logic.OpenExisting()); });

    layout->addWidget(CategoryHeader(QStringLiteral("Последние открытые:")));
    const QIcon recentIcon = style()->standardIcon(QStyle::SP_FileLinkIcon);
    for (const QString& file : m_logic.RecentFiles()) {
        QAbstractButton* button = AddButton(layout, THlpDlgLogic::RecentCaption(file), file, recentIcon);
        // Numbered by the count before the append, so the first one is btnRecent0.
        button->setObjectName(QStringLiteral("btnRecent%1").arg(RecentButtons.size()));
        // The file name is captured by value, because the loop's reference is gone by the time of
        // a click.
        connect(button, &QAbstractButton::clicked, this, [this, file] { Choose(m_logic.OpenRecent(file)); });
        RecentButtons.append(button);
    }

    // Keeps the buttons together at the top when the list is short.
    layout->addStretch();
    // Set once the layout is filled; the scroll area takes ownership of the widget.
    scroll->setWidget(categories);

    // The way out stays below the list, in sight however many files the list holds.
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(4, 0, 4, 4);
    bottom->setSpacing(2);
    outer->addLayout(bottom);
    bottom->addWidget(CategoryHeader(QStringLiteral("Завершить работу")));
    btnExit = AddButton(bottom, QStringLiteral("Выход"), QStringLiteral("Выход, завершить работу с программой"),
        style()->standardIcon(QStyle::SP_DialogCloseButton));
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnExit, &QAbstractButton::clicked, this, [this] {
        if (m_logic.Exit())
            reject();
    });

    // The first choice has the keys from the start.
    btnNew->setFocus();
    // Default size and centred position come first, so that restoring a saved geometry afterwards
    // can replace them.
    resize(404, 282);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    RestoreWindowGeometry(this, kGeometryName);
}

QAbstractButton* THlpDlg::AddButton(
    QVBoxLayout* aLayout, const QString& aCaption, const QString& aHint, const QIcon& aIcon)
{
    auto* button = new QToolButton;
    // The choices are walked with the arrows and taken with Enter, like a menu.
    button->installEventFilter(this);
    button->setText(aCaption);
    button->setToolTip(aHint);
    button->setIcon(aIcon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // A tool button is otherwise only as wide as its content; this makes each a full-width row.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(24);
    aLayout->addWidget(button);
    return button;
}

bool THlpDlg::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(aWatched, aEvent);
    // Listed in the order on screen, which is the order of the arrows. A button added to the
    // dialog must be added here too, or its keys go to the base class.
    QList<QAbstractButton*> choices {btnNew, btnOpen};
    choices << RecentButtons << btnExit;
    const int current = static_cast<int>(choices.indexOf(qobject_cast<QAbstractButton*>(aWatched)));
    if (current < 0)
        return QDialog::eventFilter(aWatched, aEvent);
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        const int count = static_cast<int>(choices.size());
        // Adding count keeps the sum from going negative: with 4 choices, Up from 0 gives (0 - 1 +
        // 4) % 4 = 3, and Down from 3 gives (3 + 1 + 4) % 4 = 0.
        choices[(current + (key == Qt::Key_Down ? 1 : -1) + count) % count]->setFocus(Qt::TabFocusReason);
        // Taking the event keeps the button's own arrow handling from moving the focus a second
        // time.
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Goes the same way as a mouse click and may end the dialog during the call, so nothing is
        // done with the button afterwards.
        choices[current]->click();
        return true;
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

// With false, such as when the logic did not carry out the choice, the dialog stays open for
// another one.
void THlpDlg::Choose(bool aClose)
{
    if (aClose)
        accept();
}

void THlpDlg::done(int r)
{
    // accept and reject both pass through done, so the geometry is saved for either result, and
    // before the base class hides the window.
    SaveWindowGeometry(this, kGeometryName);
    QDialog::done(r);
}
