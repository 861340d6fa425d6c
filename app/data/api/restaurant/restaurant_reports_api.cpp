#include "data/api/restaurant/restaurant_reports_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/utils/async/thread_pool_run.h"

#include <QtCore/QStringDecoder>

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void putPresent(ApiClient::QueryParameters &parameters, const QString &name,
                const std::optional<QString> &value)
{
    if (value)
        parameters.append({name, *value});
}

// The media type of a content-type header: before the first ";", trimmed, lower-cased.
QByteArray mediaType(const QByteArray &contentType)
{
    const qsizetype end = contentType.indexOf(';');
    return (end < 0 ? contentType : contentType.left(end)).trimmed().toLower();
}

// The "message" of a JSON refusal; none when the body says none. A body that is not UTF-8
// or not JSON raises the decoder's error.
std::optional<QString> refusalMessage(const HttpResponse &response)
{
    if (!response.headers.value("content-type").toLower().contains("application/json"))
        return std::nullopt;
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(response.bytes);
    if (decoder.hasError())
        throw FormatException(u"The error answer is not valid UTF-8."_s);
    const Json answer = Json::parse(text.toStdString());
    const Json &message = json::member(answer, "message");
    if (!answer.is_object() || !message.is_string())
        return std::nullopt;
    return json::toQString(message);
}

} // namespace

RestaurantReportsApi::RestaurantReportsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<OperationalReport> RestaurantReportsApi::operational(OperationalReportQuery query)
{
    const auto client = m_client;
    ApiClient::QueryParameters parameters;
    putPresent(parameters, u"from"_s, query.from);
    putPresent(parameters, u"to"_s, query.to);
    putPresent(parameters, u"type"_s, query.type);
    putPresent(parameters, u"server_id"_s, query.serverId);
    auto request = client->get(u"/api/v1/reports/operational"_s, std::move(parameters));
    HttpResponse response = co_await std::move(request);
    if (!json::member(response.body, "data").is_object())
        throw FormatException(OperationalReport::missingMessage());
    auto reading = runInThreadPool([body = std::move(response.body)] {
        return OperationalReport::fromJson(json::member(body, "data"));
    });
    co_return co_await std::move(reading);
}

QCoro::Task<QByteArray> RestaurantReportsApi::exportOperational(QString from, QString to,
                                                                QString section,
                                                                std::optional<QString> type,
                                                                std::optional<QString> serverId)
{
    const auto client = m_client;
    ApiClient::QueryParameters parameters{
        {u"from"_s, from}, {u"to"_s, to}, {u"section"_s, section}};
    putPresent(parameters, u"type"_s, type);
    putPresent(parameters, u"server_id"_s, serverId);
    RequestOptions options;
    options.headers.insert("accept", "application/json");
    options.extra[kResponseBytesFlag] = true;
    std::optional<HttpResponse> answer;
    std::optional<RequestFailure> refused;
    try {
        auto request = client->get(u"/api/v1/reports/operational/export"_s, std::move(parameters),
                                   std::move(options));
        answer = co_await std::move(request);
    } catch (const RequestFailure &failure) {
        refused = failure;
    }
    if (refused) {
        const std::optional<HttpResponse> &response = refused->response();
        if (response && !response->bytes.isEmpty()) {
            if (const std::optional<QString> message = refusalMessage(*response))
                throw RequestFailure(refused->request(), refused->kind(), refused->response(),
                                     refused->error(), *message, refused->stackTrace());
        }
        throw *refused;
    }
    if (answer->bytes.isEmpty())
        throw std::logic_error(noCsvMessage().toStdString());
    if (mediaType(answer->headers.value("content-type")) != "text/csv")
        throw FormatException(notCsvMessage());
    co_return answer->bytes;
}

const Provider<std::shared_ptr<RestaurantReportsApi>> restaurantReportsApiProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantReportsApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{u"restaurantReportsApiProvider"_s});

} // namespace kelvra
