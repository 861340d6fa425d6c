// The panel's record writes by kind over a loopback backend: each kind's write goes out under its
// own permission (no approval asked while it is held), to its kind's path, with its kind's text;
// a write the panel does not offer for a kind sends nothing.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "foundation/constants/storage_keys.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class AdminSettingsRecordRulesTest : public SessionRestoreFixture {
protected:
    AdminSettingsRecordRulesTest()
    {
        retail.onJson("*", u"/api/v1/*"_s, Json{{"data", Json::object()}});
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        // Signed in: inventory writes are keyed by who sends them.
        store->set(StorageKeys::userId, u"1001"_s);
        store->set(StorageKeys::staffId, u"501"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }

    // A panel on the general section, signed in with `permission` alone.
    AdminSettingsPanelController &open(const QString &permission)
    {
        session->set(staffSession(u"11"_s, u"501"_s, {permission}));
        notices.clear();
        prompts = 0;
        AdminSettingsPanelUi ui;
        ui.isShown = [] { return true; };
        ui.notice = [this](QString text, std::chrono::milliseconds) { notices << text; };
        ui.stepUp = [this](StepUpPrompt) -> QCoro::Task<std::optional<StepUpResult>> {
            ++prompts;
            co_return std::nullopt;
        };
        panel.reset();
        panel = std::make_unique<AdminSettingsPanelController>(container,
                                                               AdminSettingsSection::general, ui);
        retail.clearRequests();
        return *panel;
    }
    // The writes sent, as "METHOD raw-path".
    QStringList writesSent() const
    {
        QStringList out;
        for (const RecordedRequest &request : retail.requests()) {
            if (request.method != "GET")
                out << QString::fromLatin1(request.method + ' ' + request.rawPath);
        }
        return out;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanelController> panel;
    QStringList notices;
    int prompts = 0;
};

} // namespace

TEST_F(AdminSettingsRecordRulesTest, EachKindWritesUnderItsPermissionToItsPathWithItsText)
{
    using R = AdminSettingsRecord;
    struct Case {
        R record;
        AdminSettingsRecordIds ids;
        QString permission;
        QString deleted;
        QString deleteText;
        QString updated; // empty: the panel offers no update of the kind
        QString updateText;
    } cases[] = {
        {R::taxRate,
         {u"t1"_s},
         u"tax:write"_s,
         u"DELETE /api/v1/tax/rates/t1"_s,
         u"Tax rate deleted"_s,
         u"PUT /api/v1/tax/rates/t1"_s,
         u"Tax rate updated"_s},
        {R::shippingZone,
         {u"z1"_s},
         u"shipping:write"_s,
         u"DELETE /api/v1/shipping/zones/z1"_s,
         u"Shipping zone deleted"_s,
         u"PUT /api/v1/shipping/zones/z1"_s,
         u"Shipping zone updated"_s},
        {R::shippingRate,
         {u"z1"_s, u"r 2"_s},
         u"shipping:write"_s,
         u"DELETE /api/v1/shipping/zones/z1/rates/r%202"_s,
         u"Shipping rate deleted"_s,
         u"PUT /api/v1/shipping/zones/z1/rates/r%202"_s,
         u"Shipping rate updated"_s},
        {R::inventoryLocation,
         {u"loc-1"_s},
         u"inventory:write"_s,
         u"DELETE /api/v1/inventory/locations/loc-1"_s,
         u"Inventory location deleted"_s,
         u"PUT /api/v1/inventory/locations/loc-1"_s,
         u"Inventory location updated"_s},
        {R::staff,
         {u"502"_s},
         u"staff:write"_s,
         u"DELETE /api/v1/staff/502"_s,
         u"Staff member deleted"_s,
         u"PUT /api/v1/staff/502"_s,
         u"Staff member updated"_s},
        {R::storeCurrency,
         {u"EUR"_s},
         u"currency:write"_s,
         u"DELETE /api/v1/currencies/store/EUR"_s,
         u"Currency removed"_s,
         QString(),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deleted.toStdString());
        AdminSettingsPanelController &controller = open(c.permission);
        EXPECT_TRUE(await(controller.deleteRecord(c.record, c.ids)).saved);
        EXPECT_EQ(writesSent(), QStringList{c.deleted});
        EXPECT_EQ(notices, QStringList{c.deleteText});
        EXPECT_EQ(prompts, 0) << "the kind's permission is held";

        open(c.permission);
        if (c.updated.isEmpty()) {
            EXPECT_THROW(await(panel->updateRecord(c.record, c.ids, Json{{"name", "B"}})),
                         std::invalid_argument);
            EXPECT_TRUE(writesSent().isEmpty());
            continue;
        }
        EXPECT_TRUE(await(panel->updateRecord(c.record, c.ids, Json{{"name", "B"}})).saved);
        EXPECT_EQ(writesSent(), QStringList{c.updated});
        EXPECT_EQ(notices, QStringList{c.updateText});
    }
}

TEST_F(AdminSettingsRecordRulesTest, AnotherKindsPermissionAsksForAnApprovalFirst)
{
    AdminSettingsPanelController &controller = open(u"shipping:write"_s);
    const AdminSettingsWriteOutcome outcome =
        await(controller.deleteRecord(AdminSettingsRecord::taxRate, {u"t1"_s}));
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(writesSent().isEmpty()) << "the approval was refused";
}
