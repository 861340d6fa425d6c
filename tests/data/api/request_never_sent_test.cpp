// Which transport failures say the request surely never reached a server: a refused
// connection does, through the error step too; a reset after the request went out does not.

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "support/async_test.h"
#include "support/closed_port.h"
#include "support/fake_clock.h"
#include "support/raw_tcp_fake.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

RequestFailure neverSentProbe(const QUrl &baseUrl, Clock &clock)
{
    auto connection = std::make_shared<HttpConnection>(baseUrl, clock);
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    ApiClient client(connection);
    try {
        await(client.post(QStringLiteral("/api/v1/pos/held-orders"), Json::object()));
    } catch (const RequestFailure &failure) {
        return failure;
    }
    ADD_FAILURE() << "the request did not fail as a request";
    return RequestFailure(HttpRequest{}, FailureKind::Unknown);
}

TEST(RequestNeverSentTest, ARefusedConnectionIsMarkedAndAResetIsNot)
{
    FakeClock clock;
    const ClosedPort closed;
    const RequestFailure refused = neverSentProbe(closed.url(), clock);
    EXPECT_EQ(refused.kind(), FailureKind::ConnectionError);
    EXPECT_TRUE(refused.neverSent());

    RawTcpFake fake;
    fake.setClock(clock);
    fake.resetAfterRequest();
    const RequestFailure reset = neverSentProbe(fake.baseUrl(), clock);
    EXPECT_EQ(reset.kind(), FailureKind::ConnectionError);
    EXPECT_FALSE(reset.neverSent());
}

} // namespace
