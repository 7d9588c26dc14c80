// Names are text, never mark-up: a project whose floor, room and construction names
// carry tags and entities shows them as typed in the tree, the room grid, the
// results, the protocol and the dialogs, and no document the program draws is asked
// for a resource (an <img> of a name reads no file).
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>

#include "model/elements.h"
#include "model/project.h"
#include "platform/text_rules.h"
#include "platform/ui/display_document.h"
#include "platform/ui/html_delegate.h"
#include "platform/ui/widget_user_interaction.h"
#include "shell/app_settings.h"
#include "shell/ui/main_window.h"
#include "shell/ui/pages/room_grid_page_widget.h"
#include "shell/ui/protocol_window.h"
#include "shell/ui/results_window.h"
#include "shell_ui/modal.h"
#include "storage/project_storage.h"
#include "storage/project_text.h"
#include "support/building_fixture.h"
#include "support/temp_env.h"

using namespace zorvan;

namespace {

// What a view shows of its model: plain cells as they are, the others as their
// document reads.
void collectShown(const QAbstractItemModel* aModel, const QModelIndex& aParent, QStringList& aOut)
{
    for (int r = 0; r < aModel->rowCount(aParent); ++r) {
        for (int c = 0; c < aModel->columnCount(aParent); ++c) {
            const QModelIndex index = aModel->index(r, c, aParent);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (index.data(THtmlItemDelegate::PlainTextRole).toBool()) {
                aOut << text;
            } else {
                TDisplayTextDocument document;
                document.setHtml(text);
                aOut << document.toPlainText();
            }
            if (c == 0)
                collectShown(aModel, index, aOut);
        }
    }
}

// Rests the mouse on every shown cell of every grid of a window, as a user would, and
// collects the tool tips that appeared.
QStringList hoverEveryCell(QWidget* aWindow)
{
    QStringList tips;
    for (QAbstractItemView* view : aWindow->findChildren<QAbstractItemView*>()) {
        if (!view->model() || !view->isVisible())
            continue;
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& aParent) {
            for (int r = 0; r < view->model()->rowCount(aParent); ++r)
                for (int c = 0; c < view->model()->columnCount(aParent); ++c) {
                    const QModelIndex index = view->model()->index(r, c, aParent);
                    const QRect rect = view->visualRect(index);
                    if (!rect.isEmpty() && view->viewport()->rect().contains(rect.center())) {
                        QToolTip::hideText();
                        QHelpEvent event(QEvent::ToolTip, rect.center(), view->viewport()->mapToGlobal(rect.center()));
                        QApplication::sendEvent(view->viewport(), &event);
                        if (QToolTip::isVisible())
                            tips << QToolTip::text();
                    }
                    if (c == 0)
                        walk(index);
                }
        };
        walk({});
    }
    return tips;
}

QString shownIn(const QWidget* aWindow)
{
    QStringList out;
    for (const QAbstractItemView* view : aWindow->findChildren<QAbstractItemView*>())
        if (view->model())
            collectShown(view->model(), {}, out);
    return out.join(QLatin1Char('\n'));
}

class MarkupNamesTest : public test::IsolatedEnvironment {
protected:
    void SetUp() override
    {
        IsolatedEnvironment::SetUp();
        storage::InstallProjectTextCodec();
        folder = tempRoot.path() + "/projects/";
        ASSERT_TRUE(QDir().mkpath(folder));
        // A real picture: were it loaded, the hook would tell, and nothing would hang.
        picture = tempRoot.path() + "/probe.png";
        QImage probe(400, 400, QImage::Format_RGB32);
        probe.fill(Qt::red);
        ASSERT_TRUE(probe.save(picture));
        roomName = QStringLiteral("<img src=\"%1\"> Кухня").arg(picture);
        roomNumber = QStringLiteral("<b>12</b>");
        floorComment = QStringLiteral("&amp; этаж");
        wallName = QStringLiteral("Стена < 5 & <b>кирпич</b>");
        TDisplayTextDocument::SetResourceHook([this](int, const QUrl& aName) { asked << aName.toString(); });
        // Every other document (tool tips, labels) asks here before it loads anything.
        QTextDocument::setDefaultResourceProvider([this](const QUrl& aName) {
            asked << aName.toString();
            return QVariant(QByteArray());
        });
    }
    void TearDown() override
    {
        QToolTip::hideText();
        QTextDocument::setDefaultResourceProvider({});
        TDisplayTextDocument::SetResourceHook({});
        IsolatedEnvironment::TearDown();
    }

    QString folder;
    QString picture;
    QString roomName;
    QString roomNumber;
    QString floorComment;
    QString wallName;
    QStringList asked;
};

