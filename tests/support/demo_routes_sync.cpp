// Demo route of the offline-sales batch: every queued sale becomes an order once, a repeated
// offline id answers its first order again. Each sale created is booked in the store's book of
// orders as the till's sale it was, at the moment it was made, under its server id.

#include "support/demo_routes.h"
#include "support/demo_sales_book.h"
#include "support/fake_backend.h"
#include "support/fake_pos_sync.h"

#include <QtCore/QDateTime>
#include <QtCore/QSet>

#include <memory>

namespace kelvra::test {

namespace {

// The order create an uploaded sale stands for: paid at the till and handed over there.
Json demoSyncOrderBody(const Json &entry)
{
    Json body = Json::object();
    for (const char *key : {"line_items", "customer_id", "note", "pos_session_id", "location_id",
                            "discount_codes", "tip_amount"}) {
        if (!json::member(entry, key).is_null())
            body[key] = json::member(entry, key);
    }
    body["source_name"] = "pos";
    body["financial_status"] = "paid";
    body["fulfilled"] = true;
    Json legs = json::member(entry, "transactions");
    if (!legs.is_array() || legs.empty())
        legs = Json::array({{{"gateway", json::member(entry, "payment_method")},
                             {"amount", json::member(entry, "total_price")}}});
    body["transactions"] = legs;
    body["gateway"] = json::member(legs[0], "gateway");
    return body;
}

} // namespace

void registerDemoSyncRoutes(FakeBackend &retail)
{
    auto *sync = new FakePosSync(retail, 70001);
    QObject::connect(&retail, &QObject::destroyed, [sync] { delete sync; });
    auto booked = std::make_shared<QSet<QString>>(); // store | server id
    retail.onFilter(
        "POST", QString::fromLatin1(FakePosSync::kPath),
        [&retail, booked](const RecordedRequest &request, const RouteParams &,
                          const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (answer.status >= 300 || !request.body.startsWith('{'))
                return answer;
            Json body;
            try {
                body = request.json();
            } catch (...) {
                return answer;
            }
            const Json &entries = json::member(body, "orders");
            for (const Json &result : json::member(json::member(answer.body, "data"), "results")) {
                if (json::member(result, "success") != true)
                    continue;
                const QString serverId = json::textOf(json::member(result, "server_id"));
                const QString key = demoRetailStoreIdOf(request) + u'|' + serverId;
                if (booked->contains(key) || !entries.is_array())
                    continue;
                for (const Json &entry : entries) {
                    if (json::member(entry, "offline_id") != json::member(result, "offline_id"))
                        continue;
                    booked->insert(key);
                    Json order = demoBookSale(retail, request, demoSyncOrderBody(entry));
                    // Stamped when it was sold, named by the id the answer gave the till.
                    Json &kept = demoSalesBook(retail)->of(request).orders.back();
                    kept["id"] = serverId.toStdString();
                    const QDateTime sold = QDateTime::fromString(
                        json::textOf(json::member(entry, "created_at")), Qt::ISODateWithMs);
                    if (sold.isValid()) {
                        const std::string at =
                            sold.toUTC().toString(Qt::ISODateWithMs).toStdString();
                        kept["created_at"] = at;
                        kept["processed_at"] = at;
                    }
                    break;
                }
            }
            return answer;
        });
}

} // namespace kelvra::test
