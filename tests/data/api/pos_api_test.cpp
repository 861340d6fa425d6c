// The till's point-of-sale calls: paths, bodies, the whole answer handed back, and an empty
// answer refused.

#include "data/api/endpoints/pos_api.h"

#include "foundation/constants/invalid_path_argument.h"
#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace kelvra;
using namespace kelvra::test;

namespace {

using PosApiTest = RetailClientFixture;

struct PosCall {
    const char *method;
    const char *path;
    std::function<QCoro::Task<Json>(PosApi &)> call;
    const char *body; // as sent; empty for none
};

} // namespace

TEST_F(PosApiTest, EachCallReachesItsPathAndYieldsTheWholeAnswer)
{
    const PosCall calls[] = {
        {"GET", "/api/v1/inventory/locations", [](PosApi &api) { return api.getLocations(); }, ""},
        {"GET", "/api/v1/inventory/locations/L%201/levels",
         [](PosApi &api) {
             return api.getInventoryByLocation(QStringLiteral("L 1"), 100, 1, QStringLiteral("all"),
                                               false, std::nullopt);
         },
         ""},
        {"GET", "/api/v1/pos/app-config/receipt-settings",
         [](PosApi &api) { return api.getReceiptSettings(); }, ""},
        {"PUT", "/api/v1/pos/app-config/receipt-settings",
         [](PosApi &api) {
             return api.updateReceiptSettings(Json{{"b", 1}, {"a", 2}});
         },
         R"({"b":1,"a":2})"},
        {"POST", "/api/v1/pos/app-config/receipt-settings/reset",
         [](PosApi &api) { return api.resetReceiptSettings(); }, ""},
        {"GET", "/api/v1/pos/app-config/invoice-settings",
         [](PosApi &api) { return api.getInvoiceSettings(); }, ""},
        {"PUT", "/api/v1/pos/app-config/invoice-settings",
         [](PosApi &api) {
             return api.updateInvoiceSettings(Json{{"x", true}});
         },
         R"({"x":true})"},
        {"POST", "/api/v1/pos/app-config/invoice-settings/reset",
         [](PosApi &api) { return api.resetInvoiceSettings(); }, ""},
        {"GET", "/api/v1/pos/app-config/barcode-settings",
         [](PosApi &api) { return api.getBarcodeSettings(); }, ""},
        {"GET", "/api/v1/pos/app-config/customer-fields",
         [](PosApi &api) { return api.getCustomerFields(); }, ""},
        {"POST", "/api/v1/pos/validate-gift-card",
         [](PosApi &api) { return api.validateGiftCard("G-1"); }, R"({"code":"G-1"})"},
        {"POST", "/api/v1/pos/store-credit",
         [](PosApi &api) { return api.validateStoreCredit("c1"); }, R"({"customer_id":"c1"})"},
        {"POST", "/api/v1/pos/held-orders",
         [](PosApi &api) {
             return api.holdOrder(Json{{"items", Json::array()}});
         },
         R"({"cart":{"items":[]}})"},
        {"POST", "/api/v1/pos/held-orders",
         [](PosApi &api) {
             return api.holdOrder(Json::object(), QStringLiteral("c1"), QStringLiteral("Tab 2"),
                                  QStringLiteral("back soon"));
         },
         R"({"cart":{},"customer_id":"c1","note":"back soon","name":"Tab 2"})"},
        {"GET", "/api/v1/pos/held-orders", [](PosApi &api) { return api.getHeldOrders(); }, ""},
        {"DELETE", "/api/v1/pos/held-orders/h%2F1",
         [](PosApi &api) { return api.deleteHeldOrder("h/1"); }, ""},
    };
    const Json envelope{{"success", true}, {"data", {{"id", "1"}}}};
    for (const PosCall &call : calls) {
        SCOPED_TRACE(call.path);
        backend.clearRoutes();
        backend.clearRequests();
        backend.onJson("*", QStringLiteral("/*"), envelope);

        EXPECT_EQ(await(call.call(*posApi)), envelope);
        const RecordedRequest request = backend.lastRequest();
        EXPECT_EQ(request.method, call.method);
        EXPECT_EQ(request.rawPath, call.path);
        EXPECT_EQ(request.body, call.body);

        const bool deletion = std::string_view(call.method) == "DELETE";
        backend.on("*", QStringLiteral("/*"), FakeResponse::empty(deletion ? 204 : 200));
        if (deletion) {
            // A deletion answered 204 is done: reporting it failed would keep a recalled
            // cart's held order neither on the server nor in the cart.
            EXPECT_EQ(await(call.call(*posApi)), Json::object());
        } else {
            EXPECT_NE(failureOf(call.call(*posApi)), nullptr) << "an empty answer fails";
        }
    }
}

TEST_F(PosApiTest, AnEmptyHeldOrderIdIsRefusedBeforeSending)
{
    EXPECT_THROW(std::rethrow_exception(failureOf(posApi->deleteHeldOrder(""))),
                 InvalidPathArgument);
    EXPECT_TRUE(backend.requests().isEmpty());
}
