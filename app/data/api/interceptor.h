#pragma once
// One step of a connection's chain. A request or response step rejects by throwing a
// RequestFailure; that failure reaches the caller unchanged, skipping every later step. A
// response step reads or changes the answer in place: an answer (a page of the catalogue) is
// a large tree, never copied from step to step.
// A serialising step sees one request at a time in each phase, in order of arrival: later
// requests wait at that step until the earlier one has been passed on or rejected.

#include "data/api/request_failure.h"

#include <qcoro/qcorotask.h>

namespace kelvra {

class Interceptor {
public:
    virtual ~Interceptor() = default;

    virtual bool isSerialising() const { return false; }

    virtual QCoro::Task<HttpRequest> onRequest(HttpRequest request) { co_return request; }
    // The answer stays valid until the returned task ends.
    virtual QCoro::Task<> onResponse(HttpResponse & /*response*/, const HttpRequest & /*request*/)
    {
        co_return;
    }
    // Gives the failure to pass on: the one given or a replacement.
    virtual QCoro::Task<RequestFailure> onError(RequestFailure failure) { co_return failure; }
};

} // namespace kelvra
