#pragma once
// The retail backend's offline-sales batch ("POST /api/v1/pos/sync") as a server that honours
// offline ids: a sale's first arrival creates an order, a repeated offline_id answers that
// order's id again and creates nothing. Refusals and omissions are set per offline id; a sale
// can also make the server refuse any batch holding it as a whole; the whole answer can be
// replaced (an error status, or the work done and the link dropped).

#include "support/fake_response.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace kelvra::test {

class FakeBackend;

class FakePosSync {
public:
    static constexpr const char *kPath = "/api/v1/pos/sync";

    // Registers the route on `backend`; the object must outlive it. Server ids count up from
    // `firstServerId`.
    explicit FakePosSync(FakeBackend &backend, qint64 firstServerId = 9001);

    // The order created for each offline id, in creation order.
    const QList<QString> &createdOfflineIds() const { return m_created; }
    std::optional<qint64> serverIdOf(const QString &offlineId) const;
    // Every entry received, repeats included.
    const QList<Json> &receivedEntries() const { return m_received; }
    int batches() const { return m_batches; }

    void refuse(const QString &offlineId, QString error);
    void omitResult(const QString &offlineId);
    // A batch holding `offlineId` is validated as a whole and refused with 422 and `error`,
    // none of its sales applied.
    void refuseBatchWith(const QString &offlineId, QString error);
    // The next `count` batches are applied, then answered with `response` (whose body is
    // replaced by the real results when it is a 2xx JSON answer with a null body).
    void answerNext(FakeResponse response, int count = 1);
    // The next `count` batches get `response` without being applied at all.
    void failNext(FakeResponse response, int count = 1);
    // Ends what answerNext and failNext set.
    void answerNormally();
    // Runs as each batch arrives, before it is answered.
    void onArrival(std::function<void()> hook) { m_onArrival = std::move(hook); }

private:
    FakeResponse handle(const Json &body);

    QHash<QString, qint64> m_serverIds;
    QList<QString> m_created;
    QList<Json> m_received;
    QHash<QString, QString> m_refusals;
    QList<QString> m_omitted;
    QHash<QString, QString> m_batchRefusals;
    qint64 m_nextServerId;
    int m_batches = 0;
    std::optional<FakeResponse> m_afterApply;
    int m_afterApplyCount = 0;
    std::optional<FakeResponse> m_instead;
    int m_insteadCount = 0;
    std::function<void()> m_onArrival;
};

} // namespace kelvra::test
