#include "services/multi_window/customer_display_window_service.h"
#include "services/multi_window/multi_window_facility.h"
#include "support/display_window_fakes.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

class CustomerDisplayWindowServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        facility->setMonitorSource([this] { return monitors; });
    }

    bool open(int displayIndex, bool fullScreen)
    {
        return test::runOnFakeClock(service.openCustomerDisplay(displayIndex, fullScreen), clock);
    }

    QList<DisplayMonitor> monitors = test::twoScreenMonitors();
    std::shared_ptr<MultiWindowFacility> facility = std::make_shared<MultiWindowFacility>();
    test::ScriptedDisplayWindows windows{facility};
    test::FakeClock clock;
    CustomerDisplayWindowService service{facility, clock};
};

// A facility whose window list can fail, to watch the monitor give up.
class ListingFailsFacility final : public MultiWindowFacility {
public:
    QList<WindowEntry> windows() const override
    {
        if (failListing)
            throw std::runtime_error("listing broke");
        return MultiWindowFacility::windows();
    }
    bool failListing = false;
};

} // namespace

TEST_F(CustomerDisplayWindowServiceTest, OpensAWindowOnTheMonitorAndWaitsForReady)
{
    int readyCalls = 0;
    windows.answer = [&](qint64, const QString &method, const Json &) {
        if (method == QLatin1String("ready"))
            return Json(++readyCalls >= 3); // still setting up twice
        return Json(true);
    };
    EXPECT_TRUE(open(1, false));
    EXPECT_TRUE(service.isCustomerDisplayOpen());
    EXPECT_FALSE(service.lastError());
    EXPECT_FALSE(service.isOpening());
    ASSERT_EQ(facility->windows().size(), 1);
    const auto arguments = WindowArguments::tryParse(facility->windows().first().arguments);
    EXPECT_EQ(arguments, (WindowArguments{WindowType::customerDisplay, 1, false}));
    // A new window places itself from its start argument.
    EXPECT_EQ(windows.methods(), QStringList({"ready", "ready", "ready"}));
}

TEST_F(CustomerDisplayWindowServiceTest, ReusesTheOpenWindowAndMovesIt)
{
    ASSERT_TRUE(open(1, true));
    windows.calls.clear();
    EXPECT_TRUE(open(0, false));
    EXPECT_EQ(windows.created, 1);
    ASSERT_EQ(windows.methods(), QStringList({"ready", "configureWindow"}));
    EXPECT_EQ(
        windows.calls.at(1).argument,
        Json::parse(R"({"windowType":"customerDisplay","displayIndex":0,"fullScreen":false})"));
}

TEST_F(CustomerDisplayWindowServiceTest, MissingMonitorFailsWithoutAWindow)
{
    EXPECT_FALSE(open(2, true));
    EXPECT_EQ(service.lastError(),
              QStringLiteral("Bad state: Monitor 3 is unavailable. Enable extended displays in "
                             "Windows and select an available monitor."));
    EXPECT_EQ(windows.created, 0);
    EXPECT_TRUE(facility->windows().isEmpty());
    EXPECT_FALSE(service.isCustomerDisplayOpen());

    // Moving an open display to a missing monitor closes it.
    ASSERT_TRUE(open(1, true));
    windows.calls.clear();
    monitors.removeLast();
    EXPECT_FALSE(open(1, true));
    EXPECT_EQ(windows.methods(), QStringList({"requestClose"}));
    EXPECT_FALSE(service.isCustomerDisplayOpen());
}

TEST_F(CustomerDisplayWindowServiceTest, DisplayThatNeverGetsReadyIsClosed)
{
    windows.answer = [](qint64, const QString &method, const Json &) {
        return Json(method != QLatin1String("ready"));
    };
    test::LogCapture log("kelvra.CustomerDisplay");
    EXPECT_FALSE(open(1, false));
    EXPECT_EQ(service.lastError(), QStringLiteral("Bad state: The customer display did not become "
                                                  "ready: initialization timed out"));
    EXPECT_EQ(windows.methods().count(QStringLiteral("ready")), 30);
    EXPECT_EQ(windows.methods().last(), QStringLiteral("requestClose"));
    EXPECT_FALSE(service.isCustomerDisplayOpen());
    EXPECT_FALSE(service.displayWindowId());
    EXPECT_TRUE(log.all().contains(QStringLiteral("Error opening customer display: ")));
}

