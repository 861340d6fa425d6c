// Demo orders for the standalone fake backend: Kelvra Demo Mart's order book to list, page,
// filter, export (CSV, or a PDF of the list) and open (till and online orders, cancelled and
// refunded ones, an insurance claim, a weighed line drawn from two batches, an online order
// served from two locations), created ones kept in memory, their timeline, fulfilments and
// refunds. A created order is written as the server writes it: its lines priced from the
// catalogue, the discounts, the store's tax from the tax routes, its payments and its
// customer from the customer routes. The list answers newest first, 20 a page unless asked
// otherwise. A repeated Idempotency-Key answers the first result and records nothing new, as
// the real server does. A refund is kept against its order: a refund transaction on the order
// and a completed refund return holding the units it gave back (served with the order's
// return requests), and a refund beyond what is left of the order or of a line is refused. The
// book's orders carry the store's GST on their lines, and a line's refund gives back its share;
// where an order's prices include the tax, a line gives back its price, the share inside it.

#include "support/demo_clock.h"
#include "support/demo_marketing_book.h"
#include "support/demo_routes.h"
#include "support/demo_sales_book.h"

#include "foundation/utils/format/formatting.h"
#include "support/fake_backend.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QTimeZone>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtCore/QUuid>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra::test {

namespace {

// One store's orders, held in the sales book, with what the order routes keep beside them.
struct DemoOrderBook {
    DemoStoreOrders *store = nullptr;
    QHash<QString, Json> events;              // order id -> list
    QHash<QString, Json> fulfillments;        // order id -> list
    QHash<QByteArray, FakeResponse> answered; // Idempotency-Key -> first answer
    QHash<QString, Json> refundReturns;       // order id -> the returns its refunds made
    int nextRefund = 1;

    Json &orders() { return store->orders; }
    const Json &orders() const { return store->orders; }
};

void demoSeedRefundReturns(DemoOrderBook &book);

struct DemoOrderBooks {
    std::shared_ptr<DemoSalesBook> sales;
    std::map<QString, DemoOrderBook> stores; // by store id

