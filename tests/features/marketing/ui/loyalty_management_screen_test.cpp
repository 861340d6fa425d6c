// The loyalty administration offscreen against Kelvra Demo Mart's programme on loopback: the
// figures and the settings card saved and read back, a failed first load under its banner, the
// accounts with an adjustment, the customer search that asks only from two characters, the
// editors' bodies and summaries, and a tier made and deleted.

#include "features/marketing/ui/loyalty_management_screen.h"

#include "features/marketing/state/loyalty_management_provider.h"
#include "features/marketing/ui/loyalty_dialogs.h"
#include "features/marketing/ui/loyalty_list_tab.h"
#include "features/marketing/ui/loyalty_overview_tab.h"
#include "features/marketing/ui/loyalty_widgets.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

QList<RecordedRequest> requestsTo(const FakeBackend &backend, const QByteArray &method,
                                  const QString &path)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : backend.requests()) {
        if (request.method == method && request.path == path)
            found << request;
    }
    return found;
}

class LoyaltyManagementScreenTest : public SessionRestoreFixture {
protected:
    LoyaltyManagementScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token"_s, u"staff-token"_s);
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = "MVR"}),
                             .staff = StaffModel({.id = "4", .name = "Aisha", .role = "owner"}),
                             .selectedStoreBackend = StoreBackend::retail}));
        registerDemoLoyaltyProgrammeRoutes(retail);
    }
    ~LoyaltyManagementScreenTest() override
    {
        closeDialogs();
        screen.reset();
        waitUntil([this] { return idle(); });
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }
    void closeDialogs()
    {
        for (int round = 0; round < 3; ++round) {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                    dialog->done(QDialog::Rejected);
            }
            drainEvents();
        }
    }
    bool idle()
    {
        return !container.exists(loyaltyManagementProvider) ||
               (container.notifier(loyaltyManagementProvider)->tasks().isIdle() &&
                !container.read(loyaltyManagementProvider).loading &&
                !container.read(loyaltyManagementProvider).saving);
    }
    void show(int width = 1100)
    {
        screen = std::make_unique<LoyaltyManagementScreen>(container);
        screen->resize(width, 900);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        settle();
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            return idle();
        }));
        drainEvents();
    }
    QDialog *formDialog()
    {
        QDialog *found = nullptr;
        waitUntil(
            [&] {
                drainEvents();
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (top->objectName() == u"loyaltyFormDialog"_s && top->isVisible())
                        found = qobject_cast<QDialog *>(top);
                }
                return found != nullptr;
            },
            3s);
        return found;
    }
    static LoyaltyField *field(QWidget *root, const QString &label)
    {
        for (LoyaltyField *field : root->findChildren<LoyaltyField *>()) {
            if (field->label() == label || field->label() == label + u" (optional)"_s)
                return field;
        }
        return nullptr;
    }
    QString titleOf(QDialog *dialog)
    {
        return dialog->findChild<QLabel *>(u"loyaltyFormTitle"_s)->text();
    }
    // Saves and waits for the dialog to close.
    void saveAndWait(QDialog *dialog)
    {
        QPointer<QDialog> open(dialog);
        dialog->findChild<QPushButton *>(u"loyaltyFormSave"_s)->click();
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            return !open || !open->isVisible();
        }));
        settle();
    }
    // The row of `tab` titled `title`, or -1.
    int rowTitled(LoyaltyManagementScreen::Tab tab, const QString &title)
    {
        LoyaltyListTab *list = screen->listTab(tab);
        const QList<LoyaltyCardRow> &cards = list->model()->cards();
        for (int i = 0; i < cards.size(); ++i) {
            if (cards.at(i).title == title)
                return i;
        }
        return -1;
    }
    void chooseMenu(LoyaltyManagementScreen::Tab tab, int row, const QString &value)
    {
        screen->tabBar()->setCurrentIndex(int(tab));
        drainEvents();
        QMenu *menu = screen->listTab(tab)->view()->menuAt(row);
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            if (action->data().toString() == value) {
                action->trigger();
                return;
            }
        }
        FAIL() << "no entry " << value.toStdString();
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<LoyaltyManagementScreen> screen;
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(LoyaltyManagementScreenTest, TheOverviewShowsTheFiguresAndSavesTheSettings)
{
    show();
    QStringList tabs;
    for (int i = 0; i < screen->tabBar()->count(); ++i)
        tabs << screen->tabBar()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Overview", "Accounts", "Rewards", "Rules", "Tiers"}));
    EXPECT_FALSE(screen->errorBanner()->isVisible());
    const auto metrics = screen->overview()->metrics();
    ASSERT_EQ(metrics.size(), 4);
    EXPECT_EQ(metrics[0], (QPair<QString, QString>(u"Members"_s, u"50"_s)));
    EXPECT_EQ(metrics[1].first, u"Points available"_s);
    EXPECT_EQ(metrics[3].first, u"Estimated liability"_s);
    EXPECT_TRUE(metrics[3].second.startsWith(u"MVR "_s));
    EXPECT_EQ(screen->overview()->stats().size(), 4);
    LoyaltySettingsCard *card = screen->overview()->settingsCard();
    EXPECT_EQ(card->modeChoice()->currentText(), u"Both reward catalog and points as currency"_s);
    EXPECT_EQ(card->field(u"Currency value per point"_s)->text(), u"0.01"_s);
    saveSnapshot(screen.get(), u"loyalty_overview"_s);

    // Typed letters are dropped; emptied rates and expiry save their defaults.
    QTest::keyClicks(card->field(u"Pending days"_s)->edit(), u"x7"_s);
    EXPECT_EQ(card->field(u"Pending days"_s)->text(), u"147"_s);
    card->field(u"Earn points per currency"_s)->setText(QString());
    card->field(u"Currency value per point"_s)->setText(QString());
    card->field(u"Expire after days"_s)->setText(QString());
    card->field(u"Points name"_s)->setText(u" Stars "_s);
    card->box(u"Earn on tax"_s)->setChecked(true);
    card->modeChoice()->setCurrentIndex(1);
    card->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()) == u"Loyalty settings saved"_s;
    }));
    settle();
    const QList<RecordedRequest> puts = requestsTo(retail, "PUT", u"/api/v1/loyalty/settings"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts[0].body,
              R"({"enabled":true,"points_name":"Stars","earn_points_per_currency":1.0,)"
              R"("redeem_currency_per_point":0.01,"minimum_points_to_redeem":0,)"
              R"("points_expire_after_days":null,"pending_days":147,"earn_on_tax":true,)"
              R"("earn_on_shipping":false,"earn_on_discounted_amount":true,"settings":)"
              R"({"allow_guest_identity_for_earning":false,"allow_guest_identity_for_burning":)"
              R"(false,"redemption_mode":"points_currency"}})");
    // The jobs say what they did.
    screen->overview()->promoteButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()) == u"50 pending transactions promoted"_s;
    })) << shownSnack(screen.get()).toStdString();
    settle();
    screen->overview()->expireButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()) == u"0 points expired"_s;
    }));
    settle();
    EXPECT_EQ(screen->overview()->metrics()[2].second, u"0"_s) << "nothing pending any more";

    // Read back: a new screen shows what the server keeps.
    screen.reset();
    await(container.notifier(loyaltyManagementProvider)->refresh());
    show();
    card = screen->overview()->settingsCard();
    EXPECT_EQ(card->field(u"Points name"_s)->text(), u"Stars"_s);
    EXPECT_EQ(card->field(u"Expire after days"_s)->text(), QString());
    EXPECT_EQ(card->modeChoice()->currentText(), u"Points as currency only"_s);
    EXPECT_EQ(screen->overview()->metrics()[1].first, u"Stars available"_s);
}

