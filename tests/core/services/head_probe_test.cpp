#include "core/services/connectivity/head_probe.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// An address nothing listens on: a backend's port, once the backend is gone.
QUrl closedAddress()
{
    FakeBackend gone;
    return gone.baseUrl();
}

} // namespace

TEST(HeadProbeTest, AnyHttpAnswerIsReachableAndStopsTheProbe)
{
    FakeClock clock;
    FakeBackend restaurant;
    FakeBackend retail;
    for (const int status : {200, 404, 500, 503}) {
        SCOPED_TRACE(status);
        restaurant.on("*", "/", FakeResponse::empty(status));
        HeadProbe probe({restaurant.baseUrl(), retail.baseUrl()}, clock);
        EXPECT_TRUE(await(probe.run()));
        EXPECT_EQ(restaurant.lastRequest().method, "HEAD");
        EXPECT_EQ(restaurant.lastRequest().header("Authorization"), "");
        EXPECT_TRUE(retail.requests().isEmpty());
    }
}

TEST(HeadProbeTest, AnUnreachableTargetMovesOnAndNoneReachableIsFalse)
{
    FakeClock clock;
    FakeBackend retail;
    retail.on("*", "/", FakeResponse::empty(503));
    const QUrl closed = closedAddress();
    EXPECT_TRUE(await(HeadProbe({closed, retail.baseUrl()}, clock).run()));
    EXPECT_EQ(retail.requests().size(), 1);
    EXPECT_FALSE(await(HeadProbe({closed, closed}, clock).run()));
}

TEST(HeadProbeTest, TheSameAddressTwiceIsProbedOnce)
{
    FakeClock clock;
    FakeBackend one;
    HeadProbe probe({one.baseUrl(), QUrl(), one.baseUrl()}, clock);
    EXPECT_EQ(probe.targets(), QList<QUrl>{one.baseUrl()});
}