TEST_F(CustomerDisplayWindowServiceTest, ReadinessFailuresAreTriedAgainOrEndTheOpen)
{
    // A window without a handler yet, then answering: the open succeeds.
    facility->setWindowFactory(
        [](MultiWindowFacility &owner, const WindowDefinition &d) { owner.attachWindow(d, {}); });
    bool handled = false;
    auto opening = service.openCustomerDisplay(1, true);
    for (int i = 0; i < 10 && !handled; ++i) {
        test::settleEvents();
        clock.advance(100ms);
        if (!facility->windows().isEmpty() && i == 3) {
            windows.attachHandler(facility->windows().first().id);
            handled = true;
        }
    }
    EXPECT_TRUE(test::runOnFakeClock(std::move(opening), clock));

    // The display's own setup failure ends the next open at the first "ready".
    auto otherFacility = std::make_shared<MultiWindowFacility>();
    otherFacility->setMonitorSource([] { return test::twoScreenMonitors(); });
    test::ScriptedDisplayWindows failing(otherFacility);
    failing.answer = [](qint64, const QString &method, const Json &) -> Json {
        if (method == QLatin1String("ready"))
            throw WindowCallError(
                WindowCallError::Kind::failure, QStringLiteral("display_setup_failed"),
                QStringLiteral(
                    "Bad state: The selected monitor did not report valid screen bounds."));
        return true;
    };
    CustomerDisplayWindowService third(otherFacility, clock);
    EXPECT_FALSE(test::runOnFakeClock(third.openCustomerDisplay(1, true), clock));
    EXPECT_EQ(
        third.lastError(),
        QStringLiteral("Bad state: The selected monitor did not report valid screen bounds."));
    EXPECT_EQ(failing.methods(), QStringList({"ready", "requestClose"}));
}

TEST_F(CustomerDisplayWindowServiceTest, SecondOpenWhileOpeningIsRefused)
{
    auto first = service.openCustomerDisplay(1, true);
    EXPECT_TRUE(service.isOpening());
    EXPECT_FALSE(test::runOnFakeClock(service.openCustomerDisplay(1, true), clock));
    EXPECT_EQ(service.lastError(), QStringLiteral("The customer display is still opening."));
    EXPECT_TRUE(test::runOnFakeClock(std::move(first), clock));
    EXPECT_FALSE(service.isOpening());
}

TEST_F(CustomerDisplayWindowServiceTest, FailedCleanupHidesTheWindowAndSaysSo)
{
    windows.answer = [](qint64, const QString &method, const Json &) -> Json {
        if (method == QLatin1String("requestClose"))
            throw WindowCallError(WindowCallError::Kind::failure, QStringLiteral("error"),
                                  QStringLiteral("close refused"));
        return method != QLatin1String("ready");
    };
    EXPECT_FALSE(open(1, true));
    EXPECT_EQ(
        service.lastError(),
        QStringLiteral("Bad state: The customer display did not become ready: "
                       "initialization timed out Display cleanup also failed: close refused"));
    EXPECT_EQ(windows.hidden.size(), 1);
}

TEST_F(CustomerDisplayWindowServiceTest, WindowClosedByHandIsNoticedWithinTwoSeconds)
{
    ASSERT_TRUE(open(1, true));
    test::LogCapture log("kelvra.CustomerDisplay");
    clock.advance(2s);
    EXPECT_TRUE(service.isCustomerDisplayOpen()); // still there: checked again

    facility->detachWindow(*service.displayWindowId());
    clock.advance(2s);
    EXPECT_FALSE(service.isCustomerDisplayOpen());
    EXPECT_TRUE(log.entries().contains(QStringLiteral("Customer display window was closed")));
    EXPECT_EQ(clock.pendingCount(), 0); // the chain ended
}

TEST_F(CustomerDisplayWindowServiceTest, MonitorThatCannotListWindowsGivesUp)
{
    auto listing = std::make_shared<ListingFailsFacility>();
    listing->setMonitorSource([] { return test::twoScreenMonitors(); });
    test::ScriptedDisplayWindows scripted(listing);
    CustomerDisplayWindowService watched(listing, clock);
    ASSERT_TRUE(test::runOnFakeClock(watched.openCustomerDisplay(1, true), clock));
    listing->failListing = true;
    clock.advance(2s);
    EXPECT_FALSE(watched.isCustomerDisplayOpen());
    EXPECT_EQ(watched.lastError(),
              QStringLiteral("Could not monitor customer display: listing broke"));
}