TEST_F(LoyaltyManagementScreenTest, ATinyRateIsSavedAsItWasRead)
{
    retail.onFilter(
        "GET", u"/api/v1/loyalty/settings"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.body["data"]["earn_points_per_currency"] = 0.00001;
            return answer;
        });
    show();
    LoyaltySettingsCard *card = screen->overview()->settingsCard();
    EXPECT_EQ(card->field(u"Earn points per currency"_s)->text(), u"0.00001"_s);
    card->saveButton()->click();
    settle();
    const QList<RecordedRequest> puts = requestsTo(retail, "PUT", u"/api/v1/loyalty/settings"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(kelvra::test::fieldOf(puts[0].json(), "earn_points_per_currency"), Json(0.00001));
}

TEST_F(LoyaltyManagementScreenTest, AFailedFirstLoadShowsTheDefaultsUnderTheBanner)
{
    retail.onJson("GET", u"/api/v1/loyalty/rules"_s, {{"message", "Rules are unavailable."}}, 500);
    show(700);
    EXPECT_FALSE(screen->showsFirstLoad());
    EXPECT_TRUE(screen->errorBanner()->isVisible());
    EXPECT_EQ(screen->errorBanner()->text(), u"Rules are unavailable."_s);
    EXPECT_EQ(screen->overview()->metrics()[0].second, u"0"_s);
    EXPECT_EQ(screen->overview()->settingsCard()->field(u"Currency value per point"_s)->text(),
              u"0.01"_s);
    EXPECT_TRUE(screen->listTab(LoyaltyManagementScreen::accountsTab)->showsEmpty());
    EXPECT_TRUE(screen->listTab(LoyaltyManagementScreen::rulesTab)->showsEmpty());
    screen->tabBar()->setCurrentIndex(LoyaltyManagementScreen::rulesTab);
    drainEvents();
    EXPECT_TRUE(shownTexts(screen.get()).contains(u"No earning rules"_s));
    saveSnapshot(screen.get(), u"loyalty_overview_failed"_s);
}

