// The currencies section's Save and removal over the demo backend: the requests in row order,
// a refused rate sending nothing, the retry after a refusal going on from the refused row, and
// a row never saved removed without a request.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "features/admin_settings/state/currency_settings_rules.h"
#include "features/auth/state/step_up_provider.h"
#include "foundation/constants/storage_keys.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class CurrencySavesTest : public SessionRestoreFixture {
protected:
    CurrencySavesTest()
    {
        registerDemoRetailRoutes(retail);
        // The owner holds "currency:write": writes go without asking unless refused.
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"currency:write"_s}));
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }

    AdminSettingsPanelController &open()
    {
        AdminSettingsPanelUi ui;
        ui.isShown = [] { return true; };
        ui.notice = [this](QString text, std::chrono::milliseconds) { notices << text; };
        ui.stepUp = [this](StepUpPrompt prompt) -> QCoro::Task<std::optional<StepUpResult>> {
            ++prompts;
            auto asking =
                container.read(stepUpApproverProvider)
                    ->approve(StepUpRequest(prompt.abilities, StepUpRequest::Mode::manager,
                                            QString::fromLatin1(demo::kRetailManagerPin)));
            co_return co_await std::move(asking);
        };
        panel = std::make_unique<AdminSettingsPanelController>(
            container, AdminSettingsSection::currencies, ui);
        await(panel->load());
        return *panel;
    }
    // The shown rows plus EUR added here, USD's rate typed as `usdRate`.
    void editWithEur(const char *usdRate)
    {
        Json data = addCurrency(panel->state().sectionData,
                                currencyCatalogOptions(*panel->state().secondaryData, {}));
        data["currencies"][1]["exchange_rate"] = usdRate;
        panel->replaceSection(data);
    }
    QStringList sent() const
    {
        QStringList out;
        for (const RecordedRequest &request : retail.requests()) {
            if (request.path.startsWith(u"/api/v1/currencies/store"_s) && request.method != "GET")
                out << QString::fromLatin1(request.method) + u' ' + request.path;
        }
        return out;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanelController> panel;
    int prompts = 0;
    QStringList notices;
};

} // namespace

TEST_F(CurrencySavesTest, ASaveAttachesTheNewRowUpdatesTheSavedOnesThenSetsTheDefault)
{
    AdminSettingsPanelController &controller = open();
    ASSERT_EQ(currencyRows(controller.state().sectionData).size(), 2) << "MVR and USD";
    editWithEur("0.07");
    retail.clearRequests();
    await(controller.saveCurrencies());
    EXPECT_EQ(controller.state().error, std::nullopt);
    EXPECT_EQ(sent(), (QStringList{u"PUT /api/v1/currencies/store/MVR"_s,
                                   u"PUT /api/v1/currencies/store/USD"_s,
                                   u"POST /api/v1/currencies/store"_s,
                                   u"POST /api/v1/currencies/store/default"_s}));
    const RecordedRequest attach = retail.requests("POST", u"/api/v1/currencies/store"_s).front();
    EXPECT_FALSE(attach.header("idempotency-key").isEmpty());
    EXPECT_EQ(fieldOf(attach.json(), "currency_code"), Json("EUR"));
    EXPECT_EQ(fieldOf(retail.requests("POST", u"/api/v1/currencies/store/default"_s).front().json(),
                      "currency_code"),
              Json("MVR"));
    EXPECT_EQ(notices, QStringList{u"Currency settings saved"_s});
    const QList<Json> rows = currencyRows(controller.state().sectionData);
    ASSERT_EQ(rows.size(), 3) << "reloaded with EUR saved";
    EXPECT_FALSE(currencyRowIsLocal(rows[2]));
    EXPECT_EQ(fieldOf(rows[1], "exchange_rate"), Json(0.07));
}

TEST_F(CurrencySavesTest, ARateWithACommaIsRefusedAndNothingIsSent)
{
    AdminSettingsPanelController &controller = open();
    editWithEur("3,75");
    retail.clearRequests();
    await(controller.saveCurrencies());
    EXPECT_EQ(controller.state().error, u"Enter a valid exchange rate."_s);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(prompts, 0);
}

TEST_F(CurrencySavesTest, AfterARefusalInTheMiddleTheApprovedRetryAttachesNothingAgain)
{
    AdminSettingsPanelController &controller = open();
    // EUR first (an attach), then USD, whose first update is refused.
    Json data = addCurrency(controller.state().sectionData,
                            currencyCatalogOptions(*controller.state().secondaryData, {}));
    Json rows = Json::array({data["currencies"][2], data["currencies"][0], data["currencies"][1]});
    data["currencies"] = rows;
    controller.replaceSection(data);
    retail.onSequence(
        "PUT", u"/api/v1/currencies/store/:code"_s,
        {FakeResponse::json(200, Json{{"data", Json::object()}}),
         FakeResponse::json(403, Json{{"message", "This action requires currency:write."}}),
         FakeResponse::json(200, Json{{"data", Json::object()}})});
    retail.clearRequests();
    await(controller.saveCurrencies());
    EXPECT_EQ(controller.state().error, std::nullopt);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(
        sent(),
        (QStringList{u"POST /api/v1/currencies/store"_s, u"PUT /api/v1/currencies/store/MVR"_s,
                     u"PUT /api/v1/currencies/store/USD"_s, u"PUT /api/v1/currencies/store/USD"_s,
                     u"POST /api/v1/currencies/store/default"_s}))
        << "the retry goes on from the refused row";
}

TEST_F(CurrencySavesTest, RemovingARowNeverSavedSendsNothingAndASavedOneIsRemovedAtOnce)
{
    AdminSettingsPanelController &controller = open();
    editWithEur("0.07");
    const Json eur = currencyRows(controller.state().sectionData).at(2);
    retail.clearRequests();
    await(controller.removeStoreCurrency(eur));
    EXPECT_TRUE(retail.requests().isEmpty());
    EXPECT_EQ(currencyRows(controller.state().sectionData).size(), 2);

    const Json usd = currencyRows(controller.state().sectionData).at(1);
    await(controller.removeStoreCurrency(usd));
    EXPECT_EQ(sent(), QStringList{u"DELETE /api/v1/currencies/store/USD"_s});
    EXPECT_EQ(notices, QStringList{u"Currency removed"_s});
    EXPECT_EQ(currencyRows(controller.state().sectionData).size(), 1);
}
