// The tax section's rate writes over the demo backend on a fake clock: a committed write makes
// the till read its tax rules again, a create keeps one Idempotency-Key through the retry after
// a refusal, and a rate without an id sends nothing.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "data/repositories/tax_repository.h"
#include "features/auth/state/step_up_provider.h"
#include "features/cart/state/tax_provider.h"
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

class TaxRateWritesTest : public SessionRestoreFixture {
protected:
    TaxRateWritesTest()
    {
        registerDemoRetailRoutes(retail);
        // The manager: without "tax:write", every write asks for an approval first.
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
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
            // The demo's step-up route approves the manager's PIN.
            auto asking = approveByPin(prompt);
            co_return co_await std::move(asking);
        };
        panel = std::make_unique<AdminSettingsPanelController>(container, AdminSettingsSection::tax,
                                                               ui);
        await(panel->load());
        return *panel;
    }
    QCoro::Task<std::optional<StepUpResult>> approveByPin(StepUpPrompt prompt)
    {
        // A refused first approval: one for another ability, which the server answers 403.
        const QStringList abilities =
            refuseFirstApproval ? QStringList{u"settings:write"_s} : prompt.abilities;
        refuseFirstApproval = false;
        auto asking = container.read(stepUpApproverProvider)
                          ->approve(StepUpRequest(abilities, StepUpRequest::Mode::manager,
                                                  QString::fromLatin1(demo::kRetailManagerPin)));
        co_return co_await std::move(asking);
    }
    QList<Json> shownRates() const
    {
        QList<Json> out;
        const Json data = AdminSettingsPanelController::editablePayload(
            panel->state().secondaryData.value_or(Json()));
        for (const Json &rate : fieldOf(data, "rates"))
            out.append(rate);
        return out;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanelController> panel;
    int prompts = 0;
    bool refuseFirstApproval = false;
    QStringList notices;
};

const Json kCityRate{{"name", "City tax"},         {"rate", 2},
                     {"country_code", nullptr},    {"province_code", nullptr},
                     {"zip_codes", Json::array()}, {"priority", 1},
                     {"compound", false},          {"shipping_taxable", false},
                     {"is_active", true}};

} // namespace

TEST_F(TaxRateWritesTest, EachCommittedRateWriteMakesTheTillReadItsTaxRulesAgain)
{
    AdminSettingsPanelController &controller = open();
    const std::shared_ptr<TaxRepository> taxes = container.read(taxRepositoryProvider);
    struct Case {
        const char *what;
        std::function<QCoro::Task<>()> write;
        const char *notice;
    } cases[] = {
        {"create", [&]() -> QCoro::Task<> { co_await controller.createTaxRate(kCityRate); },
         "Tax rate created"},
        {"update",
         [&]() -> QCoro::Task<> {
             Json changed = kCityRate;
             changed["rate"] = 3;
             co_await controller.updateTaxRate(u"tax-1"_s, changed);
         },
         "Tax rate updated"},
        {"delete", [&] { return controller.deleteTaxRate(u"tax-1"_s); }, "Tax rate deleted"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        await(taxes->getTaxConfiguration());
        ASSERT_TRUE(taxes->memoryConfiguration().has_value());
        notices.clear();
        await(c.write());
        EXPECT_EQ(controller.state().error, std::nullopt);
        EXPECT_EQ(notices, QStringList{QString::fromLatin1(c.notice)});
        EXPECT_FALSE(taxes->memoryConfiguration().has_value())
            << "the till's tax rules are forgotten after the write";
        retail.clearRequests();
        const TaxConfiguration next = await(taxes->getTaxConfiguration());
        EXPECT_EQ(retail.count("GET", u"/api/v1/tax/rates"_s), 1)
            << "the next sale reads them from the server";
        EXPECT_EQ(next.rates().size(), shownRates().size());
    }
    EXPECT_EQ(shownRates().size(), 1) << "created, updated and deleted again";
}

TEST_F(TaxRateWritesTest, ACreateRefusedOnceIsRetriedWithTheSameKeyAndAddedOnce)
{
    refuseFirstApproval = true; // the first approval's token is refused by the server
    AdminSettingsPanelController &controller = open();
    await(controller.createTaxRate(kCityRate));
    const QList<RecordedRequest> posts = retail.requests("POST", u"/api/v1/tax/rates"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(prompts, 2) << "asked again after the refusal";
    EXPECT_FALSE(posts[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(posts[0].header("idempotency-key"), posts[1].header("idempotency-key"));
    EXPECT_EQ(posts[1].json().dump(), kCityRate.dump()) << "the body as the editor built it";
    EXPECT_EQ(shownRates().size(), 2);
    EXPECT_EQ(controller.state().error, std::nullopt);

    // Another confirmation is another create.
    await(controller.createTaxRate(kCityRate));
    const QList<RecordedRequest> again = retail.requests("POST", u"/api/v1/tax/rates"_s);
    ASSERT_EQ(again.size(), 3);
    EXPECT_NE(again[2].header("idempotency-key"), posts[0].header("idempotency-key"));
}

TEST_F(TaxRateWritesTest, ARateWithoutAnIdIsNeitherUpdatedNorDeleted)
{
    AdminSettingsPanelController &controller = open();
    retail.clearRequests();
    await(controller.updateTaxRate(u"  "_s, kCityRate));
    await(controller.deleteTaxRate(QString()));
    EXPECT_TRUE(retail.requests().isEmpty());
    EXPECT_EQ(prompts, 0);
}
