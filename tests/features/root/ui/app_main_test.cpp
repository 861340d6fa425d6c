#include "app_main.h"
#include "features/customer_display/ui/customer_display_app.h"
#include "features/root/ui/kelvra_pos_app.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "support/async_test.h"
#include "support/closed_port.h"
#include "support/in_memory_secure_store.h"
#include "support/started_work.h"
#include "ui_common/wheel_guard.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;

namespace {

struct Started {
    std::unique_ptr<QWidget> root;
    std::shared_ptr<test::InMemorySecureStore> store;
};

Started start(std::function<std::optional<WindowDefinition>()> window,
              std::function<void(test::InMemorySecureStore &)> prepare = {},
              QStringList arguments = {QStringLiteral("--ignored")})
{
    Started s;
    s.store = std::make_shared<test::InMemorySecureStore>();
    s.store->setAsync(true);
    if (prepare)
        prepare(*s.store);
    AppEnvironment env;
    env.secureStore = s.store;
    env.windowDefinition = std::move(window);
    // The servers are a refused loopback port: a read fails at once, where a look-up of the
    // real servers' names waits on the resolver for seconds.
    env.configureContainer = [](ProviderContainer &container) {
        container.overrideProvider(envConfigProvider, [](Ref &) {
            // Held for the process's life and never freed: no socket outlives the application.
            static const QString refused = (new test::ClosedPort)->url().toString();
            EnvConfig config = EnvConfig::current();
            config.apiBaseUrl = refused;
            config.restaurantApiBaseUrl = refused;
            config.authBaseUrl = refused;
            config.releaseMirrorOrigin = refused;
            return config;
        });
    };
    s.root = test::await(appMain(std::move(arguments), env));
    return s;
}

std::function<std::optional<WindowDefinition>()> windowWith(const char *arguments)
{
    return [text = QString::fromUtf8(arguments)] { return WindowDefinition{3, text}; };
}

// The started program reads from its servers before anyone signs in; those reads end with
// this test, not in the next test of the same process.
class AppMain : public ::testing::Test {
protected:
    void TearDown() override { test::settleStartedWork(); }
};

} // namespace

TEST_F(AppMain, MainWindowKindsStartThePointOfSale)
{
    for (const char *arguments :
         {"", R"({"windowType":"main"})", R"({"windowType":"kiosk"})", "not json"}) {
        const Started s = start(windowWith(arguments));
        EXPECT_NE(dynamic_cast<KelvraPosApp *>(s.root.get()), nullptr) << arguments;
        EXPECT_FALSE(s.store->calls().isEmpty()) << "the migration ran for " << arguments;
    }
}

TEST_F(AppMain, ALocationOnTheCommandLineIsWhereTheRouterStarts)
{
    const struct {
        QStringList arguments;
        const char *location;
    } cases[] = {
        {{QStringLiteral("--ignored"), QStringLiteral("/staff-invitation?token=abc")},
         "/staff-invitation?token=abc"},
        {{QStringLiteral("/staff-invitation?token=abc"), QStringLiteral("/login")},
         "/staff-invitation?token=abc"},
        {{QStringLiteral("--ignored"), QStringLiteral("//staff-invitation")}, nullptr},
        {{QStringLiteral("--ignored")}, nullptr},
    };
    for (const auto &c : cases) {
        const Started s = start(windowWith(""), {}, c.arguments);
        auto *app = dynamic_cast<KelvraPosApp *>(s.root.get());
        ASSERT_NE(app, nullptr);
        const QString location = app->router().location();
        if (c.location)
            EXPECT_EQ(location, QString::fromUtf8(c.location))
                << c.arguments.join(u' ').toStdString();
        else
            EXPECT_FALSE(location.startsWith(QStringLiteral("/staff-invitation")))
                << location.toStdString();
    }
}

TEST_F(AppMain, CustomerDisplayWindowStartsOnlyTheDisplay)
{
    const Started s = start(windowWith(R"({"windowType":"customerDisplay","displayIndex":2})"),
                            [](test::InMemorySecureStore &store) {
                                store.set(QStringLiteral("auth_token"), QStringLiteral("t"));
                            });
    EXPECT_NE(dynamic_cast<CustomerDisplayApp *>(s.root.get()), nullptr);
    EXPECT_TRUE(s.store->calls().isEmpty()); // no migration in that window
    EXPECT_FALSE(s.store->contains(QStringLiteral("auth_token_retail")));
}

TEST_F(AppMain, FailedWindowProbeIsLoggedAndStartsTheMainWindow)
{
    static QStringList *sink = nullptr;
    QStringList lines;
    sink = &lines;
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { sink->append(m); });
    const Started noDefinition = start([] { return std::optional<WindowDefinition>(); });
    const Started throwing = start(
        []() -> std::optional<WindowDefinition> { throw std::runtime_error("facility missing"); });
    qInstallMessageHandler(previous);

    EXPECT_NE(dynamic_cast<KelvraPosApp *>(noDefinition.root.get()), nullptr);
    EXPECT_NE(dynamic_cast<KelvraPosApp *>(throwing.root.get()), nullptr);
    EXPECT_TRUE(lines.contains(QStringLiteral("Main window initialization: facility missing")));
}

TEST_F(AppMain, StartsEvenWhenTheSecureStoreFailsEveryCall)
{
    const Started s = start(windowWith(""), [](test::InMemorySecureStore &store) {
        store.set(QStringLiteral("auth_token"), QStringLiteral("legacy"));
        store.failAll();
    });
    EXPECT_NE(dynamic_cast<KelvraPosApp *>(s.root.get()), nullptr);
    EXPECT_FALSE(s.store->contains(QStringLiteral("auth_token_retail")));
}

TEST_F(AppMain, MigratesTheRetailTokenBeforeTheApplicationStarts)
{
    const Started s = start(windowWith(""), [](test::InMemorySecureStore &store) {
        store.set(QStringLiteral("auth_token"), QStringLiteral("legacy-token"));
    });
    EXPECT_EQ(s.store->value(QStringLiteral("auth_token_retail")), QStringLiteral("legacy-token"));
    EXPECT_EQ(s.store->value(QStringLiteral("auth_token")), QStringLiteral("legacy-token"));
}

TEST_F(AppMain, EveryWindowKindGetsTheWheelGuard)
{
    for (const char *arguments : {"", R"({"windowType":"customerDisplay","displayIndex":2})"}) {
        const Started s = start(windowWith(arguments));
        const QList<WheelGuard *> guards =
            qApp->findChildren<WheelGuard *>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_EQ(guards.size(), 1) << arguments;
        qDeleteAll(guards); // the other tests of this program keep Qt's own wheel
    }
}
