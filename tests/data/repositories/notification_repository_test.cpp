// The feed client and repository against a loopback backend: request shapes, lenient
// answers, and no request at all without a retail store.

#include "data/api/endpoints/notification_api.h"
#include "data/api/http_providers.h"
#include "data/repositories/notification_repository.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/notification_session_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kUnread = QStringLiteral("/api/v1/notifications/unread-count");
const QString kList = QStringLiteral("/api/v1/notifications");
const QString kPreferences = QStringLiteral("/api/v1/notifications/preferences");

class NotificationRepositoryTest : public NotificationSessionFixture {
protected:
    NotificationRepositoryTest()
        : api(std::make_shared<NotificationApi>(retailClient()))
        , repository(api, [this] { return supported; })
    {}

    std::shared_ptr<NotificationApi> api;
    bool supported = true;
    NotificationRepository repository;
};

} // namespace

TEST_F(NotificationRepositoryTest, ReadsTheUnreadCountLeniently)
{
    struct Case {
        const char *name;
        Json body;
        int count;
    };
    const Case cases[] = {
        {"integer", {{"data", {{"unread", 7}}}}, 7},
        {"real is truncated", {{"data", {{"unread", 4.9}}}}, 4},
        {"text is not a number", {{"data", {{"unread", "4"}}}}, 0},
        {"data is a list", {{"data", Json::array()}}, 0},
        {"no data", Json::object(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.onJson("GET", kUnread, c.body);
        EXPECT_EQ(await(repository.unreadCount()), c.count);
    }
    EXPECT_EQ(retail.lastRequest().method, "GET");
}

TEST_F(NotificationRepositoryTest, FetchesOnePageAndKeepsOnlyObjects)
{
    retail.onJson(
        "GET", kList,
        {{"data", {{{"id", "a"}, {"type", "order.created"}}, 5, "text", nullptr, {{"id", "b"}}}},
         {"meta", {{"total", 2}}}});
    const QList<AppNotification> feed = await(repository.fetch());
    ASSERT_EQ(feed.size(), 2);
    EXPECT_EQ(feed[0].id(), "a");
    EXPECT_EQ(feed[1].id(), "b");
    EXPECT_EQ(feed[1].type(), "unknown");
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("per_page")), "25");

    retail.onJson("GET", kList, {{"data", Json::object()}});
    EXPECT_TRUE(await(repository.fetch()).isEmpty());
    retail.on("GET", kList, FakeResponse::empty(200));
    EXPECT_TRUE(await(repository.fetch()).isEmpty());
}

TEST_F(NotificationRepositoryTest, MarksReadWithTheIdAsOneSegment)
{
    retail.onJson("POST", QStringLiteral("/api/v1/notifications/:id/read"), Json::object());
    retail.onJson("POST", QStringLiteral("/api/v1/notifications/read-all"), Json::object());

    await(repository.markAsRead(QStringLiteral("n 1/../x")));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/notifications/n%201%2F..%2Fx/read");
    EXPECT_TRUE(retail.lastRequest().body.isEmpty());

    await(repository.markAllAsRead());
    EXPECT_EQ(retail.lastRequest().path, "/api/v1/notifications/read-all");

    // An empty id is refused before anything is sent.
    const int before = retail.requests().size();
    EXPECT_ANY_THROW(await(repository.markAsRead(QString())));
    EXPECT_EQ(retail.requests().size(), before);
}

TEST_F(NotificationRepositoryTest, PushPreferenceDefaultsWhenTheAnswerHasNoFlag)
{
    retail.onJson("GET", kPreferences, {{"data", {{"push_notifications_enabled", false}}}});
    EXPECT_FALSE(await(repository.getPushEnabled()));
    retail.onJson("GET", kPreferences, {{"data", {{"push_notifications_enabled", "no"}}}});
    EXPECT_TRUE(await(repository.getPushEnabled()));

    retail.onJson("PUT", kPreferences, {{"data", nullptr}});
    EXPECT_FALSE(await(repository.setPushEnabled(false)));
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"push_notifications_enabled", false}}));
    retail.onJson("PUT", kPreferences, {{"data", {{"push_notifications_enabled", true}}}});
    EXPECT_TRUE(await(repository.setPushEnabled(false)));
}

TEST_F(NotificationRepositoryTest, FailuresReachTheCallerAsTheMappedError)
{
    retail.onJson("GET", kList, {{"message", "Store closed"}}, 403);
    try {
        await(repository.fetch());
        FAIL() << "the fetch succeeded";
    } catch (const RequestFailure &failure) {
        try {
            std::rethrow_exception(failure.error());
        } catch (const ForbiddenException &e) {
            EXPECT_EQ(e.message(), "Store closed");
        }
    }
}

TEST_F(NotificationRepositoryTest, WithoutARetailStoreNothingIsSent)
{
    supported = false;
    EXPECT_EQ(await(repository.unreadCount()), 0);
    EXPECT_TRUE(await(repository.fetch()).isEmpty());
    await(repository.markAsRead(QStringLiteral("n1")));
    await(repository.markAllAsRead());
    EXPECT_FALSE(await(repository.getPushEnabled()));
    EXPECT_FALSE(await(repository.setPushEnabled(true)));
    EXPECT_TRUE(retail.requests().isEmpty());
}
