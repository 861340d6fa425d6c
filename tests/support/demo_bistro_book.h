#pragma once
// The bistro's one book of sales as its backend keeps it: the history a demo run starts with
// (every order completed before the book was made, each day laid out from the day itself with
// the bistro's menu, staff and pricing), the finished orders of the floor as the order routes keep
// them (with their checks, payments and tips), sales uploaded from offline tills, and every
// refund. The dashboard, the operational report and its CSVs, the analytics and the drawer's
// closed days read it, so they agree for any period. A restaurant made since (by onboarding)
// has an empty book.

#include "foundation/utils/json.h"
#include "support/fake_response.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvra::test {

class FakeBackend;
struct DemoBistroFloor;
struct RecordedRequest;

struct DemoBistroSaleLine {
    std::string name;
    std::string category;
    int quantity = 0;
    // The line's price less its share of the order's discount, so the lines make net sales.
    std::int64_t cents = 0;
};

struct DemoBistroTender {
    std::string method;     // "cash", "card", "gift_card", ...
    std::int64_t cents = 0; // with the tip given with it
};

// A finished order, counted on the day it was completed.
struct DemoBistroSale {
    std::string id;
    std::string number;
    QDateTime completedAt;
    std::string type;
    std::string serverId;
    std::string serverName;
    int covers = 0;
    std::vector<DemoBistroSaleLine> lines;
    std::int64_t subtotal = 0;
    std::int64_t discount = 0;
    std::int64_t serviceCharge = 0;
    std::int64_t tax = 0;
    std::int64_t tips = 0;
    std::int64_t deliveryFee = 0;
    // They add up to total().
    std::vector<DemoBistroTender> tenders;

    std::int64_t netSales() const { return subtotal - discount; }
    std::int64_t total() const { return netSales() + serviceCharge + tax + deliveryFee + tips; }
};

// Money given back, counted on the day it was given.
struct DemoBistroRefund {
    std::string orderNumber;
    // Of the refunded order, when the book knows it; empty otherwise.
    std::string type;
    std::string serverId;
    std::string method;
    std::int64_t cents = 0;
    QDateTime at;
};

// The refunds the payment routes record against the payments they serve.
struct DemoBistroPaymentRefunds {
    // Refunds recorded per payment id, in the order they were recorded, as served.
    std::map<std::string, Json> byPayment;
    // Returned quantities per order item id.
    std::map<std::string, int> returned;
    // The first answer of each refund request id.
    std::map<std::string, FakeResponse> byRequest;
    // The same refunds as the book counts them.
    std::vector<DemoBistroRefund> recorded;
    int nextRefund = 1;
};

class DemoBistroBook {
public:
    // The history holds the orders completed before `start`.
    explicit DemoBistroBook(QDateTime start);

    // The floor whose finished orders are the bistro's sales; the floor routes give it.
    void setFloor(std::shared_ptr<DemoBistroFloor> floor) { m_floor = std::move(floor); }
    // The bistro's floor; null for another restaurant or before the floor routes give it.
    DemoBistroFloor *floorOf(const QString &restaurantId) const;

    // The sales completed on the local days `from` to `to`, both included, oldest first.
    std::vector<DemoBistroSale> sales(const QString &restaurantId, const QDate &from,
                                      const QDate &to) const;
    std::vector<DemoBistroRefund> refunds(const QString &restaurantId, const QDate &from,
                                          const QDate &to) const;

    // Those of the sales that did not come from the floor (the history and the offline tills'
    // uploads), as the order history serves them beside the floor's own.
    std::vector<DemoBistroSale> archived(const QString &restaurantId, const QDate &from,
                                         const QDate &to) const;

    // A sale that reached the bistro another way (an offline till's upload).
    void addSale(DemoBistroSale sale) { m_added.push_back(std::move(sale)); }

    DemoBistroPaymentRefunds paymentRefunds;

private:
    struct HistoryDay {
        std::vector<DemoBistroSale> sales;
        std::vector<DemoBistroRefund> refunds;
    };
    const HistoryDay &historyOf(const QDate &day) const;
    QDateTime m_start;
    std::shared_ptr<DemoBistroFloor> m_floor;
    std::vector<DemoBistroSale> m_added;
    mutable std::map<QDate, HistoryDay> m_history; // laid out at a day's first read
};

// The book of this backend: made at the first ask, at the demo clock's now, and kept for the
// backend's life, so every route registered on it shares one.
std::shared_ptr<DemoBistroBook> demoBistroBook(FakeBackend &restaurant);
// The restaurant a request speaks for: its "X-Restaurant-Id", else the bistro.
QString demoBistroRestaurantOf(const RecordedRequest &request);
// A finished order in the order routes' form as the book counts it: the payments of its split
// checks (the orders of `orders` naming it their parent) are its own, and what no payment
// covers was settled some other way.
DemoBistroSale demoBistroSaleOf(const Json &order, const Json &orders = Json::array());
// The book's name for a payment method: "credit_card" and "debit_card" are "card".
std::string demoBistroTenderMethod(const Json &method);
// The bistro's active staff who take orders (its servers and manager): id and full name.
std::vector<std::pair<std::string, std::string>> demoBistroServers();

} // namespace kelvra::test
