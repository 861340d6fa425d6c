#include "data/models/checkout_credit_models.h"

#include "data/models/credit_validation_model.h"

namespace kelvra {

AppliedGiftCard AppliedGiftCard::fromValidation(const GiftCardValidation &validation,
                                                const Money &amount)
{
    return AppliedGiftCard{.code = validation.code,
                           .balance = validation.balance,
                           .amount = Money::fromCents(amount.cents(), validation.currency),
                           .currency = validation.currency};
}

AppliedStoreCredit AppliedStoreCredit::fromValidation(const StoreCreditValidation &validation,
                                                      QString customerName, const Money &amount)
{
    return AppliedStoreCredit{.customerId = validation.customerId,
                              .customerLabel = std::move(customerName),
                              .balance = validation.balance,
                              .amount = Money::fromCents(amount.cents(), validation.currency),
                              .currency = validation.currency};
}

} // namespace kelvra
