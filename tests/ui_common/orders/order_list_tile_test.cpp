// The order row: which badges show for which order, their labels and colours, the buyer's
// name and the channel mark; and a picture of a few rows.

#include "foundation/theme/material_palette.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/orders/order_list_tile.h"

#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QVBoxLayout>

using namespace kelvra;
using namespace kelvra::test;

namespace {

Json orderTileJson(Json extra)
{
    Json order{{"id", "o1"},
               {"order_number", 1001},
               {"financial_status", "paid"},
               {"total_price", "240.50"},
               {"currency", "MVR"},
               {"source_name", "pos"},
               {"created_at", "2026-12-15T08:05:00"},
               {"line_items", Json::array()}};
    order.update(extra);
    return order;
}

class OrderListTileTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
    }

    std::unique_ptr<OrderListTile> tile(Json extra)
    {
        return std::make_unique<OrderListTile>(
            OrderModel::fromJson(orderTileJson(std::move(extra))),
            [](double amount) { return formatMoney(amount, QStringLiteral("MVR")); },
            [this] { ++taps; }, clock);
    }

    static QStringList labels(const OrderListTile &row)
    {
        QStringList out;
        for (const OrderPill *pill : row.badges())
            out << pill->text();
        return out;
    }

    FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0))};
    int taps = 0;
};

} // namespace

TEST_F(OrderListTileTest, BadgesFollowTheOrdersState)
{
    struct Case {
        const char *name;
        Json extra;
        QStringList labels;
    };
    const Case cases[] = {
        {"cancelled paid and fulfilled shows only Cancelled",
         {{"is_cancelled", true},
          {"fulfillment_status", "fulfilled"},
          {"delivery_status", "delivered"}},
         {"Cancelled"}},
        {"till order without fulfilment", Json::object(), {"Paid"}},
        {"flagged till order from another source",
         {{"is_pos_order", true}, {"source_name", "web"}},
         {"Paid"}},
        {"online order without fulfilment", {{"source_name", "web"}}, {"Paid", "Unfulfilled"}},
        {"online order without a source", {{"source_name", nullptr}}, {"Paid", "Unfulfilled"}},
        {"till order for pickup", {{"fulfillment_type", "pickup"}}, {"Paid", "Unfulfilled"}},
        {"capitals still match",
         {{"financial_status", "PAID"}, {"fulfillment_status", "Partial"}},
         {"Paid", "Partial"}},
        {"unknown payment status", {{"financial_status", "on_credit"}}, {"On Credit"}},
        {"delivered",
         {{"fulfillment_status", "fulfilled"}, {"delivery_status", "delivered"}},
         {"Paid", "Fulfilled", "Delivered"}},
        {"Delivered with a capital shows no delivery badge",
         {{"fulfillment_status", "fulfilled"}, {"delivery_status", "Delivered"}},
         {"Paid", "Fulfilled"}},
        {"other delivery status", {{"delivery_status", "pending"}}, {"Paid"}},
    };
    // A list reuses its rows: one row shown each order in turn, whatever it showed before,
    // holds the same badges as a row made for it, and shows no others.
    auto reused = tile({{"fulfillment_status", "fulfilled"}, {"delivery_status", "delivered"}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labels(*tile(c.extra)), c.labels);
        reused->bind(OrderModel::fromJson(orderTileJson(c.extra)), {});
        EXPECT_EQ(labels(*reused), c.labels);
        QStringList shown;
        for (const OrderPill *pill : reused->findChildren<OrderPill *>()) {
            if (!pill->isHidden())
                shown << pill->text();
        }
        EXPECT_EQ(shown, c.labels);
    }
}

TEST_F(OrderListTileTest, PillsTakeTheirColourFromTheTables)
{
    const QColor neutral = appliedTheme().colors().outline;
    EXPECT_EQ(OrderPaymentBadge(QStringLiteral("partially_refunded")).text(), "Part. refund");
    EXPECT_EQ(OrderPaymentBadge(QStringLiteral("partially_refunded")).color(),
              material::deepOrange400());
    EXPECT_EQ(OrderPaymentBadge(QStringLiteral("on_credit")).color(), neutral);
    EXPECT_FALSE(OrderPaymentBadge(QStringLiteral("paid")).bordered());
    EXPECT_EQ(OrderFulfillmentBadge(QStringLiteral("Partial")).color(), material::amber700());
    EXPECT_TRUE(OrderFulfillmentBadge(QStringLiteral("Partial")).bordered());
    EXPECT_EQ(OrderFulfillmentBadge(QStringLiteral("RETURN-pending")).text(), "Return Pending");
    EXPECT_EQ(OrderDeliveryProgressBadge(QStringLiteral("out_for_delivery")).color(),
              material::orange800());
    EXPECT_EQ(OrderCancelledBadge().color(), appliedTheme().colors().error);
    // Status texts come from the server: shown as typed, never as markup.
    EXPECT_EQ(OrderPaymentBadge(QStringLiteral("<b>x</b>")).textFormat(), Qt::PlainText);

    EXPECT_EQ(humanizeOrderStatus(QStringLiteral("on_credit")), "On Credit");
    EXPECT_EQ(humanizeOrderStatus(QStringLiteral("__a--bC_")), "A BC");
    EXPECT_EQ(humanizeOrderStatus(QString()), "");
}

