// The scheduling page offscreen over the real session and the demo bistro's schedule on
// loopback: the five tabs with their badges and cards for a manager and for a server, the
// questions before a claim review (and none once the restaurant changed), claims, time off,
// duplicating and applying a template, and acknowledging and resolving a violation.

#include "features/restaurant/staff/ui/scheduling_screen.h"

#include "data/repositories/restaurant/staff_session_repository.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "features/restaurant/staff/state/scheduling_provider.h"
#include "features/restaurant/staff/ui/schedule_template_dialog.h"
#include "features/restaurant/staff/ui/scheduling_access_notice.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kSchedulingScreenShifts = u"/api/v1/restaurants/21/open-shifts"_s;

class SchedulingScreenTest : public SessionHolderFixture {
protected:
    SchedulingScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        // A Tuesday: the week ahead holds one Friday and one Saturday.
        clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::LocalTime));
        registerDemoRestaurantRoutes(restaurant);
        registerDemoRestaurantSchedulingRoutes(restaurant, clock.now().date());
        registerDemoRestaurantShiftRoutes(restaurant, clock.now().date());
    }
    ~SchedulingScreenTest() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(window))
                window->close();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    void signIn(std::optional<StaffModel> staff = std::nullopt)
    {
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .staff = std::move(staff),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    void signInByPin(const char *pin)
    {
        const RestaurantStaffModel member =
            await(container.read(restaurantStaffSessionRepositoryProvider)
                      ->switchStaff(u"21"_s, QString::fromLatin1(pin)));
        signIn(StaffModel({.id = member.id(), .name = member.fullName()}));
    }

    SchedulingScreen *open()
    {
        screen = std::make_unique<SchedulingScreen>(container);
        screen->resize(1000, 760);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] { return settled(); }));
        drainEvents();
        return screen.get();
    }
    bool settled()
    {
        const SchedulingState state = container.read(schedulingProvider);
        return state.hasLoaded && !state.isLoading && !state.isSaving &&
               !container.read(schedulingManagerProvider).isLoading() && screen->tasks().isIdle();
    }
    QFrame *card(SchedulingScreen::Tab tab, const QString &id)
    {
        for (QFrame *card : screen->cards(tab))
            if (card->property("itemId").toString() == id)
                return card;
        return nullptr;
    }
    static ConfirmDialog *shownQuestion()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<ConfirmDialog *>(window); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
    template<typename D> static D *shownDialog()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<D *>(window); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
    // Presses `text` on the card and answers the question that follows.
    void pressAndAnswer(QFrame *on, const QString &text, bool yes, const QString &question)
    {
        // A rebuilt card's buttons show and lay out on the next turn of the loop.
        drainEvents();
        QPushButton *button = SchedulingScreen::cardButton(on, text);
        ASSERT_NE(button, nullptr) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return shownQuestion() != nullptr; }));
        EXPECT_EQ(shownQuestion()->windowTitle(), question);
        QTest::mouseClick(yes ? shownQuestion()->confirmButton() : shownQuestion()->cancelButton(),
                          Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return shownQuestion() == nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return settled(); }));
        drainEvents();
    }

    // Shows a tab and lets it lay out, so its buttons can be pressed.
    void showTab(SchedulingScreen::Tab tab)
    {
        screen->tabs()->setCurrentIndex(tab);
        drainEvents();
    }

    std::unique_ptr<SchedulingScreen> screen;

private:
    QString m_sheet;
};

} // namespace

