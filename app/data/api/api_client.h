#pragma once
// The thin per-backend client that API classes send through: one operation per HTTP
// method over one connection. Answers carry the decoded body; failures are RequestFailure.
// `data` is JSON (sent as JSON), a MultipartForm (sent as multipart/form-data) or a
// UrlEncodedForm (sent as application/x-www-form-urlencoded).

#include "data/api/cancel_token.h"
#include "data/api/request_body.h"
#include "data/api/request_failure.h"
#include "data/api/request_options.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class HttpConnection;

class ApiClient {
public:
    using QueryParameters = QList<QPair<QString, QString>>;

    explicit ApiClient(std::shared_ptr<HttpConnection> connection);

    QCoro::Task<HttpResponse> get(QString path, QueryParameters queryParameters = {},
                                  RequestOptions options = {},
                                  std::optional<CancelToken> cancelToken = std::nullopt);
    QCoro::Task<HttpResponse> post(QString path, RequestBody data = {}, RequestOptions options = {},
                                   std::optional<CancelToken> cancelToken = std::nullopt);
    QCoro::Task<HttpResponse> put(QString path, RequestBody data = {}, RequestOptions options = {});
    QCoro::Task<HttpResponse> patch(QString path, RequestBody data = {});
    // "delete" is a C++ keyword; a body may go with the deletion.
    QCoro::Task<HttpResponse> del(QString path, RequestBody data = {}, RequestOptions options = {});

private:
    QCoro::Task<HttpResponse> send(QByteArray method, QString path, QueryParameters query,
                                   RequestBody data, RequestOptions options,
                                   std::optional<CancelToken> cancelToken);

    std::shared_ptr<HttpConnection> m_connection;
};

} // namespace kelvra
