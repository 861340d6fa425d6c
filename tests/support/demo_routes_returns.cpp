// Demo routes of return requests and payment proofs: two return requests on the demo order
// "ord-1001", their status changes along the order detail's table, and payment proofs that are
// kept per order, with a repeated Idempotency-Key answering the first result.

#include "support/demo_clock.h"
#include "support/demo_routes.h"

#include "foundation/utils/json.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRegularExpression>

#include <memory>

namespace kelvra::test {
namespace {

struct DemoReturnsState {
    QList<Json> returns;
    QHash<QString, QList<Json>> proofsByOrder;
    QHash<QString, Json> answersByKey; // Idempotency-Key -> first answer
    int nextProofId = 1;
};

// One line of a return on a line of "ord-1001": its units at the line's price and their share
// of the order's 7 % GST, added to the price as the order's prices leave the tax out.
Json demoReturnLine(const char *id, const char *returnId, const char *orderLineId,
                    const char *title, int quantity, const char *condition, double price,
                    double tax)
{
    const double total = price * quantity;
    return Json{{"id", id},
                {"return_id", returnId},
                {"order_line_item_id", orderLineId},
                {"variant_id", nullptr},
                {"product_title", title},
                {"variant_title", nullptr},
                {"sku", nullptr},
                {"quantity", quantity},
                {"reason", "Changed mind"},
                {"condition", condition},
                {"condition_notes", nullptr},
                {"unit_price", price},
                {"total_price", total},
                {"tax_amount", tax},
                {"refund_amount", total + tax},
                {"restock", true},
                {"restocked", false},
                {"restock_location_id", nullptr}};
}

// Both on the lines "ord-1001" sold: its two bottles of coconut oil (45.00 each, 6.30 of the
// line's tax) and one of its two tuna cans (30.00, half the line's 4.20).
QList<Json> demoSeedReturns()
{
    return {
        Json{{"id", "ret-1"},
             {"return_number", "RET-0001"},
             {"order_id", "ord-1001"},
             {"customer_id", nullptr},
             {"status", "requested"},
             {"return_type", "refund"},
             {"reason", "Wrong size"},
             {"customer_name", "Mariyam Ali"},
             {"currency", "MVR"},
             {"subtotal", 90.0},
             {"total_tax", 6.3},
             {"total_refund", 96.3},
             {"created_at", demoDated("2026-12-10T09:15:00Z")},
             {"line_items",
              {demoReturnLine("rl-1", "ret-1", "line-1", "Coconut oil 500 ml", 2, "new", 45.0,
                              6.3)}}},
        Json{{"id", "ret-2"},
             {"return_number", "RET-0002"},
             {"order_id", "ord-1001"},
             {"customer_id", nullptr},
             {"status", "received"},
             {"return_type", "store_credit"},
             {"reason", "Damaged in transit"},
             {"currency", "MVR"},
             {"subtotal", "30.00"},
             {"total_tax", 2.1},
             {"restocking_fee", 5.0},
             {"total_refund", 27.1},
             {"created_at", demoDated("2026-12-12T14:40:00Z")},
             {"line_items",
              {demoReturnLine("rl-2", "ret-2", "line-2", "Tuna can", 1, "damaged", 30.0, 2.1)}}},
    };
}

bool demoReturnMayMove(const QString &from, const QString &to)
{
    static const QHash<QString, QStringList> next{
        {QStringLiteral("requested"),
         {QStringLiteral("approved"), QStringLiteral("declined"), QStringLiteral("cancelled")}},
        {QStringLiteral("approved"), {QStringLiteral("shipped"), QStringLiteral("received")}},
        {QStringLiteral("shipped"), {QStringLiteral("received")}},
        {QStringLiteral("received"), {QStringLiteral("inspecting"), QStringLiteral("completed")}},
        {QStringLiteral("inspecting"), {QStringLiteral("completed")}},
    };
    return next.value(from).contains(to);
}

FakeResponse demoReturnsFailure(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

// The text of one form field of a multipart body, or none.
std::optional<QString> demoFormField(const RecordedRequest &request, const QString &name)
{
    const QRegularExpression pattern(QStringLiteral("name=\"%1\"\\r\\n\\r\\n([^\\r]*)\\r\\n")
                                         .arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(request.body));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

QString demoFileName(const RecordedRequest &request)
{
    const QRegularExpression pattern(QStringLiteral("name=\"file\"; filename=\"([^\"]*)\""));
    return pattern.match(QString::fromUtf8(request.body)).captured(1);
}

Json demoOptionalText(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json *demoProof(DemoReturnsState &state, const QString &orderId, const QString &proofId)
{
    auto it = state.proofsByOrder.find(orderId);
    if (it == state.proofsByOrder.end())
        return nullptr;
    for (Json &proof : *it) {
        if (json::toQString(proof["id"]) == proofId)
            return &proof;
    }
    return nullptr;
}

} // namespace

void registerDemoReturnRoutes(FakeBackend &retail)
{
    const auto state = std::make_shared<DemoReturnsState>();
    state->returns = demoSeedReturns();

    retail.on("GET", QStringLiteral("/api/v1/returns"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const QString orderId = request.queryValue(QStringLiteral("order_id"));
                  Json data = Json::array();
                  for (const Json &entry : state->returns) {
                      if (json::toQString(json::member(entry, "order_id")) == orderId)
                          data.push_back(entry);
                  }
                  const auto total = static_cast<std::int64_t>(data.size());
                  return FakeResponse::json(200, Json{{"data", std::move(data)},
                                                      {"meta",
                                                       {{"current_page", 1},
                                                        {"last_page", 1},
                                                        {"per_page", 100},
                                                        {"total", total}}}});
              });

    retail.on("PATCH", QStringLiteral("/api/v1/returns/:id/status"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  const QString to = json::toQString(json::member(request.json(), "status"));
                  for (Json &entry : state->returns) {
                      if (json::toQString(entry["id"]) != params.value(QStringLiteral("id")))
                          continue;
                      if (!demoReturnMayMove(json::toQString(entry["status"]), to))
                          return demoReturnsFailure(422, "This return cannot move to that status.");
                      entry["status"] = to.toStdString();
                      return FakeResponse::json(200, Json{{"data", entry}});
                  }
                  return demoReturnsFailure(404, "Return request not found.");
              });

    const QString proofs = QStringLiteral("/api/v1/orders/:id/payment-proofs");
    const QString proof = proofs + QStringLiteral("/:proof");

    retail.on("GET", proofs, [state](const RecordedRequest &, const RouteParams &params) {
        Json data = Json::array();
        for (const Json &entry : state->proofsByOrder.value(params.value(QStringLiteral("id"))))
            data.push_back(entry);
        return FakeResponse::json(200, Json{{"data", std::move(data)}});
    });

    retail.on("POST", proofs, [state](const RecordedRequest &request, const RouteParams &params) {
        const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
        if (!key.isEmpty() && state->answersByKey.contains(key))
            return FakeResponse::json(201, state->answersByKey.value(key));
        const QString fileName = demoFileName(request);
        if (fileName.isEmpty())
            return demoReturnsFailure(422, "The file field is required.");
        const bool pdf = fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
        const std::optional<QString> amount = demoFormField(request, QStringLiteral("amount"));
        const std::optional<QString> date = demoFormField(request, QStringLiteral("transfer_date"));
        const QString id = QStringLiteral("proof-%1").arg(state->nextProofId++);
        const Json stored{
            {"id", id.toStdString()},
            {"verification_status", "pending"},
            {"file_url", nullptr},
            {"original_name", fileName.toStdString()},
            {"mime_type", pdf ? "application/pdf" : "image/png"},
            {"transfer_reference",
             demoOptionalText(demoFormField(request, QStringLiteral("transfer_reference")))},
            {"transfer_date",
             date ? Json((*date + QStringLiteral("T00:00:00Z")).toStdString()) : Json(nullptr)},
            {"bank_account_to",
             demoOptionalText(demoFormField(request, QStringLiteral("bank_account_to")))},
            {"amount", demoOptionalText(amount)},
            {"notes", demoOptionalText(demoFormField(request, QStringLiteral("notes")))},
            {"rejection_reason", nullptr}};
        state->proofsByOrder[params.value(QStringLiteral("id"))].append(stored);
        const Json answer{{"data", stored}};
        if (!key.isEmpty())
            state->answersByKey.insert(key, answer);
        return FakeResponse::json(201, answer);
    });

    retail.on("DELETE", proof, [state](const RecordedRequest &, const RouteParams &params) {
        auto it = state->proofsByOrder.find(params.value(QStringLiteral("id")));
        if (it == state->proofsByOrder.end())
            return demoReturnsFailure(404, "Payment proof not found.");
        const qsizetype removed = it->removeIf([&](const Json &entry) {
            return json::toQString(json::member(entry, "id")) ==
                   params.value(QStringLiteral("proof"));
        });
        return removed ? FakeResponse::empty(204)
                       : demoReturnsFailure(404, "Payment proof not found.");
    });

    retail.on("POST", proof + QStringLiteral("/reject"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  Json *entry = demoProof(*state, params.value(QStringLiteral("id")),
                                          params.value(QStringLiteral("proof")));
                  if (!entry)
                      return demoReturnsFailure(404, "Payment proof not found.");
                  (*entry)["verification_status"] = "rejected";
                  (*entry)["rejection_reason"] = json::member(request.json(), "reason");
                  return FakeResponse::json(200, Json{{"data", *entry}});
              });

    retail.on("POST", proof + QStringLiteral("/approve"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
                  if (!key.isEmpty() && state->answersByKey.contains(key))
                      return FakeResponse::json(200, state->answersByKey.value(key));
                  Json *entry = demoProof(*state, params.value(QStringLiteral("id")),
                                          params.value(QStringLiteral("proof")));
                  if (!entry)
                      return demoReturnsFailure(404, "Payment proof not found.");
                  (*entry)["verification_status"] = "approved";
                  const Json answer{{"data", *entry}};
                  if (!key.isEmpty())
                      state->answersByKey.insert(key, answer);
                  return FakeResponse::json(200, answer);
              });
}

} // namespace kelvra::test
