// Demo routes of each demo store's discount and gift card administration, answering as the
// server does, over the store's book that the till reads too (demo_marketing_book.h).
// Discounts are listed by priority, highest first, filtered by status, type and a search of
// title or code, created (a code already taken is refused), changed and deleted, each with its
// applications. Gift cards with their movements are issued (under an Idempotency-Key a
// repeated issue answers the first card), changed (a null "customer_id" removes the owner),
// enabled, disabled, deleted (refused while a balance is left) and adjusted (a repeated key
// answers the first result and moves the balance once; a debit beyond the balance is
// refused). Every write shows in later reads, at the till as in the back office.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_marketing_book.h"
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

// A new discount's fields before its body is laid over them.
Json demoNewDiscount()
{
    return {{"code", nullptr},
            {"title", nullptr},
            {"trigger", "code"},
            {"type", "percentage"},
            {"value", nullptr},
            {"minimum_amount", nullptr},
            {"minimum_quantity", nullptr},
            {"applies_to", "all"},
            {"applies_to_ids", Json::array()},
            {"usage_limit", nullptr},
            {"usage_count", 0},
            {"once_per_customer", false},
            {"eligibility_type", "all"},
            {"eligible_customer_tags", Json::array()},
            {"starts_at", nullptr},
            {"ends_at", nullptr},
            {"status", "active"},
            {"priority", 0},
            {"exclusive", false},
            {"combines_with", Json::array()},
            {"channels", Json::array()},
            {"bxgy_config", nullptr}};
}

Json *demoFindDiscount(DemoStoreMarketing &book, const QString &id)
{
    for (Json &discount : book.discounts)
        if (json::toQString(json::member(discount, "id")) == id)
            return &discount;
    return nullptr;
}

