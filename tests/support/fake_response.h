#pragma once
// What a fake route answers. The body is `rawBody` when it is set, else `body` as JSON, and
// nothing at all when `body` is null.

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>

#include <chrono>

namespace kelvra::test {

struct FakeResponse {
    int status = 200;
    Json body;
    QByteArray rawBody;
    QByteArray contentType; // empty: "application/json" for a JSON body
    // Extra headers; a "Content-Type" here replaces the default one.
    QList<QPair<QByteArray, QByteArray>> headers;
    // Time before the answer goes out, on the backend's clock; other requests are answered
    // meanwhile.
    std::chrono::milliseconds delay{0};
    // How the exchange ends: with the answer, or (the route's work done) with the connection
    // closed or reset and no answer, as when a server commits and the link drops.
    enum class Ending { answer, close, reset };
    Ending ending = Ending::answer;

    static FakeResponse json(int status, Json body);
    static FakeResponse raw(int status, QByteArray body, QByteArray contentType);
    static FakeResponse empty(int status = 204);

    FakeResponse withHeader(QByteArray name, QByteArray value) const;
    FakeResponse withDelay(std::chrono::milliseconds after) const;
    FakeResponse withEnding(Ending how) const;

    // The exact bytes of the answer on the wire. A HEAD answer has no body.
    QByteArray serialize(bool headRequest, bool keepAlive) const;
};

} // namespace kelvra::test
