// One check of the checkout's bank-transfer wait on a store with many pending transfers: the
// answer's text parsed and read into records (amounts in cents), as the repository does it on
// the pool, then filtered to the candidates for the amount due (currency, tolerance, the window
// before the first check), closest first. The request itself is left out. Reported: ms per poll
// and the transfers read.

#include "data/models/money.h"
#include "data/repositories/transfer_monitor_repository.h"
#include "features/transfers/state/transfer_await_controller.h"
#include "foundation/utils/json.h"

#include <QtCore/QElapsedTimer>
#include <benchmark/benchmark.h>

#include <string>

using namespace kelvra;

namespace {

QByteArray transferAwaitBenchAnswer(int transfers, const QDateTime &now)
{
    Json list = Json::array();
    for (int i = 0; i < transfers; ++i) {
        const double amount = 50.0 + (i % 900) + (i % 7) * 0.25;
        list.push_back(Json{
            {"id", "tr-" + std::to_string(i)},
            {"status", "pending"},
            {"bank", "BML"},
            {"raw_text", "Funds Received"},
            {"amount", i % 97 == 0 ? Json("unreadable") : Json(amount)},
            {"currency", i % 5 == 0 ? "USD" : "MVR"},
            {"sender_name", "Sender " + std::to_string(i)},
            {"auto_matched", false},
            {"received_at", now.addSecs(-(i % 400)).toUTC().toString(Qt::ISODate).toStdString()}});
    }
    return json::dump(Json{{"data", std::move(list)}});
}

void BM_TransferAwaitPoll(benchmark::State &state)
{
    const int transfers = static_cast<int>(state.range(0));
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    const QByteArray answer = transferAwaitBenchAnswer(transfers, now);
    const Money due = Money::fromCents(10000, QStringLiteral("MVR"));
    double totalMs = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QList<IncomingTransferModel> pending = incomingTransfersOfAnswerText(answer, false);
        const QList<IncomingTransferModel> candidates =
            retailTransferCandidates(pending, due, 200, now.addSecs(-180));
        found = candidates.size();
        benchmark::DoNotOptimize(found);
        totalMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["transfers"] = transfers;
    state.counters["candidates"] = static_cast<double>(found);
    state.counters["ms_per_poll"] = totalMs / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_TransferAwaitPoll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
