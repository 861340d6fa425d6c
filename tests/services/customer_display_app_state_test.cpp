#include "foundation/state/provider_container.h"
#include "services/multi_window/customer_display_app_state.h"
#include "services/multi_window/multi_window_facility.h"
#include "support/async_test.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;

namespace {

class RecordingDisplayControl final : public CustomerDisplayWindowControl {
public:
    QCoro::Task<> configureWindow(int displayIndex, bool fullScreen) override
    {
        placements.push_back({displayIndex, fullScreen});
        if (failWith)
            throw std::logic_error(failWith->toStdString());
        co_return;
    }
    QCoro::Task<> closeWindow() override
    {
        ++closes;
        co_return;
    }
    QList<std::pair<int, bool>> placements;
    std::optional<QString> failWith;
    int closes = 0;
};

class CustomerDisplayAppStateTest : public ::testing::Test {
protected:
    void SetUp() override { display->setWindowControl(&control); }

    Json send(const QString &method, Json argument = Json())
    {
        return test::await(display->handle(method, std::move(argument)));
    }
    // The error reply's message; empty when the call succeeded.
    QString errorOf(const QString &method, Json argument = Json())
    {
        try {
            send(method, std::move(argument));
        } catch (const WindowCallError &e) {
            return e.message();
        }
        return {};
    }
    const CustomerDisplayAppState &state() const { return display->state(); }

    RecordingDisplayControl control;
    ProviderContainer container;
    std::shared_ptr<CustomerDisplayAppNotifier> display =
        container.notifier(customerDisplayAppProvider);
};

Json cartText(const char *object)
{
    return Json(std::string(object));
}

} // namespace

TEST_F(CustomerDisplayAppStateTest, ReadyFollowsTheStartUpPlacement)
{
    EXPECT_EQ(send(QStringLiteral("ready")), Json(false));
    test::await(display->setUp(std::nullopt));
    EXPECT_EQ(control.placements, (QList<std::pair<int, bool>>{{1, true}}));
    EXPECT_EQ(send(QStringLiteral("ready")), Json(true));

    ProviderContainer other;
    auto failing = other.notifier(customerDisplayAppProvider);
    RecordingDisplayControl broken;
    broken.failWith = QStringLiteral("Bad state: Monitor 3 is unavailable.");
    failing->setWindowControl(&broken);
    test::LogCapture log("kelvra.CustomerDisplay");
    test::await(failing->setUp(WindowArguments{WindowType::customerDisplay, 2, false}));
    EXPECT_EQ(broken.placements, (QList<std::pair<int, bool>>{{2, false}}));
    try {
        test::await(failing->handle(QStringLiteral("ready"), Json()));
        ADD_FAILURE() << "ready answered after a failed start-up";
    } catch (const WindowCallError &e) {
        EXPECT_EQ(e.code(), QStringLiteral("display_setup_failed"));
        EXPECT_EQ(e.message(), QStringLiteral("Bad state: Monitor 3 is unavailable."));
    }
    EXPECT_TRUE(log.entries().contains(
        QStringLiteral("Error setting up window handler: Bad state: Monitor 3 is unavailable.")));
}

TEST_F(CustomerDisplayAppStateTest, UnknownMethodsAndMissingArguments)
{
    try {
        send(QStringLiteral("foo"));
        ADD_FAILURE();
    } catch (const WindowCallError &e) {
        EXPECT_EQ(e.kind(), WindowCallError::Kind::missingHandler);
        EXPECT_EQ(e.message(), QStringLiteral("Not implemented: foo"));
    }
    for (const char *method : {"updateCart", "updatePayment", "setDisplayMode", "setMessages"})
        EXPECT_EQ(send(QString::fromUtf8(method)), Json(true)) << method;
    EXPECT_EQ(state(), CustomerDisplayAppState{});
    EXPECT_FALSE(errorOf(QStringLiteral("configureWindow")).isEmpty());

    EXPECT_EQ(send(QStringLiteral("configureWindow"), Json::parse(R"({"fullScreen":false})")),
              Json(true));
    EXPECT_EQ(control.placements.last(), (std::pair<int, bool>{1, false}));
    EXPECT_FALSE(state().configured); // configureWindow leaves the start-up flag alone
    EXPECT_FALSE(errorOf(QStringLiteral("configureWindow"), Json::parse(R"({"displayIndex":"1"})"))
                     .isEmpty());
    control.failWith = QStringLiteral("Bad state: Monitor 4 is unavailable.");
    EXPECT_EQ(errorOf(QStringLiteral("configureWindow"), Json::parse(R"({"displayIndex":3})")),
              QStringLiteral("Bad state: Monitor 4 is unavailable."));

    EXPECT_EQ(send(QStringLiteral("requestClose")), Json(true));
    EXPECT_EQ(control.closes, 1);
}

