#include "data/api/endpoints/session_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/models/record_format_exception.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"

namespace kelvra {

namespace {

const QString kSessionApiSessionsPath = QStringLiteral("/api/v1/pos/sessions");
const QString kSessionApiCurrentPath = QStringLiteral("/api/v1/pos/sessions/current");
const QString kSessionApiOpenPath = QStringLiteral("/api/v1/pos/sessions/open");

void putSessionNonEmptyText(Json &body, const char *key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        body[key] = value->toStdString();
}

void putSessionMap(Json &body, const char *key, const std::optional<Json> &value)
{
    if (value && value->is_object() && !value->empty())
        body[key] = *value;
}

RequestOptions sessionWriteOptions(const std::optional<QString> &idempotencyKey)
{
    HttpHeaders headers;
    if (idempotencyKey && !idempotencyKey->isEmpty())
        headers.insert("idempotency-key", idempotencyKey->toUtf8());
    return RequestOptions(std::move(headers));
}

Json sessionAnswerObject(HttpResponse response, const char *operation)
{
    if (!response.body.is_object())
        throw RecordFormatException(
            QStringLiteral("%1: the answer has no JSON object").arg(QLatin1String(operation)));
    return std::move(response.body);
}

} // namespace

SessionApi::SessionApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QString SessionApi::utcText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QCoro::Task<Json> SessionApi::getCurrentSession()
{
    auto client = m_client;
    auto request = client->get(kSessionApiCurrentPath);
    HttpResponse response = co_await std::move(request);
    co_return sessionAnswerObject(std::move(response), "getCurrentSession");
}

QCoro::Task<Json> SessionApi::openSession(Money openingBalance, std::optional<QString> locationId,
                                          std::optional<QString> registerId,
                                          std::optional<QString> notes,
                                          std::optional<Json> openingDenominations,
                                          std::optional<QDateTime> openedAt,
                                          std::optional<QString> idempotencyKey)
{
    Json body = Json::object();
    body["opening_balance"] = openingBalance.toReal();
    if (registerId)
        body["register_id"] = registerId->toStdString();
    if (locationId)
        body["location_id"] = locationId->toStdString();
    putSessionNonEmptyText(body, "notes", notes);
    if (openedAt)
        body["opened_at"] = utcText(*openedAt).toStdString();
    putSessionMap(body, "opening_denominations", openingDenominations);
    auto client = m_client;
    auto request = client->post(kSessionApiOpenPath, body, sessionWriteOptions(idempotencyKey));
    HttpResponse response = co_await std::move(request);
    co_return sessionAnswerObject(std::move(response), "openSession");
}

QCoro::Task<Json> SessionApi::closeSession(SessionClosing closing,
                                           std::optional<QString> idempotencyKey)
{
    const QString path = ApiConstants::posSessionClose(closing.sessionId);
    Json body = Json::object();
    body["closing_balance"] = closing.closingBalance.toReal();
    if (closing.countedCash)
        body["counted_cash"] = closing.countedCash->toReal();
    putSessionNonEmptyText(body, "notes", closing.notes);
    if (closing.closedAt)
        body["closed_at"] = utcText(*closing.closedAt).toStdString();
    putSessionMap(body, "closing_denominations", closing.closingDenominations);
    auto client = m_client;
    auto request = client->put(path, body, sessionWriteOptions(idempotencyKey));
    HttpResponse response = co_await std::move(request);
    co_return sessionAnswerObject(std::move(response), "closeSession");
}

QCoro::Task<Json> SessionApi::recordCashMovement(QString sessionId, QString type, Money amount,
                                                 QString reason, std::optional<QString> note,
                                                 std::optional<QString> idempotencyKey)
{
    const QString path = ApiConstants::posSessionCashMovement(sessionId);
    Json body = Json::object();
    body["type"] = type.toStdString();
    body["amount"] = amount.toReal();
    body["reason"] = reason.toStdString();
    putSessionNonEmptyText(body, "note", note);
    auto client = m_client;
    auto request = client->post(path, body, sessionWriteOptions(idempotencyKey));
    HttpResponse response = co_await std::move(request);
    co_return sessionAnswerObject(std::move(response), "recordCashMovement");
}

QCoro::Task<Json> SessionApi::forceCloseSession(QString sessionId, Money closingBalance,
                                                QString reason, std::optional<QString> notes,
                                                QString stepUpToken)
{
    const QString path = ApiConstants::posSessionForceClose(sessionId);
    Json body = Json::object();
    body["closing_balance"] = closingBalance.toReal();
    body["reason"] = reason.toStdString();
    putSessionNonEmptyText(body, "notes", notes);
    HttpHeaders headers;
    headers.insert("authorization", "Bearer " + stepUpToken.toUtf8());
    auto client = m_client;
    auto request = client->post(path, body, RequestOptions(std::move(headers)));
    HttpResponse response = co_await std::move(request);
    co_return sessionAnswerObject(std::move(response), "forceCloseSession");
}

QCoro::Task<Json> SessionApi::getSession(QString sessionId)
{
    const QString path = ApiConstants::posSession(sessionId);
    auto client = m_client;
    auto request = client->get(path);
    HttpResponse response = co_await std::move(request);
    co_return sessionAnswerObject(std::move(response), "getSession");
}

QCoro::Task<Json> SessionApi::getSessions(std::optional<QString> status)
{
    ApiClient::QueryParameters query{{QStringLiteral("page"), QStringLiteral("1")},
                                     {QStringLiteral("per_page"), QStringLiteral("20")}};
    if (status)
        query.append({QStringLiteral("status"), *status});
    auto client = m_client;
    auto request = client->get(kSessionApiSessionsPath, query);
    HttpResponse response = co_await std::move(request);
    co_return sessionAnswerObject(std::move(response), "getSessions");
}

const Provider<std::shared_ptr<SessionApi>> sessionApiProvider(
    [](Ref &ref) { return std::make_shared<SessionApi>(ref.read(apiClientProvider)); },
    ProviderOptions{QStringLiteral("sessionApiProvider")});

} // namespace kelvra
