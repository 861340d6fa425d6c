#include "data/models/checkout_credit_models.h"

#include "data/models/credit_validation_model.h"

namespace kelvra {

AppliedGiftCard AppliedGiftCard::fromValidation(const GiftCardValidation &validation, double amount)
{
    return AppliedGiftCard{.code = validation.code,
                           .balance = validation.balance,
                           .amount = amount,
                           .currency = validation.currency};
}

AppliedStoreCredit AppliedStoreCredit::fromValidation(const StoreCreditValidation &validation,
                                                      QString customerName, double amount)
{
    return AppliedStoreCredit{.customerId = validation.customerId,
                              .customerLabel = std::move(customerName),
                              .balance = validation.balance,
                              .amount = amount,
                              .currency = validation.currency};
}

} // namespace kelvra
