// The transfer monitor's records: defaults the server may leave out, loose numbers and hours,
// amounts held as cents, the flags' two defaults and the settings body.

#include "data/models/incoming_transfer_model.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/iso_date_time.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(TransferMonitorRecordsTest, SettingsFillWhatTheServerLeavesOut)
{
    const TransferMonitorSettings bare = TransferMonitorSettings::fromJson(Json::object());
    EXPECT_FALSE(bare.enabled());
    EXPECT_EQ(bare.mode(), u"record"_s);
    EXPECT_FALSE(bare.isAutoMode());
    EXPECT_TRUE(bare.posDialog());
    EXPECT_EQ(bare.matchWindowHours(), 48);
    EXPECT_EQ(bare.amountToleranceCents(), 200);
    EXPECT_EQ(bare.autoApproveLimitCents(), std::nullopt);

    const TransferMonitorSettings nulls = TransferMonitorSettings::fromJson(
        Json{{"enabled", "true"}, {"pos_dialog", nullptr}, {"mode", "auto"}});
    EXPECT_FALSE(nulls.enabled()) << "only the JSON true turns the monitor on";
    EXPECT_TRUE(nulls.posDialog());
    EXPECT_TRUE(nulls.isAutoMode());
    EXPECT_FALSE(TransferMonitorSettings::fromJson(Json{{"pos_dialog", false}}).posDialog());
}

TEST(TransferMonitorRecordsTest, HoursAndAmountsReadLooselyButOnlyWholeHoursCount)
{
    struct Case {
        const char *name;
        Json hours;
        int expectedHours;
        Json tolerance;
        std::int64_t expectedToleranceCents;
    };
    const Case cases[] = {
        {"integers", 24, 24, 1.5, 150},
        {"texts", "24", 24, "1.5", 150},
        {"a real is no whole hour", 24.0, 48, "abc", 200},
        {"a text with a fraction", "24.5", 48, nullptr, 200},
        {"nothing", nullptr, 48, Json::array(), 200},
    };
    for (const Case &c : cases) {
        const TransferMonitorSettings settings = TransferMonitorSettings::fromJson(
            Json{{"match_window_hours", c.hours}, {"amount_tolerance", c.tolerance}});
        EXPECT_EQ(settings.matchWindowHours(), c.expectedHours) << c.name;
        EXPECT_EQ(settings.amountToleranceCents(), c.expectedToleranceCents) << c.name;
    }
}

TEST(TransferMonitorRecordsTest, SettingsWriteSixKeysInOrderAndALimitKeepsItsCents)
{
    const TransferMonitorSettings stored =
        TransferMonitorSettings::fromJson(Json{{"enabled", true},
                                               {"mode", "auto"},
                                               {"auto_approve_limit", 1499.6},
                                               {"match_window_hours", 12},
                                               {"amount_tolerance", 2}});
    EXPECT_EQ(stored.autoApproveLimitCents(), 149960) << "1499.6 is not 1500";
    EXPECT_EQ(json::dump(stored.toJson()),
              R"({"enabled":true,"mode":"auto","auto_approve_limit":1499.6,)"
              R"("match_window_hours":12,"amount_tolerance":2.0,"pos_dialog":true})");

    const TransferMonitorSettings cleared =
        stored.copyWith({.autoApproveLimitCents = 5000, .clearAutoApproveLimit = true});
    EXPECT_EQ(cleared.autoApproveLimitCents(), std::nullopt);
    EXPECT_TRUE(json::member(cleared.toJson(), "auto_approve_limit").is_null());
    // Without the flag a missing limit keeps the current one.
    EXPECT_EQ(stored.copyWith({.enabled = false}).autoApproveLimitCents(), 149960);
    EXPECT_FALSE(stored.copyWith({.enabled = false}).enabled());
    EXPECT_EQ(stored.copyWith({.autoApproveLimitCents = 5000}).autoApproveLimitCents(), 5000);
}

