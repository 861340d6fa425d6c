// The retail backend's finance reports for the demo stores, counted from the period's orders:
// the tax collected at each of the store's rates and on the untaxed goods, by country; the
// refunds by reason, status and refund method; the customers with the biggest spenders; and
// each staff member's sales per hour worked.

#include "support/demo_finance_reports.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

double demoFinanceAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

// Rows of `labelKey` in first-seen order, each with its count and total.
struct DemoFinanceGroups {
    QStringList order;
    QHash<QString, std::pair<int, std::int64_t>> rows;

    void add(const QString &label, std::int64_t cents)
    {
        if (!rows.contains(label))
            order << label;
        auto &row = rows[label];
        ++row.first;
        row.second += cents;
    }
    Json json(const char *labelKey) const
    {
        Json out = Json::array();
        for (const QString &label : order) {
            const auto &row = rows.value(label);
            out.push_back({{labelKey, label.toStdString()},
                           {"count", row.first},
                           {"total", demoFinanceAmount(row.second)}});
        }
        return out;
    }
};

} // namespace

Json demoTaxSummaryReport(const QList<DemoBookSale> &sales, const Json &rates)
{
    // By rate, the store's own first (with nothing when the period collected none at it).
    std::map<double, std::pair<std::int64_t, std::int64_t>> byRate; // rate -> taxable, tax
    QList<double> rateOrder;
    const auto rateRow = [&](double rate) -> std::pair<std::int64_t, std::int64_t> & {
        if (!byRate.count(rate))
            rateOrder << rate;
        return byRate[rate];
    };
    double storeRate = 0;
    for (const Json &rate : json::member(rates, "rates"))
        storeRate += DoubleConverter::fromJson(json::member(rate, "rate"));
    if (storeRate > 0)
        rateRow(storeRate);
    QStringList countryOrder{u"Maldives"_s};
    QHash<QString, std::pair<std::int64_t, std::int64_t>> byCountry{{u"Maldives"_s, {0, 0}}};
    std::int64_t tax = 0;
    std::int64_t taxable = 0;
    std::int64_t exempt = 0;
    for (const DemoBookSale &sale : sales) {
        const std::int64_t base = sale.taxCents > 0 ? sale.taxableCents() : 0;
        tax += sale.taxCents;
        taxable += base;
        exempt += sale.totalCents - sale.taxCents - base;
        if (sale.taxCents > 0) {
            auto &row = rateRow(sale.taxRate);
            row.first += base;
            row.second += sale.taxCents;
        }
        if (!byCountry.contains(sale.country))
            countryOrder << sale.country;
        auto &country = byCountry[sale.country];
        country.first += base;
        country.second += sale.taxCents;
    }
    Json rateRows = Json::array();
    for (double rate : rateOrder)
        rateRows.push_back({{"rate", rate},
                            {"taxable", demoFinanceAmount(byRate[rate].first)},
                            {"tax", demoFinanceAmount(byRate[rate].second)}});
    if (exempt != 0)
        rateRows.push_back({{"rate", 0.0}, {"taxable", demoFinanceAmount(exempt)}, {"tax", 0.0}});
    Json countryRows = Json::array();
    for (const QString &name : countryOrder)
        countryRows.push_back({{"country", name.toStdString()},
                               {"taxable", demoFinanceAmount(byCountry.value(name).first)},
                               {"tax", demoFinanceAmount(byCountry.value(name).second)}});
    return Json{{"data",
                 {{"totals",
                   {{"tax", demoFinanceAmount(tax)},
                    {"taxable", demoFinanceAmount(taxable)},
                    {"exempt", demoFinanceAmount(exempt)}}},
                  {"by_rate", std::move(rateRows)},
                  {"by_country", std::move(countryRows)}}}};
}

Json demoRefundsReport(const QList<DemoBookRefund> &refunds)
{
    std::int64_t refunded = 0;
    DemoFinanceGroups reasons;
    DemoFinanceGroups statuses;
    DemoFinanceGroups methods;
    for (const DemoBookRefund &refund : refunds) {
        refunded += refund.cents;
        reasons.add(refund.reason, refund.cents);
        statuses.add(u"completed"_s, refund.cents);
        methods.add(refund.gateway == u"cash"_s ? u"cash"_s : u"original_payment"_s, refund.cents);
    }
    const int returns = int(refunds.size());
    return Json{{"data",
                 {{"totals",
                   {{"returns", returns},
                    {"amount_refunded", demoFinanceAmount(refunded)},
                    {"avg_refund", returns > 0 ? demoFinanceAmount(refunded / returns) : 0.0}}},
                  {"by_reason", reasons.json("reason")},
                  {"by_status", statuses.json("status")},
                  {"by_refund_method", methods.json("method")}}}};
}