TEST_F(SchedulingScreenTest, AManagerSeesTheFiveTabsWithTheirBadgesAndCards)
{
    signIn();
    SchedulingScreen *page = open();
    EXPECT_EQ(page->gate()->face(), RestaurantDataGate::Face::content);
    EXPECT_EQ(page->accessNotice()->face(), SchedulingAccessNotice::Face::manager);
    QTabWidget *tabs = page->tabs();
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), u"Open Shifts"_s);
    EXPECT_EQ(tabs->tabText(4), u"Compliance"_s);
    EXPECT_EQ(page->badgeText(SchedulingScreen::timeOffTab), u"1"_s);
    // The resolved violation counts too.
    EXPECT_EQ(page->badgeText(SchedulingScreen::complianceTab), u"2"_s);
    EXPECT_TRUE(page->badgeText(SchedulingScreen::openShiftsTab).isEmpty());

    ASSERT_NE(page->headerButton(SchedulingScreen::openShiftsTab), nullptr);
    EXPECT_EQ(page->headerButton(SchedulingScreen::openShiftsTab)->text(), u"Post open shift"_s);
    const QStringList claimed = shownTexts(card(SchedulingScreen::openShiftsTab, u"os-1"_s));
    for (const QString &text : {u"Server"_s, u"Open"_s, u"1 pending claim"_s,
                                u"Pending claim: Aminath Leena"_s, u"Can cover until close."_s,
                                u"Approve claim"_s, u"Decline"_s, u"Edit"_s, u"Cancel posting"_s})
        EXPECT_TRUE(claimed.contains(text)) << text.toStdString();
    const QStringList urgent = shownTexts(card(SchedulingScreen::openShiftsTab, u"os-2"_s));
    EXPECT_TRUE(urgent.contains(u"Urgent coverage"_s));
    EXPECT_TRUE(urgent.contains(u"0 pending claims"_s));
    EXPECT_TRUE(std::any_of(urgent.begin(), urgent.end(), [](const QString &text) {
        return text.endsWith(u" | 20:00 - 02:00 (+1 day)"_s);
    })) << urgent.join(u" | "_s).toStdString();
    saveSnapshot(page, u"scheduling_screen_open_shifts"_s);

    showTab(SchedulingScreen::availableTab);
    EXPECT_EQ(page->cards(SchedulingScreen::availableTab).size(), 2);
    EXPECT_NE(
        SchedulingScreen::cardButton(card(SchedulingScreen::availableTab, u"os-2"_s), u"Claim"_s),
        nullptr);
    saveSnapshot(page, u"scheduling_screen_available"_s);

    showTab(SchedulingScreen::timeOffTab);
    const QStringList leave = shownTexts(card(SchedulingScreen::timeOffTab, u"to-1"_s));
    EXPECT_TRUE(leave.contains(u"Ahmed Rizwan · Family visit"_s));
    EXPECT_TRUE(leave.contains(u"2026-12-22 → 2026-12-24 · pending"_s));
    EXPECT_EQ(
        SchedulingScreen::cardButton(card(SchedulingScreen::timeOffTab, u"to-2"_s), u"Approve"_s),
        nullptr);
    saveSnapshot(page, u"scheduling_screen_time_off"_s);

    showTab(SchedulingScreen::templatesTab);
    const QStringList weekend = shownTexts(card(SchedulingScreen::templatesTab, u"tpl-1"_s));
    for (const QString &text : {u"Weekend dinner"_s, u"5 staff slots | Weekly pattern"_s,
                                u"Active"_s, u"Friday | 17:00 - 23:00 | Server"_s,
                                u"Saturday | 16:00 - 23:00 | Cook"_s, u"Duplicate"_s})
        EXPECT_TRUE(weekend.contains(text)) << text.toStdString();
    QPushButton *apply = SchedulingScreen::cardButton(
        card(SchedulingScreen::templatesTab, u"tpl-1"_s), u"Assign & apply"_s);
    ASSERT_NE(apply, nullptr);
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(page->headerButton(SchedulingScreen::templatesTab)->text(), u"Create template"_s);
    saveSnapshot(page, u"scheduling_screen_templates"_s);

    showTab(SchedulingScreen::complianceTab);
    const QStringList missed = shownTexts(card(SchedulingScreen::complianceTab, u"cv-1"_s));
    EXPECT_TRUE(missed.contains(u"Missed meal break"_s));
    EXPECT_TRUE(missed.contains(u"Ahmed Rizwan · high"_s));
    const QStringList overtime = shownTexts(card(SchedulingScreen::complianceTab, u"cv-2"_s));
    EXPECT_TRUE(overtime.contains(u"Fathimath Zahir · medium · RESOLVED"_s));
    EXPECT_FALSE(overtime.contains(u"Resolve"_s));
    saveSnapshot(page, u"scheduling_screen_compliance"_s);
}