    DemoOrderBook &of(const RecordedRequest &request)
    {
        const QString id = demoRetailStoreIdOf(request);
        auto [it, made] = stores.try_emplace(id);
        if (made) {
            it->second.store = &sales->ofStore(id);
            demoSeedRefundReturns(it->second);
        }
        return it->second;
    }
};

QString demoOrderNow()
{
    return demoNowUtc().toString(Qt::ISODateWithMs);
}

Json demoOrderLine(const char *id, const char *title, double price, double quantity)
{
    return {{"id", id},
            {"title", title},
            {"price", price},
            {"quantity", quantity},
            {"subtotal", centsToDouble(toCents(price * quantity))},
            {"taxable", true},
            {"fulfillment_status", nullptr}};
}

// The order's lines, its shipping and the store's GST on its lines (none on the shipping), as
// the server writes an order's figures.
void demoSetOrderTotals(Json &order, Json lines, std::int64_t shippingCents)
{
    std::int64_t linesCents = 0;
    for (const Json &line : lines)
        linesCents += toCents(DoubleConverter::fromJson(json::member(line, "subtotal")));
    const std::int64_t gst = demoStoreGstCents(linesCents);
    order["line_items"] = std::move(lines);
    order["subtotal_price"] = centsToDouble(linesCents);
    order["total_discounts"] = 0.0;
    order["total_shipping"] = centsToDouble(shippingCents);
    order["total_tax"] = centsToDouble(gst);
    order["tax_rate"] = double(kDemoStoreGstPercent);
    order["taxes_included"] = false;
    order["total_price"] = centsToDouble(linesCents + shippingCents + gst);
}

// The book's older orders, oldest first: numbers 955 to 1000, about seven hours apart before
// the two newest, in a turn of channels, payment and fulfilment states.
Json demoOlderOrders()
{
    // The customers of the book the orders name, by number from 1001.
    static const char *const names[] = {"Mariyam Shareef", "Ahmed Rasheed", "Aishath Nazeer",
                                        "Hassan Waheed",   "Fathimath Ali", "Ibrahim Moosa",
                                        "Aminath Saeed",   "Mohamed Naseem"};
    static const char *const staff[][2] = {{"501", "Mariyam Shareef"}, {"502", "Ali Hameed"}};
    static const char *const social[] = {"whatsapp", "instagram", "phone", "facebook", "tiktok"};
    static const char *const financial[] = {"paid", "pending",  "partially_paid",
                                            "paid", "refunded", "on_credit"};
    static const char *const fulfilment[] = {"unfulfilled", "partial", "fulfilled", ""};
    static const struct {
        const char *id;
        const char *title;
        double price;
    } products[] = {{"p-rice", "Rice 5 kg", 80.0},
                    {"p-tuna", "Tuna can", 30.0},
                    {"p-oil", "Coconut oil 500 ml", 45.0},
                    {"p-tea", "Black tea 100 bags", 38.5},
                    {"p-soap", "Bath soap", 12.0}};
    Json orders = Json::array();
    const int count = 46;
    for (int i = 0; i < count; ++i) {
        const int number = 955 + i;
        const std::string id = "ord-" + std::to_string(number);
        const int kind = i % 3; // 0 till, 1 online store, 2 a social channel
        const std::string source = kind == 0 ? "pos" : kind == 1 ? "web" : social[(i / 3) % 5];
        // Seven hours apart back from 18:00 two days ago, on the store's wall clock, so each
        // day holds the same orders in every time zone.
        const int minutes = 18 * 60 - (count - 1 - i) * 7 * 60;
        const int dayShift = minutes >= 0 ? 0 : -((-minutes + 1439) / 1440);
        const int minuteOfDay = minutes - dayShift * 1440;
        const QString created = QDateTime(demoToday().addDays(-2 + dayShift),
                                          QTime(minuteOfDay / 60, minuteOfDay % 60), Qt::LocalTime)
                                    .toUTC()
                                    .toString(Qt::ISODateWithMs);
        const auto &first = products[i % 5];
        const auto &second = products[(i + 2) % 5];
        const double quantity = 1 + i % 3;
        Json lines =
            Json::array({demoOrderLine((id + "-l1").c_str(), first.title, first.price, quantity),
                         demoOrderLine((id + "-l2").c_str(), second.title, second.price, 1)});
        if (i == 12) { // a weighed line drawn from two batches
            Json weighed = demoOrderLine((id + "-l3").c_str(), "Fresh reef fish", 120.0, 1.5);
            weighed["sold_by_weight"] = true;
            weighed["entered_quantity"] = 1.5;
            weighed["entered_unit_code"] = "kg";
            weighed["batch_allocations"] = {
                {{"id", "alloc-1"},
                 {"batch_id", "batch-77"},
                 {"quantity", 0.5},
                 {"batch", {{"id", "batch-77"}, {"batch_number", "FISH-1207"}}}},
                {{"id", "alloc-2"},
                 {"batch_id", "batch-78"},
                 {"quantity", 1.0},
                 {"batch", {{"id", "batch-78"}, {"batch_number", "FISH-1209"}}}}};
            lines.push_back(weighed);
        }
        std::string status = financial[i % 6];
        if (kind == 0 && (status == "pending" || status == "on_credit"))
            status = "paid"; // the till takes the money there and then
        const std::string gateway =
            kind == 0 ? (i % 2 ? "cash" : "card") : (i % 4 == 1 ? "bank_transfer" : "card");
        Json order = {{"id", id},
                      {"order_number", number},
                      {"order_name", "#" + std::to_string(number)},
                      {"customer_name", names[i % 8]},
                      {"customer_id", demo::customerId(1001 + i % 8).toStdString()},
                      {"financial_status", status},
                      {"is_paid", status == "paid"},
                      {"currency", "MVR"},
                      {"source_name", source},
                      {"is_pos_order", kind == 0},
                      {"gateway", gateway},
                      {"supports_location_fulfillment", true},
                      {"staff_id", staff[i % 2][0]},
                      {"staff_name", staff[i % 2][1]},
                      {"processed_at", created.toStdString()},
                      {"created_at", created.toStdString()},
                      {"updated_at", created.toStdString()}};
        std::int64_t shipping = 0;
        if (kind == 0) {
            order["fulfillment_status"] = "fulfilled";
            order["is_fulfilled"] = true;
        } else {
            const std::string state = fulfilment[i % 4];
            order["fulfillment_status"] = state.empty() ? Json() : Json(state);
            order["is_fulfilled"] = state == "fulfilled";
            order["fulfillment_type"] = i % 2 ? "shipping" : "pickup";
            if (i % 2) {
                shipping = 2500;
                order["shipping_address"] = {{"first_name", names[i % 8]},
                                             {"address1", "Majeedhee Magu " + std::to_string(i)},
                                             {"city", "Male"},
                                             {"country", "Maldives"}};
            }
        }
        demoSetOrderTotals(order, std::move(lines), shipping);
        const std::int64_t totalCents = toCents(DoubleConverter::fromJson(order["total_price"]));
        const double total = centsToDouble(totalCents);
        order["transactions"] = Json::array();
        if (status != "pending" && status != "on_credit") {
            const double paidAmount =
                status == "partially_paid" ? centsToDouble(totalCents / 2) : total;
            order["transactions"].push_back({{"id", id + "-t1"},
                                             {"kind", "sale"},
                                             {"status", "success"},
                                             {"gateway", gateway},
                                             {"amount", paidAmount}});
        }
        if (status == "refunded") {
            order["transactions"].push_back({{"id", id + "-t2"},
                                             {"kind", "refund"},
                                             {"status", "success"},
                                             {"gateway", gateway},
                                             {"amount", total}});
        }
        switch (i) {
        case 5:
        case 29: // cancelled before anything was sent
            order["is_cancelled"] = true;
            order["cancelled_at"] = created.toStdString();
            order["cancel_reason"] = "customer";
            order["financial_status"] = "voided";
            order["is_paid"] = false;
            order["closed_at"] = created.toStdString();
            break;
        case 8: { // its second line refunded, with its share of the tax
            const std::int64_t back = toCents(second.price) + demoBookLineTaxes(order).value(1);
            order["financial_status"] = "partially_refunded";
            order["transactions"].push_back({{"id", id + "-t3"},
                                             {"kind", "refund"},
                                             {"status", "success"},
                                             {"gateway", gateway},
                                             {"amount", centsToDouble(back)}});
            break;
        }
        case 10: // a claim on the customer's insurance pays part of it
            order["insurance_claim"] = {{"id", "claim-965"},
                                        {"payer_name", "Allied Insurance"},
                                        {"claim_reference", "AIC-2026-0419"},
                                        {"status", "submitted"},
                                        {"expected_amount", centsToDouble(totalCents * 8 / 10)},
                                        {"approved_amount", nullptr}};
            // The insurer has paid a first part; the rest is outstanding.
            order["transactions"].push_back({{"id", id + "-t4"},
                                             {"kind", "sale"},
                                             {"status", "success"},
                                             {"gateway", "insurance"},
                                             {"amount", 50.0}});
            break;
        case 13: { // an online order served from two locations
            const Json floor = {{"id", "loc-11-main"}, {"name", "Main floor"}};
            const Json back = {{"id", "loc-11-back"}, {"name", "Back store"}};
            Json &served = order["line_items"];
            served[0]["location_id"] = "loc-11-main";
            served[0]["location"] = floor;
            served[1]["location_id"] = "loc-11-back";
            served[1]["location"] = back;
            order["fulfillment_status"] = "partial";
            order["is_fulfilled"] = false;
            served[0]["fulfillment_status"] = "fulfilled";
            break;
        }
        case 18: // the card was charged 20.00 more than the order's total
            order["transactions"][0]["amount"] = total + 20.0;
            break;
        case 16: // paid by bank transfer, the receipt waiting for review
            order["financial_status"] = "pending";
            order["is_paid"] = false;
            order["gateway"] = "bank_transfer";
            order["transactions"] = Json::array();
            break;
        default:
            break;
        }
        orders.push_back(std::move(order));
    }
    return orders;
}

// That time of the store's day `days` from today, as the server writes a moment.
std::string demoOrderWallClock(int days, const QTime &time)
{
    return QDateTime(demoToday().addDays(days), time, Qt::LocalTime)
        .toUTC()
        .toString(Qt::ISODateWithMs)
        .toStdString();
}

Json demoSeedOrders()
{
    Json paid = {{"id", "ord-1001"},
                 {"order_number", 1001},
                 {"order_name", "#1001"},
                 {"customer_name", "Mariyam Ali"},
                 {"email", "mariyam@example.test"},
                 {"financial_status", "paid"},
                 {"is_paid", true},
                 {"currency", "MVR"},
                 {"source_name", "pos"},
                 {"is_pos_order", true},
                 {"fulfillment_status", "fulfilled"},
                 {"staff_id", "501"},
                 {"staff_name", "Mariyam Shareef"},
                 {"processed_at", demoOrderWallClock(-1, QTime(9, 12))},
                 {"created_at", demoOrderWallClock(-1, QTime(9, 12))},
                 {"updated_at", demoOrderWallClock(-1, QTime(9, 12))}};
    Json online = {{"id", "ord-1002"},
                   {"order_number", 1002},
                   {"order_name", "#1002"},
                   {"financial_status", "pending"},
                   {"currency", "MVR"},
                   {"source_name", "web"},
                   {"fulfillment_type", "shipping"},
                   {"shipping_address",
                    {{"first_name", "Hassan"}, {"address", "Boduthakurufaanu Magu 3\nMale"}}},
                   {"staff_id", "501"},
                   {"staff_name", "Mariyam Shareef"},
                   {"created_at", demoOrderWallClock(0, QTime(7, 40))},
                   {"updated_at", demoOrderWallClock(0, QTime(7, 40))}};
    demoSetOrderTotals(paid,
                       Json::array({demoOrderLine("line-1", "Coconut oil 500 ml", 45.0, 2),
                                    demoOrderLine("line-2", "Tuna can", 30.0, 2)}),
                       0);
    paid["transactions"] = Json::array(
        {{{"id", "tx-1"}, {"kind", "sale"}, {"gateway", "cash"}, {"amount", paid["total_price"]}}});
    demoSetOrderTotals(online, Json::array({demoOrderLine("line-3", "Rice 5 kg", 80.0, 1)}), 2000);
    Json book = demoTillHistoryAtStart();
    for (Json &order : demoOlderOrders())
        book.push_back(std::move(order));
    for (Json *order : {&paid, &online})
        (*order)["supports_location_fulfillment"] = true;
    book.push_back(paid);
    book.push_back(online);
    return book;
}

QString demoOrderText(const Json &order, const char *key)
{
    return json::toQString(json::member(order, key));
}

bool demoOrderOutstanding(const Json &order)
{
    if (json::member(order, "is_cancelled") == true || json::member(order, "is_fulfilled") == true)
        return false;
    if (!json::member(order, "closed_at").is_null())
        return false;
    const QString status = demoOrderText(order, "fulfillment_status");
    return status.isEmpty() || status == QStringLiteral("unfulfilled") ||
           status == QStringLiteral("partial");
}

// The list's filters as the server applies them.
bool demoOrderMatches(const Json &order, const QUrlQuery &query)
{
    const auto wanted = [&query](const char *key) {
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    };
    const QString source = demoOrderText(order, "source_name");
    if (!wanted("source_name").isEmpty() && source != wanted("source_name"))
        return false;
    if (wanted("exclude_pos") == QStringLiteral("true") && source == QStringLiteral("pos"))
        return false;
    if (!wanted("financial_status").isEmpty() &&
        demoOrderText(order, "financial_status") != wanted("financial_status"))
        return false;
    const QString fulfilment = wanted("fulfillment_status");
    if (fulfilment == QStringLiteral("outstanding")) {
        if (!demoOrderOutstanding(order))
            return false;
    } else if (!fulfilment.isEmpty()) {
        const QString status = demoOrderText(order, "fulfillment_status");
        if ((status.isEmpty() ? QStringLiteral("unfulfilled") : status) != fulfilment)
            return false;
    }
    if (!wanted("fulfillment_location_id").isEmpty()) {
        bool assigned = false;
        for (const Json &line : json::member(order, "line_items"))
            assigned =
                assigned || demoOrderText(line, "location_id") == wanted("fulfillment_location_id");
        if (!assigned)
            return false;
    }
    if (!wanted("gateway").isEmpty() && demoOrderText(order, "gateway") != wanted("gateway"))
        return false;
    if (!wanted("pos_session_id").isEmpty() &&
        demoOrderText(order, "pos_session_id") != wanted("pos_session_id"))
        return false;
    if (const QString q = wanted("q").trimmed(); !q.isEmpty()) {
        const QString haystack =
            demoOrderText(order, "order_name") + u' ' + demoOrderText(order, "order_number") +
            u' ' + demoOrderText(order, "customer_name") + u' ' + demoOrderText(order, "email");
        if (!haystack.contains(q, Qt::CaseInsensitive))
            return false;
    }
    const QDateTime created =
        QDateTime::fromString(demoOrderText(order, "created_at"), Qt::ISODateWithMs);
    for (const char *key : {"processed_at_min", "created_at_min"}) {
        const QDateTime bound = QDateTime::fromString(wanted(key), Qt::ISODateWithMs);
        if (bound.isValid() && created.isValid() && created < bound)
            return false;
    }
    for (const char *key : {"processed_at_max", "created_at_max"}) {
        const QDateTime bound = QDateTime::fromString(wanted(key), Qt::ISODateWithMs);
        if (bound.isValid() && created.isValid() && created > bound)
            return false;
    }
    return true;
}

// The customer an exported row names, as the order list names it: the order's name, its
// customer's, a recipient's, the e-mail or the phone, else a walk-in.
QString demoOrderExportCustomer(const Json &order)
{
    const auto recipient = [](const Json &address) {
        return (json::toQString(json::member(address, "first_name")).trimmed() + u' ' +
                json::toQString(json::member(address, "last_name")).trimmed())
            .trimmed();
    };
    for (const QString &name :
         {demoOrderText(order, "customer_name").trimmed(),
          json::toQString(json::member(json::member(order, "customer"), "name")).trimmed(),
          recipient(json::member(order, "billing_address")),
          recipient(json::member(order, "shipping_address")), demoOrderText(order, "email"),
          demoOrderText(order, "phone")}) {
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Walk-in customer");
}

QString demoOrderExportTotal(const Json &order)
{
    return formatMoneyCents(toCents(DoubleConverter::fromJson(json::member(order, "total_price"))),
                            demoOrderText(order, "currency"));
}

// When the order was placed, in the store's time zone.
QString demoOrderExportDate(const Json &order)
{
    const QDateTime created =
        QDateTime::fromString(demoOrderText(order, "created_at"), Qt::ISODateWithMs);
    if (!created.isValid())
        return QString();
    return created.toTimeZone(QTimeZone("Indian/Maldives"))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
QByteArray demoOrderCsvField(const QString &text)
{
    QByteArray field = text.toUtf8();
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') &&
        !field.contains('\r'))
        return field;
    return '"' + field.replace('"', "\"\"") + '"';
}

constexpr int kDemoOrderPdfRowsPerPage = 40;

// The listed orders on A4 pages (landscape when asked), forty rows a page under the column
// heads, with the count and the sum of the totals after the last row.
QByteArray demoOrderExportPdf(const Json &orders, bool landscape)
{
    const int width = landscape ? 842 : 595;
    const int height = landscape ? 595 : 842;
    const int right = width - 40;
    // Column starts, from the order number to the total.
    const int columns[] = {40, 100, 200, 360, 460};
    const auto cell = [](int x, int y, const QString &text, const char *font = "/F1 9") {
        return QByteArray("BT ") + font + " Tf " + QByteArray::number(x) + ' ' +
               QByteArray::number(y) + " Td " + demoPdfText(text) + " Tj ET\n";
    };
    const int count = int(orders.size());
    const int pageCount =
        std::max(1, (count + kDemoOrderPdfRowsPerPage - 1) / kDemoOrderPdfRowsPerPage);
    qint64 sum = 0;
    QList<QByteArray> pages;
    for (int page = 0; page < pageCount; ++page) {
        int y = height - 50;
        QByteArray content = cell(40, y, QStringLiteral("Orders"), "/F2 16");
        content +=
            cell(right - 60, y, QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount));
        y -= 28;
        const QString heads[] = {QStringLiteral("Order"), QStringLiteral("Date"),
                                 QStringLiteral("Customer"), QStringLiteral("Payment"),
                                 QStringLiteral("Total")};
        for (int column = 0; column < 5; ++column)
            content += cell(columns[column], y, heads[column], "/F2 9");
        content += "0.5 w 40 " + QByteArray::number(y - 4) + " m " + QByteArray::number(right) +
                   ' ' + QByteArray::number(y - 4) + " l S\n";
        y -= 18;
        const int last = std::min(count, (page + 1) * kDemoOrderPdfRowsPerPage);
        for (int row = page * kDemoOrderPdfRowsPerPage; row < last; ++row) {
            const Json &order = orders[std::size_t(row)];
            sum += toCents(DoubleConverter::fromJson(json::member(order, "total_price")));
            QString number = demoOrderText(order, "order_name");
            if (number.isEmpty())
                number = u'#' + demoOrderText(order, "order_number");
            QString payment = demoOrderText(order, "financial_status");
            if (json::member(order, "is_cancelled") == true)
                payment = QStringLiteral("cancelled");
            content += cell(columns[0], y, number);
            content += cell(columns[1], y, demoOrderExportDate(order));
            content += cell(columns[2], y, demoOrderExportCustomer(order).left(30));
            content += cell(columns[3], y, payment.replace(u'_', u' '));
            content += cell(columns[4], y, demoOrderExportTotal(order));
            y -= 16;
        }
        if (page == pageCount - 1) {
            y -= 8;
            content += cell(40, y,
                            count == 1 ? QStringLiteral("1 order")
                                       : QStringLiteral("%1 orders").arg(count),
                            "/F2 9");
            content += cell(columns[4], y, formatMoneyCents(sum, QStringLiteral("MVR")), "/F2 9");
        }
        pages << content;
    }
    return demoPdf(pages, width, height);
}

// The export of the matching orders, newest first: a CSV, or a PDF of the list.
FakeResponse demoOrderExport(const Json &orders, const QString &format, const QUrlQuery &query)
{
    if (format == QStringLiteral("pdf")) {
        const bool landscape =
            query.queryItemValue(QStringLiteral("orientation")) == QStringLiteral("landscape");
        return FakeResponse::raw(200, demoOrderExportPdf(orders, landscape), "application/pdf")
            .withHeader("Content-Disposition", "attachment; filename=\"orders-export.pdf\"");
    }
    QByteArray csv = "order,customer,financial_status,total\n";
    for (const Json &order : orders) {
        csv += demoOrderCsvField(demoOrderText(order, "order_name")) + ',' +
               demoOrderCsvField(demoOrderExportCustomer(order)) + ',' +
               demoOrderCsvField(demoOrderText(order, "financial_status")) + ',' +
               QByteArray::number(DoubleConverter::fromJson(json::member(order, "total_price")),
                                  'f', 2) +
               '\n';
    }
    return FakeResponse::raw(200, csv, "text/csv")
        .withHeader("Content-Disposition", "attachment; filename=\"orders-export.csv\"");
}

Json *demoFindOrder(DemoOrderBook &book, const QString &id)
{
    for (Json &order : book.orders()) {
        if (json::toQString(json::member(order, "id")) == id)
            return &order;
    }
    return nullptr;
}

FakeResponse demoOrderMissing()
{
    return FakeResponse::json(404, {{"message", "Order not found."}});
}

// The order a create sent: no body is no input, as the server reads it; none when the body
// is no object.
std::optional<Json> demoOrderSent(const RecordedRequest &request)
{
    return request.body.isEmpty() ? std::optional(Json::object()) : demoObjectBody(request);
}

using DemoOrderHandler =
    std::function<FakeResponse(DemoOrderBook &, const RecordedRequest &, const RouteParams &)>;

// A write answered once per key: a retry with the same key gets the first answer back.
FakeBackend::Handler demoOrderWrite(std::shared_ptr<DemoOrderBooks> books, DemoOrderHandler handler)
{
    return [books, handler](const RecordedRequest &request, const RouteParams &params) {
        DemoOrderBook *book = &books->of(request);
        const QByteArray key = request.header("Idempotency-Key");
        if (!key.isEmpty()) {
            if (const auto it = book->answered.constFind(key); it != book->answered.cend())
                return *it;
        }
        FakeResponse response = handler(*book, request, params);
        if (!key.isEmpty() && response.status < 300)
            book->answered.insert(key, response);
        return response;
    };
}

FakeBackend::Handler demoOrderRead(std::shared_ptr<DemoOrderBooks> books, DemoOrderHandler handler)
{
    return [books, handler](const RecordedRequest &request, const RouteParams &params) {
        return handler(books->of(request), request, params);
    };
}

double demoRefunded(const Json &order)
{
    double refunded = 0;
    for (const Json &transaction : json::member(order, "transactions")) {
        if (json::member(transaction, "kind") == "refund")
            refunded += DoubleConverter::fromJson(json::member(transaction, "amount"));
    }
    return refunded;
}

// ---- an order as the server writes it ------------------------------------------------------

// A call to another route of this backend on behalf of `caller`: its sign-in and store kept.
RecordedRequest demoOrderCall(const RecordedRequest &caller, const QByteArray &method,
                              const QString &path, const Json &body = Json())
{
    RecordedRequest call = caller;
    call.method = method;
    call.path = path;
    call.rawPath = QUrl::toPercentEncoding(path, "/");
    call.query = QUrlQuery();
    call.rawQuery.clear();
    call.body = body.is_null() ? QByteArray() : json::dump(body);
    call.headers.remove("idempotency-key");
    return call;
}

// The "data" object of another route's answer; null unless it answered 200 with one.
Json demoOrderCallData(FakeBackend &retail, const RecordedRequest &call)
{
    const FakeResponse answer = retail.dispatch(call);
    if (answer.status != 200 || !json::member(answer.body, "data").is_object())
        return Json();
    return json::member(answer.body, "data");
}

struct DemoOrderSoldVariant {
    Json product;
    Json variant;
};

// The catalogue's product and variant of a sold variant id, as the catalogue routes serve it.
std::optional<DemoOrderSoldVariant> demoOrderSoldVariant(const QString &variantId)
{
    const auto within = [&variantId](Json product) -> std::optional<DemoOrderSoldVariant> {
        for (const Json &variant : json::member(product, "variants")) {
            if (json::toQString(json::member(variant, "id")) == variantId)
                return DemoOrderSoldVariant{product, variant};
        }
        return std::nullopt;
    };
    if (variantId.startsWith(QStringLiteral("gv-"))) {
        bool ok = false;
        const int number = variantId.mid(3).toInt(&ok);
        if (!ok || number < 1)
            return std::nullopt;
        return within(demoCatalogueProductAt(demoCatalogueHandMadeCount() + number - 1));
    }
    for (int position = 0; position < demoCatalogueHandMadeCount(); ++position) {
        if (auto found = within(demoCatalogueProductAt(position)))
            return found;
    }
    return std::nullopt;
}

// One line of a create: the catalogue's title, variant, SKU and price for a variant line (a
// price sent overrides the catalogue's), the line's own for a custom one.
Json demoOrderWrittenLine(const Json &sent, std::string id, bool fulfilled)
{
    Json line = sent;
    line.erase("discount");
    line["id"] = std::move(id);
    std::optional<double> listed;
    const QString variantId = json::toQString(json::member(sent, "variant_id"));
    if (!variantId.isEmpty() && json::member(sent, "is_custom") != true) {
        if (const auto sold = demoOrderSoldVariant(variantId)) {
            const Json &product = sold->product;
            const Json &variant = sold->variant;
            line["product_id"] = json::member(product, "id");
            if (!json::member(sent, "title").is_string())
                line["title"] = json::member(product, "title");
            line["variant_title"] = json::member(variant, "title");
            if (!json::member(sent, "sku").is_string())
                line["sku"] = json::member(variant, "sku");
            line["taxable"] = json::member(variant, "taxable") != false;
            line["requires_shipping"] = json::member(variant, "requires_shipping") != false;
            const Json &images = json::member(product, "images");
            const Json primary = images.is_array() && !images.empty() ? images[0] : Json();
            line["variant"] = {{"id", json::member(variant, "id")},
                               {"image", json::member(variant, "image")}};
            line["product"] = {{"id", json::member(product, "id")},
                               {"vendor", json::member(product, "vendor")},
                               {"product_type", json::member(product, "product_type")},
                               {"primary_image", primary}};
            listed = DoubleConverter::fromJson(json::member(variant, "price"));
        }
    }
    if (!json::member(line, "title").is_string())
        line["title"] = "Item";
    // A line of no catalogue variant is taxed only when it says so.
    if (!json::member(line, "taxable").is_boolean())
        line["taxable"] = false;
    const Json &sentPrice = json::member(sent, "price");
    const double price =
        sentPrice.is_null() ? listed.value_or(0.0) : DoubleConverter::fromJson(sentPrice);
    const double quantity = DoubleConverter::fromJson(json::member(sent, "quantity"));
    line["price"] = price;
    line["total_discount"] = centsToDouble(
        std::max<qint64>(0, toCents(DoubleConverter::fromJson(json::member(sent, "discount")))));
    line["subtotal"] = centsToDouble(toCents(price * quantity));
    line["fulfillment_status"] = fulfilled ? Json("fulfilled") : Json();
    return line;
}

// The store's tax on a sale, as the till works it out from the same rates: the taxable lines
// take the discounts' share, every rate in priority order (a compound one over the rates
// before it), rounded once. `rates` is the tax rates route's "data".
qint64 demoOrderTax(const Json &rates, qint64 taxableCents, qint64 subtotalCents,
                    qint64 discountedCents)
{
    std::vector<Json> ordered;
    for (const Json &rate : json::member(rates, "rates"))
        ordered.push_back(rate);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Json &a, const Json &b) {
        return DoubleConverter::fromJson(json::member(a, "priority")) <
               DoubleConverter::fromJson(json::member(b, "priority"));
    });
    const bool included = json::member(rates, "taxes_included") == true;
    const double taxable = centsToDouble(taxableCents);
    double running = taxable;
    double tax = 0;
    for (const Json &rate : ordered) {
        const double base = json::member(rate, "compound") == true ? running : taxable;
        const double r = DoubleConverter::fromJson(json::member(rate, "rate")) / 100;
        const double amount = included ? base - base / (1 + r) : r * base;
        if (!(amount > 0))
            continue;
        running += amount;
        tax += amount;
    }
    if (discountedCents < subtotalCents && subtotalCents > 0)
        tax *= std::clamp(double(discountedCents) / double(subtotalCents), 0.0, 1.0);
    return toCents(tax);
}

