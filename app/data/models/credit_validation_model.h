#pragma once
// What the server answers about a gift card or a customer's store credit: whether it can be
// used and the balance left. Read from the answer body; an unusable one carries its reason.
// The balance becomes cents once, in the answer's currency.

#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct GiftCardValidation {
    bool valid = false;
    QString code; // as the server returned it
    Money balance;
    QString currency = QStringLiteral("MVR"); // "MVR" when the server gives none
    std::optional<QString> message;           // why the card cannot be used

    // The balance is taken in `currency`.
    GiftCardValidation(bool valid, QString code, const Money &balance, QString currency,
                       std::optional<QString> message);

    // The answer body: its "data" object, with the refusal's "message" from the top level.
    // Throws RecordFormatException on a member of the wrong type.
    static GiftCardValidation fromJson(const Json &body);
    static GiftCardValidation invalid(std::optional<QString> message);
};

struct StoreCreditValidation {
    bool available = false; // the server says available and the balance is above 0
    QString customerId;     // always the id asked for
    Money balance;
    QString currency = QStringLiteral("MVR");
    std::optional<QString> message;

    StoreCreditValidation(bool available, QString customerId, const Money &balance,
                          QString currency, std::optional<QString> message);

    // Throws RecordFormatException on a member of the wrong type.
    static StoreCreditValidation fromJson(const Json &body, const QString &customerId);
    static StoreCreditValidation invalid(QString customerId, std::optional<QString> message);
};

} // namespace kelvra
