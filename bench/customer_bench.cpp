// The offline customer search as the till's search box runs it: one query per keystroke over
// the device copy of 10,000 customers, which the repository keeps decoded between keystrokes.

#include "data/api/api_client.h"
#include "data/api/endpoints/customers_api.h"
#include "data/api/http_connection.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/customer_repository.h"
#include "foundation/utils/clock.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>

using namespace kelvra;

namespace {

constexpr int kBenchCustomerCount = 10'000;

Json benchCustomers()
{
    static const char *firsts[] = {"Ahmed",   "Aishath", "Hassan", "Fathimath", "Ibrahim",
                                   "Aminath", "Mohamed", "Hawwa",  "Ali",       "Zeenath"};
    static const char *lasts[] = {"Rasheed", "Naseem", "Waheed", "Saeed",   "Moosa",
                                  "Shareef", "Hameed", "Nazeer", "Latheef", "Zahir"};
    Json list = Json::array();
    for (int i = 0; i < kBenchCustomerCount; ++i) {
        // One in a hundred is a Mariyam, so the longer prefixes scan the whole list.
        const char *first = i % 100 == 37 ? "Mariyam" : firsts[i % 10];
        const char *last = lasts[(i / 10) % 10];
        const std::string email =
            std::string(first) + "." + last + std::to_string(i) + "@example.mv";
        list.push_back(
            CustomerModel::fromJson(Json{{"id", 100'000 + i},
                                         {"first_name", first},
                                         {"last_name", last},
                                         {"email", email},
                                         {"phone", "+960" + std::to_string(7'000'000 + i)},
                                         {"tags", Json::array({"regular"})},
                                         {"orders_count", i % 40},
                                         {"created_at", "2025-06-01T09:00:00Z"}})
                .toJson());
    }
    return list;
}

void BM_CustomerOfflineSearch(benchmark::State &state)
{
    QTemporaryDir dir;
    auto database = std::make_shared<AppDatabase>(dir.path() + QStringLiteral("/bench.sqlite"));
    QCoro::waitFor(database->cacheDao().set(cache_keys::customers,
                                            QString::fromUtf8(json::dump(benchCustomers()))));
    // Never reached: the repository is offline.
    auto connection = std::make_shared<HttpConnection>(QUrl(QStringLiteral("http://127.0.0.1:9")),
                                                       Clock::system());
    auto api = std::make_shared<CustomersApi>(std::make_shared<ApiClient>(connection));
    auto repository = std::make_shared<CustomerRepository>(
        api, database, [] { return false; }, Clock::system());
    // The first read decodes the entry; every keystroke after it searches the decoded copy.
    QCoro::waitFor(repository->searchCustomers(25, QStringLiteral("warm up")));

    const QString typed = QStringLiteral("mariyam");
    int keystroke = 0;
    for (auto _ : state) {
        const QString query = typed.left(keystroke % typed.size() + 1);
        ++keystroke;
        auto hits = QCoro::waitFor(repository->searchCustomers(25, query));
        benchmark::DoNotOptimize(hits);
    }
    state.counters["customers"] = kBenchCustomerCount;
}
BENCHMARK(BM_CustomerOfflineSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