// The discount the store's codes and automatic promotions give the lines (the automatic ones
// unless the body skips them), as its preview answers.
qint64 demoOrderPreviewedDiscount(FakeBackend &retail, const RecordedRequest &request,
                                  const Json &body, const Json &lines)
{
    Json items = Json::array();
    for (const Json &line : lines) {
        if (json::member(line, "variant_id").is_string() && json::member(line, "is_custom") != true)
            items.push_back({{"line_id", json::member(line, "id")},
                             {"variant_id", json::member(line, "variant_id")},
                             {"unit_price", json::member(line, "price")},
                             {"quantity", json::member(line, "quantity")}});
    }
    if (items.empty())
        return 0;
    Json preview = {{"items", std::move(items)},
                    {"channel", "pos"},
                    {"shipping_amount", json::member(body, "total_shipping")}};
    const Json &codes = json::member(body, "discount_codes");
    if (codes.is_array() && !codes.empty())
        preview["codes"] = codes;
    if (json::member(body, "skip_automatic_discounts") == true) {
        preview["skip_automatic_discounts"] = true;
        preview["skip_automatic"] = true;
    }
    if (json::member(body, "customer_id").is_string())
        preview["customer_id"] = json::member(body, "customer_id");
    const Json data = demoOrderCallData(
        retail,
        demoOrderCall(request, "POST", QStringLiteral("/api/v1/discounts/preview"), preview));
    return std::max<qint64>(0, toCents(DoubleConverter::fromJson(
                                   json::member(json::member(data, "totals"), "total_discount"))));
}

