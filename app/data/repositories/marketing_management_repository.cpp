#include "data/repositories/marketing_management_repository.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"

#include <exception>
#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kMarketingDiscountsPath = u"/api/v1/discounts"_s;
const QString kMarketingGiftCardsPath = u"/api/v1/gift-cards"_s;
const QString kMarketingCollectionsPath = u"/api/v1/collections"_s;
const QString kMarketingProductsPath = u"/api/v1/products"_s;
const QString kMarketingProductSearchPath = u"/api/v1/products/search"_s;
const QString kMarketingCustomersPath = u"/api/v1/customers"_s;
const QString kMarketingCustomerSearchPath = u"/api/v1/customers/search"_s;

using MarketingCall = std::function<QCoro::Task<Json>()>;

// The call's answer; a request failure becomes the ApiException the screens show: the
// answer's "message" in its text form, else `fallback`. Anything else passes unchanged.
QCoro::Task<Json> marketingCall(MarketingCall call, QString fallback)
{
    std::exception_ptr failure;
    QString message = fallback;
    try {
        auto task = call();
        co_return co_await std::move(task);
    } catch (const RequestFailure &request) {
        failure = std::current_exception();
        if (request.response() && request.response()->body.is_object()) {
            const Json &said = json::member(request.response()->body, "message");
            if (!said.is_null())
                message = json::textOf(said);
        }
    }
    throw ApiException(message, std::nullopt, failure);
}

RequestOptions marketingKeyed(const QString &idempotencyKey)
{
    RequestOptions options;
    if (!idempotencyKey.isEmpty())
        options.headers.insert(QByteArray(kIdempotencyKeyHeader).toLower(),
                               idempotencyKey.toUtf8());
    return options;
}

Json marketingData(const Json &answer)
{
    return marketing_read::object(json::member(answer, "data"));
}

QList<MarketingSelectionOption> marketingOptions(const Json &answer)
{
    QList<MarketingSelectionOption> options;
    // The customer search sends its list as "data"."customers".
    const Json &outer = json::member(answer, "data");
    const Json &data = outer.is_object() ? json::member(outer, "customers") : outer;
    if (!data.is_array())
        return options;
    for (const Json &element : data) {
        if (!element.is_object())
            continue;
        MarketingSelectionOption option = MarketingSelectionOption::fromJson(element);
        if (!option.id.isEmpty())
            options.append(std::move(option));
    }
    return options;
}

void marketingFirstPage(ApiClient::QueryParameters &query, int perPage)
{
    query.append({u"page"_s, u"1"_s});
    query.append({u"per_page"_s, QString::number(perPage)});
}

} // namespace

MarketingManagementRepository::MarketingManagementRepository(std::shared_ptr<ApiClient> client,
                                                             Clock &clock)
    : m_client(std::move(client))
    , m_clock(clock)
{}

QCoro::Task<MarketingPage<AdminDiscountCode>>
MarketingManagementRepository::listDiscounts(QString search, QString status, QString type)
{
    ApiClient::QueryParameters query;
    marketingFirstPage(query, kListPageSize);
    query.append({u"sort"_s, u"priority"_s});
    query.append({u"direction"_s, u"desc"_s});
    if (status != u"all"_s)
        query.append({u"status"_s, status});
    if (type != u"all"_s)
        query.append({u"type"_s, type});
    if (const QString trimmed = search.trimmed(); !trimmed.isEmpty())
        query.append({u"search"_s, trimmed});
    const auto client = m_client;
    const Json answer = co_await marketingCall(
        [client, query] { return getJson(client, kMarketingDiscountsPath, answerAsSent, query); },
        u"Failed to load discount codes"_s);
    co_return readMarketingPage(answer, &AdminDiscountCode::fromJson);
}

QCoro::Task<AdminDiscountCode>
MarketingManagementRepository::saveDiscount(Json payload, std::optional<QString> id)
{
    const auto client = m_client;
    const Json answer = co_await marketingCall(
        [client, payload, id]() -> QCoro::Task<Json> {
            if (!id)
                return postJson(client, kMarketingDiscountsPath, payload);
            return putJson(client, ApiConstants::discount(*id), payload);
        },
        u"Failed to save discount code"_s);
    co_return AdminDiscountCode::fromJson(marketingData(answer));
}

QCoro::Task<> MarketingManagementRepository::deleteDiscount(QString id)
{
    const auto client = m_client;
    co_await marketingCall([client, id] { return deleteJson(client, ApiConstants::discount(id)); },
                           u"Failed to delete discount code"_s);
}

QCoro::Task<MarketingPage<DiscountApplicationRecord>>
MarketingManagementRepository::discountApplications(QString id)
{
    const auto client = m_client;
    const Json answer = co_await marketingCall(
        [client, id] {
            ApiClient::QueryParameters query;
            marketingFirstPage(query, kHistoryPageSize);
            return getJson(client, ApiConstants::discountApplications(id), answerAsSent, query);
        },
        u"Failed to load discount applications"_s);
    co_return readMarketingPage(answer, &DiscountApplicationRecord::fromJson);
}

