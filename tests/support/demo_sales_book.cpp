// The demo stores' books of orders and how the reports read them. The till history is four
// weeks of five to seven sales a day before the order book's fortnight, each of one to three
// catalogue lines (cola most of all, then coconut water, tuna flakes and basmati rice), 7 %
// GST on top, paid in cash or by card, every other one for a customer of the book; every
// ninth gave back its first line the next day.

#include "support/demo_sales_book.h"

#include "foundation/utils/format/formatting.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <QtCore/QObject>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

class DemoSalesBookHolder : public QObject {
public:
    explicit DemoSalesBookHolder(QObject *parent)
        : QObject(parent)
    {}
    std::shared_ptr<DemoSalesBook> book = std::make_shared<DemoSalesBook>();
};

constexpr int kDemoHistoryFirstDay = 43; // days before today
constexpr int kDemoHistoryLastDay = 16;

const char *const kDemoHistoryCustomers[] = {
    "Mariyam Shareef", "Ahmed Rasheed", "Aishath Nazeer", "Hassan Waheed",
    "Fathimath Ali",   "Ibrahim Moosa", "Aminath Saeed",  "Mohamed Naseem",
};

struct DemoHistoryStaff {
    const char *id;
    const char *name;
};

const DemoHistoryStaff kDemoHistoryStaff[] = {{"501", "Mariyam Shareef"}, {"502", "Ali Hameed"}};

// Product, variant: the till's best sellers, the most sold first in the turn.
const char *const kDemoHistoryTurn[][2] = {{"p-7", "v-7"}, {"p-1", "v-1"}, {"p-7", "v-8"},
                                           {"p-2", "v-2"}, {"p-7", "v-7"}, {"p-3", "v-3"}};

int demoHistorySalesOn(int daysBack)
{
    return 5 + daysBack % 3;
}

Json demoHistoryLine(const std::string &orderId, int index, const char *productId,
                     const char *variantId, int quantity)
{
    const Json product = demoCatalogueProduct(QString::fromLatin1(productId));
    Json variant;
    for (const Json &candidate : json::member(product, "variants"))
        if (json::member(candidate, "id") == variantId)
            variant = candidate;
    const double price = DoubleConverter::fromJson(json::member(variant, "price"));
    return {{"id", orderId + "-l" + std::to_string(index)},
            {"product_id", productId},
            {"variant_id", variantId},
            {"title", json::member(product, "title")},
            {"variant_title", json::member(variant, "title")},
            {"sku", json::member(variant, "sku")},
            {"price", price},
            {"quantity", quantity},
            {"subtotal", centsToDouble(toCents(price * quantity))},
            {"total_discount", 0.0},
            {"taxable", true},
            {"fulfillment_status", "fulfilled"}};
}

QString demoBookText(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

std::int64_t demoBookCents(const Json &value)
{
    return value.is_null() ? 0 : toCents(DoubleConverter::fromJson(value));
}

QDateTime demoBookMoment(const Json &value)
{
    return QDateTime::fromString(demoBookText(value), Qt::ISODateWithMs);
}

} // namespace

std::int64_t demoStoreGstCents(std::int64_t cents)
{
    return (cents * kDemoStoreGstPercent + 50) / 100;
}

