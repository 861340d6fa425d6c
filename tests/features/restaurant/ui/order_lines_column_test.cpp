// The order pane's line column: it places its parts as a vertical box layout does, and a change
// moves only the parts it displaced, so an added line on a long check leaves the others alone.

#include "features/restaurant/orders/ui/order_lines_column.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

// Counts the moves and resizes each watched part receives.
class LinesColumnGeometryCounter : public QObject {
public:
    void watch(QWidget *widget) { widget->installEventFilter(this); }
    int moves(QWidget *widget) const { return m_moves.value(widget); }
    int resizes(QWidget *widget) const { return m_resizes.value(widget); }
    void reset()
    {
        m_moves.clear();
        m_resizes.clear();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            ++m_moves[watched];
        else if (event->type() == QEvent::Resize)
            ++m_resizes[watched];
        return false;
    }

private:
    QHash<QObject *, int> m_moves;
    QHash<QObject *, int> m_resizes;
};

// A fixed-height part, or a wrapping text whose height follows the width.
QWidget *linesColumnPart(int index, QWidget *parent)
{
    if (index % 3 == 2) {
        auto *text = new QLabel(u"A note long enough to wrap onto several lines in a narrow "
                                "column, line %1"_s.arg(index),
                                parent);
        text->setWordWrap(true);
        return text;
    }
    auto *part = new QWidget(parent);
    part->setMinimumHeight(30 + 10 * (index % 4));
    return part;
}

void linesColumnSettle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// The column in a resizable scroll area as the pane holds it, and a box layout of the same
// parts beside it for comparison.
struct LinesColumnFixture {
    QWidget window;
    QScrollArea *scroll = nullptr;
    OrderLinesColumn *column = nullptr;

    explicit LinesColumnFixture(int width)
    {
        auto *outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto *lines = new QWidget;
        auto *linesColumn = new QVBoxLayout(lines);
        linesColumn->setContentsMargins(0, 0, 0, 0);
        column = new OrderLinesColumn(lines);
        linesColumn->addWidget(column);
        linesColumn->addStretch(1);
        scroll->setWidget(lines);
        outer->addWidget(scroll);
        window.resize(width, 400);
        window.show();
    }
};

// `count` parts given to the column at 4 px spacing, placed.
QList<QWidget *> linesColumnSpacedParts(OrderLinesColumn &column, int count)
{
    column.setSpacing(4);
    QList<QWidget *> parts;
    for (int i = 0; i < count; ++i)
        parts.append(linesColumnPart(i, &column));
    column.setParts(parts);
    linesColumnSettle();
    return parts;
}

std::vector<QRect> linesColumnBoxPlaces(int count, int width, const QMargins &margins, int spacing)
{
    QWidget host;
    auto *box = new QVBoxLayout(&host);
    box->setContentsMargins(margins);
    box->setSpacing(spacing);
    std::vector<QWidget *> parts;
    for (int i = 0; i < count; ++i) {
        parts.push_back(linesColumnPart(i, &host));
        box->addWidget(parts.back());
    }
    host.resize(width, host.heightForWidth(width));
    host.show();
    linesColumnSettle();
    std::vector<QRect> places;
    for (QWidget *part : parts)
        places.push_back(part->geometry());
    return places;
}

