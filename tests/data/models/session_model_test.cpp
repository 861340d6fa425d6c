#include "data/models/record_format_exception.h"
#include "data/models/session_model.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

std::vector<std::string> sessionModelTestKeys(const Json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace

TEST(SessionModelTest, EmptyObjectReadsAsAnOpenSessionWithDefaults)
{
    const SessionModel s = SessionModel::fromJson(Json::object());
    EXPECT_EQ(s.id(), QString());
    EXPECT_EQ(s.openingBalance(), QStringLiteral("0.00"));
    EXPECT_EQ(s.status(), QStringLiteral("open"));
    EXPECT_EQ(s.orderCount(), 0);
    EXPECT_TRUE(s.cashMovements().isEmpty());
    EXPECT_TRUE(s.paymentBreakdown().isEmpty());
    EXPECT_FALSE(s.summary());
    EXPECT_FALSE(s.openingDenominations());
    EXPECT_TRUE(s.isOpen());
    EXPECT_EQ(s.currentBalanceValueCents(), 0);
}

TEST(SessionModelTest, WrongKindInAStrictFieldFailsTheWholeSession)
{
    const std::vector<Json> unreadable = {
        Json{{"opening_balance", 100}},
        Json{{"order_count", "3"}},
        Json{{"status", true}},
        Json{{"opened_at", "yesterday"}},
        Json{{"opening_denominations", Json::array()}},
        Json{{"summary", "x"}},
        Json{{"cash_movements", Json::array({Json{{"type", "in"}}, 5})}},
        Json{{"cash_movements", Json::array({Json{{"amount", 5}}})}}, // no type
        Json{{"payment_breakdown", Json{{"gateway", "cash"}}}},
    };
    for (const Json &json : unreadable)
        EXPECT_THROW(SessionModel::fromJson(json), RecordFormatException) << json.dump();
}

TEST(SessionModelTest, LenientAndTruncatedFields)
{
    const SessionModel s = SessionModel::fromJson(
        Json{{"current_balance", "100.50"}, {"order_count", 3.9}, {"expected_cash", "abc"}});
    EXPECT_EQ(s.currentBalanceCents(), 10050);
    EXPECT_EQ(s.orderCount(), 3);
    EXPECT_FALSE(s.expectedCashCents());
}

TEST(SessionModelTest, OpeningFloatAndBalanceValueFallBackInOrder)
{
    struct Case {
        Json json;
        std::int64_t openingFloatCents;
        std::int64_t balanceCents;
    };
    const std::vector<Case> cases = {
        {Json{{"opening_balance", "150.00"}}, 15000, 15000},
        {Json{{"opening_balance", "lots"}}, 0, 0},
        {Json{{"opening_balance", "150.00"}, {"opening_float", 120}}, 12000, 12000},
        {Json{{"opening_balance", "150.00"}, {"current_balance", 95}}, 15000, 9500},
        {Json{{"current_balance", 95}, {"expected_cash", 80}}, 0, 8000},
    };
    for (const Case &c : cases) {
        const SessionModel s = SessionModel::fromJson(c.json);
        EXPECT_EQ(s.openingFloatCents(), c.openingFloatCents) << c.json.dump();
        EXPECT_EQ(s.currentBalanceValueCents(), c.balanceCents) << c.json.dump();
        EXPECT_EQ(s.currentBalanceValue(), Money::fromCents(c.balanceCents)) << c.json.dump();
    }
    EXPECT_FALSE(SessionModel::fromJson(Json{{"status", "Open"}}).isOpen());
}

TEST(SessionModelTest, WriterKeepsTableOrderAndReadsBackEqual)
{
    const Json full = {
        {"id", 12},
        {"staff_id", 3},
        {"opening_balance", "100.00"},
        {"opening_denominations", Json{{"100", 1}, {"0.5", 4}}},
        {"status", "closed"},
        {"cash_movements",
         Json::array({Json{{"id", "m1"}, {"type", "cash_out"}, {"amount", 20}, {"note", "x"}}})},
        {"summary", Json{{"total_sales", "10.00"}, {"orders_count", 2}}},
        {"opened_at", "2026-03-01T09:00:00Z"},
        {"closed_at", "2026-03-01T17:30:00"},
        {"staff", Json{{"id", 3}, {"name", "Ana"}}},
        {"location", Json{{"id", "L1"}, {"name", "Main"}}},
        {"totals", Json{{"orders", 2}, {"gross_sales", 10.5}}},
        {"payment_breakdown", Json::array({Json{{"orders_count", 1}}})},
        {"cash_reconciliation", Json{{"variance", -12.5}}},
    };
    const SessionModel s = SessionModel::fromJson(full);
    EXPECT_EQ(s.id(), QStringLiteral("12"));
    EXPECT_EQ(s.paymentBreakdown().first().gateway(), QStringLiteral("unknown"));
    EXPECT_EQ(s.totals()->grossSalesCents(), 1050);
    EXPECT_FALSE(s.totals()->netSalesCents());
    const Json written = s.toJson();
    const std::vector<std::string> expectedKeys = {"id",
                                                   "staff_id",
                                                   "register_id",
                                                   "location_id",
                                                   "opening_balance",
                                                   "current_balance",
                                                   "closing_balance",
                                                   "counted_cash",
                                                   "opening_denominations",
                                                   "closing_denominations",
                                                   "expected_balance",
                                                   "variance",
                                                   "status",
                                                   "cash_movements",
                                                   "summary",
                                                   "opened_at",
                                                   "closed_at",
                                                   "order_count",
                                                   "total_sales",
                                                   "staff",
                                                   "location",
                                                   "duration_minutes",
                                                   "opening_float",
                                                   "expected_cash",
                                                   "actual_cash",
                                                   "cash_difference",
                                                   "closing_notes",
                                                   "orders_count",
                                                   "cash_sales",
                                                   "card_sales",
                                                   "other_sales",
                                                   "totals",
                                                   "payment_breakdown",
                                                   "cash_reconciliation"};
    EXPECT_EQ(sessionModelTestKeys(written), expectedKeys);
    EXPECT_EQ(sessionModelTestKeys(fieldOf(written, "staff")),
              (std::vector<std::string>{"id", "name"}));
    EXPECT_TRUE(fieldOf(written, "closing_balance").is_null());
    EXPECT_EQ(fieldOf(written, "opened_at"), "2026-03-01T09:00:00.000Z");
    EXPECT_EQ(fieldOf(written, "closed_at"), "2026-03-01T17:30:00.000");
    EXPECT_EQ(sessionModelTestKeys(fieldOf(written, "opening_denominations")),
              (std::vector<std::string>{"100", "0.5"}));
    const SessionModel back = SessionModel::fromJson(written);
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.hash(), s.hash());
    EXPECT_TRUE(s.toString().startsWith(QStringLiteral("SessionModel(id: 12, staffId: 3,")));
    EXPECT_TRUE(s.toString().contains(QStringLiteral("openingFloatAmountCents: null")));
}