TEST_F(LoyaltyManagementScreenTest, AMembersPointsAreAdjustedUnderOneKeyAcrossASecondSave)
{
    show();
    screen->tabBar()->setCurrentIndex(LoyaltyManagementScreen::accountsTab);
    drainEvents();
    LoyaltyListTab *accounts = screen->listTab(LoyaltyManagementScreen::accountsTab);
    ASSERT_FALSE(accounts->showsEmpty());
    const QStringList first = accounts->view()->textsAt(0);
    EXPECT_EQ(first, (QStringList{u"M"_s, u"Mariyam Shareef"_s,
                                  u"2500 available • 120 pending • 6400 lifetime"_s}));
    saveSnapshot(screen.get(), u"loyalty_accounts"_s);

    int tries = 0;
    retail.onFilter(
        "POST", u"/api/v1/loyalty/accounts/:id/adjust"_s,
        [&tries](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            const FakeResponse answer = next();
            return ++tries == 1 ? FakeResponse::json(503, {{"message", "Busy"}}) : answer;
        });
    chooseMenu(LoyaltyManagementScreen::accountsTab, 0, u"adjust"_s);
    QDialog *dialog = formDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(titleOf(dialog), u"Adjust points"_s);
    field(dialog, u"Points (+ or -)"_s)->setText(u"-50"_s);
    dialog->findChild<QPushButton *>(u"loyaltyFormSave"_s)->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(dialog) == u"Busy"_s;
    }));
    EXPECT_TRUE(dialog->isVisible()) << "a failed save keeps the dialog and its entries";
    EXPECT_EQ(field(dialog, u"Points (+ or -)"_s)->text(), u"-50"_s);
    saveAndWait(dialog);
    EXPECT_EQ(shownSnack(screen.get()), u"Points adjusted"_s);
    const QList<RecordedRequest> adjusts = requestsTo(
        retail, "POST", u"/api/v1/loyalty/accounts/"_s + demo::customerId(1001) + u"/adjust"_s);
    ASSERT_EQ(adjusts.size(), 2);
    EXPECT_EQ(adjusts[0].body, R"({"points":-50,"description":""})");
    EXPECT_FALSE(adjusts[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(adjusts[1].header("Idempotency-Key"), adjusts[0].header("Idempotency-Key"));
    EXPECT_EQ(accounts->view()->textsAt(0).value(2),
              u"2450 available • 120 pending • 6400 lifetime"_s)
        << "the points moved once";

    chooseMenu(LoyaltyManagementScreen::accountsTab, 0, u"referral"_s);
    dialog = formDialog();
    ASSERT_TRUE(dialog);
    field(dialog, u"Referred points"_s)->setText(QString());
    saveAndWait(dialog);
    EXPECT_TRUE(shownSnack(screen.get()).startsWith(u"Referral code REF"_s));
    const QList<RecordedRequest> referrals = requestsTo(
        retail, "POST", u"/api/v1/loyalty/accounts/"_s + demo::customerId(1001) + u"/referrals"_s);
    ASSERT_EQ(referrals.size(), 1);
    EXPECT_EQ(referrals[0].body, R"({"referrer_points":100})");
}

TEST_F(LoyaltyManagementScreenTest, TheCustomerSearchAsksFromTwoCharactersAndShowsTheLatest)
{
    retail.on("GET", u"/api/v1/customers/search"_s,
              [](const RecordedRequest &request, const RouteParams &) {
                  const QString query = request.queryValue(u"query"_s).isEmpty()
                                            ? request.queryValue(u"q"_s)
                                            : request.queryValue(u"query"_s);
                  Json customers = Json::array();
                  if (query == u"ha"_s)
                      customers.push_back(
                          {{"id", "c-hassan"}, {"first_name", "Hassan"}, {"last_name", "Waheed"}});
                  else if (query.startsWith(u"ha"_s, Qt::CaseInsensitive))
                      customers.push_back({{"id", "c-hawwa"},
                                           {"first_name", "Hawwa"},
                                           {"last_name", "Didi"},
                                           {"email", "hawwa@example.mv"},
                                           {"phone", "+9607000001"}});
                  // The shorter text's answer comes last.
                  return FakeResponse::json(200, {{"data", {{"customers", customers}}}})
                      .withDelay(query.size() == 2 ? 2s : 0s);
              });
    show();
    LoyaltyCustomerPickerDialog picker(container, screen.get());
    picker.show();
    QTest::keyClicks(picker.searchField(), u"h"_s);
    drainEvents();
    EXPECT_EQ(retail.count("GET", u"/api/v1/customers/search"_s), 0);
    EXPECT_EQ(picker.message(), u"Enter at least 2 characters."_s);
    QTest::keyClicks(picker.searchField(), u"a"_s);
    drainEvents();
    EXPECT_TRUE(picker.showsIndicator());
    QTest::keyClicks(picker.searchField(), u"w"_s);
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return !picker.search().state().searching && picker.results()->count() == 1;
    }));
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 0; }));
    drainEvents();
    EXPECT_EQ(picker.results()->count(), 1);
    EXPECT_EQ(picker.results()->item(0)->text(), u"Hawwa Didi\nhawwa@example.mv • +9607000001"_s);
    EXPECT_EQ(picker.search().state().text, u"haw"_s) << "the older text's answer changed nothing";

    picker.searchField()->setText(u"zz"_s);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return retail.pendingResponses() == 0 && !picker.search().state().searching;
    }));
    EXPECT_EQ(picker.message(), u"No customers found."_s);
    picker.reject();
}

