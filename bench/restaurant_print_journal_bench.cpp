// Speed of the restaurant's print journal: the status steps of one document print (preparing,
// sending, then its end) written, each in one transaction on the database worker, into a
// journal already at its bound of 100 entries, so every new print also drops the oldest.
// Wall-clock: the hops to the worker are included.

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "services/printing/restaurant/restaurant_document_service.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <string>

using namespace kelvra;

namespace {

const QString kPrintJournalBenchRestaurant = QStringLiteral("21");

// An entry with every key a print writes, as it stands once the document is loaded.
Json printJournalBenchEntry(int n)
{
    return Json{{"id", "5f0c2b1e-8d2a-4c51-9e7f-" + std::to_string(100000000000 + n)},
                {"order_id", "ro-" + std::to_string(1000 + n)},
                {"order_number", std::to_string(1000 + n)},
                {"document", "receipt"},
                {"refund_id", nullptr},
                {"reprint", false},
                {"created_at", "2026-12-15T09:30:00.000Z"},
                {"staff", "Fathimath Zahir"},
                {"status", "submitted"},
                {"destination", "Counter printer"},
                {"copies", 1},
                {"message", "Submitted to printer. Physical output is not confirmed."}};
}

void BM_RestaurantPrintJournal(benchmark::State &state)
{
    QTemporaryDir folder;
    const auto database =
        std::make_shared<AppDatabase>(folder.filePath(QStringLiteral("journal.sqlite")));
    Json full = Json::array();
    for (int n = 0; n < RestaurantServerDocuments::kJournalLimit; ++n)
        full.push_back(printJournalBenchEntry(n));
    QCoro::waitFor(
        database->cacheDao().set(cache_keys::restaurantPrintJobs(kPrintJournalBenchRestaurant),
                                 QString::fromUtf8(json::dump(full))));

    int n = RestaurantServerDocuments::kJournalLimit;
    for (auto _ : state) {
        Json entry = printJournalBenchEntry(n++);
        entry.erase("message");
        entry.erase("destination");
        entry.erase("copies");
        entry["status"] = "preparing";
        QCoro::waitFor(
            saveRestaurantPrintJournalEntry(database, kPrintJournalBenchRestaurant, entry));
        entry["destination"] = "Counter printer";
        entry["copies"] = 1;
        entry["status"] = "sending";
        QCoro::waitFor(
            saveRestaurantPrintJournalEntry(database, kPrintJournalBenchRestaurant, entry));
        entry["status"] = "submitted";
        entry["message"] = "Submitted to printer. Physical output is not confirmed.";
        QCoro::waitFor(
            saveRestaurantPrintJournalEntry(database, kPrintJournalBenchRestaurant, entry));
    }
    const auto kept =
        QCoro::waitFor(readRestaurantPrintJournal(database, kPrintJournalBenchRestaurant));
    state.counters["entries"] = double(kept.size());
    state.counters["writes_per_print"] = 3;
    database->close();
}

} // namespace

BENCHMARK(BM_RestaurantPrintJournal)->Unit(benchmark::kMicrosecond)->UseRealTime();
