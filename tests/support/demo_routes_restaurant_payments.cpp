// The bistro's payment transactions, laid over its orders: every payment of a finished order
// the order routes serve (the floor's and the history archive's) is a transaction, with the
// refunds recorded here against it. A repeated refund "request_id" answers its first result and
// records nothing new. The refunds are kept in the bistro's book, which the reports read.

#include "support/demo_bistro_book.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"

#include "foundation/utils/json.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvra::test {

namespace {

using DemoPaymentRefunds = DemoBistroPaymentRefunds;

long long demoPaymentCents(const Json &value)
{
    return value.is_number() ? std::llround(value.get<double>() * 100.0) : 0;
}

double demoPaymentAmount(long long cents)
{
    return static_cast<double>(cents) / 100.0;
}

std::string demoPaymentMethod(const Json &method)
{
    return demoBistroTenderMethod(method);
}

// Every finished order the routes below serve, newest first.
Json demoPaymentOrders(FakeBackend &backend, const RecordedRequest &asked)
{
    RecordedRequest history = asked;
    history.method = "GET";
    history.path = QStringLiteral("/api/v1/orders");
    history.rawPath = "/api/v1/orders";
    history.query.clear();
    history.query.addQueryItem(QStringLiteral("history_only"), QStringLiteral("true"));
    history.query.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
    history.query.addQueryItem(QStringLiteral("per_page"), QStringLiteral("100000"));
    history.rawQuery = history.query.toString(QUrl::FullyEncoded).toUtf8();
    history.body.clear();
    FakeResponse answer = backend.dispatch(history);
    // The whole history: taken from the answer, not copied.
    if (answer.body.is_object()) {
        const auto data = answer.body.find("data");
        if (data != answer.body.end() && data->is_array())
            return std::move(*data);
    }
    return Json::array();
}

Json demoPaymentTransaction(const Json &order, const Json &payment,
                            const DemoPaymentRefunds &refunds)
{
    const std::string id = json::toQString(json::member(payment, "id")).toStdString();
    const long long tip = demoPaymentCents(json::member(payment, "tip_amount"));
    const long long total = demoPaymentCents(json::member(payment, "amount")) + tip;
    Json recorded = Json::array();
    long long refunded = 0;
    long long refundedTip = 0;
    if (const auto found = refunds.byPayment.find(id); found != refunds.byPayment.end()) {
        recorded = found->second;
        for (const Json &refund : recorded) {
            refunded += demoPaymentCents(json::member(refund, "amount"));
            refundedTip += demoPaymentCents(json::member(refund, "tip_amount"));
        }
    }
    const bool servedRefunded = json::member(payment, "status") == Json("refunded");
    if (servedRefunded && recorded.empty()) {
        refunded = total;
        refundedTip = tip;
    }
    const long long refundable = std::max(0LL, total - refunded);
    const std::string status = refunded <= 0    ? "completed"
                               : refundable > 0 ? "partially_refunded"
                                                : "refunded";
    const std::string method = demoPaymentMethod(json::member(payment, "method"));
    const Json &createdAt = json::member(payment, "created_at");
    Json transaction{
        {"id", id},
        {"restaurant_id", demo::kBistroId},
        {"order_id", json::member(order, "id")},
        {"order_number", json::member(order, "order_number")},
        {"currency", "MVR"},
        {"restaurant_currency", "MVR"},
        {"method", method},
        {"status", status},
        {"processing_mode", "manual"},
        {"created_at", createdAt.is_string() ? createdAt : json::member(order, "created_at")},
        {"processed_at", createdAt.is_string() ? createdAt : json::member(order, "created_at")},
        {"local_processed_at", nullptr},
        {"total_amount", demoPaymentAmount(total)},
        {"tip_amount", demoPaymentAmount(tip)},
        {"refunded_amount", demoPaymentAmount(refunded)},
        {"refundable_amount", demoPaymentAmount(refundable)},
        {"refundable_tip", demoPaymentAmount(std::max(0LL, tip - refundedTip))},
        {"can_refund", refundable > 0},
        {"refunds", recorded},
        {"staff_name", json::member(order, "server_name").is_string()
                           ? json::member(order, "server_name")
                           : Json("Fathimath Zahir")},
        {"timezone", "Indian/Maldives"},
        {"metadata", {{"reference", "DEMO-" + id}}}};
    if (method == "cash") {
        const Json &tendered = json::member(payment, "cash_tendered");
        transaction["cash_tendered"] =
            tendered.is_number() ? tendered : Json(demoPaymentAmount(total));
        const Json &change = json::member(payment, "change_due");
        transaction["change_due"] = change.is_number() ? change : Json(0);
    }
    if (method == "card")
        transaction["last_four"] = "4242";
    return transaction;
}

struct DemoPaymentFound {
    Json order;
    Json transaction;
};

std::vector<DemoPaymentFound> demoPaymentAll(FakeBackend &backend, const RecordedRequest &request,
                                             const DemoPaymentRefunds &refunds)
{
    std::vector<DemoPaymentFound> all;
    Json orders = demoPaymentOrders(backend, request);
    for (Json &order : orders) {
        const Json &payments = json::member(order, "payments");
        if (!payments.is_array())
            continue;
        const std::size_t first = all.size();
        for (const Json &payment : payments) {
            if (payment.is_object() && json::member(payment, "id").is_string())
                all.push_back({Json(), demoPaymentTransaction(order, payment, refunds)});
        }
        // Each payment carries its order; the last takes it, the others a copy.
        for (std::size_t i = first; i + 1 < all.size(); ++i)
            all[i].order = order;
        if (all.size() > first)
            all.back().order = std::move(order);
    }
    return all;
}

bool demoPaymentMatches(const Json &transaction, const RecordedRequest &request)
{
    const QDate day = QDateTime::fromString(
                          json::toQString(json::member(transaction, "processed_at")), Qt::ISODate)
                          .toLocalTime()
                          .date();
    const QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
    if ((from.isValid() && day < from) || (to.isValid() && day > to))
        return false;
    for (const char *key : {"method", "status"}) {
        const QString wanted = request.queryValue(QString::fromLatin1(key));
        if (!wanted.isEmpty() && json::toQString(json::member(transaction, key)) != wanted)
            return false;
    }
    const QString search = request.queryValue(QStringLiteral("search")).trimmed();
    if (search.isEmpty())
        return true;
    return json::textOf(json::member(transaction, "order_number"))
               .contains(search, Qt::CaseInsensitive) ||
           json::toQString(json::member(transaction, "last_four")) == search;
}

FakeResponse demoPaymentNotFound()
{
    return FakeResponse::json(404, Json{{"message", "Payment not found."}});
}

} // namespace

