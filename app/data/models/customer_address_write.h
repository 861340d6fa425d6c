#pragma once
// The address a customer's address add or update sends: made where the address is typed
// (the checkout's address picker), handed down through the customer repository and written
// into the body by the endpoint.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// What an address add or update sends. An update has no country code. Not an aggregate, like
// the other request structs of the customer calls (a temporary of one inside a co_await would
// be destroyed twice, GCC 12).
struct AddressWrite {
    AddressWrite() {}

    QString address1;
    std::optional<QString> address2;
    QString city;
    std::optional<QString> province;
    QString country;
    QString countryCode;
    std::optional<QString> zip;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    std::optional<QString> company;
    bool isDefault = false;
};

} // namespace kelvra
