// What a tile shows, derived from the notification: title, subtitle, icon and age.

#include "data/models/app_notification_model.h"
#include "features/notifications/state/notification_link.h"
#include "features/notifications/state/notification_text.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(NotificationText, TitleFromDataOrderNumberOrType)
{
    struct Case {
        const char *type;
        Json data;
        const char *title;
    };
    const Case cases[] = {
        {"order.created", {{"title", ""}, {"order_number", 1042}}, "New order #1042"},
        {"order.created", {{"title", "Order in"}, {"order_number", 1042}}, "Order in"},
        {"order.created", {{"order_number", nullptr}}, "Created"},
        {"OrderPaymentReceived", {{"order_number", "A-7"}}, "Order Payment Received"},
        {"App\\Notifications\\LowStockAlert", Json::object(), "Low Stock Alert"},
        {"low_stock", Json::object(), "Low stock"},
        {"", Json::object(), "Notification"},
        {"unknown", Json::object(), "Unknown"},
        {"x", {{"title", 5}}, "X"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(notificationTitle(
                      AppNotification(QStringLiteral("n1"), QString::fromUtf8(c.type), c.data)),
                  QString::fromUtf8(c.title));
    }
}

TEST(NotificationText, IconByLowerCasedType)
{
    EXPECT_EQ(notificationIconKind(QStringLiteral("OrderPaymentReceived")),
              NotificationIconKind::receipt);
    EXPECT_EQ(notificationIconKind(QStringLiteral("App\\Notifications\\LowStockAlert")),
              NotificationIconKind::warehouse);
    EXPECT_EQ(notificationIconKind(QStringLiteral("InventoryCount")),
              NotificationIconKind::warehouse);
    EXPECT_EQ(notificationIconKind(QStringLiteral("PaymentFailed")),
              NotificationIconKind::payments);
    EXPECT_EQ(notificationIconKind(QStringLiteral("unknown")), NotificationIconKind::bell);
}

TEST(NotificationText, SubtitleIsTheMessageOrOnlyWithoutOneTheBody)
{
    struct Case {
        const char *name;
        Json data;
        std::optional<QString> subtitle;
    };
    const Case cases[] = {
        {"empty message hides the body", {{"message", ""}, {"body", "b"}}, std::nullopt},
        {"no message shows the body", {{"body", "b"}}, QStringLiteral("b")},
        {"null message shows the body", {{"message", nullptr}, {"body", "b"}}, QStringLiteral("b")},
        {"message wins", {{"message", "m"}, {"body", "b"}}, QStringLiteral("m")},
        {"not a text", {{"message", 3}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(notificationSubtitle(
                      AppNotification(QStringLiteral("n1"), QStringLiteral("t"), c.data)),
                  c.subtitle);
    }
}

TEST(NotificationText, TheLinkIsANonEmptyTextUrlOnly)
{
    struct Case {
        Json data;
        std::optional<QString> url;
    };
    const Case cases[] = {
        {{{"url", "/orders/42"}}, QStringLiteral("/orders/42")},
        {{{"url", ""}}, std::nullopt},
        {{{"url", 42}}, std::nullopt},
        {{{"url", nullptr}}, std::nullopt},
        {Json::object(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.dump());
        EXPECT_EQ(
            notificationLinkUrl(AppNotification(QStringLiteral("n1"), QStringLiteral("t"), c.data)),
            c.url);
    }
}

TEST(NotificationText, AgeInTheLargestWholeUnitThenTheDate)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC);
    struct Case {
        qint64 secondsAgo;
        const char *text;
    };
    const Case cases[] = {
        {-300, "just now"},
        {59, "just now"},
        {5 * 60 + 30, "5m ago"},
        {61 * 60, "1h ago"},
        {6 * 86400 + 23 * 3600, "6d ago"},
        {7 * 86400, "2026-12-08"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        EXPECT_EQ(notificationTimeText(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(notificationTimeText(std::nullopt, now), QString());
    // The date as written, not moved into local time.
    const QDateTime written =
        QDateTime::fromString(QStringLiteral("2024-03-07T23:30:00+05:00"), Qt::ISODate);
    EXPECT_EQ(notificationTimeText(written, now), QStringLiteral("2024-03-07"));
}

TEST(NotificationLink, OnlyInAppLocationsAndWebAddressesAreFollowed)
{
    struct Case {
        const char *link;
        NotificationLinkKind kind;
    };
    const Case cases[] = {
        {"/orders/42", NotificationLinkKind::inApp},
        {"/backoffice/inventory?tab=low", NotificationLinkKind::inApp},
        {"https://shop.example.com/o/1", NotificationLinkKind::web},
        {"HTTP://shop.example.com", NotificationLinkKind::web},
        {"//evil.example.com/x", NotificationLinkKind::refused},
        {"file:///etc/passwd", NotificationLinkKind::refused},
        {"javascript:alert(1)", NotificationLinkKind::refused},
        {"C:\\Windows\\system32\\calc.exe", NotificationLinkKind::refused},
        {"\\\\server\\share", NotificationLinkKind::refused},
        {"kelvra://open", NotificationLinkKind::refused},
        {"https:///nohost", NotificationLinkKind::refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(notificationLinkKind(QString::fromUtf8(c.link)), c.kind);
    }
}
