#include "features/customer_display/ui/customer_display_app.h"
#include "features/customer_display/ui/customer_display_screen.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "services/multi_window/customer_display_window_service.h"
#include "services/multi_window/multi_window_facility.h"
#include "support/display_window_fakes.h"
#include "support/log_capture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// The process's channel, which the test can make drop the next call of a method as a busy
// channel would; everything else goes through as it is.
class DroppingDisplayChannel final : public MultiWindowFacility {
public:
    QStringList dropNext;

    QCoro::Task<Json> invokeMethod(qint64 windowId, QString method, Json argument) override
    {
        if (dropNext.removeOne(method)) {
            throw WindowCallError(WindowCallError::Kind::failure, QStringLiteral("channel_error"),
                                  QStringLiteral("The message was lost on its way."));
        }
        co_return co_await MultiWindowFacility::invokeMethod(windowId, std::move(method),
                                                             std::move(argument));
    }
};

class CustomerDisplayAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        facility->setMonitorSource([this] { return monitors; });
        installCustomerDisplayWindows(*facility, [this](ProviderContainer &container) {
            container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        });
    }
    void TearDown() override
    {
        qDeleteAll(displayWindows());
        test::settleEvents();
    }

    static QList<CustomerDisplayApp *> displayWindows()
    {
        QList<CustomerDisplayApp *> out;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *display = qobject_cast<CustomerDisplayApp *>(widget))
                out << display;
        }
        return out;
    }

    bool open(int displayIndex, bool fullScreen)
    {
        return test::runOnFakeClock(service.openCustomerDisplay(displayIndex, fullScreen), clock);
    }
    void send(const QString &method, Json argument)
    {
        test::runOnFakeClock(service.sendToCustomerDisplay(method, std::move(argument)), clock);
    }
    Json call(const QString &method, Json argument)
    {
        return test::runOnFakeClock(
            facility->invokeMethod(*service.displayWindowId(), method, std::move(argument)), clock);
    }

    QList<DisplayMonitor> monitors = test::twoScreenMonitors();
    std::shared_ptr<DroppingDisplayChannel> facility = std::make_shared<DroppingDisplayChannel>();
    test::FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9), Qt::LocalTime)};
    CustomerDisplayWindowService service{facility, clock};
};

// As the cart mirror sends it: three units over two lines.
Json threeUnitCart()
{
    return Json::parse(R"({"items":[
        {"displayTitle":"Espresso machine cleaning tablets, box of 120","price":1200.0,"quantity":1,"total":1200.0},
        {"displayTitle":"Filter paper","price":17.25,"quantity":2,"total":34.5}],
        "subtotal":1234.5,"taxAmount":0.0,"totalDiscount":0.0,"total":1234.5,"totalItems":3,
        "currency":"MVR"})");
}

// Once the view has faded in, its mark has grown (800 ms at most) and the posted layout
// requests ran, so what is saved is what the screen would show.
void snapshotDisplay(QWidget *display, test::FakeClock &clock, const QString &name)
{
    clock.advance(std::chrono::milliseconds(800));
    test::settleEvents();
    test::saveSnapshot(display, name);
}

} // namespace

TEST_F(CustomerDisplayAppTest, OpensASecondTopLevelWindowCentredOnTheSecondScreen)
{
    ASSERT_TRUE(open(1, false)) << service.lastError().value_or(QString()).toStdString();
    EXPECT_TRUE(service.isCustomerDisplayOpen());
    const QList<CustomerDisplayApp *> windows = displayWindows();
    ASSERT_EQ(windows.size(), 1);
    CustomerDisplayApp *display = windows.first();
    EXPECT_TRUE(display->isWindow());
    EXPECT_EQ(display->parentWidget(), nullptr);
    EXPECT_TRUE(display->isVisible());
    EXPECT_EQ(display->geometry(), QRect(2380, 160, 1000, 720));
    EXPECT_TRUE(display->displayState().configured);
    EXPECT_EQ(display->windowTitle(), QStringLiteral("Customer Display - Kelvra POS"));

    // Opened again full screen: the same window, moved.
    ASSERT_TRUE(open(0, false));
    EXPECT_EQ(displayWindows().size(), 1);
    EXPECT_EQ(display->geometry(), QRect(460, 160, 1000, 720));
}