DemoGiftCard *demoFindCard(DemoStoreMarketing &book, const QString &id)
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
FakeResponse demoMarketingOnce(DemoStoreMarketing &book, const RecordedRequest &request,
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

void registerDemoDiscountRoutes(FakeBackend &retail, std::shared_ptr<DemoMarketingBook> books)
{
    retail.on(
        "GET", u"/api/v1/discounts"_s,
        [books](const RecordedRequest &request, const RouteParams &) {
            const DemoStoreMarketing &book = books->of(request);
            const QString status = request.queryValue(u"status"_s);
            const QString type = request.queryValue(u"type"_s);
            const QString search = request.queryValue(u"search"_s);
            std::vector<Json> matches;
            for (const Json &discount : book.discounts) {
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
    const auto refusal = [](const DemoStoreMarketing &book, const Json &body,
                            const QString &ownId) -> std::optional<FakeResponse> {
        if (json::toQString(json::member(body, "trigger")) == u"automatic"_s)
            return std::nullopt;
        const QString code = json::toQString(json::member(body, "code")).trimmed();
        if (code.isEmpty())
            return demoMarketingRefusal(422, "The code field is required.");
        for (const Json &discount : book.discounts)
            if (json::toQString(json::member(discount, "id")) != ownId &&
                json::toQString(json::member(discount, "code"))
                        .compare(code, Qt::CaseInsensitive) == 0)
                return demoMarketingRefusal(422, "Code taken");
        return std::nullopt;
    };
    // The editor sends its whole form: what it leaves out is not set.
    const auto apply = [](Json &discount, const Json &body) {
        for (auto it = body.begin(); it != body.end(); ++it)
            discount[it.key()] = it.value();
        if (json::toQString(json::member(discount, "trigger")) == u"automatic"_s)
            discount["code"] = nullptr;
        for (const char *optional : {"title", "value", "starts_at", "ends_at", "minimum_amount",
                                     "minimum_quantity", "usage_limit", "bxgy_config"})
            if (!body.contains(optional))
                discount[optional] = nullptr;
        if (!body.contains("combines_with"))
            discount["combines_with"] = Json::array();
    };
    retail.on("POST", u"/api/v1/discounts"_s,
              [books, refusal, apply](const RecordedRequest &request, const RouteParams &) {
                  DemoStoreMarketing &book = books->of(request);
                  const Json body = demoMarketingBody(request);
                  if (auto refused = refusal(book, body, {}))
                      return *refused;
                  Json discount = demoNewDiscount();
                  apply(discount, body);
                  discount["id"] = "disc-" + std::to_string(book.nextDiscount++);
                  book.discounts.push_back(discount);
                  return FakeResponse::json(201, {{"data", discount}});
              });
    retail.on("PUT", u"/api/v1/discounts/:id"_s,
              [books, refusal, apply](const RecordedRequest &request, const RouteParams &params) {
                  DemoStoreMarketing &book = books->of(request);
                  Json *discount = demoFindDiscount(book, params.value(u"id"_s));
                  if (!discount)
                      return demoMarketingRefusal(404, "Discount not found.");
                  const Json body = demoMarketingBody(request);
                  if (auto refused = refusal(book, body, params.value(u"id"_s)))
                      return *refused;
                  apply(*discount, body);
                  return FakeResponse::json(200, {{"data", *discount}});
              });
    retail.on("DELETE", u"/api/v1/discounts/:id"_s,
              [books](const RecordedRequest &request, const RouteParams &params) {
                  DemoStoreMarketing &book = books->of(request);
                  const QString id = params.value(u"id"_s);
                  const auto before = book.discounts.size();
                  std::erase_if(book.discounts, [&id](const Json &discount) {
                      return json::toQString(json::member(discount, "id")) == id;
                  });
                  if (book.discounts.size() == before)
                      return demoMarketingRefusal(404, "Discount not found.");
                  return FakeResponse::empty(204);
              });
    retail.on("GET", u"/api/v1/discounts/:id/applications"_s,
              [books](const RecordedRequest &request, const RouteParams &params) {
                  DemoStoreMarketing &book = books->of(request);
                  if (!demoFindDiscount(book, params.value(u"id"_s)))
                      return demoMarketingRefusal(404, "Discount not found.");
                  const Json uses = book.applications.value(params.value(u"id"_s), Json::array());
                  return demoMarketingPage(uses, demoMarketingPerPage(request));
              });
}

void registerDemoGiftCardRoutes(FakeBackend &retail, std::shared_ptr<DemoMarketingBook> books)
{
    FakeBackend *backend = &retail;
    retail.on("GET", u"/api/v1/gift-cards"_s,
              [books, backend](const RecordedRequest &request, const RouteParams &) {
                  const DemoStoreMarketing &book = books->of(request);
                  const QString status = request.queryValue(u"status"_s);
                  Json data = Json::array();
                  // Newest first, as they were made.
                  for (auto it = book.cards.rbegin(); it != book.cards.rend(); ++it) {
                      if (!status.isEmpty() &&
                          json::toQString(json::member(it->record, "status")) != status)
                          continue;
                      data.push_back(demoGiftCardJson(*backend, request, *it));
                  }
                  return demoMarketingPage(std::move(data), demoMarketingPerPage(request));
              });
    retail.on(
        "POST", u"/api/v1/gift-cards"_s,
        [books, backend](const RecordedRequest &request, const RouteParams &) {
            DemoStoreMarketing &book = books->of(request);
            return demoMarketingOnce(book, request, [&] {
                const Json body = demoMarketingBody(request);
                const Json &initial = json::member(body, "initial_value");
                if (!initial.is_number() || initial.get<double>() < 0)
                    return demoMarketingRefusal(422, "The initial value field is required.");
                DemoGiftCard card;
                const int number = book.nextCard++;
                QString code = json::toQString(json::member(body, "code")).trimmed();
                if (code.isEmpty())
                    code = u"GIFT-%1"_s.arg(9000 + number);
                for (const DemoGiftCard &other : book.cards)
                    if (json::toQString(json::member(other.record, "code"))
                            .compare(code, Qt::CaseInsensitive) == 0)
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
                card.movements.push_back({{"id", "gct-" + std::to_string(book.nextMovement++)},
                                          {"amount", initial},
                                          {"order", nullptr},
                                          {"note", "Issued"},
                                          {"created_at", demoNowIso()}});
                book.cards.push_back(card);
                return FakeResponse::json(201,
                                          {{"data", demoGiftCardJson(*backend, request, card)}});
            });
        });
    retail.on(
        "PUT", u"/api/v1/gift-cards/:id"_s,
        [books, backend](const RecordedRequest &request, const RouteParams &params) {
            DemoGiftCard *card = demoFindCard(books->of(request), params.value(u"id"_s));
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
              [books](const RecordedRequest &request, const RouteParams &params) {
                  DemoStoreMarketing &book = books->of(request);
                  DemoGiftCard *card = demoFindCard(book, params.value(u"id"_s));
                  if (!card)
                      return demoMarketingRefusal(404, "Gift card not found.");
                  if (card->balanceCents > 0)
                      return demoMarketingRefusal(
                          422, "Gift cards with a remaining balance cannot be deleted.");
                  const QString id = params.value(u"id"_s);
                  std::erase_if(book.cards, [&id](const DemoGiftCard &each) {
                      return json::toQString(json::member(each.record, "id")) == id;
                  });
                  return FakeResponse::empty(204);
              });
    for (const bool enable : {true, false}) {
        retail.on(
            "POST",
            enable ? u"/api/v1/gift-cards/:id/enable"_s : u"/api/v1/gift-cards/:id/disable"_s,
            [books, backend, enable](const RecordedRequest &request, const RouteParams &params) {
                DemoGiftCard *card = demoFindCard(books->of(request), params.value(u"id"_s));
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
        [books, backend](const RecordedRequest &request, const RouteParams &params) {
            DemoStoreMarketing &book = books->of(request);
            return demoMarketingOnce(book, request, [&] {
                DemoGiftCard *card = demoFindCard(book, params.value(u"id"_s));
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
                const QString status = json::toQString(json::member(card->record, "status"));
                if (status == u"empty"_s && card->balanceCents > 0)
                    card->record["status"] = "active";
                else if (status == u"active"_s && card->balanceCents == 0)
                    card->record["status"] = "empty";
                card->movements.insert(card->movements.begin(),
                                       Json{{"id", "gct-" + std::to_string(book.nextMovement++)},
                                            {"amount", amount},
                                            {"order", nullptr},
                                            {"note", json::member(body, "reason")},
                                            {"created_at", demoNowIso()}});
                return FakeResponse::json(200,
                                          {{"data", demoGiftCardJson(*backend, request, *card)}});
            });
        });
    retail.on("GET", u"/api/v1/gift-cards/:id/transactions"_s,
              [books](const RecordedRequest &request, const RouteParams &params) {
                  DemoGiftCard *card = demoFindCard(books->of(request), params.value(u"id"_s));
                  if (!card)
                      return demoMarketingRefusal(404, "Gift card not found.");
                  return demoMarketingPage(card->movements, demoMarketingPerPage(request));
              });
}

} // namespace

void registerDemoMarketingAdminRoutes(FakeBackend &retail)
{
    const std::shared_ptr<DemoMarketingBook> books = demoMarketingBook(retail);
    registerDemoDiscountRoutes(retail, books);
    registerDemoGiftCardRoutes(retail, books);
}

} // namespace kelvra::test