Json demoTillHistoryAtStart()
{
    int count = 0;
    for (int back = kDemoHistoryFirstDay; back >= kDemoHistoryLastDay; --back)
        count += demoHistorySalesOn(back);
    int number = 955 - count;
    Json orders = Json::array();
    const QDate today = demoToday();
    for (int back = kDemoHistoryFirstDay; back >= kDemoHistoryLastDay; --back) {
        const QDate day = today.addDays(-back);
        for (int sale = 0; sale < demoHistorySalesOn(back); ++sale, ++number) {
            const std::string id = "ord-" + std::to_string(number);
            // Wall-clock times of the store's day, so a day keeps its sales in every zone.
            const QDateTime at(day, QTime(9, 20).addSecs(sale * 100 * 60 + (number % 7) * 180),
                               Qt::LocalTime);
            const std::string when = at.toUTC().toString(Qt::ISODateWithMs).toStdString();
            Json lines = Json::array();
            qint64 subtotal = 0;
            for (int line = 0; line <= number % 3; ++line) {
                const auto &pick = kDemoHistoryTurn[(number + line * 2) % 6];
                const int quantity = std::string(pick[0]) == "p-3" ? 1 : 1 + (number + line) % 3;
                Json written = demoHistoryLine(id, line + 1, pick[0], pick[1], quantity);
                subtotal += demoBookCents(json::member(written, "subtotal"));
                lines.push_back(std::move(written));
            }
            const qint64 tax = demoStoreGstCents(subtotal);
            const qint64 total = subtotal + tax;
            const DemoHistoryStaff &staff = kDemoHistoryStaff[sale % 2];
            const std::string gateway = number % 3 == 0 ? "card" : "cash";
            Json order = {{"id", id},
                          {"order_number", number},
                          {"order_name", "#" + std::to_string(number)},
                          {"financial_status", "paid"},
                          {"is_paid", true},
                          {"currency", "MVR"},
                          {"source_name", "pos"},
                          {"is_pos_order", true},
                          {"gateway", gateway},
                          {"fulfillment_status", "fulfilled"},
                          {"is_fulfilled", true},
                          {"supports_location_fulfillment", true},
                          {"staff_id", staff.id},
                          {"staff_name", staff.name},
                          {"line_items", lines},
                          {"subtotal_price", centsToDouble(subtotal)},
                          {"total_discounts", 0.0},
                          {"total_shipping", 0.0},
                          {"total_tax", centsToDouble(tax)},
                          {"tax_rate", double(kDemoStoreGstPercent)},
                          {"taxes_included", false},
                          {"tip_amount", 0.0},
                          {"total_price", centsToDouble(total)},
                          {"processed_at", when},
                          {"created_at", when},
                          {"updated_at", when}};
            if (number % 2 == 0) {
                const int customer = (number / 2) % 8;
                order["customer_id"] = demo::customerId(1001 + customer).toStdString();
                order["customer_name"] = kDemoHistoryCustomers[customer];
            }
            Json transactions = Json::array({{{"id", id + "-t1"},
                                              {"kind", "sale"},
                                              {"status", "success"},
                                              {"gateway", gateway},
                                              {"amount", centsToDouble(total)},
                                              {"created_at", when}}});
            if (number % 9 == 0) {
                // The first line brought back the next day, its tax given back with it.
                const qint64 line = demoBookCents(json::member(lines[0], "subtotal"));
                const qint64 back = line + demoStoreGstCents(line);
                const std::string next =
                    at.addDays(1).toUTC().toString(Qt::ISODateWithMs).toStdString();
                transactions.push_back({{"id", id + "-t2"},
                                        {"kind", "refund"},
                                        {"status", "success"},
                                        {"gateway", gateway},
                                        {"amount", centsToDouble(back)},
                                        {"reason", number % 2 ? "Damaged" : "Changed mind"},
                                        {"created_at", next}});
                // A sale of that one line came back whole.
                order["financial_status"] = lines.size() == 1 ? "refunded" : "partially_refunded";
                order["updated_at"] = next;
            }
            order["transactions"] = std::move(transactions);
            orders.push_back(std::move(order));
        }
    }
    return orders;
}

DemoSalesBook::DemoSalesBook()
{
    const Json start = demoOrderBookAtStart();
    for (const char *store : {demo::kMartId, demo::kOutletId, ""})
        m_stores[QString::fromLatin1(store)].orders = start;
}

DemoStoreOrders &DemoSalesBook::of(const RecordedRequest &request)
{
    return ofStore(demoRetailStoreIdOf(request));
}

DemoStoreOrders &DemoSalesBook::ofStore(const QString &storeId)
{
    return m_stores[storeId];
}

std::shared_ptr<DemoSalesBook> demoSalesBook(FakeBackend &retail)
{
    for (QObject *child : retail.children())
        if (auto *holder = dynamic_cast<DemoSalesBookHolder *>(child))
            return holder->book;
    return (new DemoSalesBookHolder(&retail))->book;
}

