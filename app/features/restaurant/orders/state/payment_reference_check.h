#pragma once
// What a tender's reference may carry. A card number typed there would travel in the payment
// request and stay in the server's records and the request log, so it is refused before
// anything is sent.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The sentence that refuses `reference`, none when it may be sent.
std::optional<QString> paymentReferenceRefusal(const QString &reference);

} // namespace kelvra
