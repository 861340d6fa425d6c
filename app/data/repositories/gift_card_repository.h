#pragma once
// Whether a gift card can be used and what balance remains. Never raises: a refusal, an
// unreadable answer and a failed request all come back as an invalid result with a message.

#include "data/models/credit_validation_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

namespace kelvra {

class PosApi;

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