std::int64_t DemoBookSale::taxableCents() const
{
    std::int64_t taxable = 0;
    for (const DemoBookLine &line : lines)
        if (line.taxable)
            taxable += line.netCents();
    return taxable;
}

std::int64_t DemoBookSale::units() const
{
    double units = 0;
    for (const DemoBookLine &line : lines)
        units += line.quantity;
    return std::int64_t(std::llround(units));
}

QList<DemoBookSale> demoBookSales(const Json &orders)
{
    QList<DemoBookSale> sales;
    for (const Json &order : orders) {
        DemoBookSale sale;
        sale.id = demoBookText(json::member(order, "id"));
        sale.number = demoBookText(json::member(order, "order_number"));
        sale.at = demoBookMoment(json::member(order, "created_at"));
        const QString source = demoBookText(json::member(order, "source_name"));
        sale.source = json::member(order, "is_pos_order") == true || source == u"pos"_s
                          ? u"pos"_s
                          : u"online"_s;
        sale.financial = demoBookText(json::member(order, "financial_status"));
        sale.fulfillment = demoBookText(json::member(order, "fulfillment_status"));
        if (sale.fulfillment.isEmpty())
            sale.fulfillment = u"unfulfilled"_s;
        sale.cancelled =
            json::member(order, "is_cancelled") == true || sale.financial == u"voided"_s;
        const Json &customer = json::member(order, "customer");
        sale.customerId = demoBookText(json::member(order, "customer_id"));
        if (sale.customerId.isEmpty())
            sale.customerId = demoBookText(json::member(customer, "id"));
        sale.customerName = demoBookText(json::member(order, "customer_name"));
        if (sale.customerName.isEmpty())
            sale.customerName = demoBookText(json::member(customer, "name"));
        sale.email = demoBookText(json::member(order, "email"));
        sale.staffId = demoBookText(json::member(order, "staff_id"));
        sale.staffName = demoBookText(json::member(order, "staff_name"));
        if (sale.staffName.isEmpty())
            sale.staffName = u"Unassigned"_s;
        sale.sessionId = demoBookText(json::member(order, "pos_session_id"));
        sale.country =
            demoBookText(json::member(json::member(order, "shipping_address"), "country"));
        if (sale.country.isEmpty())
            sale.country = u"Maldives"_s;
        sale.subtotalCents = demoBookCents(json::member(order, "subtotal_price"));
        sale.discountCents = demoBookCents(json::member(order, "total_discounts"));
        sale.taxCents = demoBookCents(json::member(order, "total_tax"));
        sale.shippingCents = demoBookCents(json::member(order, "total_shipping"));
        sale.tipCents = demoBookCents(json::member(order, "tip_amount"));
        sale.totalCents = demoBookCents(json::member(order, "total_price"));
        const Json &rate = json::member(order, "tax_rate");
        sale.taxRate = sale.taxCents > 0 && !rate.is_null() ? DoubleConverter::fromJson(rate) : 0;

        // The lines, each with its share of the order's discount and tax.
        std::int64_t lineDiscounts = 0;
        for (const Json &item : json::member(order, "line_items")) {
            DemoBookLine line;
            line.productId = demoBookText(json::member(item, "product_id"));
            line.variantId = demoBookText(json::member(item, "variant_id"));
            line.title = demoBookText(json::member(item, "title"));
            line.variantTitle = demoBookText(json::member(item, "variant_title"));
            line.sku = demoBookText(json::member(item, "sku"));
            line.quantity = DoubleConverter::fromJson(json::member(item, "quantity"));
            line.grossCents = demoBookCents(json::member(item, "subtotal"));
            line.discountCents = demoBookCents(json::member(item, "total_discount"));
            line.taxable = sale.taxCents > 0 && json::member(item, "taxable") != false;
            lineDiscounts += line.discountCents;
            sale.lines.append(line);
        }
        std::int64_t linesNet = 0;
        for (const DemoBookLine &line : sale.lines)
            linesNet += line.netCents();
        // What the order took off beyond its lines' own, shared by their value.
        std::int64_t orderDiscount = std::max<std::int64_t>(0, sale.discountCents - lineDiscounts);
        for (qsizetype i = 0; i < sale.lines.size() && orderDiscount > 0 && linesNet > 0; ++i) {
            DemoBookLine &line = sale.lines[i];
            const std::int64_t share = i == sale.lines.size() - 1
                                           ? orderDiscount
                                           : orderDiscount * line.netCents() / linesNet;
            line.discountCents += share;
            orderDiscount -= share;
            linesNet -= line.netCents() + share;
        }
        std::int64_t taxable = sale.taxableCents();
        std::int64_t taxLeft = sale.taxCents;
        for (DemoBookLine &line : sale.lines) {
            if (!line.taxable || taxable <= 0)
                continue;
            line.taxCents = taxLeft * line.netCents() / taxable;
            taxLeft -= line.taxCents;
            taxable -= line.netCents();
        }

        // What was paid, leg by leg, never more than the order's total.
        std::int64_t owed = sale.totalCents;
        for (const Json &transaction : json::member(order, "transactions")) {
            const QString kind = demoBookText(json::member(transaction, "kind"));
            const QString status = demoBookText(json::member(transaction, "status"));
            if (!status.isEmpty() && status != u"success"_s)
                continue;
            const QString gateway = demoBookText(json::member(transaction, "gateway"));
            const std::int64_t cents = demoBookCents(json::member(transaction, "amount"));
            if (kind == u"refund"_s) {
                QDateTime at = demoBookMoment(json::member(transaction, "created_at"));
                if (!at.isValid())
                    at = sale.at;
                QString reason = demoBookText(json::member(transaction, "reason"));
                sale.refunds.append(
                    DemoBookRefund{sale.id, at, gateway.isEmpty() ? u"cash"_s : gateway,
                                   reason.isEmpty() ? u"Returned"_s : reason, cents});
                continue;
            }
            const std::int64_t taken = std::min(owed, cents);
            if (taken <= 0)
                continue;
            owed -= taken;
            sale.payments.append(DemoBookPayment{gateway.isEmpty() ? u"cash"_s : gateway, taken});
        }
        if (owed > 0 && !sale.cancelled)
            sale.payments.append(DemoBookPayment{u"unpaid"_s, owed});
        sale.gateway = demoBookText(json::member(order, "gateway"));
        if (sale.gateway.isEmpty() && !sale.payments.isEmpty())
            sale.gateway = sale.payments.front().gateway;
        sales.append(std::move(sale));
    }
    return sales;
}

