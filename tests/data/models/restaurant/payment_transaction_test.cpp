// Reading a payment transaction: which objects the reader refuses and with what message, and
// the accessors' fall-backs.

#include "data/models/restaurant/payment_transaction.h"

#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json paymentTransactionSample()
{
    return Json{{"id", "pay-1"},
                {"restaurant_id", "21"},
                {"order_id", "ro-1"},
                {"order_number", "1042"},
                {"currency", "MVR"},
                {"restaurant_currency", "MVR"},
                {"method", "gift_card"},
                {"status", "partially_refunded"},
                {"processing_mode", "manual"},
                {"created_at", "2026-12-01T10:00:00Z"},
                {"local_processed_at", "01/12/2026 15:00"},
                {"processed_at", "2026-12-01T10:01:00Z"},
                {"total_amount", 30.5},
                {"tip_amount", 2},
                {"refunded_amount", 0.5},
                {"refundable_amount", 30},
                {"refundable_tip", 2},
                {"can_refund", true},
                {"refunds", Json::array()}};
}

} // namespace

TEST(PaymentTransactionTest, ReaderRefusesTheFirstBrokenRuleWithItsMessage)
{
    struct Case {
        const char *name;
        std::function<void(Json &)> change;
        const char *message; // nullptr: reads
    };
    const Case cases[] = {
        {"as served", [](Json &) {}, nullptr},
        {"null restaurant currency", [](Json &j) { j["restaurant_currency"] = nullptr; }, nullptr},
        {"no restaurant currency", [](Json &j) { j.erase("restaurant_currency"); }, nullptr},
        {"integer amount", [](Json &j) { j["total_amount"] = 12; }, nullptr},
        {"lower-case currency", [](Json &j) { j["restaurant_currency"] = "usd"; },
         "Invalid restaurant currency."},
        {"four letters", [](Json &j) { j["restaurant_currency"] = "USDT"; },
         "Invalid restaurant currency."},
        {"currency checked before the ids",
         [](Json &j) {
             j["restaurant_currency"] = "us";
             j.erase("id");
         },
         "Invalid restaurant currency."},
        {"empty id", [](Json &j) { j["id"] = ""; }, "Invalid payment transaction response."},
        {"numeric order id", [](Json &j) { j["order_id"] = 7; },
         "Invalid payment transaction response."},
        {"no processing mode", [](Json &j) { j.erase("processing_mode"); },
         "Invalid payment transaction response."},
        {"amount as text", [](Json &j) { j["total_amount"] = "12.50"; },
         "Invalid payment amounts."},
        {"no refundable tip", [](Json &j) { j.erase("refundable_tip"); },
         "Invalid payment amounts."},
        {"a total at the shop's most", [](Json &j) { j["total_amount"] = 1e9; }, nullptr},
        {"a total beyond the shop's range", [](Json &j) { j["total_amount"] = 1e9 + 0.01; },
         "Invalid payment amounts."},
        {"a refundable amount of 1e17", [](Json &j) { j["refundable_amount"] = 1e17; },
         "Invalid payment amounts."},
        {"a negative refundable tip", [](Json &j) { j["refundable_tip"] = -1e15; },
         "Invalid payment amounts."},
        {"a negative refunded amount", [](Json &j) { j["refunded_amount"] = -0.01; },
         "Invalid payment amounts."},
        {"can_refund as text", [](Json &j) { j["can_refund"] = "true"; },
         "Invalid payment refund details."},
        {"refunds not a list", [](Json &j) { j["refunds"] = Json::object(); },
         "Invalid payment refund details."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json object = paymentTransactionSample();
        c.change(object);
        if (!c.message) {
            EXPECT_NO_THROW(PaymentTransaction::fromJson(object));
            continue;
        }
        try {
            PaymentTransaction::fromJson(object);
            ADD_FAILURE() << "read";
        } catch (const FormatException &error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(c.message));
        }
    }
}

TEST(PaymentTransactionTest, AccessorsFallBackAndLabelsFollowTheRule)
{
    Json object = paymentTransactionSample();
    const PaymentTransaction full = PaymentTransaction::fromJson(object);
    EXPECT_EQ(full.orderNumber(), u"1042"_s);
    EXPECT_EQ(full.processedAt(), u"01/12/2026 15:00"_s);
    EXPECT_EQ(full.methodLabel(), u"Gift Card"_s);
    EXPECT_EQ(full.statusLabel(), u"Partially Refunded"_s);
    EXPECT_EQ(full.total(), Money::fromCents(3050, u"MVR"_s));
    EXPECT_EQ(full.tip(), Money::fromCents(200, u"MVR"_s));
    EXPECT_EQ(full.refunded(), Money::fromCents(50, u"MVR"_s));
    EXPECT_EQ(full.refundable(), Money::fromCents(3000, u"MVR"_s));
    EXPECT_EQ(full.refundableTip(), Money::fromCents(200, u"MVR"_s));
    EXPECT_TRUE(full.canRefund());

    object["order_number"] = nullptr;
    object["local_processed_at"] = nullptr;
    EXPECT_EQ(PaymentTransaction::fromJson(object).orderNumber(), u"ro-1"_s);
    EXPECT_EQ(PaymentTransaction::fromJson(object).processedAt(), u"2026-12-01T10:01:00Z"_s);
    object["processed_at"] = nullptr;
    EXPECT_EQ(PaymentTransaction::fromJson(object).processedAt(), u"2026-12-01T10:00:00Z"_s);

    // The record keeps its own copy.
    Json source = paymentTransactionSample();
    const PaymentTransaction kept = PaymentTransaction::fromJson(source);
    source["id"] = "changed";
    EXPECT_EQ(kept.id(), u"pay-1"_s);

    EXPECT_EQ(PaymentTransaction::label(u"bank_transfer"_s), u"Bank Transfer"_s);
    EXPECT_EQ(PaymentTransaction::label(u"a__b"_s), u"A  B"_s);
}