TEST_F(SchedulingScreenTest, AClaimIsReviewedOnlyAfterTheQuestionAndForTheSameRestaurant)
{
    signIn();
    SchedulingScreen *page = open();
    const QString approve = kSchedulingScreenShifts + u"/os-1/claims/cl-1/approve"_s;
    const QString reject = kSchedulingScreenShifts + u"/os-1/claims/cl-1/reject"_s;

    pressAndAnswer(card(SchedulingScreen::openShiftsTab, u"os-1"_s), u"Decline"_s, false,
                   u"Decline claim?"_s);
    EXPECT_EQ(restaurant.count("POST", reject), 0);

    // The restaurant changes while the question is open: Confirm sends nothing.
    QTest::mouseClick(SchedulingScreen::cardButton(card(SchedulingScreen::openShiftsTab, u"os-1"_s),
                                                   u"Approve claim"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownQuestion() != nullptr; }));
    EXPECT_EQ(shownQuestion()->windowTitle(), u"Approve claim?"_s);
    holder->update([](AuthState::Fields &fields) {
        fields.selectedStore = StoreModel({.id = u"22"_s, .name = "Lagoon"});
    });
    QTest::mouseClick(shownQuestion()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->tasks().isIdle(); }));
    EXPECT_EQ(restaurant.count("POST", approve), 0);
    holder->update([](AuthState::Fields &fields) {
        fields.selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"});
    });
    ASSERT_TRUE(
        waitUntil([&] { return settled() && card(SchedulingScreen::openShiftsTab, u"os-1"_s); }));

    const int loads = restaurant.count("GET", u"/api/v1/schedule-templates"_s);
    pressAndAnswer(card(SchedulingScreen::openShiftsTab, u"os-1"_s), u"Approve claim"_s, true,
                   u"Approve claim?"_s);
    EXPECT_EQ(restaurant.count("POST", approve), 1);
    EXPECT_TRUE(restaurant.requests("POST", approve).first().body.isEmpty());
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/schedule-templates"_s), loads + 1);
    const QStringList filled = shownTexts(card(SchedulingScreen::openShiftsTab, u"os-1"_s));
    EXPECT_TRUE(filled.contains(u"Filled"_s));
    // Only an "open" posting may be edited, and a filled one has no claim to review.
    EXPECT_FALSE(filled.contains(u"Edit"_s));
    EXPECT_FALSE(filled.contains(u"Approve claim"_s));
}

TEST_F(SchedulingScreenTest, AServerClaimsAndWithdrawsButSeesNoManagerControls)
{
    signInByPin(demo::kRestaurantServerPin);
    SchedulingScreen *page = open();
    EXPECT_EQ(page->accessNotice()->face(), SchedulingAccessNotice::Face::noAccess);
    EXPECT_EQ(page->accessNotice()->noAccessText()->text(),
              u"An active owner or manager is required to change schedules."_s);
    EXPECT_EQ(page->headerButton(SchedulingScreen::openShiftsTab), nullptr);
    EXPECT_EQ(page->headerButton(SchedulingScreen::templatesTab), nullptr);
    const QStringList claimed = shownTexts(card(SchedulingScreen::openShiftsTab, u"os-1"_s));
    EXPECT_TRUE(claimed.contains(u"1 pending claim"_s));
    EXPECT_FALSE(claimed.contains(u"Approve claim"_s));
    EXPECT_EQ(SchedulingScreen::cardButton(card(SchedulingScreen::templatesTab, u"tpl-1"_s),
                                           u"Assign & apply"_s),
              nullptr);

    showTab(SchedulingScreen::availableTab);
    const QString claim = kSchedulingScreenShifts + u"/os-2/claim"_s;
    QTest::mouseClick(
        SchedulingScreen::cardButton(card(SchedulingScreen::availableTab, u"os-2"_s), u"Claim"_s),
        Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return settled() &&
               SchedulingScreen::cardButton(card(SchedulingScreen::availableTab, u"os-2"_s),
                                            u"Pending approval - withdraw"_s);
    }));
    EXPECT_EQ(restaurant.count("POST", claim), 1);
    EXPECT_EQ(restaurant.requests("POST", claim).first().body, "{}");
    saveSnapshot(page, u"scheduling_screen_available_claimed"_s);

    pressAndAnswer(card(SchedulingScreen::availableTab, u"os-2"_s),
                   u"Pending approval - withdraw"_s, true, u"Withdraw claim?"_s);
    EXPECT_EQ(restaurant.count("POST", kSchedulingScreenShifts + u"/os-2/claims/:claim/withdraw"_s),
              1);
    EXPECT_NE(
        SchedulingScreen::cardButton(card(SchedulingScreen::availableTab, u"os-2"_s), u"Claim"_s),
        nullptr);

    // Time off is decided at once; the server refuses a server's decision and says why.
    showTab(SchedulingScreen::timeOffTab);
    QTest::mouseClick(
        SchedulingScreen::cardButton(card(SchedulingScreen::timeOffTab, u"to-1"_s), u"Approve"_s),
        Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled() && page->errorBand()->isVisible(); }));
    EXPECT_EQ(page->errorBand()->text()->text(),
              u"Only an owner or manager can change schedules."_s);
    QTest::mouseClick(page->errorBand()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(page->errorBand()->isVisible());
}