TEST_F(OrderListTileTest, BuyerNameFallsBackInOrder)
{
    struct Case {
        const char *name;
        Json extra;
        const char *shown;
    };
    const Json billingCompany{{"company", " Reef Traders "}, {"first_name", " "}};
    const Case cases[] = {
        {"customer name",
         {{"customer_name", " Aisha "}, {"customer", {{"name", "Other"}}}},
         "Aisha"},
        {"embedded customer",
         {{"customer_name", " "}, {"customer", {{"name", "Hassan"}}}},
         "Hassan"},
        {"billing person",
         {{"billing_address", {{"first_name", "Ali"}, {"last_name", " Rasheed"}}}},
         "Ali Rasheed"},
        {"billing company", {{"billing_address", billingCompany}}, "Reef Traders"},
        {"shipping person",
         {{"billing_address", {{"city", "Male"}}}, {"shipping_address", {{"last_name", "Naseem"}}}},
         "Naseem"},
        {"email", {{"email", " a@b.mv "}, {"phone", "+9607771234"}}, "a@b.mv"},
        {"phone", {{"phone", "+9607771234"}}, "+9607771234"},
        {"nobody", Json::object(), "Walk-in customer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolveOrderCustomerName(OrderModel::fromJson(orderTileJson(c.extra))),
                  QString::fromUtf8(c.shown));
    }
}

TEST_F(OrderListTileTest, RowShowsTheOrderAndRunsItsActionOnATap)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    const struct {
        const char *name;
        Json extra;
    } rows[] = {
        {"cancelled", {{"is_cancelled", true}, {"fulfillment_status", "fulfilled"}}},
        {"online",
         {{"source_name", "web"},
          {"order_name", "#W1002"},
          {"customer_name", "Mariyam Shifa"},
          {"financial_status", "pending"},
          {"created_at", "2026-12-14T18:30:00"}}},
        {"walk-in",
         {{"financial_status", "partially_refunded"}, {"created_at", "2026-12-01T10:00:00"}}},
        {"company",
         {{"billing_address", {{"company", "Reef Traders"}}},
          {"fulfillment_status", "fulfilled"},
          {"fulfillment_type", "local_delivery"},
          {"delivery_status", "out_for_delivery"},
          {"total_items", 3}}},
    };
    QList<OrderListTile *> tiles;
    for (const auto &row : rows) {
        auto *t = tile(row.extra).release();
        column->addWidget(t);
        tiles << t;
    }
    window.resize(640, 320);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(tiles[0]->numberLabel()->text(), "#1001");
    EXPECT_EQ(labels(*tiles[0]), QStringList{"Cancelled"});
    EXPECT_FALSE(tiles[0]->channelIcon()->isOnline());
    EXPECT_TRUE(tiles[1]->channelIcon()->isOnline());
    EXPECT_EQ(labels(*tiles[1]), (QStringList{"Pending", "Unfulfilled"}));
    EXPECT_EQ(tiles[1]->subtitleLabel()->toolTip(), "Mariyam Shifa \u00b7 0 items");
    EXPECT_EQ(tiles[1]->dateLabel()->text(), "Yesterday 18:30");
    EXPECT_EQ(tiles[0]->dateLabel()->text(), "Today 08:05");
    EXPECT_EQ(tiles[2]->dateLabel()->text(), "1 Dec");
    EXPECT_TRUE(tiles[2]->subtitleLabel()->toolTip().startsWith("Walk-in customer"));
    EXPECT_TRUE(tiles[3]->subtitleLabel()->toolTip().startsWith("Reef Traders"));
    EXPECT_EQ(tiles[3]->totalLabel()->text(), "MVR 240.50");
    EXPECT_EQ(tiles[3]->totalLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(tiles[3]->subtitleLabel()->textFormat(), Qt::PlainText);

    QTest::mouseClick(tiles[2]->totalLabel(), Qt::LeftButton);
    QTest::mouseClick(tiles[2], Qt::LeftButton);
    tiles[2]->setFocus();
    QTest::keyClick(tiles[2], Qt::Key_Return);
    EXPECT_EQ(taps, 3);

    EXPECT_FALSE(saveSnapshot(&window, QStringLiteral("order_list_tile")).isEmpty());
}
