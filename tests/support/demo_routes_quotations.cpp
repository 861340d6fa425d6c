// Demo routes of quotations saved from the till: numbered, ... in order, each with a
// small PDF. A repeated Idempotency-Key answers the first quotation and makes nothing new.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

struct DemoQuotationsState {
    QHash<QString, Json> byId;
    QHash<QByteArray, Json> byKey;
    int nextNumber = 1;
};

QByteArray demoQuotationPdf(const QString &number)
{
    return QByteArrayLiteral("%PDF-1.4\n% Quotation ") + number.toUtf8() +
           QByteArrayLiteral("\n%%EOF\n");
}

} // namespace

void registerDemoQuotationRoutes(FakeBackend &retail)
{
    auto state = std::make_shared<DemoQuotationsState>();

    retail.on("POST", QStringLiteral("/api/v1/quotations"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const QByteArray key = request.header("idempotency-key");
                  if (!key.isEmpty() && state->byKey.contains(key))
                      return FakeResponse::json(200, Json{{"data", state->byKey.value(key)}});
                  Json body;
                  try {
                      body = request.json();
                  } catch (...) {
                  }
                  const Json &items = json::member(body, "items");
                  if (!items.is_array() || items.empty())
                      return FakeResponse::json(
                          422, Json{{"message", "A quotation needs at least one item."}});
                  const int number = state->nextNumber++;
                  Json quotation = body;
                  quotation["id"] = "qt_" + std::to_string(number);
                  quotation["quotation_number"] = "Q-" + std::to_string(number);
                  quotation["status"] = "draft";
                  state->byId.insert(u"qt_"_s + QString::number(number), quotation);
                  if (!key.isEmpty())
                      state->byKey.insert(key, quotation);
                  return FakeResponse::json(201, Json{{"data", quotation}});
              });
    retail.on("GET", QStringLiteral("/api/v1/quotations/:id/pdf"),
              [state](const RecordedRequest &, const RouteParams &params) {
                  const QString id = params.value(QStringLiteral("id"));
                  if (!state->byId.contains(id))
                      return FakeResponse::json(404, Json{{"message", "Quotation not found"}});
                  const QString number = json::toQString(state->byId.value(id)["quotation_number"]);
                  return FakeResponse::raw(200, demoQuotationPdf(number), "application/pdf");
              });
}

} // namespace kelvra::test
