// Speed of a kitchen display's printing pass when nothing is new: 40 tickets of three enabled
// stations, every one already in a journal of 2,000 jobs kept in SQLite, so the pass sends
// nothing. Measured: the steady polls of one holder; `first_pass_ms` is the first pass of a
// holder made anew, which reads the journal once per ticket. Wall-clock: the hops to the
// database worker are included.

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/preparation_print_journal_store.h"
#include "data/local/database/app_database.h"
#include "features/restaurant/common/state/kds_device_printing.h"
#include "foundation/utils/clock.h"
#include "services/printing/restaurant/preparation_print_transport.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>

using namespace kelvra;

namespace {

const QString kKdsBenchRestaurant = QStringLiteral("21");
constexpr int kKdsBenchTickets = 40;
constexpr int kKdsBenchJournal = 2000;
const char *const kKdsBenchStations[] = {"ks-1", "ks-2", "ks-3"};

// A printer that takes every ticket at once; counts what it was given.
class KdsBenchPrinter final : public RestaurantPreparationPrintTransport {
public:
    QCoro::Task<void> send(PreparationPrinterDestination, QByteArray,
                           std::function<void()> onWriteStarted) override
    {
        onWriteStarted();
        ++sent;
        co_return;
    }
    QCoro::Task<void> probe(PreparationPrinterDestination) override { co_return; }
    int sent = 0;
};

KitchenTicketModel kdsBenchTicket(int n)
{
    const std::string id = std::to_string(n);
    Json items = Json::array();
    for (int line = 0; line < 3; ++line)
        items.push_back(Json{{"id", "ti-" + id + "-" + std::to_string(line)},
                             {"order_item_id", "oi-" + id + "-" + std::to_string(line)},
                             {"name", "Grilled reef fish"},
                             {"quantity", 1 + line},
                             {"special_instructions", "No chilli"}});
    return KitchenTicketModel::fromJson(Json{{"id", "kt-" + id},
                                             {"order_id", "ro-" + id},
                                             {"order_number", std::to_string(1000 + n)},
                                             {"station_id", kKdsBenchStations[n % 3]},
                                             {"station_name", "Station"},
                                             {"status", "new"},
                                             {"order_type", "dine_in"},
                                             {"table_name", "T" + id},
                                             {"created_at", "2026-12-18T09:00:00"},
                                             {"items", std::move(items)}});
}

// Another register's send, as the journal keeps it.
PreparationPrintJob kdsBenchFiller(int n, const QDateTime &now)
{
    PreparationPrintJob job;
    job.status = PreparationPrintStatus::submitted;
    job.message = QStringLiteral("Data transferred to the printer. Physical paper output is not "
                                 "confirmed.");
    job.id = QStringLiteral("prep-filler-%1").arg(n);
    job.restaurantId = kKdsBenchRestaurant;
    job.orderId = QStringLiteral("ro-f%1").arg(n);
    job.orderNumber = QString::number(5000 + n);
    job.lineIds = {QStringLiteral("line-%1-a").arg(n), QStringLiteral("line-%1-b").arg(n)};
    job.items = {PreparationPrintItem{
        QStringLiteral("line-%1-a").arg(n), QStringLiteral("Tuna salad"), 2, std::nullopt, {}}};
    job.ticketNotes = QStringLiteral("T12");
    job.createdAt = now;
    job.stationId = QStringLiteral("ks-9");
    job.stationName = QStringLiteral("Bar");
    return job;
}

void BM_KdsPassNothingNew(benchmark::State &state)
{
    QTemporaryDir folder;
    const auto database =
        std::make_shared<AppDatabase>(folder.filePath(QStringLiteral("kds.sqlite")));
    const auto printer = std::make_shared<KdsBenchPrinter>();

    RestaurantPreparationPrintSetup setup;
    setup.restaurantId = [] { return std::optional<QString>(kKdsBenchRestaurant); };
    setup.database = database;
    setup.transport = printer;
    setup.clock = &Clock::system();
    const auto service = std::make_shared<RestaurantPreparationPrintService>(std::move(setup));

    QList<PreparationPrinterDestination> destinations;
    QList<KitchenStationModel> stations;
    Json profile = Json::object();
    for (const char *station : kKdsBenchStations) {
        PreparationPrinterDestination destination;
        destination.stationId = QString::fromLatin1(station);
        destination.stationName = QStringLiteral("Station");
        destination.address = QStringLiteral("127.0.0.1");
        destinations << destination;
        stations << KitchenStationModel::fromJson(Json{{"id", station},
                                                       {"name", "Station"},
                                                       {"restaurant_id", "21"},
                                                       {"output_mode", "kds_and_printer"}});
        profile[station] = Json{{"enabled", true}, {"baseline", Json::array()}};
    }
    QList<PreparationPrintJob> filler;
    const QDateTime now = Clock::system().now();
    for (int n = 0; n < kKdsBenchJournal - kKdsBenchTickets; ++n)
        filler << kdsBenchFiller(n, now);
    QCoro::waitFor(
        database->cacheDao().set(cache_keys::restaurantPrintProfilePreparation(kKdsBenchRestaurant),
                                 preparationDestinationsDocument(destinations)));
    QCoro::waitFor(preparation_journal_store::replaceWithDocument(*database, kKdsBenchRestaurant,
                                                                  preparationJobsDocument(filler)));
    QCoro::waitFor(
        database->cacheDao().set(cache_keys::restaurantPrintProfileKds(kKdsBenchRestaurant),
                                 QString::fromUtf8(json::dump(profile))));

    KdsDevicePrintingSetup holderSetup;
    holderSetup.restaurantId = kKdsBenchRestaurant;
    holderSetup.selectedStoreId = [] { return kKdsBenchRestaurant; };
    holderSetup.database = database;
    holderSetup.printing = [service] { return service; };
    holderSetup.kitchen = [] { return std::shared_ptr<KitchenApi>(); };
    const auto holder = std::make_shared<KdsDevicePrinting>(std::move(holderSetup));

    QList<KitchenTicketModel> tickets;
    for (int n = 0; n < kKdsBenchTickets; ++n)
        tickets << kdsBenchTicket(n);
    // The first pass journals every ticket; the measured ones find them all.
    QCoro::waitFor(holder->process(stations, tickets));
    const int printedBefore = printer->sent;
    // A holder made anew (the program started again) reads the journal for each ticket once.
    KdsDevicePrintingSetup freshSetup;
    freshSetup.restaurantId = kKdsBenchRestaurant;
    freshSetup.selectedStoreId = [] { return kKdsBenchRestaurant; };
    freshSetup.database = database;
    freshSetup.printing = [service] { return service; };
    freshSetup.kitchen = [] { return std::shared_ptr<KitchenApi>(); };
    const auto fresh = std::make_shared<KdsDevicePrinting>(std::move(freshSetup));
    QElapsedTimer cold;
    cold.start();
    QCoro::waitFor(fresh->process(stations, tickets));
    state.counters["first_pass_ms"] = double(cold.elapsed());

    for (auto _ : state)
        QCoro::waitFor(holder->process(stations, tickets));

    const std::optional<QString> journal =
        QCoro::waitFor(preparation_journal_store::documentText(*database, kKdsBenchRestaurant));
    state.counters["journal_jobs"] = double(preparationJobsFromDocument(journal).size());
    state.counters["sent"] = double(printer->sent - printedBefore);
    if (printedBefore != kKdsBenchTickets || holder->state().message())
        state.SkipWithError("the first pass did not print every ticket");
    database->close();
}

} // namespace

BENCHMARK(BM_KdsPassNothingNew)->Unit(benchmark::kMicrosecond)->UseRealTime();
