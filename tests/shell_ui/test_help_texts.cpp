// Help texts are plain text in every window: a tool tip or "What's this" text that
// looks like mark-up (a name the user typed) is shown as the characters typed, and
// nothing it names is loaded or laid out as rich text.
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/ui/plain_help_texts.h"

using namespace zorvan;

namespace {

const QString kImage = QStringLiteral("<img src=\"/dev/zero\"> Кухня");
const QString kNested = QString(QStringLiteral("<table><tr><td>")).repeated(6) + QStringLiteral("Зал");

class HelpTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QTextDocument::setDefaultResourceProvider([this](const QUrl& aName) {
            asked << aName.toString();
            return QVariant(QByteArray());
        });
    }
    void TearDown() override
    {
        QToolTip::hideText();
        QTextDocument::setDefaultResourceProvider({});
    }

    // Hovers over aPos of aWidget as Qt does: the event goes to the widget under the
    // cursor and up to its parents until one takes it.
    QString hover(QWidget* aWidget, const QPoint& aPos)
    {
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, aPos, aWidget->mapToGlobal(aPos));
        QApplication::sendEvent(aWidget, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // What the tool tip reads as a person sees it.
    static QString read(const QString& aShown)
    {
        if (!Qt::mightBeRichText(aShown))
            return aShown;
        QTextDocument document;
        document.setHtml(aShown);
        return document.toPlainText();
    }

    QStringList asked;
};

TEST(PlainHelpText, PlainTextsStayAsTheyAreAndMarkupIsEscaped)
{
    EXPECT_EQ(PlainHelpText(QStringLiteral("Стена < 5 м")), QStringLiteral("Стена < 5 м"));
    EXPECT_EQ(PlainHelpText(QString()), QString());
    const QString shown = PlainHelpText(kImage);
    EXPECT_FALSE(shown.contains(QStringLiteral("<img")));
    QTextDocument document;
    document.setHtml(shown);
    EXPECT_EQ(document.toPlainText(), kImage);
}

TEST_F(HelpTextsTest, EveryKindOfHelpTextIsShownAsTyped)
{
    ASSERT_TRUE(qApp->findChild<QObject*>(kPlainHelpTextsName)) << "the program's application installs the filter";

    QWidget window;
    window.resize(600, 400);

    auto* button = new QWidget(&window);
    button->setGeometry(0, 0, 100, 30);
    button->setToolTip(kImage);

    auto* model = new QStandardItemModel(2, 2, &window);
    model->setItem(0, 0, new QStandardItem(QStringLiteral("1")));
    model->item(0, 0)->setToolTip(kImage);
    model->setItem(1, 1, new QStandardItem(QStringLiteral("2")));
    model->item(1, 1)->setToolTip(kNested);
    auto* header = new QStandardItem(QStringLiteral("Имя"));
    header->setToolTip(kImage);
    model->setHorizontalHeaderItem(0, header);
    auto* view = new QTableView(&window);
    view->setGeometry(0, 40, 400, 200);
    view->setModel(model);

    auto* tabs = new QTabBar(&window);
    tabs->setGeometry(0, 250, 300, 30);
    tabs->addTab(QStringLiteral("Этаж"));
    tabs->setTabToolTip(0, kNested);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(read(hover(button, {5, 5})), kImage);
    const QRect first = view->visualRect(model->index(0, 0));
    EXPECT_EQ(read(hover(view->viewport(), first.center())), kImage);
    const QRect last = view->visualRect(model->index(1, 1));
    EXPECT_EQ(read(hover(view->viewport(), last.center())), kNested);
    const QHeaderView* top = view->horizontalHeader();
    EXPECT_EQ(read(hover(top->viewport(), {top->sectionViewportPosition(0) + 5, 5})), kImage);
    EXPECT_EQ(read(hover(tabs, tabs->tabRect(0).center())), kNested);

    QMenu menu;
    menu.setToolTipsVisible(true);
    QAction* action = menu.addAction(QStringLiteral("Открыть"));
    action->setToolTip(kImage);
    menu.popup({0, 0});
    QApplication::processEvents();
    EXPECT_EQ(read(hover(&menu, menu.actionGeometry(action).center())), kImage);
    menu.close();

    // A plain tip still shows as before.
    button->setToolTip(QStringLiteral("Выбрать файл"));
    EXPECT_EQ(hover(button, {5, 5}), QStringLiteral("Выбрать файл"));

    EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
}

} // namespace