TEST_F(CustomerDisplayAppStateTest, CartUpdatesLeaveIdleOnlyWithItems)
{
    send(QStringLiteral("updateCart"), cartText(R"({"items":[],"total":0})"));
    EXPECT_EQ(state().mode, CustomerDisplayMode::idle);
    send(
        QStringLiteral("updateCart"),
        cartText(
            R"({"items":[{"displayTitle":"Tea","price":2,"quantity":3,"total":6}],"totalItems":3,"total":6,"tipAmount":1})"));
    EXPECT_EQ(state().mode, CustomerDisplayMode::cart);
    EXPECT_EQ(state().cart.totalItems, 3);
    EXPECT_EQ(state().cart.tipAmount, 1.0);

    send(QStringLiteral("setDisplayMode"), Json("payment"));
    send(QStringLiteral("updateCart"), cartText(R"({"items":[{"quantity":1}]})"));
    EXPECT_EQ(state().mode, CustomerDisplayMode::payment);

    for (const char *name : {"Cart", "", "checkout"}) {
        send(QStringLiteral("setDisplayMode"), Json("success"));
        send(QStringLiteral("setDisplayMode"), Json(name));
        EXPECT_EQ(state().mode, CustomerDisplayMode::idle) << name;
    }
}

TEST_F(CustomerDisplayAppStateTest, MalformedMessagesAreErrorRepliesAndChangeNothing)
{
    send(QStringLiteral("updateCart"), cartText(R"({"items":[{"quantity":1}],"total":5})"));
    const CustomerDisplayAppState before = state();
    const std::pair<const char *, const char *> bad[] = {
        {"updateCart", R"({"items":[{"quantity":"2"}]})"},
        {"updateCart", "not json"},
        {"updatePayment", R"({"tipAmount":"1"})"},
        {"setMessages", R"({"welcome":7})"},
    };
    for (const auto &[method, text] : bad) {
        EXPECT_FALSE(errorOf(QString::fromUtf8(method), cartText(text)).isEmpty()) << text;
        EXPECT_EQ(state(), before) << text;
    }
}

TEST_F(CustomerDisplayAppStateTest, PaymentFiguresMergeIntoTheCart)
{
    send(QStringLiteral("updateCart"),
         cartText(R"({"items":[{"quantity":1}],"total":10,"tipAmount":3,"currency":"USD"})"));
    send(
        QStringLiteral("updatePayment"),
        cartText(
            R"({"giftCardAmount":15,"giftCardCode":"GC","paymentMethod":"cash","amountTendered":20,"changeAmount":5})"));
    const CustomerDisplayCartData &cart = state().cart;
    EXPECT_EQ(cart.amountDue, 10.0); // no amountDue: the cart total
    EXPECT_EQ(cart.tipAmount, 0.0);  // every payment figure is replaced
    EXPECT_EQ(cart.giftCardAmount, 15.0);
    EXPECT_EQ(cart.giftCardCode, QStringLiteral("GC"));
    EXPECT_EQ(cart.paymentMethod, QStringLiteral("cash"));
    EXPECT_EQ(cart.changeAmount, 5.0);
    EXPECT_EQ(cart.currency, QStringLiteral("USD"));
    EXPECT_EQ(cart.items.size(), 1);

    send(QStringLiteral("updatePayment"), cartText(R"({"amountDue":4.5})"));
    EXPECT_EQ(state().cart.amountDue, 4.5);
    EXPECT_FALSE(state().cart.paymentMethod);

    send(QStringLiteral("setMessages"), cartText(R"({"thankYou":"Come again","welcome":null})"));
    EXPECT_EQ(state().welcomeText, QStringLiteral("Welcome!"));
    EXPECT_EQ(state().thankYouText, QStringLiteral("Come again"));
}
