// The staff section's writes over the demo backend: a create asks for the approval once and
// keeps its Idempotency-Key through a refused approval, an edit sends the member without the
// PIN instructions and then the PIN, a failed fresh read edits the listed copy, and a member
// without an id sends nothing.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "features/admin_settings/state/staff_settings_rules.h"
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

class StaffWritesTest : public SessionRestoreFixture {
protected:
    StaffWritesTest()
    {
        registerDemoRetailRoutes(retail);
        // The manager: without "staff:write", every write asks for an approval first.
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
            titles << prompt.title;
            const QStringList abilities =
                refuseFirstApproval ? QStringList{u"settings:write"_s} : prompt.abilities;
            refuseFirstApproval = false;
            auto asking =
                container.read(stepUpApproverProvider)
                    ->approve(StepUpRequest(abilities, StepUpRequest::Mode::manager,
                                            QString::fromLatin1(demo::kRetailManagerPin)));
            co_return co_await std::move(asking);
        };
        panel = std::make_unique<AdminSettingsPanelController>(container,
                                                               AdminSettingsSection::staff, ui);
        await(panel->load());
        return *panel;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanelController> panel;
    QStringList titles;
    QStringList notices;
    bool refuseFirstApproval = false;
};

Json newMember()
{
    StaffDraft draft = StaffDraft::from(std::nullopt);
    draft.name = u"Aisha Adam"_s;
    draft.email = u"aisha@kelvra.test"_s;
    draft.pin = u"1357"_s;
    return std::get<Json>(draft.submit());
}

} // namespace

TEST_F(StaffWritesTest, TheSectionShowsTheFirstPageAndTheServersTotal)
{
    AdminSettingsPanelController &controller = open();
    EXPECT_EQ(staffMembers(controller.state().sectionData).size(), 25);
    EXPECT_EQ(staffTotal(controller.state().sectionData), 30);
    EXPECT_EQ(staffMemberId(AdminSettingsPanelController::editablePayload(
                  controller.state().secondaryData.value_or(Json()))),
              u"501"_s)
        << "the member using the panel";
}

TEST_F(StaffWritesTest, ACreateRefusedOnceIsSentAgainWithItsKeyThenTheAdviceFollows)
{
    refuseFirstApproval = true;
    AdminSettingsPanelController &controller = open();
    int advised = 0;
    bool busyDuringAdvice = false;
    await(controller.createStaff(newMember(), [&]() -> QCoro::Task<> {
        ++advised;
        busyDuringAdvice = controller.state().busy;
        co_return;
    }));
    const QList<RecordedRequest> posts = retail.requests("POST", u"/api/v1/staff"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(titles, (QStringList{u"Staff confirmation"_s, u"Staff confirmation"_s}));
    EXPECT_FALSE(posts[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(posts[0].header("idempotency-key"), posts[1].header("idempotency-key"));
    EXPECT_EQ(fieldOf(posts[1].json(), "pos_pin"), Json("1357"));
    EXPECT_EQ(notices, QStringList{u"Staff member created"_s});
    EXPECT_EQ(advised, 1);
    EXPECT_TRUE(busyDuringAdvice) << "the panel stays busy until the advice is closed";
    EXPECT_FALSE(controller.state().busy);
    EXPECT_EQ(staffTotal(controller.state().sectionData), 31) << "reloaded after the create";

    await(controller.createStaff(newMember()));
    EXPECT_EQ(controller.state().error, u"The email has already been taken."_s)
        << "another confirmation is another create";
    const QList<RecordedRequest> again = retail.requests("POST", u"/api/v1/staff"_s);
    ASSERT_EQ(again.size(), 3);
    EXPECT_NE(again[2].header("idempotency-key"), posts[0].header("idempotency-key"));
}

TEST_F(StaffWritesTest, AnEditSendsTheMemberWithoutThePinThenThePin)
{
    AdminSettingsPanelController &controller = open();
    const Json listed = staffMembers(controller.state().sectionData).at(1);
    const Json member = await(controller.readStaffForEdit(listed));
    EXPECT_EQ(staffMemberId(member), u"502"_s);
    StaffDraft draft = StaffDraft::from(member);
    draft.name = u"Ali H."_s;
    draft.pin = u"2468"_s;
    retail.clearRequests();
    await(controller.updateStaff(u"502"_s, std::get<Json>(draft.submit())));
    EXPECT_EQ(controller.state().error, std::nullopt);
    QList<RecordedRequest> writes;
    for (const RecordedRequest &request : retail.requests()) {
        if (request.method != "GET" && !request.path.contains(u"step-up"_s))
            writes << request;
    }
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].method, "PUT");
    EXPECT_EQ(writes[0].path, u"/api/v1/staff/502"_s);
    EXPECT_FALSE(writes[0].json().contains("_pin_action"));
    EXPECT_FALSE(writes[0].json().contains("pos_pin"));
    EXPECT_EQ(fieldOf(writes[0].json(), "name"), Json("Ali H."));
    EXPECT_EQ(writes[1].method, "PUT");
    EXPECT_EQ(writes[1].path, u"/api/v1/staff/502/pin"_s);
    EXPECT_EQ(writes[1].json().dump(), Json({{"pin", "2468"}}).dump());
    EXPECT_EQ(notices, QStringList{u"Staff member updated"_s});

    // Removing the PIN: the update, then the removal.
    StaffDraft removing = StaffDraft::from(member);
    removing.setRemovePin(true);
    retail.clearRequests();
    await(controller.updateStaff(u"502"_s, std::get<Json>(removing.submit())));
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/staff/502/pin"_s), 1);
    EXPECT_EQ(retail.count("PUT", u"/api/v1/staff/502/pin"_s), 0);
}

TEST_F(StaffWritesTest, AFailedFreshReadShowsItsErrorAndEditsTheListedCopy)
{
    AdminSettingsPanelController &controller = open();
    const Json gone{{"id", "999"}, {"name", "Gone"}};
    const Json member = await(controller.readStaffForEdit(gone));
    EXPECT_EQ(member, gone);
    EXPECT_EQ(controller.state().error, u"Staff member not found."_s);
    EXPECT_FALSE(controller.state().busy);
}

TEST_F(StaffWritesTest, ADeleteAsksFirstAndReloads)
{
    AdminSettingsPanelController &controller = open();
    await(controller.deleteStaff(u"503"_s));
    EXPECT_EQ(titles, QStringList{u"Staff confirmation"_s});
    EXPECT_EQ(notices, QStringList{u"Staff member deleted"_s});
    EXPECT_EQ(staffTotal(controller.state().sectionData), 29);
}

TEST_F(StaffWritesTest, AMemberWithoutAnIdSendsNothing)
{
    AdminSettingsPanelController &controller = open();
    retail.clearRequests();
    await(controller.updateStaff(u"  "_s, newMember()));
    await(controller.deleteStaff(QString()));
    EXPECT_EQ(await(controller.readStaffForEdit(Json{{"name", "x"}})), Json({{"name", "x"}}));
    EXPECT_TRUE(retail.requests().isEmpty());
    EXPECT_TRUE(titles.isEmpty());
}