// The order a create makes of its body, as the server writes it: the lines priced from the
// catalogue, the discounts, the store's tax, shipping and tip in the total, the payments as
// transactions and the customer's name from the customer book.
Json demoOrderWritten(FakeBackend &retail, const RecordedRequest &request, const Json &body,
                      int number)
{
    Json order = body;
    for (const char *sentOnly : {"fulfilled", "send_receipt", "manual_discount",
                                 "skip_automatic_discounts", "loyalty_redemption_ids"})
        order.erase(sentOnly);
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const std::string now = demoOrderNow().toStdString();
    order["id"] = id;
    order["order_number"] = number;
    order["order_name"] = "#" + std::to_string(number);
    order["currency"] = "MVR";

    const bool fulfilled = json::member(body, "fulfilled") == true;
    Json lines = Json::array();
    qint64 subtotal = 0;
    qint64 taxable = 0;
    qint64 lineDiscounts = 0;
    for (const Json &sent : json::member(body, "line_items")) {
        Json line = demoOrderWrittenLine(
            sent, "line-" + std::to_string(number) + "-" + std::to_string(lines.size() + 1),
            fulfilled);
        const qint64 cents = toCents(DoubleConverter::fromJson(json::member(line, "subtotal")));
        subtotal += cents;
        if (json::member(line, "taxable") != false)
            taxable += cents;
        lineDiscounts += toCents(DoubleConverter::fromJson(json::member(line, "total_discount")));
        lines.push_back(std::move(line));
    }

    Json customer;
    const QString customerId = json::toQString(json::member(body, "customer_id"));
    if (!customerId.isEmpty())
        customer = demoOrderCallData(
            retail,
            demoOrderCall(request, "GET", QStringLiteral("/api/v1/customers/") + customerId));
    if (customer.is_object()) {
        const QString name = (json::toQString(json::member(customer, "first_name")) + u' ' +
                              json::toQString(json::member(customer, "last_name")))
                                 .trimmed();
        order["customer"] = {{"id", json::member(customer, "id")},
                             {"name", json::fromQString(name)},
                             {"email", json::member(customer, "email")},
                             {"phone", json::member(customer, "phone")}};
        if (!name.isEmpty())
            order["customer_name"] = json::fromQString(name);
        for (const char *key : {"email", "phone"}) {
            if (!json::member(order, key).is_string() && json::member(customer, key).is_string())
                order[key] = json::member(customer, key);
        }
    }

    const qint64 orderDiscount =
        std::max<qint64>(
            0, toCents(DoubleConverter::fromJson(json::member(body, "manual_discount")))) +
        demoOrderPreviewedDiscount(retail, request, body, lines);
    const qint64 discounts = std::min(subtotal, lineDiscounts + orderDiscount);
    const qint64 discounted = subtotal - discounts;
    const Json rates = demoOrderCallData(
        retail, demoOrderCall(request, "GET", QStringLiteral("/api/v1/tax/rates")));
    const bool exempt = json::member(customer, "tax_exempt") == true;
    const bool included = json::member(rates, "taxes_included") == true;
    const qint64 tax =
        exempt || !rates.is_object() ? 0 : demoOrderTax(rates, taxable, subtotal, discounted);
    const qint64 shipping = std::max<qint64>(
        0, toCents(DoubleConverter::fromJson(json::member(body, "total_shipping"))));
    const qint64 tip =
        std::max<qint64>(0, toCents(DoubleConverter::fromJson(json::member(body, "tip_amount"))));
    order["line_items"] = std::move(lines);
    order["subtotal_price"] = centsToDouble(subtotal);
    order["total_discounts"] = centsToDouble(discounts);
    order["total_shipping"] = centsToDouble(shipping);
    order["total_tax"] = centsToDouble(tax);
    order["taxes_included"] = included;
    order["tip_amount"] = centsToDouble(tip);
    order["total_price"] = centsToDouble(discounted + (included ? 0 : tax) + shipping + tip);
    // The rate it was taxed at and who sold it, as the reports count them.
    if (tax > 0) {
        double percent = 0;
        for (const Json &rate : json::member(rates, "rates"))
            percent += DoubleConverter::fromJson(json::member(rate, "rate"));
        order["tax_rate"] = percent;
    }
    QString staffId = json::member(body, "staff_id").is_null()
                          ? QString()
                          : json::textOf(json::member(body, "staff_id"));
    if (staffId.isEmpty()) {
        if (const std::optional<DemoRetailCallerView> caller = demoRetailCallerView(request))
            staffId = caller->staffId;
    }
    if (!staffId.isEmpty()) {
        const Json member = demoOrderCallData(
            retail, demoOrderCall(request, "GET", QStringLiteral("/api/v1/staff/") + staffId));
        QString name = json::toQString(json::member(member, "name"));
        if (name.isEmpty())
            name = demoRetailStaffName(staffId);
        order["staff_id"] = staffId.toStdString();
        order["staff_name"] = name.isEmpty() ? Json() : Json(name.toStdString());
    }

    Json transactions = Json::array();
    for (const Json &sent : json::member(body, "transactions")) {
        Json transaction = sent;
        transaction["id"] = id + "-t" + std::to_string(transactions.size() + 1);
        transaction["order_id"] = id;
        if (!json::member(sent, "kind").is_string())
            transaction["kind"] = "sale";
        if (!json::member(sent, "status").is_string())
            transaction["status"] = "success";
        transaction["amount"] =
            centsToDouble(toCents(DoubleConverter::fromJson(json::member(sent, "amount"))));
        transaction["currency"] = "MVR";
        transaction["created_at"] = now;
        transactions.push_back(std::move(transaction));
    }
    order["transactions"] = std::move(transactions);

    const QString source = json::toQString(json::member(body, "source_name"));
    if (!json::member(order, "financial_status").is_string())
        order["financial_status"] = "pending";
    order["is_paid"] = json::member(order, "financial_status") == "paid";
    order["is_pos_order"] = source == QStringLiteral("pos");
    order["fulfillment_status"] = fulfilled ? Json("fulfilled") : Json();
    order["is_fulfilled"] = fulfilled;
    order["supports_location_fulfillment"] = true;
    order["processed_at"] = now;
    order["created_at"] = now;
    order["updated_at"] = now;
    return order;
}