TEST_F(CustomerDisplayWindowServiceTest, SendsGoOnlyToAnOpenWindow)
{
    test::runOnFakeClock(service.updateCustomerDisplayCart(Json::object()), clock);
    test::runOnFakeClock(service.closeCustomerDisplay(), clock);
    EXPECT_TRUE(windows.calls.isEmpty());

    ASSERT_TRUE(open(1, true));
    windows.calls.clear();
    test::runOnFakeClock(
        service.updateCustomerDisplayPayment({.paymentMethod = QStringLiteral("cash"),
                                              .amountDue = 10.5,
                                              .tipAmount = 1,
                                              .giftCardCode = {}}),
        clock);
    test::runOnFakeClock(service.setCustomerDisplayMode(QStringLiteral("payment")), clock);
    ASSERT_EQ(windows.methods(), QStringList({"updatePayment", "setDisplayMode"}));
    EXPECT_EQ(windows.calls.at(0).argument.get<std::string>(),
              R"({"amountDue":10.5,"paymentMethod":"cash","amountTendered":0.0,"changeAmount":0.0,)"
              R"("tipAmount":1.0,"giftCardAmount":0.0,"giftCardCode":null})");
    EXPECT_EQ(windows.calls.at(1).argument, Json("payment"));
}

TEST_F(CustomerDisplayWindowServiceTest, AFailedSendIsTriedAgainAndKeepsTheWindowWhileItIsThere)
{
    ASSERT_TRUE(open(1, true));
    const auto refuse = [](int times) {
        auto left = std::make_shared<int>(times);
        return [left](qint64, const QString &, const Json &) -> Json {
            if ((*left)-- > 0)
                throw WindowCallError(WindowCallError::Kind::failure, QStringLiteral("error"),
                                      QStringLiteral("not now"));
            return Json(true);
        };
    };
    test::LogCapture log("kelvra.CustomerDisplay");

    // Refused once: the second try lands.
    windows.calls.clear();
    windows.answer = refuse(1);
    test::runOnFakeClock(service.updateCustomerDisplayCart(Json::object()), clock);
    EXPECT_EQ(windows.methods(), QStringList({"updateCart", "updateCart"}));
    EXPECT_TRUE(service.isCustomerDisplayOpen());
    EXPECT_TRUE(log.all().contains(QStringLiteral("Error sending to customer display: not now")));

    // Refused twice: raised, and the window is still the till's to send to.
    windows.calls.clear();
    windows.answer = refuse(2);
    EXPECT_THROW(test::runOnFakeClock(service.updateCustomerDisplayCart(Json::object()), clock),
                 WindowCallError);
    EXPECT_EQ(windows.methods().size(), 2);
    EXPECT_TRUE(service.isCustomerDisplayOpen());
    windows.answer = refuse(0);
    test::runOnFakeClock(service.setCustomerDisplayMode(QStringLiteral("cart")), clock);
    EXPECT_EQ(windows.methods().last(), QStringLiteral("setDisplayMode"));

    // A window that is gone is forgotten at once.
    windows.calls.clear();
    windows.answer = refuse(5);
    facility->detachWindow(*service.displayWindowId());
    EXPECT_ANY_THROW(
        test::runOnFakeClock(service.updateCustomerDisplayCart(Json::object()), clock));
    EXPECT_FALSE(service.isCustomerDisplayOpen());
}

TEST_F(CustomerDisplayWindowServiceTest, CloseSendsRequestCloseAndForgetsEvenOnFailure)
{
    ASSERT_TRUE(open(1, true));
    windows.calls.clear();
    windows.answer = [](qint64, const QString &, const Json &) -> Json {
        throw WindowCallError(WindowCallError::Kind::failure, QStringLiteral("error"),
                              QStringLiteral("already closed"));
    };
    test::LogCapture log("kelvra.CustomerDisplay");
    test::runOnFakeClock(service.closeCustomerDisplay(), clock);
    EXPECT_EQ(windows.methods(), QStringList({"requestClose"}));
    EXPECT_FALSE(service.isCustomerDisplayOpen());
    EXPECT_FALSE(service.displayWindowId());
    EXPECT_TRUE(
        log.all().contains(QStringLiteral("Error closing customer display: already closed")));
}
