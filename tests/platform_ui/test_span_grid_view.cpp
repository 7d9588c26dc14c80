// The spanned grid's body: a cell marked to wrap is drawn in lines within its (merged)
// cell and its rows grow until every line shows; any other cell keeps one line per line
// of its text in rows of the grid's height. What is drawn is read back from the painter.
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include "platform/ui/span_grid_view.h"
#include "support/drawn_text.h"

namespace {

struct TCellCase {
    const char* name;
    QString html;
    bool wrap;
    int rows; // rows of the merged cell
    bool grows; // the text needs more than its rows hold
};

const QString kLong = QStringLiteral(
    "<B>Вентиляция не учтена:</B> включите «Учитывать потери на нагрев вентиляционного воздуха» на вкладке "
    "«Жилые комнаты» в Параметры → Расчет");

// Texts that differ only in their digits, one with more of them: each is measured as
// what it is.
const QString kDigits
    = QStringLiteral("<B>Итого потери :</B> %1 + %2 =<B> %3</B> Вт (округление до 1 Вт), добавлены потери на подогрев "
                     "вентилируемого воздуха");

const QList<TCellCase> kCases = {
    {"two long remarks over two rows", kLong + QStringLiteral("<BR>") + kLong, true, 2, true},
    {"the same text in one row", kLong, true, 1, true},
    {"the same text not marked to wrap", kLong, false, 1, false},
    {"a short remark", QStringLiteral("<B>Итого:</B> 120 Вт"), true, 1, false},
    {"a remark with two line breaks", QStringLiteral("Первая<BR>Вторая<BR>Третья"), true, 3, false},
    {"few digits", kDigits.arg(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")), true, 1, true},
    {"the same digits otherwise", kDigits.arg(QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7")), true, 1,
        true},
    {"many digits",
        kDigits.arg(QStringLiteral("123456789012,5"), QStringLiteral("98765432109,25"), QStringLiteral("1234567890")),
        true, 1, true},
};

// Column 0 for node marks, then two data columns the cells span.
const QList<int> kWidths = {22, 160, 120};

TSpanGrid MakeGrid()
{
    TSpanGrid grid;
    grid.columnCount = 3;
    grid.fixedRows = 1;
    auto addRow = [&grid] {
        TGridRow row;
        row.cells.resize(grid.columnCount);
        grid.rows.append(row);
        return grid.RowCount() - 1;
    };
    addRow();
    grid.rows[0].cells[1].text = QStringLiteral("Наименование");
    for (const TCellCase& c : kCases) {
        const int first = addRow();
        for (int i = 1; i < c.rows; ++i)
            addRow();
        TGridCell& cell = grid.rows[first].cells[1];
        cell.text = c.html;
        cell.html = true;
        cell.wrap = c.wrap;
        grid.spans.append({first, 1, c.rows, 2});
    }
    return grid;
}

QString Plain(const QString& aHtml)
{
    return QTextDocumentFragment::fromHtml(aHtml).toPlainText();
}

TEST(SpanGridView, WrappingCellsGrowTheirRowsAndShowEveryWord)
{
    const TSpanGrid grid = MakeGrid();
    TSpanGridView view(grid, kWidths, 30);
    view.resize(700, 1000);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTableView* body = view.Body();
    const int rowHeight = body->verticalHeader()->defaultSectionSize();
    const int cellWidth = kWidths[1] + kWidths[2];

    // Everything the body draws, as it draws it.
    zorvan::test::TTextRecorder recorder;
    body->viewport()->render(&recorder);

    int bodyRow = 0;
    for (const TCellCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QRect cellRect = body->visualRect(body->model()->index(bodyRow, 1));
        ASSERT_TRUE(body->viewport()->rect().contains(cellRect));
        EXPECT_EQ(cellRect.width(), cellWidth);
        int height = 0;
        for (int r = bodyRow; r < bodyRow + c.rows; ++r)
            height += body->rowHeight(r);
        EXPECT_EQ(cellRect.height(), height);
        if (c.grows) {
            EXPECT_GT(height, c.rows * rowHeight);
        } else {
            EXPECT_EQ(height, c.rows * rowHeight);
        }

        // With wrap every piece of the text is drawn inside the cell, the words in their
        // order and none left out; without it the text runs on in one line past the
        // cell's end and is cut there, as before.
        QString words;
        QList<qreal> tops;
        int pieces = 0;
        for (const zorvan::test::TDrawnText& item : recorder.Items()) {
            if (!cellRect.contains(item.clip.center().toPoint()))
                continue;
            ++pieces;
            words += item.text;
            if (!tops.contains(item.rect.top()))
                tops << item.rect.top();
            if (c.wrap) {
                EXPECT_TRUE(item.clip.contains(item.rect.adjusted(0, 0, -0.5, -0.5))) << item.text.toStdString();
                EXPECT_TRUE(QRectF(cellRect).contains(item.clip)) << item.text.toStdString();
            } else if (item.text.endsWith(QStringLiteral("Расчет"))) {
                EXPECT_GT(item.rect.right(), item.clip.right());
            }
        }
        ASSERT_GT(pieces, 0);
        const QString plain = Plain(c.html);
        EXPECT_EQ(words.simplified().remove(QLatin1Char(' ')), plain.simplified().remove(QLatin1Char(' ')));
        const int lines = static_cast<int>(plain.count(QLatin1Char('\n')) + 1);
        if (!c.wrap) {
            EXPECT_EQ(tops.size(), lines);
        } else if (c.grows) {
            EXPECT_GT(tops.size(), lines);
        }
        bodyRow += c.rows;
    }
}

} // namespace
