// The demo authentication service's e-mail change as the real one runs it, over loopback: the
// confirmed address becomes the account's, for its answers and its next sign-in; a wrong code
// or an address never asked for changes nothing.

#include "data/api/endpoints/kelvra_auth_api.h"

#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class DemoAccountEmailTest : public ::testing::Test {
protected:
    DemoAccountEmailTest()
    {
        auth.setClock(clock);
        registerDemoAuthRoutes(auth);
    }

    static std::shared_ptr<HttpConnection> connectionTo(const QUrl &baseUrl, Clock &clock)
    {
        auto connection = std::make_shared<HttpConnection>(baseUrl, clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        return connection;
    }
    // The account's address as a sign-in answers it; none when the sign-in is refused.
    std::optional<std::optional<QString>> signInAddress(const QString &identifier)
    {
        try {
            const KelvraAuthTokenResponse token =
                await(api.login(identifier, QString::fromLatin1(demo::kPassword)));
            return token.user ? token.user->email : std::nullopt;
        } catch (...) {
            return std::nullopt;
        }
    }
    QString accessTokenOf(const QString &identifier)
    {
        return await(api.login(identifier, QString::fromLatin1(demo::kPassword))).accessToken;
    }

    FakeClock clock;
    FakeBackend auth;
    KelvraAuthApi api{connectionTo(auth.baseUrl(), clock)};
};

} // namespace

TEST_F(DemoAccountEmailTest, AConfirmedChangePutsTheNewAddressOnTheAccount)
{
    const struct {
        const char *name;
        QString identifier; // how the account signs in before the change
        bool oldAddressSignsIn;
    } cases[] = {
        {"an account without an address", QString::fromLatin1(demo::kPhoneOnlyNumber), false},
        {"an account with one", QString::fromLatin1(demo::kEmail), true},
    };
    int next = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString address = u"changed%1@shop.mv"_s.arg(++next);
        const QString token = accessTokenOf(c.identifier);
        await(api.requestEmailChange(token, address));

        EXPECT_TRUE(failureOf(api.confirmEmailChange(token, u"000000"_s, address)))
            << "a wrong code";
        EXPECT_TRUE(failureOf(api.confirmEmailChange(
            token, QString::fromLatin1(demo::kVerificationCode), u"other@shop.mv"_s)))
            << "an address no code was sent to";
        EXPECT_FALSE(signInAddress(address)) << "not the account's yet";

        await(api.confirmEmailChange(token, QString::fromLatin1(demo::kVerificationCode), address));
        EXPECT_EQ(signInAddress(address), std::optional<std::optional<QString>>(address))
            << "the new address signs in and is the account's";
        if (c.oldAddressSignsIn)
            EXPECT_FALSE(signInAddress(c.identifier)) << "the old address is no longer its";
        else
            EXPECT_EQ(signInAddress(c.identifier), std::optional<std::optional<QString>>(address))
                << "the phone number still signs in";
    }
    // The first new address is taken now: the other account may not ask for it.
    EXPECT_TRUE(failureOf(
        api.requestEmailChange(accessTokenOf(u"changed2@shop.mv"_s), u"changed1@shop.mv"_s)));
}
