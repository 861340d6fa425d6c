#include "data/api/api_client.h"

#include "data/api/http_connection.h"

namespace kelvra {

ApiClient::ApiClient(std::shared_ptr<HttpConnection> connection)
    : m_connection(std::move(connection))
{}

QCoro::Task<HttpResponse> ApiClient::get(QString path, QueryParameters queryParameters,
                                         RequestOptions options,
                                         std::optional<CancelToken> cancelToken)
{
    return send("GET", std::move(path), std::move(queryParameters), std::nullopt,
                std::move(options), std::move(cancelToken));
}

QCoro::Task<HttpResponse> ApiClient::post(QString path, RequestBody data, RequestOptions options,
                                          std::optional<CancelToken> cancelToken)
{
    return send("POST", std::move(path), {}, std::move(data), std::move(options),
                std::move(cancelToken));
}

QCoro::Task<HttpResponse> ApiClient::put(QString path, RequestBody data, RequestOptions options)
{
    return send("PUT", std::move(path), {}, std::move(data), std::move(options), std::nullopt);
}

QCoro::Task<HttpResponse> ApiClient::patch(QString path, RequestBody data)
{
    return send("PATCH", std::move(path), {}, std::move(data), {}, std::nullopt);
}

QCoro::Task<HttpResponse> ApiClient::del(QString path, RequestBody data, RequestOptions options)
{
    return send("DELETE", std::move(path), {}, std::move(data), std::move(options), std::nullopt);
}

QCoro::Task<HttpResponse> ApiClient::send(QByteArray method, QString path, QueryParameters query,
                                          RequestBody data, RequestOptions options,
                                          std::optional<CancelToken> cancelToken)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.queryParameters = std::move(query);
    request.body = data.takeJson();
    request.multipart = data.form();
    request.urlEncoded = data.urlEncoded();
    for (auto it = options.headers.begin(); it != options.headers.end(); ++it)
        request.setHeader(it.key(), it.value());
    if (options.contentType)
        request.setHeader("Content-Type", *options.contentType);
    request.extra = std::move(options.extra);
    // Keeps the connection for the whole transfer, even when this client goes first.
    std::shared_ptr<HttpConnection> connection = m_connection;
    co_return co_await connection->send(std::move(request), std::move(cancelToken));
}

} // namespace kelvra
