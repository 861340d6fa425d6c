// The order item row offscreen: the stepper reports the quantity plus or minus one (0 from 1),
// a disabled row keeps its controls visible but off and cannot be swiped, a held pending line
// keeps its stepper while a fired one shows "SENT" and its quantity, a voided line cannot be
// swiped, a swipe awaits onRemove and the card springs back whatever the owner did, and the
// total moves under the name in a narrow window or with large text.

#include "features/restaurant/orders/ui/order_item_row.h"

#include "features/restaurant/orders/state/order_item_row_facts.h"
#include "support/async_test.h"
#include "support/cut_texts.h"
#include "support/release_gate.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <memory>
#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

struct OrderRowLine {
    OrderItemStatus status = OrderItemStatus::pending;
    bool fired = false;
    QString courseStatus = u"pending"_s;
    std::int64_t quantity = 1;
    QList<OrderItemModifier> modifiers;
    std::optional<QString> notes;
    std::optional<OrderItemCourseType> course;
    std::optional<std::int64_t> seat;
    QString name = u"Grilled reef fish"_s;

    OrderRowLine &sent(OrderItemStatus value, bool isFired)
    {
        status = value;
        fired = isFired;
        return *this;
    }
    OrderRowLine &held()
    {
        courseStatus = u"held"_s;
        return *this;
    }
    OrderRowLine &times(std::int64_t value)
    {
        quantity = value;
        return *this;
    }
    OrderRowLine &with(QList<OrderItemModifier> value)
    {
        modifiers = std::move(value);
        return *this;
    }
    OrderRowLine &noted(const QString &value)
    {
        notes = value;
        return *this;
    }
    OrderRowLine &forCourse(OrderItemCourseType value)
    {
        course = value;
        return *this;
    }
    OrderRowLine &atSeat(std::int64_t value)
    {
        seat = value;
        return *this;
    }
    OrderRowLine &named(const QString &value)
    {
        name = value;
        return *this;
    }
};

OrderItemModifier orderRowModifier(const QString &name, std::int64_t priceCents)
{
    OrderItemModifier::Fields fields;
    fields.id = u"M-"_s + name;
    fields.name = name;
    fields.priceCents = priceCents;
    return OrderItemModifier(fields);
}

RestaurantOrderItemModel orderRowItem(const OrderRowLine &line)
{
    RestaurantOrderItemModel::Fields fields;
    fields.id = u"L-"_s + line.name;
    fields.orderId = u"O1"_s;
    fields.menuItemId = u"I1"_s;
    fields.menuItemName = line.name;
    fields.quantity = line.quantity;
    fields.unitPriceCents = 450;
    fields.totalPriceCents = 450 * line.quantity;
    fields.modifiers = line.modifiers;
    fields.notes = line.notes;
    fields.courseType = line.course;
    fields.courseStatus = line.courseStatus;
    fields.status = line.status;
    fields.isFired = line.fired;
    fields.seatNumber = line.seat;
    return RestaurantOrderItemModel(fields);
}

class OrderItemRowTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
    }
    void TearDown() override
    {
        rows.clear();
        drainEvents();
        ThemedWidgetTest::TearDown();
    }

    OrderItemRow::Callbacks recording(bool withActions = true)
    {
        OrderItemRow::Callbacks callbacks;
        callbacks.onQuantityChanged = [this](std::int64_t quantity) { reported.append(quantity); };
        callbacks.onRemove = [this]() -> QCoro::Task<> {
            ++removeCalls;
            co_await gate.wait();
        };
        if (withActions)
            callbacks.onActions = [this] { ++actionCalls; };
        return callbacks;
    }

    // A row as its own window, 720 wide unless told: the wide layout.
    OrderItemRow *show(const OrderRowLine &line, bool disabled = false, bool withActions = true,
                       int width = 720, std::optional<OrderItemRow::Callbacks> callbacks = {})
    {
        auto row = std::make_unique<OrderItemRow>(
            orderRowItem(line), u"MVR"_s,
            callbacks ? std::move(*callbacks) : recording(withActions), disabled);
        row->resize(width, row->heightForWidth(width) > 0 ? row->heightForWidth(width)
                                                          : row->sizeHint().height());
        row->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(row.get()));
        rows.push_back(std::move(row));
        return rows.back().get();
    }

    // Twelve rows in a scroll area of a 720 by 300 window, scrolled to the top: the last row
    // is out of view.
    QList<OrderItemRow *> scrolledRows(QWidget &window, QScrollArea *&scroll)
    {
        auto *outer = new QVBoxLayout(&window);
        scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        outer->addWidget(scroll);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        QList<OrderItemRow *> shown;
        for (int i = 0; i < 12; ++i) {
            shown.append(new OrderItemRow(orderRowItem(OrderRowLine().named(u"Dish %1"_s.arg(i))),
                                          u"MVR"_s, recording(), false, content));
            column->addWidget(shown.last());
        }
        scroll->setWidget(content);
        window.resize(720, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        drainEvents();
        return shown;
    }

    // From near the trailing edge towards the start by `distance`, in four moves `delay` ms
    // apart (the speed decides a fling as much as the distance does).
    static void swipe(OrderItemRow *row, int distance, int delay = 1)
    {
        QWidget *area = row->swipeArea();
        const QPoint start(area->width() - 12, area->height() / 2);
        const QPoint startGlobal = area->mapToGlobal(start);
        QTest::mousePress(area, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 4; ++step) {
            const QPoint global = startGlobal - QPoint(distance * step / 4, 0);
            QTest::mouseMove(area, area->mapFromGlobal(global), delay);
        }
        QTest::mouseRelease(area, Qt::LeftButton, {},
                            area->mapFromGlobal(startGlobal - QPoint(distance, 0)), delay);
    }

    QList<std::int64_t> reported;
    int removeCalls = 0;
    int actionCalls = 0;
    ReleaseGate gate;
    std::vector<std::unique_ptr<OrderItemRow>> rows;
};

} // namespace

