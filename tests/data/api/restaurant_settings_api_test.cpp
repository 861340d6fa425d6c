// The restaurant documents and the kitchen station list over loopback: paths and bodies as
// given, an answer without a body read as an empty object, a body that is not an object
// refused, the receipt preview's bytes and its empty answer.

#include "data/api/restaurant/kitchen_station_api.h"
#include "data/api/restaurant/restaurant_settings_api.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/failure_of.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class RestaurantSettingsApiTest : public ::testing::Test {
protected:
    RestaurantSettingsApiTest()
    {
        backend.setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        client = std::make_shared<ApiClient>(connection);
        api = std::make_shared<RestaurantSettingsApi>(client);
        stations = std::make_shared<KitchenStationApi>(client);
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<RestaurantSettingsApi> api;
    std::shared_ptr<KitchenStationApi> stations;
};

struct SettingsApiDocumentCall {
    const char *name;
    QByteArray method;
    QString path;
    std::function<QCoro::Task<Json>(RestaurantSettingsApi &, Json)> call;
};

const SettingsApiDocumentCall kSettingsApiDocumentCalls[] = {
    {"getProfile", "GET", "/api/v1/restaurant", [](auto &api, Json) { return api.getProfile(); }},
    {"getSettings", "GET", "/api/v1/restaurant/settings",
     [](auto &api, Json) { return api.getSettings(); }},
    {"getHours", "GET", "/api/v1/restaurant/hours", [](auto &api, Json) { return api.getHours(); }},
    {"updateProfile", "PUT", "/api/v1/restaurant",
     [](auto &api, Json body) { return api.updateProfile(std::move(body)); }},
    {"updateSettings", "PUT", "/api/v1/restaurant/settings",
     [](auto &api, Json body) { return api.updateSettings(std::move(body)); }},
    {"updateHours", "PUT", "/api/v1/restaurant/hours",
     [](auto &api, Json body) { return api.updateHours(std::move(body)); }},
};

} // namespace

TEST_F(RestaurantSettingsApiTest, EachDocumentGoesToItsPathWithTheMapUnchanged)
{
    const Json hours = Json::parse(R"({"hours": [{"day": 1, "open": "09:00", "closed": false}]})");
    for (const SettingsApiDocumentCall &call : kSettingsApiDocumentCalls) {
        SCOPED_TRACE(call.name);
        backend.clearRoutes();
        backend.clearRequests();
        backend.onJson(call.method, call.path, Json{{"data", {{"answered", call.name}}}});

        const Json answer = await(call.call(*api, hours));
        EXPECT_EQ(answer, (Json{{"data", {{"answered", call.name}}}}));
        const RecordedRequest request = backend.lastRequest();
        EXPECT_EQ(request.method, call.method);
        EXPECT_EQ(request.path, call.path);
        if (call.method == "PUT")
            EXPECT_EQ(request.json().dump(), hours.dump()) << "sent exactly as given";
        else
            EXPECT_TRUE(request.body.isEmpty());
    }
}

TEST_F(RestaurantSettingsApiTest, NoBodyIsAnEmptyObjectAndANonObjectBodyFails)
{
    for (const SettingsApiDocumentCall &call : kSettingsApiDocumentCalls) {
        SCOPED_TRACE(call.name);
        backend.clearRoutes();
        backend.on(call.method, call.path, FakeResponse::empty(200));
        EXPECT_EQ(await(call.call(*api, Json::object())), Json::object());

        backend.onJson(call.method, call.path, Json::array({1, 2}));
        const auto failure = failureOf(call.call(*api, Json::object()));
        ASSERT_TRUE(failure);
        EXPECT_THROW(std::rethrow_exception(failure), FormatException);
    }
}

TEST_F(RestaurantSettingsApiTest, AFailedRequestReachesTheCallerUnchanged)
{
    backend.onJson("GET", "/api/v1/restaurant/settings", Json{{"message", "Restaurant closed"}},
                   404);
    const auto failure = failureOf(api->getSettings());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failureStatus(failure), 404);
    EXPECT_TRUE(describe(failure).contains(QStringLiteral("Restaurant closed")));
}

TEST_F(RestaurantSettingsApiTest, TheReceiptPreviewAsksForAPdfAndGivesItsBytes)
{
    const QByteArray pdf("%PDF-1.4 preview");
    backend.on("POST", "/api/v1/restaurant/settings/receipt-preview",
               FakeResponse::raw(200, pdf, "application/pdf"));
    const Json config{{"show_logo", true}, {"footer", "Thanks"}};

    EXPECT_EQ(await(api->previewReceipt(config, QStringLiteral("guest_check"))), pdf);
    const RecordedRequest request = backend.lastRequest();
    EXPECT_EQ(request.header("Accept"), "application/pdf");
    EXPECT_EQ(request.json().dump(),
              (Json{{"receipt_config", config}, {"document", "guest_check"}}).dump());

    // Not checked to be a PDF: the bytes come back as they came.
    backend.on("POST", "/api/v1/restaurant/settings/receipt-preview",
               FakeResponse::raw(200, "<html>", "text/html"));
    EXPECT_EQ(await(api->previewReceipt(config, QStringLiteral("receipt"))), "<html>");
}

TEST_F(RestaurantSettingsApiTest, AnEmptyReceiptPreviewFails)
{
    backend.on("POST", "/api/v1/restaurant/settings/receipt-preview", FakeResponse::empty(200));
    const auto failure = failureOf(api->previewReceipt(Json::object(), QStringLiteral("receipt")));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const AppException &error) {
        EXPECT_EQ(error.message(), "The backend returned no document preview.");
    }
}

TEST_F(RestaurantSettingsApiTest, KitchenStationsAreActiveOnlyUnlessInactiveAreAsked)
{
    const Json answer{{"data", Json::array({{{"id", "s1"}, {"name", "Grill"}}})}};
    backend.onJson("GET", "/api/v1/kitchen/stations", answer);

    EXPECT_EQ(await(stations->list()), answer);
    EXPECT_EQ(backend.lastRequest().rawQuery, "");
    await(stations->list(true));
    EXPECT_EQ(backend.lastRequest().rawQuery, "active_only=false");

    backend.on("GET", "/api/v1/kitchen/stations", FakeResponse::empty(200));
    EXPECT_EQ(await(stations->list()), Json::object());
    backend.onJson("GET", "/api/v1/kitchen/stations", Json("stations"));
    const auto failure = failureOf(stations->list());
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), FormatException);
}
