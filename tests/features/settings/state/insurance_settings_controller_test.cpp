// The insurance settings flows against the demo backend on loopback, on a fake clock: who
// tries without a token, the one forced approval after a 401/403, the cached token's life,
// a cancelled approval, and the one key of a new payer across every retry.

#include "features/settings/state/insurance_settings_controller.h"

#include "data/repositories/insurance_repository.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kInsuranceControllerSettings = u"/api/v1/settings/pos"_s;
const QString kInsuranceControllerPayers = u"/api/v1/insurance/payers"_s;
const QString kInsuranceControllerPayer = u"/api/v1/insurance/payers/:id"_s;

struct InsuranceNotice {
    QString text;
    std::function<void()> retry;
};

class InsuranceSettingsControllerTest : public BackendSessionFixture {
protected:
    InsuranceSettingsControllerTest()
        : auth(overrideAuth(container, retailStaffSession({u"settings:write"_s})))
    {
        store->set(u"auth_token"_s, u"staff-token"_s);
        registerDemoLoyaltyRoutes(retail);
    }

    InsuranceSettingsUi ui()
    {
        InsuranceSettingsUi ui;
        ui.isShown = [this] { return shown; };
        ui.stepUp = [this]() -> QCoro::Task<std::optional<StepUpResult>> {
            ++asks;
            if (!approve)
                co_return std::nullopt;
            co_return StepUpResult(u"step-%1"_s.arg(asks), clock.now().addSecs(300));
        };
        ui.payerName =
            [this](std::optional<QString> initial) -> QCoro::Task<std::optional<QString>> {
            initialNames.push_back(initial);
            co_return std::optional<QString>(typedName);
        };
        ui.notice = [this](QString text, std::function<void()> retry) {
            notices.push_back({text, std::move(retry)});
        };
        return ui;
    }

    QStringList noticeTexts() const
    {
        QStringList out;
        for (const InsuranceNotice &notice : notices)
            out << notice.text;
        return out;
    }

    // The bearer of each request to `path`, in order.
    QList<QByteArray> bearers(const QByteArray &method, const QString &path) const
    {
        QList<QByteArray> out;
        for (const RecordedRequest &request : retail.requests(method, path))
            out << request.header("Authorization");
        return out;
    }

    // Every write through `path` is refused with `status` unless it carries `token`.
    void refuseWithout(const QByteArray &method, const QString &path, int status,
                       const QByteArray &token)
    {
        retail.onFilter(
            method, path,
            [status, token](const RecordedRequest &request, const RouteParams &,
                            const FakeBackend::Next &next) {
                if (request.header("Authorization") == "Bearer " + token)
                    return next();
                return FakeResponse::json(status, {{"message", "This action requires approval."}});
            });
    }

    std::shared_ptr<TestAuthNotifier> auth;
    bool shown = true;
    bool approve = true;
    int asks = 0;
    std::optional<QString> typedName;
    std::deque<std::optional<QString>> initialNames;
    std::vector<InsuranceNotice> notices;
};