TEST_F(OrderItemRowTest, StepperReportsOneMoreOrLessAndZeroFromOne)
{
    OrderItemRow *row = show(OrderRowLine());
    EXPECT_EQ(row->statusChip()->text(), u"NEW"_s);
    EXPECT_EQ(row->statusChip()->property("chipColor").value<QColor>(),
              QColor::fromRgba(orderItemChipRgb(OrderItemChipTone::grey)));
    ASSERT_NE(row->decreaseButton(), nullptr);
    ASSERT_NE(row->increaseButton(), nullptr);
    EXPECT_EQ(row->decreaseButton()->toolTip(), u"Decrease quantity"_s);
    EXPECT_EQ(row->increaseButton()->toolTip(), u"Increase quantity"_s);
    EXPECT_EQ(row->quantityLabel()->text(), u"1"_s);
    // The owner removes the line at 0; the row only reports.
    EXPECT_TRUE(row->decreaseButton()->isEnabled());
    EXPECT_GE(row->decreaseButton()->width(), 48);
    EXPECT_GE(row->decreaseButton()->height(), 48);
    QTest::mouseClick(row->decreaseButton(), Qt::LeftButton);
    QTest::mouseClick(row->increaseButton(), Qt::LeftButton);
    EXPECT_EQ(reported, (QList<std::int64_t>{0, 2}));
    EXPECT_EQ(row->quantityLabel()->text(), u"1"_s);

    ASSERT_NE(row->actionsButton(), nullptr);
    EXPECT_EQ(row->actionsButton()->toolTip(), u"Item actions"_s);
    QTest::mouseClick(row->actionsButton(), Qt::LeftButton);
    EXPECT_EQ(actionCalls, 1);
    EXPECT_TRUE(row->swipeAllowed());

    OrderItemRow *plain = show(OrderRowLine().times(3), false, /*withActions=*/false);
    EXPECT_EQ(plain->actionsButton(), nullptr);
    QTest::mouseClick(plain->increaseButton(), Qt::LeftButton);
    EXPECT_EQ(reported.last(), 4);
}

