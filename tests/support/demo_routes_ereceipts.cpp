// Demo routes of e-receipt requests: a delivery is accepted as "queued" and reads "sent" from
// its first status check on. A repeated request key on the same order answers the first
// delivery and sends nothing new, as the real server honours the key.

#include "support/demo_routes.h"

#include "support/fake_backend.h"

#include <QtCore/QHash>

#include <memory>

namespace kelvra::test {
namespace {

struct DemoEreceiptState {
    QHash<QString, Json> deliveries;  // delivery id -> delivery
    QHash<QString, QString> idsByKey; // order id + "/" + request key -> delivery id
    int nextId = 1;
};

QString demoEreceiptText(const Json &body, const char *key)
{
    const Json &value = json::member(body, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

} // namespace

void registerDemoEreceiptRoutes(FakeBackend &retail)
{
    auto state = std::make_shared<DemoEreceiptState>();
    retail.on(
        "POST", QStringLiteral("/api/v1/orders/:id/pos-receipts"),
        [state](const RecordedRequest &request, const RouteParams &params) {
            const Json body = request.json();
            const QString channel = demoEreceiptText(body, "channel");
            const QString recipient = demoEreceiptText(body, "recipient");
            const QString key = demoEreceiptText(body, "request_key");
            if ((channel != "sms" && channel != "mail") || recipient.isEmpty() || key.isEmpty())
                return FakeResponse::json(422,
                                          Json{{"message", "The receipt destination is invalid."}});
            const QString slot = params.value("id") + '/' + key;
            if (const auto known = state->idsByKey.constFind(slot);
                known != state->idsByKey.constEnd())
                return FakeResponse::json(200, Json{{"data", state->deliveries[*known]}});
            const QString id = QStringLiteral("rcpt-%1").arg(state->nextId++);
            const Json delivery{
                {"status", "queued"}, {"id", id.toStdString()}, {"last_error", nullptr}};
            state->deliveries.insert(id, delivery);
            state->idsByKey.insert(slot, id);
            return FakeResponse::json(201, Json{{"data", delivery}});
        });
    retail.on("GET", QStringLiteral("/api/v1/orders/:id/pos-receipts/:delivery"),
              [state](const RecordedRequest &, const RouteParams &params) {
                  const auto found = state->deliveries.find(params.value("delivery"));
                  if (found == state->deliveries.end())
                      return FakeResponse::json(404, Json{{"message", "Receipt not found."}});
                  (*found)["status"] = "sent";
                  return FakeResponse::json(200, Json{{"data", *found}});
              });
}

} // namespace kelvra::test
