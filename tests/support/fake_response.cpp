#include "support/fake_response.h"

namespace kelvra::test {
namespace {

struct Reason {
    int status;
    const char *text;
};

constexpr Reason kReasons[] = {
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {204, "No Content"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {304, "Not Modified"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {413, "Payload Too Large"},
    {415, "Unsupported Media Type"},
    {422, "Unprocessable Content"},
    {423, "Locked"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
};

QByteArray reasonPhrase(int status)
{
    for (const Reason &reason : kReasons) {
        if (reason.status == status)
            return reason.text;
    }
    return "Status";
}

bool mayHaveBody(int status)
{
    return status >= 200 && status != 204 && status != 304;
}

} // namespace

FakeResponse FakeResponse::json(int status, Json body)
{
    FakeResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

FakeResponse FakeResponse::raw(int status, QByteArray body, QByteArray contentType)
{
    FakeResponse response;
    response.status = status;
    response.rawBody = std::move(body);
    response.contentType = std::move(contentType);
    return response;
}

FakeResponse FakeResponse::empty(int status)
{
    FakeResponse response;
    response.status = status;
    return response;
}

FakeResponse FakeResponse::withHeader(QByteArray name, QByteArray value) const
{
    FakeResponse copy = *this;
    copy.headers.append({std::move(name), std::move(value)});
    return copy;
}

FakeResponse FakeResponse::withEnding(Ending how) const
{
    FakeResponse copy = *this;
    copy.ending = how;
    return copy;
}

FakeResponse FakeResponse::withDelay(std::chrono::milliseconds after) const
{
    FakeResponse copy = *this;
    copy.delay = after;
    return copy;
}

QByteArray FakeResponse::serialize(bool headRequest, bool keepAlive) const
{
    QByteArray payload;
    QByteArray type = contentType;
    if (!rawBody.isEmpty()) {
        payload = rawBody;
    } else if (!body.is_null()) {
        payload = json::dump(body);
        if (type.isEmpty())
            type = "application/json";
    }

    bool typeOverridden = false;
    for (const auto &header : headers)
        typeOverridden =
            typeOverridden || header.first.compare("content-type", Qt::CaseInsensitive) == 0;

    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!type.isEmpty() && !typeOverridden)
        out += "Content-Type: " + type + "\r\n";
    if (mayHaveBody(status))
        out += "Content-Length: " + QByteArray::number(payload.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto &header : headers)
        out += header.first + ": " + header.second + "\r\n";
    out += "\r\n";
    if (mayHaveBody(status) && !headRequest)
        out += payload;
    return out;
}

} // namespace kelvra::test
