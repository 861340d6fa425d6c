#include "services/sync/offline_sales_answer.h"

#include <set>

namespace kelvra {

void syncUnreadable(const QString &message)
{
    throw SyncUnreadableAnswer(message, QStringLiteral("UNREADABLE_ANSWER"));
}

OfflineSalesAnswer readOfflineSalesAnswer(const Json &answer,
                                          const std::vector<QString> &sentOfflineIds)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        syncUnreadable(QStringLiteral("Missing offline order synchronization response."));
    const Json &results = json::member(data, "results");
    if (!results.is_null() && !results.is_array())
        syncUnreadable(QStringLiteral("Missing offline order synchronization response."));
    OfflineSalesAnswer batch;
    std::set<QString> answered;
    for (const Json &result : results.is_array() ? results : Json::array()) {
        const QString offlineId = json::textOf(json::member(result, "offline_id"));
        std::size_t match = 0;
        int matches = 0;
        for (std::size_t index = 0; index < sentOfflineIds.size(); ++index) {
            if (sentOfflineIds[index] == offlineId) {
                match = index;
                ++matches;
            }
        }
        if (matches != 1) {
            batch.unknownOfflineId = true;
            break;
        }
        answered.insert(offlineId);
        const Json &serverIdValue = json::member(result, "server_id");
        const QString serverId = serverIdValue.is_null() ? QString() : json::textOf(serverIdValue);
        if (json::member(result, "success") == Json(true) && !serverId.isEmpty()) {
            batch.outcomes.push_back({match, serverId, QString()});
        } else {
            const Json &error = json::member(result, "error");
            batch.outcomes.push_back({match, QString(),
                                      error.is_string() && !error.get<std::string>().empty()
                                          ? json::textOf(error)
                                          : QStringLiteral("Sync failed")});
        }
    }
    if (!batch.unknownOfflineId) {
        for (std::size_t index = 0; index < sentOfflineIds.size(); ++index) {
            if (!answered.count(sentOfflineIds[index]))
                batch.outcomes.push_back(
                    {index, QString(), QStringLiteral("No response from server")});
        }
    }
    return batch;
}

QString readCreatedServerId(const Json &answer)
{
    const Json &id = json::member(json::member(answer, "data"), "id");
    return id.is_null() ? QString() : json::textOf(id);
}

} // namespace kelvra