TEST_F(LoyaltyManagementScreenTest, EditorsSendTheirBodiesAndATierIsMadeAndDeleted)
{
    show();
    screen->tabBar()->setCurrentIndex(LoyaltyManagementScreen::rewardsTab);
    drainEvents();
    saveSnapshot(screen.get(), u"loyalty_rewards"_s);
    const int percent = rowTitled(LoyaltyManagementScreen::rewardsTab, u"10% off the basket"_s);
    ASSERT_GE(percent, 0);
    EXPECT_EQ(
        screen->listTab(LoyaltyManagementScreen::rewardsTab)->model()->cards()[percent].subtitle,
        u"Percentage • 1200 points • 10%"_s);

    screen->runAction(u"Create reward"_s);
    QDialog *dialog = formDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(titleOf(dialog), u"Create reward"_s);
    field(dialog, u"Name"_s)->setText(u"Tote bag"_s);
    saveAndWait(dialog);
    EXPECT_EQ(shownSnack(screen.get()), u"Reward saved"_s);
    const QList<RecordedRequest> rewards = requestsTo(retail, "POST", u"/api/v1/loyalty/rewards"_s);
    ASSERT_EQ(rewards.size(), 1);
    EXPECT_EQ(rewards[0].body,
              R"({"name":"Tote bag","type":"fixed_amount","points_cost":1,"value":0.0,)"
              R"("minimum_order_amount":null,"usage_limit":null,"active":true})");

    for (const auto &[tab, name] :
         {std::pair(LoyaltyManagementScreen::rulesTab, u"loyalty_rewards_rules"_s),
          std::pair(LoyaltyManagementScreen::tiersTab, u"loyalty_rewards_tiers"_s)}) {
        screen->tabBar()->setCurrentIndex(tab);
        drainEvents();
        saveSnapshot(screen.get(), name);
    }

    // An edit of a rule leaves its targeting alone.
    const int weekend = rowTitled(LoyaltyManagementScreen::rulesTab, u"Weekend double points"_s);
    ASSERT_GE(weekend, 0);
    chooseMenu(LoyaltyManagementScreen::rulesTab, weekend, u"edit"_s);
    dialog = formDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(field(dialog, u"Minimum amount"_s)->text(), u"100.0"_s);
    saveAndWait(dialog);
    const QList<RecordedRequest> edits =
        requestsTo(retail, "PUT", u"/api/v1/loyalty/rules/rule-weekend"_s);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_FALSE(edits[0].json().contains("target_type"));
    const int edited = rowTitled(LoyaltyManagementScreen::rulesTab, u"Weekend double points"_s);
    EXPECT_EQ(screen->listTab(LoyaltyManagementScreen::rulesTab)->model()->cards()[edited].subtitle,
              u"Multiplier • 2x • min 100 • priority 5"_s);

    screen->runAction(u"Create tier"_s);
    dialog = formDialog();
    ASSERT_TRUE(dialog);
    field(dialog, u"Name"_s)->setText(u"Diamond"_s);
    field(dialog, u"Minimum spend"_s)->setText(u"500"_s);
    field(dialog, u"Minimum points"_s)->setText(u"1000"_s);
    field(dialog, u"Earn multiplier"_s)->setText(u"1.5"_s);
    saveAndWait(dialog);
    EXPECT_EQ(shownSnack(screen.get()), u"Tier saved"_s);
    const int diamond = rowTitled(LoyaltyManagementScreen::tiersTab, u"Diamond"_s);
    ASSERT_GE(diamond, 0);
    EXPECT_EQ(
        screen->listTab(LoyaltyManagementScreen::tiersTab)->model()->cards()[diamond].subtitle,
        u"MVR 500.00 spend • 1000 points • 1.50x earn"_s);

    chooseMenu(LoyaltyManagementScreen::tiersTab, diamond, u"delete"_s);
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return (question = shownTopLevel<ConfirmDialog>()) != nullptr;
    }));
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()) == u"Deleted"_s;
    }));
    settle();
    EXPECT_EQ(rowTitled(LoyaltyManagementScreen::tiersTab, u"Diamond"_s), -1);
}

