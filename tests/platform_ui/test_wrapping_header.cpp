// The grid header whose titles wrap: a column narrower than its title's longest word is
// widened to it, and the header grows as a narrowed column wraps its title into more
// lines, shrinking again when the column widens.
#include <QFontMetrics>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include "platform/ui/wrapping_header.h"

namespace {

TEST(WrappingHeader, WidensToWordsAndGrowsWithWrappedLines)
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({"Дополнительные теплопоступления Вт", "", "Секция\nздания"});
    QTableView view;
    auto* header = new TWrappingHeaderView(&view);
    view.setHorizontalHeader(header);
    view.setModel(&model);
    for (int column = 0; column < 3; ++column)
        view.setColumnWidth(column, 20);
    const int untitled = header->sectionSize(1);
    header->WidenToTitles();

    const QFontMetrics metrics(header->font());
    EXPECT_GT(header->sectionSize(0), metrics.horizontalAdvance("теплопоступления"));
    EXPECT_LT(header->sectionSize(0), metrics.horizontalAdvance("Дополнительные теплопоступления"));
    EXPECT_EQ(header->sectionSize(1), untitled); // no title, nothing to widen for
    EXPECT_GT(header->sectionSize(2), metrics.horizontalAdvance("здания"));

    // Three lines in the narrow column, one once it is wide enough.
    const int narrow = header->sizeHint().height();
    EXPECT_GE(narrow, 3 * metrics.height());
    view.setColumnWidth(0, metrics.horizontalAdvance("Дополнительные теплопоступления Вт") + 20);
    const int wide = header->sizeHint().height();
    EXPECT_LT(wide, narrow);
    EXPECT_GE(wide, 2 * metrics.height()); // the explicit line break of column 2 stays
}

} // namespace
