// Demo payment proofs of the order book for the standalone fake backend: the bank-transfer
// order #971 arrives with a pending transfer receipt, and approving a proof with
// "mark_order_paid" marks its order paid in the book, so the list and the sheet show it paid.
// The proofs themselves are served by the proof routes; the seeded one is laid over what they
// answer. A repeated Idempotency-Key answers the first result and changes nothing again.

#include "support/demo_clock.h"
#include "support/demo_routes.h"

#include "support/fake_backend.h"

#include <QtCore/QHash>

#include <memory>

namespace kelvra::test {

namespace {

constexpr auto kDemoTransferOrderId = "ord-971";
constexpr auto kDemoTransferProofId = "proof-transfer-971";

struct DemoOrderProofs {
    Json seeded;                               // the transfer order's receipt; null once deleted
    QHash<QByteArray, FakeResponse> approvals; // Idempotency-Key -> first answer
};

Json demoTransferProof()
{
    return {{"id", kDemoTransferProofId},
            {"verification_status", "pending"},
            {"file_url", "https://files.kelvra.test/proofs/transfer-971.png"},
            {"original_name", "bml-transfer-971.png"},
            {"mime_type", "image/png"},
            {"transfer_reference", "BML-TRF-20261204-0971"},
            {"transfer_date", demoDated("2026-12-04T00:00:00Z")},
            {"bank_account_to", "7730000123456 (Demo Mart)"},
            {"amount", "98.50"},
            {"notes", "Paid from the customer's savings account"},
            {"rejection_reason", nullptr}};
}

bool demoIsSeededProof(const DemoOrderProofs &proofs, const RouteParams &params)
{
    return params.value(QStringLiteral("id")) == QLatin1String(kDemoTransferOrderId) &&
           params.value(QStringLiteral("proof")) == QLatin1String(kDemoTransferProofId) &&
           proofs.seeded.is_object();
}

// Marks the order paid through the order routes, as the server does on such an approval.
void demoMarkProofOrderPaid(FakeBackend &retail, const RecordedRequest &caller,
                            const QString &orderId)
{
    RecordedRequest paid = caller;
    paid.method = "POST";
    paid.path = QStringLiteral("/api/v1/orders/") + orderId + QStringLiteral("/mark-paid");
    paid.rawPath = paid.path.toUtf8();
    paid.query = QUrlQuery();
    paid.rawQuery.clear();
    paid.headers.remove("idempotency-key");
    paid.body = Json{{"gateway", "bank_transfer"}}.dump().c_str();
    retail.dispatch(paid);
}

} // namespace

void registerDemoOrderProofRoutes(FakeBackend &retail)
{
    auto proofs = std::make_shared<DemoOrderProofs>();
    proofs->seeded = demoTransferProof();
    const QString list = QStringLiteral("/api/v1/orders/:id/payment-proofs");
    const QString one = list + QStringLiteral("/:proof");

    retail.onFilter(
        "GET", list,
        [proofs](const RecordedRequest &, const RouteParams &params,
                 const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (params.value(QStringLiteral("id")) != QLatin1String(kDemoTransferOrderId) ||
                !proofs->seeded.is_object() || answer.status != 200 || !answer.body.is_object())
                return answer;
            Json data = Json::array({proofs->seeded});
            for (const Json &entry : json::member(answer.body, "data"))
                data.push_back(entry);
            answer.body["data"] = std::move(data);
            return answer;
        });

    retail.onFilter(
        "POST", one + QStringLiteral("/approve"),
        [&retail, proofs](const RecordedRequest &request, const RouteParams &params,
                          const FakeBackend::Next &next) {
            const QByteArray key = request.header("Idempotency-Key");
            if (!key.isEmpty()) {
                if (const auto it = proofs->approvals.constFind(key);
                    it != proofs->approvals.cend())
                    return *it;
            }
            FakeResponse answer;
            if (demoIsSeededProof(*proofs, params)) {
                if (json::member(proofs->seeded, "verification_status") != "pending")
                    return FakeResponse::json(422,
                                              {{"message", "This proof was already reviewed."}});
                proofs->seeded["verification_status"] = "approved";
                answer = FakeResponse::json(200, {{"data", proofs->seeded}});
            } else {
                answer = next();
            }
            if (answer.status == 200 && json::member(request.json(), "mark_order_paid") == true)
                demoMarkProofOrderPaid(retail, request, params.value(QStringLiteral("id")));
            if (!key.isEmpty() && answer.status < 300)
                proofs->approvals.insert(key, answer);
            return answer;
        });

    retail.onFilter("POST", one + QStringLiteral("/reject"),
                    [proofs](const RecordedRequest &request, const RouteParams &params,
                             const FakeBackend::Next &next) {
                        if (!demoIsSeededProof(*proofs, params))
                            return next();
                        proofs->seeded["verification_status"] = "rejected";
                        proofs->seeded["rejection_reason"] = json::member(request.json(), "reason");
                        return FakeResponse::json(200, {{"data", proofs->seeded}});
                    });

    retail.onFilter("DELETE", one,
                    [proofs](const RecordedRequest &, const RouteParams &params,
                             const FakeBackend::Next &next) {
                        if (!demoIsSeededProof(*proofs, params))
                            return next();
                        proofs->seeded = Json();
                        return FakeResponse::empty(204);
                    });
}

} // namespace kelvra::test
