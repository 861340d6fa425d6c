#pragma once
// Whether a gift card can be used and what balance remains. Never raises: a refusal, an
// unreadable answer and a failed request all come back as an invalid result with a message.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace kelvra {

class PosApi;

struct GiftCardValidation {
    bool valid = false;
    QString code; // as the server returned it
    double balance = 0;
    QString currency = QStringLiteral("MVR"); // "MVR" when the server gives none
    std::optional<QString> message;           // why the card cannot be used

    GiftCardValidation(bool valid, QString code, double balance, QString currency,
                       std::optional<QString> message);

    // The answer body: its "data" object, with the refusal's "message" from the top level.
    // Throws RecordFormatException on a member of the wrong type.
    static GiftCardValidation fromJson(const Json &body);
    static GiftCardValidation invalid(std::optional<QString> message);

    // A number, or the number a text spells; anything else is 0.
    static double parseDouble(const Json &value);
};

// The message of a failed lookup: the failure's text without its first "Exception: ".
QString lookupFailureMessage(std::exception_ptr error);

class GiftCardRepository {
public:
    explicit GiftCardRepository(std::shared_ptr<PosApi> api);

    // POST /api/v1/pos/validate-gift-card with the code trimmed.
    QCoro::Task<GiftCardValidation> validateGiftCard(QString code);

private:
    std::shared_ptr<PosApi> m_api;
};

extern const Provider<std::shared_ptr<GiftCardRepository>> giftCardRepositoryProvider;

} // namespace kelvra
