// Demo routes of Kelvra Demo Mart's discount and gift card administration, answering as the
// server does. Twenty discounts over every type, status and trigger (one exclusive, one with a
// minimum amount), listed by priority, highest first, filtered by status, type and a search of
// title or code, created (a code already taken is refused), changed and deleted, each with its
// applications. Fifteen gift cards (one disabled, one expired, one empty, one in EUR) with
// their movements: issued (under an Idempotency-Key a repeated issue answers the first card),
// changed (a null "customer_id" removes the owner), enabled, disabled, deleted (refused while
// a balance is left) and adjusted (a repeated key answers the first result and moves the
// balance once; a debit beyond the balance is refused). Every write shows in later reads.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

struct DemoGiftCard {
    Json record; // as served, but for the balance and the customer object
    qint64 balanceCents = 0;
    Json movements = Json::array(); // newest first
};

struct DemoMarketingBook {
    std::vector<Json> discounts;
    QHash<QString, Json> applications; // discount id -> its uses, newest first
    std::vector<DemoGiftCard> cards;
    int nextDiscount = 100;
    int nextCard = 100;
    int nextMovement = 1000;
    QHash<QByteArray, FakeResponse> answersByKey;
};

std::string demoMarketingIsoIn(int days)
{
    return demoNowUtc().addDays(days).toString(Qt::ISODateWithMs).toStdString();
}

double demoMarketingAmount(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

FakeResponse demoMarketingRefusal(int status, const char *message)
{
    return FakeResponse::json(status, {{"message", message}});
}

Json demoMarketingBody(const RecordedRequest &request)
{
    try {
        const Json body = request.json();
        return body.is_object() ? body : Json::object();
    } catch (...) {
        return Json::object();
    }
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
    {"WELCOME5", "Welcome gift", "fixed_amount", 5, "active", 40},
    {"", "Spend 200, save 12.5%", "percentage", 12.5, "active", 30},
    {"SHIPFREE", "", "free_shipping", 0, "active", 20},
    {"", "Buy 2 snacks get 1", "buy_x_get_y", 0, "active", 25},
    {"RAMADAN15", "Ramadan offer", "percentage", 15, "scheduled", 60},
    {"NEWYEAR", "New year", "percentage", 20, "expired", 10},
    {"STAFF25", "Staff discount", "percentage", 25, "disabled", 90},
    {"", "Fruit Friday", "fixed_amount", 2.5, "active", 15},
    {"BULK50", "Bulk buyers", "fixed_amount", 50, "active", 35},
    {"", "Weekend shipping", "free_shipping", 0, "scheduled", 12},
    {"COFFEE2", "Coffee bundle", "buy_x_get_y", 0, "disabled", 8},
    {"VIP20", "VIP customers", "percentage", 20, "active", 70},
    {"FLASH30", "Flash sale", "percentage", 30, "expired", 5},
    {"", "Loyal shopper", "percentage", 5, "active", 1},
    {"SAVE12", "Save 12.25", "percentage", 12.25, "active", 45},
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
        discount["starts_at"] = demoMarketingIsoIn(7);
    if (std::string(seed.status) == "expired") {
        discount["starts_at"] = demoMarketingIsoIn(-60);
        discount["ends_at"] = demoMarketingIsoIn(-30);
    }
    return discount;
}

DemoMarketingBook demoMarketingSeed()
{
    DemoMarketingBook book;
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
             {"created_at", demoMarketingIsoIn(-i - 1)},
             {"order", {{"id", "ord-" + number}, {"order_number", number}}},
             {"type", "discount"},
             {"target", "order"},
             {"amount", 10.0 + i}});
    }

    const int customers[] = {1001, 1002, 0, 1003, 0};
    for (int i = 0; i < 15; ++i) {
        DemoGiftCard card;
        const qint64 initialCents = (i % 5 + 1) * 2500;
        card.balanceCents = i % 2 == 0 ? initialCents : initialCents / 2;
        const int customer = customers[i % 5];
        card.record = {{"id", "gc-" + std::to_string(i + 1)},
                       {"code", "GIFT-" + std::to_string(4100 + i * 7)},
                       {"initial_value", demoMarketingAmount(initialCents)},
                       {"currency", "MVR"},
                       {"customer_id",
                        customer ? Json(demo::customerId(customer).toStdString()) : Json(nullptr)},
                       {"expires_at", i % 3 == 0 ? Json(demoMarketingIsoIn(365)) : Json(nullptr)},
                       {"note", i == 0 ? Json("Raffle prize") : Json(nullptr)},
                       {"status", "active"},
                       {"disabled_at", nullptr},
                       {"created_at", demoMarketingIsoIn(-i)}};
        card.movements.push_back({{"id", "gct-" + std::to_string(i * 10 + 1)},
                                  {"amount", demoMarketingAmount(initialCents)},
                                  {"order", nullptr},
                                  {"note", "Issued"},
                                  {"created_at", demoMarketingIsoIn(-i)}});
        if (card.balanceCents != initialCents)
            card.movements.insert(card.movements.begin(),
                                  Json{{"id", "gct-" + std::to_string(i * 10 + 2)},
                                       {"amount", -demoMarketingAmount(initialCents / 2)},
                                       {"order",
                                        {{"id", "ord-9" + std::to_string(i)},
                                         {"order_number", std::to_string(1100 + i)}}},
                                       {"note", nullptr},
                                       {"created_at", demoMarketingIsoIn(-i + 1)}});
        book.cards.push_back(std::move(card));
    }
    book.cards[3].record["status"] = "disabled";
    book.cards[3].record["disabled_at"] = demoMarketingIsoIn(-1);
    book.cards[4].record["status"] = "expired";
    book.cards[4].record["expires_at"] = demoMarketingIsoIn(-10);
    book.cards[5].balanceCents = 0;
    book.cards[5].record["status"] = "empty";
    book.cards[6].record["currency"] = "EUR";
    return book;
}