TEST_F(CustomerDisplayAppTest, AMissingMonitorLeavesNoWindow)
{
    EXPECT_FALSE(open(2, true));
    EXPECT_EQ(service.lastError(),
              QStringLiteral("Bad state: Monitor 3 is unavailable. Enable extended displays in "
                             "Windows and select an available monitor."));
    test::settleEvents();
    EXPECT_TRUE(displayWindows().isEmpty());
    EXPECT_TRUE(facility->windows().isEmpty());
}

TEST_F(CustomerDisplayAppTest, AWindowClosedByHandIsNoticed)
{
    ASSERT_TRUE(open(1, true));
    displayWindows().first()->close();
    test::settleEvents();
    EXPECT_TRUE(displayWindows().isEmpty());
    EXPECT_TRUE(service.isCustomerDisplayOpen()); // not yet looked
    clock.advance(2s);
    EXPECT_FALSE(service.isCustomerDisplayOpen());

    // requestClose closes it too.
    ASSERT_TRUE(open(1, true));
    test::runOnFakeClock(service.closeCustomerDisplay(), clock);
    test::settleEvents();
    EXPECT_TRUE(displayWindows().isEmpty());
}

TEST_F(CustomerDisplayAppTest, WindowedMinimumSizeIsCappedAt800By600)
{
    monitors[1] = DisplayMonitor{QPointF(1920, 0), QSizeF(1023.75, 790), QSizeF(1023.75, 750)};
    ASSERT_TRUE(open(1, false));
    CustomerDisplayApp *display = displayWindows().first();
    EXPECT_EQ(display->size(), QSize(819, 600));
    EXPECT_EQ(display->minimumSize(), QSize(800, 600));
}