// From the action sheet's entries: a customer found and enrolled shows at the top of the
// accounts; a search closed with "Cancel" opens no adjustment; a reward reserved for a member
// reports its code.
TEST_F(LoyaltyManagementScreenTest, ACustomerFoundIsEnrolledAndAMemberGetsAReward)
{
    const std::vector<Json> book = demoCustomersAtStart();
    ASSERT_GT(book.size(), size_t(50));
    const Json newcomer = book[50];
    const Json member = book[0];
    retail.on("GET", u"/api/v1/customers/search"_s,
              [newcomer, member](const RecordedRequest &request, const RouteParams &) {
                  const bool first = request.queryValue(u"q"_s) == u"member"_s;
                  return FakeResponse::json(
                      200, {{"data", {{"customers", Json::array({first ? member : newcomer})}}}});
              });
    show();
    const auto picker = [&]() -> LoyaltyCustomerPickerDialog * {
        LoyaltyCustomerPickerDialog *found = nullptr;
        waitUntil([&] {
            drainEvents();
            return (found = shownTopLevel<LoyaltyCustomerPickerDialog>()) != nullptr;
        });
        return found;
    };
    const auto choose = [&](const QString &text) {
        LoyaltyCustomerPickerDialog *dialog = picker();
        ASSERT_TRUE(dialog);
        dialog->searchField()->setText(text);
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            return dialog->results()->count() == 1;
        }));
        QListWidgetItem *row = dialog->results()->item(0);
        Q_EMIT dialog->results()->itemClicked(row);
    };

    screen->runAction(u"Adjust points"_s);
    LoyaltyCustomerPickerDialog *closing = picker();
    ASSERT_TRUE(closing);
    closing->findChild<QPushButton *>(u"loyaltyCustomerCancel"_s)->click();
    drainEvents();
    EXPECT_EQ(shownTopLevel<QDialog>(), nullptr) << "no adjustment without a customer";

    screen->runAction(u"Enroll customer"_s);
    choose(u"new"_s);
    QDialog *dialog = formDialog();
    ASSERT_TRUE(dialog);
    const QString name =
        QString::fromStdString(fieldOf(newcomer, "first_name").get<std::string>() + " " +
                               fieldOf(newcomer, "last_name").get<std::string>());
    EXPECT_EQ(titleOf(dialog), u"Enroll "_s + name);
    saveAndWait(dialog);
    EXPECT_EQ(shownSnack(screen.get()), name + u" enrolled"_s);
    const QList<LoyaltyCardRow> accounts =
        screen->listTab(LoyaltyManagementScreen::accountsTab)->model()->cards();
    ASSERT_EQ(accounts.size(), 50) << "the first page of fifty";
    EXPECT_EQ(accounts.first().title, name);
    EXPECT_EQ(accounts.first().subtitle, u"0 available • 0 pending • 0 lifetime"_s);

    const int coffee = rowTitled(LoyaltyManagementScreen::rewardsTab, u"Free coffee"_s);
    ASSERT_GE(coffee, 0);
    chooseMenu(LoyaltyManagementScreen::rewardsTab, coffee, u"redeem"_s);
    choose(u"member"_s);
    dialog = formDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(titleOf(dialog), u"Reserve Free coffee"_s);
    saveAndWait(dialog);
    EXPECT_TRUE(shownSnack(screen.get()).startsWith(u"Reserved redemption LY-"_s))
        << shownSnack(screen.get()).toStdString();
    const QList<RecordedRequest> reserved =
        requestsTo(retail, "POST", u"/api/v1/loyalty/rewards/rw-coffee/redeem"_s);
    ASSERT_EQ(reserved.size(), 1);
    EXPECT_EQ(kelvra::test::fieldOf(reserved[0].json(), "customer_id"), fieldOf(member, "id"));
}