TEST(CashMovementTest, NoteTypeAndAmountReadings)
{
    const CashMovement both = CashMovement::fromJson(
        Json{{"type", "in"}, {"notes", "from notes"}, {"note", "from note"}});
    EXPECT_EQ(both.note(), QStringLiteral("from notes"));
    const CashMovement onlyNote =
        CashMovement::fromJson(Json{{"type", "in"}, {"notes", nullptr}, {"note", "from note"}});
    EXPECT_EQ(onlyNote.note(), QStringLiteral("from note"));
    const Json written = both.toJson();
    EXPECT_EQ(fieldOf(written, "note"), "from notes");
    EXPECT_FALSE(written.contains("notes"));
    EXPECT_EQ(CashMovement::fromJson(written), both);

    struct AmountCase {
        Json amount;
        std::int64_t expectedCents;
    };
    for (const AmountCase &c : {AmountCase{Json(), 0}, AmountCase{Json("12.5"), 1250},
                                AmountCase{Json(true), 0}, AmountCase{Json(7), 700}}) {
        Json json{{"type", "out"}};
        if (!c.amount.is_null())
            json["amount"] = c.amount;
        EXPECT_EQ(CashMovement::fromJson(json).amountCents(), c.expectedCents) << json.dump();
    }
    EXPECT_THROW(CashMovement::fromJson(Json{{"type", nullptr}}), RecordFormatException);
    EXPECT_THROW(CashMovement::fromJson(Json{{"type", "in"}, {"reason", 4}}),
                 RecordFormatException);
}

TEST(CashMovementTest, TypeTestsAreExactAndCaseSensitive)
{
    struct Case {
        const char *type;
        bool in, out, sale, refund, tip;
    };
    for (const Case &c : {Case{"in", true, false, false, false, false},
                          Case{"cash_in", true, false, false, false, false},
                          Case{"out", false, true, false, false, false},
                          Case{"cash_out", false, true, false, false, false},
                          Case{"IN", false, false, false, false, false},
                          Case{"sale", false, false, true, false, false},
                          Case{"refund", false, false, false, true, false},
                          Case{"tip", false, false, false, false, true}}) {
        const CashMovement m = CashMovement::fromJson(Json{{"type", c.type}});
        EXPECT_EQ(m.isCashIn(), c.in) << c.type;
        EXPECT_EQ(m.isCashOut(), c.out) << c.type;
        EXPECT_EQ(m.isSale(), c.sale) << c.type;
        EXPECT_EQ(m.isRefund(), c.refund) << c.type;
        EXPECT_EQ(m.isTip(), c.tip) << c.type;
    }
}

TEST(PosSessionsFilterTest, CopyWithTellsNoneFromLeftOut)
{
    const PosSessionsFilter closed = PosSessionsFilter{}.copyWith(QStringLiteral("closed"));
    EXPECT_EQ(closed.status, QStringLiteral("closed"));
    EXPECT_EQ(closed.perPage, 20);
    EXPECT_EQ(closed.copyWith(), closed);
    EXPECT_EQ(closed.copyWith(std::optional<QString>()), PosSessionsFilter{});
}