QCoro::Task<MarketingPage<AdminGiftCard>>
MarketingManagementRepository::listGiftCards(QString status)
{
    ApiClient::QueryParameters query;
    marketingFirstPage(query, kListPageSize);
    query.append({u"sort"_s, u"created_at"_s});
    query.append({u"direction"_s, u"desc"_s});
    if (status != u"all"_s)
        query.append({u"status"_s, status});
    const auto client = m_client;
    const Json answer = co_await marketingCall(
        [client, query] { return getJson(client, kMarketingGiftCardsPath, answerAsSent, query); },
        u"Failed to load gift cards"_s);
    const QDateTime now = m_clock.now();
    co_return readMarketingPage(
        answer, [&now](const Json &card) { return AdminGiftCard::fromJson(card, now); });
}

QCoro::Task<AdminGiftCard> MarketingManagementRepository::saveGiftCard(Json payload,
                                                                       std::optional<QString> id,
                                                                       QString idempotencyKey)
{
    const auto client = m_client;
    const Json answer = co_await marketingCall(
        [client, payload, id, idempotencyKey]() -> QCoro::Task<Json> {
            if (!id)
                return postJson(client, kMarketingGiftCardsPath, payload, answerAsSent,
                                marketingKeyed(idempotencyKey));
            return putJson(client, ApiConstants::giftCard(*id), payload);
        },
        u"Failed to save gift card"_s);
    co_return AdminGiftCard::fromJson(marketingData(answer), m_clock.now());
}

QCoro::Task<> MarketingManagementRepository::deleteGiftCard(QString id)
{
    const auto client = m_client;
    co_await marketingCall([client, id] { return deleteJson(client, ApiConstants::giftCard(id)); },
                           u"Failed to delete gift card"_s);
}

QCoro::Task<AdminGiftCard> MarketingManagementRepository::setGiftCardEnabled(bool enabled,
                                                                             QString id)
{
    const auto client = m_client;
    const Json answer = co_await marketingCall(
        [client, id, enabled] {
            return postJson(client, enabled ? ApiConstants::giftCardEnable(id)
                                            : ApiConstants::giftCardDisable(id));
        },
        enabled ? u"Failed to enable gift card"_s : u"Failed to disable gift card"_s);
    co_return AdminGiftCard::fromJson(marketingData(answer), m_clock.now());
}

QCoro::Task<AdminGiftCard>
MarketingManagementRepository::adjustGiftCardBalance(QString id, std::int64_t amountCents,
                                                     QString reason, QString idempotencyKey)
{
    Json body = Json::object();
    body["amount"] = centsToDouble(amountCents);
    body["reason"] = json::fromQString(reason);
    const auto client = m_client;
    const Json answer = co_await marketingCall(
        [client, id, body, idempotencyKey] {
            return postJson(client, ApiConstants::giftCardAdjustBalance(id), body, answerAsSent,
                            marketingKeyed(idempotencyKey));
        },
        u"Failed to adjust gift card balance"_s);
    co_return AdminGiftCard::fromJson(marketingData(answer), m_clock.now());
}

QCoro::Task<MarketingPage<GiftCardTransactionRecord>>
MarketingManagementRepository::giftCardTransactions(QString id)
{
    const auto client = m_client;
    const Json answer = co_await marketingCall(
        [client, id] {
            ApiClient::QueryParameters query;
            marketingFirstPage(query, kHistoryPageSize);
            return getJson(client, ApiConstants::giftCardTransactions(id), answerAsSent, query);
        },
        u"Failed to load gift card transactions"_s);
    co_return readMarketingPage(answer, &GiftCardTransactionRecord::fromJson);
}

QCoro::Task<QList<MarketingSelectionOption>>
MarketingManagementRepository::searchDiscountTargets(QString query, QString kind)
{
    const QString trimmed = query.trimmed();
    ApiClient::QueryParameters parameters;
    QString path;
    if (kind == u"collection"_s) {
        path = kMarketingCollectionsPath;
        marketingFirstPage(parameters, kPickerPageSize);
        parameters.append({u"sort"_s, u"title"_s});
        parameters.append({u"direction"_s, u"asc"_s});
        if (!trimmed.isEmpty())
            parameters.append({u"search"_s, trimmed});
    } else if (!trimmed.isEmpty()) {
        path = kMarketingProductSearchPath;
        parameters.append({u"q"_s, trimmed});
        parameters.append({u"limit"_s, QString::number(kPickerPageSize)});
    } else {
        path = kMarketingProductsPath;
        marketingFirstPage(parameters, kPickerPageSize);
        parameters.append({u"status"_s, u"active"_s});
    }
    const auto client = m_client;
    const Json answer = co_await marketingCall(
        [client, path, parameters] { return getJson(client, path, answerAsSent, parameters); },
        kind == u"collection"_s ? u"Failed to load collections"_s : u"Failed to load products"_s);
    co_return marketingOptions(answer);
}

QCoro::Task<QList<MarketingSelectionOption>>
MarketingManagementRepository::searchGiftCardCustomers(QString query)
{
    const QString trimmed = query.trimmed();
    ApiClient::QueryParameters parameters;
    QString path = kMarketingCustomersPath;
    if (!trimmed.isEmpty()) {
        path = kMarketingCustomerSearchPath;
        parameters.append({u"q"_s, trimmed});
        parameters.append({u"limit"_s, QString::number(kPickerPageSize)});
    } else {
        marketingFirstPage(parameters, kPickerPageSize);
    }
    const auto client = m_client;
    const Json answer = co_await marketingCall(
        [client, path, parameters] { return getJson(client, path, answerAsSent, parameters); },
        u"Failed to load customers"_s);
    co_return marketingOptions(answer);
}

} // namespace kelvra