TEST(PaymentTransactionTest, AuditDetailsAndRefundsReadAsTheServerWroteThem)
{
    const PaymentTransaction bare = PaymentTransaction::fromJson(paymentTransactionSample());
    EXPECT_FALSE(bare.staffName());
    EXPECT_FALSE(bare.timezone());
    EXPECT_FALSE(bare.cashTenderedText());
    EXPECT_FALSE(bare.changeDueText());
    EXPECT_FALSE(bare.lastFour());
    EXPECT_FALSE(bare.externalReference());
    EXPECT_TRUE(bare.refunds().isEmpty());

    Json object = paymentTransactionSample();
    object["staff_name"] = "Aisha";
    object["timezone"] = "Indian/Maldives";
    object["cash_tendered"] = 50;
    object["change_due"] = nullptr;
    object["last_four"] = 4242;
    object["metadata"] = Json{{"reference", 981}};
    object["refunds"] =
        Json::array({Json{{"id", 7},
                          {"amount", 12.5},
                          {"status", "completed"},
                          {"reason", "Cold"},
                          {"processed_at", "2026-12-01T11:00:00Z"},
                          {"tip_amount", nullptr}},
                     "not a refund", Json{{"id", "r-2"}, {"amount", 1}, {"status", "pending"}}});
    const PaymentTransaction full = PaymentTransaction::fromJson(object);
    EXPECT_EQ(full.staffName(), u"Aisha"_s);
    EXPECT_EQ(full.timezone(), u"Indian/Maldives"_s);
    EXPECT_EQ(full.cashTenderedText(), u"50"_s);
    EXPECT_EQ(full.changeDueText(), u"0"_s) << "null change reads 0";
    EXPECT_FALSE(full.lastFour()) << "a number is no card ending";
    EXPECT_EQ(full.externalReference(), u"981"_s);
    const QList<PaymentRefundEntry> refunds = full.refunds();
    ASSERT_EQ(refunds.size(), 2);
    EXPECT_EQ(refunds[0], (PaymentRefundEntry{u"7"_s, u"12.5"_s, u"completed"_s, u"Cold"_s,
                                              u"2026-12-01T11:00:00Z"_s, u"0"_s}));
    EXPECT_TRUE(refunds[0].completed());
    EXPECT_EQ(refunds[1].id, u"r-2"_s);
    EXPECT_FALSE(refunds[1].completed());

    const Json item{{"order_item_id", "oi-1"},
                    {"name", "Soup"},
                    {"remaining_quantity", 2},
                    {"stock_tracked", true}};
    EXPECT_EQ(PaymentReturnableItem::fromJson(item),
              (PaymentReturnableItem{u"oi-1"_s, u"Soup"_s, 2, true}));
    Json fractional = item;
    fractional["remaining_quantity"] = 1.5;
    EXPECT_THROW(PaymentReturnableItem::fromJson(fractional), FormatException);
}

TEST(PaymentTransactionTest, AnUnnamedReturnableItemGoesByItsLinesMenuItem)
{
    struct Case {
        const char *name;
        Json changes;
        std::optional<QString> readAs;
    } cases[] = {
        {"its own name first", Json{{"menu_item_name", "Soup of the day"}}, u"Soup"_s},
        {"no name", Json{{"name", nullptr}, {"menu_item_name", "Soup of the day"}},
         u"Soup of the day"_s},
        {"no name key", Json{{"menu_item_name", "Soup of the day"}, {"drop", true}},
         u"Soup of the day"_s},
        {"neither", Json{{"name", nullptr}}, std::nullopt},
        {"a name of the wrong shape", Json{{"name", 5}, {"menu_item_name", "Soup"}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json item{{"order_item_id", "oi-1"},
                  {"name", "Soup"},
                  {"remaining_quantity", 2},
                  {"stock_tracked", false}};
        for (const auto &[key, value] : c.changes.items())
            item[key] = value;
        if (item.contains("drop")) {
            item.erase("drop");
            item.erase("name");
        }
        if (c.readAs) {
            EXPECT_NO_THROW(checkReturnableItem(item));
            EXPECT_EQ(PaymentReturnableItem::fromJson(item).name, *c.readAs);
        } else {
            EXPECT_THROW(checkReturnableItem(item), FormatException);
        }
    }
}

} // namespace kelvra