QList<std::int64_t> demoBookLineTaxes(const Json &order)
{
    QList<std::int64_t> taxes;
    for (const DemoBookSale &sale : demoBookSales(Json::array({order})))
        for (const DemoBookLine &line : sale.lines)
            taxes.append(line.taxCents);
    return taxes;
}

QList<DemoBookSale> demoBookSalesOn(const QList<DemoBookSale> &sales, const QDate &from,
                                    const QDate &to, const QString &source)
{
    const bool oneSource = source == u"pos"_s || source == u"online"_s;
    QList<DemoBookSale> kept;
    for (const DemoBookSale &sale : sales) {
        const QDate day = sale.day();
        if (!sale.cancelled && day >= from && day <= to && (!oneSource || sale.source == source))
            kept.append(sale);
    }
    return kept;
}

QList<DemoBookRefund> demoBookRefundsOn(const QList<DemoBookSale> &sales, const QDate &from,
                                        const QDate &to, const QString &source)
{
    const bool oneSource = source == u"pos"_s || source == u"online"_s;
    QList<DemoBookRefund> kept;
    for (const DemoBookSale &sale : sales) {
        if (sale.cancelled || (oneSource && sale.source != source))
            continue;
        for (const DemoBookRefund &refund : sale.refunds) {
            const QDate day = refund.at.toLocalTime().date();
            if (day >= from && day <= to)
                kept.append(refund);
        }
    }
    return kept;
}

QString demoBookSource(const RecordedRequest &request)
{
    const QString source = request.queryValue(u"source"_s);
    return source == u"pos"_s || source == u"online"_s ? source : u"all"_s;
}

} // namespace kelvra::test
