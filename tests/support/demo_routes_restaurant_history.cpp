// The bistro's archive of finished orders over the last ten days, laid over the order routes:
// the orders its book counts that the floor did not take (the history and the offline tills'
// uploads, read from the book at each ask) and the checks cancelled or voided in those days,
// which are no sales. The history serves them with the floor's own finished orders (newest
// first, by range, search, status and type), and their details, receipt PDF and receipt e-mail
// are answered here.

#include "support/demo_routes.h"

#include "foundation/utils/json.h"
#include "support/demo_bistro_book.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

namespace kelvra::test {

namespace {

// Asked of the routes below the archive, so the floor's finished orders join the archive's.
constexpr auto kDemoHistoryPassMark = "demo_history_pass";

struct DemoHistoryDish {
    const char *menuItemId;
    const char *name;
    const char *courseType;
    double price;
};

constexpr std::array<DemoHistoryDish, 8> kDemoHistoryDishes{{
    {"mi-8", "Grilled Ribeye", "main", 420},
    {"mi-7", "Reef Fish Curry", "main", 240},
    {"mi-9", "Chicken Burger", "main", 195},
    {"mi-10", "Mushroom Risotto", "main", 210},
    {"mi-6", "Caesar Salad", "salad", 120},
    {"mi-5", "Lentil Soup", "soup", 85},
    {"mi-19", "Fresh Lime Soda", "beverage", 45},
    {"mi-21", "Cappuccino", "beverage", 50},
}};

constexpr std::array<const char *, 10> kDemoHistoryStatuses{
    "closed", "paid",      "completed", "closed",    "refunded",
    "paid",   "cancelled", "closed",    "completed", "voided"};
constexpr std::array<const char *, 4> kDemoHistoryTypes{"dine_in", "takeout", "delivery", "pickup"};
constexpr std::array<const char *, 6> kDemoHistoryGuests{"Aminath Riza",    "Hussain Naseem",
                                                         "Mariyam Shifa",   "Ibrahim Faisal",
                                                         "Fathimath Leena", "Ali Shareef"};
constexpr std::array<const char *, 3> kDemoHistoryMethods{"credit_card", "cash", "gift_card"};

double demoHistoryRound(double value)
{
    return std::round(value * 100.0) / 100.0;
}

std::string demoHistoryIso(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODate).toStdString();
}

// Check `index` of the canned days, opened `index` × 3 hours and 10 minutes before `now`; the
// archive keeps those cancelled or voided.
Json demoHistoryOrder(int index, const QDateTime &now)
{
    const QDateTime opened = now.addSecs(-(3 * 3600 + 600) * static_cast<qint64>(index + 1));
    const std::string number = std::to_string(700 + index);
    const std::string id = "rh-" + number;
    const std::string status = kDemoHistoryStatuses[index % kDemoHistoryStatuses.size()];
    const std::string type = kDemoHistoryTypes[index % kDemoHistoryTypes.size()];
    const bool unpaid = status == "cancelled" || status == "voided";
    Json items = Json::array();
    double subtotal = 0;
    const int lines = 1 + index % 3;
    for (int line = 0; line < lines; ++line) {
        const DemoHistoryDish &dish =
            kDemoHistoryDishes[(index + line * 3) % kDemoHistoryDishes.size()];
        const int quantity = 1 + (index + line) % 2;
        const double total = dish.price * quantity;
        if (!unpaid)
            subtotal += total;
        Json item{{"id", id + "-" + std::to_string(line + 1)},
                  {"order_id", id},
                  {"menu_item_id", dish.menuItemId},
                  {"menu_item_name", dish.name},
                  {"name", dish.name},
                  {"quantity", quantity},
                  {"unit_price", dish.price},
                  {"total_price", total},
                  {"created_at", demoHistoryIso(opened.addSecs(60))},
                  {"modifiers", Json::array()},
                  {"course_type", dish.courseType},
                  {"requires_kitchen", std::string(dish.courseType) != "beverage"},
                  {"status", unpaid ? "voided" : "served"},
                  {"is_fired", !unpaid}};
        if (unpaid)
            item["void_reason"] = "Guest left before service";
        if (!unpaid && line == 0 && index % 5 == 1)
            item["comp_reason"] = "Birthday treat";
        items.push_back(std::move(item));
    }
    const double tax = demoHistoryRound(subtotal * 0.08);
    const double total = demoHistoryRound(subtotal + tax);
    const std::string guest = kDemoHistoryGuests[index % kDemoHistoryGuests.size()];
    Json order{{"id", id},
               {"store_id", demo::kBistroId},
               {"order_number", number},
               {"server_id", demo::bistroStaffId(602).toStdString()},
               {"server_name", "Ahmed Zahir"},
               {"server", {{"display_name", "Ahmed Zahir"}}},
               {"created_at", demoHistoryIso(opened)},
               {"submitted_at", demoHistoryIso(opened.addSecs(120))},
               {"order_type", type},
               {"type", type},
               {"status", status},
               {"guest_count", 1 + index % 4},
               {"guest_names", Json::array()},
               {"guest_name", guest},
               {"items", std::move(items)},
               {"currency", "MVR"},
               {"subtotal", subtotal},
               {"tax", tax},
               {"tax_amount", tax},
               {"tax_label", "GST"},
               {"total", total},
               {"amount_paid", unpaid ? 0.0 : total},
               {"amount_due", 0.0},
               {"payments", Json::array()},
               {"refunds", Json::array()},
               {"updated_at", demoHistoryIso(opened.addSecs(3600))}};
    if (type == "dine_in") {
        const std::string table = "T" + std::to_string(1 + index % 8);
        order["table_name"] = table;
        order["table"] = Json{{"name", table}};
    }
    if (unpaid) {
        order["cancel_reason"] = "Guest left before service";
        order["cancelled_at"] = demoHistoryIso(opened.addSecs(900));
    } else {
        order["completed_at"] = demoHistoryIso(opened.addSecs(3600));
        order["payments"].push_back(
            Json{{"id", "pay-" + number},
                 {"method", kDemoHistoryMethods[index % kDemoHistoryMethods.size()]},
                 {"amount", total},
                 {"status", status == "refunded" ? "refunded" : "completed"},
                 {"created_at", demoHistoryIso(opened.addSecs(3500))}});
    }
    return order;
}

// A sale of the book as the history serves a finished order.
Json demoHistoryOrderOf(const DemoBistroSale &sale, bool refunded)
{
    const auto amount = [](std::int64_t cents) { return double(cents) / 100.0; };
    const QDateTime opened = sale.completedAt.addSecs(-45 * 60);
    Json items = Json::array();
    for (std::size_t i = 0; i < sale.lines.size(); ++i) {
        const DemoBistroSaleLine &line = sale.lines[i];
        const int quantity = std::max(1, line.quantity);
        items.push_back({{"id", sale.id + "-" + std::to_string(i + 1)},
                         {"order_id", sale.id},
                         {"menu_item_name", line.name},
                         {"name", line.name},
                         {"category_name", line.category},
                         {"quantity", quantity},
                         {"unit_price", demoHistoryRound(amount(line.cents) / quantity)},
                         {"total_price", amount(line.cents)},
                         {"created_at", demoHistoryIso(opened.addSecs(60))},
                         {"modifiers", Json::array()},
                         {"status", "served"},
                         {"is_fired", true}});
    }
    // The tip rode on the first payment.
    Json payments = Json::array();
    std::int64_t tipLeft = sale.tips;
    for (std::size_t i = 0; i < sale.tenders.size(); ++i) {
        const DemoBistroTender &tender = sale.tenders[i];
        const std::int64_t tip = std::min(tipLeft, tender.cents);
        tipLeft -= tip;
        payments.push_back(
            {{"id", "pay-" + sale.number + "-" + std::to_string(i + 1)},
             {"method", tender.method == "card" ? std::string("credit_card") : tender.method},
             {"amount", amount(tender.cents - tip)},
             {"tip_amount", amount(tip)},
             {"status", refunded ? "refunded" : "completed"},
             {"created_at", demoHistoryIso(sale.completedAt)}});
    }
    Json order{{"id", sale.id},
               {"store_id", demo::kBistroId},
               {"order_number", sale.number},
               {"server_id", sale.serverId},
               {"server_name", sale.serverName},
               {"server", {{"display_name", sale.serverName}}},
               {"created_at", demoHistoryIso(opened)},
               {"submitted_at", demoHistoryIso(opened.addSecs(120))},
               {"completed_at", demoHistoryIso(sale.completedAt)},
               {"updated_at", demoHistoryIso(sale.completedAt)},
               {"order_type", sale.type},
               {"type", sale.type},
               {"status", refunded                 ? "refunded"
                          : sale.type == "dine_in" ? "closed"
                                                   : "completed"},
               {"guest_count", std::max(1, sale.covers)},
               {"guest_names", Json::array()},
               {"items", std::move(items)},
               {"currency", "MVR"},
               {"subtotal", amount(sale.subtotal)},
               {"discount_amount", amount(sale.discount)},
               {"service_fee", amount(sale.serviceCharge)},
               {"delivery_fee", amount(sale.deliveryFee)},
               {"tax", amount(sale.tax)},
               {"tax_amount", amount(sale.tax)},
               {"tax_label", "GST"},
               {"tip_amount", amount(sale.tips)},
               {"total", amount(sale.total())},
               {"amount_paid", amount(sale.total())},
               {"amount_due", 0.0},
               {"payments", std::move(payments)},
               {"refunds", Json::array()}};
    return order;
}

// The archive as it stands: its days end on the day of `now`.
struct DemoHistoryArchive {
    std::shared_ptr<const DemoBistroBook> book;
    QDate first;
    QDate last;
    Json unpaid = Json::array();
};

// A range end as the till sends it: a date (the whole day) or a date and time.
std::optional<QDateTime> demoHistoryRangeEnd(const QString &text, bool end)
{
    if (text.isEmpty())
        return std::nullopt;
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (text.size() == 10 && day.isValid())
        return end ? QDateTime(day.addDays(1), QTime(0, 0)).addMSecs(-1)
                   : QDateTime(day, QTime(0, 0));
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

bool demoHistoryMatches(const Json &order, const RecordedRequest &request);

// The archive's orders of the request's restaurant within its range, the book read now.
Json demoHistoryOrders(const DemoHistoryArchive &archive, const RecordedRequest &request)
{
    const QString restaurant = demoBistroRestaurantOf(request);
    if (restaurant != QLatin1String(demo::kBistroId))
        return Json::array();
    QDate from = archive.first;
    QDate to = archive.last;
    if (const auto asked = demoHistoryRangeEnd(request.queryValue("from"), false))
        from = std::max(from, asked->toLocalTime().date().addDays(-1));
    if (const auto asked = demoHistoryRangeEnd(request.queryValue("to"), true))
        to = std::min(to, asked->toLocalTime().date().addDays(1));
    Json orders = Json::array();
    if (from > to)
        return orders;
    std::set<std::string> refunded;
    for (const DemoBistroRefund &refund : archive.book->refunds(restaurant, from, archive.last))
        refunded.insert(refund.orderNumber);
    for (const DemoBistroSale &sale : archive.book->archived(restaurant, from, to))
        orders.push_back(demoHistoryOrderOf(sale, refunded.count(sale.number) > 0));
    for (const Json &order : archive.unpaid)
        orders.push_back(order);
    return orders;
}

bool demoHistoryMatches(const Json &order, const RecordedRequest &request)
{
    const std::optional<QDateTime> from = demoHistoryRangeEnd(request.queryValue("from"), false);
    const std::optional<QDateTime> to = demoHistoryRangeEnd(request.queryValue("to"), true);
    const QDateTime opened =
        QDateTime::fromString(json::toQString(json::member(order, "created_at")), Qt::ISODate);
    if ((from && opened < *from) || (to && opened > *to))
        return false;
    const QString status = request.queryValue("status");
    if (!status.isEmpty() && json::toQString(json::member(order, "status")) != status)
        return false;
    const QString type = request.queryValue("type");
    if (!type.isEmpty() && json::toQString(json::member(order, "order_type")) != type)
        return false;
    const QString search = request.queryValue("search").trimmed();
    if (search.isEmpty())
        return true;
    for (const char *key : {"order_number", "table_name", "server_name", "guest_name"}) {
        const Json &value = json::member(order, key);
        if (value.is_string() && json::toQString(value).contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

FakeResponse demoHistoryPage(FakeBackend &backend, const DemoHistoryArchive &archive,
                             const RecordedRequest &request)
{
    // Every finished order the routes below know in this range, then the archive's.
    RecordedRequest below = request;
    below.query.removeAllQueryItems(QStringLiteral("page"));
    below.query.removeAllQueryItems(QStringLiteral("per_page"));
    below.query.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
    below.query.addQueryItem(QStringLiteral("per_page"), QStringLiteral("100000"));
    below.query.addQueryItem(QString::fromLatin1(kDemoHistoryPassMark), QStringLiteral("1"));
    FakeResponse answer = backend.dispatch(below);
    if (answer.status != 200)
        return answer;
    Json rows = Json::array();
    if (answer.body.is_object()) {
        const auto data = answer.body.find("data");
        if (data != answer.body.end() && data->is_array())
            rows = std::move(*data);
    }
    for (Json &order : demoHistoryOrders(archive, request))
        if (demoHistoryMatches(order, request))
            rows.push_back(std::move(order));
    // Newest first, each opening time read once rather than at every comparison.
    std::vector<std::pair<QDateTime, std::size_t>> opened;
    opened.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        opened.emplace_back(QDateTime::fromString(
                                json::toQString(json::member(rows[i], "created_at")), Qt::ISODate),
                            i);
    std::stable_sort(opened.begin(), opened.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    const int perPage =
        std::max(1, request.hasQueryItem("per_page") ? request.queryValue("per_page").toInt() : 25);
    const int total = static_cast<int>(rows.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    const int page = std::max(1, request.queryValue("page").toInt());
    Json served = Json::array();
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        served.push_back(std::move(rows.at(opened[std::size_t(i)].second)));
    return FakeResponse::json(200, Json{{"data", std::move(served)},
                                        {"meta",
                                         {{"current_page", page},
                                          {"last_page", lastPage},
                                          {"per_page", perPage},
                                          {"total", total}}}});
}

std::optional<Json> demoHistoryFind(const DemoHistoryArchive &archive,
                                    const RecordedRequest &request, const QString &id)
{
    // The orders of the whole archive as demoHistoryOrders serves them, only the one asked
    // for made.
    const QString restaurant = demoBistroRestaurantOf(request);
    if (restaurant != QLatin1String(demo::kBistroId) || archive.first > archive.last)
        return std::nullopt;
    for (const DemoBistroSale &sale :
         archive.book->archived(restaurant, archive.first, archive.last)) {
        if (QString::fromStdString(sale.id) != id)
            continue;
        bool refunded = false;
        for (const DemoBistroRefund &refund :
             archive.book->refunds(restaurant, archive.first, archive.last))
            refunded = refunded || refund.orderNumber == sale.number;
        return demoHistoryOrderOf(sale, refunded);
    }
    for (const Json &order : archive.unpaid)
        if (json::toQString(json::member(order, "id")) == id)
            return order;
    return std::nullopt;
}

FakeResponse demoHistoryReceipt(const Json &order)
{
    QByteArray content = "BT /F1 9 Tf 12 376 Td 12 TL\n";
    QStringList lines{QStringLiteral("Kelvra Demo Bistro"), QStringLiteral("Receipt (reprint)"),
                      QStringLiteral("Order #") +
                          json::toQString(json::member(order, "order_number"))};
    for (const Json &item : json::member(order, "items"))
        lines << QString::number(json::member(item, "quantity").get<int>()) +
                     QStringLiteral(" x ") + json::toQString(json::member(item, "name"));
    lines << QStringLiteral("Total MVR ") +
                 QString::number(json::member(order, "total").get<double>(), 'f', 2);
    for (const QString &line : lines)
        content += "(" + line.toLatin1() + ") '\n";
    content += "ET\n";
    return FakeResponse::raw(200, demoOnePagePdf(content, 227, 400), "application/pdf");
}

} // namespace

void registerDemoRestaurantHistoryRoutes(FakeBackend &restaurant, const QDateTime &now)
{
    const auto archive = std::make_shared<DemoHistoryArchive>();
    archive->book = demoBistroBook(restaurant);
    archive->last = now.toLocalTime().date();
    archive->first = archive->last.addDays(-9);
    for (int index = 0; index < kDemoRestaurantHistoryArchiveSize; ++index) {
        Json check = demoHistoryOrder(index, now);
        const Json &status = json::member(check, "status");
        if (status == Json("cancelled") || status == Json("voided"))
            archive->unpaid.push_back(std::move(check));
    }
    FakeBackend *backend = &restaurant;

    restaurant.onFilter("GET", QStringLiteral("/api/v1/orders"),
                        [archive, backend](const RecordedRequest &request, const RouteParams &,
                                           const FakeBackend::Next &next) {
                            const QString history = request.queryValue("history_only");
                            const bool asked =
                                history == QLatin1String("true") || history == QLatin1String("1");
                            if (!asked || request.hasQueryItem(kDemoHistoryPassMark) ||
                                demoRestaurantRefusal(request))
                                return next();
                            return demoHistoryPage(*backend, *archive, request);
                        });
    restaurant.onFilter("GET", QStringLiteral("/api/v1/orders/:id"),
                        [archive](const RecordedRequest &request, const RouteParams &params,
                                  const FakeBackend::Next &next) {
                            const std::optional<Json> order = demoHistoryFind(
                                *archive, request, params.value(QStringLiteral("id")));
                            if (!order || demoRestaurantRefusal(request))
                                return next();
                            return FakeResponse::json(200, Json{{"data", *order}});
                        });
    restaurant.onFilter("GET", QStringLiteral("/api/v1/orders/:id/receipt/pdf"),
                        [archive](const RecordedRequest &request, const RouteParams &params,
                                  const FakeBackend::Next &next) {
                            const std::optional<Json> order = demoHistoryFind(
                                *archive, request, params.value(QStringLiteral("id")));
                            if (!order || demoRestaurantRefusal(request))
                                return next();
                            return demoHistoryReceipt(*order);
                        });
    restaurant.onFilter(
        "POST", QStringLiteral("/api/v1/orders/:id/receipt/email"),
        [archive](const RecordedRequest &request, const RouteParams &params,
                  const FakeBackend::Next &next) {
            const std::optional<Json> order =
                demoHistoryFind(*archive, request, params.value(QStringLiteral("id")));
            if (!order || demoRestaurantRefusal(request))
                return next();
            const std::optional<Json> body = demoObjectBody(request);
            const QString address =
                body ? json::toQString(json::member(*body, "email")).trimmed() : QString();
            if (!address.contains(QLatin1Char('@')) || address.startsWith(QLatin1Char('@')) ||
                address.endsWith(QLatin1Char('@'))) {
                const std::string message = "The email must be a valid email address.";
                return FakeResponse::json(
                    422,
                    Json{{"message", message}, {"errors", {{"email", Json::array({message})}}}});
            }
            return FakeResponse::json(
                200, Json{{"message", "Receipt sent to " + address.toStdString() + "."}});
        });
}

} // namespace kelvra::test