// Units of the order's line that its refunds already gave back.
std::int64_t demoRefundedUnits(const DemoOrderBook &book, const QString &orderId,
                               const Json &lineId)
{
    std::int64_t units = 0;
    for (const Json &given : book.refundReturns.value(orderId, Json::array())) {
        for (const Json &line : json::member(given, "line_items")) {
            if (json::member(line, "order_line_item_id") == lineId)
                units += json::member(line, "quantity").get<std::int64_t>();
        }
    }
    return units;
}

std::int64_t demoWholeUnits(const Json &line)
{
    return static_cast<std::int64_t>(
        std::floor(DoubleConverter::fromJson(json::member(line, "quantity")) + 1e-9));
}

struct DemoRefundLines {
    Json lines = Json::array(); // the return's lines
    double price = 0;           // the lines at their prices
    double amount = 0;          // what they give back, their share of the order's tax in it
    std::optional<FakeResponse> refusal;
};

// What a line's units give back: their price, and their share of the tax on top of it unless
// the order's prices already hold the tax.
std::int64_t demoRefundBackCents(const Json &order, std::int64_t priceCents, std::int64_t taxCents)
{
    return json::member(order, "taxes_included") == true ? priceCents : priceCents + taxCents;
}

// The asked lines at their prices with their units' share of the order's tax, or every unit
// left without lines; refused when a line is unknown or asks for more units than it has left.
DemoRefundLines demoRefundLines(const DemoOrderBook &book, const Json &order, const Json &asked,
                                bool restock)
{
    DemoRefundLines out;
    const QString orderId = json::toQString(json::member(order, "id"));
    const Json &items = json::member(order, "line_items");
    const QList<std::int64_t> taxes = demoBookLineTaxes(order);
    std::int64_t priceCents = 0;
    std::int64_t amountCents = 0;
    const auto add = [&](std::size_t at, std::int64_t units) {
        const Json &line = items[at];
        const double price = DoubleConverter::fromJson(json::member(line, "price"));
        const double quantity = DoubleConverter::fromJson(json::member(line, "quantity"));
        const std::int64_t cents = toCents(price * double(units));
        // Counted up to the units already given back, so the line's last unit takes what
        // rounding left of its tax.
        const double lineTax = double(taxes.value(qsizetype(at)));
        const std::int64_t before = demoRefundedUnits(book, orderId, json::member(line, "id"));
        const auto taxOf = [&](std::int64_t given) {
            return quantity > 0 ? std::llround(lineTax * double(given) / quantity) : 0;
        };
        const std::int64_t tax = taxOf(before + units) - taxOf(before);
        const std::int64_t back = demoRefundBackCents(order, cents, tax);
        priceCents += cents;
        amountCents += back;
        out.lines.push_back({{"id", "rfl-" + std::to_string(out.lines.size() + 1)},
                             {"order_line_item_id", json::member(line, "id")},
                             {"product_title", demoOrderText(line, "title").toStdString()},
                             {"variant_title", json::member(line, "variant_title")},
                             {"quantity", units},
                             {"unit_price", price},
                             {"total_price", centsToDouble(cents)},
                             {"tax_amount", centsToDouble(tax)},
                             {"refund_amount", centsToDouble(back)},
                             {"restock", restock},
                             {"restocked", restock}});
        out.price = centsToDouble(priceCents);
        out.amount = centsToDouble(amountCents);
    };
    if (!asked.is_array() || asked.empty()) {
        for (std::size_t at = 0; at < items.size(); ++at) {
            const std::int64_t left =
                demoWholeUnits(items[at]) -
                demoRefundedUnits(book, orderId, json::member(items[at], "id"));
            if (left > 0)
                add(at, left);
        }
        return out;
    }
    for (const Json &wanted : asked) {
        const Json *found = nullptr;
        std::size_t foundAt = 0;
        for (std::size_t at = 0; at < items.size(); ++at) {
            if (json::member(items[at], "id") == json::member(wanted, "line_item_id")) {
                found = &items[at];
                foundAt = at;
            }
        }
        const std::int64_t units = json::member(wanted, "quantity").is_number_integer()
                                       ? json::member(wanted, "quantity").get<std::int64_t>()
                                       : 0;
        if (!found || units <= 0) {
            out.refusal = FakeResponse::json(422, {{"message", "Choose items of this order."}});
            return out;
        }
        const std::int64_t left =
            demoWholeUnits(*found) - demoRefundedUnits(book, orderId, json::member(*found, "id"));
        if (units > left) {
            out.refusal = FakeResponse::json(
                422, {{"message", QStringLiteral("Only %1 of %2 can still be refunded.")
                                      .arg(std::max<std::int64_t>(0, left))
                                      .arg(demoOrderText(*found, "title"))
                                      .toStdString()}});
            return out;
        }
        add(foundAt, units);
    }
    return out;
}

