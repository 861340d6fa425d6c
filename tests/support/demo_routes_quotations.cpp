// Demo routes of Kelvra Demo Mart's quotations: the list (newest first, 25 a page, by status,
// number or customer, and those due within a week), the statistics, one quotation, create and
// update priced on the server, delete, every status step with its refusals (422 with a
// "message"), copies, conversions into orders of the order routes, the activity, bulk send,
// decline and delete, and a PDF of each. The quotations saved at the till are numbered Q-1,
// Q-2, ... beside the seeded Q-1001 on. A repeated Idempotency-Key answers the first result
// and makes nothing new.

#include "support/demo_routes_quotations.h"
#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDate>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

using DemoQuotationBook = demo_quotations::Book;

FakeResponse demoQuotationRefusal(int status, const QString &message)
{
    return FakeResponse::json(status, Json{{"message", message.toStdString()}});
}

FakeResponse demoQuotationMissing()
{
    return demoQuotationRefusal(404, u"Quotation not found."_s);
}

Json demoQuotationBody(const RecordedRequest &request)
{
    try {
        const Json body = request.json();
        return body.is_object() ? body : Json::object();
    } catch (...) {
        return Json::object();
    }
}

// Answers a keyed write once: a repeated key gets the first answer, and nothing is made.
template<typename F>
FakeResponse demoQuotationOnce(DemoQuotationBook &book, const RecordedRequest &request, F write)
{
    const QByteArray key = request.header("idempotency-key");
    if (!key.isEmpty() && book.answered.contains(key))
        return book.answered.value(key);
    FakeResponse answer = write();
    if (!key.isEmpty() && answer.status < 300)
        book.answered.insert(key, answer);
    return answer;
}

