// The demo stores' discounts and gift cards and the rules the till meets them by. Twenty
// discounts over every type, status and trigger (one exclusive for tagged customers, one with a
// minimum amount; "SAVE10" and "WELCOME10" take 10 %, "FIVEOFF" 5.00) and fifteen gift cards
// (one disabled, one expired, "GIFT-EMPTY" with nothing left, one in EUR, "GIFT-1000" with
// 250.00) with their movements.

#include "support/demo_marketing_book.h"

#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

std::string demoMarketingSeedIsoIn(int days)
{
    return demoNowUtc().addDays(days).toString(Qt::ISODateWithMs).toStdString();
}

double demoMarketingSeedAmount(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

struct DemoDiscountSeed {
    const char *code; // empty: automatic
    const char *title;
    const char *type;
    double value;
    const char *status;
    int priority;
};

const DemoDiscountSeed kDemoDiscountSeeds[] = {
    {"SUMMER10", "Summer sale", "percentage", 10, "active", 50},
    {"WELCOME10", "Welcome offer", "percentage", 10, "active", 40},
    {"", "Spend 200, save 12.5%", "percentage", 12.5, "active", 30},
    {"SHIPFREE", "", "free_shipping", 0, "active", 20},
    {"", "Buy 2 snacks get 1", "buy_x_get_y", 0, "active", 25},
    {"RAMADAN15", "Ramadan offer", "percentage", 15, "scheduled", 60},
    {"NEWYEAR", "New year", "percentage", 20, "expired", 10},
    {"STAFF25", "Staff discount", "percentage", 25, "disabled", 90},
    {"", "Fruit Friday", "fixed_amount", 2.5, "active", 15},
    {"FIVEOFF", "Five off", "fixed_amount", 5, "active", 35},
    {"", "Weekend shipping", "free_shipping", 0, "scheduled", 12},
    {"COFFEE2", "Coffee bundle", "buy_x_get_y", 0, "disabled", 8},
    {"VIP20", "VIP customers", "percentage", 20, "active", 70},
    {"FLASH30", "Flash sale", "percentage", 30, "expired", 5},
    {"", "Loyal shopper", "percentage", 5, "active", 1},
    {"SAVE10", "Save 10%", "percentage", 10, "active", 45},
    {"POS3", "Counter promo", "fixed_amount", 3, "scheduled", 22},
    {"", "Old clearance", "fixed_amount", 10, "expired", 2},
    {"KIDS", "School term", "percentage", 8, "disabled", 3},
    {"EID", "Eid celebration", "buy_x_get_y", 0, "active", 55},
};

Json demoDiscountSeed(int index, const DemoDiscountSeed &seed)
{
    const bool automatic = std::string(seed.code).empty();
    Json discount = {{"id", "disc-" + std::to_string(index + 1)},
                     {"code", automatic ? Json(nullptr) : Json(seed.code)},
                     {"title", std::string(seed.title).empty() ? Json(nullptr) : Json(seed.title)},
                     {"trigger", automatic ? "automatic" : "code"},
                     {"type", seed.type},
                     {"value", seed.value > 0 ? Json(seed.value) : Json(nullptr)},
                     {"minimum_amount", nullptr},
                     {"minimum_quantity", nullptr},
                     {"applies_to", "all"},
                     {"applies_to_ids", Json::array()},
                     {"usage_limit", index % 3 == 0 ? Json(100) : Json(nullptr)},
                     {"usage_count", (index * 7) % 40},
                     {"once_per_customer", index % 4 == 1},
                     {"eligibility_type", "all"},
                     {"eligible_customer_tags", Json::array()},
                     {"starts_at", nullptr},
                     {"ends_at", nullptr},
                     {"status", seed.status},
                     {"priority", seed.priority},
                     {"exclusive", false},
                     {"combines_with", Json::array()},
                     {"channels", Json::array({"pos", "storefront"})},
                     {"bxgy_config", nullptr}};
    if (std::string(seed.type) == "buy_x_get_y")
        discount["bxgy_config"] = {{"buy_quantity", 2},           {"buy_target", "any"},
                                   {"get_quantity", 1},           {"get_target", "same"},
                                   {"get_discount_percent", 100}, {"max_uses_per_order", 0}};
    if (std::string(seed.status) == "scheduled")
        discount["starts_at"] = demoMarketingSeedIsoIn(7);
    if (std::string(seed.status) == "expired") {
        discount["starts_at"] = demoMarketingSeedIsoIn(-60);
        discount["ends_at"] = demoMarketingSeedIsoIn(-30);
    }
    return discount;
}

DemoStoreMarketing demoMarketingSeed()
{
    DemoStoreMarketing book;
    int index = 0;
    for (const DemoDiscountSeed &seed : kDemoDiscountSeeds)
        book.discounts.push_back(demoDiscountSeed(index++, seed));
    book.discounts[2]["minimum_amount"] = 200.0;
    book.discounts[2]["minimum_quantity"] = 2;
    book.discounts[12]["exclusive"] = true;
    book.discounts[12]["eligibility_type"] = "customer_tags";
    book.discounts[12]["eligible_customer_tags"] = Json::array({"vip"});
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(1040 + i);
        book.applications[u"disc-1"_s].push_back(
            {{"id", "app-" + number},
             {"created_at", demoMarketingSeedIsoIn(-i - 1)},
             {"order", {{"id", "ord-" + number}, {"order_number", number}}},
             {"type", "discount"},
             {"target", "order"},
             {"amount", 10.0 + i}});
    }

    const int customers[] = {1001, 1002, 0, 1003, 0};
    for (int i = 0; i < 15; ++i) {
        DemoGiftCard card;
        const bool thousand = i == 2;
        const bool empty = i == 5;
        const qint64 initialCents = thousand ? 25000 : (i % 5 + 1) * 2500;
        const qint64 spentCents = empty ? initialCents : i % 2 == 0 ? 0 : initialCents / 2;
        card.balanceCents = initialCents - spentCents;
        const int customer = customers[i % 5];
        const std::string code = thousand ? "GIFT-1000"
                                 : empty  ? "GIFT-EMPTY"
                                          : "GIFT-" + std::to_string(4100 + i * 7);
        card.record = {
            {"id", "gc-" + std::to_string(i + 1)},
            {"code", code},
            {"initial_value", demoMarketingSeedAmount(initialCents)},
            {"currency", "MVR"},
            {"customer_id",
             customer ? Json(demo::customerId(customer).toStdString()) : Json(nullptr)},
            {"expires_at", i % 3 == 0 ? Json(demoMarketingSeedIsoIn(365)) : Json(nullptr)},
            {"note", i == 0 ? Json("Raffle prize") : Json(nullptr)},
            {"status", empty ? "empty" : "active"},
            {"disabled_at", nullptr},
            {"created_at", demoMarketingSeedIsoIn(-i)}};
        card.movements.push_back({{"id", "gct-" + std::to_string(i * 10 + 1)},
                                  {"amount", demoMarketingSeedAmount(initialCents)},
                                  {"order", nullptr},
                                  {"note", "Issued"},
                                  {"created_at", demoMarketingSeedIsoIn(-i)}});
        if (spentCents > 0)
            card.movements.insert(card.movements.begin(),
                                  Json{{"id", "gct-" + std::to_string(i * 10 + 2)},
                                       {"amount", -demoMarketingSeedAmount(spentCents)},
                                       {"order",
                                        {{"id", "ord-9" + std::to_string(i)},
                                         {"order_number", std::to_string(1100 + i)}}},
                                       {"note", nullptr},
                                       {"created_at", demoMarketingSeedIsoIn(-i + 1)}});
        book.cards.push_back(std::move(card));
    }
    book.cards[3].record["status"] = "disabled";
    book.cards[3].record["disabled_at"] = demoMarketingSeedIsoIn(-1);
    book.cards[4].record["status"] = "expired";
    book.cards[4].record["expires_at"] = demoMarketingSeedIsoIn(-10);
    book.cards[6].record["currency"] = "EUR";
    return book;
}