TEST_F(OrderItemRowTest, DisabledRowKeepsControlsVisibleButOffAndDoesNotSwipe)
{
    OrderItemRow *row = show(OrderRowLine().times(2), /*disabled=*/true);
    for (QToolButton *button :
         {row->decreaseButton(), row->increaseButton(), row->actionsButton()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }
    QTest::mouseClick(row->decreaseButton(), Qt::LeftButton);
    QTest::mouseClick(row->actionsButton(), Qt::LeftButton);
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(actionCalls, 0);

    EXPECT_FALSE(row->swipeAllowed());
    swipe(row, row->width() * 3 / 4);
    EXPECT_EQ(removeCalls, 0);
    EXPECT_EQ(row->swipeOffset(), 0);
    EXPECT_EQ(row->swipeArea()->x(), 0);
}

namespace {

// Counts the paints each watched widget receives, and whether it was enabled at the last one.
class OrderRowPaintCounter : public QObject {
public:
    void watch(QWidget *widget) { widget->installEventFilter(this); }
    int paints(QObject *widget) const { return m_paints.value(widget); }
    bool paintedEnabled(QObject *widget) const { return m_enabled.value(widget); }
    void reset() { m_paints.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++m_paints[watched];
            m_enabled[watched] = static_cast<QWidget *>(watched)->isEnabled();
        }
        return false;
    }

private:
    QHash<QObject *, int> m_paints;
    QHash<QObject *, bool> m_enabled;
};

// Each row finds its own sight, or a pass over one parent's rows works it out once: either way
// the same rows repaint and the same focus moves.
enum class RowSight { own, parents };

void switchRows(const QList<OrderItemRow *> &rows, bool disabled, RowSight sight)
{
    const OrderItemRow::Sight once = OrderItemRow::sightOf(rows.first()->parentWidget());
    for (OrderItemRow *row : rows) {
        if (sight == RowSight::own)
            row->setEditingDisabled(disabled);
        else
            row->setEditingDisabled(disabled, once);
    }
}

} // namespace

// A long check's rows switch off while it saves: a row in view repaints at once, one scrolled
// out of view is off too but repaints only once it comes into view, and shows its state then.
TEST_F(OrderItemRowTest, ARowOutOfViewSwitchesOffAndShowsItOnceScrolledIn)
{
    for (const RowSight sight : {RowSight::own, RowSight::parents}) {
        SCOPED_TRACE(sight == RowSight::own ? "its own sight" : "its parent's");
        QWidget window;
        QScrollArea *scroll = nullptr;
        const QList<OrderItemRow *> shown = scrolledRows(window, scroll);
        OrderItemRow *first = shown.first();
        OrderItemRow *last = shown.last();
        ASSERT_TRUE(first->visibleRegion().intersects(first->increaseButton()->geometry()));
        ASSERT_TRUE(last->visibleRegion().isEmpty()) << "the last row is out of view";
        OrderRowPaintCounter counter;
        for (OrderItemRow *row : {first, last})
            for (QToolButton *button : {row->increaseButton(), row->actionsButton()})
                counter.watch(button);

        for (const bool disabled : {true, false}) {
            SCOPED_TRACE(disabled ? "switched off" : "on again");
            scroll->verticalScrollBar()->setValue(0);
            drainEvents();
            counter.reset();
            switchRows(shown, disabled, sight);
            drainEvents();
            for (OrderItemRow *row : {first, last}) {
                for (QToolButton *button :
                     {row->decreaseButton(), row->increaseButton(), row->actionsButton()}) {
                    EXPECT_EQ(button->isEnabled(), !disabled);
                    EXPECT_TRUE(button->updatesEnabled()) << "it still repaints when asked";
                }
                EXPECT_EQ(row->swipeAllowed(), !disabled);
            }
            EXPECT_GE(counter.paints(first->increaseButton()), 1);
            EXPECT_EQ(counter.paintedEnabled(first->increaseButton()), !disabled);
            EXPECT_EQ(counter.paints(last->increaseButton()), 0) << "not drawn out of view";

            scroll->ensureWidgetVisible(last);
            drainEvents();
            for (QToolButton *button : {last->increaseButton(), last->actionsButton()}) {
                EXPECT_GE(counter.paints(button), 1) << "drawn once in view";
                EXPECT_EQ(counter.paintedEnabled(button), !disabled);
            }
        }
    }
}

TEST_F(OrderItemRowTest, AFocusedButtonOutOfViewLosesFocusWhenSwitchedOff)
{
    for (const RowSight sight : {RowSight::own, RowSight::parents}) {
        SCOPED_TRACE(sight == RowSight::own ? "its own sight" : "its parent's");
        QWidget window;
        QScrollArea *scroll = nullptr;
        const QList<OrderItemRow *> shown = scrolledRows(window, scroll);
        OrderItemRow *last = shown.last();
        ASSERT_TRUE(last->visibleRegion().isEmpty()) << "the last row is out of view";
        // Focused without scrolling it in, as a keyboard user's focus may stay on a row
        // scrolled away.
        last->increaseButton()->setFocus();
        ASSERT_EQ(window.focusWidget(), last->increaseButton());
        scroll->verticalScrollBar()->setValue(0);
        drainEvents();
        ASSERT_TRUE(last->visibleRegion().isEmpty());

        switchRows(shown, true, sight);
        EXPECT_FALSE(last->increaseButton()->isEnabled());
        EXPECT_NE(window.focusWidget(), last->increaseButton())
            << "focus leaves a switched-off button";
        const QWidget *focus = window.focusWidget();
        EXPECT_TRUE(!focus || focus->isEnabled()) << "nor rests on another one";
        switchRows(shown, false, sight);
        EXPECT_TRUE(last->increaseButton()->isEnabled());
        EXPECT_TRUE(last->decreaseButton()->isEnabled());
    }
}

