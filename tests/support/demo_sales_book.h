#pragma once
// The orders of each demo retail store as one record: the order routes serve and write the
// orders in it (a sale the till posts, an order entered by hand, a refund), the offline sales
// upload books its sales into it, and the reports, the dashboard, the till's reports, the best
// sellers and the customers' figures count from it, so each figure of a period is counted from
// the same orders. Kelvra Demo Mart, Kelvra Demo Outlet and a request naming no store each
// start with the demo's history, laid out around the demo clock when the book is made: the
// order book's orders of the last fortnight and, before them, four weeks of till sales of the
// catalogue's products. A store made since starts with none.

#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <map>
#include <memory>

namespace kelvra::test {

class FakeBackend;
struct RecordedRequest;

struct DemoStoreOrders {
    Json orders = Json::array(); // oldest first, in the order routes' JSON form
    int nextNumber = 1003;
};

class DemoSalesBook {
public:
    DemoSalesBook();
    // The book of the store the request is for.
    DemoStoreOrders &of(const RecordedRequest &request);
    DemoStoreOrders &ofStore(const QString &storeId);

private:
    std::map<QString, DemoStoreOrders> m_stores; // by store id; "" names none
};

// The book of this backend: made at the first ask and kept for the backend's life, so every
// route registered on it shares one.
std::shared_ptr<DemoSalesBook> demoSalesBook(FakeBackend &retail);

// The GST the demo stores' tax settings hold, in percent: every order the book starts with
// carries it on top of its taxable lines, as the till charges it.
inline constexpr int kDemoStoreGstPercent = 7;
// That GST on lines worth `cents`, to the nearest cent, a half cent up.
std::int64_t demoStoreGstCents(std::int64_t cents);

// The till's sales before the order book's own orders: paid, fulfilled, at the catalogue's
// prices with the store's GST, by its two till staff. Oldest first, the newest numbered 954.
Json demoTillHistoryAtStart();

// Books a sale the till sends (an order create's body) in the request's store as the order
// routes write a created order, under the store's next number; answers the order. Registered
// by registerDemoOrderRoutes; null before.
Json demoBookSale(FakeBackend &retail, const RecordedRequest &request, const Json &body);

// ---- the book as the reports count it ------------------------------------------------------

struct DemoBookLine {
    QString productId;
    QString variantId;
    QString title;
    QString variantTitle;
    QString sku;
    double quantity = 0;
    std::int64_t grossCents = 0;    // price times quantity
    std::int64_t discountCents = 0; // the line's own and its share of the order's
    std::int64_t taxCents = 0;      // its share of the order's tax
    bool taxable = false;

    std::int64_t netCents() const { return grossCents - discountCents; }
};

struct DemoBookPayment {
    QString gateway;
    std::int64_t cents = 0;
};

struct DemoBookRefund {
    QString orderId;
    QDateTime at;
    QString gateway;
    QString reason;
    std::int64_t cents = 0;
};

struct DemoBookSale {
    QString id;
    QString number;
    QDateTime at;
    QString source; // "pos" or "online"
    QString financial;
    QString fulfillment; // "unfulfilled" when the order has none
    QString gateway;
    QString customerId;
    QString customerName;
    QString email;
    QString staffId;
    QString staffName; // "Unassigned" without one
    QString sessionId;
    QString country;
    double taxRate = 0; // in percent, 0 without tax
    std::int64_t subtotalCents = 0;
    std::int64_t discountCents = 0;
    std::int64_t taxCents = 0;
    std::int64_t shippingCents = 0;
    std::int64_t tipCents = 0;
    std::int64_t totalCents = 0;
    bool cancelled = false;
    QList<DemoBookLine> lines;
    QList<DemoBookPayment> payments; // capped at the total, what is left unpaid as "unpaid"
    QList<DemoBookRefund> refunds;

    QDate day() const { return at.toLocalTime().date(); }
    std::int64_t taxableCents() const;
    std::int64_t units() const;
};

// Every order of the book, oldest first; cancelled ones are marked.
QList<DemoBookSale> demoBookSales(const Json &orders);
// Each line's share of the order's tax, in the order of its lines, as the reports share it.
QList<std::int64_t> demoBookLineTaxes(const Json &order);
// The orders counted as sales on the local days from `from` to `to`: not cancelled, of
// `source` ("pos", "online", else both).
QList<DemoBookSale> demoBookSalesOn(const QList<DemoBookSale> &sales, const QDate &from,
                                    const QDate &to, const QString &source = QString());
// The refunds made on those days, of orders of that source.
QList<DemoBookRefund> demoBookRefundsOn(const QList<DemoBookSale> &sales, const QDate &from,
                                        const QDate &to, const QString &source = QString());
// The request's "source" as the reports read it: "pos", "online" or "all".
QString demoBookSource(const RecordedRequest &request);

} // namespace kelvra::test
