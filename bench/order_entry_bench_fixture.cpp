#include "order_entry_bench_fixture.h"

#include "bench_gui_thread.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"
#include "features/restaurant/orders/ui/order_entry_order_pane.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>
#include <QtWidgets/QApplication>

#include <string>

namespace kelvra::bench {

namespace {

constexpr auto kOrderEntryBenchOrderId = "banquet-1";

Json orderEntryBenchLine(int index, bool allFired)
{
    const char *statuses[] = {"pending", "sent", "cooking", "pending"};
    const char *status = statuses[index % 4];
    if (allFired && std::string(status) == "pending")
        status = "sent";
    const bool fired = std::string(status) != "pending";
    return Json{
        {"id", "line-" + std::to_string(index)},
        {"order_id", kOrderEntryBenchOrderId},
        {"menu_item_id", "dish-" + std::to_string(index)},
        {"menu_item_name", "Dish " + std::to_string(index)},
        {"quantity", 1 + index % 3},
        {"unit_price", 12.5},
        {"total_price", 12.5 * (1 + index % 3)},
        {"created_at", "2026-12-15T08:00:00Z"},
        {"status", status},
        {"is_fired", fired},
        {"course_status", "pending"},
        {"course_id", "course-" + std::to_string(index % 3)},
        {"course_name", "Course " + std::to_string(index % 3)},
        {"modifiers", index % 5 == 0
                          ? Json::array({Json{{"id", "m-1"}, {"name", "Extra"}, {"price", 1.0}}})
                          : Json::array()}};
}

Json orderEntryBenchOrder(int lines, bool allFired)
{
    Json items = Json::array();
    for (int i = 0; i < lines; ++i)
        items.push_back(orderEntryBenchLine(i, allFired));
    return Json{{"id", kOrderEntryBenchOrderId},
                {"restaurant_id", "21"},
                {"order_number", "2001"},
                {"status", "open"},
                {"order_type", "dine_in"},
                {"table_id", nullptr},
                {"guest_count", 40},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"updated_at", "2026-12-15T08:00:00Z"},
                {"currency", "MVR"},
                {"subtotal", 12.5 * lines},
                {"tax", 0.0},
                {"total", 12.5 * lines},
                {"items", std::move(items)}};
}

QCoro::Task<> orderEntryBenchRun(QCoro::Task<> task, bool &done)
{
    co_await std::move(task);
    done = true;
}

} // namespace

void orderEntryBenchAwait(QCoro::Task<> task)
{
    bool done = false;
    auto running = orderEntryBenchRun(std::move(task), done);
    waitUntil([&done] { return done; });
}

OrderEntryBenchFixture::OrderEntryBenchFixture(int lines)
    : held(lines)
    , m_clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC))
{
    applyTheme(*qApp, AppTheme::light());
    m_backend.on(
        "GET", QStringLiteral("/api/v1/orders/:orderId"),
        [this](const test::RecordedRequest &, const test::RouteParams &) {
            test::FakeResponse response;
            response.body = Json{{"data", orderEntryBenchOrder(held.load(), fired.load())}};
            return response;
        });
    m_backend.on("POST", QStringLiteral("/api/v1/orders/:orderId/items"),
                 [this](const test::RecordedRequest &, const test::RouteParams &) {
                     const int added = held.fetch_add(1);
                     test::FakeResponse response;
                     response.status = 201;
                     response.body = Json{
                         {"data", Json{{"item", Json{{"id", "line-" + std::to_string(added)}}}}}};
                     return response;
                 });
    // A send fires every line and answers with the order as it now stands.
    m_backend.on("POST", QStringLiteral("/api/v1/orders/:orderId/submit"),
                 [this](const test::RecordedRequest &, const test::RouteParams &) {
                     fired.store(true);
                     sends.fetch_add(1);
                     test::FakeResponse response;
                     response.body =
                         Json{{"data", Json{{"order", orderEntryBenchOrder(held.load(), true)}}}};
                     return response;
                 });
    m_serving = std::make_unique<BackendThread>(m_backend);

    m_database = std::make_shared<AppDatabase>(
        m_dir.path() + QStringLiteral("/order_entry_bench.sqlite"), AppDatabase::Options{});
    auto connection = std::make_shared<HttpConnection>(m_backend.baseUrl(), Clock::system());
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    auto api = std::make_shared<RestaurantOrderApi>(std::make_shared<ApiClient>(connection));
    RestaurantOfflineSalesSetup setup;
    setup.database = m_database;
    setup.restaurantId = QStringLiteral("21");
    setup.staffScope = QStringLiteral("1001_staff-1");
    setup.scopeCheck = [] { return true; };
    auto engine = std::make_shared<RestaurantOfflineSales>(std::move(setup), m_clock);
    auto repository = std::make_shared<RestaurantOrderRepository>(
        api, m_database, [] { return true; }, restaurantOfflineDraftsOf(engine), m_clock);

    m_container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &m_clock; });
    m_container.overrideProvider(selectedRestaurantIdProvider, [](Ref &) -> std::optional<QString> {
        return QStringLiteral("21");
    });
    m_container.overrideProvider(restaurantOrderRepositoryProvider,
                                 [repository, engine](Ref &) { return repository; });
    RouterSettings settings;
    settings.routes = {
        Route::screen(QStringLiteral("/"), QStringLiteral("home"), QStringLiteral("Home"))};
    settings.initialLocation = QStringLiteral("/");
    m_router = std::make_unique<Router>(settings);

    TableModel::Fields counter;
    counter.name = QStringLiteral("Banquet");
    counter.seats = 40;
    RestaurantOrderEntryArgs args{TableModel(counter), QString::fromLatin1(kOrderEntryBenchOrderId),
                                  RestaurantOrderType::dineIn};
    m_screen = std::make_unique<TableOrderScreen>(m_container, *m_router, std::move(args));
    m_screen->resize(1600, 1000);
    m_screen->show();
    waitShown(lines);
}

OrderEntryBenchFixture::~OrderEntryBenchFixture()
{
    m_screen.reset();
    m_database->close();
}

std::shared_ptr<CurrentOrderNotifier> OrderEntryBenchFixture::notifier()
{
    return m_container.notifier(currentOrderProvider);
}

void OrderEntryBenchFixture::waitShown(int count)
{
    waitUntil([&] {
        const CurrentOrderState current = m_container.read(currentOrderProvider);
        return current.order && current.order->items().size() == count && !current.isSaving &&
               !current.isLoading;
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void OrderEntryBenchFixture::reset(int lines)
{
    held.store(lines);
    fired.store(false);
    orderEntryBenchAwait(notifier()->loadOrderById(QString::fromLatin1(kOrderEntryBenchOrderId)));
    waitShown(lines);
}

QList<QPointer<OrderItemRow>> OrderEntryBenchFixture::rowsNow()
{
    QList<QPointer<OrderItemRow>> rows;
    for (OrderItemRow *row : m_screen->orderPane()->rows())
        rows.append(row);
    return rows;
}

int OrderEntryBenchFixture::rowsMadeSince(const QList<QPointer<OrderItemRow>> &before)
{
    QSet<OrderItemRow *> kept;
    for (const QPointer<OrderItemRow> &row : before)
        if (row)
            kept.insert(row);
    int made = 0;
    for (OrderItemRow *row : m_screen->orderPane()->rows())
        made += kept.contains(row) ? 0 : 1;
    return made;
}

} // namespace kelvra::bench
