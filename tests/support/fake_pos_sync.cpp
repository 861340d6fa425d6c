#include "support/fake_pos_sync.h"

#include "support/fake_backend.h"

namespace kelvra::test {

FakePosSync::FakePosSync(FakeBackend &backend, qint64 firstServerId)
    : m_nextServerId(firstServerId)
{
    backend.on("POST", QString::fromLatin1(kPath),
               [this](const RecordedRequest &request, const RouteParams &) {
                   return handle(request.json());
               });
}

std::optional<qint64> FakePosSync::serverIdOf(const QString &offlineId) const
{
    const auto found = m_serverIds.constFind(offlineId);
    if (found == m_serverIds.constEnd())
        return std::nullopt;
    return *found;
}

void FakePosSync::refuse(const QString &offlineId, QString error)
{
    m_refusals.insert(offlineId, std::move(error));
}

void FakePosSync::omitResult(const QString &offlineId)
{
    m_omitted.append(offlineId);
}

void FakePosSync::refuseBatchWith(const QString &offlineId, QString error)
{
    m_batchRefusals.insert(offlineId, std::move(error));
}

void FakePosSync::answerNext(FakeResponse response, int count)
{
    m_afterApply = std::move(response);
    m_afterApplyCount = count;
}

void FakePosSync::failNext(FakeResponse response, int count)
{
    m_instead = std::move(response);
    m_insteadCount = count;
}

void FakePosSync::answerNormally()
{
    m_afterApplyCount = 0;
    m_insteadCount = 0;
}

FakeResponse FakePosSync::handle(const Json &body)
{
    ++m_batches;
    if (m_onArrival)
        m_onArrival();
    if (m_instead && m_insteadCount > 0) {
        --m_insteadCount;
        return *m_instead;
    }
    Json results = Json::array();
    const Json &orders = json::member(body, "orders");
    if (!orders.is_array())
        return FakeResponse::json(422, Json{{"message", "orders must be a list"}});
    for (std::size_t index = 0; index < orders.size(); ++index) {
        const QString offlineId = json::textOf(json::member(orders[index], "offline_id"));
        const auto refusal = m_batchRefusals.constFind(offlineId);
        if (refusal == m_batchRefusals.constEnd())
            continue;
        for (const Json &entry : orders)
            m_received.append(entry);
        const std::string field = "orders." + std::to_string(index) + ".line_items";
        return FakeResponse::json(
            422, Json{{"message", refusal->toStdString()},
                      {"errors", Json{{field, Json::array({refusal->toStdString()})}}}});
    }
    for (const Json &entry : orders) {
        m_received.append(entry);
        const QString offlineId = json::textOf(json::member(entry, "offline_id"));
        if (m_omitted.contains(offlineId))
            continue;
        Json result = Json::object();
        result["offline_id"] = offlineId.toStdString();
        const auto refusal = m_refusals.constFind(offlineId);
        if (refusal != m_refusals.constEnd() && !m_serverIds.contains(offlineId)) {
            result["server_id"] = nullptr;
            result["success"] = false;
            result["error"] = refusal->toStdString();
            results.push_back(result);
            continue;
        }
        if (!m_serverIds.contains(offlineId)) {
            m_serverIds.insert(offlineId, m_nextServerId++);
            m_created.append(offlineId);
        }
        result["server_id"] = m_serverIds.value(offlineId);
        result["success"] = true;
        results.push_back(result);
    }
    FakeResponse answer = FakeResponse::json(200, Json{{"data", Json{{"results", results}}}});
    if (m_afterApply && m_afterApplyCount > 0) {
        --m_afterApplyCount;
        FakeResponse replaced = *m_afterApply;
        if (replaced.body.is_null() && replaced.rawBody.isEmpty() && replaced.status < 300)
            replaced.body = answer.body;
        return replaced;
    }
    return answer;
}

} // namespace kelvra::test
