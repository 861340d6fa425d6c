// Reading one feed element: lenient on every field, so an odd value never fails the feed.

#include "data/models/app_notification_model.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(AppNotificationModel, ReadsEveryFieldLeniently)
{
    struct Case {
        const char *name;
        Json element;
        QString id;
        QString type;
        Json data;
        bool hasReadAt;
        bool hasCreatedAt;
    };
    const Json data = {{"title", "Hi"}, {"order_number", 1042}};
    const Case cases[] = {
        {"complete",
         {{"id", "n1"},
          {"type", "order.created"},
          {"data", data},
          {"read_at", "2026-12-14T10:00:00Z"},
          {"created_at", "2026-12-14T09:59:00.000000Z"}},
         "n1",
         "order.created",
         data,
         true,
         true},
        {"numeric id, no type",
         {{"id", 42}, {"type", nullptr}},
         "42",
         "unknown",
         Json::object(),
         false,
         false},
        {"absent id", {{"type", 7}}, "", "7", Json::object(), false, false},
        {"data not an object",
         {{"id", "a"}, {"data", Json::array({1, 2})}},
         "a",
         "unknown",
         Json::object(),
         false,
         false},
        {"empty and odd times",
         {{"id", "b"}, {"read_at", ""}, {"created_at", "yesterday"}},
         "b",
         "unknown",
         Json::object(),
         false,
         false},
        {"time not a text",
         {{"id", "c"}, {"created_at", 1734170000}},
         "c",
         "unknown",
         Json::object(),
         false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AppNotification n = AppNotification::fromJson(c.element);
        EXPECT_EQ(n.id(), c.id);
        EXPECT_EQ(n.type(), c.type);
        EXPECT_EQ(n.data(), c.data);
        EXPECT_EQ(n.readAt().has_value(), c.hasReadAt);
        EXPECT_EQ(n.createdAt().has_value(), c.hasCreatedAt);
        EXPECT_EQ(n.isUnread(), !c.hasReadAt);
    }
}

TEST(AppNotificationModel, KeepsTheOffsetAsWrittenAndRoundTrips)
{
    const AppNotification n =
        AppNotification::fromJson({{"id", "n1"},
                                   {"type", "x"},
                                   {"data", {{"url", "/orders/1"}, {"extra", true}}},
                                   {"read_at", nullptr},
                                   {"created_at", "2024-03-07T23:30:00+05:00"}});
    ASSERT_TRUE(n.createdAt());
    EXPECT_EQ(n.createdAt()->date(), QDate(2024, 3, 7));
    EXPECT_EQ(n.createdAt()->toUTC(), QDateTime(QDate(2024, 3, 7), QTime(18, 30), Qt::UTC));
    EXPECT_EQ(AppNotification::fromJson(n.toJson()), n);
}