TEST_F(OrderItemRowTest, HeldLineKeepsItsStepperAndFiredLineShowsSentAndQuantity)
{
    const QColor grey = QColor::fromRgba(orderItemChipRgb(OrderItemChipTone::grey));
    OrderItemRow *held = show(OrderRowLine().held().times(2));
    EXPECT_EQ(held->statusChip()->text(), u"HELD"_s);
    EXPECT_EQ(held->statusChip()->property("chipColor").value<QColor>(), grey);
    ASSERT_NE(held->decreaseButton(), nullptr);
    EXPECT_EQ(held->quantityLabel()->text(), u"2"_s);
    EXPECT_TRUE(held->swipeAllowed());

    OrderItemRow *fired = show(OrderRowLine().sent(OrderItemStatus::pending, true).times(3));
    EXPECT_EQ(fired->statusChip()->text(), u"SENT"_s);
    EXPECT_EQ(fired->statusChip()->property("chipColor").value<QColor>(), grey);
    EXPECT_EQ(fired->decreaseButton(), nullptr);
    EXPECT_EQ(fired->increaseButton(), nullptr);
    EXPECT_EQ(fired->quantityLabel()->text(), u"Qty: 3"_s);
    EXPECT_FALSE(fired->swipeAllowed());
    swipe(fired, fired->width() * 3 / 4);
    EXPECT_EQ(removeCalls, 0);
}

TEST_F(OrderItemRowTest, VoidedLineShowsRedChipAndCannotBeSwiped)
{
    OrderItemRow *row = show(OrderRowLine().sent(OrderItemStatus::voided, false).times(2), false,
                             /*withActions=*/false);
    EXPECT_EQ(row->statusChip()->text(), u"VOIDED"_s);
    EXPECT_EQ(row->statusChip()->property("chipColor").value<QColor>(),
              QColor::fromRgba(orderItemChipRgb(OrderItemChipTone::red)));
    EXPECT_EQ(row->quantityLabel()->text(), u"Qty: 2"_s);
    EXPECT_EQ(row->decreaseButton(), nullptr);
    EXPECT_FALSE(row->swipeAllowed());
    swipe(row, row->width() * 3 / 4);
    EXPECT_EQ(removeCalls, 0);
    EXPECT_EQ(row->swipeOffset(), 0);
}

TEST_F(OrderItemRowTest, SwipeAwaitsRemoveThenSpringsBackWhileTheOwnerKeepsTheLine)
{
    OrderItemRow *row = show(OrderRowLine());
    // A short, slow drag is no swipe: back in place, nothing asked.
    swipe(row, 60, 50);
    EXPECT_EQ(removeCalls, 0);
    EXPECT_EQ(row->swipeOffset(), 0);

    swipe(row, row->width() / 2);
    EXPECT_EQ(removeCalls, 1);
    EXPECT_TRUE(row->isRemoving());
    EXPECT_LT(row->swipeOffset(), 0);
    saveSnapshot(row, u"order_item_row_removing"_s);
    // A second swipe while the owner decides asks nothing more.
    swipe(row, row->width() / 2);
    EXPECT_EQ(removeCalls, 1);

    gate.release();
    drainEvents();
    EXPECT_FALSE(row->isRemoving());
    EXPECT_EQ(row->swipeOffset(), 0);
    EXPECT_EQ(row->swipeArea()->x(), 0);
    EXPECT_TRUE(row->isVisible());
}

TEST_F(OrderItemRowTest, FailedRemovalSpringsBackAndARemovedRowIsLeftAlone)
{
    // The owner's removal failing: the line stays and the row with it.
    ReleaseGate refusal;
    OrderItemRow::Callbacks callbacks;
    callbacks.onRemove = [&refusal]() -> QCoro::Task<> { co_await refusal.wait(); };
    OrderItemRow *kept =
        show(OrderRowLine().named(u"Soup"_s), false, true, 720, std::move(callbacks));
    swipe(kept, 500);
    EXPECT_TRUE(kept->isRemoving());
    refusal.release(std::make_exception_ptr(std::runtime_error("refused")));
    drainEvents();
    EXPECT_FALSE(kept->isRemoving());
    EXPECT_EQ(kept->swipeOffset(), 0);

    // The owner dropping the line deletes the row meanwhile; the late answer touches nothing.
    QPointer<OrderItemRow> dropped = show(OrderRowLine().named(u"Salad"_s));
    swipe(dropped, 500);
    ASSERT_EQ(removeCalls, 1);
    for (auto &owned : rows) {
        if (owned.get() == dropped.data())
            owned.release()->deleteLater();
    }
    drainEvents();
    EXPECT_TRUE(dropped.isNull());
    gate.release();
    drainEvents();
}