TEST_F(SchedulingScreenTest, AViolationIsAcknowledgedAndResolvedWithATypedResolution)
{
    signIn();
    SchedulingScreen *page = open();
    showTab(SchedulingScreen::complianceTab);
    const QString violations = u"/api/v1/restaurants/21/compliance/violations/cv-1"_s;
    QTest::mouseClick(
        SchedulingScreen::cardButton(card(SchedulingScreen::complianceTab, u"cv-1"_s), u"Ack"_s),
        Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return settled() && !SchedulingScreen::cardButton(
                                card(SchedulingScreen::complianceTab, u"cv-1"_s), u"Ack"_s);
    }));
    EXPECT_EQ(restaurant.requests("POST", violations + u"/acknowledge"_s).size(), 1);

    const auto resolveWith = [&](const QString &typed, bool press) {
        drainEvents();
        QTest::mouseClick(SchedulingScreen::cardButton(
                              card(SchedulingScreen::complianceTab, u"cv-1"_s), u"Resolve"_s),
                          Qt::LeftButton);
        QDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == u"schedulingResolveDialog"_s && window->isVisible())
                    dialog = qobject_cast<QDialog *>(window);
            return dialog != nullptr;
        }));
        EXPECT_EQ(dialog->windowTitle(), u"Resolve Violation"_s);
        dialog->findChild<QLineEdit *>(u"schedulingResolution"_s)->setText(typed);
        if (!typed.trimmed().isEmpty())
            saveOverHost(page, dialog, u"scheduling_screen_resolve_dialog"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(press ? u"schedulingResolveConfirm"_s
                                                                 : u"schedulingResolveCancel"_s),
                          Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return settled(); }));
    };
    resolveWith(u"   "_s, true);
    resolveWith(u"Rota changed"_s, false);
    EXPECT_EQ(restaurant.count("POST", violations + u"/resolve"_s), 0);
    resolveWith(u"  Break moved to 15:00  "_s, true);
    const QList<RecordedRequest> resolved = restaurant.requests("POST", violations + u"/resolve"_s);
    ASSERT_EQ(resolved.size(), 1);
    EXPECT_EQ(resolved.first().json(), (Json{{"resolution", "Break moved to 15:00"}}));
    ASSERT_TRUE(waitUntil([&] {
        return shownTexts(card(SchedulingScreen::complianceTab, u"cv-1"_s))
            .contains(u"Ahmed Rizwan · high · RESOLVED"_s);
    }));
}