TEST_F(LoyaltyManagementScreenTest, AFigureThatDoesNotReadIsRefusedBesideItsFieldAndNothingIsSent)
{
    show();
    struct Case {
        QString entry; // a header action, else the first account's "adjust"
        QString label;
        QString typed;
        QString problem;
    };
    const QList<Case> cases{
        {u"Create reward"_s, u"Value"_s, u"1.2.3"_s, u"Enter a number."_s},
        {u"Create reward"_s, u"Minimum order amount"_s, u"12.345"_s, u"Use at most 2 decimals."_s},
        {u"Create earning rule"_s, u"Multiplier"_s, u"2..5"_s, u"Enter a number."_s},
        {u"Create tier"_s, u"Minimum spend"_s, u"1.2.3"_s, u"Enter a number."_s},
        {u"Create tier"_s, u"Minimum points"_s, u"99999999999"_s, u"Enter 1000000000 or less."_s},
        {QString(), u"Points (+ or -)"_s, u"fifty"_s, u"Enter a number."_s},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE((test.label + u" "_s + test.typed).toStdString());
        const qsizetype before = retail.requests().size();
        if (test.entry.isEmpty())
            chooseMenu(LoyaltyManagementScreen::accountsTab, 0, u"adjust"_s);
        else
            screen->runAction(test.entry);
        QDialog *dialog = formDialog();
        ASSERT_TRUE(dialog);
        if (LoyaltyField *name = field(dialog, u"Name"_s))
            name->setText(u"Typed wrong"_s);
        LoyaltyField *typed = field(dialog, test.label);
        ASSERT_TRUE(typed);
        typed->setText(test.typed);
        QPointer<QDialog> open(dialog);
        dialog->findChild<QPushButton *>(u"loyaltyFormSave"_s)->click();
        drainEvents();
        settle();
        EXPECT_EQ(retail.requests().size(), before) << "nothing is sent";
        ASSERT_TRUE(open && open->isVisible()) << "the form stays as typed";
        EXPECT_EQ(typed->text(), test.typed);
        QLabel *problem = typed->findChild<QLabel *>(u"loyaltyFieldProblem"_s);
        ASSERT_TRUE(problem);
        EXPECT_FALSE(problem->isHidden());
        EXPECT_EQ(problem->text(), test.problem);
        typed->setText(u"2"_s);
        EXPECT_TRUE(problem->isHidden()) << "an edit takes the message away";
        dialog->done(QDialog::Rejected);
        drainEvents();
    }

    // The settings card saves no default in place of a rate that does not read.
    screen->tabBar()->setCurrentIndex(LoyaltyManagementScreen::overviewTab);
    drainEvents();
    LoyaltySettingsCard *card = screen->overview()->settingsCard();
    LoyaltyField *rate = card->field(u"Currency value per point"_s);
    rate->setText(u"0.0.1"_s);
    card->saveButton()->click();
    drainEvents();
    settle();
    EXPECT_TRUE(requestsTo(retail, "PUT", u"/api/v1/loyalty/settings"_s).isEmpty());
    QLabel *problem = rate->findChild<QLabel *>(u"loyaltyFieldProblem"_s);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text(), u"Enter a number."_s);
    EXPECT_FALSE(problem->isHidden());
    EXPECT_EQ(rate->text(), u"0.0.1"_s);
}

