#pragma once
// A customer's saved address written from outside the customer screens (the checkout's
// address picker): the store's customer repository, with no editor state around it.

#include "data/models/customer_address_write.h"
#include "data/models/customer_model.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

namespace kelvra {

class ProviderContainer;

// Adds the address and answers the customer read again, see CustomerRepository::addAddress.
QCoro::Task<CustomerModel> addCustomerAddress(ProviderContainer &container, QString customerId,
                                              AddressWrite address);

} // namespace kelvra