TEST(OrderLinesColumnTest, PartsStandWhereAVerticalBoxWouldPlaceThem)
{
    struct Case {
        int count;
        QMargins margins;
        int spacing;
    };
    // -1: the style's spacing, as the walk-in draft's rows keep it.
    const Case cases[] = {
        {1, {}, 0}, {7, {12, 8, 12, 8}, 4}, {5, {3, 0, 9, 2}, 11}, {4, {12, 8, 12, 8}, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        LinesColumnFixture fixture(320);
        fixture.column->setMargins(c.margins);
        fixture.column->setSpacing(c.spacing);
        QList<QWidget *> parts;
        for (int i = 0; i < c.count; ++i)
            parts.append(linesColumnPart(i, fixture.column));
        fixture.column->setParts(parts);
        linesColumnSettle();
        const int width = fixture.column->width();
        ASSERT_GT(width, 100);
        const std::vector<QRect> expected =
            linesColumnBoxPlaces(c.count, width, c.margins, c.spacing);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(parts.at(i)->geometry(), expected.at(std::size_t(i))) << "part " << i;
        EXPECT_EQ(fixture.column->height(), expected.back().bottom() + 1 + c.margins.bottom())
            << "the column is as tall as its parts";
    }
}

// Inserted, grown, removed: only the parts below the change move, none is resized but the one
// that changed, and the column follows its parts' height.
TEST(OrderLinesColumnTest, AChangeMovesOnlyThePartsBelowIt)
{
    LinesColumnFixture fixture(360);
    OrderLinesColumn &column = *fixture.column;
    QList<QWidget *> parts = linesColumnSpacedParts(column, 40);
    LinesColumnGeometryCounter counter;
    for (QWidget *part : parts)
        counter.watch(part);
    const auto tops = [&] {
        std::vector<int> out;
        for (QWidget *part : parts)
            out.push_back(part->y());
        return out;
    };

    // An insertion at 10.
    const std::vector<int> before = tops();
    const int heightBefore = column.height();
    auto *added = new QWidget(&column);
    added->setMinimumHeight(50);
    QList<QWidget *> withAdded = parts;
    withAdded.insert(10, added);
    column.setParts(withAdded);
    linesColumnSettle();
    EXPECT_EQ(added->geometry(), QRect(0, before.at(10), column.width(), 50));
    for (int i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(counter.resizes(parts.at(i)), 0);
        EXPECT_EQ(counter.moves(parts.at(i)), i < 10 ? 0 : 1);
        EXPECT_EQ(parts.at(i)->y(), before.at(std::size_t(i)) + (i < 10 ? 0 : 54));
    }
    EXPECT_EQ(column.height(), heightBefore + 54);

    // A part that grows on its own.
    counter.reset();
    const std::vector<int> beforeGrowth = tops();
    const int grownHeight = parts.at(20)->height() + 25;
    parts.at(20)->setMinimumHeight(grownHeight);
    linesColumnSettle();
    EXPECT_EQ(parts.at(20)->height(), grownHeight);
    for (int i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(counter.resizes(parts.at(i)), i == 20 ? 1 : 0);
        EXPECT_EQ(counter.moves(parts.at(i)), i <= 20 ? 0 : 1);
        EXPECT_EQ(parts.at(i)->y(), beforeGrowth.at(std::size_t(i)) + (i <= 20 ? 0 : 25));
    }

    // The added part left out again: the parts close up where they were.
    counter.reset();
    added->hide();
    column.setParts(parts);
    linesColumnSettle();
    for (int i = 0; i < parts.size(); ++i)
        EXPECT_EQ(counter.moves(parts.at(i)), i < 10 ? 0 : 1) << i;
    EXPECT_EQ(parts.at(10)->y(), before.at(10));
    EXPECT_EQ(column.parts(), parts);
}

// A change above parts already placed: each step leaves every shown part under the one before
// it, at the column's width, with nothing stale from the placing before.
TEST(OrderLinesColumnTest, AReorderedOrHiddenPartLeavesTheOthersStackedInOrder)
{
    LinesColumnFixture fixture(360);
    OrderLinesColumn &column = *fixture.column;
    QList<QWidget *> order = linesColumnSpacedParts(column, 12);
    const auto expectStacked = [&] {
        int y = 0;
        for (int i = 0; i < order.size(); ++i) {
            if (order.at(i)->isHidden())
                continue;
            EXPECT_EQ(order.at(i)->geometry(), QRect(0, y, column.width(), order.at(i)->height()))
                << "part " << i;
            y += order.at(i)->height() + 4;
        }
        EXPECT_EQ(column.height(), y - 4);
    };

    {
        SCOPED_TRACE("the last part put first");
        order.move(11, 0);
        column.setParts(order);
        linesColumnSettle();
        expectStacked();
    }
    {
        SCOPED_TRACE("two parts swapped in the middle");
        order.swapItemsAt(4, 7);
        column.setParts(order);
        linesColumnSettle();
        expectStacked();
    }
    {
        SCOPED_TRACE("one near the top hidden by its owner");
        order.at(2)->hide();
        linesColumnSettle();
        expectStacked();
    }
    {
        SCOPED_TRACE("and shown again");
        order.at(2)->show();
        linesColumnSettle();
        expectStacked();
    }
    EXPECT_EQ(column.parts(), order);
}

TEST(OrderLinesColumnTest, ANewWidthRewrapsThePartsAndAGonePartIsDropped)
{
    LinesColumnFixture fixture(600);
    OrderLinesColumn &column = *fixture.column;
    QList<QWidget *> parts;
    for (int i = 0; i < 6; ++i)
        parts.append(linesColumnPart(i, &column));
    column.setParts(parts);
    linesColumnSettle();
    const int wideNote = parts.at(2)->height();

    fixture.window.resize(220, 400);
    linesColumnSettle();
    const std::vector<QRect> narrow =
        linesColumnBoxPlaces(int(parts.size()), column.width(), {}, 0);
    for (int i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts.at(i)->geometry(), narrow.at(std::size_t(i))) << i;
    EXPECT_GT(parts.at(2)->height(), wideNote) << "the note wraps onto more lines";

    // A part deleted by its owner leaves no gap.
    const int secondTop = parts.at(1)->y();
    delete parts.takeAt(1);
    linesColumnSettle();
    EXPECT_EQ(column.parts(), parts);
    EXPECT_EQ(parts.at(1)->y(), secondTop);
}

} // namespace
