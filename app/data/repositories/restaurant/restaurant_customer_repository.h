#pragma once
// The restaurant's customer book between its client and the order screens' holders: a page of
// a search and a new customer, each read into its record. Made over the client of the moment
// of each call.

#include "data/api/restaurant/customer_api.h"
#include "data/models/restaurant/restaurant_customer_record.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>

namespace kelvra {

// An answer the customer book could not use ("Customer ID was not returned"); its text is
// ours, never a guest's.
class RestaurantCustomerAnswerError : public std::runtime_error {
public:
    explicit RestaurantCustomerAnswerError(const QString &text)
        : std::runtime_error(text.toStdString())
    {}
};

class RestaurantCustomerRepository {
public:
    explicit RestaurantCustomerRepository(std::shared_ptr<CustomerApi> api);

    // "search" only when the text is not empty.
    QCoro::Task<RestaurantCustomerPage> page(int perPage, QString search, int page);
    // The created customer (the answer's "data"), which must be a map with a non-null "id".
    QCoro::Task<RestaurantCustomerRecord> create(Json body);

private:
    std::shared_ptr<CustomerApi> m_api;
};

} // namespace kelvra