TEST_F(SchedulingScreenTest, ATemplateIsDuplicatedAtOnceAndAppliedAfterItsQuestion)
{
    signIn();
    SchedulingScreen *page = open();
    showTab(SchedulingScreen::templatesTab);
    QTest::mouseClick(SchedulingScreen::cardButton(card(SchedulingScreen::templatesTab, u"tpl-1"_s),
                                                   u"Duplicate"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return settled() && page->cards(SchedulingScreen::templatesTab).size() == 2; }));
    const QList<RecordedRequest> copies =
        restaurant.requests("POST", u"/api/v1/schedule-templates/tpl-1/duplicate"_s);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.first().json(), (Json{{"name", "Weekend dinner (Copy)"}}));
    EXPECT_FALSE(copies.first().header("Idempotency-Key").isEmpty());
    drainEvents();

    QTest::mouseClick(SchedulingScreen::cardButton(card(SchedulingScreen::templatesTab, u"tpl-1"_s),
                                                   u"Assign & apply"_s),
                      Qt::LeftButton);
    ApplyScheduleTemplateDialog *apply = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        apply = shownDialog<ApplyScheduleTemplateDialog>();
        return apply && !apply->slotBoxes().isEmpty();
    }));
    EXPECT_EQ(apply->windowTitle(), u"Apply Weekend dinner"_s);
    // Tuesday to Monday: the Friday row's two slots, the Saturday rows' two and one.
    EXPECT_EQ(apply->previewText()->text(),
              u"Preview: 5 shifts. Assignments repeat on matching dates."_s);
    EXPECT_EQ(apply->applyButton()->text(), u"Review 5 shifts"_s);
    ASSERT_EQ(apply->slotBoxes().size(), 5);
    saveOverHost(page, apply, u"scheduling_screen_apply_dialog"_s);

    QTest::mouseClick(apply->applyButton(), Qt::LeftButton);
    EXPECT_EQ(apply->errorText()->text(),
              u"Assign staff to every slot that occurs in this date range."_s);
    for (QComboBox *box : apply->slotBoxes()) {
        box->setCurrentIndex(0);
        Q_EMIT box->activated(0);
    }
    QTest::mouseClick(apply->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownQuestion() != nullptr; }));
    EXPECT_EQ(shownQuestion()->windowTitle(), u"Create 5 roster shifts?"_s);
    EXPECT_EQ(shownQuestion()->confirmButton()->text(), u"Create shifts"_s);
    QTest::mouseClick(shownQuestion()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownDialog<ApplyScheduleTemplateDialog>() == nullptr; }));
    const QList<RecordedRequest> applied =
        restaurant.requests("POST", u"/api/v1/schedule-templates/tpl-1/apply"_s);
    ASSERT_EQ(applied.size(), 1);
    const Json body = applied.first().json();
    EXPECT_EQ(body.at("start_date"), "2026-12-15");
    EXPECT_EQ(body.at("end_date"), "2026-12-21");
    EXPECT_EQ(body.at("staff_assignments").size(), 3u);
    EXPECT_EQ(body.at("staff_assignments").at("tr-1").size(), 2u);
    ASSERT_TRUE(waitUntil([&] {
        return shownSnack(page) == u"Template applied. Assigned shifts are in Team > Shifts."_s;
    }));
    // The roster shifts it made are fetched for the shifts page too.
    ASSERT_TRUE(waitUntil(
        [&] { return !restaurant.requests("GET", u"/api/v1/schedule/today"_s).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
}

TEST_F(SchedulingScreenTest, EmptyListsSayWhatToDoAndAZeroCountShowsNoBadge)
{
    for (const QString &path :
         {kSchedulingScreenShifts, kSchedulingScreenShifts + u"/available"_s, u"/api/v1/time-off"_s,
          u"/api/v1/schedule-templates"_s, u"/api/v1/restaurants/21/compliance/violations"_s})
        restaurant.onJson("GET", path, Json{{"data", Json::array()}});
    restaurant.onJson("GET", u"/api/v1/time-off/pending-count"_s, Json{{"pending_count", 0}});
    signIn();
    SchedulingScreen *page = open();
    EXPECT_TRUE(page->badgeText(SchedulingScreen::timeOffTab).isEmpty());
    EXPECT_TRUE(page->badgeText(SchedulingScreen::complianceTab).isEmpty());
    const QList<std::pair<SchedulingScreen::Tab, QString>> empties{
        {SchedulingScreen::openShiftsTab, u"No open coverage requests"_s},
        {SchedulingScreen::availableTab, u"No shifts available for you"_s},
        {SchedulingScreen::timeOffTab, u"No time-off requests"_s},
        {SchedulingScreen::templatesTab, u"Build your first schedule template"_s},
        {SchedulingScreen::complianceTab, u"No violations"_s},
    };
    for (const auto &[tab, text] : empties)
        EXPECT_EQ(page->emptyText(tab), text) << text.toStdString();
    saveSnapshot(page, u"scheduling_screen_empty"_s);
}

TEST_F(SchedulingScreenTest, TheDarkThemeDrawsTheSameCards)
{
    applyTheme(*qApp, AppTheme::dark());
    signIn();
    SchedulingScreen *page = open();
    EXPECT_EQ(page->cards(SchedulingScreen::openShiftsTab).size(), 2);
    saveSnapshot(page, u"scheduling_screen_open_shifts_dark"_s);
    showTab(SchedulingScreen::complianceTab);
    EXPECT_EQ(page->cards(SchedulingScreen::complianceTab).size(), 2);
    saveSnapshot(page, u"scheduling_screen_compliance_dark"_s);
}

TEST_F(SchedulingScreenTest, AFirstLoadThatFailsOffersRetryAndTheErrorBand)
{
    restaurant.onJson("GET", u"/api/v1/shift-swaps"_s, Json{{"message", "Swaps are down."}}, 500);
    signIn();
    screen = std::make_unique<SchedulingScreen>(container);
    screen->resize(1000, 700);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->errorBand()->isVisible(); }));
    EXPECT_EQ(screen->errorBand()->text()->text(), u"Swaps are down."_s);
    EXPECT_EQ(screen->gate()->face(), RestaurantDataGate::Face::empty);
    saveSnapshot(screen.get(), u"scheduling_screen_failed"_s);
    restaurant.onJson("GET", u"/api/v1/shift-swaps"_s, Json{{"data", Json::array()}});
    QTest::mouseClick(screen->gate()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(screen->gate()->face(), RestaurantDataGate::Face::content);
    EXPECT_FALSE(screen->errorBand()->isVisible());
}

