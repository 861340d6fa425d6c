// The action bar's four small dialogs offscreen: what each hands back, the progress dialog's
// tracking fields following its stage, and the fulfil dialog's line choice.

#include "features/orders/ui/cancel_order_dialog.h"
#include "features/orders/ui/fulfill_dialog.h"
#include "features/orders/ui/mark_paid_dialog.h"
#include "features/orders/ui/update_tracking_dialog.h"
#include "support/async_test.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

OrderModel actionDialogsOrder(Json lines, const char *type = "shipping")
{
    return OrderModel::fromJson({{"id", "O1"}, {"fulfillment_type", type}, {"line_items", lines}});
}

Json actionDialogsLine(const char *id, double quantity, Json variant = nullptr,
                       Json status = nullptr)
{
    return {{"id", id},
            {"title", id},
            {"quantity", quantity},
            {"variant_title", variant},
            {"fulfillment_status", status}};
}

TEST(OrderActionDialogsTest, CancelAndMarkPaidHandBackTheirTrimmedInputs)
{
    CancelOrderDialog cancel;
    QTest::keyClicks(cancel.reasonField(), "   ");
    EXPECT_EQ(cancel.reason(), QString());
    EXPECT_EQ(cancel.keepButton()->text(), "Keep order");

    MarkPaidDialog untouched;
    EXPECT_EQ(untouched.result(), (MarkPaidResult{QStringLiteral("cash"), std::nullopt}));
    MarkPaidDialog chosen;
    QStringList labels;
    for (int i = 0; i < chosen.gatewayBox()->count(); ++i)
        labels << chosen.gatewayBox()->itemText(i);
    EXPECT_EQ(labels, (QStringList{"Cash", "Card", "Bank transfer", "Cash on Delivery", "Other"}));
    chosen.gatewayBox()->setCurrentIndex(2);
    chosen.gatewayBox()->setCurrentIndex(-1); // no choice keeps the last one
    QTest::keyClicks(chosen.noteField(), "  ref 12 ");
    EXPECT_EQ(chosen.result(),
              (MarkPaidResult{QStringLiteral("bank_transfer"), QStringLiteral("ref 12")}));
}

TEST(OrderActionDialogsTest, TheProgressUpdateDropsTrackingFieldsItsStageHides)
{
    UpdateTrackingDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.typeBox()->currentData().toString(), "in_transit");
    EXPECT_TRUE(dialog.trackingFields()->isVisible());
    QTest::keyClicks(dialog.trackingNumberField(), "TN1");
    QTest::keyClicks(dialog.carrierField(), "DHL");
    EXPECT_EQ(dialog.result().trackingNumber, QStringLiteral("TN1"));
    saveSnapshot(&dialog, QStringLiteral("order_action_tracking_dialog"));

    dialog.typeBox()->setCurrentIndex(dialog.typeBox()->findData(QStringLiteral("processing")));
    EXPECT_FALSE(dialog.trackingFields()->isVisible());
    OrderEventInput update = dialog.result();
    EXPECT_EQ(update.type, "processing");
    EXPECT_FALSE(update.trackingNumber || update.carrier || update.trackingUrl || update.location);
    EXPECT_TRUE(update.isCustomerVisible);
    EXPECT_TRUE(update.notifyCustomer);

    dialog.typeBox()->setCurrentIndex(dialog.typeBox()->findData(QStringLiteral("note_added")));
    dialog.notifySwitch()->setChecked(false);
    update = dialog.result();
    EXPECT_EQ(update.type, "note_added");
    EXPECT_FALSE(update.trackingNumber);
    EXPECT_FALSE(update.notifyCustomer);
}

TEST(OrderActionDialogsTest, TheFulfilDialogListsOutstandingLinesAndKeepsAllItemsInStep)
{
    const OrderModel order = actionDialogsOrder(
        Json::array({actionDialogsLine("A", 3, "Large"), actionDialogsLine("B", 1.5),
                     actionDialogsLine("C", 1, nullptr, "fulfilled")}),
        "local_delivery");
    FulfillDialog dialog(order, std::nullopt, std::nullopt);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Hand off for local delivery");
    EXPECT_EQ(dialog.locationLabel(), nullptr);
    ASSERT_EQ(dialog.lineBoxes().size(), 2);
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Qty 3.0 · Large"));
    EXPECT_TRUE(texts.contains("Qty 1.5"));
    EXPECT_TRUE(texts.contains("Location not recorded"));
    EXPECT_TRUE(dialog.allItemsBox()->isChecked());
    saveSnapshot(&dialog, QStringLiteral("order_action_fulfill_dialog"));

    dialog.lineBoxes()[1]->click();
    EXPECT_FALSE(dialog.allItemsBox()->isChecked());
    EXPECT_EQ(dialog.result().lineItemIds, QStringList{"A"});
    dialog.lineBoxes()[1]->click();
    EXPECT_TRUE(dialog.allItemsBox()->isChecked());
    EXPECT_EQ(dialog.result().lineItemIds, (QStringList{"A", "B"}));
    dialog.allItemsBox()->click();
    EXPECT_FALSE(dialog.lineBoxes()[0]->isChecked());
    EXPECT_FALSE(dialog.fulfillButton()->isEnabled());

    // Only fulfilled lines: none listed, "All items" ticked, nothing to fulfil.
    FulfillDialog done(
        actionDialogsOrder(Json::array({actionDialogsLine("C", 1, nullptr, "fulfilled")})),
        std::nullopt, QStringLiteral("Main store"));
    EXPECT_EQ(done.windowTitle(), "Fulfill order");
    EXPECT_TRUE(done.lineBoxes().isEmpty());
    EXPECT_TRUE(done.allItemsBox()->isChecked());
    EXPECT_FALSE(done.fulfillButton()->isEnabled());
    ASSERT_NE(done.locationLabel(), nullptr);
    EXPECT_EQ(done.locationLabel()->text(), "Fulfill from: Main store");
}

} // namespace