TEST_F(LoyaltyManagementScreenTest, ARefusedSaveShowsTheServersMessagesUnderTheirFields)
{
    retail.onJson("POST", u"/api/v1/loyalty/rewards"_s,
                  {{"message", "The given data was invalid."},
                   {"errors",
                    {{"name", {"The name has already been taken."}},
                     {"points_cost", {"The points cost must be at least 10."}}}}},
                  422);
    show();
    screen->runAction(u"Create reward"_s);
    QDialog *dialog = formDialog();
    ASSERT_TRUE(dialog);
    field(dialog, u"Name"_s)->setText(u"Free coffee"_s);
    field(dialog, u"Points cost"_s)->setText(u"5"_s);
    dialog->findChild<QPushButton *>(u"loyaltyFormSave"_s)->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(dialog) == u"The given data was invalid."_s;
    }));
    EXPECT_TRUE(dialog->isVisible());
    for (const auto &[label, message] :
         {std::pair(u"Name"_s, u"The name has already been taken."_s),
          std::pair(u"Points cost"_s, u"The points cost must be at least 10."_s)}) {
        LoyaltyField *typed = field(dialog, label);
        EXPECT_EQ(typed->problem()->text(), message);
        EXPECT_FALSE(typed->problem()->isHidden());
    }
    EXPECT_EQ(field(dialog, u"Points cost"_s)->text(), u"5"_s) << "the form stays as typed";
    dialog->done(QDialog::Rejected);
    drainEvents();
}
