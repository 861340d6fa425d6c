// Demo routes of the bank-transfer monitor, on the retail backend for Kelvra Demo Mart (on,
// "record", tolerance 2; Kelvra Demo Outlet has it off) and on the restaurant backend for
// Kelvra Demo Bistro (on, "auto", checkout verification on). Each store has one paired phone;
// the Mart has fourteen captured transfers (pending, matched, auto-matched, ignored and one
// whose amount could not be read) and unpaid transfer orders to match them to. Matching,
// ignoring, acknowledging, pairing and the settings are kept for this backend's life; a match
// or a pairing resent under its "Idempotency-Key" answers its first result and records
// nothing new. The Bistro's checkout candidates of an amount hold nothing on the first poll
// and one exact-amount alert from the second on.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <map>
#include <memory>
#include <string>

namespace kelvra::test {
namespace {

struct DemoTransferBook {
    Json settings;
    std::string ingestUrl;
    Json devices = Json::array();
    Json transfers = Json::array();
    Json candidateOrders = Json::array();
    // The first answer of each write key.
    std::map<std::string, Json> answered;
    // Checkout polls per "currency amount".
    std::map<std::string, int> checkoutPolls;
    int nextDevice = 2;
    int nextTransfer = 100;
    int matches = 0;
};

struct DemoTransferBooks {
    QMutex lock;
    std::map<std::string, DemoTransferBook> byStore;
};

std::string demoTransferAgo(int minutes)
{
    return demoNowUtc().addSecs(-60LL * minutes).toString(Qt::ISODate).toStdString();
}

Json demoTransferSettings(bool enabled, const char *mode, double tolerance, bool posDialog)
{
    return Json{{"enabled", enabled},
                {"mode", mode},
                {"auto_approve_limit", nullptr},
                {"match_window_hours", 48},
                {"amount_tolerance", tolerance},
                {"pos_dialog", posDialog}};
}

Json demoTransfer(const std::string &id, const char *status, Json amount, const char *sender,
                  int minutesAgo)
{
    return Json{{"id", id},
                {"status", status},
                {"bank", "BML"},
                {"source", "android_notification"},
                {"raw_text", "Funds Received"},
                {"amount", std::move(amount)},
                {"currency", "MVR"},
                {"sender_name", sender},
                {"account_to", "7730000123456"},
                {"order_id", nullptr},
                {"order_number", nullptr},
                {"auto_matched", false},
                {"device_name", "Owner's phone"},
                {"received_at", demoTransferAgo(minutesAgo)},
                {"matched_at", nullptr}};
}

DemoTransferBook demoMartTransfers()
{
    DemoTransferBook book;
    book.settings = demoTransferSettings(true, "record", 2, true);
    book.ingestUrl = "https://ingest.kelvra.test/t/demo-mart";
    book.devices.push_back(Json{{"id", "dev-1"},
                                {"name", "Owner's phone"},
                                {"platform", "android"},
                                {"last_seen_at", demoTransferAgo(12)},
                                {"revoked_at", nullptr}});
    const struct {
        const char *status;
        double amount;
        const char *sender;
        int minutesAgo;
        bool autoMatched;
    } seeds[] = {
        {"pending", 450.00, "Aishath Shifa", 3, false},
        {"pending", 1250.50, "Mohamed Ali", 25, false},
        {"pending", 99.00, "Hassan Rasheed", 90, false},
        {"pending", 320.00, "Fathimath Nisha", 240, false},
        {"pending", 75.25, "Ibrahim Naseem", 1500, false},
        {"matched", 560.00, "Ahmed Shareef", 300, false},
        {"matched", 1899.99, "Mariyam Zoona", 600, true},
        {"matched", 210.00, "Ali Waheed", 1440, true},
        {"matched", 48.50, "Aminath Rifa", 2000, false},
        {"ignored", 10.00, "Test Sender", 2880, false},
        {"ignored", 5000.00, "Unknown", 3000, false},
        {"pending", 640.00, "Hawwa Leena", 45, false},
        {"matched", 132.75, "Yoosuf Nabeel", 4000, false},
    };
    int number = 1;
    for (const auto &seed : seeds) {
        Json transfer = demoTransfer("tr-" + std::to_string(number), seed.status, seed.amount,
                                     seed.sender, seed.minutesAgo);
        if (std::string(seed.status) == "matched") {
            transfer["order_id"] = "ord-" + std::to_string(900 + number);
            transfer["order_number"] = std::to_string(900 + number);
            transfer["auto_matched"] = seed.autoMatched;
            transfer["matched_at"] = demoTransferAgo(seed.minutesAgo - 1);
        }
        book.transfers.push_back(std::move(transfer));
        ++number;
    }
    // The alert whose amount the phone could not read.
    Json unreadable = demoTransfer("tr-14", "pending", "MVR ???", "Unknown", 8);
    unreadable["raw_text"] = "Funds Received: MVR *** from ***";
    unreadable["sender_name"] = nullptr;
    book.transfers.push_back(std::move(unreadable));

    const struct {
        const char *number;
        double total;
        int minutesAgo;
    } orders[] = {{"1001", 450.00, 30}, {"1002", 452.00, 50},  {"1003", 1250.50, 120},
                  {"1004", 99.00, 200}, {"1005", 320.00, 260}, {"1006", 640.00, 60}};
    for (const auto &order : orders)
        book.candidateOrders.push_back(Json{{"id", std::string("ord-") + order.number},
                                            {"order_number", order.number},
                                            {"total_price", order.total},
                                            {"currency", "MVR"},
                                            {"created_at", demoTransferAgo(order.minutesAgo)}});
    return book;
}

DemoTransferBook demoQuietTransfers(const std::string &slug, Json settings)
{
    DemoTransferBook book;
    book.settings = std::move(settings);
    book.ingestUrl = "https://ingest.kelvra.test/t/" + slug;
    book.devices.push_back(Json{{"id", "dev-1"},
                                {"name", "Owner's phone"},
                                {"platform", "android"},
                                {"last_seen_at", demoTransferAgo(30)},
                                {"revoked_at", nullptr}});
    return book;
}

FakeResponse demoTransferError(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

Json *demoTransferById(DemoTransferBook &book, const QString &id)
{
    for (Json &transfer : book.transfers) {
        if (json::textOf(json::member(transfer, "id")) == id)
            return &transfer;
    }
    return nullptr;
}

// The candidate orders of a transfer: those within 2.00 of its amount, with the difference.
Json demoTransferCandidates(const DemoTransferBook &book, const Json &transfer)
{
    Json list = Json::array();
    const Json &amount = json::member(transfer, "amount");
    for (const Json &order : book.candidateOrders) {
        Json candidate = order;
        if (amount.is_number()) {
            const double diff = amount.get<double>() - order["total_price"].get<double>();
            if (diff > 2.0 || diff < -2.0)
                continue;
            const long long cents = std::llround(diff * 100);
            candidate["amount_diff"] = static_cast<double>(cents) / 100.0;
            candidate["exact_amount"] = cents == 0;
        } else {
            candidate["amount_diff"] = nullptr;
            candidate["exact_amount"] = false;
        }
        list.push_back(std::move(candidate));
    }
    return list;
}

using DemoTransferAct =
    std::function<FakeResponse(DemoTransferBook &, const RecordedRequest &, const RouteParams &)>;

// The six keys of a settings write, each of its kind.
bool demoTransferSettingsValid(const Json &body)
{
    return body.is_object() && body.size() == 6 && json::member(body, "enabled").is_boolean() &&
           json::member(body, "mode").is_string() &&
           (json::member(body, "auto_approve_limit").is_null() ||
            json::member(body, "auto_approve_limit").is_number()) &&
           json::member(body, "match_window_hours").is_number_integer() &&
           json::member(body, "amount_tolerance").is_number() &&
           json::member(body, "pos_dialog").is_boolean();
}

void registerDemoTransferRoutes(
    FakeBackend &backend, std::shared_ptr<DemoTransferBooks> books,
    std::function<std::optional<std::string>(const RecordedRequest &, FakeResponse &)> storeOf)
{
    const auto route = [books, storeOf](DemoTransferAct act) {
        return [books, storeOf, act](const RecordedRequest &request, const RouteParams &params) {
            FakeResponse refusal;
            const std::optional<std::string> store = storeOf(request, refusal);
            if (!store)
                return refusal;
            QMutexLocker locked(&books->lock);
            const auto found = books->byStore.find(*store);
            if (found == books->byStore.end())
                return demoTransferError(404, "Transfer monitor not available.");
            return act(found->second, request, params);
        };
    };
    // A write answered once per key.
    const auto once = [](DemoTransferBook &book, const RecordedRequest &request,
                         const std::function<FakeResponse()> &write) {
        const std::string key = request.header("idempotency-key").toStdString();
        if (!key.empty()) {
            const auto seen = book.answered.find(key);
            if (seen != book.answered.end())
                return FakeResponse::json(200, seen->second);
        }
        FakeResponse response = write();
        if (!key.empty() && response.status == 200)
            book.answered[key] = response.body;
        return response;
    };

    backend.on(
        "GET", QStringLiteral("/api/v1/transfer-monitor/settings"),
        route([](DemoTransferBook &book, const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(
                200, Json{{"data", {{"settings", book.settings}, {"ingest_url", book.ingestUrl}}}});
        }));
    backend.on(
        "PUT", QStringLiteral("/api/v1/transfer-monitor/settings"),
        route([](DemoTransferBook &book, const RecordedRequest &request, const RouteParams &) {
            const std::optional<Json> body = demoObjectBody(request);
            if (!body || !demoTransferSettingsValid(*body))
                return demoTransferError(422, "The settings are incomplete.");
            book.settings = *body;
            return FakeResponse::json(200, Json{{"data", {{"settings", book.settings}}}});
        }));
    backend.on("GET", QStringLiteral("/api/v1/transfer-monitor/devices"),
               route([](DemoTransferBook &book, const RecordedRequest &, const RouteParams &) {
                   return FakeResponse::json(200, Json{{"data", book.devices}});
               }));
    backend.on(
        "POST", QStringLiteral("/api/v1/transfer-monitor/devices"),
        route([once](DemoTransferBook &book, const RecordedRequest &request, const RouteParams &) {
            return once(book, request, [&book, &request]() {
                const std::optional<Json> body = demoObjectBody(request);
                if (!body || !json::member(*body, "name").is_string())
                    return demoTransferError(422, "The phone needs a name.");
                const int number = book.nextDevice++;
                Json device{{"id", "dev-" + std::to_string(number)},
                            {"name", (*body)["name"]},
                            {"platform", json::member(*body, "platform")},
                            {"last_seen_at", nullptr},
                            {"revoked_at", nullptr}};
                book.devices.push_back(device);
                return FakeResponse::json(
                    200, Json{{"data",
                               {{"device", device},
                                {"token", "kpt_demo_" + std::to_string(number) + "_7Q2M9XW4"},
                                {"ingest_url", book.ingestUrl}}}});
            });
        }));
    backend.on(
        "DELETE", QStringLiteral("/api/v1/transfer-monitor/devices/:device"),
        route([](DemoTransferBook &book, const RecordedRequest &, const RouteParams &params) {
            const std::string id = params.value(QStringLiteral("device")).toStdString();
            for (auto it = book.devices.begin(); it != book.devices.end(); ++it) {
                if ((*it)["id"] == id) {
                    book.devices.erase(it);
                    return FakeResponse::empty(204);
                }
            }
            return demoTransferError(404, "Device not found.");
        }));
    backend.on(
        "GET", QStringLiteral("/api/v1/transfer-monitor/transfers"),
        route([](DemoTransferBook &book, const RecordedRequest &request, const RouteParams &) {
            const QString status = request.queryValue(QStringLiteral("status"));
            Json list = Json::array();
            for (const Json &transfer : book.transfers) {
                if (status.isEmpty() || json::textOf(transfer["status"]) == status)
                    list.push_back(transfer);
            }
            return FakeResponse::json(200, Json{{"data", std::move(list)}});
        }));
    backend.on(
        "GET", QStringLiteral("/api/v1/transfer-monitor/transfers/:id/candidates"),
        route([](DemoTransferBook &book, const RecordedRequest &, const RouteParams &params) {
            const Json *transfer = demoTransferById(book, params.value(QStringLiteral("id")));
            if (!transfer)
                return demoTransferError(404, "Transfer not found.");
            return FakeResponse::json(200, Json{{"data", demoTransferCandidates(book, *transfer)}});
        }));
    backend.on("POST", QStringLiteral("/api/v1/transfer-monitor/transfers/:id/match"),
               route([once](DemoTransferBook &book, const RecordedRequest &request,
                            const RouteParams &params) {
                   return once(book, request, [&book, &request, &params]() {
                       Json *transfer = demoTransferById(book, params.value(QStringLiteral("id")));
                       if (!transfer)
                           return demoTransferError(404, "Transfer not found.");
                       const std::optional<Json> body = demoObjectBody(request);
                       const Json orderId = body ? json::member(*body, "order_id") : Json();
                       if (!orderId.is_string() || orderId.get<std::string>().empty())
                           return demoTransferError(422, "The order is required.");
                       if ((*transfer)["status"] != "pending")
                           return demoTransferError(422, "This transfer is already settled.");
                       std::string number = orderId.get<std::string>();
                       for (const Json &order : book.candidateOrders) {
                           if (order["id"] == orderId)
                               number = order["order_number"].get<std::string>();
                       }
                       (*transfer)["status"] = "matched";
                       (*transfer)["order_id"] = orderId;
                       (*transfer)["order_number"] = number;
                       (*transfer)["matched_at"] = demoNowIso();
                       ++book.matches;
                       return FakeResponse::json(200, Json{{"data", *transfer}});
                   });
               }));
    for (const char *step : {"ignore", "acknowledge"}) {
        const std::string target = std::string(step) == "ignore" ? "ignored" : "matched";
        backend.on("POST",
                   QStringLiteral("/api/v1/transfer-monitor/transfers/:id/") +
                       QString::fromLatin1(step),
                   route([target](DemoTransferBook &book, const RecordedRequest &,
                                  const RouteParams &params) {
                       Json *transfer = demoTransferById(book, params.value(QStringLiteral("id")));
                       if (!transfer)
                           return demoTransferError(404, "Transfer not found.");
                       if ((*transfer)["status"] != "pending" && (*transfer)["status"] != target)
                           return demoTransferError(422, "This transfer is already settled.");
                       (*transfer)["status"] = target;
                       if ((*transfer)["matched_at"].is_null() && target == "matched")
                           (*transfer)["matched_at"] = demoNowIso();
                       return FakeResponse::json(200, Json{{"data", *transfer}});
                   }));
    }
    backend.on(
        "GET", QStringLiteral("/api/v1/transfer-monitor/checkout-candidates"),
        route([](DemoTransferBook &book, const RecordedRequest &request, const RouteParams &) {
            const QString amountText = request.queryValue(QStringLiteral("amount"));
            const QString currency = request.queryValue(QStringLiteral("currency"));
            bool ok = false;
            const double amount = amountText.toDouble(&ok);
            if (!ok || currency.isEmpty())
                return demoTransferError(422, "Amount and currency are required.");
            const std::string key = (currency + QLatin1Char(' ') + amountText).toStdString();
            const int poll = ++book.checkoutPolls[key];
            Json list = Json::array();
            if (poll >= 2) {
                const std::string id = "tr-co-" + std::to_string(book.nextTransfer);
                Json *kept = nullptr;
                for (Json &transfer : book.transfers) {
                    if (json::member(transfer, "checkout_key") == key)
                        kept = &transfer;
                }
                if (!kept) {
                    ++book.nextTransfer;
                    Json alert = demoTransfer(id, "pending", amount, "Aishath Shifa", 0);
                    alert["currency"] = currency.toStdString();
                    alert["received_at"] = demoNowIso();
                    alert["checkout_key"] = key;
                    book.transfers.push_back(std::move(alert));
                    kept = &book.transfers.back();
                }
                Json shown = *kept;
                shown.erase("checkout_key");
                if (shown["status"] == "pending")
                    list.push_back(std::move(shown));
            }
            return FakeResponse::json(200, Json{{"data", std::move(list)}});
        }));
}

} // namespace

void registerDemoTransferMonitorRoutes(FakeBackend &retail, FakeBackend &restaurant)
{
    auto retailBooks = std::make_shared<DemoTransferBooks>();
    retailBooks->byStore.emplace(demo::kMartId, demoMartTransfers());
    retailBooks->byStore.emplace(
        demo::kOutletId,
        demoQuietTransfers(demo::kOutletSlug, demoTransferSettings(false, "record", 2, true)));
    registerDemoTransferRoutes(
        retail, retailBooks,
        [](const RecordedRequest &request, FakeResponse &refusal) -> std::optional<std::string> {
            const std::optional<DemoRetailCallerView> caller = demoRetailCallerView(request);
            if (!caller) {
                refusal = demoTransferError(401, "Unauthenticated.");
                return std::nullopt;
            }
            return caller->storeId.toStdString();
        });

    auto bistroBooks = std::make_shared<DemoTransferBooks>();
    bistroBooks->byStore.emplace(
        demo::kBistroId,
        demoQuietTransfers("demo-bistro", demoTransferSettings(true, "auto", 2, true)));
    registerDemoTransferRoutes(
        restaurant, bistroBooks,
        [](const RecordedRequest &request, FakeResponse &refusal) -> std::optional<std::string> {
            if (std::optional<FakeResponse> refused = demoRestaurantRefusal(request)) {
                refusal = std::move(*refused);
                return std::nullopt;
            }
            return std::string(demo::kBistroId);
        });
}

} // namespace kelvra::test
