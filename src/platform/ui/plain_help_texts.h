#pragma once
// Tool tips and "What's this" texts are shown as plain text in every window.
//
// Qt lays out a help text that merely looks like mark-up as rich text, with the
// default resource loader: a room named "<img src=...>" would make a hover read that
// file, and deeply nested tables would freeze the window. Grids, menus, tab bars and
// widgets often show names the user typed, so every help text is taken as plain text
// before Qt sees it: the filter answers the help events itself, with the text escaped.
// Texts the program builds as mark-up on purpose (balloon hints) are shown through
// QToolTip::showText directly and do not pass here.
#include <QObject>
#include <QString>

class QApplication;

namespace zorvan {

// The text as it is shown: unchanged when Qt would show it as plain text anyway,
// otherwise escaped so that Qt shows the same characters and loads nothing.
QString PlainHelpText(const QString& aText);

// The application-wide filter; one per application, installed by InstallPlainHelpTexts.
class TPlainHelpTexts : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
};

// The filter's object name, by which it is found among the application's children.
inline const QString kPlainHelpTextsName = QStringLiteral("zorvanPlainHelpTexts");

// Installs the filter on the application (once; later calls do nothing).
void InstallPlainHelpTexts(QApplication& aApplication);

} // namespace zorvan