// The lines of the return `returnId`.
Json demoRefundReturnLines(Json lines, const std::string &returnId)
{
    for (Json &line : lines)
        line["return_id"] = returnId;
    return lines;
}

// The returns the book's seeded refunds stand for, so their lines are held as a server's are.
void demoSeedRefundReturns(DemoOrderBook &book)
{
    for (const Json &order : book.orders()) {
        const double refunded = demoRefunded(order);
        if (refunded <= 0)
            continue;
        const bool whole = json::member(order, "financial_status") == "refunded";
        Json asked = Json::array();
        if (!whole) {
            // The line the refund gave back, with its share of the tax.
            const QList<std::int64_t> taxes = demoBookLineTaxes(order);
            const Json &items = json::member(order, "line_items");
            for (std::size_t at = 0; at < items.size(); ++at) {
                const std::int64_t back = demoRefundBackCents(
                    order, toCents(DoubleConverter::fromJson(json::member(items[at], "subtotal"))),
                    taxes.value(qsizetype(at)));
                if (back == toCents(refunded)) {
                    asked.push_back({{"line_item_id", json::member(items[at], "id")},
                                     {"quantity", demoWholeUnits(items[at])}});
                    break;
                }
            }
            if (asked.empty())
                continue;
        }
        const DemoRefundLines lines = demoRefundLines(book, order, asked, false);
        const QString orderId = json::toQString(json::member(order, "id"));
        const std::string number = std::to_string(book.nextRefund++);
        Json &list = book.refundReturns[orderId];
        if (!list.is_array())
            list = Json::array();
        list.push_back({{"id", "ret-rf-" + number},
                        {"return_number", "RET-R" + number},
                        {"order_id", orderId.toStdString()},
                        {"status", "completed"},
                        {"return_type", "refund"},
                        {"currency", json::member(order, "currency")},
                        {"total_refund", refunded},
                        {"refund_method", "original_payment"},
                        {"refunded_at", json::member(order, "updated_at")},
                        {"created_at", json::member(order, "updated_at")},
                        {"line_items", demoRefundReturnLines(lines.lines, "ret-rf-" + number)}});
    }
}

} // namespace

