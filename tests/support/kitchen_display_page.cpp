#include "support/kitchen_display_page.h"

#include "data/local/database/database_provider.h"
#include "features/restaurant/kitchen/state/kds_provider.h"
#include "features/restaurant/kitchen/ui/kds_board.h"
#include "features/restaurant/kitchen/ui/kds_screen.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace kelvra::test {

Json kitchenBoardAnswer(const QDateTime &now, int tickets, int changed, int revision)
{
    constexpr int kLines = 5;
    const char *statuses[] = {"new", "in_progress", "ready"};
    Json data = Json::array();
    for (int t = 0; t < tickets; ++t) {
        Json items = Json::array();
        for (int l = 0; l < kLines; ++l) {
            Json item{{"id", "i" + std::to_string(t) + "-" + std::to_string(l)},
                      {"order_item_id", "oi" + std::to_string(l)},
                      {"name", "Dish " + std::to_string(l)},
                      {"quantity", 1 + l % 3},
                      {"seat_number", l % 4},
                      {"modifiers", {{{"name", "Extra cheese"}, {"is_add", true}}}}};
            if (t % 5 == 0)
                item["special_instructions"] = "Well done";
            items.push_back(std::move(item));
        }
        const int step = t < changed ? t + revision : t;
        const std::string created = now.addSecs(-11 * t).toString(Qt::ISODate).toStdString();
        data.push_back(Json{
            {"id", "t" + std::to_string(t)},
            {"order_id", "o" + std::to_string(t)},
            {"order_number", std::to_string(1000 + t)},
            {"station_id", "ks-1"},
            {"status", statuses[step % 3]},
            {"order_type", t % 2 ? "takeout" : "dine_in"},
            {"created_at", created},
            {"updated_at",
             t < changed ? now.addSecs(revision).toString(Qt::ISODate).toStdString() : created},
            {"items", std::move(items)}});
    }
    return Json{{"data", std::move(data)}};
}

KitchenDisplayPage::KitchenDisplayPage(int tickets, int changed)
    : tickets(tickets)
    , changed(changed)
    , database(std::make_shared<AppDatabase>(folder.filePath(u"kitchen_display.sqlite"_s)))
{
    m_sheet = qApp->styleSheet();
    applyTheme(*qApp, AppTheme::light());
    store->set(u"auth_token_restaurant"_s, u"account-t"_s);
    store->set(u"selected_restaurant_id"_s, u"21"_s);
    database->setClock(clock);
    container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
    container.overrideProvider(kdsTicketsLoadedProvider, [](Ref &) -> KdsTicketsLoaded {
        return [](QList<KitchenStationModel>, QList<KitchenTicketModel>) -> QCoro::Task<> {
            co_return;
        };
    });
    const QDateTime opened = clock.now();
    kitchen = std::make_unique<ThreadedFakeBackend>([this, opened](FakeBackend &backend) {
        backend.onJson("GET", u"/api/v1/kitchen/stations"_s,
                       Json{{"data", {{{"id", "ks-1"}, {"name", "Grill"}}}}});
        backend.on("GET", u"/api/v1/kitchen/tickets/station/:station"_s,
                   [this, opened](const RecordedRequest &, const RouteParams &) {
                       ++m_ticketReads;
                       return FakeResponse::json(200, kitchenBoardAnswer(opened, this->tickets,
                                                                         this->changed,
                                                                         revision.load()));
                   });
        backend.onJson(
            "GET", u"/api/v1/kitchen/all-day"_s,
            Json{{"data", {{"items", {{{"name", "Dish 0"}, {"total_quantity", 300}}}}}}});
    });
    container.overrideProvider(envConfigProvider, [this](Ref &) {
        EnvConfig config;
        config.apiBaseUrl = retail.baseUrl().toString();
        config.restaurantApiBaseUrl = kitchen->baseUrl().toString();
        config.authBaseUrl = auth.baseUrl().toString();
        return config;
    });
    start(AuthState({.status = AuthStatus::staffLoggedIn,
                     .selectedStore = StoreModel({.id = "21", .name = "Reef"}),
                     .selectedStoreBackend = StoreBackend::restaurant}));
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
}

KitchenDisplayPage::~KitchenDisplayPage()
{
    if (screen)
        waitUntil([this] { return screen->tasks().isIdle(); });
    delete screen;
    drainEvents();
    waitUntil([this] { return m_polls.isIdle(); });
    if (container.exists(kdsProvider))
        waitUntil([this] { return container.notifier(kdsProvider)->tasks().isIdle(); });
    qApp->setStyleSheet(m_sheet);
}

KdsScreen *KitchenDisplayPage::make(int width, int height)
{
    screen = new KdsScreen(container, nullptr, &window);
    window.layout()->addWidget(screen);
    window.resize(width, height);
    return screen;
}

void KitchenDisplayPage::show()
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
}

bool KitchenDisplayPage::isShown(int reads)
{
    if (m_ticketReads.load() < reads || !screen->tasks().isIdle() || !m_polls.isIdle() ||
        !container.notifier(kdsProvider)->tasks().isIdle())
        return false;
    const KdsState state = container.read(kdsProvider);
    return !state.isLoading && state.allDay && state.tickets.size() == tickets &&
           screen->board()->cardCount() == tickets;
}

bool KitchenDisplayPage::shown(int reads, std::chrono::milliseconds limit)
{
    return waitUntil([this, reads] { return isShown(reads); }, limit);
}

void KitchenDisplayPage::pollNow()
{
    const std::shared_ptr<KdsNotifier> holder = container.notifier(kdsProvider);
    m_polls.start(holder->refreshTickets(), u"[KDS] poll"_s);
}

void KitchenDisplayPage::nextPoll()
{
    for (int second = 0; second < 10; ++second) {
        clock.advance(std::chrono::seconds(1));
        drainEvents(1);
    }
}

} // namespace kelvra::test