// Lives as a child of its backend, so the book goes with it.
class DemoMarketingBookHolder final : public QObject {
public:
    explicit DemoMarketingBookHolder(QObject *parent)
        : QObject(parent)
    {}
    const std::shared_ptr<DemoMarketingBook> book = std::make_shared<DemoMarketingBook>();
};

QString demoMarketingText(const Json &value)
{
    return value.is_string() ? json::toQString(value) : QString();
}

// Amounts beyond any sale's are held at ten million.
qint64 demoMarketingCents(const Json &value)
{
    double amount = 0;
    if (value.is_number())
        amount = value.get<double>();
    else if (value.is_string())
        amount = json::toQString(value).toDouble();
    if (!std::isfinite(amount))
        return 0;
    return std::llround(std::clamp(amount, -1e7, 1e7) * 100.0);
}

double demoMarketingMoney(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

// A moment the marketing screens write; one without an offset is read as UTC, so no answer
// depends on the machine's zone.
std::optional<QDateTime> demoMarketingMoment(const Json &value)
{
    const QString text = demoMarketingText(value);
    if (text.isEmpty())
        return std::nullopt;
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    if (moment.timeSpec() == Qt::LocalTime)
        moment.setTimeZone(QTimeZone::utc());
    return moment;
}

bool demoMarketingListed(const Json &list, const QString &value)
{
    for (const Json &entry : list)
        if (demoMarketingText(entry).compare(value, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// One line of a preview's items as the discount sees it.
struct DemoPreviewLine {
    QString productId;
    qint64 unitCents = 0;
    double quantity = 0;
    qint64 cents = 0;
};

std::vector<DemoPreviewLine> demoPreviewLines(const Json &body)
{
    std::vector<DemoPreviewLine> lines;
    for (const Json &item : json::member(body, "items")) {
        if (!item.is_object())
            continue;
        DemoPreviewLine line;
        line.productId = demoMarketingText(json::member(item, "product_id"));
        const Json &quantity = json::member(item, "quantity");
        // Within reason, so no figure overflows.
        line.quantity = quantity.is_number() ? std::clamp(quantity.get<double>(), 0.0, 1e6) : 0;
        line.unitCents = demoMarketingCents(json::member(item, "unit_price"));
        line.cents = std::llround(static_cast<double>(line.unitCents) * line.quantity);
        // A line of a variant alone is found in the catalogue for its product.
        if (line.productId.isEmpty()) {
            const QString variantId = demoMarketingText(json::member(item, "variant_id"));
            for (int at = 0; !variantId.isEmpty() && at < demoCatalogueHandMadeCount(); ++at) {
                const Json product = demoCatalogueProductAt(at);
                for (const Json &variant : json::member(product, "variants"))
                    if (demoMarketingText(json::member(variant, "id")) == variantId)
                        line.productId = demoMarketingText(json::member(product, "id"));
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool demoDiscountCovers(const Json &discount, const DemoPreviewLine &line)
{
    const QString scope = demoMarketingText(json::member(discount, "applies_to"));
    const Json &ids = json::member(discount, "applies_to_ids");
    if (scope == u"product"_s)
        return demoMarketingListed(ids, line.productId);
    if (scope == u"collection"_s) {
        const Json product = demoCatalogueProduct(line.productId);
        for (const Json &collection : json::member(product, "collection_ids"))
            if (demoMarketingListed(ids, demoMarketingText(collection)))
                return true;
        return false;
    }
    return true;
}

// Whether the sale's customer may use the discount: tagged discounts need a customer with one
// of the tags.
bool demoDiscountEligible(FakeBackend &retail, const RecordedRequest &request, const Json &discount,
                          const QString &customerId)
{
    if (demoMarketingText(json::member(discount, "eligibility_type")) != u"customer_tags"_s)
        return true;
    if (customerId.isEmpty())
        return false;
    RecordedRequest read = request;
    read.method = "GET";
    read.path = u"/api/v1/customers/"_s + customerId;
    read.rawPath = read.path.toUtf8();
    read.query.clear();
    read.rawQuery.clear();
    read.body.clear();
    const FakeResponse customer = retail.dispatch(read);
    if (customer.status != 200)
        return false;
    for (const Json &tag : json::member(json::member(customer.body, "data"), "tags"))
        if (demoMarketingListed(json::member(discount, "eligible_customer_tags"),
                                demoMarketingText(tag)))
            return true;
    return false;
}

// Buy X get Y: of the covered units, each group of X + Y gives its Y cheapest at the percent.
qint64 demoBuyGetCents(const Json &discount, const std::vector<const DemoPreviewLine *> &covered)
{
    const Json &config = json::member(discount, "bxgy_config");
    const auto whole = [&config](const char *key, qint64 fallback) {
        const Json &value = json::member(config, key);
        return value.is_number() ? static_cast<qint64>(std::clamp(value.get<double>(), 0.0, 1e6))
                                 : fallback;
    };
    const qint64 buy = std::max<qint64>(1, whole("buy_quantity", 1));
    const qint64 get = std::max<qint64>(1, whole("get_quantity", 1));
    const qint64 percent = std::clamp<qint64>(whole("get_discount_percent", 100), 0, 100);
    const qint64 cap = whole("max_uses_per_order", 0);
    // Whole units only, cheapest first.
    std::vector<std::pair<qint64, qint64>> priced; // unit price, units
    qint64 units = 0;
    for (const DemoPreviewLine *line : covered) {
        const qint64 wholeUnits = static_cast<qint64>(std::floor(line->quantity + 1e-9));
        priced.emplace_back(line->unitCents, wholeUnits);
        units += wholeUnits;
    }
    qint64 groups = units / (buy + get);
    if (cap > 0)
        groups = std::min(groups, cap);
    std::sort(priced.begin(), priced.end());
    qint64 left = groups * get;
    qint64 free = 0;
    for (const auto &[price, count] : priced) {
        const qint64 taken = std::min(left, count);
        free += taken * price;
        left -= taken;
    }
    return free * percent / 100;
}

} // namespace

DemoMarketingBook::DemoMarketingBook()
{
    for (const char *store : {"", demo::kMartId, demo::kOutletId})
        m_stores.emplace(QString::fromLatin1(store), demoMarketingSeed());
}

DemoStoreMarketing &DemoMarketingBook::of(const RecordedRequest &request)
{
    return m_stores[demoRetailStoreIdOf(request)];
}

std::shared_ptr<DemoMarketingBook> demoMarketingBook(FakeBackend &retail)
{
    for (QObject *child : retail.children())
        if (auto *holder = dynamic_cast<DemoMarketingBookHolder *>(child))
            return holder->book;
    return (new DemoMarketingBookHolder(&retail))->book;
}

Json *demoDiscountOfCode(DemoStoreMarketing &store, const QString &code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    for (Json &discount : store.discounts)
        if (demoMarketingText(json::member(discount, "trigger")) != u"automatic"_s &&
            demoMarketingText(json::member(discount, "code"))
                    .compare(wanted, Qt::CaseInsensitive) == 0)
            return &discount;
    return nullptr;
}

DemoGiftCard *demoGiftCardOfCode(DemoStoreMarketing &store, const QString &code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    for (DemoGiftCard &card : store.cards)
        if (demoMarketingText(json::member(card.record, "code"))
                .compare(wanted, Qt::CaseInsensitive) == 0)
            return &card;
    return nullptr;
}

std::optional<QString> demoDiscountCodeRefusal(const Json &discount, qint64 subtotalCents)
{
    const QString status = demoMarketingText(json::member(discount, "status"));
    if (status == u"disabled"_s)
        return u"This discount code is disabled."_s;
    const QDateTime now = demoNowUtc();
    const std::optional<QDateTime> starts =
        demoMarketingMoment(json::member(discount, "starts_at"));
    const std::optional<QDateTime> ends = demoMarketingMoment(json::member(discount, "ends_at"));
    if ((ends && *ends <= now) || (status == u"expired"_s && !ends))
        return u"This discount code has expired."_s;
    if ((starts && *starts > now) || (status == u"scheduled"_s && !starts))
        return u"This discount code is not active yet."_s;
    const Json &channels = json::member(discount, "channels");
    if (channels.is_array() && !channels.empty() && !demoMarketingListed(channels, u"pos"_s))
        return u"This discount code cannot be used at the till."_s;
    const Json &limit = json::member(discount, "usage_limit");
    const Json &used = json::member(discount, "usage_count");
    if (limit.is_number() && used.is_number() && used.get<double>() >= limit.get<double>())
        return u"This discount code has reached its usage limit."_s;
    const Json &minimum = json::member(discount, "minimum_amount");
    if (minimum.is_number() && subtotalCents < demoMarketingCents(minimum))
        return u"Spend at least %1 to use this code."_s.arg(
            QString::number(demoMarketingMoney(demoMarketingCents(minimum)), 'f', 2));
    return std::nullopt;
}

qint64 demoDiscountAmountCents(const Json &discount, qint64 baseCents)
{
    const QString type = demoMarketingText(json::member(discount, "type"));
    const Json &value = json::member(discount, "value");
    if (baseCents <= 0 || !value.is_number())
        return 0;
    if (type == u"percentage"_s)
        return std::llround(static_cast<double>(baseCents) *
                            std::clamp(value.get<double>(), 0.0, 100.0) / 100.0);
    if (type == u"fixed_amount"_s)
        return std::clamp<qint64>(demoMarketingCents(value), 0, baseCents);
    return 0;
}

std::optional<QString> demoGiftCardRefusal(const DemoGiftCard &card, const QString &currency)
{
    const QString status = demoMarketingText(json::member(card.record, "status"));
    if (status == u"disabled"_s)
        return u"This gift card is disabled."_s;
    const std::optional<QDateTime> expires =
        demoMarketingMoment(json::member(card.record, "expires_at"));
    if (status == u"expired"_s || (expires && *expires <= demoNowUtc()))
        return u"This gift card has expired."_s;
    if (card.balanceCents <= 0)
        return u"This gift card has no balance left."_s;
    const QString own = demoMarketingText(json::member(card.record, "currency"));
    if (!own.isEmpty() && own.compare(currency, Qt::CaseInsensitive) != 0)
        return u"This gift card holds %1; this store takes %2."_s.arg(own, currency);
    return std::nullopt;
}

QString demoMarketingCurrencyOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    const QString currency =
        store ? demoMarketingText(json::member(*store, "currency")) : QString();
    return currency.isEmpty() ? u"MVR"_s : currency;
}

Json demoDiscountPreview(FakeBackend &retail, DemoStoreMarketing &store,
                         const RecordedRequest &request, const Json &body)
{
    const std::vector<DemoPreviewLine> lines = demoPreviewLines(body);
    qint64 subtotal = 0;
    for (const DemoPreviewLine &line : lines)
        subtotal += line.cents;
    const qint64 shipping =
        std::max<qint64>(0, demoMarketingCents(json::member(body, "shipping_amount")));
    const QString customerId = demoMarketingText(json::member(body, "customer_id"));
    Json applications = Json::array();
    qint64 lineDiscount = 0;
    qint64 orderDiscount = 0;
    qint64 shippingDiscount = 0;
    for (const Json &code : json::member(body, "codes")) {
        const Json *discount = demoDiscountOfCode(store, demoMarketingText(code));
        if (!discount)
            continue;
        std::vector<const DemoPreviewLine *> covered;
        qint64 base = 0;
        double units = 0;
        for (const DemoPreviewLine &line : lines) {
            if (!demoDiscountCovers(*discount, line))
                continue;
            covered.push_back(&line);
            base += line.cents;
            units += line.quantity;
        }
        const Json &minimumQuantity = json::member(*discount, "minimum_quantity");
        if (covered.empty() || demoDiscountCodeRefusal(*discount, base) ||
            (minimumQuantity.is_number() && units + 1e-9 < minimumQuantity.get<double>()) ||
            !demoDiscountEligible(retail, request, *discount, customerId))
            continue;
        const QString type = demoMarketingText(json::member(*discount, "type"));
        qint64 amount = 0;
        const char *target = "line";
        if (type == u"free_shipping"_s) {
            amount = shipping;
            target = "shipping";
            shippingDiscount += amount;
        } else if (type == u"buy_x_get_y"_s) {
            amount = demoBuyGetCents(*discount, covered);
            lineDiscount += amount;
        } else {
            amount = demoDiscountAmountCents(*discount, base);
            if (demoMarketingText(json::member(*discount, "applies_to")) == u"all"_s) {
                target = "order";
                orderDiscount += amount;
            } else {
                lineDiscount += amount;
            }
        }
        const Json &title = json::member(*discount, "title");
        applications.push_back(
            {{"discount_code_id", json::member(*discount, "id")},
             {"code", json::member(*discount, "code")},
             {"title", title.is_string() ? title : json::member(*discount, "code")},
             {"type", type.toStdString()},
             {"target", target},
             {"amount", demoMarketingMoney(amount)}});
        // The till sends one code: the first that applies is the one.
        break;
    }
    return {
        {"applications", applications},
        {"totals",
         {{"subtotal", demoMarketingMoney(subtotal)},
          {"line_discount", demoMarketingMoney(lineDiscount)},
          {"order_discount", demoMarketingMoney(orderDiscount)},
          {"shipping_discount", demoMarketingMoney(shippingDiscount)},
          {"total_discount", demoMarketingMoney(lineDiscount + orderDiscount + shippingDiscount)},
          {"shipping", demoMarketingMoney(shipping)}}}};
}

std::optional<FakeResponse>
demoBookOrderMarketing(FakeBackend &retail, const RecordedRequest &request, const Json &order)
{
    DemoStoreMarketing &store = demoMarketingBook(retail)->of(request);
    const auto refusal = [](const QString &message) {
        return FakeResponse::json(422, {{"message", message.toStdString()}});
    };
    // Every card is checked for all it is asked to pay before any is debited.
    std::vector<std::pair<DemoGiftCard *, qint64>> debits;
    for (const Json &transaction : json::member(order, "transactions")) {
        const QString kind = demoMarketingText(json::member(transaction, "kind"));
        if (demoMarketingText(json::member(transaction, "gateway")) != u"gift_card"_s ||
            (!kind.isEmpty() && kind != u"sale"_s))
            continue;
        const qint64 cents = demoMarketingCents(json::member(transaction, "amount"));
        if (cents <= 0)
            continue;
        DemoGiftCard *card =
            demoGiftCardOfCode(store, demoMarketingText(json::member(transaction, "reference")));
        if (!card)
            return refusal(u"Gift card not found."_s);
        const auto same = std::find_if(debits.begin(), debits.end(),
                                       [card](const auto &debit) { return debit.first == card; });
        if (same != debits.end())
            same->second += cents;
        else
            debits.emplace_back(card, cents);
    }
    const QString currency = demoMarketingCurrencyOf(request);
    for (const auto &[card, cents] : debits) {
        if (const std::optional<QString> refused = demoGiftCardRefusal(*card, currency))
            return refusal(*refused);
        if (cents > card->balanceCents)
            return refusal(u"Insufficient gift card balance."_s);
    }

    const Json booked = {
        {"id", json::member(order, "id")},
        {"order_number", json::textOf(json::member(order, "order_number")).toStdString()}};
    for (const auto &[card, cents] : debits) {
        card->balanceCents -= cents;
        if (card->balanceCents == 0)
            card->record["status"] = "empty";
        card->movements.insert(card->movements.begin(),
                               Json{{"id", "gct-" + std::to_string(store.nextMovement++)},
                                    {"amount", -demoMarketingMoney(cents)},
                                    {"order", booked},
                                    {"note", nullptr},
                                    {"created_at", demoNowIso()}});
    }

    const Json &codes = json::member(order, "discount_codes");
    if (!codes.is_array() || codes.empty())
        return std::nullopt;
    // The code's share as the order was priced: its catalogue lines, previewed again.
    Json items = Json::array();
    for (const Json &line : json::member(order, "line_items"))
        if (json::member(line, "variant_id").is_string() && json::member(line, "is_custom") != true)
            items.push_back({{"line_id", json::member(line, "id")},
                             {"variant_id", json::member(line, "variant_id")},
                             {"product_id", json::member(line, "product_id")},
                             {"unit_price", json::member(line, "price")},
                             {"quantity", json::member(line, "quantity")}});
    const Json preview =
        demoDiscountPreview(retail, store, request,
                            {{"items", items},
                             {"codes", codes},
                             {"customer_id", json::member(order, "customer_id")},
                             {"shipping_amount", json::member(order, "total_shipping")}});
    for (const Json &applied : json::member(preview, "applications")) {
        const QString id = demoMarketingText(json::member(applied, "discount_code_id"));
        for (Json &discount : store.discounts) {
            if (demoMarketingText(json::member(discount, "id")) != id)
                continue;
            const Json &used = json::member(discount, "usage_count");
            discount["usage_count"] = (used.is_number() ? used.get<qint64>() : 0) + 1;
            Json &uses = store.applications[id];
            if (!uses.is_array())
                uses = Json::array();
            uses.insert(uses.begin(), Json{{"id", "app-" + std::to_string(store.nextApplication++)},
                                           {"created_at", demoNowIso()},
                                           {"order", booked},
                                           {"type", "discount"},
                                           {"target", json::member(applied, "target")},
                                           {"amount", json::member(applied, "amount")}});
        }
    }
    return std::nullopt;
}

} // namespace kelvra::test