TEST_F(CustomerDisplayAppTest, ShowsTheCartAndTheAmountDue)
{
    ASSERT_TRUE(open(1, false));
    CustomerDisplayApp *display = displayWindows().first();
    EXPECT_EQ(display->displayState().mode, CustomerDisplayMode::idle);
    EXPECT_TRUE(test::shownTexts(display).contains(QStringLiteral("Welcome!")));
    EXPECT_TRUE(test::shownTexts(display).contains(QStringLiteral("2:05:09 PM")));
    EXPECT_TRUE(test::shownTexts(display).contains(QStringLiteral("Tuesday, December 15, 2026")));
    clock.advance(1s);
    EXPECT_TRUE(test::shownTexts(display).contains(QStringLiteral("2:05:10 PM")));
    snapshotDisplay(display, clock, QStringLiteral("customer_display_idle"));

    test::runOnFakeClock(service.updateCustomerDisplayCart(threeUnitCart()), clock);
    EXPECT_EQ(display->displayState().mode, CustomerDisplayMode::cart);
    QStringList texts = test::shownTexts(display);
    EXPECT_TRUE(texts.contains(QStringLiteral("Your Items (3)")))
        << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("MVR 1,234.50")));
    EXPECT_TRUE(texts.contains(QStringLiteral("TOTAL")));
    auto *lines = display->findChild<QListView *>(QStringLiteral("customerDisplayLines"));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->model()->rowCount(), 2);
    EXPECT_EQ(lines->model()->index(1, 0).data(CustomerDisplayCartModel::priceLineRole).toString(),
              QStringLiteral("MVR 17.25 \u00D7 2"));
    EXPECT_EQ(lines->model()->index(0, 0).data(CustomerDisplayCartModel::totalRole).toString(),
              QStringLiteral("MVR 1,200.00"));
    snapshotDisplay(display, clock, QStringLiteral("customer_display_cart"));

    Json paid = threeUnitCart();
    paid["total"] = 10.0;
    paid["tipAmount"] = 2.0;
    paid["giftCardAmount"] = 15.0;
    paid["changeAmount"] = 3.0;
    test::runOnFakeClock(service.updateCustomerDisplayCart(paid), clock);
    texts = test::shownTexts(display);
    EXPECT_TRUE(texts.contains(QStringLiteral("AMOUNT DUE")));
    EXPECT_TRUE(texts.contains(QStringLiteral("MVR 0.00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("-MVR 15.00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Change: MVR 3.00")));
    snapshotDisplay(display, clock, QStringLiteral("customer_display_cart_paid"));

    test::runOnFakeClock(service.setCustomerDisplayMode(QStringLiteral("payment")), clock);
    EXPECT_TRUE(test::shownTexts(display).contains(QStringLiteral("Processing Payment")));
    auto *paymentView = display->findChild<QWidget *>(QStringLiteral("customerDisplayPaymentView"));
    ASSERT_NE(paymentView, nullptr);
    EXPECT_NE(paymentView->graphicsEffect(), nullptr); // fading in
    clock.advance(CustomerDisplayContent::fadeDuration);
    EXPECT_EQ(paymentView->graphicsEffect(), nullptr);
    snapshotDisplay(display, clock, QStringLiteral("customer_display_payment"));
    test::runOnFakeClock(service.setCustomerDisplayMode(QStringLiteral("success")), clock);
    EXPECT_TRUE(test::shownTexts(display).contains(QStringLiteral("Thank you for shopping!")));
    snapshotDisplay(display, clock, QStringLiteral("customer_display_success"));
}

TEST_F(CustomerDisplayAppTest, TheWindowAnswersErrorsOnItsChannel)
{
    ASSERT_TRUE(open(1, false));
    CustomerDisplayApp *display = displayWindows().first();
    const auto replyTo = [&](const QString &method, Json argument) -> QString {
        try {
            call(method, std::move(argument));
        } catch (const WindowCallError &e) {
            return e.message();
        }
        return {};
    };
    EXPECT_EQ(replyTo(QStringLiteral("foo"), Json()), QStringLiteral("Not implemented: foo"));
    EXPECT_FALSE(replyTo(QStringLiteral("updateCart"),
                         std::string(R"({"items":[{"displayTitle":"Tea","quantity":"2"}]})"))
                     .isEmpty());
    EXPECT_EQ(display->displayState().mode, CustomerDisplayMode::idle);
    EXPECT_EQ(call(QStringLiteral("ready"), Json()), Json(true));
}

TEST_F(CustomerDisplayAppTest, AFirstCartThatIsLostIsSentAgainAndShown)
{
    ASSERT_TRUE(open(1, false));
    CustomerDisplayApp *display = displayWindows().first();
    test::LogCapture log("kelvra.CustomerDisplay");
    facility->dropNext << QStringLiteral("updateCart");

    test::runOnFakeClock(service.updateCustomerDisplayCart(threeUnitCart()), clock);
    EXPECT_TRUE(facility->dropNext.isEmpty());
    EXPECT_TRUE(log.all().contains(
        QStringLiteral("Error sending to customer display: The message was lost on its way.")))
        << log.all().toStdString();
    EXPECT_TRUE(service.isCustomerDisplayOpen());
    // The second try reached the window: its lines and total are on screen.
    EXPECT_EQ(display->displayState().mode, CustomerDisplayMode::cart);
    auto *lines = display->findChild<QListView *>(QStringLiteral("customerDisplayLines"));
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->isVisible());
    ASSERT_EQ(lines->model()->rowCount(), 2);
    EXPECT_EQ(lines->model()->index(1, 0).data().toString(), QStringLiteral("Filter paper"));
    const QStringList texts = test::shownTexts(display);
    EXPECT_TRUE(texts.contains(QStringLiteral("Your Items (3)")))
        << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("MVR 1,234.50")));
    snapshotDisplay(display, clock, QStringLiteral("customer_display_cart_after_retry"));
}
