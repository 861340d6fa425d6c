#pragma once
// The return requests of an order, read into records, and their status changes. No cache:
// the order detail asks again after every change.

#include "data/models/paginated_result.h"
#include "data/models/return_model.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ReturnsApi;

class ReturnsRepository {
public:
    explicit ReturnsRepository(std::shared_ptr<ReturnsApi> api);

    // Only the first page (at most 100 requests). One unreadable request fails the list.
    QCoro::Task<PaginatedResult<ReturnRequestModel>> list(QString orderId);
    // The changed request from the answer's "data" object.
    QCoro::Task<ReturnRequestModel> updateStatus(QString returnId, ReturnStatus status);

private:
    std::shared_ptr<ReturnsApi> m_api;
};

} // namespace kelvra
