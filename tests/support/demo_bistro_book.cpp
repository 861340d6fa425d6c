#include "support/demo_bistro_book.h"

#include "support/demo_bistro_floor.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <QtCore/QObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kelvra::test {

namespace {

// Lives as a child of its backend, so the book goes with it.
class DemoBistroBookHolder final : public QObject {
public:
    explicit DemoBistroBookHolder(QObject *parent)
        : QObject(parent)
    {}
    const std::shared_ptr<DemoBistroBook> book = std::make_shared<DemoBistroBook>(demoNow());
};

std::int64_t demoBookCents(const Json &value)
{
    return value.is_number() ? std::llround(value.get<double>() * 100.0) : 0;
}

std::string demoBookText(const Json &value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

QDateTime demoBookMoment(const Json &value)
{
    return value.is_string() ? QDateTime::fromString(
                                   QString::fromStdString(value.get<std::string>()), Qt::ISODate)
                             : QDateTime();
}

// The bistro's pricing as its settings give it, as the order routes price a check.
struct DemoBookPricing {
    double taxRate = 0;
    double serviceRate = 0;
    bool serviceAfterDiscount = false;
    bool serviceTaxable = false;
    Json serviceTypes = Json::array();
};

const DemoBookPricing &demoBookPricing()
{
    static const DemoBookPricing pricing = [] {
        const Json all = demoBistroSettingsAtStart();
        const Json &settings = json::member(all, "settings");
        const auto number = [](const Json &value) {
            return value.is_number() ? value.get<double>() : 0.0;
        };
        DemoBookPricing read;
        read.taxRate = number(json::member(json::member(all, "tax_config"), "default_rate"));
        read.serviceRate = number(json::member(settings, "service_charge_rate"));
        read.serviceAfterDiscount =
            json::member(settings, "service_charge_basis") == Json("after_discount");
        read.serviceTaxable = json::member(settings, "service_charge_taxable") == Json(true);
        read.serviceTypes = json::member(settings, "service_charge_order_types");
        if (!read.serviceTypes.is_array())
            read.serviceTypes = Json::array();
        return read;
    }();
    return pricing;
}

struct DemoBookDish {
    std::string id;
    std::string name;
    std::string category;
    std::int64_t cents = 0;
};

std::string demoBookCategoryName(const Json &categoryId)
{
    static const std::map<std::string, std::string> names{
        {"cat-1", "Starters"}, {"cat-2", "Mains"}, {"cat-3", "Desserts"}, {"cat-4", "Drinks"}};
    const auto found = names.find(demoBookText(categoryId));
    return found == names.end() ? std::string("Other") : found->second;
}

// The menu as a demo run starts, which the history was sold from.
const std::vector<DemoBookDish> &demoBookMenu()
{
    static const std::vector<DemoBookDish> menu = [] {
        std::vector<DemoBookDish> dishes;
        for (const Json &item : demoBistroMenuItemsAtStart())
            dishes.push_back({demoBookText(json::member(item, "id")),
                              demoBookText(json::member(item, "name")),
                              demoBookCategoryName(json::member(item, "category_id")),
                              demoBookCents(json::member(item, "base_price"))});
        return dishes;
    }();
    return menu;
}

std::string demoBookCategoryOf(const Json &menuItemId)
{
    for (const DemoBookDish &dish : demoBookMenu())
        if (dish.id == demoBookText(menuItemId))
            return dish.category;
    return "Other";
}

// Shares the order's discount over its lines by their price, the last taking what is left,
// so the lines add up to the net sales.
void demoBookShareDiscount(DemoBistroSale &sale)
{
    std::int64_t gross = 0;
    for (const DemoBistroSaleLine &line : sale.lines)
        gross += line.cents;
    if (gross <= 0 || sale.discount <= 0 || sale.lines.empty())
        return;
    std::int64_t left = sale.discount;
    for (std::size_t i = 0; i < sale.lines.size(); ++i) {
        DemoBistroSaleLine &line = sale.lines[i];
        const std::int64_t share =
            i + 1 == sale.lines.size() ? left : std::min(left, line.cents * sale.discount / gross);
        line.cents -= share;
        left -= share;
    }
}

// ---- the history ----------------------------------------------------------------------------

const std::array<const char *, 6> kDemoBookTypes{"dine_in",  "dine_in", "takeout",
                                                 "delivery", "dine_in", "pickup"};
const std::array<int, 16> kDemoBookHours{8,  11, 12, 12, 13, 13, 14, 18,
                                         19, 19, 20, 20, 21, 10, 15, 17};

// One day's orders, laid out from the day itself, so a day reads the same on every run: a
// weekly rhythm with a busier weekend, the servers taking turns, a discount now and then, a
// tip on some dine-in checks and one refund in about forty orders.
void demoBookLayOutDay(const QDate &day, std::vector<DemoBistroSale> &sales,
                       std::vector<DemoBistroRefund> &refunds)
{
    const DemoBookPricing &pricing = demoBookPricing();
    const std::vector<DemoBookDish> &menu = demoBookMenu();
    if (menu.empty())
        return;
    const std::vector<std::pair<std::string, std::string>> servers = demoBistroServers();
    const int count = 22 + (day.dayOfWeek() >= 5 ? 12 : 0) + day.day() % 7;
    const std::string stamp = day.toString(QStringLiteral("yyMMdd")).toStdString();
    for (int i = 0; i < count; ++i) {
        DemoBistroSale sale;
        const std::string serial = QString::number(i + 1).rightJustified(3, u'0').toStdString();
        sale.id = "rb-" + stamp + "-" + serial;
        sale.number = "B" + stamp + "-" + serial;
        const int hour = kDemoBookHours[(i * 7 + day.day()) % kDemoBookHours.size()];
        sale.completedAt = QDateTime(day, QTime(hour, (i * 13) % 60));
        sale.type = kDemoBookTypes[(i + day.day()) % kDemoBookTypes.size()];
        if (!servers.empty()) {
            const auto &[id, name] = servers[std::size_t(i) % servers.size()];
            sale.serverId = id;
            sale.serverName = name;
        }
        const bool dineIn = sale.type == "dine_in";
        sale.covers = dineIn ? 1 + i % 4 : 0;
        const int lineCount = 1 + (i + day.dayOfYear()) % 3;
        for (int l = 0; l < lineCount; ++l) {
            const DemoBookDish &dish =
                menu[(i * 5 + l * 7 + day.dayOfYear()) % static_cast<int>(menu.size())];
            const int quantity = 1 + (i + l) % 2;
            sale.lines.push_back({dish.name, dish.category, quantity, dish.cents * quantity});
            sale.subtotal += dish.cents * quantity;
        }
        sale.discount = i % 11 == 0 ? sale.subtotal / 10 : 0;
        const bool serviced = std::find(pricing.serviceTypes.begin(), pricing.serviceTypes.end(),
                                        Json(sale.type)) != pricing.serviceTypes.end();
        sale.serviceCharge =
            serviced ? std::llround(
                           double(pricing.serviceAfterDiscount ? sale.netSales() : sale.subtotal) *
                           pricing.serviceRate)
                     : 0;
        sale.tax = std::llround(
            double(sale.netSales() + (pricing.serviceTaxable ? sale.serviceCharge : 0)) *
            pricing.taxRate);
        sale.deliveryFee = sale.type == "delivery" ? 3000 : 0;
        sale.tips = dineIn && i % 3 == 0 ? 1000 : 0;
        demoBookShareDiscount(sale);
        const std::string method = i % 3 == 0 ? "cash" : i % 7 == 0 ? "gift_card" : "card";
        sale.tenders.push_back({method, sale.total()});
        if (i % 41 == 7)
            refunds.push_back({sale.number, sale.type, sale.serverId, method, sale.total(),
                               sale.completedAt.addSecs(3600)});
        sales.push_back(std::move(sale));
    }
}

// ---- the floor's orders ---------------------------------------------------------------------

bool demoBookCountsAsSale(const Json &order)
{
    const std::string status = demoBookText(json::member(order, "status"));
    return status == "paid" || status == "completed" || status == "closed" || status == "refunded";
}

bool demoBookLineCounts(const Json &line)
{
    return json::member(line, "status") != Json("voided") &&
           json::member(line, "status") != Json("cancelled");
}

} // namespace

DemoBistroSale demoBistroSaleOf(const Json &order, const Json &orders)
{
    DemoBistroSale sale;
    sale.id = demoBookText(json::member(order, "id"));
    sale.number = demoBookText(json::member(order, "order_number"));
    sale.type = demoBookText(json::member(order, "order_type"));
    sale.serverId = demoBookText(json::member(order, "server_id"));
    sale.serverName = demoBookText(json::member(order, "server_name"));
    sale.covers = sale.type == "dine_in" && json::member(order, "guest_count").is_number_integer()
                      ? json::member(order, "guest_count").get<int>()
                      : 0;
    for (const Json &line : json::member(order, "items")) {
        if (!line.is_object() || !demoBookLineCounts(line))
            continue;
        const Json &quantity = json::member(line, "quantity");
        sale.lines.push_back({demoBookText(json::member(line, "menu_item_name")),
                              demoBookCategoryOf(json::member(line, "menu_item_id")),
                              quantity.is_number_integer() ? quantity.get<int>() : 1,
                              demoBookCents(json::member(line, "total_price"))});
    }
    sale.subtotal = demoBookCents(json::member(order, "subtotal"));
    sale.discount = demoBookCents(json::member(order, "discount_amount"));
    sale.serviceCharge = demoBookCents(json::member(order, "service_fee"));
    sale.tax = demoBookCents(json::member(order, "tax"));
    sale.deliveryFee = demoBookCents(json::member(order, "delivery_fee"));
    sale.tips = demoBookCents(json::member(order, "tip_amount"));
    const std::int64_t charged = demoBookCents(json::member(order, "total"));
    std::int64_t paid = 0;
    QDateTime last = demoBookMoment(json::member(order, "updated_at"));
    const auto take = [&](const Json &payments) {
        if (!payments.is_array())
            return;
        for (const Json &payment : payments) {
            const std::int64_t amount = demoBookCents(json::member(payment, "amount"));
            const std::int64_t tip = demoBookCents(json::member(payment, "tip_amount"));
            paid += amount;
            sale.tips += tip;
            sale.tenders.push_back(
                {demoBistroTenderMethod(json::member(payment, "method")), amount + tip});
            const QDateTime at = demoBookMoment(json::member(payment, "created_at"));
            if (at.isValid() && (!last.isValid() || at > last))
                last = at;
        }
    };
    take(json::member(order, "payments"));
    for (const Json &check : orders)
        if (json::member(check, "parent_order_id") == json::member(order, "id"))
            take(json::member(check, "payments"));
    // Closed without a payment recorded here: settled some other way.
    if (charged > paid)
        sale.tenders.push_back({"other", charged - paid});
    sale.completedAt = last.isValid() ? last : demoBookMoment(json::member(order, "created_at"));
    demoBookShareDiscount(sale);
    return sale;
}

namespace {

bool demoBookOnDays(const QDateTime &at, const QDate &from, const QDate &to)
{
    const QDate day = at.toLocalTime().date();
    return at.isValid() && day >= from && day <= to;
}

} // namespace

DemoBistroBook::DemoBistroBook(QDateTime start)
    : m_start(std::move(start))
{}

DemoBistroFloor *DemoBistroBook::floorOf(const QString &restaurantId) const
{
    return restaurantId == QLatin1String(demo::kBistroId) ? m_floor.get() : nullptr;
}

const DemoBistroBook::HistoryDay &DemoBistroBook::historyOf(const QDate &day) const
{
    const auto found = m_history.find(day);
    if (found != m_history.end())
        return found->second;
    HistoryDay laid;
    if (day <= m_start.toLocalTime().date()) {
        demoBookLayOutDay(day, laid.sales, laid.refunds);
        // The book's first day holds what was done before it was made.
        std::erase_if(laid.sales,
                      [this](const DemoBistroSale &sale) { return sale.completedAt >= m_start; });
        std::erase_if(laid.refunds,
                      [this](const DemoBistroRefund &refund) { return refund.at >= m_start; });
    }
    return m_history.emplace(day, std::move(laid)).first->second;
}

std::vector<DemoBistroSale> DemoBistroBook::archived(const QString &restaurantId, const QDate &from,
                                                     const QDate &to) const
{
    std::vector<DemoBistroSale> out;
    if (restaurantId != QLatin1String(demo::kBistroId) || !from.isValid() || !to.isValid())
        return out;
    const QDate last = std::min(to, m_start.toLocalTime().date());
    for (QDate day = std::max(from, last.addYears(-20)); day <= last; day = day.addDays(1))
        for (const DemoBistroSale &sale : historyOf(day).sales)
            out.push_back(sale);
    for (const DemoBistroSale &sale : m_added)
        if (demoBookOnDays(sale.completedAt, from, to))
            out.push_back(sale);
    std::stable_sort(out.begin(), out.end(), [](const DemoBistroSale &a, const DemoBistroSale &b) {
        return a.completedAt < b.completedAt;
    });
    return out;
}

std::vector<DemoBistroSale> DemoBistroBook::sales(const QString &restaurantId, const QDate &from,
                                                  const QDate &to) const
{
    std::vector<DemoBistroSale> out = archived(restaurantId, from, to);
    if (restaurantId != QLatin1String(demo::kBistroId) || !from.isValid() || !to.isValid())
        return out;
    if (m_floor) {
        for (const Json &order : m_floor->orders) {
            if (!json::member(order, "parent_order_id").is_string() &&
                demoBookCountsAsSale(order)) {
                DemoBistroSale sale = demoBistroSaleOf(order, m_floor->orders);
                if (demoBookOnDays(sale.completedAt, from, to))
                    out.push_back(std::move(sale));
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const DemoBistroSale &a, const DemoBistroSale &b) {
        return a.completedAt < b.completedAt;
    });
    return out;
}

std::vector<DemoBistroRefund> DemoBistroBook::refunds(const QString &restaurantId,
                                                      const QDate &from, const QDate &to) const
{
    std::vector<DemoBistroRefund> out;
    if (restaurantId != QLatin1String(demo::kBistroId) || !from.isValid() || !to.isValid())
        return out;
    const QDate last = std::min(to, m_start.toLocalTime().date());
    for (QDate day = std::max(from, last.addYears(-20)); day <= last; day = day.addDays(1))
        for (const DemoBistroRefund &refund : historyOf(day).refunds)
            if (demoBookOnDays(refund.at, from, to))
                out.push_back(refund);
    if (m_floor) {
        for (const Json &order : m_floor->orders) {
            const Json &given = json::member(order, "refunds");
            if (!given.is_array())
                continue;
            for (const Json &refund : given) {
                std::string method = "other";
                for (const Json &payment : json::member(order, "payments"))
                    if (json::member(payment, "id") == json::member(refund, "payment_id"))
                        method = demoBistroTenderMethod(json::member(payment, "method"));
                DemoBistroRefund counted{demoBookText(json::member(order, "order_number")),
                                         demoBookText(json::member(order, "order_type")),
                                         demoBookText(json::member(order, "server_id")),
                                         method,
                                         demoBookCents(json::member(refund, "amount")),
                                         demoBookMoment(json::member(refund, "created_at"))};
                if (demoBookOnDays(counted.at, from, to))
                    out.push_back(std::move(counted));
            }
        }
    }
    for (const DemoBistroRefund &refund : paymentRefunds.recorded)
        if (demoBookOnDays(refund.at, from, to))
            out.push_back(refund);
    std::stable_sort(
        out.begin(), out.end(),
        [](const DemoBistroRefund &a, const DemoBistroRefund &b) { return a.at < b.at; });
    return out;
}

std::shared_ptr<DemoBistroBook> demoBistroBook(FakeBackend &restaurant)
{
    for (QObject *child : restaurant.children())
        if (auto *holder = dynamic_cast<DemoBistroBookHolder *>(child))
            return holder->book;
    return (new DemoBistroBookHolder(&restaurant))->book;
}

QString demoBistroRestaurantOf(const RecordedRequest &request)
{
    const QByteArray named = request.header("x-restaurant-id").trimmed();
    return named.isEmpty() ? QString::fromLatin1(demo::kBistroId) : QString::fromUtf8(named);
}

std::string demoBistroTenderMethod(const Json &method)
{
    const std::string wire = demoBookText(method);
    if (wire.empty())
        return "other";
    if (wire == "credit_card" || wire == "debit_card")
        return "card";
    return wire;
}

std::vector<std::pair<std::string, std::string>> demoBistroServers()
{
    std::vector<std::pair<std::string, std::string>> servers;
    for (const Json &member : demoBistroStaff()) {
        const std::string role = demoBookText(json::member(member, "role"));
        if (json::member(member, "status") != Json("active") ||
            (role != "server" && role != "manager"))
            continue;
        servers.emplace_back(demoBookText(json::member(member, "id")),
                             demoBookText(json::member(member, "first_name")) + " " +
                                 demoBookText(json::member(member, "last_name")));
    }
    return servers;
}

} // namespace kelvra::test