TEST_F(InsuranceSettingsControllerTest, OnlyASettingsWriterTriesWithoutAToken)
{
    AuthState admin = retailStaffSession({u"customers:write"_s});
    admin = AuthState({.status = AuthStatus::staffLoggedIn,
                       .selectedStore = admin.selectedStore(),
                       .staff = StaffModel({.id = u"4"_s, .name = u"Aisha"_s, .role = u"admin"_s}),
                       .selectedStoreBackend = StoreBackend::retail,
                       .permissions = {u"customers:write"_s}});
    ASSERT_TRUE(admin.isAdmin());
    const struct {
        const char *name;
        AuthState session;
        int asks;
        QByteArray bearer;
    } cases[] = {
        {"settings:write", retailStaffSession({u"settings:write"_s}), 0, "Bearer staff-token"},
        {"elevated", retailStaffSession({u"settings:write:elevated"_s}), 0, "Bearer staff-token"},
        {"neither", retailStaffSession({u"settings:read"_s}), 1, "Bearer step-1"},
        {"an administrator without either", admin, 1, "Bearer step-1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auth->set(c.session);
        asks = 0;
        notices.clear();
        retail.clearRequests();
        InsuranceSettingsController controller(container, ui());
        EXPECT_EQ(controller.hasSettingsWrite(), c.asks == 0);
        await(controller.setEnabled(false));
        EXPECT_EQ(asks, c.asks);
        EXPECT_EQ(bearers("PUT", kInsuranceControllerSettings), QList<QByteArray>{c.bearer});
        EXPECT_EQ(retail.lastRequest().json(), Json({{"insurance_enabled", false}}));
        EXPECT_EQ(noticeTexts(), QStringList{u"Insurance disabled"_s});
        EXPECT_FALSE(controller.isBusy());
    }
}

// A refusal of the token asks once more, whatever is cached, and tries once more; any other
// failure, or a second refusal, is reported as it is.
TEST_F(InsuranceSettingsControllerTest, ARefusedTokenAsksOnceMoreAndTriesOnceMore)
{
    const struct {
        const char *name;
        int status;
        QByteArray accepted; // the bearer the server takes
        int asks;
        int attempts;
        QString notice;
    } cases[] = {
        {"403, then approved", 403, "step-1", 1, 2, u"Payer deactivated"_s},
        {"401, then approved", 401, "step-1", 1, 2, u"Payer deactivated"_s},
        {"403 twice", 403, "nobody", 1, 2, u"Could not update insurance settings: "_s},
        {"a 422 is no refusal of the token", 422, "nobody", 0, 1,
         u"Could not update insurance settings: "_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        retail.clearRoutes();
        registerDemoLoyaltyRoutes(retail);
        refuseWithout("PUT", kInsuranceControllerPayer, c.status, c.accepted);
        retail.clearRequests();
        asks = 0;
        notices.clear();
        InsuranceSettingsController controller(container, ui());
        await(controller.setPayerActive(
            InsurancePayer::fromJson(Json{{"id", 2}, {"name", "Allied Insurance"}}), false));
        EXPECT_EQ(asks, c.asks);
        QList<QByteArray> sent = bearers("PUT", u"/api/v1/insurance/payers/2"_s);
        ASSERT_EQ(sent.size(), c.attempts);
        EXPECT_EQ(sent.front(), "Bearer staff-token");
        if (c.attempts == 2) {
            EXPECT_EQ(sent.back(), "Bearer step-1");
        }
        ASSERT_EQ(noticeTexts().size(), 1);
        const QString notice = noticeTexts().front();
        EXPECT_TRUE(notice.startsWith(c.notice)) << notice.toStdString();
        if (c.notice.startsWith(u"Could not"_s)) {
            EXPECT_TRUE(notice.endsWith(u"This action requires approval."_s))
                << notice.toStdString();
        }
        EXPECT_FALSE(notices.front().retry) << "a definite answer is not offered again";
    }
}

TEST_F(InsuranceSettingsControllerTest, ASuccessReloadsTheSettingsAndBothPayerLists)
{
    Subscription settings = container.listen(insuranceSettingsProvider, [](auto, auto &) {});
    Subscription all = container.listen(insurancePayersProvider(true), [](auto, auto &) {});
    Subscription active = container.listen(insurancePayersProvider(false), [](auto, auto &) {});
    ASSERT_TRUE(waitUntil([&] {
        return container.read(insurancePayersProvider(false)).hasValue() &&
               container.read(insurancePayersProvider(true)).hasValue() &&
               container.read(insuranceSettingsProvider).hasValue();
    }));
    InsuranceSettingsController controller(container, ui());
    await(controller.setPayerActive(InsurancePayer::fromJson(Json{{"id", 1}}), false));
    ASSERT_TRUE(waitUntil([&] {
        const auto list = container.read(insurancePayersProvider(false));
        return list.hasValue() && !list.isLoading() && list.value().size() == 1;
    }));
    EXPECT_EQ(container.read(insurancePayersProvider(false)).value().front().name,
              u"Allied Insurance"_s);
    ASSERT_TRUE(
        waitUntil([&] { return !container.read(insurancePayersProvider(true)).isLoading(); }));
    const QList<InsurancePayer> everyone = container.read(insurancePayersProvider(true)).value();
    ASSERT_EQ(everyone.size(), 2) << "a deactivated payer stays listed here";
    EXPECT_FALSE(everyone.front().active);
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", kInsuranceControllerSettings) == 2; }));

    // A refused write reloads nothing.
    retail.on("PUT", kInsuranceControllerPayer,
              FakeResponse::json(422, {{"message", "The name field is required."}}));
    typedName = u"Allied"_s;
    await(controller.editPayer(everyone.back()));
    EXPECT_EQ(initialNames.back(), u"Allied Insurance"_s);
    drainEvents();
    EXPECT_EQ(retail.count("GET", kInsuranceControllerSettings), 2);
}

TEST_F(InsuranceSettingsControllerTest, TheTokenIsReusedUntilThirtySecondsBeforeItsExpiry)
{
    auth->set(retailStaffSession({}));
    InsuranceSettingsController controller(container, ui());
    await(controller.setEnabled(false)); // approved until 09:05:00
    EXPECT_EQ(asks, 1);
    clock.advance(200s); // 100 s left
    await(controller.setEnabled(true));
    EXPECT_EQ(asks, 1) << "within the token's life";
    clock.advance(69s); // 31 s left
    await(controller.setPayerActive(InsurancePayer::fromJson(Json{{"id", 1}}), true));
    EXPECT_EQ(asks, 1);
    clock.advance(2s); // 29 s left
    await(controller.setEnabled(false));
    EXPECT_EQ(asks, 2) << "too close to its expiry";
    EXPECT_EQ(bearers("PUT", kInsuranceControllerSettings),
              QList<QByteArray>({"Bearer step-1", "Bearer step-1", "Bearer step-2"}));

    // Another staff member never gets the one approved for someone else.
    auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
                         .staff = StaffModel({.id = u"9"_s, .name = u"Hassan"_s}),
                         .selectedStoreBackend = StoreBackend::retail}));
    await(controller.setEnabled(true));
    EXPECT_EQ(asks, 3);
    EXPECT_EQ(noticeTexts(),
              QStringList({"Insurance disabled", "Insurance enabled", "Payer activated",
                           "Insurance disabled", "Insurance enabled"}));
}

