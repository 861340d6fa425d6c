// The demo backend's receipt settings as the till reads them: each demo store keeps its own,
// and the branding its receipts print is that store's name, address and contacts.

#include "data/api/endpoints/pos_api.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class ReceiptSettingsDemoRoutesTest : public BackendSessionFixture {
protected:
    ReceiptSettingsDemoRoutesTest() { registerDemoRetailRoutes(retail); }

    // The till signed in at the demo store `storeId`.
    std::shared_ptr<PosApi> at(const char *storeId)
    {
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001."_s + QLatin1String(storeId));
        return container.read(posApiProvider);
    }
    static Json resolved(const Json &answer)
    {
        return fieldOf(fieldOf(answer, "data"), "resolved");
    }
};

} // namespace

TEST_F(ReceiptSettingsDemoRoutesTest, EachStorePrintsItsOwnNameAndKeepsItsOwnSettings)
{
    const Json mart = resolved(await(at(demo::kMartId)->getReceiptSettings()));
    EXPECT_EQ(fieldOf(mart, "store_name"), "Kelvra Demo Mart");
    EXPECT_EQ(fieldOf(mart, "header_text"), "Kelvra Demo Mart");
    EXPECT_EQ(fieldOf(mart, "address"),
              (Json::array({"Majeedhee Magu 12", "Male 20026", "Maldives"})));
    EXPECT_EQ(fieldOf(mart, "phone"), "+9603001234");

    // A header override prints in place of the name; the store's name stays its own.
    const Json changed =
        await(at(demo::kMartId)->updateReceiptSettings({{"header_text", "Demo Mart Male"}}));
    EXPECT_EQ(fieldOf(resolved(changed), "header_text"), "Demo Mart Male");
    EXPECT_EQ(fieldOf(resolved(changed), "store_name"), "Kelvra Demo Mart");

    // The outlet has settings of its own, untouched by the mart's change.
    const Json outlet = await(at(demo::kOutletId)->getReceiptSettings());
    EXPECT_EQ(fieldOf(resolved(outlet), "store_name"), "Kelvra Demo Outlet");
    EXPECT_EQ(fieldOf(resolved(outlet), "header_text"), "Kelvra Demo Outlet");
    EXPECT_EQ(fieldOf(fieldOf(outlet, "data"), "receipt"), Json::object());
    EXPECT_EQ(fieldOf(resolved(outlet), "address")[0], "Chandhanee Magu 4");

    const Json again = await(at(demo::kMartId)->getReceiptSettings());
    EXPECT_EQ(fieldOf(fieldOf(again, "data"), "receipt"),
              (Json{{"header_text", "Demo Mart Male"}}));
    const Json reset = await(at(demo::kMartId)->resetReceiptSettings());
    EXPECT_EQ(fieldOf(resolved(reset), "header_text"), "Kelvra Demo Mart");
}

TEST_F(ReceiptSettingsDemoRoutesTest, ARequestForNoDemoStoreIsRefused)
{
    const std::exception_ptr failure = failureOf(at("99")->getReceiptSettings());
    ASSERT_TRUE(failure);
    EXPECT_EQ(userMessage(failure), u"No store selected."_s);
}
