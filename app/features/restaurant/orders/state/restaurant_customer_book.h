#pragma once
// The restaurant's customer book as the order screens use it: one page of a search, a new
// customer, and the one sentence a failed customer request shows.
//
// Guests' phones, e-mails and names never reach the log: a failure is logged by its kind,
// HTTP status and path only (the query, which carries the search text, is left out).

#include "data/repositories/restaurant/restaurant_customer_repository.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace kelvra {

class ProviderContainer;

Q_DECLARE_LOGGING_CATEGORY(lcRestaurantCustomers)

// GET one page through the customer book read at the moment of the call; "search" only when
// the text is not empty.
QCoro::Task<RestaurantCustomerPage> listRestaurantCustomers(ProviderContainer &container,
                                                            int perPage, QString search, int page);

// POST the body and answer the created customer (the answer's "data"), which must be a map
// with a non-null "id".
QCoro::Task<RestaurantCustomerRecord> createRestaurantCustomer(ProviderContainer &container,
                                                               Json body);

// A failure as the log may carry it: its kind, HTTP status and path, or the error family's
// name; never a message the server may have built from the guest's details.
QString restaurantCustomerFailureForLog(std::exception_ptr error);

// Logs "Restaurant customer request failed: " and the failure, and gives its user text: the
// application error's message (under a transport failure, the one it carries), else
// "Customers could not be loaded. Check the connection and retry."
QString restaurantCustomerErrorText(std::exception_ptr error);

} // namespace kelvra