Json demoCustomerAnalyticsReport(const QList<DemoBookSale> &sales, const QList<DemoBookSale> &book,
                                 int top)
{
    struct Customer {
        QString name;
        int orders = 0;
        std::int64_t spent = 0;
        QDateTime last;
        int ordersEver = 0;
        std::int64_t spentEver = 0;
        QDateTime first;
    };
    std::map<QString, Customer> customers;
    QDate from;
    for (const DemoBookSale &sale : sales) {
        if (sale.customerId.isEmpty())
            continue;
        Customer &customer = customers[sale.customerId];
        customer.name = sale.customerName;
        ++customer.orders;
        customer.spent += sale.totalCents;
        customer.last = std::max(customer.last, sale.at);
        if (!from.isValid() || sale.day() < from)
            from = sale.day();
    }
    for (const DemoBookSale &sale : book) {
        const auto it = customers.find(sale.customerId);
        if (sale.cancelled || it == customers.end())
            continue;
        ++it->second.ordersEver;
        it->second.spentEver += sale.totalCents;
        if (!it->second.first.isValid() || sale.at < it->second.first)
            it->second.first = sale.at;
    }
    std::vector<const Customer *> ranked;
    int fresh = 0;
    std::int64_t lifetime = 0;
    for (const auto &[id, customer] : customers) {
        ranked.push_back(&customer);
        lifetime += customer.spentEver;
        if (customer.first.toLocalTime().date() >= from)
            ++fresh;
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Customer *a, const Customer *b) { return a->spent > b->spent; });
    Json list = Json::array();
    for (const Customer *customer : ranked) {
        if (int(list.size()) >= top)
            break;
        const bool isNew = customer->first.toLocalTime().date() >= from;
        const char *segment = customer->ordersEver >= 6   ? "Champions"
                              : customer->ordersEver >= 3 ? "Loyal"
                              : isNew                     ? "New"
                                                          : "Potential";
        list.push_back(
            {{"name", customer->name.toStdString()},
             {"segment", segment},
             {"orders", customer->orders},
             {"total_spent", demoFinanceAmount(customer->spent)},
             {"last_order_at", customer->last.toLocalTime().toString(Qt::ISODate).toStdString()}});
    }
    const int count = int(customers.size());
    return Json{{"data",
                 {{"totals",
                   {{"customers", count},
                    {"new_customers", fresh},
                    {"returning_customers", count - fresh},
                    {"avg_ltv", count > 0 ? demoFinanceAmount(lifetime / count) : 0.0}}},
                  {"top_customers", std::move(list)}}}};
}

Json demoStaffPerformanceReport(const QList<DemoBookSale> &sales)
{
    struct Member {
        int orders = 0;
        std::int64_t items = 0;
        std::int64_t cents = 0;
        QSet<QDate> days;
    };
    QStringList order;
    QHash<QString, Member> members;
    for (const DemoBookSale &sale : sales) {
        if (!members.contains(sale.staffName))
            order << sale.staffName;
        Member &member = members[sale.staffName];
        ++member.orders;
        member.items += sale.units();
        member.cents += sale.totalCents;
        member.days.insert(sale.day());
    }
    Json staff = Json::array();
    for (const QString &name : order) {
        const Member &member = members.value(name);
        // A shift of eight hours on each day the member sold.
        const double hours = 8.0 * double(member.days.size());
        staff.push_back(
            {{"name", name.toStdString()},
             {"orders", member.orders},
             {"items", member.items},
             {"sales", demoFinanceAmount(member.cents)},
             {"hours_worked", hours},
             {"sales_per_hour",
              hours > 0 ? centsToDouble(toCents(double(member.cents) / 100.0 / hours)) : 0.0}});
    }
    return Json{{"data", {{"staff", std::move(staff)}}}};
}

} // namespace kelvra::test
