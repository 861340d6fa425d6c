#include "data/api/json_call.h"

#include "data/api/answer_body.h"

namespace kelvra {

namespace {

// Named tasks, not temporaries inside co_await: GCC 12 destroys such temporaries twice.
QCoro::Task<Json> readJsonAnswer(std::shared_ptr<ApiClient> client,
                                 QCoro::Task<HttpResponse> request, AnswerReader read)
{
    HttpResponse response = co_await std::move(request);
    co_return read(std::move(response));
}

} // namespace

Json answerAsSent(HttpResponse response)
{
    return std::move(response.body);
}

Json answerOrEmptyObject(HttpResponse response)
{
    return response.body.is_null() ? Json::object() : std::move(response.body);
}

AnswerReader nonEmptyAnswer(QString path)
{
    return [path = std::move(path)](HttpResponse response) {
        return nonEmptyAnswerBody(std::move(response), path);
    };
}

QCoro::Task<Json> getJson(std::shared_ptr<ApiClient> client, QString path, AnswerReader read,
                          ApiClient::QueryParameters query, RequestOptions options)
{
    auto request = client->get(std::move(path), std::move(query), std::move(options));
    return readJsonAnswer(std::move(client), std::move(request), std::move(read));
}

QCoro::Task<Json> postJson(std::shared_ptr<ApiClient> client, QString path, RequestBody body,
                           AnswerReader read, RequestOptions options)
{
    auto request = client->post(std::move(path), std::move(body), std::move(options));
    return readJsonAnswer(std::move(client), std::move(request), std::move(read));
}

QCoro::Task<Json> putJson(std::shared_ptr<ApiClient> client, QString path, RequestBody body,
                          AnswerReader read, RequestOptions options)
{
    auto request = client->put(std::move(path), std::move(body), std::move(options));
    return readJsonAnswer(std::move(client), std::move(request), std::move(read));
}

QCoro::Task<Json> patchJson(std::shared_ptr<ApiClient> client, QString path, RequestBody body,
                            AnswerReader read)
{
    auto request = client->patch(std::move(path), std::move(body));
    return readJsonAnswer(std::move(client), std::move(request), std::move(read));
}

QCoro::Task<Json> deleteJson(std::shared_ptr<ApiClient> client, QString path, RequestBody body,
                             AnswerReader read, RequestOptions options)
{
    auto request = client->del(std::move(path), std::move(body), std::move(options));
    return readJsonAnswer(std::move(client), std::move(request), std::move(read));
}

} // namespace kelvra