TEST_F(SchedulingScreenTest, ManagerControlsWaitForTheManagerTestAndItsRetry)
{
    const QString current = u"/api/v1/auth/staff/current"_s;
    bool failing = false;
    restaurant.onFilter(
        "GET", current,
        [&](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (failing)
                return FakeResponse::json(503, Json{{"message", "Staff service is down."}});
            return next().withDelay(5s);
        });
    signIn();
    screen = std::make_unique<SchedulingScreen>(container);
    screen->resize(1000, 700);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return container.read(schedulingProvider).hasLoaded; }));
    drainEvents();
    // Still asking: a manager is not one yet.
    EXPECT_EQ(screen->accessNotice()->face(), SchedulingAccessNotice::Face::checking);
    EXPECT_EQ(screen->headerButton(SchedulingScreen::openShiftsTab), nullptr);
    EXPECT_EQ(screen->headerButton(SchedulingScreen::templatesTab), nullptr);
    EXPECT_EQ(SchedulingScreen::cardButton(card(SchedulingScreen::openShiftsTab, u"os-1"_s),
                                           u"Approve claim"_s),
              nullptr);
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    drainEvents();
    EXPECT_EQ(screen->accessNotice()->face(), SchedulingAccessNotice::Face::manager);
    EXPECT_NE(screen->headerButton(SchedulingScreen::openShiftsTab), nullptr);

    // A failed test offers its retry and hides the controls again.
    failing = true;
    container.invalidate(schedulingManagerProvider);
    ASSERT_TRUE(waitUntil(
        [&] { return screen->accessNotice()->face() == SchedulingAccessNotice::Face::failed; }));
    EXPECT_EQ(screen->accessNotice()->retryButton()->text(),
              u"Manager access unavailable: Staff service is down. Retry"_s);
    drainEvents();
    EXPECT_EQ(screen->headerButton(SchedulingScreen::templatesTab), nullptr);
    saveSnapshot(screen.get(), u"scheduling_screen_access_failed"_s);
    failing = false;
    QTest::mouseClick(screen->accessNotice()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", current) >= 3; }));
    clock.advance(5s);
    ASSERT_TRUE(waitUntil(
        [&] { return screen->accessNotice()->face() == SchedulingAccessNotice::Face::manager; }));
}

} // namespace kelvra::test
