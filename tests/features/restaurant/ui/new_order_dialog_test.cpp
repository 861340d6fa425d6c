// The new order dialog offscreen: the count starts at the table's seats, minus stops at 1 (and
// is off from the start for a table of no seats), Start Order closes the dialog and then hands
// over the count with no names, Cancel hands over nothing, and the dialog goes when closed.

#include "features/restaurant/orders/ui/new_order_dialog.h"

#include "support/async_test.h"
#include "support/cut_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <optional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

TableModel newOrderTable(std::int64_t seats)
{
    TableModel::Fields fields;
    fields.id = u"T4"_s;
    fields.name = u"4"_s;
    fields.seats = seats;
    return TableModel(fields);
}

struct NewOrderStartCall {
    std::int64_t guests = -1;
    QStringList names;
    bool dialogVisible = true;
};

class NewOrderDialogTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        host.resize(900, 640);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    void TearDown() override
    {
        drainEvents();
        ThemedWidgetTest::TearDown();
    }

    NewOrderDialog *open(std::int64_t seats)
    {
        NewOrderDialog *shown = showNewOrderDialog(
            &host, newOrderTable(seats), [this](std::int64_t guests, QStringList names) {
                calls.push_back({guests, std::move(names), dialog && dialog->isVisible()});
            });
        dialog = shown;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        return shown;
    }

    QWidget host;
    QPointer<NewOrderDialog> dialog;
    std::vector<NewOrderStartCall> calls;
};

} // namespace

TEST_F(NewOrderDialogTest, StartsAtTheSeatsAndMinusStopsAtOne)
{
    NewOrderDialog *shown = open(4);
    EXPECT_EQ(shown->windowTitle(), u"New Order - Table 4"_s);
    EXPECT_EQ(shown->guestCount(), 4);
    EXPECT_EQ(shown->countLabel()->text(), u"4"_s);
    EXPECT_EQ(shown->startButton()->text(), u"Start Order"_s);
    EXPECT_EQ(shown->cancelButton()->text(), u"Cancel"_s);
    EXPECT_EQ(cutTexts(shown).join(u'\n').toStdString(), "");
    saveOverHost(&host, shown, u"new_order_dialog"_s);

    for (int tap = 0; tap < 3; ++tap) {
        EXPECT_TRUE(shown->minusButton()->isEnabled()) << tap;
        QTest::mouseClick(shown->minusButton(), Qt::LeftButton);
    }
    EXPECT_EQ(shown->guestCount(), 1);
    EXPECT_EQ(shown->countLabel()->text(), u"1"_s);
    EXPECT_FALSE(shown->minusButton()->isEnabled());
    QTest::mouseClick(shown->minusButton(), Qt::LeftButton);
    EXPECT_EQ(shown->guestCount(), 1);

    // Plus has no limit and brings minus back.
    QTest::mouseClick(shown->plusButton(), Qt::LeftButton);
    EXPECT_EQ(shown->guestCount(), 2);
    EXPECT_TRUE(shown->minusButton()->isEnabled());
    EXPECT_TRUE(calls.empty());
}

TEST_F(NewOrderDialogTest, StartOrderClosesThenHandsOverTheCountAndNoNames)
{
    NewOrderDialog *shown = open(0);
    EXPECT_EQ(shown->guestCount(), 0);
    EXPECT_FALSE(shown->minusButton()->isEnabled());
    QTest::mouseClick(shown->startButton(), Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().guests, 0);
    EXPECT_TRUE(calls.front().names.isEmpty());
    EXPECT_FALSE(calls.front().dialogVisible);
    drainEvents();
    EXPECT_TRUE(dialog.isNull());

    // A new opening starts from the seats again, not from the count chosen before.
    shown = open(6);
    QTest::mouseClick(shown->plusButton(), Qt::LeftButton);
    QTest::mouseClick(shown->startButton(), Qt::LeftButton);
    shown = open(6);
    EXPECT_EQ(shown->guestCount(), 6);
    QTest::mouseClick(shown->startButton(), Qt::LeftButton);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.at(1).guests, 7);
    EXPECT_EQ(calls.at(2).guests, 6);
}

TEST_F(NewOrderDialogTest, CancelHandsOverNothing)
{
    NewOrderDialog *shown = open(4);
    QTest::mouseClick(shown->plusButton(), Qt::LeftButton);
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(calls.empty());
    drainEvents();
    EXPECT_TRUE(dialog.isNull());
}