TEST_F(InsuranceSettingsControllerTest, ACancelledApprovalChangesNothingAndSaysNothing)
{
    approve = false;
    // Before the first attempt, and on the forced one after a refusal.
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer);
        auth->set(retailStaffSession(writer ? QStringList{u"settings:write"_s} : QStringList{}));
        refuseWithout("PUT", kInsuranceControllerSettings, 403, "nobody");
        retail.clearRequests();
        asks = 0;
        InsuranceSettingsController controller(container, ui());
        await(controller.setEnabled(false));
        EXPECT_EQ(asks, 1);
        EXPECT_EQ(retail.count("PUT", kInsuranceControllerSettings), writer ? 1 : 0);
        EXPECT_EQ(retail.count("GET", kInsuranceControllerSettings), 0) << "nothing reloaded";
        EXPECT_TRUE(notices.empty());
        EXPECT_FALSE(controller.isBusy());
    }
}

TEST_F(InsuranceSettingsControllerTest, ANewPayerKeepsItsOneKeyOnEveryRetry)
{
    // The forced retry after a refusal carries the first attempt's key.
    refuseWithout("POST", kInsuranceControllerPayers, 403, "step-1");
    InsuranceSettingsController controller(container, ui());
    typedName = u"Mutual Health"_s;
    await(controller.addPayer());
    EXPECT_EQ(initialNames.front(), std::nullopt);
    QList<RecordedRequest> posts = retail.requests("POST", kInsuranceControllerPayers);
    ASSERT_EQ(posts.size(), 2);
    const QByteArray key = posts[0].header("Idempotency-Key");
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(posts[1].header("Idempotency-Key"), key);
    EXPECT_EQ(posts[1].json(), Json({{"name", "Mutual Health"}}));
    EXPECT_EQ(noticeTexts(), QStringList{u"Payer added"_s});

    // An answer lost on the way: the same request is offered again, key and all, and the
    // server makes the payer once.
    retail.clearRoutes();
    registerDemoLoyaltyRoutes(retail);
    retail.clearRequests();
    notices.clear();
    retail.onFilter("POST", kInsuranceControllerPayers,
                    [lost = true](const RecordedRequest &, const RouteParams &,
                                  const FakeBackend::Next &next) mutable {
                        FakeResponse answer = next();
                        if (!std::exchange(lost, false))
                            return answer;
                        return FakeResponse::json(503, {{"message", "Upstream timed out"}});
                    });
    typedName = u"Island Care"_s;
    await(controller.addPayer());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].text.startsWith(u"Could not update insurance settings: "_s));
    ASSERT_TRUE(notices[0].retry) << "an uncertain outcome is offered again";
    notices[0].retry();
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices[1].text, u"Payer added"_s);
    posts = retail.requests("POST", kInsuranceControllerPayers);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_NE(posts[0].header("Idempotency-Key"), key) << "a new confirmation, a new key";
    EXPECT_EQ(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
    const QList<InsurancePayer> payers =
        await(container.read(insuranceRepositoryProvider)->getPayers(true));
    QStringList names;
    for (const InsurancePayer &payer : payers)
        names << payer.name.value_or(QString());
    EXPECT_EQ(names, QStringList({"Aasandha", "Allied Insurance", "Island Care"}));
}