bool demoQuotationMatches(const Json &quotation, const QString &search)
{
    for (const char *key : {"quotation_number", "customer_name"}) {
        if (json::toQString(json::member(quotation, key)).contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int demoQuotationQueryNumber(const RecordedRequest &request, const QString &key, int fallback)
{
    bool ok = false;
    const int value = request.queryValue(key).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

FakeResponse demoQuotationList(DemoQuotationBook &book, const RecordedRequest &request)
{
    const QString status = request.queryValue(u"status"_s);
    const QString search = request.queryValue(u"search"_s).trimmed();
    const bool dueSoon = request.queryValue(u"expiring_soon"_s) == u"1"_s;
    const QDate today = demoToday();
    std::vector<const Json *> rows;
    for (auto it = book.quotations.rbegin(); it != book.quotations.rend(); ++it) {
        const Json &quotation = *it;
        if (!status.isEmpty() && json::toQString(json::member(quotation, "status")) != status)
            continue;
        if (!search.isEmpty() && !demoQuotationMatches(quotation, search))
            continue;
        if (dueSoon && !demo_quotations::expiringSoon(quotation, today))
            continue;
        rows.push_back(&quotation);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Json *a, const Json *b) {
        return json::toQString(json::member((*a), "created_at")) >
               json::toQString(json::member((*b), "created_at"));
    });
    const int perPage = std::min(demoQuotationQueryNumber(request, u"per_page"_s, 25), 100);
    const int total = int(rows.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    const int page = demoQuotationQueryNumber(request, u"page"_s, 1);
    Json data = Json::array();
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        data.push_back(*rows[std::size_t(i)]);
    return FakeResponse::json(200, Json{{"data", std::move(data)},
                                        {"meta",
                                         {{"current_page", page},
                                          {"last_page", lastPage},
                                          {"per_page", perPage},
                                          {"total", total}}}});
}

FakeResponse demoQuotationStats(const DemoQuotationBook &book)
{
    Json byStatus = Json::object();
    for (const char *status :
         {"draft", "pending_approval", "approved", "sent", "viewed", "accepted", "declined",
          "partially_converted", "converted", "expired", "cancelled"})
        byStatus[status] = 0;
    int dueSoon = 0;
    const QDate today = demoToday();
    for (const Json &quotation : book.quotations) {
        const std::string status = json::member(quotation, "status").get<std::string>();
        byStatus[status] = byStatus.value(status, 0) + 1;
        if (demo_quotations::expiringSoon(quotation, today))
            ++dueSoon;
    }
    const int awaiting = byStatus["pending_approval"].get<int>();
    return FakeResponse::json(200, Json{{"data",
                                         {{"by_status", std::move(byStatus)},
                                          {"expiring_soon", dueSoon},
                                          {"pending_approval", awaiting}}}});
}

FakeResponse demoQuotationAction(FakeBackend &retail, DemoQuotationBook &book,
                                 const RecordedRequest &request, const QString &id,
                                 const QString &action)
{
    Json *quotation = demo_quotations::find(book, id);
    if (!quotation)
        return demoQuotationMissing();
    if (action == u"duplicate"_s) {
        return demoQuotationOnce(book, request, [&] {
            Json copy = demo_quotations::copied(book, *quotation);
            book.quotations.push_back(copy);
            return FakeResponse::json(201, Json{{"data", std::move(copy)}});
        });
    }
    if (action == u"convert"_s) {
        return demoQuotationOnce(book, request, [&] {
            if (const auto refusal = demo_quotations::conversionRefusal(*quotation))
                return demoQuotationRefusal(422, *refusal);
            // The order is the order routes' own, numbered and priced as any other.
            RecordedRequest create = request;
            create.path = u"/api/v1/orders"_s;
            create.rawPath = create.path.toUtf8();
            create.query = QUrlQuery();
            create.rawQuery.clear();
            create.body = json::dump(demo_quotations::orderBody(*quotation));
            create.headers.remove("idempotency-key");
            const FakeResponse made = retail.dispatch(create);
            const Json &order = json::member(made.body, "data");
            if (made.status >= 300 || !order.is_object())
                return made;
            demo_quotations::convert(book, *quotation, order);
            return FakeResponse::json(
                200, Json{{"data", {{"quotation", *quotation}, {"order", order}}}});
        });
    }
    if (const auto refusal =
            demo_quotations::step(book, *quotation, action, demoQuotationBody(request)))
        return demoQuotationRefusal(422, *refusal);
    if (action == u"resend"_s)
        return FakeResponse::json(200, Json{{"message", "Quotation sent again."}});
    return FakeResponse::json(200, Json{{"data", *quotation}});
}

FakeResponse demoQuotationBulk(DemoQuotationBook &book, const RecordedRequest &request)
{
    const Json body = demoQuotationBody(request);
    const QString action = json::toQString(json::member(body, "action"));
    const Json &ids = json::member(body, "ids");
    if (!ids.is_array() || ids.empty())
        return demoQuotationRefusal(422, u"Choose at least one quotation."_s);
    if (action != u"send"_s && action != u"decline"_s && action != u"delete"_s)
        return demoQuotationRefusal(422, u"Unknown bulk action."_s);
    int queued = 0;
    for (const Json &value : ids) {
        const QString id = json::toQString(value);
        Json *quotation = demo_quotations::find(book, id);
        if (!quotation)
            continue;
        if (action == u"delete"_s) {
            if (demo_quotations::deletable(*quotation) && demo_quotations::remove(book, id))
                ++queued;
        } else if (!demo_quotations::step(book, *quotation, action, body)) {
            ++queued;
        }
    }
    return FakeResponse::json(200, Json{{"data", {{"queued", queued}}}});
}

} // namespace

void registerDemoQuotationRoutes(FakeBackend &retail)
{
    auto book = std::make_shared<DemoQuotationBook>(demo_quotations::seededBook(demoToday()));
    const QString list = u"/api/v1/quotations"_s;
    const QString one = u"/api/v1/quotations/:id"_s;

    retail.on("GET", list, [book](const RecordedRequest &request, const RouteParams &) {
        return demoQuotationList(*book, request);
    });
    retail.on("POST", list, [book](const RecordedRequest &request, const RouteParams &) {
        return demoQuotationOnce(*book, request, [&] {
            const Json body = demoQuotationBody(request);
            const Json &items = json::member(body, "items");
            if (!items.is_array() || items.empty())
                return demoQuotationRefusal(422, u"A quotation needs at least one item."_s);
            Json quotation = demo_quotations::made(*book, body);
            book->quotations.push_back(quotation);
            return FakeResponse::json(201, Json{{"data", std::move(quotation)}});
        });
    });
    retail.on("GET", one, [book](const RecordedRequest &, const RouteParams &params) {
        const Json *quotation = demo_quotations::find(*book, params.value(u"id"_s));
        return quotation ? FakeResponse::json(200, Json{{"data", *quotation}})
                         : demoQuotationMissing();
    });
    retail.on(
        "GET", u"/api/v1/quotations/stats"_s,
        [book](const RecordedRequest &, const RouteParams &) { return demoQuotationStats(*book); });
    retail.on("PUT", one, [book](const RecordedRequest &request, const RouteParams &params) {
        Json *quotation = demo_quotations::find(*book, params.value(u"id"_s));
        if (!quotation)
            return demoQuotationMissing();
        if (!demo_quotations::deletable(*quotation))
            return demoQuotationRefusal(422, u"A converted quotation cannot be changed."_s);
        const Json body = demoQuotationBody(request);
        const Json &items = json::member(body, "items");
        if (!items.is_array() || items.empty())
            return demoQuotationRefusal(422, u"A quotation needs at least one item."_s);
        demo_quotations::revised(*book, *quotation, body);
        return FakeResponse::json(200, Json{{"data", *quotation}});
    });
    retail.on("DELETE", one, [book](const RecordedRequest &, const RouteParams &params) {
        const QString id = params.value(u"id"_s);
        const Json *quotation = demo_quotations::find(*book, id);
        if (!quotation)
            return demoQuotationMissing();
        if (!demo_quotations::deletable(*quotation))
            return demoQuotationRefusal(422, u"A converted quotation cannot be deleted."_s);
        demo_quotations::remove(*book, id);
        return FakeResponse::empty(204);
    });
    retail.on("POST", u"/api/v1/quotations/:id/:action"_s,
              [&retail, book](const RecordedRequest &request, const RouteParams &params) {
                  return demoQuotationAction(retail, *book, request, params.value(u"id"_s),
                                             params.value(u"action"_s));
              });
    retail.on("POST", u"/api/v1/quotations/bulk"_s,
              [book](const RecordedRequest &request, const RouteParams &) {
                  return demoQuotationBulk(*book, request);
              });
    retail.on(
        "GET", u"/api/v1/quotations/:id/activity"_s,
        [book](const RecordedRequest &, const RouteParams &params) {
            const QString id = params.value(u"id"_s);
            if (!demo_quotations::find(*book, id))
                return demoQuotationMissing();
            return FakeResponse::json(200, Json{{"data", book->activity.value(id, Json::array())}});
        });
    retail.on("GET", u"/api/v1/quotations/:id/pdf"_s,
              [book](const RecordedRequest &, const RouteParams &params) {
                  const Json *quotation = demo_quotations::find(*book, params.value(u"id"_s));
                  if (!quotation)
                      return demoQuotationMissing();
                  return FakeResponse::raw(200, demo_quotations::pdf(*quotation),
                                           "application/pdf");
              });
}

} // namespace kelvra::test
