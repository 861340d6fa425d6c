#pragma once
// The restaurant's customer book as the order screens use it: one page of a search, a new
// customer, and the one sentence a failed customer request shows. Customers stay the
// backend's JSON maps.
//
// Guests' phones, e-mails and names never reach the log: a failure is logged by its kind,
// HTTP status and path only (the query, which carries the search text, is left out).

#include "foundation/utils/json.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <stdexcept>

namespace kelvra {

class ProviderContainer;

Q_DECLARE_LOGGING_CATEGORY(lcRestaurantCustomers)

// An answer the customer book could not use ("Customer ID was not returned"); its text is
// ours, never a guest's.
class RestaurantCustomerAnswerError : public std::runtime_error {
public:
    explicit RestaurantCustomerAnswerError(const QString &text)
        : std::runtime_error(text.toStdString())
    {}
};

// GET one page through the customer book read at the moment of the call; "search" only when
// the text is not empty.
QCoro::Task<Json> listRestaurantCustomers(ProviderContainer &container, int perPage, QString search,
                                          int page);

// POST the body and answer the created customer (the answer's "data"), which must be a map
// with a non-null "id".
QCoro::Task<Json> createRestaurantCustomer(ProviderContainer &container, Json body);

// A failure as the log may carry it: its kind, HTTP status and path, or the error family's
// name; never a message the server may have built from the guest's details.
QString restaurantCustomerFailureForLog(std::exception_ptr error);

// Logs "Restaurant customer request failed: " and the failure, and gives its user text: the
// application error's message (under a transport failure, the one it carries), else
// "Customers could not be loaded. Check the connection and retry."
QString restaurantCustomerErrorText(std::exception_ptr error);

// The map elements of a list, each copied; nothing for a value that is not a list.
QList<Json> restaurantCustomerRows(const Json &list);

// The text form of a customer's key: "" when it is absent or null.
QString restaurantCustomerText(const Json &customer, std::string_view key);

} // namespace kelvra