Json *demoFindDiscount(DemoMarketingBook &book, const QString &id)
{
    for (Json &discount : book.discounts)
        if (json::toQString(json::member(discount, "id")) == id)
            return &discount;
    return nullptr;
}

DemoGiftCard *demoFindCard(DemoMarketingBook &book, const QString &id)
{
    for (DemoGiftCard &card : book.cards)
        if (json::toQString(json::member(card.record, "id")) == id)
            return &card;
    return nullptr;
}

// The card as served: its balance and, when it has an owner, the customer as the book holds it.
Json demoGiftCardJson(FakeBackend &retail, const RecordedRequest &request, const DemoGiftCard &card)
{
    Json served = card.record;
    served["balance"] = demoMarketingAmount(card.balanceCents);
    served["customer"] = nullptr;
    const QString customerId = json::toQString(json::member(card.record, "customer_id"));
    if (!customerId.isEmpty()) {
        RecordedRequest read = request;
        read.method = "GET";
        read.path = u"/api/v1/customers/"_s + customerId;
        read.rawPath = read.path.toUtf8();
        read.body.clear();
        const FakeResponse customer = retail.dispatch(read);
        if (customer.status == 200)
            served["customer"] = json::member(customer.body, "data");
    }
    return served;
}

FakeResponse demoMarketingPage(Json data, int perPage)
{
    const int total = static_cast<int>(data.size());
    Json page = Json::array();
    for (int i = 0; i < std::min(total, perPage); ++i)
        page.push_back(data[i]);
    return FakeResponse::json(200, {{"data", std::move(page)},
                                    {"meta",
                                     {{"current_page", 1},
                                      {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                                      {"per_page", perPage},
                                      {"total", total}}}});
}

int demoMarketingPerPage(const RecordedRequest &request)
{
    bool ok = false;
    const int perPage = request.queryValue(u"per_page"_s).toInt(&ok);
    return ok && perPage > 0 ? std::min(perPage, 100) : 15;
}

// A repeated key answers what its first request answered.
template<class Answer>
FakeResponse demoMarketingOnce(DemoMarketingBook &book, const RecordedRequest &request,
                               Answer answer)
{
    const QByteArray key = request.header("idempotency-key");
    const QByteArray keyed = request.path.toUtf8() + ' ' + key;
    if (!key.isEmpty() && book.answersByKey.contains(keyed))
        return book.answersByKey.value(keyed);
    FakeResponse response = answer();
    if (!key.isEmpty() && response.status < 300)
        book.answersByKey.insert(keyed, response);
    return response;
}

void registerDemoDiscountRoutes(FakeBackend &retail, std::shared_ptr<DemoMarketingBook> book)
{
    retail.on(
        "GET", u"/api/v1/discounts"_s, [book](const RecordedRequest &request, const RouteParams &) {
            const QString status = request.queryValue(u"status"_s);
            const QString type = request.queryValue(u"type"_s);
            const QString search = request.queryValue(u"search"_s);
            std::vector<Json> matches;
            for (const Json &discount : book->discounts) {
                if (!status.isEmpty() &&
                    json::toQString(json::member(discount, "status")) != status)
                    continue;
                if (!type.isEmpty() && json::toQString(json::member(discount, "type")) != type)
                    continue;
                const QString text = json::toQString(json::member(discount, "title")) + u' ' +
                                     json::toQString(json::member(discount, "code"));
                if (!search.isEmpty() && !text.contains(search, Qt::CaseInsensitive))
                    continue;
                matches.push_back(discount);
            }
            std::stable_sort(matches.begin(), matches.end(), [](const Json &a, const Json &b) {
                return json::member(a, "priority").get<int>() >
                       json::member(b, "priority").get<int>();
            });
            return demoMarketingPage(Json(matches), demoMarketingPerPage(request));
        });
    // A code-triggered discount needs a code no other discount holds.
    const auto refusal = [book](const Json &body,
                                const QString &ownId) -> std::optional<FakeResponse> {
        if (json::toQString(json::member(body, "trigger")) == u"automatic"_s)
            return std::nullopt;
        const QString code = json::toQString(json::member(body, "code")).trimmed();
        if (code.isEmpty())
            return demoMarketingRefusal(422, "The code field is required.");
        for (const Json &discount : book->discounts)
            if (json::toQString(json::member(discount, "id")) != ownId &&
                json::toQString(json::member(discount, "code"))
                        .compare(code, Qt::CaseInsensitive) == 0)
                return demoMarketingRefusal(422, "Code taken");
        return std::nullopt;
    };
    const auto apply = [](Json &discount, const Json &body) {
        for (auto it = body.begin(); it != body.end(); ++it)
            discount[it.key()] = it.value();
        if (json::toQString(json::member(discount, "trigger")) == u"automatic"_s)
            discount["code"] = nullptr;
        if (!body.contains("title"))
            discount["title"] = nullptr;
    };
    retail.on("POST", u"/api/v1/discounts"_s,
              [book, refusal, apply](const RecordedRequest &request, const RouteParams &) {
                  const Json body = demoMarketingBody(request);
                  if (auto refused = refusal(body, {}))
                      return *refused;
                  Json discount = demoDiscountSeed(0, kDemoDiscountSeeds[0]);
                  discount["code"] = nullptr;
                  discount["usage_count"] = 0;
                  discount["usage_limit"] = nullptr;
                  discount["once_per_customer"] = false;
                  apply(discount, body);
                  discount["id"] = "disc-" + std::to_string(book->nextDiscount++);
                  book->discounts.push_back(discount);
                  return FakeResponse::json(201, {{"data", discount}});
              });
    retail.on("PUT", u"/api/v1/discounts/:id"_s,
              [book, refusal, apply](const RecordedRequest &request, const RouteParams &params) {
                  Json *discount = demoFindDiscount(*book, params.value(u"id"_s));
                  if (!discount)
                      return demoMarketingRefusal(404, "Discount not found.");
                  const Json body = demoMarketingBody(request);
                  if (auto refused = refusal(body, params.value(u"id"_s)))
                      return *refused;
                  apply(*discount, body);
                  return FakeResponse::json(200, {{"data", *discount}});
              });
    retail.on("DELETE", u"/api/v1/discounts/:id"_s,
              [book](const RecordedRequest &, const RouteParams &params) {
                  const QString id = params.value(u"id"_s);
                  const auto before = book->discounts.size();
                  std::erase_if(book->discounts, [&id](const Json &discount) {
                      return json::toQString(json::member(discount, "id")) == id;
                  });
                  if (book->discounts.size() == before)
                      return demoMarketingRefusal(404, "Discount not found.");
                  return FakeResponse::empty(204);
              });
    retail.on("GET", u"/api/v1/discounts/:id/applications"_s,
              [book](const RecordedRequest &request, const RouteParams &params) {
                  if (!demoFindDiscount(*book, params.value(u"id"_s)))
                      return demoMarketingRefusal(404, "Discount not found.");
                  const Json uses = book->applications.value(params.value(u"id"_s), Json::array());
                  return demoMarketingPage(uses, demoMarketingPerPage(request));
              });
}

void registerDemoGiftCardRoutes(FakeBackend &retail, std::shared_ptr<DemoMarketingBook> book)
{
    FakeBackend *backend = &retail;
    retail.on("GET", u"/api/v1/gift-cards"_s,
              [book, backend](const RecordedRequest &request, const RouteParams &) {
                  const QString status = request.queryValue(u"status"_s);
                  Json data = Json::array();
                  // Newest first, as they were made.
                  for (auto it = book->cards.rbegin(); it != book->cards.rend(); ++it) {
                      if (!status.isEmpty() &&
                          json::toQString(json::member(it->record, "status")) != status)
                          continue;
                      data.push_back(demoGiftCardJson(*backend, request, *it));
                  }
                  return demoMarketingPage(std::move(data), demoMarketingPerPage(request));
              });
    retail.on(
        "POST", u"/api/v1/gift-cards"_s,
        [book, backend](const RecordedRequest &request, const RouteParams &) {
            return demoMarketingOnce(*book, request, [&] {
                const Json body = demoMarketingBody(request);
                const Json &initial = json::member(body, "initial_value");
                if (!initial.is_number() || initial.get<double>() < 0)
                    return demoMarketingRefusal(422, "The initial value field is required.");
                DemoGiftCard card;
                const int number = book->nextCard++;
                QString code = json::toQString(json::member(body, "code")).trimmed();
                if (code.isEmpty())
                    code = u"GIFT-%1"_s.arg(9000 + number);
                for (const DemoGiftCard &other : book->cards)
                    if (json::toQString(json::member(other.record, "code")) == code)
                        return demoMarketingRefusal(422, "The code has already been taken.");
                card.balanceCents = std::llround(initial.get<double>() * 100.0);
                card.record = {{"id", "gc-" + std::to_string(number)},
                               {"code", code.toStdString()},
                               {"initial_value", initial},
                               {"currency", json::member(body, "currency").is_string()
                                                ? json::member(body, "currency")
                                                : Json("MVR")},
                               {"customer_id", json::member(body, "customer_id")},
                               {"expires_at", json::member(body, "expires_at")},
                               {"note", json::member(body, "note")},
                               {"status", "active"},
                               {"disabled_at", nullptr},
                               {"created_at", demoNowIso()}};
                card.movements.push_back({{"id", "gct-" + std::to_string(book->nextMovement++)},
                                          {"amount", initial},
                                          {"order", nullptr},
                                          {"note", "Issued"},
                                          {"created_at", demoNowIso()}});
                book->cards.push_back(card);
                return FakeResponse::json(201,
                                          {{"data", demoGiftCardJson(*backend, request, card)}});
            });
        });
    retail.on(
        "PUT", u"/api/v1/gift-cards/:id"_s,
        [book, backend](const RecordedRequest &request, const RouteParams &params) {
            DemoGiftCard *card = demoFindCard(*book, params.value(u"id"_s));
            if (!card)
                return demoMarketingRefusal(404, "Gift card not found.");
            const Json body = demoMarketingBody(request);
            if (body.contains("customer_id"))
                card->record["customer_id"] = body["customer_id"];
            card->record["expires_at"] = json::member(body, "expires_at");
            card->record["note"] = json::member(body, "note");
            const QString status = json::toQString(json::member(body, "status"));
            if (status == u"disabled"_s) {
                card->record["status"] = "disabled";
                card->record["disabled_at"] = demoNowIso();
            } else if (status == u"active"_s) {
                card->record["status"] = "active";
                card->record["disabled_at"] = nullptr;
            }
            return FakeResponse::json(200, {{"data", demoGiftCardJson(*backend, request, *card)}});
        });
    retail.on("DELETE", u"/api/v1/gift-cards/:id"_s,
              [book](const RecordedRequest &, const RouteParams &params) {
                  DemoGiftCard *card = demoFindCard(*book, params.value(u"id"_s));
                  if (!card)
                      return demoMarketingRefusal(404, "Gift card not found.");
                  if (card->balanceCents > 0)
                      return demoMarketingRefusal(
                          422, "Gift cards with a remaining balance cannot be deleted.");
                  const QString id = params.value(u"id"_s);
                  std::erase_if(book->cards, [&id](const DemoGiftCard &each) {
                      return json::toQString(json::member(each.record, "id")) == id;
                  });
                  return FakeResponse::empty(204);
              });
    for (const bool enable : {true, false}) {
        retail.on(
            "POST",
            enable ? u"/api/v1/gift-cards/:id/enable"_s : u"/api/v1/gift-cards/:id/disable"_s,
            [book, backend, enable](const RecordedRequest &request, const RouteParams &params) {
                DemoGiftCard *card = demoFindCard(*book, params.value(u"id"_s));
                if (!card)
                    return demoMarketingRefusal(404, "Gift card not found.");
                card->record["status"] = enable ? "active" : "disabled";
                card->record["disabled_at"] = enable ? Json(nullptr) : Json(demoNowIso());
                return FakeResponse::json(200,
                                          {{"data", demoGiftCardJson(*backend, request, *card)}});
            });
    }
    retail.on(
        "POST", u"/api/v1/gift-cards/:id/adjust-balance"_s,
        [book, backend](const RecordedRequest &request, const RouteParams &params) {
            return demoMarketingOnce(*book, request, [&] {
                DemoGiftCard *card = demoFindCard(*book, params.value(u"id"_s));
                if (!card)
                    return demoMarketingRefusal(404, "Gift card not found.");
                const Json body = demoMarketingBody(request);
                const Json &amount = json::member(body, "amount");
                if (!amount.is_number() || amount.get<double>() == 0)
                    return demoMarketingRefusal(422, "The amount field is required.");
                const qint64 cents = std::llround(amount.get<double>() * 100.0);
                if (card->balanceCents + cents < 0)
                    return demoMarketingRefusal(422, "Insufficient gift card balance.");
                card->balanceCents += cents;
                if (json::toQString(json::member(card->record, "status")) == u"empty"_s &&
                    card->balanceCents > 0)
                    card->record["status"] = "active";
                card->movements.insert(card->movements.begin(),
                                       Json{{"id", "gct-" + std::to_string(book->nextMovement++)},
                                            {"amount", amount},
                                            {"order", nullptr},
                                            {"note", json::member(body, "reason")},
                                            {"created_at", demoNowIso()}});
                return FakeResponse::json(200,
                                          {{"data", demoGiftCardJson(*backend, request, *card)}});
            });
        });
    retail.on("GET", u"/api/v1/gift-cards/:id/transactions"_s,
              [book](const RecordedRequest &request, const RouteParams &params) {
                  DemoGiftCard *card = demoFindCard(*book, params.value(u"id"_s));
                  if (!card)
                      return demoMarketingRefusal(404, "Gift card not found.");
                  return demoMarketingPage(card->movements, demoMarketingPerPage(request));
              });
}

} // namespace

void registerDemoMarketingAdminRoutes(FakeBackend &retail)
{
    auto book = std::make_shared<DemoMarketingBook>(demoMarketingSeed());
    registerDemoDiscountRoutes(retail, book);
    registerDemoGiftCardRoutes(retail, book);
}

} // namespace kelvra::test