TEST_F(OrderItemRowTest, TotalGoesUnderTheNameInANarrowWindowOrWithLargeText)
{
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    auto *row = new OrderItemRow(orderRowItem(OrderRowLine()), u"MVR"_s, recording(), false, &host);
    column->addWidget(row);
    column->addStretch(1);
    host.resize(800, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_FALSE(row->isNarrow());
    // Beside the name: the same line.
    EXPECT_LT(std::abs(row->totalLabel()->y() - row->nameLabel()->y()), 4);

    host.resize(480, 300);
    drainEvents();
    EXPECT_TRUE(row->isNarrow());
    EXPECT_GT(row->totalLabel()->y(), row->nameLabel()->y() + 4);
    EXPECT_EQ(row->totalLabel()->text(), u"MVR 4.50"_s);

    host.resize(800, 300);
    drainEvents();
    EXPECT_FALSE(row->isNarrow());

    // 14 px text drawn at 21 px: narrow in a wide window too.
    QFont large = row->font();
    large.setPixelSize(21);
    row->setFont(large);
    drainEvents();
    EXPECT_TRUE(row->isNarrow());
}

TEST_F(OrderItemRowTest, SnapshotOfNewHeldSentAndVoidedLines)
{
    for (const bool dark : {false, true}) {
        useTheme(dark ? AppTheme::dark() : AppTheme::light());
        QWidget host;
        host.setObjectName(u"orderItemRowsHost"_s);
        host.setAutoFillBackground(true);
        auto *column = new QVBoxLayout(&host);
        column->setSpacing(8);
        const OrderRowLine lines[] = {
            OrderRowLine()
                .named(u"Grilled reef fish with lime butter and a long side of island greens"_s)
                .times(2)
                .with(
                    {orderRowModifier(u"Extra cheese"_s, 100), orderRowModifier(u"No onion"_s, 0)})
                .noted(u"Allergy: <b>nuts</b>"_s),
            OrderRowLine()
                .named(u"Coconut panna cotta"_s)
                .held()
                .forCourse(OrderItemCourseType::dessert)
                .atSeat(3),
            OrderRowLine()
                .named(u"Tuna curry"_s)
                .sent(OrderItemStatus::sent, true)
                .times(3)
                .forCourse(OrderItemCourseType::main),
            OrderRowLine().named(u"Iced tea"_s).sent(OrderItemStatus::voided, false).atSeat(1),
        };
        QList<OrderItemRow *> shown;
        for (const OrderRowLine &line : lines) {
            auto *row = new OrderItemRow(orderRowItem(line), u"MVR"_s, recording(), false, &host);
            column->addWidget(row);
            shown.append(row);
        }
        const int width = dark ? 420 : 720;
        host.resize(width, 200);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // Measured once the style sheet has given the texts their fonts.
        host.resize(width, column->totalHeightForWidth(width));
        drainEvents();
        EXPECT_EQ(shown.first()->isNarrow(), dark);

        // Server text stays text; the free modifier has no amount.
        const QStringList texts = shownTexts(&host);
        EXPECT_TRUE(texts.contains(u"Allergy: <b>nuts</b>"_s));
        EXPECT_TRUE(texts.contains(u"+ Extra cheese (MVR 1.00)"_s));
        EXPECT_TRUE(texts.contains(u"+ No onion"_s));
        EXPECT_TRUE(texts.contains(u"DESSERT"_s));
        EXPECT_TRUE(texts.contains(u"Seat 3"_s));
        EXPECT_TRUE(texts.contains(u"MVR 4.50 each"_s));
        EXPECT_TRUE(texts.contains(u"MVR 9.00"_s));
        for (QLabel *label : host.findChildren<QLabel *>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        EXPECT_EQ(cutTexts(&host).join(u'\n').toStdString(), "");
        saveSnapshot(&host, dark ? u"order_item_rows_narrow_dark"_s : u"order_item_rows"_s);
    }
}
