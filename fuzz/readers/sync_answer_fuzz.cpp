// The replay's answers: the offline sales batch read against the sales sent, with the server
// ids as the replay stores them, and the id a created session or customer comes back with.

#include "fuzz/fuzz_answer.h"
#include "services/sync/offline_sales_answer.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvra;
    const Json answer = fuzz::fuzzAnswer(data, size);
    static const std::vector<QString> sentOfflineIds = {
        QStringLiteral("sale-1"), QStringLiteral("sale-2"), QStringLiteral("sale-3")};
    fuzz::readOrRefuse([&] {
        const OfflineSalesAnswer batch = readOfflineSalesAnswer(answer, sentOfflineIds);
        for (const OfflineSaleOutcome &outcome : batch.outcomes) {
            if (outcome.sent >= sentOfflineIds.size())
                __builtin_trap();
            if (!outcome.serverId.isEmpty())
                (void)json::parseIntegerText(outcome.serverId);
        }
    });
    fuzz::readOrRefuse([&] { (void)readCreatedServerId(answer); });
    return 0;
}