TEST_F(InsuranceSettingsControllerTest, AWriteWhosePageWentCompletesButSaysNothing)
{
    InsuranceSettingsController controller(container, ui());
    auto writing = controller.setEnabled(false);
    shown = false;
    await(std::move(writing));
    EXPECT_EQ(retail.count("PUT", kInsuranceControllerSettings), 1);
    EXPECT_TRUE(notices.empty());
}

TEST(InsuranceSettingsRules, PayerNamesAndFlags)
{
    EXPECT_EQ(InsuranceSettingsController::payerNameError(u"   "_s), u"Enter a payer name"_s);
    EXPECT_EQ(InsuranceSettingsController::payerNameError(QString()), u"Enter a payer name"_s);
    EXPECT_EQ(InsuranceSettingsController::payerNameError(u" A "_s), std::nullopt);
    EXPECT_EQ(InsurancePayer::fromJson(Json{{"id", 3}}).name, std::nullopt);
    EXPECT_EQ(InsurancePayer::fromJson(Json{{"name", nullptr}}).name, std::nullopt);
    EXPECT_EQ(InsurancePayer::fromJson(Json{{"name", "Aasandha"}}).name, u"Aasandha"_s);
    EXPECT_EQ(InsurancePayer::fromJson(Json{{"id", 3}}).id, u"3"_s);
    for (const Json &flag : {Json("true"), Json(1), Json(nullptr)}) {
        EXPECT_FALSE(InsurancePayer::fromJson(Json{{"is_active", flag}}).active);
        EXPECT_FALSE(InsuranceSettings::fromJson(Json{{"insurance_enabled", flag}}).enabled);
    }
    EXPECT_TRUE(InsurancePayer::fromJson(Json{{"is_active", true}}).active);
    EXPECT_TRUE(InsuranceSettings::fromJson(Json{{"insurance_enabled", true}}).enabled);
}

} // namespace
} // namespace kelvra::test
