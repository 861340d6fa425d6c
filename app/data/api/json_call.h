#pragma once
// One JSON call the way the endpoints make it: sent like the ApiClient operation of its name,
// awaited, and its answer read by the endpoint's reader (the body as it came unless given).
// The client is held by the call's frame, so an API object may go while its request runs.
// An endpoint whose path carries an identifier builds it inside its own coroutine, so a
// refused identifier fails the endpoint's task, as every other failure does.

#include "data/api/api_client.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kelvra {

// Reads a successful answer; failures are the client's RequestFailure and never reach it.
using AnswerReader = std::function<Json(HttpResponse response)>;

// The body as it came: null for none, a text for an answer that is not JSON.
Json answerAsSent(HttpResponse response);
// The body, or an empty object for none.
Json answerOrEmptyObject(HttpResponse response);
// The body, refusing none or an empty text: ApiException "Empty answer from <path>".
AnswerReader nonEmptyAnswer(QString path);

QCoro::Task<Json> getJson(std::shared_ptr<ApiClient> client, QString path,
                          AnswerReader read = answerAsSent, ApiClient::QueryParameters query = {},
                          RequestOptions options = {});
QCoro::Task<Json> postJson(std::shared_ptr<ApiClient> client, QString path, RequestBody body = {},
                           AnswerReader read = answerAsSent, RequestOptions options = {});
QCoro::Task<Json> putJson(std::shared_ptr<ApiClient> client, QString path, RequestBody body = {},
                          AnswerReader read = answerAsSent, RequestOptions options = {});
QCoro::Task<Json> patchJson(std::shared_ptr<ApiClient> client, QString path, RequestBody body = {},
                            AnswerReader read = answerAsSent);
QCoro::Task<Json> deleteJson(std::shared_ptr<ApiClient> client, QString path, RequestBody body = {},
                             AnswerReader read = answerAsSent, RequestOptions options = {});

} // namespace kelvra
