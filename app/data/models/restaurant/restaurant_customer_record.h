#pragma once
// A customer of the restaurant's book as the order screens show and link one, and a page of
// the book. The order's details carry the customer on to the order as the backend sent it,
// so the record keeps that map beside what it reads.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

struct RestaurantCustomerRecord {
    // The "id" as text (a number gives its digits); none when it has none.
    std::optional<QString> id;
    // "full_name", else "name", else the text parts of "first_name" and "last_name" joined by
    // one space; trimmed. An empty "full_name" is kept: callers supply their own fallback.
    QString name;
    // The text forms of "phone" and "email"; "" when absent or null.
    QString phone;
    QString email;
    // The "phone" and "email" that are non-empty texts, joined by " - ".
    QString contactLine;
    QString notes;
    // The book's figures, read leniently (a number or a text holding one, else 0): "loyalty_points"
    // else "points", "visit_count" else "total_visits", and "total_spent" in cents.
    double points = 0;
    double visits = 0;
    std::int64_t spentCents = 0;
    // Only the JSON value true marks a VIP.
    bool vip = false;
    // The customer as the backend sent it.
    Json map = Json::object();

    static RestaurantCustomerRecord fromJson(const Json &customer);
    bool operator==(const RestaurantCustomerRecord &) const = default;
};

// One order of a customer's history: "number" else "id", "status", "created_at", and "total"
// in cents (a number or a text holding one, else 0).
struct RestaurantCustomerOrder {
    QString number;
    QString status;
    QString createdAt;
    std::int64_t totalCents = 0;
    static RestaurantCustomerOrder fromJson(const Json &order);
    bool operator==(const RestaurantCustomerOrder &) const = default;
};

// One reservation of a customer: "reservation_time" else "scheduled_at", "party_size" as a
// whole number, "status".
struct RestaurantCustomerReservation {
    QString time;
    std::int64_t partySize = 0;
    QString status;
    static RestaurantCustomerReservation fromJson(const Json &reservation);
    bool operator==(const RestaurantCustomerReservation &) const = default;
};

struct RestaurantCustomerPage {
    // The map elements of "data", in order.
    QList<RestaurantCustomerRecord> customers;
    // Whether "data" was a list at all.
    bool listed = false;
    // "meta"'s "last_page" read as an integer text; 1 when absent or not one.
    int lastPage = 1;

    static RestaurantCustomerPage fromAnswer(const Json &answer);
    bool operator==(const RestaurantCustomerPage &) const = default;
};

} // namespace kelvra