void registerDemoRestaurantPaymentRoutes(FakeBackend &restaurant)
{
    // The refunds are the book's, so the reports count them on the day they are given.
    const std::shared_ptr<DemoBistroBook> book = demoBistroBook(restaurant);
    const std::shared_ptr<DemoPaymentRefunds> refunds(book, &book->paymentRefunds);
    FakeBackend *backend = &restaurant;

    restaurant.on(
        "GET", QStringLiteral("/api/v1/payments"),
        demoBistroRoute([backend, refunds](const RecordedRequest &request, const RouteParams &) {
            Json rows = Json::array();
            for (const DemoPaymentFound &found : demoPaymentAll(*backend, request, *refunds)) {
                if (demoPaymentMatches(found.transaction, request))
                    rows.push_back(found.transaction);
            }
            const int perPage =
                std::max(1, request.hasQueryItem(QStringLiteral("per_page"))
                                ? request.queryValue(QStringLiteral("per_page")).toInt()
                                : 25);
            const int total = static_cast<int>(rows.size());
            const int lastPage = std::max(1, (total + perPage - 1) / perPage);
            const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
            Json served = Json::array();
            for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
                served.push_back(rows.at(i));
            return FakeResponse::json(200, Json{{"data", std::move(served)},
                                                {"meta",
                                                 {{"current_page", page},
                                                  {"last_page", lastPage},
                                                  {"per_page", perPage},
                                                  {"total", total}}}});
        }));

    const auto findPayment = [backend,
                              refunds](const RecordedRequest &request,
                                       const QString &id) -> std::optional<DemoPaymentFound> {
        for (DemoPaymentFound &found : demoPaymentAll(*backend, request, *refunds)) {
            if (json::toQString(found.transaction["id"]) == id)
                return std::move(found);
        }
        return std::nullopt;
    };

    restaurant.on(
        "GET", QStringLiteral("/api/v1/payments/:id"),
        demoBistroRoute([findPayment](const RecordedRequest &request, const RouteParams &params) {
            const auto found = findPayment(request, params.value(QStringLiteral("id")));
            if (!found)
                return demoPaymentNotFound();
            return FakeResponse::json(200, Json{{"data", found->transaction}});
        }));

    restaurant.on(
        "GET", QStringLiteral("/api/v1/payments/:id/returnable-items"),
        demoBistroRoute([findPayment, refunds](const RecordedRequest &request,
                                               const RouteParams &params) {
            const auto found = findPayment(request, params.value(QStringLiteral("id")));
            if (!found)
                return demoPaymentNotFound();
            Json items = Json::array();
            int line = 0;
            for (const Json &item : json::member(found->order, "items")) {
                if (!item.is_object() || json::member(item, "status") == Json("voided"))
                    continue;
                const std::string itemId = json::toQString(json::member(item, "id")).toStdString();
                const int sold = json::member(item, "quantity").is_number_integer()
                                     ? json::member(item, "quantity").get<int>()
                                     : 1;
                const auto returned = refunds->returned.find(itemId);
                const int left = std::max(
                    0, sold - (returned == refunds->returned.end() ? 0 : returned->second));
                // A line without a name of its own goes by its menu item's.
                items.push_back(Json{{"order_item_id", itemId},
                                     {"name", json::member(item, "name")},
                                     {"menu_item_name", json::member(item, "menu_item_name")},
                                     {"remaining_quantity", left},
                                     {"stock_tracked", line++ % 2 == 0}});
            }
            return FakeResponse::json(200, Json{{"data", std::move(items)}});
        }));

    restaurant.on(
        "POST", QStringLiteral("/api/v1/payments/:id/refund"),
        demoBistroRoute([findPayment, refunds](const RecordedRequest &request,
                                               const RouteParams &params) {
            const Json body = demoObjectBody(request).value_or(Json::object());
            const std::string requestId =
                json::toQString(json::member(body, "request_id")).toStdString();
            if (const auto seen = refunds->byRequest.find(requestId);
                !requestId.empty() && seen != refunds->byRequest.end())
                return seen->second;
            const auto remember = [refunds, requestId](FakeResponse answer) {
                if (!requestId.empty())
                    refunds->byRequest.emplace(requestId, answer);
                return answer;
            };
            const auto found = findPayment(request, params.value(QStringLiteral("id")));
            if (!found)
                return remember(demoPaymentNotFound());
            const Json &amount = json::member(body, "amount");
            const Json &tip = json::member(body, "tip_amount");
            const QString reason = json::toQString(json::member(body, "reason")).trimmed();
            if (!amount.is_number() || !tip.is_number() || requestId.empty() ||
                json::member(body, "external_refund_confirmed") != Json(true))
                return remember(FakeResponse::json(
                    422, Json{{"message", "The refund request is incomplete."}}));
            if (reason.isEmpty())
                return remember(
                    FakeResponse::json(422, Json{{"message", "A refund reason is required."}}));
            const long long cents = demoPaymentCents(amount);
            const long long tipCents = demoPaymentCents(tip);
            if (cents <= 0 ||
                cents > demoPaymentCents(json::member(found->transaction, "refundable_amount")) ||
                tipCents > demoPaymentCents(json::member(found->transaction, "refundable_tip")))
                return remember(FakeResponse::json(
                    422, Json{{"message", "The refund is more than the payment has left."}}));
            const std::string paymentId = json::member(found->transaction, "id").get<std::string>();
            Json refund{{"id", "rf-" + std::to_string(refunds->nextRefund++)},
                        {"payment_id", paymentId},
                        {"amount", demoPaymentAmount(cents)},
                        {"tip_amount", demoPaymentAmount(tipCents)},
                        {"status", "completed"},
                        {"reason", reason.toStdString()},
                        {"processed_at", demoNowUtc().toString(Qt::ISODate).toStdString()},
                        {"order_id", json::member(found->order, "id")}};
            Json &list = refunds->byPayment[paymentId];
            if (!list.is_array())
                list = Json::array();
            list.push_back(refund);
            const Json &order = found->order;
            refunds->recorded.push_back(
                {json::textOf(json::member(order, "order_number")).toStdString(),
                 json::toQString(json::member(order, "order_type")).toStdString(),
                 json::toQString(json::member(order, "server_id")).toStdString(),
                 json::member(found->transaction, "method").get<std::string>(), cents + tipCents,
                 demoNowUtc()});
            for (const Json &item : json::member(body, "return_items")) {
                if (item.is_object() && json::member(item, "quantity").is_number_integer())
                    refunds->returned[json::toQString(json::member(item, "order_item_id"))
                                          .toStdString()] +=
                        json::member(item, "quantity").get<int>();
            }
            return remember(
                FakeResponse::json(200, Json{{"success", true}, {"data", {{"refund", refund}}}}));
        }));

    // The receipts of refunds recorded here; other refunds are the order routes'.
    const auto refundOf = [refunds](const QString &orderId,
                                    const QString &refundId) -> const Json * {
        for (const auto &[payment, list] : refunds->byPayment) {
            for (const Json &refund : list) {
                if (json::toQString(json::member(refund, "id")) == refundId &&
                    json::toQString(json::member(refund, "order_id")) == orderId)
                    return &refund;
            }
        }
        return nullptr;
    };
    restaurant.onFilter(
        "GET", QStringLiteral("/api/v1/orders/:id/receipt/refunds/:refund/pdf"),
        [refundOf](const RecordedRequest &request, const RouteParams &params,
                   const FakeBackend::Next &next) {
            const Json *refund = refundOf(params.value(QStringLiteral("id")),
                                          params.value(QStringLiteral("refund")));
            if (!refund || demoRestaurantRefusal(request))
                return next();
            QByteArray content = "BT /F1 9 Tf 12 376 Td 12 TL\n";
            const QStringList lines{
                QStringLiteral("Kelvra Demo Bistro"), QStringLiteral("Refund receipt"),
                QStringLiteral("Refunded MVR ") +
                    QString::number(json::member((*refund), "amount").get<double>(), 'f', 2),
                json::toQString(json::member((*refund), "reason"))};
            for (const QString &line : lines)
                content += "(" + line.toLatin1() + ") '\n";
            content += "ET\n";
            return FakeResponse::raw(200, demoOnePagePdf(content, 227, 400), "application/pdf");
        });
    restaurant.onFilter(
        "POST", QStringLiteral("/api/v1/orders/:id/receipt/refunds/:refund/email"),
        [refundOf](const RecordedRequest &request, const RouteParams &params,
                   const FakeBackend::Next &next) {
            if (!refundOf(params.value(QStringLiteral("id")),
                          params.value(QStringLiteral("refund"))) ||
                demoRestaurantRefusal(request))
                return next();
            const std::optional<Json> body = demoObjectBody(request);
            const QString address =
                body ? json::toQString(json::member(*body, "email")).trimmed() : QString();
            if (!address.contains(QLatin1Char('@')))
                return FakeResponse::json(422, Json{{"message", "Enter a valid email address."}});
            return FakeResponse::json(200, Json{{"message", "Refund receipt sent."}});
        });
}

} // namespace kelvra::test