TEST(TransferMonitorRecordsTest, ATransferWithoutAmountOrStatusIsAPendingUnreadableAlert)
{
    const IncomingTransferModel unreadable = IncomingTransferModel::fromJson(
        Json{{"amount", "MVR ???"}, {"raw_text", "Funds Received"}, {"order_number", 1001}});
    EXPECT_EQ(unreadable.status, u"pending"_s);
    EXPECT_TRUE(unreadable.isPending());
    EXPECT_EQ(unreadable.amountCents, std::nullopt);
    EXPECT_EQ(unreadable.amount(), std::nullopt);
    EXPECT_EQ(unreadable.orderNumber, u"1001"_s);
    EXPECT_TRUE(unreadable.id.isEmpty()) << "an absent id is empty, never the text null";

    const IncomingTransferModel read =
        IncomingTransferModel::fromJson(Json{{"id", 7},
                                             {"status", "matched"},
                                             {"amount", "12.345"},
                                             {"currency", "USD"},
                                             {"auto_matched", "yes"},
                                             {"received_at", "2026-12-15T09:00:00Z"},
                                             {"matched_at", "not a time"}});
    EXPECT_EQ(read.id, u"7"_s);
    EXPECT_FALSE(read.isPending());
    EXPECT_EQ(read.amount(), Money::fromCents(1235, u"USD"_s));
    EXPECT_FALSE(read.autoMatched);
    ASSERT_TRUE(read.receivedAt);
    EXPECT_EQ(read.receivedAt->toUTC(), QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(read.matchedAt, std::nullopt);

    EXPECT_THROW(IncomingTransferModel::fromJson(Json{{"bank", 5}}), RecordFormatException);
    EXPECT_THROW(IncomingTransferModel::fromJson(Json::array()), RecordFormatException);
}

TEST(TransferMonitorRecordsTest, ACandidateOrderIsExactUnlessTheServerSaysOtherwise)
{
    const TransferCandidateOrder plain = TransferCandidateOrder::fromJson(Json{{"id", "o1"}});
    EXPECT_TRUE(plain.exactAmount);
    EXPECT_EQ(plain.orderNumber, std::nullopt);
    const TransferCandidateOrder near = TransferCandidateOrder::fromJson(
        Json{{"id", "o2"}, {"exact_amount", false}, {"amount_diff", -1.5}, {"total_price", "99"}});
    EXPECT_FALSE(near.exactAmount);
    EXPECT_EQ(near.amountDiffCents, -150);
    EXPECT_EQ(near.totalPriceCents, 9900);

    const TransferIngestDeviceModel device =
        TransferIngestDeviceModel::fromJson(Json{{"id", "d1"}, {"name", nullptr}});
    EXPECT_EQ(device.name, QString());
    EXPECT_EQ(device.platform, std::nullopt);
}

// The server's own time forms are read by a quick path; every form gives the time the general
// ISO reader gives.
TEST(TransferMonitorRecordsTest, ReceiveTimesReadAsTheIsoReaderReadsThem)
{
    const char *const times[] = {
        "2026-12-15T09:30:00Z",
        "2026-12-15T09:30:00z",
        "2026-12-15T09:30:00+05:00",
        "2026-12-15T09:30:00-03:30",
        "2026-12-15T09:30:00.1Z",
        "2026-12-15T09:30:00.123456Z",
        "2026-12-15T09:30:00.5+01:00",
        "2026-12-15T09:30:00.Z",
        "2026-12-15T09:30:00,5Z",
        "2026-12-15 09:30:00Z",
        "2026-12-15T09:30:00",
        " 2026-12-15T09:30:00Z ",
        "2026-02-30T09:30:00Z",
        "2026-12-15T24:00:00Z",
        "2026-12-15T09:60:00Z",
        "2026-12-15T09:30:00+5:00",
        "2026-12-15T09:30:00+05",
        "2026-12-15T09:30:00+0500",
        "20261215T093000Z",
        "2026-1a-15T09:30:00Z",
        "soon",
    };
    for (const char *text : times) {
        SCOPED_TRACE(text);
        const IncomingTransferModel transfer =
            IncomingTransferModel::fromJson(Json{{"received_at", text}});
        EXPECT_EQ(transfer.receivedAt, parseIsoDateTime(QString::fromUtf8(text).trimmed()));
    }
    const IncomingTransferModel east =
        IncomingTransferModel::fromJson(Json{{"received_at", "2026-12-15T09:30:00.250+05:00"}});
    ASSERT_TRUE(east.receivedAt.has_value());
    EXPECT_EQ(*east.receivedAt, QDateTime(QDate(2026, 12, 15), QTime(4, 30, 0, 250), Qt::UTC));
}
