// The demo's store creation as the retail platform answers it: a store an account creates joins
// its user record, a create sent again under its "Idempotency-Key" answers the first store, and
// a taken subdomain is refused with suggestions.

#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class DemoOnboardingRoutesTest : public ::testing::Test {
protected:
    DemoOnboardingRoutesTest()
    {
        registerDemoRetailRoutes(retail);
        registerDemoAuthRoutes(auth);
    }

    // The demo account's account-level retail token.
    static RecordedRequest accountRequest(const char *method, const QString &path,
                                          Json body = nullptr, QByteArray key = {})
    {
        RecordedRequest request;
        request.method = method;
        const qsizetype query = path.indexOf(u'?');
        request.path = path.left(query);
        request.rawPath = request.path.toUtf8();
        if (query >= 0)
            request.query = QUrlQuery(path.mid(query + 1));
        request.headers.insert("authorization", "Bearer demo-retail.1001");
        if (!key.isEmpty())
            request.headers.insert("idempotency-key", key);
        if (!body.is_null())
            request.body = json::dump(body);
        return request;
    }

    FakeBackend retail;
    FakeBackend auth;
};

const QString kDemoStoresPath = u"/api/v1/platform/stores"_s;

} // namespace

TEST_F(DemoOnboardingRoutesTest, ACreatedStoreJoinsTheAccountOnceAndTakesItsSubdomain)
{
    const Json body{{"name", "Reef Shop"}, {"slug", "reef-shop"}, {"email", "demo@kelvra.test"}};
    const FakeResponse first =
        retail.dispatch(accountRequest("POST", kDemoStoresPath, body, "key-1"));
    ASSERT_EQ(first.status, 201);
    const Json store = fieldOf(fieldOf(first.body, "data"), "store");
    EXPECT_EQ(fieldOf(store, "slug"), "reef-shop");

    const FakeResponse again =
        retail.dispatch(accountRequest("POST", kDemoStoresPath, body, "key-1"));
    EXPECT_EQ(again.status, 201);
    EXPECT_EQ(fieldOf(fieldOf(again.body, "data"), "store"), store) << "the first store again";

    const FakeResponse user = retail.dispatch(accountRequest("GET", u"/api/v1/platform/user"_s));
    const Json stores = fieldOf(fieldOf(user.body, "data"), "stores");
    ASSERT_EQ(stores.size(), 3u) << "the demo's two stores and the new one";
    EXPECT_EQ(fieldOf(stores.at(2), "id"), fieldOf(store, "id"));

    const FakeResponse taken =
        retail.dispatch(accountRequest("POST", kDemoStoresPath, body, "key-2"));
    EXPECT_EQ(taken.status, 422);
    const FakeResponse check =
        retail.dispatch(accountRequest("GET", u"/api/v1/platform/check-slug?slug=reef-shop"_s));
    const Json answer = fieldOf(check.body, "data");
    EXPECT_EQ(fieldOf(answer, "available"), false);
    EXPECT_EQ(fieldOf(answer, "suggestions").size(), 5u);
}