TEST_F(MarkupNamesTest, NamesShowAsTypedAndLoadNothing)
{
    test::BuildingFixture house;
    house.PrepareForCalculation();
    house.kitchen->Setname(roomName);
    house.kitchen->SetNomer(roomNumber);
    house.floor1->Comment = floorComment;
    house.wall->Name = wallName;
    TProjectStorage(house.project.get(), false, nullptr).Save(folder + "Дом.zorvan");

    auto window = std::make_unique<TZorvanMainForm>(std::make_shared<TAPPZorvanSettingsImpl>());
    window->Logic().ПодготовитьФормуПослеСоздания(folder + "Дом", window->Project());
    window->RunCommand([&] { window->Logic().OpenFileZorvan(folder + "Дом.zorvan", window->Project()); });
    window->show();
    window->AllTreeView->expandAll();

    // The tree: the captions' own mark-up stays, the names read as typed.
    const QString tree = shownIn(window->AllTreeView);
    EXPECT_TRUE(tree.contains(roomNumber + " " + roomName)) << tree.toStdString();
    EXPECT_TRUE(tree.contains(floorComment)) << tree.toStdString();
    EXPECT_TRUE(tree.contains(wallName)) << tree.toStdString();
    EXPECT_TRUE(tree.contains("этаж №1")) << "the floor caption's own mark-up is read";

    // The room grid of the kitchen.
    const QAbstractItemModel* model = window->AllTreeView->model();
    bool selected = false;
    for (int f = 0; f < model->rowCount() && !selected; ++f)
        for (int r = 0; r < model->rowCount(model->index(f, 0)); ++r) {
            const QModelIndex room = model->index(r, 0, model->index(f, 0));
            if (room.data().toString().contains(HtmlEscape(roomName))) {
                window->AllTreeView->setCurrentIndex(room);
                selected = true;
                break;
            }
        }
    ASSERT_TRUE(selected);
    QApplication::processEvents();
    const QString grid = shownIn(window->RoomGrid());
    EXPECT_TRUE(grid.contains(wallName)) << grid.toStdString();
    const auto* info = window->RoomGrid()->findChild<QLabel*>(QStringLiteral("lblInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textFormat(), Qt::PlainText);
    EXPECT_TRUE(info->text().contains(roomName));

    // The results and the protocol.
    window->Action("actRashTeplopot")->trigger();
    TfrmRez* results = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<TfrmRez*>(widget))
            results = candidate;
    ASSERT_NE(results, nullptr);
    // The enclosures are on the details page, made when it is opened.
    results->PageControl->setCurrentIndex(1);
    results->grab();
    const QString shownResults = shownIn(results);
    EXPECT_TRUE(shownResults.contains(roomName)) << shownResults.toStdString();
    EXPECT_TRUE(shownResults.contains(roomNumber)) << shownResults.toStdString();
    EXPECT_TRUE(shownResults.contains(wallName.toUpper()) || shownResults.contains(wallName))
        << shownResults.toStdString();

    window->Action("actProtokol")->trigger();
    TfrmProtocol* protocol = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<TfrmProtocol*>(widget); candidate && candidate->isVisible())
            protocol = candidate;
    ASSERT_NE(protocol, nullptr);
    protocol->grab();
    const QString lines = protocol->advmProtocol->PlainText();
    EXPECT_TRUE(lines.contains("Помещение: " + roomName + " № " + roomNumber)) << lines.toStdString();
    EXPECT_TRUE(lines.contains("---> Ограждение: " + wallName)) << lines.toStdString();
    EXPECT_TRUE(qobject_cast<TDisplayTextDocument*>(
        protocol->advmProtocol->ShownLineDocument(protocol->advmProtocol->FirstShownLine())));

    // A hover over every grid of the main window and of the results shows the names as
    // typed, and no tool tip reads the picture its name holds.
    window->activateWindow();
    QStringList tips = hoverEveryCell(window.get());
    results->PageControl->setCurrentIndex(0);
    tips << hoverEveryCell(results);
    results->PageControl->setCurrentIndex(1);
    tips << hoverEveryCell(results);
    bool nameTip = false;
    for (const QString& tip : tips) {
        EXPECT_FALSE(tip.contains("<img")) << tip.toStdString();
        QTextDocument read;
        read.setHtml(tip);
        nameTip = nameTip || read.toPlainText().contains(roomName) || tip.contains(roomName);
    }
    EXPECT_TRUE(nameTip) << tips.join("|").toStdString();
    QToolTip::hideText();

    // Everything drawn once more, then: no document was asked for anything.
    window->grab();
    window->AllTreeView->grab();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();

    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmRez*>(widget) || qobject_cast<TfrmProtocol*>(widget))
            widget->close();
}

// The hook itself: a display document answers an image with an empty point and
// reads no file, even when asked outright.
TEST_F(MarkupNamesTest, ADisplayDocumentReadsNoImage)
{
    TDisplayTextDocument document;
    document.setHtml(QStringLiteral("<img src=\"%1\">").arg(picture));
    document.setTextWidth(1000);
    EXPECT_LT(document.idealWidth(), 100) << "the 400-pixel picture was not read";
    EXPECT_FALSE(asked.isEmpty()) << "the hook is asked for what the text names";
}

// Message boxes and task dialogs show their texts as typed.
TEST_F(MarkupNamesTest, DialogsShowTheirTextsPlain)
{
    WidgetUserInteraction widgets(nullptr);
    QString shownText;
    Qt::TextFormat format = Qt::AutoText;
    test::OnModal([&](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            shownText = box->text();
            format = box->textFormat();
        }
        dialog->reject();
    });
    widgets.MessageBox("Zorvan", roomName, MessageKind::Information, {MessageAnswer::Ok});
    EXPECT_EQ(shownText, roomName);
    EXPECT_EQ(format, Qt::PlainText);

    QStringList labels;
    test::OnModal([&](QDialog* dialog) {
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                labels << (label->textFormat() == Qt::PlainText ? "plain:" : "other:") + label->text();
        dialog->reject();
    });
    TaskDialogRequest request;
    request.title = "Zorvan";
    request.content = "Удалить " + roomName + " ?";
    request.footer = wallName;
    request.cancellable = true;
    widgets.TaskDialog(request);
    EXPECT_TRUE(labels.contains("plain:Удалить " + roomName + " ?")) << labels.join("|").toStdString();
    EXPECT_TRUE(labels.contains("plain:" + wallName)) << labels.join("|").toStdString();
}

} // namespace