Json demoOrderBookAtStart()
{
    return demoSeedOrders();
}

void reviseDemoServedOrders(FakeBackend &retail, std::function<void(Json &order)> revise)
{
    retail.onFilter(
        "GET", QStringLiteral("/api/v1/orders/:id"),
        [revise](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (answer.status == 200 && answer.body.is_object() && answer.body.contains("data"))
                revise(answer.body["data"]);
            return answer;
        });
    retail.onFilter(
        "GET", QStringLiteral("/api/v1/orders"),
        [revise](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (answer.status == 200 && answer.body.is_object() &&
                json::member(answer.body, "data").is_array()) {
                for (Json &order : answer.body["data"])
                    revise(order);
            }
            return answer;
        });
}

Json demoBookSale(FakeBackend &retail, const RecordedRequest &request, const Json &body)
{
    DemoStoreOrders &store = demoSalesBook(retail)->of(request);
    Json order = demoOrderWritten(retail, request, body, store.nextNumber++);
    store.orders.push_back(order);
    return order;
}

void registerDemoOrderRoutes(FakeBackend &retail)
{
    auto book = std::make_shared<DemoOrderBooks>();
    book->sales = demoSalesBook(retail);

    retail.on(
        "GET", QStringLiteral("/api/v1/orders"),
        demoOrderRead(book, [](DemoOrderBook &b, const RecordedRequest &request,
                               const RouteParams &) {
            const QUrlQuery &query = request.query;
            Json matching = Json::array();
            for (auto it = b.orders().crbegin(); it != b.orders().crend(); ++it) {
                if (demoOrderMatches(*it, query))
                    matching.push_back(*it);
            }
            const QString format = query.queryItemValue(QStringLiteral("format"));
            if (!format.isEmpty())
                return demoOrderExport(matching, format, query);
            const int perPage =
                std::clamp(query.queryItemValue(QStringLiteral("per_page")).toInt(), 0, 250);
            const int page = std::max(1, query.queryItemValue(QStringLiteral("page")).toInt());
            const int size = perPage > 0 ? perPage : 20;
            Json data = Json::array();
            for (int i = (page - 1) * size; i < int(matching.size()) && i < page * size; ++i)
                data.push_back(matching[std::size_t(i)]);
            return FakeResponse::json(
                200,
                {{"data", data},
                 {"meta",
                  {{"current_page", page},
                   {"per_page", size},
                   {"total", matching.size()},
                   {"last_page", std::max<int>(1, (int(matching.size()) + size - 1) / size)}}}});
        }));
    retail.on(
        "GET", QStringLiteral("/api/v1/orders/:id"),
        demoOrderRead(book, [](DemoOrderBook &b, const RecordedRequest &, const RouteParams &p) {
            Json *order = demoFindOrder(b, p.value(QStringLiteral("id")));
            return order ? FakeResponse::json(200, {{"data", *order}}) : demoOrderMissing();
        }));

    retail.on("POST", QStringLiteral("/api/v1/orders"),
              demoOrderWrite(book, [&retail](DemoOrderBook &b, const RecordedRequest &request,
                                             const RouteParams &) {
                  const std::optional<Json> sent = demoOrderSent(request);
                  if (!sent)
                      return FakeResponse::json(400, {{"message", "The body must be an object."}});
                  Json order = demoOrderWritten(retail, request, *sent, b.store->nextNumber);
                  // Its gift cards are debited and its code counted as it is booked; a card
                  // that cannot pay refuses the order, which then takes no number.
                  if (std::optional<FakeResponse> refused =
                          demoBookOrderMarketing(retail, request, order))
                      return *refused;
                  ++b.store->nextNumber;
                  b.orders().push_back(order);
                  return FakeResponse::json(201, {{"data", order}});
              }));

    retail.on("POST", QStringLiteral("/api/v1/orders/:id/cancel"),
              demoOrderWrite(
                  book, [](DemoOrderBook &b, const RecordedRequest &request, const RouteParams &p) {
                      Json *order = demoFindOrder(b, p.value(QStringLiteral("id")));
                      if (!order)
                          return demoOrderMissing();
                      (*order)["is_cancelled"] = true;
                      (*order)["cancel_reason"] = json::member(request.json(), "reason");
                      (*order)["cancelled_at"] = demoOrderNow().toStdString();
                      return FakeResponse::json(200, {{"data", *order}});
                  }));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/mark-paid"),
              demoOrderWrite(
                  book, [](DemoOrderBook &b, const RecordedRequest &request, const RouteParams &p) {
                      Json *order = demoFindOrder(b, p.value(QStringLiteral("id")));
                      if (!order)
                          return demoOrderMissing();
                      (*order)["is_paid"] = true;
                      (*order)["financial_status"] = "paid";
                      (*order)["gateway"] = json::member(request.json(), "gateway");
                      return FakeResponse::json(200, {{"data", *order}});
                  }));

    retail.on(
        "GET", QStringLiteral("/api/v1/orders/:id/events"),
        demoOrderRead(book, [](DemoOrderBook &b, const RecordedRequest &, const RouteParams &p) {
            return FakeResponse::json(
                200, {{"data", b.events.value(p.value(QStringLiteral("id")), Json::array())}});
        }));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/events"),
              demoOrderWrite(book, [](DemoOrderBook &b, const RecordedRequest &request,
                                      const RouteParams &p) {
                  Json event = request.json();
                  event["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
                  event["occurred_at"] = demoOrderNow().toStdString();
                  event["actor_name"] = "Aisha Rasheed";
                  Json &list = b.events[p.value(QStringLiteral("id"))];
                  if (!list.is_array())
                      list = Json::array();
                  list.push_back(event);
                  return FakeResponse::json(201, {{"data", event}});
              }));

    retail.on(
        "GET", QStringLiteral("/api/v1/orders/:id/fulfillments"),
        demoOrderRead(book, [](DemoOrderBook &b, const RecordedRequest &, const RouteParams &p) {
            return FakeResponse::json(
                200,
                {{"data", b.fulfillments.value(p.value(QStringLiteral("id")), Json::array())}});
        }));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/fulfillments"),
              demoOrderWrite(
                  book, [](DemoOrderBook &b, const RecordedRequest &request, const RouteParams &p) {
                      Json fulfillment = request.json();
                      Json &list = b.fulfillments[p.value(QStringLiteral("id"))];
                      if (!list.is_array())
                          list = Json::array();
                      fulfillment["id"] = "ful-" + std::to_string(list.size() + 1);
                      fulfillment["status"] = "success";
                      fulfillment["created_at"] = demoOrderNow().toStdString();
                      list.push_back(fulfillment);
                      if (Json *order = demoFindOrder(b, p.value(QStringLiteral("id"))))
                          (*order)["fulfillment_status"] = "fulfilled";
                      return FakeResponse::json(201, {{"data", fulfillment}});
                  }));
    const auto fulfillmentChange = [](bool cancel) {
        return [cancel](DemoOrderBook &b, const RecordedRequest &request, const RouteParams &p) {
            Json &list = b.fulfillments[p.value(QStringLiteral("id"))];
            for (Json &fulfillment : list) {
                if (json::toQString(json::member(fulfillment, "id")) !=
                    p.value(QStringLiteral("fid")))
                    continue;
                if (cancel) {
                    fulfillment["status"] = "cancelled";
                } else {
                    const Json changes = request.json();
                    for (auto it = changes.begin(); it != changes.end(); ++it)
                        fulfillment[it.key()] = it.value();
                }
                return FakeResponse::json(200, {{"data", fulfillment}});
            }
            return FakeResponse::json(404, {{"message", "Fulfillment not found."}});
        };
    };
    retail.on("PATCH", QStringLiteral("/api/v1/orders/:id/fulfillments/:fid"),
              demoOrderRead(book, fulfillmentChange(false)));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/fulfillments/:fid/cancel"),
              demoOrderRead(book, fulfillmentChange(true)));

    // The preview offers what is left of the order, or the chosen lines at their price, never
    // more than is left.
    retail.on(
        "POST", QStringLiteral("/api/v1/orders/:id/refund/preview"),
        demoOrderRead(
            book, [](DemoOrderBook &b, const RecordedRequest &request, const RouteParams &p) {
                Json *order = demoFindOrder(b, p.value(QStringLiteral("id")));
                if (!order)
                    return demoOrderMissing();
                const double left = DoubleConverter::fromJson(json::member(*order, "total_price")) -
                                    demoRefunded(*order);
                const Json body = request.json(); // kept: member() refers into it
                const Json &asked = json::member(body, "line_items");
                double amount = left;
                if (asked.is_array() && !asked.empty()) {
                    const DemoRefundLines lines = demoRefundLines(b, *order, asked, false);
                    if (lines.refusal)
                        return *lines.refusal;
                    amount = std::min(lines.amount, left);
                }
                return FakeResponse::json(
                    200,
                    {{"data",
                      {{"amount", QString::number(std::max(0.0, amount), 'f', 2).toStdString()}}}});
            }));
    retail.on(
        "POST", QStringLiteral("/api/v1/orders/:id/refund"),
        demoOrderWrite(book, [](DemoOrderBook &b, const RecordedRequest &request,
                                const RouteParams &p) {
            const QString orderId = p.value(QStringLiteral("id"));
            Json *order = demoFindOrder(b, orderId);
            if (!order)
                return demoOrderMissing();
            const Json body = request.json(); // kept: member() refers into it
            const double amount = DoubleConverter::fromJson(json::member(body, "amount"));
            const double total = DoubleConverter::fromJson(json::member(*order, "total_price"));
            if (json::member(*order, "is_cancelled") == true)
                return FakeResponse::json(422, {{"message", "This order has been cancelled."}});
            if (amount <= 0 || amount > total - demoRefunded(*order) + 0.005)
                return FakeResponse::json(422, {{"message", "Refund exceeds the amount paid."}});
            const bool restock = json::member(body, "restock") != false;
            const DemoRefundLines lines =
                demoRefundLines(b, *order, json::member(body, "line_items"), restock);
            if (lines.refusal)
                return *lines.refusal;
            const std::string number = std::to_string(b.nextRefund++);
            const std::string now = demoOrderNow().toStdString();
            const std::string transaction = "tx-refund-" + number;
            (*order)["transactions"].push_back({{"id", transaction},
                                                {"kind", "refund"},
                                                {"status", "success"},
                                                {"gateway", json::member(*order, "gateway")},
                                                {"amount", amount},
                                                {"reason", json::member(body, "reason")},
                                                {"created_at", now}});
            const bool full = total - demoRefunded(*order) < 0.005;
            (*order)["financial_status"] = full ? "refunded" : "partially_refunded";
            (*order)["updated_at"] = now;
            if (!lines.lines.empty()) {
                Json &list = b.refundReturns[orderId];
                if (!list.is_array())
                    list = Json::array();
                list.push_back(
                    {{"id", "ret-rf-" + number},
                     {"return_number", "RET-R" + number},
                     {"order_id", orderId.toStdString()},
                     {"status", "completed"},
                     {"return_type", "refund"},
                     {"reason", json::member(body, "reason")},
                     {"currency", json::member(*order, "currency")},
                     {"subtotal", lines.price},
                     {"total_refund", amount},
                     {"refund_method", "original_payment"},
                     {"refund_transaction_id", transaction},
                     {"refunded_at", now},
                     {"completed_at", now},
                     {"created_at", now},
                     {"line_items", demoRefundReturnLines(lines.lines, "ret-rf-" + number)}});
            }
            return FakeResponse::json(200, {{"data", {{"order", *order}}}});
        }));
    // The returns the refunds made stand among the order's return requests.
    retail.onFilter(
        "GET", QStringLiteral("/api/v1/returns"),
        [book](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            const Json made = book->of(request).refundReturns.value(
                request.queryValue(QStringLiteral("order_id")), Json::array());
            FakeResponse answer = next();
            if (answer.status != 200 || !json::member(answer.body, "data").is_array())
                answer =
                    FakeResponse::json(200, {{"data", Json::array()},
                                             {"meta", {{"current_page", 1}, {"last_page", 1}}}});
            for (const Json &entry : made)
                answer.body["data"].push_back(entry);
            if (answer.body.contains("meta"))
                answer.body["meta"]["total"] = answer.body["data"].size();
            return answer;
        });
}

} // namespace kelvra::test
